#pragma once
// File services with Windows semantics, behind one interface so that tests and the fuzz targets
// can stand in for the disk. Paths are Windows-style byte strings in the system ANSI code page
// ("C:\FS9\scenery.cfg"); the POSIX build maps them onto its own file system.
//
// Every file the programs write goes through WriteWholeFile: the new contents are prepared under
// a fixed temporary name beside the target (TemporaryNameFor), flushed, and put in the target's
// place in one step. A write either completes or leaves the target as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;

// The longest path the Windows calls accept (MAX_PATH less the terminating NUL).
inline constexpr std::size_t kMaxPath = 259;

struct ReadResult {
    enum class Status { Ok, Missing, Failed } status = Status::Missing;
    std::string bytes;
    std::string error; // the system's reason (UTF-8, for display) when not Ok, "not found" included
};

struct WriteResult {
    bool ok = false;
    std::string error; // the system's reason (UTF-8, for display), when not ok
    // The one failure that does not leave the target as it was: the system removed it while
    // replacing it and then refused the new file its place; the new contents are under the
    // temporary name.
    bool targetGone = false;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True only for an existing file, not for a folder of that name.
    virtual bool FileExists(const std::string& path) = 0;
    // nullopt when the path does not exist.
    virtual std::optional<std::uint32_t> GetAttributes(const std::string& path) = 0;
    virtual bool SetAttributes(const std::string& path, std::uint32_t attributes) = 0;
    // Reads a whole file, allowing others only to read it meanwhile. A missing path, or a folder
    // of that name, is Missing.
    virtual ReadResult ReadWholeFile(const std::string& path) = 0;
    // Gives the file these contents, whole, or fails and leaves it as it was. A read-only target
    // or a folder of that name is refused. The target keeps its attributes, permissions, owner
    // and creation time; a new file gets the normal attributes. Where the system refuses to
    // create or rename files beside the target but lets the existing target be written (UAC
    // virtualisation of a protected folder, a folder that allows changes but no new files), the
    // contents are written into the target itself, every write checked and the result read back,
    // and the old contents put back when that fails.
    virtual WriteResult WriteWholeFile(const std::string& path, std::string_view bytes) = 0;
    // Removes a file; false when it cannot.
    virtual bool RemoveFile(const std::string& path) = 0;
    // True when at least one directory entry matches `pattern` (a folder and a wildcard name such
    // as "C:\Pkg\Scenery\*.bgl"), as FindFirstFileA finds it: letter case ignored, no recursion.
    virtual bool AnyMatch(const std::string& pattern) = 0;
};

// The file system of the machine.
FileSystem& RealFiles();

// The fixed name beside `path` under which WriteWholeFile prepares new contents: the file name's
// extension replaced by "QZ_TMP" (scenery.cfg: scenery.QZ_TMP). An interrupted write leaves at most
// this one file, which the next write reuses.
std::string TemporaryNameFor(const std::string& path);

// Copies a file as WriteWholeFile writes: the target is the whole source or stays as it was. A
// missing source is a failure.
WriteResult CopyWholeFile(FileSystem& files, const std::string& from, const std::string& to);

// The relative path from folder `from` to folder `to`, as PathRelativePathToA forms it for two
// directories; nullopt when the two have no common root.
std::optional<std::string> RelativePathTo(const std::string& from, const std::string& to);

} // namespace platform
