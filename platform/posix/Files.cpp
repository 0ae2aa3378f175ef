// The file calls on POSIX, with Windows' semantics where the programs rely on them. Windows-style
// paths are mapped by turning every "\" that is a character of its own (in the code page that the
// file system is made with) into "/"; the read-only
// attribute is the owner's write bit (as Wine maps it) and is honoured even for root; hidden and
// system have no counterpart here, and every file has the archive attribute. POSIX has no share
// modes: no open keeps another one out.
#include "platform/Files.h"

#include "platform/CodePage.h"
#include "platform/PathRules.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Any errno not listed falls to WriteFault; EISDIR counts as AccessDenied and ENOTDIR as
// PathNotFound, so a folder where a file is expected reads as a refusal.
FileError ErrorOf(int error) {
    switch (error) {
    case 0:
        return FileError::None;
    case ENOENT:
        return FileError::FileNotFound;
    case ENOTDIR:
        return FileError::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return FileError::AccessDenied;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return FileError::DiskFull;
    case EEXIST:
        return FileError::FileExists;
    case EBUSY:
    case ETXTBSY:
        return FileError::SharingViolation;
    case ENOMEM:
        return FileError::NotEnoughMemory;
    default:
        return FileError::WriteFault;
    }
}

// The reason text is strerror's for the raw errno, while the error is the mapped kind.
FileStatus StatusOf(int error) {
    return {ErrorOf(error), std::strerror(error)};
}

// An errno of zero falls back to EIO, so a failed call never comes back as FileError::None.
FileStatus LastStatus() {
    return StatusOf(errno ? errno : EIO);
}

// The errno that stands for a Windows error the safe write reports itself.
int ErrnoOf(FileError error) {
    switch (error) {
    case FileError::FileNotFound:
        return ENOENT;
    case FileError::PathNotFound:
        return ENOTDIR;
    case FileError::AccessDenied:
        return EACCES;
    case FileError::NotEnoughMemory:
        return ENOMEM;
    case FileError::SharingViolation:
        return EBUSY;
    case FileError::FileExists:
    case FileError::AlreadyExists:
        return EEXIST;
    case FileError::DiskFull:
        return ENOSPC;
    default:
        return EIO;
    }
}

// Only the owner's write bit counts. The callers test it themselves because open, rename and
// unlink would still succeed for root.
bool IsReadOnly(const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0;
}

// FileTime counts 100 ns ticks since 1601, so one second is ten million ticks, and kUnixEpoch is
// 1970 in those ticks.
constexpr FileTime kTicksPerSecond = 10'000'000;
constexpr FileTime kUnixEpoch = 116444736000000000ull; // 1970 in 100 ns since 1601

// write may take fewer bytes than asked, so the loop goes on from where it stopped. A call
// interrupted by a signal (EINTR) is retried.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

