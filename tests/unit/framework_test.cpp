/*
 * Exercises the widget framework through the headless backend. Forms are built from static
 * FormDesign tables, and controls are looked up by name and type. User* calls stand for input,
 * while Set* calls stand for code. The tests pin down which of these raise OnChange, OnClick and
 * OnClickCheck, and how a check list box moves its highlight and focus rectangle by keys and page
 * size. They also cover how Enter and Esc pick a dialog button, how ShowModal and Run end, and how
 * exceptions become boxes. Finally, a form's native peer must be built only at first need, from
 * the state the form holds by then.
 */
#include "framework/Application.h"
#include "framework/Exception.h"
#include "framework/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Controls take kind, name, parent name, left, top, width, height, tab order and text in that
// order; the list's item height 12 and three items come last. The edit's "start" is the text the
// edit test treats as unchanged.
const fw::FormDesign kDesign{
    "Sample",
    "Sample",
    fw::BorderStyle::Dialog,
    200,
    100,
    fw::kClBtnFace,
    {"Arial", -12},
    {
        {fw::ControlKind::GroupBox, "Group", nullptr, 0, 0, 100, 100, 0, "g"},
        {fw::ControlKind::Edit, "Edit", "Group", 0, 0, 10, 10, 0, "start"},
        {fw::ControlKind::Button, "Button", "Group", 0, 0, 10, 10, 1, "b"},
        {fw::ControlKind::CheckBox, "Check", nullptr, 0, 0, 10, 10, 1, "c"},
        {fw::ControlKind::CheckListBox,
         "List",
         nullptr,
         0,
         0,
         10,
         10,
         2,
         "",
         true,
         true,
         nullptr,
         false,
         false,
         12,
         {"one", "two", "three"}},
    },
};

struct Sample : fw::TForm {
    explicit Sample(fw::TApplication& app) : fw::TForm(app, kDesign) {}
};

// backend is declared before app because members are built in declaration order and app takes the
// backend by reference; SetUp fills form through CreateForm.
class FrameworkTest : public ::testing::Test {
protected:
    fw::HeadlessBackend backend;
    fw::TApplication app{backend};
    Sample* form = nullptr;
    void SetUp() override { app.CreateForm(form); }
};

// Only a real change raises OnChange, from code or user alike: "start" twice raises nothing, and
// then "x", "xy" and "" make three.
TEST_F(FrameworkTest, EditRaisesOnChangeOnlyForARealChange) {
    auto* edit = form->Find<fw::TEdit>("Edit");
    int changes = 0;
    edit->OnChange = [&] { ++changes; };
    edit->SetText("start");
    edit->UserSetText("start");
    EXPECT_EQ(changes, 0);
    edit->SetText("x");
    edit->UserSetText("xy");
    edit->SetText("");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(edit->Text(), "");
}

