// The airport dialog of Quillet2002 worked from the keyboard alone, with real key presses that go
// through the focused window as a user's do. Every show starts as the first: the focus on OK,
// nothing highlighted, the dialog centred on the screen; Tab to the list highlights the first
// airport, so that Space checks it. The arrows, Page Up, Page Down, Home and End move the
// program's own highlight and keep the select-all box in step; Enter is OK and Esc is Cancel; the
// installer receives exactly the airports pressed.
#include "FacilityScenario.h"

#include <functional>

namespace e2e {
namespace {

using namespace robot;

class AirportKeyboardTest : public FacilityScenario {
protected:
    // Presses `key` and waits until `done` holds: what the key must change.
    static void Press(WORD key, const std::string& what, const std::function<bool()>& done, bool shift = false) {
        PressKey(key, shift);
        WaitUntil(what, done);
    }
    // Tab (or Shift+Tab) to `target`, a control of `form`.
    static void TabTo(const Window& form, const Window& target, bool shift = false) {
        PressKey(VK_TAB, shift);
        WaitForFocus(form, target);
    }
    // The state every show starts from, checked as the user meets it: the dialog in front with the
    // focus on OK and nothing highlighted; three Tabs to the list, which then highlights the
    // first airport, nothing checked.
    static CheckList TabToList(const Window& dialog) {
        WaitForForeground(dialog);
        WaitForFocus(dialog, dialog.Child(kDialogIds.ok));
        const CheckList list(dialog.Child(kDialogIds.list));
        EXPECT_EQ(list.Highlighted(), -1);
        TabTo(dialog, dialog.Child(kDialogIds.cancel));
        TabTo(dialog, dialog.Child(kDialogIds.all));
        TabTo(dialog, list.AsWindow());
        WaitUntil("the first airport highlighted", [&] { return list.Highlighted() == 0; });
        EXPECT_EQ(list.Caret(), 0) << "the focus rectangle is on the highlighted item";
        EXPECT_EQ(list.Marks(), kNoMarks);
        EXPECT_FALSE(IsChecked(dialog.Child(kDialogIds.all)));
        return list;
    }
    static void MoveTo(const CheckList& list, WORD key, int index) {
        Press(key, "the highlight on item " + std::to_string(index), [&] { return list.Highlighted() == index; });
        EXPECT_EQ(list.Caret(), index);
    }
    static void Toggle(const CheckList& list, int index, bool checked) {
        Press(VK_SPACE, "item " + std::to_string(index) + (checked ? " checked" : " unchecked"),
              [&] { return list.Checked(index) == checked; });
    }
    // The box that must come next, read, then answered with Enter (its first button: Yes or OK).
    void EnterOnBox(App& app, const BoxTexts& texts, BoxKind kind) {
        const MsgBox box = app.WaitForBox();
        box.AsWindow().Sync();
        EXPECT_EQ(box.Caption(), texts.caption);
        EXPECT_EQ(box.Text(), texts.text);
        EXPECT_STREQ(ToString(box.Kind()), ToString(kind));
        WaitForForeground(box.AsWindow());
        PressKey(VK_RETURN);
        WaitUntil("the box to close", [&] { return !box.Exists(); });
    }
    // From the list: Tab to OK, Space, Enter on the question and on the completion box. The main
    // window then has the keyboard again, its focus on the button that opened the dialog.
    void ConfirmFromList(App& app, const Window& dialog, Mode mode) {
        TabTo(dialog, dialog.Child(kDialogIds.ok));
        PressKey(VK_SPACE);
        const FacilityBoxes boxes = ExpectedBoxes(Lang(), mode);
        EnterOnBox(app, boxes.question, BoxKind::Question);
        EnterOnBox(app, boxes.completed, BoxKind::Information);
        ExpectKeyboardBack(app, mode);
    }
    void ExpectKeyboardBack(App& app, Mode mode) {
        ExpectIdle(app);
        WaitForForeground(app.MainWindow());
        WaitForFocus(app.MainWindow(), app.Control(mode == Mode::Register ? app.Ids().afdAdd : app.Ids().afdRes));
    }
    // The button that Enter presses has the default look (the thick frame), and only that one.
    static void ExpectEnterPresses(const Window& dialog, int id) {
        const auto looksDefault = [&](int button) {
            return (GetWindowLongW(dialog.Child(button).Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        };
        WaitUntil(
            "the default look on " + dialog.Child(id).Describe(),
            [&] { return looksDefault(id) && !looksDefault(id == kDialogIds.ok ? kDialogIds.cancel : kDialogIds.ok); },
            kTimeout,
            [&] {
                return std::string("OK ") + (looksDefault(kDialogIds.ok) ? "default" : "plain") + ", Cancel " +
                       (looksDefault(kDialogIds.cancel) ? "default" : "plain") + ", focus on " +
                       FocusIn(dialog).Describe();
            });
    }
    static std::string AllSix() {
        std::string all;
        for (const char* file : kNewFiles)
            all += (all.empty() ? "" : " ") + std::string(file);
        return all;
    }
};

// Restore RJAF, then register: the second show must not start where the first one ended, and
// each start of the installer carries exactly the airport pressed.
TEST_P(AirportKeyboardTest, RestoreThenRegisterGiveTheInstallerTheAirportsPressed) {
    Prepare();
    App& app = StartReady();
    Window dialog = OpenDialog(app, Mode::Restore);
    CheckList list = TabToList(dialog);
    MoveTo(list, VK_HOME, 0);
    for (int i = 1; i <= 3; ++i)
        MoveTo(list, VK_DOWN, i);
    Toggle(list, 3, true);
    EXPECT_EQ(list.Marks(), (std::array<bool, 6>{false, false, false, true, false, false}));
    ConfirmFromList(app, dialog, Mode::Restore);
    EXPECT_EQ(WaitForLog(1), Started("Org\\RJAF.TXT"));

    // The register button is one Shift+Tab away from the restore button, which has the focus.
    TabTo(app.MainWindow(), app.Control(app.Ids().afdAdd), true);
    PressKey(VK_SPACE);
    dialog = WaitForWindow(app.Pid(), ExpectedDialog(Lang(), Mode::Register).caption, "TForm2");
    list = TabToList(dialog);
    MoveTo(list, VK_HOME, 0);
    Toggle(list, 0, true);
    EXPECT_EQ(list.Marks(), (std::array<bool, 6>{true, false, false, false, false, false}));
    ConfirmFromList(app, dialog, Mode::Register);
    EXPECT_EQ(WaitForLog(2), Started("Org\\RJAF.TXT") + Started("New\\AFCAD1_RJSA.TXT"));
}

// Each show checks all six one by one, with Space after each move, then moves once more: that
// move finds six marks and checks the select-all box. A show ends on RJOT; the next starts afresh
// on the first airport, with Space at once or after a key that stays there.
TEST_P(AirportKeyboardTest, CheckingAllSixOneByOneThenMovingChecksSelectAll) {
    Prepare();
    App& app = StartReady();
    const struct {
        WORD key; // 0: Space at once
        const char* name;
    } firstKeys[] = {{0, "Space"}, {VK_HOME, "Home"}, {VK_PRIOR, "Page Up"}, {VK_UP, "Up"}};
    std::string record;
    int runs = 0;
    for (const auto& first : firstKeys) {
        SCOPED_TRACE(std::string("first key ") + first.name);
        const Window dialog = OpenDialog(app, Mode::Register);
        const Window all = dialog.Child(kDialogIds.all);
        const CheckList list = TabToList(dialog);
        if (first.key)
            MoveTo(list, first.key, 0); // the Space after it shows that it was handled
        Toggle(list, 0, true);
        for (int i = 1; i < 6; ++i) {
            MoveTo(list, VK_DOWN, i);
            Toggle(list, i, true);
        }
        EXPECT_EQ(list.Marks(), kAllMarks);
        EXPECT_FALSE(IsChecked(all)) << "the last move found five marks";
        MoveTo(list, VK_UP, 4);
        EXPECT_TRUE(IsChecked(all)) << "the move after the sixth mark finds all six";
        ConfirmFromList(app, dialog, Mode::Register);
        record += Started(AllSix());
        EXPECT_EQ(WaitForLog(++runs), record);
    }
}

// End, Page Up, Page Down and Home move the highlight over the whole list (it shows all six), and
// each move brings the select-all box in step with the marks; Space moves nothing. The first show
// ends with Cancel from the keyboard, which leaves the focus on Cancel; the second starts on OK.
TEST_P(AirportKeyboardTest, EndPageKeysAndHomeMoveTheHighlightOnEveryShow) {
    Prepare();
    App& app = StartReady();
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "second show, confirmed" : "first show, cancelled");
        const Window dialog = OpenDialog(app, Mode::Register);
        const Window all = dialog.Child(kDialogIds.all);
        WaitForForeground(dialog);
        WaitForFocus(dialog, dialog.Child(kDialogIds.ok));
        TabTo(dialog, dialog.Child(kDialogIds.cancel));
        TabTo(dialog, all);
        Press(VK_SPACE, "the select-all box checked", [&] { return IsChecked(all); });
        const CheckList list(dialog.Child(kDialogIds.list));
        EXPECT_EQ(list.Marks(), kAllMarks);
        TabTo(dialog, list.AsWindow());
        WaitUntil("the first airport highlighted", [&] { return list.Highlighted() == 0; });
        EXPECT_EQ(list.Caret(), 0);
        EXPECT_TRUE(IsChecked(all)) << "the highlight found six marks";

        MoveTo(list, VK_END, 5);
        EXPECT_TRUE(IsChecked(all));
        Toggle(list, 5, false);
        EXPECT_TRUE(IsChecked(all)) << "Space moves no highlight";
        MoveTo(list, VK_PRIOR, 0);
        EXPECT_FALSE(IsChecked(all)) << "the move found five marks";
        MoveTo(list, VK_NEXT, 5);
        Toggle(list, 5, true);
        EXPECT_FALSE(IsChecked(all));
        MoveTo(list, VK_HOME, 0);
        EXPECT_TRUE(IsChecked(all)) << "the move found six marks";
        MoveTo(list, VK_DOWN, 1);
        EXPECT_TRUE(IsChecked(all));

        if (confirm) {
            ConfirmFromList(app, dialog, Mode::Register);
        } else {
            TabTo(dialog, dialog.Child(kDialogIds.ok));
            TabTo(dialog, dialog.Child(kDialogIds.cancel));
            PressKey(VK_SPACE);
            WaitUntil("the dialog to close", [&] { return !dialog.Visible(); });
            ExpectKeyboardBack(app, Mode::Register);
        }
    }
    EXPECT_EQ(WaitForLog(1), Started(AllSix()));
}

// Esc cancels from the list; Enter is OK from the list and from the select-all box, and Cancel
// where the focus is on it. Only the confirmed shows start the installer, each with the airports
// checked.
TEST_P(AirportKeyboardTest, EscCancelsAndEnterIsOkWhereverTheFocusIs) {
    Prepare();
    App& app = StartReady();
    const FacilityBoxes boxes = ExpectedBoxes(Lang(), Mode::Register);

    Window dialog = OpenDialog(app, Mode::Register);
    CheckList list = TabToList(dialog);
    Toggle(list, 0, true);
    PressKey(VK_ESCAPE);
    WaitUntil("the dialog to close", [&] { return !dialog.Visible(); });
    ExpectKeyboardBack(app, Mode::Register);
    app.ExpectNoBox();

    // Back on the register button: Space opens the dialog again.
    PressKey(VK_SPACE);
    dialog = WaitForWindow(app.Pid(), ExpectedDialog(Lang(), Mode::Register).caption, "TForm2");
    list = TabToList(dialog);
    ExpectEnterPresses(dialog, kDialogIds.ok);
    Toggle(list, 0, true);
    PressKey(VK_RETURN);
    EnterOnBox(app, boxes.question, BoxKind::Question);
    EnterOnBox(app, boxes.completed, BoxKind::Information);
    ExpectKeyboardBack(app, Mode::Register);
    EXPECT_EQ(WaitForLog(1), Started("New\\AFCAD1_RJSA.TXT"));

    PressKey(VK_SPACE);
    dialog = WaitForWindow(app.Pid(), ExpectedDialog(Lang(), Mode::Register).caption, "TForm2");
    WaitForForeground(dialog);
    WaitForFocus(dialog, dialog.Child(kDialogIds.ok));
    TabTo(dialog, dialog.Child(kDialogIds.cancel));
    ExpectEnterPresses(dialog, kDialogIds.cancel);
    PressKey(VK_RETURN);
    WaitUntil("the dialog to close", [&] { return !dialog.Visible(); });
    ExpectKeyboardBack(app, Mode::Register);
    app.ExpectNoBox();

    PressKey(VK_SPACE);
    dialog = WaitForWindow(app.Pid(), ExpectedDialog(Lang(), Mode::Register).caption, "TForm2");
    WaitForForeground(dialog);
    WaitForFocus(dialog, dialog.Child(kDialogIds.ok));
    TabTo(dialog, dialog.Child(kDialogIds.cancel));
    const Window all = dialog.Child(kDialogIds.all);
    TabTo(dialog, all);
    Press(VK_SPACE, "the select-all box checked", [&] { return IsChecked(all); });
    ExpectEnterPresses(dialog, kDialogIds.ok);
    PressKey(VK_RETURN);
    EnterOnBox(app, boxes.question, BoxKind::Question);
    EnterOnBox(app, boxes.completed, BoxKind::Information);
    ExpectKeyboardBack(app, Mode::Register);
    EXPECT_EQ(WaitForLog(2), Started("New\\AFCAD1_RJSA.TXT") + Started(AllSix()));
}

// A dialog moved by its title bar opens centred again at its next show.
TEST_P(AirportKeyboardTest, DialogOpensCentredAfterItWasMovedAndCancelled) {
    Prepare();
    App& app = StartReady();
    Window dialog = OpenDialog(app, Mode::Register);
    ExpectCentredOnScreen(dialog);
    DragByTitleBar(dialog, -150, 90);
    dialog.Child(kDialogIds.cancel).PostClick();
    WaitUntil("the dialog to close", [&] { return !dialog.Visible(); });
    ExpectIdle(app);

    dialog = OpenDialog(app, Mode::Restore);
    ExpectCentredOnScreen(dialog);
    DragByTitleBar(dialog, 200, -120);
    dialog.Close();
    WaitUntil("the dialog to close", [&] { return !dialog.Visible(); });
    ExpectIdle(app);

    dialog = OpenDialog(app, Mode::Register);
    ExpectCentredOnScreen(dialog);
    dialog.Child(kDialogIds.cancel).PostClick();
    WaitUntil("the dialog to close", [&] { return !dialog.Visible(); });
    EXPECT_FALSE(files::Exists(Log()));
}

INSTANTIATE_TEST_SUITE_P(Languages, AirportKeyboardTest, ::testing::Values(Language::Japanese, Language::English),
                         LanguageTestName);

} // namespace
} // namespace e2e
