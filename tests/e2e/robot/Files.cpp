/*
 * File helpers for the end-to-end robot, working on paths given as std::string and passed through
 * Widen to the wide Win32 calls. Every failure that matters throws RobotError with the action, the
 * path and the Win32 error code. Folders are made parent first, files are written and read whole,
 * and trees are removed depth first, with access rights restored when Wine leaves entries behind.
 * The Unix-side helpers need Wine: they map between Unix and drive paths and make UNC shares as
 * symbolic links under the prefix's dosdevices folder. HasBytes compares a file with expected
 * bytes and reports the first difference with both lines.
 */
#include "robot/Files.h"

#include "robot/Process.h"
#include "robot/Text.h"
#include "robot/Wait.h"

#include <windows.h>

#include <sddl.h>

#include <algorithm>

namespace robot::files {

namespace {

// Reads GetLastError itself, so it must be called right after the failing call, before any other
// API call can overwrite the code.
std::string ErrorText(const std::string& action, const std::string& path) {
    return "cannot " + action + " " + path + ": error " + std::to_string(GetLastError());
}

// Owns one HANDLE and closes it on destruction; copying is deleted so it is closed once.
// INVALID_HANDLE_VALUE, the failure value of CreateFileW, counts as nothing to close.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// Everything before the last backslash: "C:\A\b.txt" gives "C:\A", "C:\A" gives "C:", and a name
// without a backslash gives "".
std::string Parent(const std::string& path) {
    const auto slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

bool Exists(const std::string& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

unsigned long Attributes(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str());
}

// Recurses to the parent first and stops at "", at a bare drive such as "C:" or at an existing
// folder, so "C:\X\Y" creates C:\X and then C:\X\Y. An entry that already exists is not reported
// as an error.
void MakeFolder(const std::string& path) {
    if (path.empty() || IsFolder(path) || (path.size() == 2 && path[1] == ':'))
        return;
    MakeFolder(Parent(path));
    if (!CreateDirectoryW(Widen(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw RobotError(ErrorText("create the folder", path));
}

// CREATE_ALWAYS truncates an existing file, and share mode 0 keeps others out until the handle
// closes at the end of the function. A short write throws like a failed one.
void WriteFile(const std::string& path, const std::string& bytes) {
    MakeFolder(Parent(path));
    Handle file(
        CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        throw RobotError(ErrorText("create", path));
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
        throw RobotError(ErrorText("write", path));
}

std::string ReadFile(const std::string& path) {
    // Read and write sharing lets it read a file another process still holds open. It reads 64 KiB
    // at a time until ReadFile returns no bytes.
    Handle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        throw RobotError(ErrorText("open", path));
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

void Copy(const std::string& from, const std::string& to) {
    MakeFolder(Parent(to));
    // FALSE lets the copy overwrite an existing target.
    if (!CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE))
        throw RobotError(ErrorText("copy " + from + " to", to));
}

// A path that does not exist is left alone, so callers can clear a place without checking first.
void RemoveTree(const std::string& path) {
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    const std::wstring wide = Widen(path);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        const auto removeEntries = [&path] {
            for (const std::string& name : List(path))
                RemoveTree(Join(path, name));
        };
        // Each entry goes through RemoveTree, so subfolders are emptied before RemoveDirectoryW,
        // which removes only empty folders.
        removeEntries();
        // In a folder that takes no new entries Wine's DeleteFile and RemoveDirectory report
        // success and leave the entry.
        if (!List(path).empty()) {
            SetFolderWritable(path, true);
            removeEntries();
        }
        if (!RemoveDirectoryW(wide.c_str()))
            throw RobotError(ErrorText("remove the folder", path));
        return;
    }
    // The read-only attribute is cleared first because DeleteFileW refuses read-only files.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(wide.c_str()))
        throw RobotError(ErrorText("delete", path));
}

void SetReadOnly(const std::string& path, bool readOnly) {
    DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw RobotError(ErrorText("read the attributes of", path));
    attributes = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~FILE_ATTRIBUTE_READONLY);
    // Clearing the flag from a file that had only FILE_ATTRIBUTE_READONLY leaves 0, so
    // FILE_ATTRIBUTE_NORMAL is passed, the value that stands for no attributes at all.
    if (!SetFileAttributesW(Widen(path).c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes))
        throw RobotError(ErrorText("set the attributes of", path));
}

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

void SetFolderWritable(const std::string& folder, bool writable) {
    // Everyone may list and enter the folder, and change it when writable. Wine's server maps an
    // entry for everyone to all three classes of permission bits (0777 or 0555).
    const wchar_t* const dacl = writable ? L"D:P(A;;FA;;;WD)" : L"D:P(A;;0x1200a9;;;WD)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(dacl, SDDL_REVISION_1, &descriptor, nullptr))
        throw RobotError("cannot make a security descriptor: error " + std::to_string(GetLastError()));
    const BOOL set = SetFileSecurityW(Widen(folder).c_str(), DACL_SECURITY_INFORMATION, descriptor);
    // The descriptor is freed before the result is checked, so it is released on failure too.
    LocalFree(descriptor);
    if (!set)
        throw RobotError(ErrorText("set the access rights of", folder));
}

FILETIME LastWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data))
        throw RobotError(ErrorText("read the times of", path));
    return data.ftLastWriteTime;
}

void SetLastWriteTime(const std::string& path, FILETIME time) {
    // Only FILE_WRITE_ATTRIBUTES is asked for, with every share flag, so this works while another
    // process has the file open. The null creation and access times are left unchanged.
    const HANDLE file =
        CreateFileW(Widen(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    const bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &time);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!set)
        throw RobotError(ErrorText("set the times of", path));
}

std::uint64_t FreeSpace(const std::string& path) {
    ULARGE_INTEGER free{};
    // The first output is the free space available to the calling user.
    if (!GetDiskFreeSpaceExW(Widen(path).c_str(), &free, nullptr, nullptr))
        throw RobotError(ErrorText("read the free space of", path));
    return free.QuadPart;
}

// A folder that cannot be listed gives an empty list. "." and ".." are dropped and the names
// sorted, so the order does not depend on the file system. RemoveTree reads an empty result as
// nothing left.
std::vector<std::string> List(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Widen(Join(folder, "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = Narrow(found.cFileName);
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// No second backslash after a root: Join("C:\", "x") gives "C:\x", and Join("", "x") gives "x".
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\')
        return folder + name;
    return folder + "\\" + name;
}

std::string FromUnix(const std::string& unixPath) {
    // Relies on Z: leading to the Unix root, so "/tmp/a" becomes "Z:\tmp\a".
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string UnixPath(const std::string& path) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    // The export is looked up at run time so this file still loads outside Wine; only the call
    // fails.
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        throw RobotError("wine_get_unix_file_name is missing: not running under Wine?");
    char* name = unixName(Widen(path).c_str());
    if (!name)
        throw RobotError("no Unix name for " + path);
    std::string unix(name);
    // The name is copied before its buffer goes back to the process heap.
    HeapFree(GetProcessHeap(), 0, name);
    return unix;
}

namespace {

// The prefix's dosdevices folder (Unix): where "C:\" leads.
std::string DosDevices() {
    // "/p/dosdevices/c:/" loses its trailing slashes to "/p/dosdevices/c:", and cutting at the
    // last slash leaves "/p/dosdevices".
    std::string c = UnixPath("C:\\");
    while (!c.empty() && c.back() == '/')
        c.pop_back();
    return c.substr(0, c.find_last_of('/'));
}

} // namespace

void MakeShare(const std::string& server, const std::string& share, const std::string& folder) {
    // Under dosdevices/unc, Wine resolves \\server\share through the entry server/share.
    const std::string servers = DosDevices() + "/unc/" + server;
    MakeFolder(FromUnix(servers));
    // -sfn replaces an existing link of that name instead of creating a link inside the folder it
    // leads to.
    StartUnixProgram("/bin/ln", {"-sfn", UnixPath(folder), servers + "/" + share});
    const std::string unc = "\\\\" + server + "\\" + share;
    // ln runs outside this process, so the share is waited for until the UNC path reads as a
    // folder.
    WaitUntil(unc + " to lead to " + folder, [&] { return IsFolder(unc); });
}

void RemoveShare(const std::string& server, const std::string& share) {
    const std::string link = DosDevices() + "/unc/" + server + "/" + share;
    StartUnixProgram("/bin/rm", {"-f", link});
    // GetFileAttributes follows the link; one that leads nowhere any more reads as absent too.
    WaitUntil("the removal of " + link, [&] { return !Exists(FromUnix(link)); });
}

::testing::AssertionResult HasBytes(const std::string& path, const std::string& expected) {
    if (!Exists(path))
        return ::testing::AssertionFailure() << path << " does not exist";
    const std::string actual = ReadFile(path);
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // With the two strings unequal, this is the first differing byte, or the end of the shorter
    // one when one is a prefix of the other.
    const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const size_t offset = static_cast<size_t>(mismatch.first - actual.begin());
    const size_t line = 1 + static_cast<size_t>(std::count(actual.begin(), mismatch.first, '\n'));
    // The whole line holding byte `at`: for "ab\ncd" and at 4, rfind finds the newline at 2, so
    // "cd" is returned. A missing final newline runs the line to the end of the text.
    auto lineAt = [](const std::string& text, size_t at) {
        const size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t from = begin == std::string::npos || at == 0 ? 0 : begin + 1;
        return text.substr(from, text.find('\n', from) - from);
    };
    return ::testing::AssertionFailure() << path << " differs at byte " << offset << " (line " << line << "; "
                                         << actual.size() << " bytes, expected " << expected.size()
                                         << ")\n  actual:   " << Quote(lineAt(actual, offset))
                                         << "\n  expected: " << Quote(lineAt(expected, offset));
}

::testing::AssertionResult SameBytes(const std::string& path, const std::string& expectedPath) {
    // The expected file is read whole, so a missing one throws instead of failing the assertion.
    return HasBytes(path, ReadFile(expectedPath));
}

} // namespace robot::files
