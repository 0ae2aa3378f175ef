#include "platform/win32/SystemLibrary.h"

#include <string>

namespace platform::win32 {

FARPROC SystemFunction(const wchar_t* dll, const char* name) {
    // By its full path: the program's own folder (a package folder) is never searched for it.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + dll;
    // A module loaded before (by this function or by Windows) is found without a second load.
    HMODULE module = GetModuleHandleW(path.c_str());
    if (!module)
        module = LoadLibraryW(path.c_str());
    return module ? GetProcAddress(module, name) : nullptr;
}

} // namespace platform::win32