class PosixFile : public OpenFile {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    // Rewinds first, so each call returns the whole file whatever the position was before. On a
    // failure `bytes` may hold a partial read.
    FileStatus Read(std::string& bytes) override {
        bytes.clear();
        if (::lseek(fd_, 0, SEEK_SET) != 0)
            return LastStatus();
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return LastStatus();
            if (n == 0)
                return {};
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // errno is cleared so LastStatus cannot report a stale value. Writing from offset 0 and then
    // truncating to the new size leaves no tail of a longer old content.
    FileStatus Write(std::string_view bytes) override {
        errno = 0;
        if (::lseek(fd_, 0, SEEK_SET) != 0 || !WriteAll(fd_, bytes.data(), bytes.size()) ||
            ::ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0)
            return LastStatus();
        return {};
    }
    FileStatus Flush() override { return ::fsync(fd_) == 0 ? FileStatus{} : LastStatus(); }
    FileStatus GetTime(FileTime& time) override {
        struct stat st;
        if (::fstat(fd_, &st) != 0)
            return LastStatus();
        // Example: 1 s and 500 ns past 1970 gives kUnixEpoch + 10,000,000 + 5.
        time = kUnixEpoch + static_cast<FileTime>(st.st_mtim.tv_sec) * kTicksPerSecond +
               static_cast<FileTime>(st.st_mtim.tv_nsec) / 100;
        return {};
    }
    FileStatus SetTime(FileTime time) override {
        // Times before 1970 clamp to 1970. UTIME_OMIT leaves the access time as it is. Example:
        // since = 15,000,000 gives 1 s and 5,000,000 × 100 = 500,000,000 ns.
        const FileTime since = time > kUnixEpoch ? time - kUnixEpoch : 0;
        const timespec times[2] = {
            {0, UTIME_OMIT},
            {static_cast<time_t>(since / kTicksPerSecond), static_cast<long>(since % kTicksPerSecond) * 100}};
        return ::futimens(fd_, times) == 0 ? FileStatus{} : LastStatus();
    }
    FileStatus Close() override {
        // fd_ becomes -1 before the close, so the destructor never closes the descriptor a second
        // time, even when this close fails.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? FileStatus{} : LastStatus();
    }

private:
    int fd_;
};

// "*" and "?" wildcards, letter case ignored.
bool WildcardMatch(const char* pattern, const char* name) {
    // A '*' first tries to match nothing, then one more character of the name each time. Example:
    // "*.TMP" against "a.tmp" fails at "a.tmp" and matches at ".tmp".
    if (*pattern == '\0')
        return *name == '\0';
    if (*pattern == '*') {
        for (const char* rest = name;; ++rest) {
            if (WildcardMatch(pattern + 1, rest))
                return true;
            if (*rest == '\0')
                return false;
        }
    }
    if (*name == '\0')
        return false;
    if (*pattern != '?' && FoldAscii(*pattern) != FoldAscii(*name))
        return false;
    return WildcardMatch(pattern + 1, name + 1);
}

class PosixFiles : public FileSystem {
public:
    explicit PosixFiles(CodePage codePage) : codePage_(codePage) {}

    // stat follows symbolic links. Any failure, not only a missing file, gives nullopt.
    std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
        struct stat st;
        if (::stat(Native(path).c_str(), &st) != 0)
            return std::nullopt;
        std::uint32_t attributes = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
        if (IsReadOnly(st))
            attributes |= kAttrReadOnly;
        return attributes;
    }

    FileStatus SetAttributes(const std::string& path, std::uint32_t attributes) override {
        const std::string native = Native(path);
        struct stat st;
        if (::stat(native.c_str(), &st) != 0)
            return LastStatus();
        // Only the permission bits are kept. Setting read-only clears every write bit, but lifting
        // it sets only the owner's, so group and other write bits do not come back.
        mode_t mode = st.st_mode & 07777;
        if (attributes & kAttrReadOnly)
            mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
        else
            mode |= S_IWUSR;
        return ::chmod(native.c_str(), mode) == 0 ? FileStatus{} : LastStatus();
    }

