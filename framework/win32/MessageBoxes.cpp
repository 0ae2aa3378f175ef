#include "framework/win32/MessageBoxes.h"

#include <cwchar>
#include <vector>

namespace fw::win32 {

namespace {

// The boxes on screen, oldest first; a null entry is a box whose window is not made yet. All of
// it lives on the one GUI thread.
std::vector<HWND> openBoxes;
HHOOK catchHook = nullptr;

// Takes the window of the box being shown: the first top-level dialog window that MessageBoxW
// creates ("#32770"; the IME and other helper windows are not dialogs).
LRESULT CALLBACK CatchBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && !openBoxes.empty() && !openBoxes.back()) {
        const HWND hwnd = reinterpret_cast<HWND>(wParam);
        const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
        wchar_t name[16] = {};
        if (!(create->lpcs->style & WS_CHILD) && GetClassNameW(hwnd, name, 16) && std::wcscmp(name, L"#32770") == 0)
            openBoxes.back() = hwnd;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int ShowMessageBox(const wchar_t* text, const wchar_t* caption, UINT flags) {
    openBoxes.push_back(nullptr);
    // One hook for all nested boxes: the outer call keeps it until its own box is answered.
    const bool outer = !catchHook;
    if (outer)
        catchHook = SetWindowsHookExW(WH_CBT, CatchBox, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxW(nullptr, text, caption, flags);
    if (outer && catchHook) {
        UnhookWindowsHookEx(catchHook);
        catchHook = nullptr;
    }
    openBoxes.pop_back();
    return answer;
}

HWND OpenMessageBox() {
    for (auto box = openBoxes.rbegin(); box != openBoxes.rend(); ++box)
        if (*box && IsWindow(*box) && IsWindowVisible(*box))
            return *box;
    return nullptr;
}

} // namespace fw::win32
