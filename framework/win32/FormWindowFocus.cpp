// The keyboard focus of a form's window: the tab order, the control that gets the focus when the
// form is activated, and where the focus waits while its control is disabled. Apart from the
// window's messages because it is one piece of state, savedFocus_ and parkedFocus_, and its rules.
#include "framework/win32/FormWindow.h"

#include <algorithm>
#include <climits>

namespace fw::win32 {

void FormWindow::ArrangeTabOrder() {
    // Within each parent by TabOrder (controls outside the tab order last, in table order), each
    // control followed by its own children. The dialog manager walks the z-order, so the z-order
    // becomes this sequence.
    const auto& controls = form_.Controls();
    std::vector<int> sequence;
    auto visit = [&](auto& self, const TControl* parent) -> void {
        std::vector<int> children;
        for (int i = 0; i < static_cast<int>(controls.size()); ++i)
            if (controls[i]->Parent() == parent)
                children.push_back(i);
        auto key = [&](int i) {
            const int order = controls[i]->Design().tabOrder;
            return order < 0 ? INT_MAX : order;
        };
        std::stable_sort(children.begin(), children.end(), [&](int a, int b) { return key(a) < key(b); });
        for (int child : children) {
            sequence.push_back(child);
            self(self, controls[child].get());
        }
    };
    visit(visit, nullptr);

    HWND after = HWND_TOP;
    for (int index : sequence) {
        HWND child = controls_[index]->Hwnd();
        SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        tabSequence_.push_back(child);
        after = child;
    }
}

HWND FormWindow::FirstTabStop() const {
    for (HWND child : tabSequence_)
        if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(child) && IsWindowVisible(child))
            return child;
    return nullptr;
}

void FormWindow::SyncEnabled() {
    for (const auto& peer : controls_) {
        HWND child = peer->Hwnd();
        if (!child)
            continue;
        const bool enabled = peer->Control().EffectivelyEnabled();
        if (enabled == (IsWindowEnabled(child) != FALSE))
            continue;
        if (!enabled && GetFocus() == child) {
            // A disabled window loses the focus to nobody; the form keeps it instead, so that the
            // keyboard (Alt+F4, Tab) still reaches this window, and the control gets it back.
            parkedFocus_ = child;
            savedFocus_ = child;
            SetFocus(hwnd_);
        }
        EnableWindow(child, enabled ? TRUE : FALSE);
        if (enabled && parkedFocus_ == child) {
            parkedFocus_ = nullptr;
            if (GetFocus() == hwnd_)
                SetFocus(child);
            else
                savedFocus_ = child; // given back when the form is next activated
        }
        if (peer->Control().Kind() == ControlKind::CheckListBox)
            InvalidateRect(child, nullptr, TRUE);
    }
}

void FormWindow::RememberFocus() {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus))
        savedFocus_ = focus;
}

void FormWindow::OnActivate(bool active) {
    if (!active) {
        RememberFocus();
        return;
    }
    HWND target = savedFocus_;
    if (!target || !IsWindow(target) || !IsWindowEnabled(target) || !IsWindowVisible(target))
        target = parkedFocus_ ? nullptr : FirstTabStop();
    SetFocus(target ? target : hwnd_);
}

} // namespace fw::win32
