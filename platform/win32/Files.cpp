// File services over the ANSI Win32 calls; paths are bytes in the system code page.
#include "platform/Files.h"

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Wide.h"
#include "platform/win32/Windows.h"

#include <shlwapi.h>

#include <algorithm>

namespace platform {

namespace {

// An open file handle, closed when it goes out of scope unless Close() already did.
class File {
public:
    explicit File(HANDLE handle) : handle_(handle) {}
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    // Closes now and tells whether the close succeeded (the last chance for a write to fail).
    bool Close() {
        if (!IsOpen())
            return true;
        const bool ok = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE handle_;
};

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    ~FindHandle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            FindClose(handle_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

bool IsNotFound(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_BAD_NETPATH || error == ERROR_BAD_PATHNAME;
}

// The system refuses to create or rename a file here, which the existing target may still allow.
bool IsRefusal(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

WriteResult Failure(DWORD error) {
    return {false, win32::SystemErrorText(error)};
}

// Writes the whole buffer at the current position; 0 or the error.
DWORD WriteAll(HANDLE file, std::string_view bytes) {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - offset, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + offset, chunk, &written, nullptr))
            return GetLastError();
        if (written != chunk)
            return ERROR_DISK_FULL;
        offset += written;
    }
    return 0;
}

// Reads from the current position to the end; 0 or the error.
DWORD ReadAll(HANDLE file, std::string& bytes) {
    char chunk[65536];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &read, nullptr))
            return GetLastError();
        if (read == 0)
            return 0;
        bytes.append(chunk, read);
    }
}

DWORD Rewind(HANDLE file) {
    LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) ? 0 : GetLastError();
}

// The new contents written into the existing file itself, then read back; the old contents go
// back when that fails. A program whose writes UAC redirects to the VirtualStore may write the
// file but not rename files in the folder.
WriteResult WriteInPlace(const std::string& path, std::string_view bytes) {
    File file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return Failure(GetLastError());
    std::string old;
    if (const DWORD error = ReadAll(file.Get(), old))
        return Failure(error);
    const auto put = [&file](std::string_view contents) -> DWORD {
        DWORD error = Rewind(file.Get());
        if (!error)
            error = WriteAll(file.Get(), contents);
        if (!error && (!SetEndOfFile(file.Get()) || !FlushFileBuffers(file.Get())))
            error = GetLastError();
        std::string back;
        if (!error)
            error = Rewind(file.Get());
        if (!error)
            error = ReadAll(file.Get(), back);
        if (!error && back != contents)
            error = ERROR_WRITE_FAULT;
        return error;
    };
    if (const DWORD error = put(bytes)) {
        put(old);
        return Failure(error);
    }
    if (!file.Close())
        return Failure(GetLastError());
    return {true, {}};
}

