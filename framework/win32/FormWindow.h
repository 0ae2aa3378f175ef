#pragma once
// The native peer of a form. The framework objects hold the state; the peers hold the window
// handles and mirror the state into them, and turn the windows' notifications into the objects'
// User...() entry points.
#include "framework/Application.h"
#include "framework/Controls.h"
#include "framework/Form.h"
#include "framework/win32/ControlWindow.h"
#include "framework/win32/Gdi.h"
#include "platform/win32/Windows.h"

#include <memory>
#include <string>
#include <vector>

namespace fw::win32 {

// A form's top-level window. Bound to its FormWindow once, at WM_NCCREATE.
class FormWindow : public FormPeer, public ControlParent {
public:
    FormWindow(TForm& form, const wchar_t* className, HWND owner);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    void UpdateCaption() override;
    void* Handle() const override { return hwnd_; }
    HWND Hwnd() const override { return hwnd_; }
    TForm& Form() const { return form_; }

    HFONT FontFor(const ControlDesign& design) override;
    // A focused control that becomes disabled leaves the focus with the form until it comes back.
    void SyncEnabled() override;
    // Called before each show: the window starts as at its first show, centred on the screen
    // (the designs' poScreenCenter) wherever the user moved it, and the focus goes to the first
    // tab stop, not to the control that had it when the window was hidden.
    void PrepareShow();
    // Remembers the focused control, to give the focus back when the form is activated again
    // during the same show.
    void RememberFocus();

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(ControlWindow& control, int code);
    void OnActivate(bool active);
    // The button Enter presses now.
    TButton* ReturnTarget() const;
    // The focus moved within the form: the button Enter presses gets the default look.
    void FocusMoved();
    void RestyleButtons();
    // The form was activated while a message box is open: the box takes the activation back.
    void RaiseOpenBox();
    LRESULT OnCtlColor(HDC dc, HWND child);
    ControlWindow* PeerOf(HWND child) const;
    ControlWindow* PeerById(int id) const;
    void ArrangeTabOrder();
    HWND FirstTabStop() const;

    TForm& form_;
    HWND hwnd_ = nullptr;
    Font font_;
    std::vector<std::pair<const FontDesign*, Font>> ownFonts_;
    Brush ownBrush_;
    HBRUSH brush_ = nullptr;
    std::vector<std::unique_ptr<ControlWindow>> controls_; // by design index
    std::vector<HWND> tabSequence_;
    HWND savedFocus_ = nullptr;  // the control to focus when the form is activated
    HWND parkedFocus_ = nullptr; // the control that had the focus when it was disabled
    bool quiet_ = true;          // while the windows are built or torn down: no notifications
    bool restylePosted_ = false;
};

} // namespace fw::win32
