// The file calls over the ANSI Win32 API; paths are bytes in the system code page. Where Wine
// differs from Windows in what the programs rely on, the call gives Windows' behaviour.
#include "platform/Files.h"

#include "platform/win32/Wide.h"
#include "platform/win32/Windows.h"

#include <algorithm>

namespace platform {

namespace {

FileStatus StatusOf(DWORD error) {
    return {static_cast<FileError>(error), win32::SystemErrorText(error)};
}

// Must run straight after the failing Win32 call, before any other call can overwrite the thread's
// last error.
FileStatus LastStatus() {
    return StatusOf(GetLastError());
}

// Win32File owns one handle. Copying is deleted so that only one object ever closes it.
class Win32File : public OpenFile {
public:
    explicit Win32File(HANDLE handle) : handle_(handle) {}
    ~Win32File() override {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;

    // Read clears bytes and rewinds first, so each call gives the whole file wherever an earlier
    // Read or Write left the pointer. It then appends 64 KiB chunks until ReadFile reports 0
    // bytes, which is the end of the file. The size only reserves room when it is above 0 and
    // below 1 GiB (0x40000000); otherwise the string grows chunk by chunk. On a failed ReadFile,
    // bytes keeps what was read before it.
    FileStatus Read(std::string& bytes) override {
        bytes.clear();
        if (FileStatus status = Rewind(); !status.ok())
            return status;
        LARGE_INTEGER size{};
        if (GetFileSizeEx(handle_, &size) && size.QuadPart > 0 && size.QuadPart < 0x40000000)
            bytes.reserve(static_cast<std::size_t>(size.QuadPart));
        char chunk[65536];
        for (;;) {
            DWORD read = 0;
            if (!ReadFile(handle_, chunk, sizeof chunk, &read, nullptr))
                return LastStatus();
            if (read == 0)
                return {};
            bytes.append(chunk, read);
        }
    }
    // Write rewinds and overwrites from offset 0, so the new bytes replace the content instead of
    // being appended.
    FileStatus Write(std::string_view bytes) override {
        if (FileStatus status = Rewind(); !status.ok())
            return status;
        for (std::size_t offset = 0; offset < bytes.size();) {
            // Pieces of at most 1 MiB keep each count within a DWORD. For example, 2.5 MiB goes
            // out as 1 MiB, 1 MiB, then 0.5 MiB.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - offset, 1 << 20));
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data() + offset, chunk, &written, nullptr))
                return LastStatus();
            // A short write without an error is reported as a full disk.
            if (written != chunk)
                return StatusOf(ERROR_DISK_FULL);
            offset += written;
        }
        // Cuts the file at the current position, which drops old bytes past the end of shorter new
        // content.
        return SetEndOfFile(handle_) ? FileStatus{} : LastStatus();
    }
    FileStatus Flush() override { return FlushFileBuffers(handle_) ? FileStatus{} : LastStatus(); }
    FileStatus GetTime(FileTime& time) override {
        FILETIME written;
        if (!GetFileTime(handle_, nullptr, nullptr, &written))
            return LastStatus();
        // Joins the two 32-bit halves into one 64-bit value. SetTime splits it back, low half
        // first, in FILETIME's field order.
        time = (static_cast<FileTime>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
        return {};
    }
    FileStatus SetTime(FileTime time) override {
        const FILETIME written{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
        // The null creation and access times leave those two times unchanged.
        return SetFileTime(handle_, nullptr, nullptr, &written) ? FileStatus{} : LastStatus();
    }
    FileStatus Close() override {
        const HANDLE handle = handle_;
        // handle_ is cleared before closing, so the destructor never closes it a second time, even
        // when CloseHandle fails.
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) ? FileStatus{} : LastStatus();
    }

private:
    FileStatus Rewind() {
        LARGE_INTEGER start{};
        return SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) ? FileStatus{} : LastStatus();
    }