// 0 when the file can be opened for deleting as ReplaceFile opens it; else the system's error.
DWORD DeleteAccessRefused(const std::string& path) {
    File probe(CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return probe.IsOpen() ? 0 : GetLastError();
}

// The attributes that SetFileAttributes can give back.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                  FILE_ATTRIBUTE_TEMPORARY;

class Win32Files : public FileSystem {
public:
    bool FileExists(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return std::nullopt;
        return attributes;
    }

    bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
        return SetFileAttributesA(path.c_str(), attributes) != 0;
    }

    ReadResult ReadWholeFile(const std::string& path) override {
        ReadResult result;
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            result.error = win32::SystemErrorText(ERROR_FILE_NOT_FOUND); // a folder of that name
            return result;
        }
        File file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file.IsOpen()) {
            const DWORD error = GetLastError();
            result.error = win32::SystemErrorText(error);
            if (!IsNotFound(error))
                result.status = ReadResult::Status::Failed;
            return result;
        }
        LARGE_INTEGER size{};
        if (GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0 && size.QuadPart < 0x40000000)
            result.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
        if (const DWORD error = ReadAll(file.Get(), result.bytes)) {
            result.status = ReadResult::Status::Failed;
            result.error = win32::SystemErrorText(error);
            result.bytes.clear();
            return result;
        }
        result.status = ReadResult::Status::Ok;
        return result;
    }

    WriteResult WriteWholeFile(const std::string& path, std::string_view bytes) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
        // Tested here because Wine (as root) and MoveFileExA would replace a read-only file. The
        // reason is the one Windows gives for writing to a read-only file.
        if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
            return Failure(ERROR_ACCESS_DENIED);

        const std::string temporary = TemporaryNameFor(path);
        // A leftover of an interrupted write may carry attributes that CREATE_ALWAYS refuses.
        SetFileAttributesA(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        File file(
            CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsOpen()) {
            const DWORD error = GetLastError();
            return exists && IsRefusal(error) ? WriteInPlace(path, bytes) : Failure(error);
        }
        // From here on every failure removes the temporary file; the target is untouched until
        // the one step that puts the new file in its place.
        const auto fail = [&temporary](DWORD error) {
            DeleteFileA(temporary.c_str());
            return Failure(error);
        };
        DWORD error = WriteAll(file.Get(), bytes);
        if (!error && !FlushFileBuffers(file.Get()))
            error = GetLastError();
        if (error) {
            file.Close();
            return fail(error);
        }
        if (!file.Close())
            return fail(GetLastError());

        if (!exists)
            return MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) ? WriteResult{true, {}}
                                                                                        : fail(GetLastError());
        // ReplaceFile needs to delete the target: when another program holds it open without
        // allowing that, fail here, before Wine's ReplaceFile would leave a file of its own beside.
        if (const DWORD held = DeleteAccessRefused(path)) {
            if (IsRefusal(held)) {
                DeleteFileA(temporary.c_str());
                return WriteInPlace(path, bytes);
            }
            return fail(held);
        }
        // On Windows, ReplaceFile keeps the target's attributes, security, owner and creation time.
        if (!ReplaceFileA(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                          nullptr)) {
            error = GetLastError();
            if (IsRefusal(error)) {
                DeleteFileA(temporary.c_str());
                return WriteInPlace(path, bytes);
            }
            if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
                return fail(error);
            // The target was removed, the new contents are still under the temporary name: give
            // them its place, waiting a little for whatever holds the temporary file (a scanner).
            bool moved = false;
            for (int attempt = 0; attempt < 20 && !moved; ++attempt) {
                moved = MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
                if (!moved)
                    Sleep(100);
            }
            if (!moved)
                return {false, win32::SystemErrorText(error), true};
        }
        // Wine's ReplaceFile does not carry the attributes over.
        const DWORD now = GetFileAttributesA(path.c_str());
        if (now != INVALID_FILE_ATTRIBUTES && (now & kKeptAttributes) != (attributes & kKeptAttributes))
            SetFileAttributesA(path.c_str(),
                               (attributes & kKeptAttributes) ? attributes & kKeptAttributes : FILE_ATTRIBUTE_NORMAL);
        return {true, {}};
    }

    bool RemoveFile(const std::string& path) override { return DeleteFileA(path.c_str()) != 0; }

    bool AnyMatch(const std::string& pattern) override {
        WIN32_FIND_DATAA data;
        FindHandle find(FindFirstFileA(pattern.c_str(), &data));
        return find.IsOpen();
    }
};

} // namespace

FileSystem& RealFiles() {
    static Win32Files files;
    return files;
}

std::optional<std::string> RelativePathTo(const std::string& from, const std::string& to) {
    // PathRelativePathToA works in MAX_PATH buffers: longer paths cannot be given to it.
    if (from.size() > kMaxPath || to.size() > kMaxPath)
        return std::nullopt;
    auto* relativePath = win32::SystemFunction<decltype(PathRelativePathToA)>(L"shlwapi.dll", "PathRelativePathToA");
    char relative[MAX_PATH] = {};
    if (!relativePath ||
        !relativePath(relative, from.c_str(), FILE_ATTRIBUTE_DIRECTORY, to.c_str(), FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return std::string(relative);
}

} // namespace platform
