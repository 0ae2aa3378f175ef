#pragma once
// The native peer of a control: its window, a direct child of its form's window.
#include "framework/Controls.h"
#include "framework/win32/Gdi.h"
#include "platform/win32/Windows.h"

#include <string>

namespace fw::win32 {

class FormWindow;

// One control's window, a direct child of its form's window.
class ControlWindow : public ControlPeer {
public:
    ControlWindow(FormWindow& form, TControl& control, int id);
    ~ControlWindow() override;
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    void Update(Change what) override;

    HWND Hwnd() const { return hwnd_; }
    TControl& Control() const { return control_; }
    bool Focusable() const;
    // The window's text, as the user left it (UTF-8).
    std::string ReadText() const;
    // True while SetWindowTextW runs for a text set from code: its EN_CHANGE is not the user's.
    bool MirroringText() const { return mirroringText_; }
    // The window follows the object again (after the object refused or changed the user's input).
    void SyncChecked();
    void SyncItemIndex();
    // Check list box: draws one item (WM_DRAWITEM of the form).
    void DrawItem(const DRAWITEMSTRUCT& item) const;
    void WindowGone() { hwnd_ = nullptr; }

private:
    static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    LRESULT ListMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void FillItems();
    void RedrawInParent();

    FormWindow& form_;
    TControl& control_;
    HWND hwnd_ = nullptr;
    bool mirroringText_ = false;
    bool focusByClick_ = false; // check list box: a click on an item is giving it the focus
};

} // namespace fw::win32