// seen records the state inside the handler: false on an unchecked box and a second true raise
// nothing, so only true and the user's flip to false appear.
TEST_F(FrameworkTest, CheckBoxRaisesOnClickWhenItsStateChangesFromCodeOrUser) {
    auto* check = form->Find<fw::TCheckBox>("Check");
    std::vector<bool> seen;
    check->OnClick = [&] { seen.push_back(check->Checked()); };
    check->SetChecked(false);
    check->SetChecked(true);
    check->SetChecked(true);
    check->UserClick();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// Clicks reach the handler only while the button and its group are both enabled: the first counts,
// the one in a disabled group does not, and re-enabling the group leaves the disabled button dead,
// giving 1.
TEST_F(FrameworkTest, DisabledParentStopsClicks) {
    auto* button = form->Find<fw::TButton>("Button");
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    button->UserClick();
    form->Find<fw::TGroupBox>("Group")->SetEnabled(false);
    button->UserClick();
    button->SetEnabled(false);
    form->Find<fw::TGroupBox>("Group")->SetEnabled(true);
    button->UserClick();
    EXPECT_EQ(clicks, 1);
}

// Set* calls raise nothing. Clicking item 1 highlights first, so OnClick sees it off, then it
// toggles. Moving to 2 sees it off. A move past the last item is nothing, and Space toggles 2.
// Moving -5 clamps to item 0, which code checked earlier, so it shows on.
TEST_F(FrameworkTest, CheckListBoxHighlightsBeforeItTogglesAndCodeRaisesNothing) {
    auto* list = form->Find<fw::TCheckListBox>("List");
    std::vector<std::string> events;
    list->OnClick = [&] {
        events.push_back("click " + std::to_string(list->ItemIndex()) + " " +
                         (list->ItemChecked(list->ItemIndex()) ? "on" : "off"));
    };
    list->OnClickCheck = [&] { events.push_back("check"); };
    list->SetItemChecked(0, true);
    list->SetItemIndex(2);
    list->SetItemIndex(-1);
    EXPECT_TRUE(events.empty());
    list->UserClickItem(1, true);  // highlight (event sees the old mark), then toggle
    list->UserClickItem(1, false); // same item: nothing changes
    list->UserMoveHighlight(+1);
    list->UserMoveHighlight(+1); // already last
    list->UserToggleHighlighted();
    list->UserMoveHighlight(-5);
    EXPECT_EQ(events, (std::vector<std::string>{"click 1 off", "check", "click 2 off", "check", "click 0 on"}));
    EXPECT_TRUE(list->ItemChecked(1));
    EXPECT_TRUE(list->ItemChecked(2));
    EXPECT_EQ(list->Item(2), "three");
}

TEST_F(FrameworkTest, CheckListBoxFollowsTheNativeHighlightOnlyWhenItMovesAndIsEnabled) {
    auto* list = form->Find<fw::TCheckListBox>("List");
    int clicks = 0;
    list->OnClick = [&] { ++clicks; };
    // Only a real, in-range move of the native highlight is taken and raises OnClick: the repeat
    // of 2 and item 7 change nothing, and a disabled list ignores it.
    list->UserHighlight(2); // Home, End, a typed letter: the native list moved by itself
    list->UserHighlight(2);
    list->UserHighlight(7); // no such item
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    list->SetEnabled(false);
    list->UserHighlight(0);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
}

// Twelve items in a list that shows five rows: a page is four items.
const fw::FormDesign kLongListDesign{
    "Long",
    "Long",
    fw::BorderStyle::Dialog,
    200,
    100,
    fw::kClBtnFace,
    {"Arial", -12},
    {
        {.kind = fw::ControlKind::CheckListBox,
         .name = "List",
         .parent = nullptr,
         .left = 0,
         .top = 0,
         .width = 100,
         .height = 5 * 12 + 2 * fw::kListEdge,
         .tabOrder = 0,
         .caption = "",
         .itemHeight = 12,
         .items = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
    },
};

// Makes the long-list design creatable through CreateForm.
struct LongList : fw::TForm {
    explicit LongList(fw::TApplication& app) : fw::TForm(app, kLongListDesign) {}
};

// Five rows make a page of four. From 5, PageDown gives 9 and PageUp gives 1. From 9 and 2 the
// page clamps to 11 and 0. From -1 every key but End lands on 0. Each pass replaces OnClick, so it
// checks this case's target, and a click is counted only when the index moves.
TEST_F(FrameworkTest, CheckListBoxKeysMoveTheHighlightFromTheFocusRectangle) {
    LongList* form = nullptr;
    app.CreateForm(form);
    auto* list = form->Find<fw::TCheckListBox>("List");
    using fw::ListKey;
    const struct Case {
        int from; // -1: nothing highlighted
        ListKey key;
        int to;
    } cases[] = {
        // With nothing highlighted the focus rectangle is on the first item: a move highlights
        // it; Home and End go where they say.
        {-1, ListKey::Down, 0},     {-1, ListKey::Up, 0},    {-1, ListKey::PageDown, 0}, {-1, ListKey::PageUp, 0},
        {-1, ListKey::Home, 0},     {-1, ListKey::End, 11},  {5, ListKey::Down, 6},      {5, ListKey::Up, 4},
        {5, ListKey::PageDown, 9},  {5, ListKey::PageUp, 1}, {5, ListKey::Home, 0},      {5, ListKey::End, 11},
        {9, ListKey::PageDown, 11}, {2, ListKey::PageUp, 0}, {0, ListKey::Up, 0},        {0, ListKey::Home, 0},
        {11, ListKey::Down, 11},    {11, ListKey::End, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " key " + std::to_string(static_cast<int>(c.key)));
        // Setting the index from code raises nothing, so clicks counts only the key.
        list->SetItemIndex(c.from);
        int clicks = 0;
        list->OnClick = [&] {
            ++clicks;
            EXPECT_EQ(list->ItemIndex(), c.to) << "the event sees the new highlight";
        };
        list->UserKey(c.key);
        EXPECT_EQ(list->ItemIndex(), c.to);
        EXPECT_EQ(list->CaretIndex(), c.to);
        EXPECT_EQ(clicks, c.from == c.to ? 0 : 1);
    }
    // A disabled list ignores keys.
    list->SetEnabled(false);
    list->SetItemIndex(5);
    list->UserKey(ListKey::Home);
    EXPECT_EQ(list->ItemIndex(), 5);
}

// Focus that reaches the list by Tab (or a click beside the items) highlights the first item when
// nothing is highlighted, so that Space has an item to toggle; a highlight already there stays.
TEST_F(FrameworkTest, CheckListBoxFocusHighlightsTheFirstItemOnlyWhenNothingIs) {
    // Focus gives -1 item 0 with one click. An existing highlight stays without a click, and a
    // disabled list stays at -1. After focus, Space toggles item 0.
    auto* list = form->Find<fw::TCheckListBox>("List");
    const struct {
        int from;
        bool enabled;
        int to;
    } cases[] = {{-1, true, 0}, {2, true, 2}, {0, true, 0}, {-1, false, -1}};
    int clicks = 0;
    list->OnClick = [&] { ++clicks; };
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + (c.enabled ? "" : ", disabled"));
        list->SetEnabled(c.enabled);
        list->SetItemIndex(c.from);
        clicks = 0;
        list->UserFocus();
        EXPECT_EQ(list->ItemIndex(), c.to);
        EXPECT_EQ(clicks, c.from == c.to ? 0 : 1);
    }
    list->SetEnabled(true);
    list->SetItemIndex(-1);
    list->UserFocus();
    list->UserToggleHighlighted();
    EXPECT_TRUE(list->ItemChecked(0));
}

