#pragma once
// Functions of the Windows DLLs that only some operations need: the shell (folder picker, program
// start) and COM. Imported, each of these DLLs would be loaded and
// initialised at every start, before the first window; found here, a DLL is loaded when an
// operation first calls into it.
#include "platform/win32/Windows.h"

namespace platform::win32 {

// The address of `name` in `dll`, a file of the system folder loaded by its full path on first use
// and kept loaded; nullptr when either cannot be found.
FARPROC SystemFunction(const wchar_t* dll, const char* name);

// The same, typed: SystemFunction<decltype(ShellExecuteA)>(L"shell32.dll", "ShellExecuteA").
template <class Function> Function* SystemFunction(const wchar_t* dll, const char* name) {
    // Through the generic function pointer type, which converts to any other without a warning.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(SystemFunction(dll, name)));
}

} // namespace platform::win32
