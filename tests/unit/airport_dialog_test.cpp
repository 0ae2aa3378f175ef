/*
 * Tests the airport-selection dialog TForm2 headlessly: its design table, its texts in both
 * languages, and how the select-all box, the item marks, the highlight and the keys interact while
 * it is shown modally. The fixture builds one dialog per test on a HeadlessBackend. Show writes
 * the verb into AFD_DATA, clears its Select flags and queues a script with OnNextModal that plays
 * the user while the dialog is on screen. Each test then reads the outcome from ShowModal's result
 * and from AFD_DATA.Select. The globals AFD_DATA, Flag_Syncing and Flag_Japanese outlive a test,
 * so SetUp resets all three before each one.
 */
#include "env/Language.h"
#include "facility/Unit2.h"
#include "framework/headless/HeadlessBackend.h"
#include "tests/support/FacilityTexts.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// The dialog in one language, shown modally with a script that plays the user.
class AirportDialogTest : public ::testing::Test {
protected:
    // The dialog and the tests share these globals, so each test starts from empty paths, no
    // flags, no sync guard and English.
    void SetUp() override {
        AFD_DATA = {};
        Flag_Syncing = false;
        Flag_Japanese = false;
    }
    // Builds the form on first use only. Flag_Japanese is set just before the form is made, so the
    // first call fixes the language. A later call with another `japanese` returns the same dialog
    // unchanged, which is why the verb test resets `form` before each case.
    TForm2& Dialog(bool japanese = false) {
        if (!form) {
            Flag_Japanese = japanese;
            form = std::make_unique<TForm2>(app);
        }
        return *form;
    }
    // Shows the dialog the way the facility procedure does; `user` runs while it is on screen.
    int Show(const std::string& verb, std::function<void(TForm2&)> user) {
        // Select is cleared here, not by the dialog, so a Cancel that stores nothing leaves all
        // flags false (kNone) as the caller set them.
        AFD_DATA.Verb = verb;
        AFD_DATA.Select.fill(false);
        // The script runs once, on the next modal show only. The cast holds because the form being
        // shown is this TForm2.
        backend.OnNextModal([user = std::move(user)](fw::TForm& shown) { user(static_cast<TForm2&>(shown)); });
        return Dialog().ShowModal();
    }
    // The checked state of each item in index order, for comparison with kNone, kAll or a literal
    // array.
    static std::array<bool, kAirportCount> Marks(const TForm2& d) {
        std::array<bool, kAirportCount> marks{};
        for (std::size_t i = 0; i < kAirportCount; ++i)
            marks[i] = d.Check_Airport->ItemChecked(static_cast<int>(i));
        return marks;
    }
    // Clicks every item in order with a toggle. Each click also moves the highlight, so the sync
    // of Check_All sees the marks from before that click's toggle.
    static void ClickAllItems(TForm2& d) {
        for (int i = 0; i < static_cast<int>(kAirportCount); ++i)
            d.Check_Airport->UserClickItem(i, true);
    }
    // kAll spells out six trues, so it is all-true only while kAirportCount is six. The tests'
    // six-element literals and item index 5 rest on the same count.
    static constexpr std::array<bool, kAirportCount> kNone{};
    static constexpr std::array<bool, kAirportCount> kAll{true, true, true, true, true, true};

    // Declared in this order so that the form is destroyed before the application, and the
    // application before the backend it was built on.
    fw::HeadlessBackend backend;
    fw::TApplication app{backend};
    std::unique_ptr<TForm2> form;
};

