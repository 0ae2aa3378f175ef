// Message boxes have no owner window, yet a click on another window of the program while a box is
// open leaves the box in front and active, so the user sees why every control is grey and can
// answer it from the keyboard. The clicks are real mouse input.
#include "Scenario.h"
#include "tests/support/SceneryTexts.h"

namespace e2e {
namespace {

using namespace robot;

class FrontTest : public EditionScenario {
protected:
    // The box is the foreground window and no other window covers its middle.
    static void ExpectInFront(const MsgBox& box) {
        const Window window = box.AsWindow();
        const RECT bounds = window.ScreenRect();
        const POINT middle{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        WaitUntil(
            window.Describe() + " in front and active",
            [&] {
                return GetForegroundWindow() == window.Handle() &&
                       GetAncestor(WindowFromPoint(middle), GA_ROOT) == window.Handle();
            },
            kTimeout,
            [&] {
                return "the foreground window is " + Window(GetForegroundWindow()).Describe() + ", in front " +
                       Window(GetAncestor(WindowFromPoint(middle), GA_ROOT)).Describe();
            });
    }
    // Enter answers the box that has the keyboard with its first button, and the box goes.
    static void AnswerWithEnter(const MsgBox& box) {
        PressKey(VK_RETURN);
        WaitUntil("the box to close", [&] { return !box.Exists(); });
    }
};

// The register question, then the main window clicked: the question stays in front, and Enter
// answers Yes. The completion box, clicked behind in the same way, stays in front too.
TEST_P(FrontTest, QuestionStaysInFrontWhenTheMainWindowIsClicked) {
    const SceneryBoxes boxes = ExpectedSceneryBoxes(Lang());
    const std::string sim = MakeSimulatorFolder(Year());
    SetFsPath(Year(), sim);
    SetAddonPath(MakePackageFolder() + "\\");
    App& app = Open();

    app.Control(app.Ids().scnAdd).PostClick();
    const MsgBox question = app.WaitForBox();
    EXPECT_EQ(question.Text(), boxes.registerQuestion.text);
    ExpectInFront(question);
    ClickTitleBar(app.MainWindow(), question.AsWindow().ScreenRect());
    ExpectInFront(question);
    AnswerWithEnter(question);

    const MsgBox done = app.WaitForBox();
    EXPECT_EQ(done.Text(), boxes.registerDone.text);
    ClickTitleBar(app.MainWindow(), done.AsWindow().ScreenRect());
    ExpectInFront(done);
    AnswerWithEnter(done);
    app.ExpectNoBox();
    EXPECT_TRUE(files::Exists(files::Join(sim, "scenery.QZ_BAK"))) << "the question was answered Yes";
    EXPECT_TRUE(app.Control(app.Ids().scnAdd).Enabled());
}

// The busy warning over the open support dialog: a click on the dialog leaves the warning in front.
TEST_P(FrontTest, BusyWarningStaysInFrontWhenTheSupportDialogIsClicked) {
    MakeReadyMachine(Year());
    App& app = Open();
    app.Control(app.Ids().support).PostClick();
    const Window dialog = WaitForWindow(app.Pid(), ExpectedSupportDialog(Lang()).caption);
    app.MainWindow().RequestClose();
    const MsgBox warning = app.WaitForBox();
    EXPECT_EQ(warning.Text(), ExpectedBusy(Lang()).text);
    ClickTitleBar(dialog, warning.AsWindow().ScreenRect());
    ExpectInFront(warning);
    AnswerWithEnter(warning);
    EXPECT_TRUE(dialog.Visible()) << "the support dialog stays open";
    dialog.Child(kSupportIds.ok).PostClick();
    WaitUntil("the support dialog to close", [&] { return !dialog.Visible(); });
    app.ExpectNoBox();
}

INSTANTIATE_TEST_SUITE_P(Editions, FrontTest, ::testing::ValuesIn(kEditionsAndLanguages), EditionLanguageName);

} // namespace
} // namespace e2e