// The caret starts on item 0; End moves it to 2 of three items, and clearing the highlight brings
// it back to 0.
TEST_F(FrameworkTest, ClearedHighlightPutsTheFocusRectangleOnTheFirstItem) {
    auto* list = form->Find<fw::TCheckListBox>("List");
    EXPECT_EQ(list->CaretIndex(), 0);
    list->UserKey(fw::ListKey::End);
    EXPECT_EQ(list->CaretIndex(), 2);
    list->SetItemIndex(-1);
    EXPECT_EQ(list->CaretIndex(), 0);
    list->UserKey(fw::ListKey::Home);
    EXPECT_EQ(list->ItemIndex(), 0);
}

// How far a page key moves follows the rows the design shows: one item less, at least one.
TEST_F(FrameworkTest, PageKeysMoveByTheRowsShownLessOne) {
    // The cases fit a page of whole rows inside the height less both edges, minus one, and never
    // below one. 137 with 12 shows eleven rows, so 10. A row shown in part, 10 pixels, or no item
    // height all give one.
    const struct {
        int height, itemHeight, pageDownFromFirst;
    } cases[] = {
        {137, 12, 10}, // the airport list: eleven rows
        {5 * 12 + 2 * fw::kListEdge, 12, 4},
        {5 * 12 + 2 * fw::kListEdge + 11, 12, 4}, // a row shown in part does not count
        {3 * 12 + 2 * fw::kListEdge, 12, 2},
        {2 * 12 + 2 * fw::kListEdge, 12, 1},
        {10, 12, 1}, // not even one row
        {137, 0, 1}, // no item height in the design
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height) + ", item height " + std::to_string(c.itemHeight));
        // A copy of the twelve-item list with only height and item height changed, so a step of up
        // to 10 stays in range and PageUp then lands on 0.
        fw::ControlDesign design = kLongListDesign.controls[0];
        design.height = c.height;
        design.itemHeight = c.itemHeight;
        const fw::FormDesign formDesign{"Paged", "Paged",        fw::BorderStyle::Dialog, 200,
                                        200,     fw::kClBtnFace, {"Arial", -12},          {design}};
        // Built directly on the stack rather than through CreateForm, one form per case.
        fw::TForm paged(app, formDesign);
        auto* list = paged.Find<fw::TCheckListBox>("List");
        list->SetItemIndex(0);
        list->UserKey(fw::ListKey::PageDown);
        EXPECT_EQ(list->ItemIndex(), c.pageDownFromFirst);
        list->UserKey(fw::ListKey::PageUp);
        EXPECT_EQ(list->ItemIndex(), 0);
    }
}

