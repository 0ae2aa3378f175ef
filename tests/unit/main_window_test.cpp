/*
 * Runs each edition's start-up and main window, FS2002 and FS2004, against a fake registry, a fake
 * system and a headless backend, with a copy of the edition whose facility subsystem is faked. A
 * test sets up the fakes and posts user actions with Then(). Start() then runs RunProgram to its
 * end, and the posted actions run inside its message loop. Afterwards the test inspects the
 * globals the program leaves behind (MainF, Form3, Flag_Busy, Flag_Japanese) and the message boxes
 * the backend recorded. Table-driven tests call Reset() for every row, because those globals and
 * fakes outlive a single run.
 */
#include "app/Edition.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "env/Language.h"
#include "framework/RegistryReader.h"
#include "framework/headless/HeadlessBackend.h"
#include "tests/support/ExpectedTexts.h"
#include "tests/support/Fakes.h"
#include "ui/Unit3.h"

#include <gtest/gtest.h>

namespace {

using platform::RegRoot;
using Box = fw::HeadlessBackend::Box;

// The package's registry key, whose "Path" value start-up reads as the package folder; Reset()
// registers it so that a normal start-up finds it.
constexpr const char* kPackageKey = "Software\\Vellmora\\PRQ_DL\\Pellarin2";

// The edition as its program has it, but for a facility subsystem (FS2002) that only records what
// the main window asks of it.
MainWindowEdition WithFakeFacility(MainWindowEdition edition) {
    // A null facility maker stays null, so the edition without a facility still has none and no
    // AfdAdd/AfdRes buttons.
    if (edition.facility)
        edition.facility = &test::FakeFacility::Make;
    return edition;
}

// Runs one edition's start-up against a fake registry and system; user actions are posted to
// the headless message loop before Start() and run in order.
class MainWindowTest : public ::testing::TestWithParam<const MainWindowEdition*> {
protected:
    // Each test starts from a fresh machine; tables of cases call Reset() again themselves.
    void SetUp() override { Reset(); }
    // A new machine: no other copy running, only the package registered; for tables of cases.
    void Reset() {
        // Both flags are program globals that survive from one run to the next, so they must be
        // cleared before every start-up.
        Flag_Busy = false;
        Flag_Japanese = false;
        backend = fw::HeadlessBackend();
        system = test::FakeSystem();
        registry = test::FakeRegistry();
        registry.SetText(RegRoot::LocalMachine, kPackageKey, "Path", "D:\\Ambrello\\");
    }
    // The edition as declared, with its real facility maker; the member edition is the faked copy
    // actually handed to RunProgram.
    const MainWindowEdition& Edition() const { return *GetParam(); }
    // For example, fsIndex 0 gives "...\Flight Simulator\9.0" and any other index gives "...\8.0".
    std::string FsKey() const {
        return std::string("Software\\Microsoft\\Microsoft Games\\Flight Simulator\\") +
               (Edition().fsIndex == 0 ? "9.0" : "8.0");
    }
    // Locale 00000411 makes start-up choose Japanese, as JapaneseTextsAreTheDesignsOwn checks
    // through Flag_Japanese; call it after Reset() and before Start().
    void Japanese() { registry.SetText(RegRoot::CurrentUser, "Control Panel\\International", "Locale", "00000411"); }
    void SimulatorAt(const std::string& path) { registry.SetText(RegRoot::LocalMachine, FsKey(), "EXE Path", path); }
    // Actions must be posted before Start(); they run in posting order once the program's message
    // loop runs.
    void Then(std::function<void()> action) { backend.Post(std::move(action)); }
    // Builds a new TApplication on the backend each time and runs the whole program. Exit code 0
    // is expected even when start-up refuses to go on and only shows boxes.
    void Start() {
        app = std::make_unique<fw::TApplication>(backend);
        EXPECT_EQ(RunProgram(*app, MainContext{edition, registry, system, platform::RealFiles(),
                                               platform::RealIniReader(), platform::SystemCodePage()}),
                  0);
    }
    // Null for an edition without a facility, since the cast of a null pointer stays null;
    // otherwise it is the object FakeFacility::Make made.
    test::FakeFacility* Facility() const { return static_cast<test::FakeFacility*>(MainF->Facility()); }
    std::vector<fw::TButton*> OperationButtons() const {
        std::vector<fw::TButton*> buttons{MainF->Button_ScnAdd, MainF->Button_ScnDel};
        // Only the FS2002 window has the two facility buttons, so they are added only when AfdAdd
        // exists.
        if (MainF->Button_AfdAdd)
            buttons.insert(buttons.end(), {MainF->Button_AfdAdd, MainF->Button_AfdRes});
        return buttons;
    }
    void ExpectOperationButtons(bool enabled) const {
        for (fw::TButton* button : OperationButtons())
            EXPECT_EQ(button->Enabled(), enabled) << button->Name();
    }
    void ExpectBoxes(const std::vector<Box>& expected) const {
        // Asserting the count first keeps the loop from indexing past the recorded boxes; each
        // mismatch reports its box index.
        ASSERT_EQ(backend.Boxes().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(backend.Boxes()[i].kind, expected[i].kind) << i;
            EXPECT_EQ(backend.Boxes()[i].text, expected[i].text) << i;
            EXPECT_EQ(backend.Boxes()[i].caption, expected[i].caption) << i;
        }
    }