// The design table must match these literal geometry, font and caption values, and the controls
// must appear in this order.
TEST_F(AirportDialogTest, DesignTable) {
    const fw::FormDesign& design = Form2Design();
    EXPECT_STREQ(design.name, "Form2");
    EXPECT_STREQ(design.caption, "空港の選択");
    EXPECT_EQ(design.border, fw::BorderStyle::Dialog);
    EXPECT_EQ(design.clientWidth, 313);
    EXPECT_EQ(design.clientHeight, 214);
    EXPECT_EQ(design.color, fw::kClBtnFace);
    EXPECT_STREQ(design.font.face, "ＭＳ Ｐゴシック");
    EXPECT_EQ(design.font.height, -12);
    EXPECT_EQ(design.font.charset, fw::kShiftJisCharset);

    struct Expected {
        fw::ControlKind kind;
        const char* name;
        int left, top, width, height, tabOrder;
        const char* caption;
    };
    // Tab order puts the buttons and Check_All before the list. The label has -1 and is left out
    // of the tab order.
    const Expected expected[] = {
        {fw::ControlKind::CheckListBox, "Check_Airport", 16, 16, 185, 137, 3, ""},
        {fw::ControlKind::Button, "Button_OK", 216, 16, 81, 33, 0, "OK"},
        {fw::ControlKind::Button, "Button_Cancel", 216, 64, 81, 33, 1, "キャンセル"},
        {fw::ControlKind::CheckBox, "Check_All", 216, 120, 81, 17, 2, " 全て選択"},
        {fw::ControlKind::Label, "Label_Msg", 16, 168, 281, 33, -1, "Message"},
    };
    ASSERT_EQ(design.controls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const fw::ControlDesign& c = design.controls[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(c.kind, expected[i].kind);
        EXPECT_STREQ(c.name, expected[i].name);
        // Every control sits directly on the form: none has a parent control.
        EXPECT_EQ(c.parent, nullptr);
        EXPECT_EQ(c.left, expected[i].left);
        EXPECT_EQ(c.top, expected[i].top);
        EXPECT_EQ(c.width, expected[i].width);
        EXPECT_EQ(c.height, expected[i].height);
        EXPECT_EQ(c.tabOrder, expected[i].tabOrder);
        EXPECT_STREQ(c.caption, expected[i].caption);
        EXPECT_TRUE(c.enabled);
    }
    EXPECT_EQ(design.controls[0].itemHeight, 12);
    ASSERT_EQ(design.controls[0].items.size(), kAirportCount);
    // The design's list items are the Japanese register-mode texts, the same texts the Japanese
    // dialog shows unchanged.
    const expected::DialogTexts japanese =
        expected::ExpectedDialog(expected::Language::Japanese, expected::Mode::Register);
    for (std::size_t i = 0; i < kAirportCount; ++i)
        EXPECT_EQ(design.controls[0].items[i], japanese.items[i]) << i;
    EXPECT_TRUE(design.controls[4].wordWrap);
    EXPECT_FALSE(design.controls[4].tabStop);
    // Enter is OK and Esc is Cancel; nothing else is either.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(design.controls[i].defaultButton, i == 1) << expected[i].name;
        EXPECT_EQ(design.controls[i].cancelButton, i == 2) << expected[i].name;
    }
}

// The ideographic spaces are U+3000 (Shift_JIS 0x81 0x40), not two ordinary blanks.
TEST_F(AirportDialogTest, JapaneseItemsHoldIdeographicSpaces) {
    // Items 0 to 4 must hold two of these before "(RJ". Item 5 must hold none and instead has an
    // ordinary blank before "(ROKJ)".
    const std::string ideographic = "\xE3\x80\x80";
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(Dialog(true).Check_Airport->Item(i).find(ideographic + ideographic + "(RJ"), std::string::npos) << i;
    EXPECT_EQ(Dialog(true).Check_Airport->Item(5).find(ideographic), std::string::npos);
    EXPECT_NE(Dialog(true).Check_Airport->Item(5).find("港 (ROKJ)"), std::string::npos);
}

// The dialog's texts as the user must see them, in the mode's order of airports.
void ExpectTexts(TForm2& d, expected::Language language) {
    // Always the Register texts: caption, buttons, select-all box and items do not depend on the
    // mode, only the message does.
    const expected::DialogTexts t = expected::ExpectedDialog(language, expected::Mode::Register);
    EXPECT_EQ(d.Caption(), t.caption);
    EXPECT_EQ(d.Button_OK->Text(), t.ok);
    EXPECT_EQ(d.Button_Cancel->Text(), t.cancel);
    EXPECT_EQ(d.Check_All->Text(), t.all);
    // ASSERT rather than EXPECT, so that the loop never indexes t.items past a wrong count.
    ASSERT_EQ(d.Check_Airport->Count(), static_cast<int>(kAirportCount));
    for (int i = 0; i < d.Check_Airport->Count(); ++i)
        EXPECT_EQ(d.Check_Airport->Item(i), t.items[i]) << i;
}