// A dialog with a default and a cancel button, as the class library's Default and Cancel make one.
const fw::FormDesign kDialogDesign{
    "Dialog",
    "Dialog",
    fw::BorderStyle::Dialog,
    200,
    100,
    fw::kClBtnFace,
    {"Arial", -12},
    {
        {.kind = fw::ControlKind::Button,
         .name = "OK",
         .parent = nullptr,
         .left = 0,
         .top = 0,
         .width = 10,
         .height = 10,
         .tabOrder = 0,
         .caption = "OK",
         .defaultButton = true},
        {.kind = fw::ControlKind::Button,
         .name = "Cancel",
         .parent = nullptr,
         .left = 0,
         .top = 20,
         .width = 10,
         .height = 10,
         .tabOrder = 1,
         .caption = "Cancel",
         .cancelButton = true},
        {fw::ControlKind::Button, "Other", nullptr, 0, 40, 10, 10, 2, "Other"},
        {fw::ControlKind::CheckBox, "Check", nullptr, 0, 60, 10, 10, 3, "c"},
        {fw::ControlKind::Edit, "Edit", nullptr, 0, 80, 10, 10, 4, ""},
    },
};

// Enter presses the focused button, else the default one; Esc presses the cancel button wherever
// the focus is. A form without those buttons (the sample) lets both keys pass.
TEST_F(FrameworkTest, EnterAndEscPressTheButtonsADialogHasForThem) {
    fw::TForm dialog(app, kDialogDesign);
    std::string pressed;
    // Each handler appends its button's name, so pressed shows which button ran and that only one
    // did.
    for (const char* name : {"OK", "Cancel", "Other"})
        dialog.Find<fw::TButton>(name)->OnClick = [&pressed, name] { pressed += name; };
    const struct {
        const char* focused; // nullptr: the form itself has the focus
        bool escape;
        const char* expected;
    } cases[] = {
        {"Check", false, "OK"},    {"Edit", false, "OK"},       {nullptr, false, "OK"},
        {"OK", false, "OK"},       {"Cancel", false, "Cancel"}, {"Other", false, "Other"},
        {"Check", true, "Cancel"}, {"Other", true, "Cancel"},   {nullptr, true, "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.escape ? "Esc" : "Enter") + " on " + (c.focused ? c.focused : "the form"));
        pressed.clear();
        // nullptr stands for the form itself having focus. Enter on a button presses it; on the
        // check box, the edit or the form it presses the default OK. Esc presses Cancel from
        // anywhere.
        fw::TControl* focused = c.focused ? dialog.FindControl(c.focused) : nullptr;
        if (c.escape)
            dialog.UserEscape();
        else
            dialog.UserReturn(focused);
        EXPECT_EQ(pressed, c.expected);
    }

    // A disabled default button is not pressed.
    dialog.Find<fw::TButton>("OK")->SetEnabled(false);
    // With the default disabled, Enter presses nothing at all, not another button.
    pressed.clear();
    dialog.UserReturn(dialog.FindControl("Check"));
    EXPECT_EQ(pressed, "");

    // The sample has no default or cancel button: Enter on the edit has no target and Esc presses
    // nothing, yet Enter on a button still presses it.
    auto* button = form->Find<fw::TButton>("Button");
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    EXPECT_EQ(form->ReturnTarget(form->FindControl("Edit")), nullptr);
    form->UserReturn(form->FindControl("Edit"));
    form->UserEscape();
    EXPECT_EQ(clicks, 0);
    form->UserReturn(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FrameworkTest, ModalShowEndsWithTheResultAndStartsFreshEachTime) {
    int shows = 0;
    form->OnShow = [&] { ++shows; };
    // Queued handlers run one per ShowModal in order: the first sets mrOk, the second closes the
    // form, which answers mrCancel.
    backend.OnNextModal([](fw::TForm& f) { f.SetModalResult(fw::mrOk); });
    backend.OnNextModal([](fw::TForm& f) { f.UserClose(); });
    EXPECT_EQ(form->ShowModal(), fw::mrOk);
    // The result is cleared after the show, so the next show starts at mrNone.
    EXPECT_EQ(form->ModalResult(), fw::mrNone);
    EXPECT_EQ(form->ShowModal(), fw::mrCancel);
    EXPECT_EQ(shows, 2);
    EXPECT_FALSE(form->Visible());
}

// Posted callbacks run in order; Terminate in the second stops Run before the third, so handled is
// 2.
TEST_F(FrameworkTest, RunHandlesMessagesUntilTheQuitMessageIsTaken) {
    int handled = 0;
    backend.Post([&] { ++handled; });
    backend.Post([&] {
        ++handled;
        app.Terminate();
    });
    backend.Post([&] { ++handled; });
    app.Run();
    EXPECT_EQ(handled, 2);
    EXPECT_TRUE(app.Terminated());
}

// A period is appended only when the text lacks one; the caption is the application title and the
// kind is Error.
TEST_F(FrameworkTest, ExceptionBoxAddsThePeriodAndUsesTheTitle) {
    app.SetTitle("Title");
    app.ShowException(fw::Exception("No period"));
    app.ShowException(fw::Exception("Has one."));
    ASSERT_EQ(backend.Boxes().size(), 2u);
    EXPECT_EQ(backend.Boxes()[0].text, "No period.");
    EXPECT_EQ(backend.Boxes()[0].caption, "Title");
    EXPECT_EQ(backend.Boxes()[0].kind, fw::MsgKind::Error);
    EXPECT_EQ(backend.Boxes()[1].text, "Has one.");
}

TEST_F(FrameworkTest, MissingControlIsAnError) {
    // "Edit" exists but is a TEdit, so asking for a TButton of that name throws.
    EXPECT_THROW(form->Find<fw::TButton>("Edit"), fw::Exception);
}

// A backend whose forms get a native counterpart that notes what the form held when it was built.
class PeerBackend : public fw::HeadlessBackend {
public:
    // Records the caption and each control's text and enabled state at the moment the peer is
    // built; Handle returns the peer's own address, so a handle can be matched to its peer.
    struct Peer : fw::FormPeer {
        std::string caption;
        std::vector<std::pair<std::string, bool>> controls; // text, enabled
        void UpdateCaption() override {}
        void* Handle() const override { return const_cast<Peer*>(this); }
    };
    // Keeps each peer alive, since the form only gets a pointer to it through AttachPeer.
    std::vector<std::unique_ptr<Peer>> built;

    void CreatePeers(fw::TForm& form) override {
        auto peer = std::make_unique<Peer>();
        peer->caption = form.Caption();
        for (const auto& control : form.Controls())
            peer->controls.emplace_back(control->Text(), control->Enabled());
        form.AttachPeer(peer.get());
        built.push_back(std::move(peer));
    }
};

// Creating a form builds no window: it is built once, when the form is first shown or its handle
// is asked for, from what the form holds by then.
TEST(LazyWindows, BuiltOnFirstNeedFromTheCurrentState) {
    PeerBackend backend;
    fw::TApplication app{backend};
    Sample* shown = nullptr;
    Sample* modal = nullptr;
    Sample* handled = nullptr;
    app.CreateForm(shown);
    app.CreateForm(modal);
    app.CreateForm(handled);
    // Creating three forms builds no peer.
    EXPECT_TRUE(backend.built.empty());

    shown->SetCaption("English");
    shown->Find<fw::TButton>("Button")->SetText("Exit");
    shown->Find<fw::TEdit>("Edit")->SetEnabled(false);
    shown->Show();
    ASSERT_EQ(backend.built.size(), 1u);
    EXPECT_EQ(shown->Peer(), backend.built[0].get());
    EXPECT_EQ(backend.built[0]->caption, "English");
    // Controls keep design order, Group, Edit, Button: the peer holds the edit disabled and the
    // button's new text, so it was built from the state at Show, not at creation.
    EXPECT_EQ(backend.built[0]->controls[1], std::make_pair(std::string("start"), false));
    EXPECT_EQ(backend.built[0]->controls[2], std::make_pair(std::string("Exit"), true));
    shown->Hide();
    shown->Show();
    // Hiding and showing again builds nothing new.
    EXPECT_EQ(backend.built.size(), 1u);

    backend.OnNextModal([](fw::TForm& f) { f.SetModalResult(fw::mrOk); });
    modal->ShowModal();
    ASSERT_EQ(backend.built.size(), 2u);
    EXPECT_EQ(modal->Peer(), backend.built[1].get());

    void* handle = handled->Handle();
    ASSERT_EQ(backend.built.size(), 3u);
    EXPECT_EQ(handle, backend.built[2].get());
    // Asking for the handle again returns the same one and builds no fourth peer.
    EXPECT_EQ(handled->Handle(), handle);
    EXPECT_EQ(backend.built.size(), 3u);
}

} // namespace