    fw::HeadlessBackend backend;
    test::FakeRegistry registry;
    test::FakeSystem system;
    // Initialised from the test parameter when the fixture is constructed, so it is already set
    // before SetUp runs.
    const MainWindowEdition edition = WithFakeFacility(*GetParam());
    std::unique_ptr<fw::TApplication> app;
};

bool Is2002(const MainWindowEdition& e) {
    return e.year == 2002;
}

// The main window's and the support dialog's texts as the user must see them.
void ExpectTexts(int year, expected::Language language) {
    // Reads the windows through the globals MainF and Form3, so it is only meaningful after
    // Start().
    const expected::MainWindowTexts t = expected::ExpectedMainWindow(year, language);
    EXPECT_EQ(MainF->Caption(), t.caption);
    EXPECT_EQ(MainF->GroupBox->Text(), t.groupBox);
    EXPECT_EQ(MainF->Button_End->Text(), t.end);
    EXPECT_EQ(MainF->Button_Support->Text(), t.support);
    EXPECT_EQ(MainF->Button_Browse->Text(), t.browse);
    EXPECT_EQ(MainF->Button_ScnAdd->Text(), t.scnAdd);
    EXPECT_EQ(MainF->Button_ScnDel->Text(), t.scnDel);
    if (year == 2002) {
        EXPECT_EQ(MainF->Button_AfdAdd->Text(), t.afdAdd);
        EXPECT_EQ(MainF->Button_AfdRes->Text(), t.afdRes);
    } else {
        // The FS2004 window has no facility buttons at all, not merely hidden ones.
        EXPECT_EQ(MainF->Button_AfdAdd, nullptr);
    }
    const expected::SupportDialogTexts d = expected::ExpectedSupportDialog(language);
    EXPECT_EQ(Form3->Caption(), d.caption);
    EXPECT_EQ(Form3->GroupBox1->Text(), d.groupBox);
    EXPECT_EQ(Form3->Panel1->Text(), d.panel);
    EXPECT_EQ(Form3->Button_OK->Text(), d.ok);
}

TEST_P(MainWindowTest, JapaneseTextsAreTheDesignsOwn) {
    Japanese();
    Start();
    EXPECT_TRUE(Flag_Japanese);
    // The application title stays the same in Japanese, and a normal Japanese start-up shows no
    // box.
    EXPECT_EQ(app->Title(), "Setup Tool (KQ9)");
    ExpectTexts(Edition().year, expected::Language::Japanese);
    EXPECT_TRUE(backend.Boxes().empty());
}

TEST_P(MainWindowTest, EnglishTexts) {
    Start();
    EXPECT_FALSE(Flag_Japanese);
    ExpectTexts(Edition().year, expected::Language::English);
}

// The registered path is shown exactly, with trailing backslash and blanks intact. The operation
// buttons are enabled only for a non-empty box, while End, Support, the box and Browse are enabled
// in every case.
TEST_P(MainWindowTest, BoxFollowsTheRegistryAndTheButtonsFollowTheBox) {
    const struct {
        const char* what;
        std::optional<std::string> registered; // nullopt: no simulator key at all
        std::string box;
    } cases[] = {
        {"no key", std::nullopt, ""},
        {"empty value", std::string(""), ""},
        {"trailing backslash kept", std::string("C:\\FS\\"), "C:\\FS\\"},
        {"blanks kept", std::string(" E:\\Games "), " E:\\Games "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the fakes, registering the package again, so each row is a fresh start-up.
        Reset();
        if (c.registered)
            SimulatorAt(*c.registered);
        Start();
        EXPECT_EQ(MainF->Edit_FS->Text(), c.box);
        ExpectOperationButtons(!c.box.empty());
        for (fw::TControl* control :
             {static_cast<fw::TControl*>(MainF->Button_End), static_cast<fw::TControl*>(MainF->Button_Support),
              static_cast<fw::TControl*>(MainF->Edit_FS), static_cast<fw::TControl*>(MainF->Button_Browse)})
            EXPECT_TRUE(control->Enabled()) << control->Name();
    }
}

TEST_P(MainWindowTest, TypingEnablesAndErasingDisables) {
    Start();
    // Even one typed character enables the operation buttons; only an empty box disables them.
    MainF->Edit_FS->UserSetText("C");
    ExpectOperationButtons(true);
    MainF->Edit_FS->UserSetText("C:\\FS9");
    ExpectOperationButtons(true);
    MainF->Edit_FS->UserSetText("");
    ExpectOperationButtons(false);
}

TEST_P(MainWindowTest, ProgramFolderBecomesTheCurrentDirectory) {
    system.programFolder = "D:\\Setup";
    Start();
    // Exactly one change of directory is expected, to the program's folder.
    ASSERT_EQ(system.directoriesSet.size(), 1u);
    EXPECT_EQ(system.directoriesSet[0], "D:\\Setup");
}

TEST_P(MainWindowTest, PackageFolderMissingEndsTheProgram) {
    const struct {
        const char* what;
        bool japanese;
        bool keyPresent;
    } cases[] = {{"no key, English", false, false}, {"no key, Japanese", true, false}, {"empty value", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // Replacing the registry after Reset() removes the package path, so both the "no key" rows
        // and the "empty value" row start without one.
        registry = test::FakeRegistry();
        if (c.japanese)
            Japanese();
        if (c.keyPresent)
            registry.SetText(RegRoot::LocalMachine, kPackageKey, "Path", "");
        bool userActed = false;
        // The posted action proves that after the package box the loop ends before any user action
        // runs.
        Then([&] { userActed = true; });
        Start();
        const expected::BoxTexts missing =
            expected::ExpectedPackageMissing(c.japanese ? expected::Language::Japanese : expected::Language::English);
        ExpectBoxes({Box{fw::MsgKind::Error, missing.text, missing.caption}});
        EXPECT_TRUE(backend.QuitPosted());
        EXPECT_FALSE(userActed);
        EXPECT_EQ(MainF->AddonPath, "");
        EXPECT_EQ(Form3->Edit_Addons->Text(), "");
        // Start-up still ran to the end: the window was shown and the mutex taken.
        EXPECT_NE(MainF->MutexHandle, nullptr);
    }
}

TEST_P(MainWindowTest, OverlongPackageFolderIsRefused) {
    // "D:\" plus 257 letters is 260 characters, long enough to be refused; the box must quote the
    // path.
    const std::string longPath = "D:\\" + std::string(257, 'a');
    registry.SetText(RegRoot::LocalMachine, kPackageKey, "Path", longPath);
    Start();
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].kind, fw::MsgKind::Error);
    EXPECT_NE(backend.Boxes()[0].text.find(longPath), std::string::npos);
    EXPECT_TRUE(backend.QuitPosted());
    EXPECT_EQ(MainF->AddonPath, "");
}

TEST_P(MainWindowTest, SecondCopyOfTheSameEditionIsRefused) {
    // The edition's own mutex already held means another copy of it runs: an English error box, a
    // posted quit, and no mutex handle kept.
    system.takenMutexes = {Edition().mutexName};
    bool userActed = false;
    Then([&] { userActed = true; });
    Start();
    ExpectBoxes({{fw::MsgKind::Error, "It cannot run plural programs on same time.", "Error"}});
    EXPECT_TRUE(backend.QuitPosted());
    EXPECT_FALSE(userActed);
    EXPECT_EQ(MainF->MutexHandle, nullptr);
}

TEST_P(MainWindowTest, TheOtherEditionsCopyDoesNotMatter) {
    // The other edition's mutex name; start-up creates only its own mutex and goes on normally.
    system.takenMutexes = {Is2002(Edition()) ? "KQ9-FS2004" : "KQ9-FS2002"};
    Start();
    EXPECT_TRUE(backend.Boxes().empty());
    EXPECT_EQ(system.mutexesCreated, std::vector<std::string>{Edition().mutexName});
    EXPECT_NE(MainF->MutexHandle, nullptr);
    EXPECT_FALSE(backend.QuitPosted());
}

TEST_P(MainWindowTest, PackageMissingAndAlreadyRunningShowBothBoxes) {
    registry = test::FakeRegistry();
    Japanese();
    system.takenMutexes = {Edition().mutexName};
    Start();
    // Both refusals are reported, the package box first and then the already-running box, without
    // one hiding the other.
    ASSERT_EQ(backend.Boxes().size(), 2u);
    EXPECT_EQ(backend.Boxes()[0].text, expected::ExpectedPackageMissing(expected::Language::Japanese).text);
    EXPECT_EQ(backend.Boxes()[1].text, expected::ExpectedAlreadyRunning(expected::Language::Japanese).text);
}

// The facility buttons hand the box's text to the facility procedures; only the
// FS2002 edition has them, and only it creates the airport dialog.
TEST_P(MainWindowTest, FacilityButtonsPassTheBoxTextWhileBusy) {
    // The trailing backslash is kept and passed on unchanged to AfdAdd.
    SimulatorAt("C:\\FS2002\\");
    Start();
    test::FakeFacility* const facility = Facility();
    // The FS2002 edition creates exactly one airport dialog at start-up; the FS2004 edition
    // creates none.
    EXPECT_EQ(facility ? facility->dialogsCreated : 0, Edition().facility ? 1 : 0);
    if (!Edition().facility) {
        EXPECT_EQ(MainF->Button_AfdAdd, nullptr);
        EXPECT_EQ(MainF->Button_AfdRes, nullptr);
        return;
    }
    ASSERT_NE(facility, nullptr);
    MainF->Button_AfdAdd->UserClick();
    // Changing the box between the clicks shows that each click reads the box as it is at that
    // moment.
    MainF->Edit_FS->UserSetText("D:\\Sim");
    MainF->Button_AfdRes->UserClick();
    EXPECT_EQ(facility->registered, std::vector<std::string>{"C:\\FS2002\\"});
    EXPECT_EQ(facility->restored, std::vector<std::string>{"D:\\Sim"});
    EXPECT_FALSE(Flag_Busy);
}

TEST_P(MainWindowTest, ToggleBusyFlipsTheBoxControlsAndTheOperationButtonsOnlyWithText) {
    // Runs once with an empty box and once with text, so the second toggle is seen to re-enable
    // the operation buttons only when the box has text.
    for (const std::string box : {"", "C:\\FS"}) {
        SCOPED_TRACE(box);
        Reset();
        Start();
        MainF->Edit_FS->SetText(box);
        const bool hasText = !box.empty();
        MainF->ToggleBusy();
        EXPECT_TRUE(Flag_Busy);
        EXPECT_FALSE(MainF->Button_Support->Enabled());
        EXPECT_FALSE(MainF->Button_End->Enabled());
        EXPECT_FALSE(MainF->Edit_FS->Enabled());
        EXPECT_FALSE(MainF->Button_Browse->Enabled());
        ExpectOperationButtons(false);
        MainF->ToggleBusy();
        EXPECT_FALSE(Flag_Busy);
        EXPECT_TRUE(MainF->Button_Support->Enabled());
        EXPECT_TRUE(MainF->Button_End->Enabled());
        EXPECT_TRUE(MainF->Edit_FS->Enabled());
        EXPECT_TRUE(MainF->Button_Browse->Enabled());
        ExpectOperationButtons(hasText);
    }
}

// OK, the close box, Enter and Esc each close it; Enter and Esc press OK.
TEST_P(MainWindowTest, SupportDialogShowsThePackageFolderAndClosesEveryWay) {
    // A simulator path makes the operation buttons enabled after the dialogs close, which the end
    // of the test checks.
    SimulatorAt("C:\\FS");
    std::vector<std::string> shown;
    std::vector<int> results;
    // While the dialog is modal, the program must be busy, the Support button disabled, and the
    // package folder shown in a disabled box.
    auto look = [&](fw::TForm&) {
        shown.push_back(Form3->Edit_Addons->Text());
        EXPECT_TRUE(Flag_Busy);
        EXPECT_FALSE(MainF->Button_Support->Enabled());
        EXPECT_FALSE(Form3->Edit_Addons->Enabled());
    };
    // Each OnNextModal handler serves one modal showing, in order, so the four support clicks meet
    // OK, the close box, Enter and Esc.
    backend.OnNextModal([&](fw::TForm& form) {
        look(form);
        Form3->Button_OK->UserClick();
        results.push_back(form.ModalResult());
    });
    backend.OnNextModal([&](fw::TForm& form) {
        look(form);
        form.UserClose();
        results.push_back(form.ModalResult());
    });
    backend.OnNextModal([&](fw::TForm& form) {
        look(form);
        form.UserReturn(nullptr); // the box is read-only: the focus has nothing else than OK
        results.push_back(form.ModalResult());
    });
    backend.OnNextModal([&](fw::TForm& form) {
        look(form);
        form.UserEscape();
        results.push_back(form.ModalResult());
    });
    for (int i = 0; i < 4; ++i)
        Then([] { MainF->Button_Support->UserClick(); });
    Start();
    EXPECT_EQ(shown, std::vector<std::string>(4, "D:\\Ambrello\\"));
    // Only the close box gives mrCancel; Enter and Esc both end with mrOk.
    EXPECT_EQ(results, (std::vector<int>{fw::mrOk, fw::mrCancel, fw::mrOk, fw::mrOk}));
    EXPECT_FALSE(Flag_Busy);
    EXPECT_TRUE(MainF->Button_Support->Enabled());
    ExpectOperationButtons(true);
    EXPECT_TRUE(backend.Faults().empty());
}

TEST_P(MainWindowTest, ClosingWhileBusyIsRefusedAndWhileIdleEndsTheProgram) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        Reset();
        if (japanese)
            Japanese();
        // During the modal support dialog, closing the main window is refused: it stays visible
        // and a warning box is shown.
        backend.OnNextModal([](fw::TForm& form) {
            MainF->UserClose();
            EXPECT_TRUE(MainF->Visible());
            form.SetModalResult(fw::mrOk);
        });
        Then([] { MainF->Button_Support->UserClick(); });
        // Runs after the dialog has closed, so the refused close must not have posted a quit.
        Then([this] { EXPECT_FALSE(backend.QuitPosted()); });
        Then([] { MainF->UserClose(); });
        Start();
        const expected::BoxTexts busy =
            expected::ExpectedBusy(japanese ? expected::Language::Japanese : expected::Language::English);
        // Only one box is expected, so the later idle close ends the program without asking
        // anything.
        ExpectBoxes({Box{fw::MsgKind::Warning, busy.text, busy.caption}});
        EXPECT_TRUE(backend.QuitPosted());
        EXPECT_FALSE(MainF->Visible());
    }
}

