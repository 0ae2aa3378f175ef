/*
 * Drives the airport dialog's check list through window messages, and prepares, starts and steps
 * through facility runs of the 2002 program. Every message goes through Ask, which waits up to
 * five seconds and throws RobotError when no answer comes, so a hung program fails the test
 * instead of blocking it. CheckList reads items, marks and the highlight, and sends clicks and
 * keys. FacilityScenario chains OpenDialog, ExpectBox and ExpectIdle into RunToCompletion, and
 * reads what the stub installer records.
 */
#include "FacilityScenario.h"

#include <algorithm>

namespace e2e {

using namespace robot;

namespace {

// Where a click on an item lands: inside its check box, or on its text.
constexpr int kCheckBoxX = 6;
// Both offsets are counted from the item's left edge.
constexpr int kTextX = 60;

LRESULT Ask(const Window& window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    // SMTO_NORMAL with 5000 ms; a zero return means the window gave no answer in that time.
    if (!SendMessageTimeoutW(window.Handle(), message, wParam, lParam, SMTO_NORMAL, 5000, &result))
        throw RobotError("no answer from " + window.Describe() + " to message " + std::to_string(message));
    return static_cast<LRESULT>(result);
}

} // namespace

const char* const kNewFiles[6] = {"New\\AFCAD1_RJSA.TXT", "New\\AFCAD1_RJSK.TXT", "New\\AFCAD1_RJSN.TXT",
                                  "New\\AFCAD1_RJAF.TXT", "New\\AFCAD1_RJOT.TXT", "New\\AFCAD1_ROKJ.TXT"};

int CheckList::Count() const {
    return static_cast<int>(Ask(window_, LB_GETCOUNT));
}

std::string CheckList::Item(int index) const {
    // The length plus one leaves room for the terminating null that LB_GETTEXT writes.
    std::wstring text(static_cast<size_t>(Ask(window_, LB_GETTEXTLEN, index)) + 1, L'\0');
    // Shrunk to the length LB_GETTEXT returns, which drops the null.
    text.resize(static_cast<size_t>(Ask(window_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
    return Narrow(text);
}

bool CheckList::Checked(int index) const {
    // Item data 1 marks a checked item; any other value reads as unchecked.
    return Ask(window_, LB_GETITEMDATA, index) == 1;
}

std::array<bool, 6> CheckList::Marks() const {
    std::array<bool, 6> marks{};
    // Reads items 0 to 5 only, one per airport.
    for (int i = 0; i < 6; ++i)
        marks[i] = Checked(i);
    return marks;
}

int CheckList::Highlighted() const {
    const LRESULT index = Ask(window_, LB_GETCURSEL);
    // LB_ERR means no item is selected, which is reported as -1.
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

int CheckList::Caret() const {
    return static_cast<int>(Ask(window_, LB_GETCARETINDEX));
}

void CheckList::Click(int index, bool onCheckBox) const {
    RECT rect{};
    Ask(window_, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
    // x is kCheckBoxX or kTextX right of the item's left edge and y is its middle, e.g. top 16 and
    // bottom 32 give y 24; MAKELPARAM puts x in the low word.
    const LPARAM at = MAKELPARAM(rect.left + (onCheckBox ? kCheckBoxX : kTextX), (rect.top + rect.bottom) / 2);
    Ask(window_, WM_LBUTTONDOWN, MK_LBUTTON, at);
    Ask(window_, WM_LBUTTONUP, 0, at);
}

void CheckList::Press(WPARAM key) const {
    // Repeat count 1 in bits 0 to 15 and the key's scan code from bit 16, as a real key-down
    // message carries them.
    const LPARAM down = 1 | (MapVirtualKeyW(static_cast<UINT>(key), 0) << 16);
    Ask(window_, WM_KEYDOWN, key, down);
    // TranslateMessage would turn a space key-down into WM_CHAR, and a message that is sent skips
    // the loop, so the character is sent by hand.
    if (key == VK_SPACE)
        Ask(window_, WM_CHAR, L' ', down);
    // Bits 30 and 31 mark a key that was down and is now being released.
    Ask(window_, WM_KEYUP, key, down | (3u << 30));
}

bool IsChecked(const Window& checkBox) {
    return Ask(checkBox, BM_GETCHECK) == BST_CHECKED;
}

void FacilityScenario::Prepare(bool withInstaller) {
    // The facility bgl file and the setup folder always exist; the stub installer is copied in as
    // Fadrillo.exe only when asked.
    SetJapanese(Lang() == Language::Japanese);
    MakeReadyMachine(2002);
    files::WriteFile(Bgl(), "BGL facility data as installed");
    files::MakeFolder(SetupFolder());
    if (withInstaller)
        files::Copy(StubPath("Fadrillo"), files::Join(SetupFolder(), "Fadrillo.exe"));
}

App& FacilityScenario::StartReady() {
    App& app = Start(2002);
    // A start counts as ready only once the main window has the expected caption and no box is
    // open.
    app.WaitForMainWindow(ExpectedMainWindow(2002, Lang()).caption);
    app.ExpectNoBox();
    return app;
}

Window FacilityScenario::OpenDialog(App& app, Mode mode) {
    // The dialog is then awaited by its expected caption and the class name TForm2.
    app.Control(mode == Mode::Register ? app.Ids().afdAdd : app.Ids().afdRes).PostClick();
    return WaitForWindow(app.Pid(), ExpectedDialog(Lang(), mode).caption, "TForm2");
}

void FacilityScenario::ExpectBox(App& app, const BoxTexts& texts, BoxKind kind, int button) {
    const MsgBox box = app.WaitForBox();
    box.AsWindow().Sync(); // the box is built once its thread takes messages again
    EXPECT_EQ(box.Caption(), texts.caption);
    EXPECT_EQ(box.Text(), texts.text);
    EXPECT_STREQ(ToString(box.Kind()), ToString(kind));
    box.Answer(button);
    // Waits for the box to close, so the next step never sees the box just answered.
    WaitUntil("the box to close", [&] { return !box.Exists(); });
}

void FacilityScenario::ExpectIdle(App& app) {
    app.ExpectNoBox();
    // Every operation button must be enabled again, and the end button as well.
    for (const int id : app.Ids().Operations())
        EXPECT_TRUE(app.Control(id).Enabled()) << app.Control(id).Describe();
    EXPECT_TRUE(app.Control(app.Ids().end).Enabled());
}

void FacilityScenario::RunToCompletion(App& app, Mode mode, const std::vector<int>& items) {
    const Window dialog = OpenDialog(app, mode);
    const CheckList list(dialog.Child(kDialogIds.list));
    // Each listed item gets one click on its check box, in the order given.
    for (const int i : items)
        list.Click(i, true);
    dialog.Child(kDialogIds.ok).PostClick();
    const FacilityBoxes boxes = ExpectedBoxes(Lang(), mode);
    // The question is answered Yes, and the completion box is closed with OK.
    ExpectBox(app, boxes.question, BoxKind::Question, IDYES);
    ExpectBox(app, boxes.completed, BoxKind::Information, IDOK);
    ExpectIdle(app);
}

std::string FacilityScenario::WaitForLog(int starts, const std::string& folder) {
    std::string record;
    WaitUntil("the installer to record " + std::to_string(starts) + " start(s)", [&] {
        record = files::Exists(Log(folder)) ? files::ReadFile(Log(folder)) : std::string();
        // Each start writes two lines, cwd and args, so N starts need at least 2N newlines, e.g. 2
        // starts need 4. A log that does not exist yet counts as empty.
        return std::count(record.begin(), record.end(), '\n') >= 2 * starts;
    });
    return record;
}

std::string FacilityScenario::Started(const std::string& args, const std::string& folder) const {
    // The record one start leaves; an empty folder stands for the setup folder.
    return "cwd=" + (folder.empty() ? SetupFolder() : folder) + "\nargs=" + args + "\n";
}

} // namespace e2e