    HANDLE handle_;
};

// Turns CreateFileA's result into an owned file, or into the error when there is no handle. It
// must be given that result directly, so the last error is still CreateFileA's.
OpenResult Opened(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE)
        return {nullptr, LastStatus()};
    return {std::make_unique<Win32File>(handle), {}};
}

// The attributes that SetFileAttributes can give back.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                  FILE_ATTRIBUTE_TEMPORARY;

// A missing path gives false, so Move and Remove then leave the error to the system call itself.
bool IsReadOnlyFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

class Win32Files : public FileSystem {
public:
    std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return std::nullopt;
        return attributes;
    }

    FileStatus SetAttributes(const std::string& path, std::uint32_t attributes) override {
        // Zero is passed as FILE_ATTRIBUTE_NORMAL.
        return SetFileAttributesA(path.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL) ? FileStatus{}
                                                                                                 : LastStatus();
    }

    OpenResult Open(const std::string& path, Access access) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        // A directory is reported as not found rather than opened.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return {nullptr, StatusOf(ERROR_FILE_NOT_FOUND)};
        // Tested here because Wine run by root would write to a read-only file.
        if (access == Access::Update && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return {nullptr, StatusOf(ERROR_ACCESS_DENIED)};
        // Both modes need an existing file. Readers let others read and delete; Update shares only
        // reading, so no second writer can open the file meanwhile.
        if (access == Access::Read)
            return Opened(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        return Opened(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    }

    OpenResult Create(const std::string& path) override {
        // CREATE_NEW fails when the file already exists. Share mode 0 keeps every other open out
        // while this handle lives.
        return Opened(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    }

    FileStatus Replace(const std::string& replaced, const std::string& replacement,
                       const std::string& backup) override {
        // Read before the call, because afterwards the path carries the replacement's attributes.
        // An empty backup means no backup file.
        const DWORD attributes = GetFileAttributesA(replaced.c_str());
        if (!ReplaceFileA(replaced.c_str(), replacement.c_str(), backup.empty() ? nullptr : backup.c_str(),
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return LastStatus();
        // Wine's ReplaceFile does not carry the attributes over, Windows' does.
        const DWORD now = GetFileAttributesA(replaced.c_str());
        // Only the attributes in kKeptAttributes are compared and restored. The restore's result
        // is ignored, so Replace still succeeds when it fails.
        if (attributes != INVALID_FILE_ATTRIBUTES && now != INVALID_FILE_ATTRIBUTES &&
            (now & kKeptAttributes) != (attributes & kKeptAttributes))
            SetAttributes(replaced, attributes & kKeptAttributes);
        return {};
    }

    FileStatus Move(const std::string& from, const std::string& to, bool replaceExisting) override {
        // Wine's MoveFileEx replaces a read-only file, Windows' refuses.
        if (replaceExisting && IsReadOnlyFile(to))
            return StatusOf(ERROR_ACCESS_DENIED);
        // Write-through makes the call return only once the move has reached the disk.
        const DWORD flags = MOVEFILE_WRITE_THROUGH | (replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0);
        return MoveFileExA(from.c_str(), to.c_str(), flags) ? FileStatus{} : LastStatus();
    }

    FileStatus Remove(const std::string& path) override {
        if (IsReadOnlyFile(path))
            return StatusOf(ERROR_ACCESS_DENIED);
        return DeleteFileA(path.c_str()) ? FileStatus{} : LastStatus();
    }

    // The pattern may hold wildcards. Only the first match is asked for, and its handle is closed
    // at once.
    bool AnyMatch(const std::string& pattern) override {
        WIN32_FIND_DATAA data;
        const HANDLE find = FindFirstFileA(pattern.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        FindClose(find);
        return true;
    }

    std::string ErrorText(FileError error) override { return win32::SystemErrorText(static_cast<DWORD>(error)); }
};

} // namespace

FileSystem& RealFiles() {
    // One shared instance, made on the first call.
    static Win32Files files;
    return files;
}

} // namespace platform
