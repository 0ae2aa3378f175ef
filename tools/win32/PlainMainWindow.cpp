// PlainMainWindow.exe: the main window of Quillet2004 in English, written directly against Win32
// with nothing else: the same frame, icon, manifest (PlainMainWindow.rc), font, colours and
// controls, created, shown and painted before the message loop as the programs do. It reads no
// registry value and builds no objects. tools/startup-bench.sh times it beside the programs: the
// floor for this window, as MinimalWindow.exe is the floor for any window.
#include <windows.h>

#include <commctrl.h>

namespace {

struct Control {
    const wchar_t* className;
    const wchar_t* text;
    DWORD style;
    DWORD exStyle;
    int left, top, width, height;
};

// In tab order, positions relative to the window (the group box's children moved by its place).
const Control kControls[] = {
    {L"BUTTON", L"Exit", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, 0, 408, 176, 97, 32},
    {L"BUTTON", L" Microsoft Flight Simulator 2004 ", BS_GROUPBOX, 0, 16, 16, 489, 145},
    {L"EDIT", L"C:\\Program Files\\Microsoft Games\\Flight Simulator 9", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP,
     WS_EX_CLIENTEDGE, 32, 40, 385, 20},
    {L"BUTTON", L"Change", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, 0, 432, 40, 57, 25},
    {L"BUTTON", L"Register the scenery library", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, 0, 32, 72, 209, 25},
    {L"BUTTON", L"Delete the scenery library", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, 0, 256, 72, 209, 25},
    {L"BUTTON", L"For support", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, 0, 16, 176, 97, 33},
};

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HICON Icon(HINSTANCE instance, int width, int height) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(width),
                                         GetSystemMetrics(height), LR_DEFAULTCOLOR));
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = Icon(instance, SM_CXICON, SM_CYICON);
    windowClass.hIconSm = Icon(instance, SM_CXSMICON, SM_CYSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"TPlainMainF";
    RegisterClassExW(&windowClass);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT bounds{0, 0, 520, 222};
    AdjustWindowRectEx(&bounds, style, FALSE, WS_EX_WINDOWEDGE);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    HWND window =
        CreateWindowExW(WS_EX_WINDOWEDGE, L"TPlainMainF", L"Ambrello Download Version Vol.2 - Setup Tool", style,
                        (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                        width, height, nullptr, nullptr, instance, nullptr);
    // The design's face; where it is missing, any face with Latin letters (the programs look for
    // one of the Japanese character set first, which only costs more).
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF"); // ＭＳ Ｐゴシック
    int id = 1000;
    for (const Control& control : kControls) {
        HWND child =
            CreateWindowExW(control.exStyle, control.className, control.text, WS_CHILD | WS_VISIBLE | control.style,
                            control.left, control.top, control.width, control.height, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return 0;
}
