#pragma once
// The file calls of the operating system, one small primitive each, behind one interface so that
// tests and the fuzz targets can stand in for the disk and fail any call. Every build gives them
// Windows' semantics and Windows' error codes, for the safe write (platform/SafeWrite.h) decides
// by them. Paths are Windows-style byte strings in the system ANSI code page
// ("C:\FS9\scenery.cfg"); the POSIX build maps them onto its own file system.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;

// The longest path the Windows calls accept (MAX_PATH less the terminating NUL).
inline constexpr std::size_t kMaxPath = 259;

// Windows' error codes; a build's own errors are reported as the nearest of them. Other values
// may occur and count as plain failures.
enum class FileError : std::uint32_t {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    NotEnoughMemory = 8,
    WriteFault = 29,
    SharingViolation = 32,
    FileExists = 80,
    DiskFull = 112,
    AlreadyExists = 183,
    // ReplaceFile with a backup name, as Microsoft documents it: 1175 and 1176 leave every file
    // under its own name; after 1177 the replaced file is under the backup name and the
    // replacement under its own, and nothing has the replaced file's name.
    UnableToRemoveReplaced = 1175,
    UnableToMoveReplacement = 1176,
    UnableToMoveReplacement2 = 1177,
};

// What a call came to: success, or the error and the system's text for it (UTF-8, for a box).
struct FileStatus {
    FileError error = FileError::None;
    std::string reason;
    bool ok() const { return error == FileError::None; }
};

// A file's last write time in Windows' units: 100 ns since 1601.
using FileTime = std::uint64_t;

// An open file. Going out of scope closes it without a word; Close() tells how the close went,
// which is the last chance for a write to fail.
class OpenFile {
public:
    virtual ~OpenFile() = default;
    // The whole file, from its start.
    virtual FileStatus Read(std::string& bytes) = 0;
    // Makes `bytes` the whole contents: written from the start, the file ends after them. A write
    // that fails may have changed part of the file.
    virtual FileStatus Write(std::string_view bytes) = 0;
    virtual FileStatus Flush() = 0;
    virtual FileStatus GetTime(FileTime& time) = 0;
    virtual FileStatus SetTime(FileTime time) = 0;
    virtual FileStatus Close() = 0;
};

struct OpenResult {
    std::unique_ptr<OpenFile> file; // when status is ok
    FileStatus status;
};

enum class Access {
    // Reading, while others may read, rename or delete the file but not write it: the open fails
    // while another program has it open for writing, and holding it keeps writers out.
    Read,
    // Reading and writing, while others may only read it. A read-only file is refused.
    Update,
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // nullopt when nothing is at the path.
    virtual std::optional<std::uint32_t> GetAttributes(const std::string& path) = 0;
    virtual FileStatus SetAttributes(const std::string& path, std::uint32_t attributes) = 0;
    // An existing file (a folder is FileNotFound).
    virtual OpenResult Open(const std::string& path, Access access) = 0;
    // A new file for reading and writing, shared with nobody; FileExists when the name is taken.
    virtual OpenResult Create(const std::string& path) = 0;
    // ReplaceFile: `replacement` takes the place, the attributes and the identity of `replaced`,
    // whose file becomes `backup` (an existing backup is replaced) or, without one, is removed.
    // Refused for a read-only `replaced` and while another program holds it without sharing
    // deletion. See FileError for the three documented ways it can fail half way.
    virtual FileStatus Replace(const std::string& replaced, const std::string& replacement,
                               const std::string& backup) = 0;
    // Renames a file; an existing `to` is replaced only when asked, and never a read-only one.
    virtual FileStatus Move(const std::string& from, const std::string& to, bool replaceExisting) = 0;
    // Removes a file; a read-only one is refused.
    virtual FileStatus Remove(const std::string& path) = 0;
    // True when at least one directory entry matches `pattern` (a folder and a wildcard name such
    // as "C:\Pkg\Scenery\*.bgl"), as FindFirstFileA finds it: letter case ignored, no recursion.
    virtual bool AnyMatch(const std::string& pattern) = 0;
    // The system's text for an error (UTF-8), for the failures the safe write finds itself.
    virtual std::string ErrorText(FileError error) = 0;
};

// The file system of the machine; natively, its paths are in SystemCodePage().
FileSystem& RealFiles();

} // namespace platform