TEST_P(MainWindowTest, ExitEndsWithoutAskingEvenWhenCloseWouldBeRefused) {
    bool asked = false;
    Then([&] {
        // Installed inside the loop so that any close query made by End would be seen.
        MainF->OnCloseQuery = [&](bool&) { asked = true; };
        MainF->Button_End->UserClick();
    });
    // Must never run: End posts the quit before the loop reaches this action.
    Then([] { ADD_FAILURE() << "the loop went on after Exit"; });
    Start();
    EXPECT_TRUE(backend.QuitPosted());
    EXPECT_FALSE(asked);
    EXPECT_TRUE(backend.Boxes().empty());
}

TEST_P(MainWindowTest, BrowseFillsTheBoxUnlessCancelled) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        Reset();
        if (japanese)
            Japanese();
        SimulatorAt("C:\\Old");
        Start();
        // An empty picker result stands for a cancelled picker, which leaves the box as it was.
        system.pickerResult = "";
        MainF->Button_Browse->UserClick();
        EXPECT_EQ(MainF->Edit_FS->Text(), "C:\\Old");
        system.pickerResult = "E:\\";
        MainF->Button_Browse->UserClick();
        EXPECT_EQ(MainF->Edit_FS->Text(), "E:\\");
        ASSERT_EQ(system.pickerTitles.size(), 2u);
        const char* title = Is2002(Edition())
                                ? (japanese ? "FS2002のインストール先フォルダを選択して下さい。"
                                            : "Please set up an installation place of FS2002.")
                                : (japanese ? "FS2004 翼の創世紀のインストール先フォルダを選択して下さい。"
                                            : "Please set up an installation place of FS2004.");
        EXPECT_EQ(system.pickerTitles[0], title);
        EXPECT_FALSE(Flag_Busy);
    }
    // The edition's own English picker title agrees with the text the user saw.
    EXPECT_EQ(std::string(Edition().pickerTitle.en), Is2002(Edition())
                                                         ? "Please set up an installation place of FS2002."
                                                         : "Please set up an installation place of FS2004.");
}

