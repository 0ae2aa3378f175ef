#pragma once
// The system's message boxes, which have no owner window. Without an owner nothing keeps a box
// above the program's other windows: a click on the main window would raise it over the open
// question, whose controls are all disabled meanwhile. So the boxes are known while they are open,
// and a form window that is activated gives the activation back to the newest one (FormWindow).
// MB_TOPMOST would keep a box above every other program too, and under Wine without a window
// manager it does not keep it above the program's own windows.
#include "platform/win32/Windows.h"

namespace fw::win32 {

// MessageBoxW without an owner; the box is the open box until it is answered.
int ShowMessageBox(const wchar_t* text, const wchar_t* caption, UINT flags);
// The newest message box on screen (boxes nest when a handler shows one while another is open),
// or nullptr.
HWND OpenMessageBox();

} // namespace fw::win32
