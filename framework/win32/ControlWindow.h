#pragma once
// The native peer of a control: its window, a direct child of its form's window.
#include "framework/Application.h"
#include "framework/Controls.h"
#include "framework/win32/Gdi.h"
#include "platform/win32/Windows.h"

#include <string>

namespace fw {

// What the end-to-end robot relies on (Win32Backend.h): a control's ID is kFirstControlId plus its
// index in the form's design table, and a click on a check list box item toggles its mark within
// kCheckAreaWidth pixels of the item's left edge.
inline constexpr int kFirstControlId = 1000;
inline constexpr int kCheckAreaWidth = 15;

} // namespace fw

namespace fw::win32 {

// What a control's window asks of its form's window, which holds the fonts and the focus.
class ControlParent {
public:
    virtual HWND Hwnd() const = 0;
    virtual HFONT FontFor(const ControlDesign& design) = 0;
    // Every control's window enabled exactly when the control is enabled up to the form.
    virtual void SyncEnabled() = 0;

protected:
    ~ControlParent() = default;
};

// Runs a window-procedure body of one of `form`'s windows; an exception stops here and goes to the
// application's box.
template <class Body> LRESULT Guarded(TForm& form, Body body, LRESULT onError = 0) {
    try {
        return body();
    } catch (...) {
        try {
            form.Application().HandleException(std::current_exception());
        } catch (...) {
            // Nothing crosses a window procedure, not even a failing error box.
        }
        return onError;
    }
}

// One control's window, a direct child of its form's window.
class ControlWindow : public ControlPeer {
public:
    ControlWindow(ControlParent& form, TControl& control, int id);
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

    ControlParent& form_;
    TControl& control_;
    HWND hwnd_ = nullptr;
    bool mirroringText_ = false;
    bool focusByClick_ = false; // check list box: a click on an item is giving it the focus
};

} // namespace fw::win32