// A value that is not text, or whose data cannot be read, ends start-up with the exception box in
// the interface language; the locale value decides the language, so its box speaks both.
TEST_P(MainWindowTest, WrongRegistryTypeEndsWithTheExceptionBox) {
    // The length is needed because the literal holds zero bytes: without it the string would stop
    // after the first byte.
    const std::string dword("\1\0\0\0", 4);
    // Each row puts one value of the wrong type, or one flagged as unreadable by the third field,
    // under a key start-up reads.
    const struct {
        const char* what;
        bool japanese;
        RegRoot root;
        std::string key;
        const char* value;
        test::FakeRegistry::Value data;
        const char* text;
    } cases[] = {
        {"EXE Path a number",
         false,
         RegRoot::LocalMachine,
         FsKey(),
         "EXE Path",
         {test::kRegDword, dword},
         "Invalid data type for 'EXE Path'."},
        {"EXE Path a number, Japanese",
         true,
         RegRoot::LocalMachine,
         FsKey(),
         "EXE Path",
         {test::kRegDword, dword},
         "レジストリの値 'EXE Path' のデータ型が正しくありません。"},
        {"Path unreadable, Japanese",
         true,
         RegRoot::LocalMachine,
         kPackageKey,
         "Path",
         {platform::kRegSz, "x", true},
         "レジストリの値 'Path' のデータを読み込めません。"},
        {"Path unreadable",
         false,
         RegRoot::LocalMachine,
         kPackageKey,
         "Path",
         {platform::kRegSz, "x", true},
         "Failed to get data for 'Path'."},
        {"Locale a number",
         false,
         RegRoot::CurrentUser,
         "Control Panel\\International",
         "Locale",
         {test::kRegDword, dword},
         "レジストリの値 'Locale' のデータ型が正しくありません。\nInvalid data type for 'Locale'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        if (c.japanese)
            Japanese();
        registry.Set(c.root, c.key, c.value, c.data);
        // Must never run, because the exception box ends start-up.
        Then([] { ADD_FAILURE() << "the program went on"; });
        Start();
        ASSERT_EQ(backend.Boxes().size(), 1u);
        EXPECT_EQ(backend.Boxes()[0].kind, fw::MsgKind::Error);
        // The caption is the application title in every language.
        EXPECT_EQ(backend.Boxes()[0].caption, "Setup Tool (KQ9)");
        EXPECT_EQ(backend.Boxes()[0].text, c.text);
    }
}

TEST_P(MainWindowTest, AnErrorInsideAnOperationGivesTheWindowBack) {
    SimulatorAt("C:\\FS");
    // An exception thrown while the support dialog is modal escapes the Support operation.
    backend.OnNextModal([](fw::TForm&) { throw fw::Exception("Broken"); });
    Then([] { MainF->Button_Support->UserClick(); });
    Start();
    ASSERT_EQ(backend.Boxes().size(), 1u);
    // The box shows the exception's message with a full stop added, and the window is given back:
    // busy cleared and buttons enabled.
    EXPECT_EQ(backend.Boxes()[0].text, "Broken.");
    EXPECT_FALSE(Flag_Busy);
    EXPECT_TRUE(MainF->Button_End->Enabled());
    ExpectOperationButtons(true);
}

// Names the two instances after the edition's year, for example FS2002.
INSTANTIATE_TEST_SUITE_P(Editions, MainWindowTest, ::testing::Values(&kMainWindow2002, &kMainWindow2004),
                         [](const auto& info) { return "FS" + std::to_string(info.param->year); });

} // namespace