TEST_F(AirportDialogTest, JapaneseTextsAreTheDesignsOwn) {
    TForm2& d = Dialog(true);
    ExpectTexts(d, expected::Language::Japanese);
    // Until a show fills it with the verb, the label keeps the design's placeholder.
    EXPECT_EQ(d.Label_Msg->Text(), "Message");
}

TEST_F(AirportDialogTest, EnglishTextsReplaceTheDesignsInIndexOrder) {
    ExpectTexts(Dialog(false), expected::Language::English);
}

TEST_F(AirportDialogTest, MessageCarriesTheVerbInTheInterfaceLanguage) {
    using expected::Language;
    using expected::Mode;
    struct Case {
        bool japanese;
        const char* verb;
        Mode mode;
    };
    const Case cases[] = {
        {true, "登録", Mode::Register},
        {true, "復元", Mode::Restore},
        {false, "registers", Mode::Register},
        {false, "restores", Mode::Restore},
    };
    // Each case builds a fresh dialog in its own language, reads the label during the show and
    // leaves with Cancel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        form.reset();
        Dialog(c.japanese);
        std::string shown;
        EXPECT_EQ(Show(c.verb,
                       [&](TForm2& d) {
                           shown = d.Label_Msg->Text();
                           d.Button_Cancel->UserClick();
                       }),
                  fw::mrCancel);
        EXPECT_EQ(shown, expected::ExpectedDialog(c.japanese ? Language::Japanese : Language::English, c.mode).message);
    }
}

TEST_F(AirportDialogTest, EveryShowStartsClearedWhateverTheLastOneLeft) {
    // First show: everything checked, the last item highlighted, then Cancel.
    EXPECT_EQ(Show("registers",
                   [](TForm2& d) {
                       d.Check_All->UserClick();
                       d.Check_Airport->UserClickItem(5, false);
                       ASSERT_TRUE(d.Check_All->Checked());
                       ASSERT_EQ(Marks(d), kAll);
                       d.Button_Cancel->UserClick();
                   }),
              fw::mrCancel);
    // Cancel stored nothing, so Select is still what Show cleared it to.
    EXPECT_EQ(AFD_DATA.Select, kNone);

    // Each start value is the opposite of the expected one, so the test fails if the script never
    // ran.
    bool checked = true;
    int highlighted = 0;
    std::array<bool, kAirportCount> marks = kAll;
    EXPECT_EQ(Show("restores",
                   [&](TForm2& d) {
                       checked = d.Check_All->Checked();
                       highlighted = d.Check_Airport->ItemIndex();
                       marks = Marks(d);
                       d.Button_Cancel->UserClick();
                   }),
              fw::mrCancel);
    EXPECT_FALSE(checked);
    // A new show highlights nothing (-1), whatever item the last show ended on.
    EXPECT_EQ(highlighted, -1);
    EXPECT_EQ(marks, kNone);
}

// With Check_All already unchecked no click event comes; the show still clears marks left by
// individual clicks.
TEST_F(AirportDialogTest, ShowClearsItemMarksEvenWhenCheckAllWasUnchecked) {
    Show("registers", [](TForm2& d) {
        d.Check_Airport->UserClickItem(1, true);
        d.Check_Airport->UserClickItem(3, true);
        ASSERT_FALSE(d.Check_All->Checked());
        d.Button_Cancel->UserClick();
    });
    // Starts as kAll so that a script that never ran cannot pass as kNone.
    std::array<bool, kAirportCount> marks = kAll;
    Show("registers", [&](TForm2& d) {
        marks = Marks(d);
        d.Button_Cancel->UserClick();
    });
    EXPECT_EQ(marks, kNone);
}

TEST_F(AirportDialogTest, CheckAllChecksAndUnchecksEveryItem) {
    Show("registers", [](TForm2& d) {
        d.Check_Airport->UserClickItem(2, true);
        // Check_All sets every mark, item 2 included. Its second click clears every mark,
        // including the one made by hand.
        d.Check_All->UserClick();
        EXPECT_TRUE(d.Check_All->Checked());
        EXPECT_EQ(Marks(d), kAll);
        d.Check_All->UserClick();
        EXPECT_FALSE(d.Check_All->Checked());
        EXPECT_EQ(Marks(d), kNone);
        d.Button_Cancel->UserClick();
    });
}

