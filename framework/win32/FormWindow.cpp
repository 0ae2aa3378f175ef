// A form's window: built from the form's design, its messages turned into the form's user input,
// and the colours of its controls. The keyboard focus and tab order are in FormWindowFocus.cpp.
#include "framework/win32/FormWindow.h"

#include "framework/Exception.h"
#include "framework/win32/MessageBoxes.h"
#include "platform/win32/Wide.h"

namespace fw::win32 {

using platform::win32::Widen;

namespace {

struct FrameStyle {
    DWORD style;
    DWORD exStyle;
};

FrameStyle StyleOf(BorderStyle border) {
    switch (border) {
    case BorderStyle::Single: // caption and system menu only; no sizing, no minimise or maximise box
        return {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, WS_EX_WINDOWEDGE};
    case BorderStyle::Dialog: // dialog frame with a close box, no icon
        return {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE};
    }
    return {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0};
}

// Messages the form window posts to itself, to act once the input that caused them is handled.
constexpr UINT kRestyleButtons = WM_APP;
constexpr UINT kRaiseBox = WM_APP + 1;

// Where a window of this size stands centred on the screen.
POINT CentredOrigin(int width, int height) {
    return {(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
}

} // namespace

FormWindow::FormWindow(TForm& form, const wchar_t* className, HWND owner) : form_(form) {
    const FormDesign& design = form.Design();
    font_ = MakeFont(design.font);
    if (design.color & 0x80000000u) {
        brush_ = GetSysColorBrush(static_cast<int>(design.color & 0xFF));
    } else {
        ownBrush_ = Brush(CreateSolidBrush(design.color));
        brush_ = ownBrush_.Get();
    }

    // The client area as designed, the frame around it, the whole centred on the screen.
    const FrameStyle frame = StyleOf(design.border);
    RECT bounds{0, 0, design.clientWidth, design.clientHeight};
    AdjustWindowRectEx(&bounds, frame.style, FALSE, frame.exStyle);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const POINT origin = CentredOrigin(width, height);

    CreateWindowExW(frame.exStyle, className, Widen(form.Caption()).c_str(), frame.style, origin.x, origin.y, width,
                    height, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_)
        throw Exception("Cannot create the window of " + form.Name());

    try {
        int id = kFirstControlId;
        for (const auto& control : form.Controls())
            controls_.push_back(std::make_unique<ControlWindow>(*this, *control, id++));
        ArrangeTabOrder();
    } catch (...) {
        // No destructor runs for a half-built object: the window must not outlive it.
        controls_.clear();
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
        throw;
    }
    form.AttachPeer(this);
    quiet_ = false;
}

FormWindow::~FormWindow() {
    quiet_ = true;
    form_.AttachPeer(nullptr);
    if (hwnd_)
        DestroyWindow(hwnd_); // destroys the controls' windows too
    controls_.clear();
}

void FormWindow::UpdateCaption() {
    SetWindowTextW(hwnd_, Widen(form_.Caption()).c_str());
}

HFONT FormWindow::FontFor(const ControlDesign& design) {
    if (!design.font)
        return font_.Get();
    for (const auto& [fontDesign, font] : ownFonts_)
        if (fontDesign == design.font)
            return font.Get();
    ownFonts_.emplace_back(design.font, MakeFont(*design.font));
    return ownFonts_.back().second.Get();
}

void FormWindow::PrepareShow() {
    RECT bounds;
    GetWindowRect(hwnd_, &bounds);
    const POINT origin = CentredOrigin(bounds.right - bounds.left, bounds.bottom - bounds.top);
    SetWindowPos(hwnd_, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    savedFocus_ = nullptr;
    parkedFocus_ = nullptr;
}

ControlWindow* FormWindow::PeerById(int id) const {
    const int index = id - kFirstControlId;
    if (index < 0 || index >= static_cast<int>(controls_.size()))
        return nullptr;
    return controls_[index].get();
}

ControlWindow* FormWindow::PeerOf(HWND child) const {
    if (!child)
        return nullptr;
    ControlWindow* peer = PeerById(GetDlgCtrlID(child));
    return peer && peer->Hwnd() == child ? peer : nullptr;
}

// The one place where the controls' notifications become the objects' user input.
void FormWindow::OnCommand(ControlWindow& peer, int code) {
    TControl& control = peer.Control();
    switch (control.Kind()) {
    case ControlKind::Button:
        if (code == BN_CLICKED)
            static_cast<TButton&>(control).UserClick();
        else if (code == BN_SETFOCUS || code == BN_KILLFOCUS)
            FocusMoved();
        break;
    case ControlKind::CheckBox:
        if (code == BN_CLICKED) {
            static_cast<TCheckBox&>(control).UserClick();
            peer.SyncChecked();
        }
        break;
    case ControlKind::Edit:
        if (code == EN_CHANGE && !peer.MirroringText())
            static_cast<TEdit&>(control).UserSetText(peer.ReadText());
        else if (code == EN_SETFOCUS || code == EN_KILLFOCUS)
            FocusMoved();
        break;
    case ControlKind::CheckListBox:
        if (code == LBN_SELCHANGE) {
            const LRESULT index = SendMessageW(peer.Hwnd(), LB_GETCURSEL, 0, 0);
            static_cast<TCheckListBox&>(control).UserHighlight(index == LB_ERR ? -1 : static_cast<int>(index));
            peer.SyncItemIndex();
        } else if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS) {
            FocusMoved();
        }
        break;
    case ControlKind::GroupBox:
    case ControlKind::Panel:
    case ControlKind::Label:
        break;
    }
}

TButton* FormWindow::ReturnTarget() const {
    ControlWindow* focused = PeerOf(GetFocus());
    return form_.ReturnTarget(focused ? &focused->Control() : nullptr);
}

void FormWindow::FocusMoved() {
    // The dialog manager restyles the buttons itself while it moves the focus (Tab), so the look
    // follows once the key is handled.
    if (!restylePosted_)
        restylePosted_ = PostMessageW(hwnd_, kRestyleButtons, 0, 0) != FALSE;
}

void FormWindow::RestyleButtons() {
    // The focus gone to another program keeps the look as it was, as in a dialog.
    const HWND focus = GetFocus();
    if (focus != hwnd_ && !IsChild(hwnd_, focus))
        return;
    const TButton* target = ReturnTarget();
    for (const auto& peer : controls_) {
        if (!peer->Hwnd() || peer->Control().Kind() != ControlKind::Button)
            continue;
        const LONG_PTR look = &peer->Control() == target ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if ((GetWindowLongPtrW(peer->Hwnd(), GWL_STYLE) & BS_TYPEMASK) != look)
            SendMessageW(peer->Hwnd(), BM_SETSTYLE, look | BS_NOTIFY, TRUE);
    }
}

void FormWindow::RaiseOpenBox() {
    // Only while this window is still the one the user brought to the front.
    const HWND box = OpenMessageBox();
    if (box && GetForegroundWindow() == hwnd_)
        SetForegroundWindow(box);
}

LRESULT FormWindow::OnCtlColor(HDC dc, HWND child) {
    ControlWindow* peer = PeerOf(child);
    if (!peer)
        return reinterpret_cast<LRESULT>(brush_);
    const ControlDesign& design = peer->Control().Design();
    if (design.kind == ControlKind::Edit) {
        // A disabled edit box, as the class library shows one: grey text on the window colour.
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    const FontDesign& font = design.font ? *design.font : form_.Design().font;
    SetTextColor(dc, ResolveColor(font.color));
    SetBkColor(dc, ResolveColor(form_.Design().color));
    return reinterpret_cast<LRESULT>(brush_);
}

LRESULT FormWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (quiet_)
            return 0;
        if (ControlWindow* peer = PeerOf(reinterpret_cast<HWND>(lParam)))
            OnCommand(*peer, HIWORD(wParam));
        else if (!lParam && LOWORD(wParam) == IDCANCEL) // Esc (IsDialogMessageW)
            form_.UserEscape();
        return 0;
    case WM_CLOSE: // close box, system menu, Alt+F4
        form_.UserClose();
        return 0;
    case WM_ACTIVATE:
        if (!quiet_) {
            const bool active = LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam);
            OnActivate(active);
            if (active && OpenMessageBox())
                PostMessageW(hwnd_, kRaiseBox, 0, 0);
        }
        return 0;
    case DM_GETDEFID: {
        // Enter (IsDialogMessageW) presses the focused button, else the form's default button.
        const TButton* target = ReturnTarget();
        for (const auto& peer : controls_)
            if (&peer->Control() == target && peer->Hwnd())
                return MAKELRESULT(GetDlgCtrlID(peer->Hwnd()), DC_HASDEFID);
        return 0;
    }
    case kRestyleButtons:
        restylePosted_ = false;
        RestyleButtons();
        return 0;
    case kRaiseBox:
        RaiseOpenBox();
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush_);
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        const int index = static_cast<int>(wParam) - kFirstControlId;
        const auto& controls = form_.Design().controls;
        if (item->CtlType == ODT_LISTBOX && index >= 0 && index < static_cast<int>(controls.size()) &&
            controls[index].itemHeight > 0)
            item->itemHeight = static_cast<UINT>(controls[index].itemHeight);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (ControlWindow* peer = PeerOf(item->hwndItem))
            peer->DrawItem(*item);
        return TRUE;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        for (const auto& peer : controls_)
            peer->WindowGone();
        hwnd_ = nullptr;
        return 0;
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

LRESULT CALLBACK FormWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    FormWindow* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return Guarded(self->Form(), [&] { return self->OnMessage(message, wParam, lParam); });
}

} // namespace fw::win32
