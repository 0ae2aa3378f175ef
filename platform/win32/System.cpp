// Process-level services: program folder, current directory, named mutex, folder picker, starting
// a program.
#include "platform/System.h"

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Wide.h"
#include "platform/win32/Windows.h"

#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <optional>
#include <tuple>
#include <vector>

namespace platform {

namespace {

// A file whatever path names it (short names, letter case, another drive letter for its folder):
// its volume and its index there. nullopt when it cannot be opened.
using FileIdentity = std::tuple<DWORD, DWORD, DWORD>;
std::optional<FileIdentity> IdentityOf(const wchar_t* path) {
    const HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!ok)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// The full path of a process's program file; empty when the process cannot be asked. Windows
// Vista on answers for any process of the user with the least access right; XP through psapi.
std::wstring ImageOf(DWORD processId) {
    using QueryImage = BOOL(WINAPI)(HANDLE, DWORD, LPWSTR, PDWORD);
    using ModuleFileName = DWORD(WINAPI)(HANDLE, HMODULE, LPWSTR, DWORD);
    constexpr DWORD kQueryLimitedInformation = 0x1000; // PROCESS_QUERY_LIMITED_INFORMATION
    static auto* const query = win32::SystemFunction<QueryImage>(L"kernel32.dll", "QueryFullProcessImageNameW");
    static auto* const moduleFileName =
        query ? nullptr : win32::SystemFunction<ModuleFileName>(L"psapi.dll", "GetModuleFileNameExW");
    const HANDLE process =
        OpenProcess(query ? kQueryLimitedInformation : PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return {};
    std::vector<wchar_t> image(32768);
    DWORD size = static_cast<DWORD>(image.size());
    if (query) {
        if (!query(process, 0, image.data(), &size))
            size = 0;
    } else {
        size = moduleFileName ? moduleFileName(process, nullptr, image.data(), size) : 0;
    }
    CloseHandle(process);
    return std::wstring(image.data(), size);
}

// The file name of a path, after its last "\".
std::wstring NameOf(const std::wstring& path) {
    const auto slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

class Win32System : public System {
public:
    std::string ProgramFolder() override {
        // A MAX_PATH buffer, grown when the path is longer, so nothing is cut silently.
        std::vector<wchar_t> buffer(MAX_PATH);
        for (;;) {
            const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
            if (n == 0)
                return {};
            if (n < buffer.size()) {
                std::wstring path(buffer.data(), n);
                const auto slash = path.rfind(L'\\');
                if (slash != std::wstring::npos)
                    path.erase(slash);
                if (path.size() == 2 && path[1] == L':')
                    path += L'\\'; // "C:" alone would name the drive's current folder
                return win32::Narrow(path);
            }
            if (buffer.size() >= 32768)
                return {};
            buffer.resize(buffer.size() * 4);
        }
    }

    bool SetCurrentDirectory(const std::string& utf8Path) override {
        return SetCurrentDirectoryW(win32::Widen(utf8Path).c_str()) != 0;
    }

    MutexResult CreateNamedMutex(const std::string& name) override {
        // Default security, not owned. The handle is never closed: the name must exist until the
        // process ends, whichever way it ends, and the system closes it then.
        HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
        const DWORD error = GetLastError();
        if (!mutex)
            return {nullptr, false};
        return {mutex, error == ERROR_ALREADY_EXISTS};
    }

    std::string SelectFolder(void* owner, const std::string& title) override {
        auto* browse = win32::SystemFunction<decltype(SHBrowseForFolderW)>(L"shell32.dll", "SHBrowseForFolderW");
        auto* pathOf = win32::SystemFunction<decltype(SHGetPathFromIDListW)>(L"shell32.dll", "SHGetPathFromIDListW");
        auto* initialize = win32::SystemFunction<decltype(CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
        auto* uninitialize = win32::SystemFunction<decltype(CoUninitialize)>(L"ole32.dll", "CoUninitialize");
        auto* release = win32::SystemFunction<decltype(CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");
        if (!browse || !pathOf || !initialize || !uninitialize || !release)
            return {};
        // The picker wants COM in a single-threaded apartment on this thread while it is open.
        struct Apartment {
            decltype(CoUninitialize)* uninitialize;
            bool entered;
            ~Apartment() {
                if (entered)
                    uninitialize();
            }
        } apartment{uninitialize, SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))};

        // Every field not set here stays zero: no root (the desktop), no callback, no image.
        wchar_t displayName[MAX_PATH] = {};
        const std::wstring wideTitle = win32::Widen(title);
        BROWSEINFOW request{};
        request.hwndOwner = static_cast<HWND>(owner);
        request.pszDisplayName = displayName;
        request.lpszTitle = wideTitle.c_str();
        request.ulFlags = BIF_RETURNONLYFSDIRS;
        LPITEMIDLIST chosen = browse(&request);
        if (!chosen)
            return {};
        wchar_t path[MAX_PATH] = {};
        std::string result;
        if (pathOf(chosen, path))
            result = win32::Narrow(path);
        release(chosen);
        return result;
    }

    bool StartProgram(const std::string& path, const std::string& parameters, const std::string& folder) override {
        const std::wstring file = win32::Widen(path);
        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
        auto* execute = win32::SystemFunction<decltype(ShellExecuteExW)>(L"shell32.dll", "ShellExecuteExW");
        if (!execute)
            return false;
        const std::wstring arguments = win32::Widen(parameters);
        const std::wstring directory = win32::Widen(folder);
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        // The process handle tells later whether the program still runs; the program shows its
        // own box when the start fails.
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = file.c_str();
        info.lpParameters = arguments.c_str();
        info.lpDirectory = directory.c_str();
        info.nShow = SW_SHOWNORMAL;
        if (!execute(&info) || reinterpret_cast<INT_PTR>(info.hInstApp) <= 32)
            return false;
        if (started_)
            CloseHandle(started_);
        started_ = info.hProcess;
        return true;
    }

    bool ProgramRunning(const std::string& path) override {
        if (started_ && WaitForSingleObject(started_, 0) == WAIT_TIMEOUT)
            return true;
        // Started by an earlier run of this program, or by the user: a process whose image is
        // the file. Only processes of that file name are looked at closer.
        const std::wstring file = win32::Widen(path);
        const std::optional<FileIdentity> identity = IdentityOf(file.c_str());
        if (!identity)
            return false;
        const std::wstring name = NameOf(file);
        const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return false;
        bool running = false;
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot, &entry); more && !running; more = Process32NextW(snapshot, &entry)) {
            if (lstrcmpiW(NameOf(entry.szExeFile).c_str(), name.c_str()) != 0)
                continue;
            const std::wstring image = ImageOf(entry.th32ProcessID);
            running = !image.empty() && IdentityOf(image.c_str()) == identity;
        }
        CloseHandle(snapshot);
        return running;
    }

private:
    HANDLE started_ = nullptr;
};

} // namespace

System& RealSystem() {
    static Win32System system;
    return system;
}

void RestrictLibrarySearch() {
    // Both calls are looked up, so that systems without them still start: SetDllDirectoryW("")
    // (XP SP1 on) takes the current folder out of the search, SetDefaultDllDirectories (Windows 7
    // with KB2533623 on) leaves the system folder alone in it.
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel)
        return;
    using SetDllDirectoryFn = BOOL(WINAPI*)(LPCWSTR);
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    if (const auto set =
            reinterpret_cast<SetDllDirectoryFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryW"))))
        set(L"");
    if (const auto set = reinterpret_cast<SetDefaultDllDirectoriesFn>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories"))))
        set(0x00000800); // LOAD_LIBRARY_SEARCH_SYSTEM32
}

} // namespace platform
