/*
 * Implements the controls' state and events. Setters called from code change the object and mirror
 * the change to the native peer when one exists; for edits and check boxes they also raise the
 * change event. The User methods model input from the user. They refuse it when the control or an
 * ancestor is disabled, and they raise the events that the user's action would raise.
 */
#include "framework/Controls.h"

#include "framework/Form.h"

namespace fw {

TControl::TControl(TForm& form, const ControlDesign& design)
    : text_(design.caption ? design.caption : ""), form_(form), design_(design), name_(design.name), kind_(design.kind),
      enabled_(design.enabled) {
    if (design.parent)
        parent_ = form.FindControl(design.parent);
}

TControl::~TControl() = default;

void TControl::SetText(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    Mirror(Change::Text);
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Mirror(Change::Enabled);
}

bool TControl::EffectivelyEnabled() const {
    // A control counts as disabled when it, or any ancestor reached through parent_, is disabled.
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->enabled_)
            return false;
    return true;
}

void TControl::Mirror(Change what) {
    // With no peer yet, or under a backend that attaches none, the change lives only in the
    // object; peers built later read the current state.
    if (peer_)
        peer_->Update(what);
}

void TButton::UserClick() {
    if (EffectivelyEnabled() && OnClick)
        OnClick();
}

void TEdit::SetText(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    Mirror(Change::Text);
    if (OnChange)
        OnChange();
}

void TEdit::UserSetText(const std::string& text) {
    // The native control already shows the text; only the object and the event follow.
    if (text == text_)
        return;
    text_ = text;
    if (OnChange)
        OnChange();
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_)
        return;
    checked_ = checked;
    Mirror(Change::Checked);
    // Raised for changes made from code too, but only on a real change, so setting the same value
    // twice fires once.
    if (OnClick)
        OnClick();
}

void TCheckBox::UserClick() {
    if (EffectivelyEnabled())
        SetChecked(!checked_);
}

TCheckListBox::TCheckListBox(TForm& form, const ControlDesign& design) : TControl(form, design) {
    for (const char* item : design.items)
        items_.push_back({item, false});
}

void TCheckListBox::SetItem(int index, const std::string& text) {
    // at() throws std::out_of_range for a bad index.
    items_.at(index).text = text;
    Mirror(Change::Items);
}

void TCheckListBox::SetItemChecked(int index, bool checked) {
    Entry& entry = items_.at(index);
    if (entry.checked == checked)
        return;
    entry.checked = checked;
    Mirror(Change::Checked);
}

void TCheckListBox::SetItemIndex(int index) {
    // An index out of range becomes -1, meaning no highlight: with six items, an index of 6 clears
    // it.
    if (index < -1 || index >= Count())
        index = -1;
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    Mirror(Change::ItemIndex);
}

int TCheckListBox::CaretIndex() const {
    if (itemIndex_ >= 0)
        return itemIndex_;
    // With no highlight, the caret sits on item 0, or at -1 when the list is empty.
    return Count() > 0 ? 0 : -1;
}

int TCheckListBox::PageSize() const {
    const ControlDesign& design = Design();
    // A page is the rows that fit inside the edges, less one row kept as overlap: 11 rows give a
    // page of 10. Fewer than three rows, or no item height, give a page of 1.
    const int rows = design.itemHeight > 0 ? (design.height - 2 * kListEdge) / design.itemHeight : 1;
    return rows > 2 ? rows - 1 : 1;
}

void TCheckListBox::UserSelect(int index) {
    // OnClick fires only when the highlight actually moves to a valid item.
    if (index < 0 || index >= Count() || index == itemIndex_)
        return;
    SetItemIndex(index);
    if (OnClick)
        OnClick();
}

void TCheckListBox::UserToggle(int index) {
    if (index < 0 || index >= Count())
        return;
    Entry& entry = items_.at(index);
    // Always flips the mark, and raises OnClickCheck rather than OnClick.
    entry.checked = !entry.checked;
    Mirror(Change::Checked);
    if (OnClickCheck)
        OnClickCheck();
}

void TCheckListBox::UserClickItem(int index, bool onCheckBox) {
    if (!EffectivelyEnabled())
        return;
    // The highlight's OnClick runs before the check mark flips.
    UserSelect(index);
    if (onCheckBox)
        UserToggle(index);
}

void TCheckListBox::UserMoveHighlight(int delta) {
    if (!EffectivelyEnabled() || Count() == 0)
        return;
    // With no highlight, any move lands on item 0; otherwise the target is clamped. For example,
    // from item 4 of six, a page of 10 down gives 5.
    int target = itemIndex_ < 0 ? 0 : itemIndex_ + delta;
    if (target < 0)
        target = 0;
    if (target >= Count())
        target = Count() - 1;
    UserSelect(target);
}

void TCheckListBox::UserKey(ListKey key) {
    if (!EffectivelyEnabled() || Count() == 0)
        return;
    switch (key) {
    case ListKey::Up:
        UserMoveHighlight(-1);
        break;
    case ListKey::Down:
        UserMoveHighlight(1);
        break;
    case ListKey::PageUp:
        UserMoveHighlight(-PageSize());
        break;
    case ListKey::PageDown:
        UserMoveHighlight(PageSize());
        break;
    case ListKey::Home:
        UserSelect(0);
        break;
    case ListKey::End:
        UserSelect(Count() - 1);
        break;
    }
}

void TCheckListBox::UserHighlight(int index) {
    if (EffectivelyEnabled())
        UserSelect(index);
}

void TCheckListBox::UserFocus() {
    if (EffectivelyEnabled() && itemIndex_ < 0)
        UserSelect(CaretIndex());
}

void TCheckListBox::UserToggleHighlighted() {
    // With no highlight, itemIndex_ is -1, which UserToggle ignores.
    if (EffectivelyEnabled())
        UserToggle(itemIndex_);
}

} // namespace fw