    OpenResult Open(const std::string& path, Access access) override {
        const std::string native = Native(path);
        struct stat st;
        // A folder is reported as not found, and an update of a read-only file is refused with
        // EACCES before open could let root through.
        if (::stat(native.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                return {nullptr, StatusOf(ENOENT)};
            // Root may write anywhere; the attribute is what the user set, so it is honoured.
            if (access == Access::Update && IsReadOnly(st))
                return {nullptr, StatusOf(EACCES)};
        }
        const int fd = ::open(native.c_str(), (access == Access::Update ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        if (fd < 0)
            return {nullptr, LastStatus()};
        return {std::make_unique<PosixFile>(fd), {}};
    }

    OpenResult Create(const std::string& path) override {
        // O_EXCL makes an existing name fail with EEXIST (FileExists), so a work file is never
        // opened over another file. The 0666 mode is narrowed by the umask.
        const int fd = ::open(Native(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return {nullptr, LastStatus()};
        return {std::make_unique<PosixFile>(fd), {}};
    }

    // With a backup name this takes two renames: first the target to the backup, then the
    // replacement to the target. If only the second fails, nothing has the target's name and the
    // old contents are under the backup; UnableToMoveReplacement2 tells callers to move one of
    // them back. Without a backup a single rename replaces the target.
    FileStatus Replace(const std::string& replaced, const std::string& replacement,
                       const std::string& backup) override {
        const std::string target = Native(replaced);
        const std::string source = Native(replacement);
        struct stat st;
        if (::stat(target.c_str(), &st) != 0 || ::access(source.c_str(), F_OK) != 0)
            return LastStatus();
        if (IsReadOnly(st) || S_ISDIR(st.st_mode))
            return StatusOf(EACCES);
        // The replacement takes the replaced file's permissions, and its owner where this process
        // may give it (root).
        if (::chmod(source.c_str(), st.st_mode & 07777) != 0)
            return LastStatus();
        if (::geteuid() == 0 && ::chown(source.c_str(), st.st_uid, st.st_gid) != 0)
            return LastStatus();
        if (backup.empty())
            return ::rename(source.c_str(), target.c_str()) == 0 ? FileStatus{} : LastStatus();
        const std::string old = Native(backup);
        struct stat existing;
        // A folder under the backup name is refused before anything moves. An existing file under
        // that name is overwritten by the rename.
        if (::stat(old.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
            return StatusOf(EACCES);
        if (::rename(target.c_str(), old.c_str()) != 0)
            return LastStatus();
        if (::rename(source.c_str(), target.c_str()) != 0)
            return {FileError::UnableToMoveReplacement2, std::strerror(errno)};
        return {};
    }

    // An existing target without replaceExisting gives AlreadyExists, not FileExists. A read-only
    // file or a folder as target is refused.
    FileStatus Move(const std::string& from, const std::string& to, bool replaceExisting) override {
        const std::string target = Native(to);
        struct stat st;
        if (::stat(target.c_str(), &st) == 0) {
            if (!replaceExisting)
                return {FileError::AlreadyExists, std::strerror(EEXIST)};
            if (IsReadOnly(st) || S_ISDIR(st.st_mode))
                return StatusOf(EACCES);
        }
        return ::rename(Native(from).c_str(), target.c_str()) == 0 ? FileStatus{} : LastStatus();
    }

    // Checks the read-only attribute itself, since unlink needs only write permission on the
    // folder.
    FileStatus Remove(const std::string& path) override {
        const std::string native = Native(path);
        struct stat st;
        if (::stat(native.c_str(), &st) == 0 && (IsReadOnly(st) || S_ISDIR(st.st_mode)))
            return StatusOf(EACCES);
        return ::unlink(native.c_str()) == 0 ? FileStatus{} : LastStatus();
    }

    // Only the last component may hold wildcards. Without a slash, the current folder is searched.
    // An unreadable folder gives false.
    bool AnyMatch(const std::string& pattern) override {
        const std::string native = Native(pattern);
        const auto slash = native.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
        const std::string wildcard = slash == std::string::npos ? native : native.substr(slash + 1);
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return false;
        bool found = false;
        // The "." and ".." entries are tested too, so a pattern of "*" matches in any readable
        // folder.
        while (const dirent* entry = ::readdir(dir)) {
            if (WildcardMatch(wildcard.c_str(), entry->d_name)) {
                found = true;
                break;
            }
        }
        ::closedir(dir);
        return found;
    }

    // Goes through ErrnoOf and strerror, so the text matches the reasons that StatusOf gives for
    // the same kind.
    std::string ErrorText(FileError error) override { return std::strerror(ErrnoOf(error)); }

private:
    std::string Native(const std::string& path) const {
        std::string native = path;
        // Steps a whole character at a time by the code page's lead bytes. Under Shift_JIS a trail
        // byte 0x5C in a double-byte character stays; under UTF-8 every 0x5C becomes "/".
        for (std::size_t i = 0; i < native.size(); i += CharLength(native, i, codePage_.Leads()))
            if (native[i] == '\\')
                native[i] = '/';
        return native;
    }

    CodePage codePage_;
};

} // namespace

// A single instance, made on the first call with SystemCodePage(), which on this build is UTF-8.
// The C++ rules for function-local statics make that first construction happen once, even across
// threads.
FileSystem& RealFiles() {
    static PosixFiles files(SystemCodePage());
    return files;
}

} // namespace platform