// The list's click event comes with a change of highlight, before a click's toggle: the state of
// Check_All follows the marks as they were when the highlight last moved.
TEST_F(AirportDialogTest, HighlightChangeBringsCheckAllInStep) {
    Show("registers", [](TForm2& d) {
        ClickAllItems(d);
        // The sixth click highlighted item 5 while it was still unchecked.
        EXPECT_EQ(Marks(d), kAll);
        EXPECT_FALSE(d.Check_All->Checked());

        // This moves the highlight without toggling, so the click event now sees six marks and
        // checks Check_All.
        d.Check_Airport->UserClickItem(0, false);
        EXPECT_TRUE(d.Check_All->Checked());
        EXPECT_EQ(Marks(d), kAll);

        // Unchecking item 2 highlights it first (all six still checked), then toggles it.
        d.Check_Airport->UserClickItem(2, true);
        EXPECT_TRUE(d.Check_All->Checked());
        EXPECT_FALSE(d.Check_Airport->ItemChecked(2));

        // The next highlight change unchecks Check_All; the guard keeps the other five marks.
        d.Check_Airport->UserClickItem(4, false);
        EXPECT_FALSE(d.Check_All->Checked());
        EXPECT_EQ(Marks(d), (std::array<bool, kAirportCount>{true, true, false, true, true, true}));
        // The guard that keeps marks during the sync is released once the sync is done.
        EXPECT_FALSE(Flag_Syncing);
        d.Button_Cancel->UserClick();
    });
}

TEST_F(AirportDialogTest, ClickOnTheHighlightedItemRaisesNoSync) {
    Show("registers", [](TForm2& d) {
        ClickAllItems(d);
        ASSERT_FALSE(d.Check_All->Checked());
        // Item 5 is highlighted already: toggling it twice moves no highlight.
        d.Check_Airport->UserClickItem(5, true);
        d.Check_Airport->UserClickItem(5, true);
        EXPECT_FALSE(d.Check_All->Checked());
        EXPECT_EQ(Marks(d), kAll);
        d.Button_Cancel->UserClick();
    });
}

TEST_F(AirportDialogTest, KeyboardMovesTheHighlightAndSpaceToggles) {
    Show("restores", [](TForm2& d) {
        // With nothing highlighted, moving down highlights item 0 rather than item 1.
        d.Check_Airport->UserMoveHighlight(1); // nothing highlighted: the first item
        EXPECT_EQ(d.Check_Airport->ItemIndex(), 0);
        for (int i = 0; i < static_cast<int>(kAirportCount); ++i) {
            d.Check_Airport->UserToggleHighlighted();
            d.Check_Airport->UserMoveHighlight(1);
        }
        EXPECT_EQ(d.Check_Airport->ItemIndex(), 5);
        EXPECT_EQ(Marks(d), kAll);
        // The last move found five marks; moving up finds six.
        EXPECT_FALSE(d.Check_All->Checked());
        d.Check_Airport->UserMoveHighlight(-1);
        EXPECT_TRUE(d.Check_All->Checked());
        // Item 4 goes off, and moving up to item 3 finds five marks, so Check_All goes off. OK
        // then stores the marks as they are.
        d.Check_Airport->UserToggleHighlighted();
        d.Check_Airport->UserMoveHighlight(-1);
        EXPECT_FALSE(d.Check_All->Checked());
        EXPECT_EQ(Marks(d), (std::array<bool, kAirportCount>{true, true, true, true, false, true}));
        d.Button_OK->UserClick();
    });
    EXPECT_EQ(AFD_DATA.Select, (std::array<bool, kAirportCount>{true, true, true, true, false, true}));
}

