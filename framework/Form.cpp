/*
 * Builds a form's control objects from its design table, records its default and cancel buttons,
 * and runs its show, hide, modal and close logic. The controls exist from construction, while the
 * native peers come later through the backend: they are created on the first Show, ShowModal or
 * Handle, and destroyed with the form. A modal show marks the form visible and modal, runs the
 * backend's modal loop, then returns the modal result and resets it to mrNone.
 */
#include "framework/Form.h"

#include "framework/Application.h"
#include "framework/Exception.h"

#include <utility>

namespace fw {

namespace {

std::unique_ptr<TControl> MakeControl(TForm& form, const ControlDesign& design) {
    switch (design.kind) {
    case ControlKind::Button:
        return std::make_unique<TButton>(form, design);
    case ControlKind::Edit:
        return std::make_unique<TEdit>(form, design);
    case ControlKind::GroupBox:
        return std::make_unique<TGroupBox>(form, design);
    case ControlKind::Panel:
        return std::make_unique<TPanel>(form, design);
    case ControlKind::Label:
        return std::make_unique<TLabel>(form, design);
    case ControlKind::CheckBox:
        return std::make_unique<TCheckBox>(form, design);
    case ControlKind::CheckListBox:
        return std::make_unique<TCheckListBox>(form, design);
    }
    // Reached only for a kind outside the enum, since every enumerator returns above.
    throw Exception(std::string("Unknown control kind in the design of ") + design.name);
}

} // namespace

TForm::TForm(TApplication& app, FormDesign design)
    : app_(app), design_(std::move(design)), name_(design_.name), caption_(design_.caption) {
    // Parents come before their children in every design table.
    for (const ControlDesign& control : design_.controls) {
        // The reference passed is into design_, which the form owns and never resizes, so a
        // control's design stays valid as long as the form does.
        controls_.push_back(MakeControl(*this, control));
        auto* button = dynamic_cast<TButton*>(controls_.back().get());
        // Only the first button in table order that is marked default (or cancel) is kept; later
        // marks are ignored.
        if (button && control.defaultButton && !defaultButton_)
            defaultButton_ = button;
        if (button && control.cancelButton && !cancelButton_)
            cancelButton_ = button;
    }
}

TForm::~TForm() {
    // Runs before controls_ is destroyed, so the peers go while their controls still exist.
    app_.GetBackend().DestroyPeers(*this);
}

void TForm::SetCaption(const std::string& caption) {
    // An unchanged caption returns early and never reaches the peer.
    if (caption == caption_)
        return;
    caption_ = caption;
    if (peer_)
        peer_->UpdateCaption();
}

TControl* TForm::FindControl(const std::string& name) const {
    for (const auto& control : controls_)
        if (control->Name() == name)
            return control.get();
    return nullptr;
}

void TForm::ThrowMissing(const std::string& name) const {
    throw Exception("The form " + name_ + " has no control " + name);
}

void TForm::MakePeers() {
    if (!peer_)
        app_.GetBackend().CreatePeers(*this);
}

void* TForm::Handle() {
    MakePeers();
    return peer_ ? peer_->Handle() : nullptr;
}

void TForm::Show() {
    if (visible_)
        return;
    MakePeers();
    DoShow();
    visible_ = true;
    app_.GetBackend().ShowWindow(*this);
}

void TForm::Hide() {
    if (!visible_)
        return;
    visible_ = false;
    app_.GetBackend().HideWindow(*this);
}

int TForm::ShowModal() {
    // The check comes before any state changes, so a rejected call leaves the flags as they were.
    if (visible_ || inModal_)
        throw Exception("Cannot make a visible window modal");
    modalResult_ = mrNone;
    inModal_ = true;
    try {
        MakePeers();
        DoShow();
        visible_ = true;
        app_.GetBackend().RunModal(app_, *this);
    } catch (...) {
        inModal_ = false;
        visible_ = false;
        throw;
    }
    inModal_ = false;
    visible_ = false;
    const int result = modalResult_;
    // Example: a show ended with mrOk returns 1 and leaves ModalResult() at 0 for the next show.
    modalResult_ = mrNone;
    return result;
}

void TForm::DoShow() {
    if (OnShow)
        OnShow();
}

TButton* TForm::ReturnTarget(TControl* focused) const {
    if (auto* button = dynamic_cast<TButton*>(focused))
        return button;
    return defaultButton_;
}

void TForm::UserReturn(TControl* focused) {
    if (TButton* button = ReturnTarget(focused))
        button->UserClick();
}

void TForm::UserEscape() {
    if (cancelButton_)
        cancelButton_->UserClick();
}

void TForm::UserClose() {
    if (inModal_) {
        // While modal, a close only sets mrCancel (2), skipping OnCloseQuery and Hide.
        modalResult_ = mrCancel;
        return;
    }
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    if (!canClose)
        return;
    Hide();
    if (app_.MainForm() == this)
        app_.Terminate();
}

} // namespace fw
