// The facility buttons of Quillet2002: the airport dialog driven with the mouse and with keys sent
// to the list, the question and result boxes in both languages, the copies of japanafd.bgl, and
// what the installer receives. A stub Fadrillo.exe beside the program appends its current
// directory and command line to Fadrillo.log there.
#include "FacilityScenario.h"

#include <array>

namespace e2e {
namespace {

using namespace robot;

class FacilityTest : public FacilityScenario {};

TEST_P(FacilityTest, DialogShowsItsTextsAndOpensClearedEachTime) {
    Prepare();
    App& app = StartReady();
    for (const Mode mode : {Mode::Register, Mode::Restore}) {
        SCOPED_TRACE(mode == Mode::Register ? "registration" : "restoration");
        const DialogTexts texts = ExpectedDialog(Lang(), mode);
        const Window dialog = OpenDialog(app, mode);
        EXPECT_EQ(dialog.Child(kDialogIds.ok).Text(), texts.ok);
        EXPECT_EQ(dialog.Child(kDialogIds.cancel).Text(), texts.cancel);
        EXPECT_EQ(dialog.Child(kDialogIds.all).Text(), texts.all);
        EXPECT_EQ(dialog.Child(kDialogIds.message).Text(), texts.message);
        const CheckList list(dialog.Child(kDialogIds.list));
        ASSERT_EQ(list.Count(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(list.Item(i), texts.items[i]) << i;
        EXPECT_EQ(list.Marks(), (std::array<bool, 6>{}));
        EXPECT_EQ(list.Highlighted(), -1);
        EXPECT_EQ(list.Caret(), 0) << "the focus rectangle on the first item";
        EXPECT_FALSE(IsChecked(dialog.Child(kDialogIds.all)));
        EXPECT_FALSE(app.Control(app.Ids().end).Enabled()) << "the main window is busy while the dialog is open";

        // Leave everything checked and an item highlighted; the next show starts afresh.
        dialog.Child(kDialogIds.all).Click();
        list.Click(2, false);
        EXPECT_EQ(list.Marks(), (std::array<bool, 6>{true, true, true, true, true, true}));
        dialog.Child(kDialogIds.cancel).PostClick();
        WaitUntil("the dialog to close", [&] { return !dialog.Visible(); });
        ExpectIdle(app);
    }
    EXPECT_FALSE(files::Exists(Org()));
    EXPECT_FALSE(files::Exists(Bak()));
    EXPECT_FALSE(files::Exists(Log()));
}

TEST_P(FacilityTest, SelectAllAndTheListKeepEachOtherInStep) {
    Prepare();
    App& app = StartReady();
    const Window dialog = OpenDialog(app, Mode::Register);
    const CheckList list(dialog.Child(kDialogIds.list));
    const Window all = dialog.Child(kDialogIds.all);

    all.Click();
    EXPECT_TRUE(IsChecked(all));
    EXPECT_EQ(list.Marks(), (std::array<bool, 6>{true, true, true, true, true, true}));
    all.Click();
    EXPECT_FALSE(IsChecked(all));
    EXPECT_EQ(list.Marks(), (std::array<bool, 6>{}));

    // Six clicks in the check boxes: each click moves the highlight before it toggles, so the
    // select-all box follows the marks as they were before the last toggle.
    for (int i = 0; i < 6; ++i)
        list.Click(i, true);
    EXPECT_EQ(list.Marks(), (std::array<bool, 6>{true, true, true, true, true, true}));
    EXPECT_FALSE(IsChecked(all));
    list.Click(0, false);
    EXPECT_TRUE(IsChecked(all));
    // Unchecking one item, then moving on, unchecks the select-all box and nothing else.
    list.Click(4, true);
    EXPECT_TRUE(IsChecked(all));
    list.Press(VK_UP);
    EXPECT_EQ(list.Highlighted(), 3);
    EXPECT_FALSE(IsChecked(all));
    EXPECT_EQ(list.Marks(), (std::array<bool, 6>{true, true, true, true, false, true}));

    dialog.Close(); // the title bar's close box: Cancel
    WaitUntil("the dialog to close", [&] { return !dialog.Visible(); });
    ExpectIdle(app);
    EXPECT_FALSE(files::Exists(Org()));
    EXPECT_FALSE(files::Exists(Log()));
}

TEST_P(FacilityTest, RegistrationWithMouseAndKeyboardStartsTheInstallerWithTheChosenFiles) {
    Prepare();
    App& app = StartReady();
    const Window dialog = OpenDialog(app, Mode::Register);
    const CheckList list(dialog.Child(kDialogIds.list));
    list.Click(3, true); // RJAF by mouse
    list.Click(0, true); // RJSA by mouse
    list.Press(VK_DOWN); // to RJSK
    list.Press(VK_DOWN); // to RJSN
    list.Press(VK_SPACE);
    list.Press(VK_DOWN);
    list.Press(VK_DOWN);
    list.Press(VK_DOWN); // to ROKJ
    list.Press(VK_SPACE);
    list.Press(VK_DOWN); // stays on the last item
    EXPECT_EQ(list.Highlighted(), 5);
    EXPECT_EQ(list.Marks(), (std::array<bool, 6>{true, false, true, true, false, true}));
    dialog.Child(kDialogIds.ok).PostClick();

    const FacilityBoxes boxes = ExpectedBoxes(Lang(), Mode::Register);
    ExpectBox(app, boxes.question, BoxKind::Question, IDYES);
    ExpectBox(app, boxes.completed, BoxKind::Information, IDOK);
    ExpectIdle(app);
    EXPECT_EQ(WaitForLog(1), Started("New\\AFCAD1_RJSA.TXT New\\AFCAD1_RJSN.TXT New\\AFCAD1_RJAF.TXT "
                                     "New\\AFCAD1_ROKJ.TXT"));
    EXPECT_TRUE(files::HasBytes(Org(), "BGL facility data as installed"));
    EXPECT_TRUE(files::HasBytes(Bak(), "BGL facility data as installed"));
    EXPECT_TRUE(files::HasBytes(Bgl(), "BGL facility data as installed"));
}

TEST_P(FacilityTest, AllSixAndOnlyRjafGiveTheirParameterTexts) {
    Prepare();
    App& app = StartReady();
    RunToCompletion(app, Mode::Register, {0, 1, 2, 3, 4, 5});
    std::string all;
    for (const char* file : kNewFiles)
        all += (all.empty() ? "" : " ") + std::string(file);
    EXPECT_EQ(WaitForLog(1), Started(all));
    RunToCompletion(app, Mode::Restore, {3});
    EXPECT_EQ(WaitForLog(2), Started(all) + Started("Org\\RJAF.TXT"));
}

// The original copy keeps the file as the first run found it; the backup follows every run, with
// the time of the file it copies.
TEST_P(FacilityTest, OriginalIsMadeOnceAndTheBackupIsRefreshed) {
    Prepare();
    App& app = StartReady();
    RunToCompletion(app, Mode::Register, {1});
    files::WriteFile(Bgl(), "BGL changed by the installer");
    RunToCompletion(app, Mode::Restore, {1});
    EXPECT_TRUE(files::HasBytes(Org(), "BGL facility data as installed"));
    EXPECT_TRUE(files::HasBytes(Bak(), "BGL changed by the installer"));
    files::WriteFile(Bgl(), "BGL changed again");
    RunToCompletion(app, Mode::Register, {5});
    EXPECT_TRUE(files::HasBytes(Org(), "BGL facility data as installed"));
    EXPECT_TRUE(files::HasBytes(Bak(), "BGL changed again"));
    EXPECT_TRUE(files::HasBytes(Bgl(), "BGL changed again"));
    // Each copy keeps the time of the facility file it copies, as a copy does.
    const FILETIME bgl = files::LastWriteTime(Bgl());
    const FILETIME bak = files::LastWriteTime(Bak());
    EXPECT_EQ(CompareFileTime(&bgl, &bak), 0);
    EXPECT_EQ(WaitForLog(3),
              Started("New\\AFCAD1_RJSK.TXT") + Started("Org\\RJSK.TXT") + Started("New\\AFCAD1_ROKJ.TXT"));
}

TEST_P(FacilityTest, ExistingOriginalIsNeverReplaced) {
    Prepare();
    files::WriteFile(Org(), "an older original");
    App& app = StartReady();
    RunToCompletion(app, Mode::Restore, {0});
    EXPECT_TRUE(files::HasBytes(Org(), "an older original"));
    EXPECT_TRUE(files::HasBytes(Bak(), "BGL facility data as installed"));
}

TEST_P(FacilityTest, MissingFacilityFileStopsBeforeAnyCopy) {
    Prepare();
    files::RemoveTree(Scenery());
    App& app = StartReady();
    for (const Mode mode : {Mode::Register, Mode::Restore}) {
        const Window dialog = OpenDialog(app, mode);
        dialog.Child(kDialogIds.all).Click();
        dialog.Child(kDialogIds.ok).PostClick();
        const FacilityBoxes boxes = ExpectedBoxes(Lang(), mode);
        ExpectBox(app, boxes.question, BoxKind::Question, IDYES);
        ExpectBox(app, BglMissing(boxes, Scenery()), BoxKind::Error, IDOK);
        ExpectIdle(app);
    }
    EXPECT_FALSE(files::Exists(Scenery()));
    EXPECT_FALSE(files::Exists(Log()));
}

// The installer is started by its full path from the program's folder: when it is not there, or
// a folder has its name, the start-error box follows both copies, and no other program of that
// name (one in the Windows folder, on the search path) is started in its place.
TEST_P(FacilityTest, MissingInstallerGivesTheStartErrorAfterBothCopies) {
    const std::string elsewhere = "C:\\windows\\Fadrillo.exe";
    const Undo clean([] {
        EndProcessesUnder("C:\\windows\\Fadrillo.exe");
        for (const char* name : {"C:\\windows\\Fadrillo.exe", "C:\\windows\\Fadrillo.log"})
            DeleteFileA(name);
    });
    struct Case {
        const char* what;
        bool anotherInWindows, folderInItsPlace;
    };
    for (const Case& c :
         {Case{"not there", false, false}, Case{"not there, another in the Windows folder", true, false},
          Case{"a folder in its place", false, true}}) {
        SCOPED_TRACE(c.what);
        files::RemoveTree(kRoot);
        Prepare(false);
        if (c.anotherInWindows)
            files::Copy(StubPath("Fadrillo"), elsewhere);
        if (c.folderInItsPlace)
            files::MakeFolder(files::Join(SetupFolder(), "Fadrillo.exe"));
        App& app = StartReady();
        for (const Mode mode : {Mode::Register, Mode::Restore}) {
            const Window dialog = OpenDialog(app, mode);
            CheckList(dialog.Child(kDialogIds.list)).Click(4, true);
            dialog.Child(kDialogIds.ok).PostClick();
            const FacilityBoxes boxes = ExpectedBoxes(Lang(), mode);
            ExpectBox(app, boxes.question, BoxKind::Question, IDYES);
            ExpectBox(app, NotStarted(boxes, files::Join(SetupFolder(), "Fadrillo.exe")), BoxKind::Error, IDOK);
            ExpectIdle(app);
            EXPECT_TRUE(files::HasBytes(Org(), "BGL facility data as installed"));
            EXPECT_TRUE(files::HasBytes(Bak(), "BGL facility data as installed"));
        }
        EXPECT_FALSE(files::Exists("C:\\windows\\Fadrillo.log"));
        EXPECT_FALSE(ProgramRuns(elsewhere));
        app.Control(app.Ids().end).PostClick();
        EXPECT_EQ(app.WaitForExit(), 0u);
        DeleteFileA(elsewhere.c_str());
    }
}

// A folder in the original copy's place: the copy fails, no backup, no installer.
TEST_P(FacilityTest, FailedOriginalCopyStops) {
    Prepare();
    files::MakeFolder(Org());
    App& app = StartReady();
    const Window dialog = OpenDialog(app, Mode::Register);
    CheckList(dialog.Child(kDialogIds.list)).Click(0, true);
    dialog.Child(kDialogIds.ok).PostClick();
    const FacilityBoxes boxes = ExpectedBoxes(Lang(), Mode::Register);
    ExpectBox(app, boxes.question, BoxKind::Question, IDYES);
    ExpectBox(app, CopyFailed(boxes, Fill(boxes.cannotWrite, {Org(), SystemText(ERROR_ACCESS_DENIED)})), BoxKind::Error,
              IDOK);
    ExpectIdle(app);
    EXPECT_TRUE(files::IsFolder(Org()));
    EXPECT_FALSE(files::Exists(Bak()));
    EXPECT_FALSE(files::Exists(Log()));
}

TEST_P(FacilityTest, CancelCloseAndNoTouchNothing) {
    Prepare();
    App& app = StartReady();
    for (const Mode mode : {Mode::Register, Mode::Restore}) {
        Window dialog = OpenDialog(app, mode);
        dialog.Child(kDialogIds.all).Click();
        dialog.Child(kDialogIds.cancel).PostClick();
        WaitUntil("the dialog to close", [&] { return !dialog.Visible(); });
        ExpectIdle(app);

        dialog = OpenDialog(app, mode);
        dialog.Child(kDialogIds.all).Click();
        dialog.Close();
        WaitUntil("the dialog to close", [&] { return !dialog.Visible(); });
        ExpectIdle(app);

        dialog = OpenDialog(app, mode);
        dialog.Child(kDialogIds.all).Click();
        dialog.Child(kDialogIds.ok).PostClick();
        ExpectBox(app, ExpectedBoxes(Lang(), mode).question, BoxKind::Question, IDNO);
        ExpectIdle(app);
    }
    EXPECT_EQ(files::List(Scenery()), std::vector<std::string>{"japanafd.bgl"});
    EXPECT_FALSE(files::Exists(Log()));
}

TEST_P(FacilityTest, NothingChosenAsksThenWarns) {
    Prepare();
    App& app = StartReady();
    for (const Mode mode : {Mode::Register, Mode::Restore}) {
        OpenDialog(app, mode).Child(kDialogIds.ok).PostClick();
        const FacilityBoxes boxes = ExpectedBoxes(Lang(), mode);
        ExpectBox(app, boxes.question, BoxKind::Question, IDYES);
        ExpectBox(app, boxes.nothingChosen, BoxKind::Warning, IDOK);
        ExpectIdle(app);
    }
    EXPECT_EQ(files::List(Scenery()), std::vector<std::string>{"japanafd.bgl"});
    EXPECT_FALSE(files::Exists(Log()));
}

// A simulator folder typed with trailing backslashes gives the same paths.
TEST_P(FacilityTest, TrailingBackslashesOfTheBoxAreIgnored) {
    Prepare();
    App& app = StartReady();
    const Window box = app.Control(app.Ids().box);
    box.Erase();
    box.Type(files::Join(kRoot, "FS2002") + "\\\\\\");
    RunToCompletion(app, Mode::Register, {2});
    EXPECT_TRUE(files::HasBytes(Org(), "BGL facility data as installed"));
    EXPECT_EQ(WaitForLog(1), Started("New\\AFCAD1_RJSN.TXT"));
}

TEST_P(FacilityTest, OverlongFolderIsRefusedBeforeAnything) {
    Prepare();
    App& app = StartReady();
    const Window box = app.Control(app.Ids().box);
    const std::string folder = "C:\\" + std::string(220, 'f');
    box.Erase();
    box.Type(folder);
    const Window dialog = OpenDialog(app, Mode::Register);
    CheckList(dialog.Child(kDialogIds.list)).Click(0, true);
    dialog.Child(kDialogIds.ok).PostClick();
    ExpectBox(app, ExpectedBoxes(Lang(), Mode::Register).question, BoxKind::Question, IDYES);
    const std::string path = folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl";
    ExpectBox(app,
              Lang() == Language::Japanese
                  ? BoxTexts{"パスが長すぎます。\n" + path + "\n処理を中止します。", "エラー"}
                  : BoxTexts{"The path is too long.\n" + path + "\nThe process will be stopped.", "Error"},
              BoxKind::Error, IDOK);
    ExpectIdle(app);
    EXPECT_FALSE(files::Exists(Log()));
}

// Started from another folder, the program still makes its own folder current, and the installer
// starts there, also in a folder whose name the ANSI code page cannot spell.
TEST_P(FacilityTest, InstallerRunsInTheProgramsFolder) {
    Prepare();
    for (const std::string& folder : {SetupFolder(), kRoot + "\\설치"}) {
        SCOPED_TRACE(folder);
        const std::string exe = files::Join(folder, "Quillet2002.exe");
        files::Copy(ProgramPath(2002), exe);
        files::Copy(StubPath("Fadrillo"), files::Join(folder, "Fadrillo.exe"));
        App app(2002, Process::Start(exe, kRoot));
        app.WaitForMainWindow(ExpectedMainWindow(2002, Lang()).caption);
        RunToCompletion(app, Mode::Restore, {5});
        EXPECT_EQ(WaitForLog(1, folder), Started("Org\\ROKJ.TXT", folder));
        app.MainWindow().Child(app.Ids().end).PostClick();
        EXPECT_EQ(app.WaitForExit(), 0u);
    }
}

// While the installer started before still runs, the facility buttons say so before the dialog
// and copy nothing, as it may be writing japanafd.bgl; once it has ended, a run goes through.
TEST_P(FacilityTest, OneInstallerAtATime) {
    Prepare();
    const std::string marker = files::Join(SetupFolder(), "Fadrillo.wait");
    files::WriteFile(marker, "");
    App& app = StartReady();
    RunToCompletion(app, Mode::Register, {0});
    EXPECT_EQ(WaitForLog(1), Started("New\\AFCAD1_RJSA.TXT"));
    const std::string installer = files::Join(SetupFolder(), "Fadrillo.exe");
    ASSERT_TRUE(ProgramRuns(installer));
    files::WriteFile(Bgl(), "BGL written by the installer");
    for (const Mode mode : {Mode::Register, Mode::Restore}) {
        app.Control(mode == Mode::Register ? app.Ids().afdAdd : app.Ids().afdRes).PostClick();
        ExpectBox(app, ExpectedBoxes(Lang(), mode).stillRunning, BoxKind::Warning, IDOK);
        EXPECT_EQ(app.Forms().size(), 1u) << DescribeWindows(app.Pid());
        ExpectIdle(app);
    }
    EXPECT_TRUE(files::HasBytes(Bak(), "BGL facility data as installed"));

    ASSERT_TRUE(DeleteFileA(marker.c_str()));
    WaitUntil("the installer to end", [&] { return !ProgramRuns(installer); });
    RunToCompletion(app, Mode::Restore, {0});
    EXPECT_TRUE(files::HasBytes(Bak(), "BGL written by the installer"));
    EXPECT_EQ(WaitForLog(2), Started("New\\AFCAD1_RJSA.TXT") + Started("Org\\RJSA.TXT"));
}

// The installer started by a first copy of the program is still open when that copy is closed:
// the next copy, which did not start it, finds it all the same. Its facility buttons say so before
// the dialog, copy nothing and start no second installer; once it has ended, a run goes through.
TEST_P(FacilityTest, InstallerLeftRunningAcrossARestart) {
    Prepare();
    const std::string marker = files::Join(SetupFolder(), "Fadrillo.wait");
    files::WriteFile(marker, "");
    const std::string installer = files::Join(SetupFolder(), "Fadrillo.exe");
    App& first = StartReady();
    RunToCompletion(first, Mode::Register, {0});
    EXPECT_EQ(WaitForLog(1), Started("New\\AFCAD1_RJSA.TXT"));
    first.MainWindow().Child(first.Ids().end).PostClick();
    EXPECT_EQ(first.WaitForExit(), 0u);
    ASSERT_TRUE(ProgramRuns(installer));
    files::WriteFile(Bgl(), "BGL written by the installer");

    App& app = StartReady();
    for (const Mode mode : {Mode::Register, Mode::Restore}) {
        app.Control(mode == Mode::Register ? app.Ids().afdAdd : app.Ids().afdRes).PostClick();
        ExpectBox(app, ExpectedBoxes(Lang(), mode).stillRunning, BoxKind::Warning, IDOK);
        EXPECT_EQ(app.Forms().size(), 1u) << DescribeWindows(app.Pid());
        ExpectIdle(app);
    }
    EXPECT_TRUE(files::HasBytes(Bak(), "BGL facility data as installed"));
    EXPECT_TRUE(files::HasBytes(Log(), Started("New\\AFCAD1_RJSA.TXT")));

    ASSERT_TRUE(DeleteFileA(marker.c_str()));
    WaitUntil("the installer to end", [&] { return !ProgramRuns(installer); });
    RunToCompletion(app, Mode::Restore, {0});
    EXPECT_TRUE(files::HasBytes(Bak(), "BGL written by the installer"));
    EXPECT_EQ(WaitForLog(2), Started("New\\AFCAD1_RJSA.TXT") + Started("Org\\RJSA.TXT"));
}

INSTANTIATE_TEST_SUITE_P(Languages, FacilityTest, ::testing::Values(Language::Japanese, Language::English),
                         LanguageTestName);

} // namespace
} // namespace e2e
