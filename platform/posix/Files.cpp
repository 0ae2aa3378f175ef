// The file services on POSIX. Windows-style paths are mapped by turning every "\" that is a
// character of its own into "/"; the read-only attribute is the owner's write bit (as Wine maps
// it), and hidden and system have no counterpart here.
#include "platform/Files.h"

#include "platform/PathRules.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string Native(const std::string& path) {
    std::string native = path;
    for (std::size_t i = 0; i < native.size(); i += CharLength(native, i, IsLeadByte))
        if (native[i] == '\\')
            native[i] = '/';
    return native;
}

std::string Reason(int error) {
    return std::strerror(error);
}

// A file descriptor closed on every path; Close() reports the close's own error.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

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

// Reads from the current position to the end.
bool ReadAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

bool IsReadOnly(const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0;
}

// The system refuses to create or rename a file here, which an existing file may still allow.
bool IsRefusal(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// "*" and "?" wildcards, letter case ignored.
bool WildcardMatch(const char* pattern, const char* name) {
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

// The new contents written into the existing file itself; the old ones go back on a failure.
WriteResult WriteInPlace(const std::string& target, std::string_view bytes) {
    Fd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC));
    std::string old;
    if (!fd.valid() || !ReadAll(fd.get(), old))
        return {false, Reason(errno)};
    const auto put = [&fd](std::string_view contents) {
        std::string back;
        return ::lseek(fd.get(), 0, SEEK_SET) == 0 && WriteAll(fd.get(), contents.data(), contents.size()) &&
               ::ftruncate(fd.get(), static_cast<off_t>(contents.size())) == 0 && ::fsync(fd.get()) == 0 &&
               ::lseek(fd.get(), 0, SEEK_SET) == 0 && ReadAll(fd.get(), back) && back == contents;
    };
    errno = 0;
    if (put(bytes))
        return fd.Close() ? WriteResult{true, {}} : WriteResult{false, Reason(errno)};
    const int error = errno ? errno : EIO;
    put(old);
    return {false, Reason(error)};
}

class PosixFiles : public FileSystem {
public:
    bool FileExists(const std::string& path) override {
        struct stat st;
        return ::stat(Native(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    }

    std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
        struct stat st;
        if (::stat(Native(path).c_str(), &st) != 0)
            return std::nullopt;
        std::uint32_t attributes = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
        if (IsReadOnly(st))
            attributes |= kAttrReadOnly;
        return attributes;
    }

    bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
        const std::string native = Native(path);
        struct stat st;
        if (::stat(native.c_str(), &st) != 0)
            return false;
        mode_t mode = st.st_mode & 07777;
        if (attributes & kAttrReadOnly)
            mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
        else
            mode |= S_IWUSR;
        return ::chmod(native.c_str(), mode) == 0;
    }

    ReadResult ReadWholeFile(const std::string& path) override {
        ReadResult result;
        Fd fd(::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC));
        struct stat st;
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
            const int error = errno;
            result.error = Reason(error);
            if (error != ENOENT && error != ENOTDIR)
                result.status = ReadResult::Status::Failed;
            return result;
        }
        if (S_ISDIR(st.st_mode)) {
            result.error = Reason(ENOENT);
            return result;
        }
        if (S_ISREG(st.st_mode))
            result.bytes.reserve(static_cast<std::size_t>(st.st_size));
        if (!ReadAll(fd.get(), result.bytes)) {
            result.status = ReadResult::Status::Failed;
            result.error = Reason(errno);
            result.bytes.clear();
            return result;
        }
        result.status = ReadResult::Status::Ok;
        return result;
    }

    WriteResult WriteWholeFile(const std::string& path, std::string_view bytes) override {
        const std::string target = Native(path);
        mode_t mode = 0666 & ~[] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return mask;
        }();
        struct stat st;
        const bool exists = ::stat(target.c_str(), &st) == 0;
        if (exists) {
            if (S_ISDIR(st.st_mode))
                return {false, Reason(EISDIR)};
            // Root may write anywhere; the attribute is what the user set, so it is honoured here.
            if (IsReadOnly(st))
                return {false, Reason(EACCES)};
            mode = st.st_mode & 07777;
        }

        const std::string temp = Native(TemporaryNameFor(path));
        ::chmod(temp.c_str(), 0600); // a leftover of an interrupted write may have been made read-only
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            const int error = errno;
            if (exists && IsRefusal(error))
                return WriteInPlace(target, bytes);
            return {false, Reason(error)};
        }
        const auto fail = [&temp](int error) {
            ::unlink(temp.c_str());
            return WriteResult{false, Reason(error)};
        };
        if (!WriteAll(fd.get(), bytes.data(), bytes.size()) || ::fchmod(fd.get(), mode) != 0)
            return fail(errno);
        // The owner too, where this process may give it (root); elsewhere it is the writer.
        if (exists && ::geteuid() == 0 && ::fchown(fd.get(), st.st_uid, st.st_gid) != 0)
            return fail(errno);
        if (::fsync(fd.get()) != 0)
            return fail(errno);
        if (!fd.Close())
            return fail(errno);
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            const int error = errno;
            if (exists && IsRefusal(error)) {
                ::unlink(temp.c_str());
                return WriteInPlace(target, bytes);
            }
            return fail(error);
        }
        return {true, {}};
    }

    bool RemoveFile(const std::string& path) override { return ::unlink(Native(path).c_str()) == 0; }

    bool AnyMatch(const std::string& pattern) override {
        const std::string native = Native(pattern);
        const auto slash = native.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
        const std::string wildcard = slash == std::string::npos ? native : native.substr(slash + 1);
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return false;
        bool found = false;
        while (const dirent* entry = ::readdir(dir)) {
            if (WildcardMatch(wildcard.c_str(), entry->d_name)) {
                found = true;
                break;
            }
        }
        ::closedir(dir);
        return found;
    }
};

} // namespace

FileSystem& RealFiles() {
    static PosixFiles files;
    return files;
}

std::optional<std::string> RelativePathTo(const std::string& from, const std::string& to) {
    return RelativePathRule(from, to, IsLeadByte);
}

} // namespace platform