// A show that ended on another item leaves nothing behind for the keyboard: the focus rectangle
// is on the first item, and each key starts from there.
TEST_F(AirportDialogTest, KeysOfEveryShowStartFromTheFirstItem) {
    using fw::ListKey;
    // In each case a fresh show starts with the caret on item 0 and no highlight. Every key lands
    // on item 0, Down included, except End, which lands on item 5.
    const struct {
        ListKey key;
        const char* name;
        int highlighted;
    } cases[] = {
        {ListKey::Home, "Home", 0}, {ListKey::End, "End", 5},        {ListKey::Down, "Down", 0},
        {ListKey::Up, "Up", 0},     {ListKey::PageUp, "Page Up", 0}, {ListKey::PageDown, "Page Down", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first show leaves the highlight on item 3 (End to item 5, then Up twice), which the
        // second show must not inherit.
        Show("restores", [](TForm2& d) {
            d.Check_Airport->UserKey(ListKey::End);
            d.Check_Airport->UserKey(ListKey::Up);
            d.Check_Airport->UserKey(ListKey::Up); // ends on RJAF
            ASSERT_EQ(d.Check_Airport->ItemIndex(), 3);
            d.Button_Cancel->UserClick();
        });
        // Both start at -1 so that a second script that never ran fails the comparison.
        int caret = -1;
        int highlighted = -1;
        Show("registers", [&](TForm2& d) {
            caret = d.Check_Airport->CaretIndex();
            d.Check_Airport->UserKey(c.key);
            highlighted = d.Check_Airport->ItemIndex();
            d.Button_Cancel->UserClick();
        });
        EXPECT_EQ(caret, 0);
        EXPECT_EQ(highlighted, c.highlighted);
    }
}

// Every key that moves the highlight raises the list's click event, which brings Check_All in
// step with the marks; Space and a key that cannot move raise nothing.
TEST_F(AirportDialogTest, EveryMoveBringsCheckAllInStep) {
    using fw::ListKey;
    Show("registers", [](TForm2& d) {
        fw::TCheckListBox& list = *d.Check_Airport;
        d.Check_All->UserClick();
        ASSERT_EQ(Marks(d), kAll);
        list.UserKey(ListKey::End);
        list.UserToggleHighlighted(); // ROKJ off
        EXPECT_TRUE(d.Check_All->Checked());
        list.UserKey(ListKey::End); // already there
        EXPECT_TRUE(d.Check_All->Checked());
        // PageUp moves from item 5 to item 0, and the event finds five marks because ROKJ is off,
        // so Check_All goes off.
        list.UserKey(ListKey::PageUp);
        EXPECT_EQ(list.ItemIndex(), 0);
        EXPECT_FALSE(d.Check_All->Checked());
        list.UserKey(ListKey::PageDown);
        EXPECT_EQ(list.ItemIndex(), 5);
        list.UserToggleHighlighted(); // ROKJ on
        // Space toggles ROKJ back on and raises no event, so Check_All stays off although all six
        // items are marked again.
        EXPECT_FALSE(d.Check_All->Checked());
        list.UserKey(ListKey::Home);
        // Home moves the highlight, and this event finds six marks.
        EXPECT_TRUE(d.Check_All->Checked());
        list.UserToggleHighlighted(); // RJSA off
        list.UserKey(ListKey::Down);
        // RJSA was toggled off, and moving down to item 1 finds five marks.
        EXPECT_FALSE(d.Check_All->Checked());
        EXPECT_EQ(Marks(d), (std::array<bool, kAirportCount>{false, true, true, true, true, true}));
        d.Button_OK->UserClick();
    });
    EXPECT_EQ(AFD_DATA.Select, (std::array<bool, kAirportCount>{false, true, true, true, true, true}));
}

// Enter is OK wherever the focus is but on Cancel, and Esc is Cancel: each ends the show as its
// button does, OK with the marks, Cancel with the flags as the caller set them.
TEST_F(AirportDialogTest, EnterIsOkAndEscIsCancel) {
    // The items the script checks, items 1 and 3, which every OK case must store.
    const std::array<bool, kAirportCount> picked{false, true, false, true, false, false};
    const struct {
        const char* name;
        void (*key)(TForm2&);
        int result;
        std::array<bool, kAirportCount> select;
    } cases[] = {
        {"Enter in the list", [](TForm2& d) { d.UserReturn(d.Check_Airport); }, fw::mrOk, picked},
        {"Enter on the select-all box", [](TForm2& d) { d.UserReturn(d.Check_All); }, fw::mrOk, picked},
        {"Enter on OK", [](TForm2& d) { d.UserReturn(d.Button_OK); }, fw::mrOk, picked},
        {"Enter on Cancel", [](TForm2& d) { d.UserReturn(d.Button_Cancel); }, fw::mrCancel, kNone},
        {"Esc in the list", [](TForm2& d) { d.UserEscape(); }, fw::mrCancel, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show("registers",
                       [&](TForm2& d) {
                           d.Check_Airport->UserClickItem(1, true);
                           d.Check_Airport->UserClickItem(3, true);
                           c.key(d);
                       }),
                  c.result);
        EXPECT_EQ(AFD_DATA.Select, c.select);
    }
    // None of the five shows left a fault in the backend.
    EXPECT_TRUE(backend.Faults().empty());
}

// Tab to the list, then Space: the focus highlights the first airport, so Space checks it.
TEST_F(AirportDialogTest, TabThenSpaceChecksTheFirstAirport) {
    EXPECT_EQ(Show("registers",
                   [](TForm2& d) {
                       // Focusing the list with nothing highlighted highlights item 0, so the
                       // toggle and the Enter that follow store just the first airport.
                       d.Check_Airport->UserFocus();
                       EXPECT_EQ(d.Check_Airport->ItemIndex(), 0);
                       d.Check_Airport->UserToggleHighlighted();
                       d.UserReturn(d.Check_Airport);
                   }),
              fw::mrOk);
    EXPECT_EQ(AFD_DATA.Select, (std::array<bool, kAirportCount>{true, false, false, false, false, false}));
}

TEST_F(AirportDialogTest, CheckAllDoesNothingWhileSyncing) {
    // This runs outside any show, so the handler is driven through SetChecked and a direct call
    // instead of user clicks.
    TForm2& d = Dialog();
    d.Check_Airport->SetItemChecked(1, true);
    Flag_Syncing = true;
    d.Check_All->SetChecked(true); // raises Check_AllClick, which must leave the items alone
    EXPECT_EQ(Marks(d), (std::array<bool, kAirportCount>{false, true, false, false, false, false}));
    Flag_Syncing = false;
    // Check_All is still checked from the guarded call, so the direct, unguarded call marks every
    // item.
    d.Check_AllClick();
    EXPECT_EQ(Marks(d), kAll);
}

TEST_F(AirportDialogTest, OkStoresTheMarks) {
    EXPECT_EQ(Show("registers",
                   [](TForm2& d) {
                       d.Check_Airport->UserClickItem(3, true);
                       // Items are clicked out of order. Select is stored by index, not in click
                       // order.
                       d.Check_Airport->UserClickItem(0, true);
                       d.Button_OK->UserClick();
                   }),
              fw::mrOk);
    EXPECT_EQ(AFD_DATA.Select, (std::array<bool, kAirportCount>{true, false, false, true, false, false}));
}

TEST_F(AirportDialogTest, OkWithNothingCheckedReturnsOkAndNoFlags) {
    EXPECT_EQ(Show("registers", [](TForm2& d) { d.Button_OK->UserClick(); }), fw::mrOk);
    EXPECT_EQ(AFD_DATA.Select, kNone);
}

// Check_All marks everything in both shows. Neither Cancel nor the close box stores those marks,
// and both return mrCancel.
TEST_F(AirportDialogTest, CancelAndTheCloseBoxLeaveTheFlagsAsTheCallerSetThem) {
    EXPECT_EQ(Show("registers",
                   [](TForm2& d) {
                       d.Check_All->UserClick();
                       d.Button_Cancel->UserClick();
                   }),
              fw::mrCancel);
    EXPECT_EQ(AFD_DATA.Select, kNone);
    EXPECT_EQ(Show("registers",
                   [](TForm2& d) {
                       d.Check_All->UserClick();
                       d.UserClose();
                   }),
              fw::mrCancel);
    EXPECT_EQ(AFD_DATA.Select, kNone);
}

TEST_F(AirportDialogTest, DialogLeavesTheVerbAndThePathsAlone) {
    // Paths set before the show must survive it: the dialog writes only Select, and keeps the verb
    // Show gave it.
    AFD_DATA.BglFile = "C:\\FS\\a.bgl";
    AFD_DATA.OrgFile = "C:\\FS\\a.org";
    AFD_DATA.BakFile = "C:\\FS\\a.bak";
    Show("registers", [](TForm2& d) {
        d.Check_All->UserClick();
        d.Button_OK->UserClick();
    });
    EXPECT_EQ(AFD_DATA.Verb, "registers");
    EXPECT_EQ(AFD_DATA.BglFile, "C:\\FS\\a.bgl");
    EXPECT_EQ(AFD_DATA.OrgFile, "C:\\FS\\a.org");
    EXPECT_EQ(AFD_DATA.BakFile, "C:\\FS\\a.bak");
    EXPECT_EQ(AFD_DATA.Select, kAll);
    EXPECT_TRUE(backend.Faults().empty());
}

} // namespace
