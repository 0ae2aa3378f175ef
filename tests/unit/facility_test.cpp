// The facility procedures of the FS2002 edition: the airport dialog, the question, the
// installer's parameters and whether it may start, and the main window's facility buttons.
#include "app/Edition.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "tests/support/FacilityFixture.h"
#include "ui/Unit3.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace facility_fixture;

TEST_F(FacilityTest, VerbAndClearedFlagsReachTheDialog) {
    struct Case {
        FacilityMode mode;
        bool japanese;
        const char* verb;
    };
    const Case cases[] = {{FacilityMode::Register, true, "登録"},
                          {FacilityMode::Restore, true, "復元"},
                          {FacilityMode::Register, false, "registers"},
                          {FacilityMode::Restore, false, "restores"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        Language(c.japanese);
        AFD_DATA.Select.fill(true);
        AFD_DATA.Verb = "stale";
        std::string verb;
        std::array<bool, kAirportCount> flags{};
        flags.fill(true);
        backend.OnNextModal([&](fw::TForm& shown) {
            verb = AFD_DATA.Verb;
            flags = AFD_DATA.Select;
            static_cast<TForm2&>(shown).Button_Cancel->UserClick();
        });
        Run(c.mode);
        EXPECT_EQ(verb, c.verb);
        EXPECT_EQ(flags, (std::array<bool, kAirportCount>{}));
    }
}

// The dialog worked from the keyboard alone, one show after another: each start of the installer
// carries exactly the airports pressed in that show, whatever the show before left.
TEST_F(FacilityTest, KeyboardChoicesReachTheInstallerOnEveryShow) {
    Facility("original");
    using fw::ListKey;
    const auto keys = [this](std::function<void(fw::TCheckListBox&)> user) {
        backend.OnNextModal([user = std::move(user)](fw::TForm& shown) {
            auto& d = static_cast<TForm2&>(shown);
            user(*d.Check_Airport);
            d.Button_OK->UserClick();
        });
        Answer(fw::MsgResult::Yes);
    };
    // Restore RJAF: Home, Down three times, Space.
    keys([](fw::TCheckListBox& list) {
        list.UserKey(ListKey::Home);
        for (int i = 0; i < 3; ++i)
            list.UserKey(ListKey::Down);
        list.UserToggleHighlighted();
    });
    Run(FacilityMode::Restore);
    // Register RJSA: Home, Space.
    keys([](fw::TCheckListBox& list) {
        list.UserKey(ListKey::Home);
        list.UserToggleHighlighted();
    });
    Run(FacilityMode::Register);
    // All six one by one, begun with each key that reaches the first item.
    for (const ListKey first : {ListKey::Down, ListKey::Home, ListKey::PageUp}) {
        keys([first](fw::TCheckListBox& list) {
            list.UserKey(first);
            list.UserToggleHighlighted();
            for (int i = 1; i < list.Count(); ++i) {
                list.UserKey(ListKey::Down);
                list.UserToggleHighlighted();
            }
            list.UserKey(ListKey::Up); // ends on RJOT
        });
        Run(FacilityMode::Register);
    }
    std::vector<std::string> parameters;
    for (const auto& start : system.starts)
        parameters.push_back(start.parameters);
    const std::string all = "New\\AFCAD1_RJSA.TXT New\\AFCAD1_RJSK.TXT New\\AFCAD1_RJSN.TXT New\\AFCAD1_RJAF.TXT "
                            "New\\AFCAD1_RJOT.TXT New\\AFCAD1_ROKJ.TXT";
    EXPECT_EQ(parameters, (std::vector<std::string>{"Org\\RJAF.TXT", "New\\AFCAD1_RJSA.TXT", all, all, all}));
    EXPECT_TRUE(backend.Faults().empty());
}

TEST_F(FacilityTest, CancelOrCloseTouchesNothing) {
    Facility("original");
    for (FacilityMode mode : kModes) {
        backend.OnNextModal([](fw::TForm& shown) {
            static_cast<TForm2&>(shown).Check_All->UserClick();
            static_cast<TForm2&>(shown).Button_Cancel->UserClick();
        });
        Run(mode);
        backend.OnNextModal([](fw::TForm& shown) {
            static_cast<TForm2&>(shown).Check_All->UserClick();
            shown.UserClose();
        });
        Run(mode);
    }
    ExpectBoxes({});
    ExpectNoCopies();
    EXPECT_TRUE(system.starts.empty());
    EXPECT_EQ(backend.ModalShows(), 4);
}

TEST_F(FacilityTest, NoTouchesNothing) {
    Facility("original");
    for (FacilityMode mode : kModes) {
        backend.ClearBoxes();
        UserChecks(kAllAirports);
        Answer(fw::MsgResult::No);
        Run(mode);
        ExpectBoxes({BoxesOf(mode, false).question});
    }
    ExpectNoCopies();
    EXPECT_TRUE(system.starts.empty());
}

TEST_F(FacilityTest, NothingChosenAsksThenWarns) {
    Facility("original");
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        RunChoosing(mode, {});
        ExpectBoxes({boxes.question, boxes.nothingChosen});
    });
    ExpectNoCopies();
    EXPECT_TRUE(system.starts.empty());
}

TEST_F(FacilityTest, ParameterTextListsTheChosenFilesInIndexOrder) {
    struct Case {
        FacilityMode mode;
        std::vector<int> clicks;
        const char* parameters;
    };
    const Case cases[] = {
        {FacilityMode::Register,
         {0, 1, 2, 3, 4, 5},
         "New\\AFCAD1_RJSA.TXT New\\AFCAD1_RJSK.TXT New\\AFCAD1_RJSN.TXT New\\AFCAD1_RJAF.TXT "
         "New\\AFCAD1_RJOT.TXT New\\AFCAD1_ROKJ.TXT"},
        {FacilityMode::Restore,
         {5, 4, 3, 2, 1, 0},
         "Org\\RJSA.TXT Org\\RJSK.TXT Org\\RJSN.TXT Org\\RJAF.TXT Org\\RJOT.TXT Org\\ROKJ.TXT"},
        {FacilityMode::Restore, {3}, "Org\\RJAF.TXT"},
        {FacilityMode::Register, {3}, "New\\AFCAD1_RJAF.TXT"},
        {FacilityMode::Register, {5, 0}, "New\\AFCAD1_RJSA.TXT New\\AFCAD1_ROKJ.TXT"},
        {FacilityMode::Restore, {1, 2, 2}, "Org\\RJSK.TXT"},
    };
    Facility("original");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        system.starts.clear();
        RunChoosing(c.mode, c.clicks);
        ASSERT_EQ(system.starts.size(), 1u);
        // By its full path in the program's folder, which is also its working folder.
        EXPECT_EQ(system.starts[0].path, "C:\\Games\\Quillet\\Fadrillo.exe");
        EXPECT_EQ(system.starts[0].parameters, c.parameters);
        EXPECT_EQ(system.starts[0].folder, "C:\\Games\\Quillet");
    }
    // The longest texts: 119 characters in registration, 77 in restoration.
    EXPECT_EQ(std::string(cases[0].parameters).size(), 119u);
    EXPECT_EQ(std::string(cases[1].parameters).size(), 77u);
}

// While the installer beside the program still runs, whoever started it, it may be writing the
// facility file: a further run copies nothing and starts nothing, and says why before the dialog.
TEST_F(FacilityTest, InstallerStillRunningStopsTheNextRun) {
    Facility("original");
    system.running = true;
    for (const auto& lang : kLanguages) {
        Language(lang.japanese);
        backend.ClearBoxes();
        for (FacilityMode mode : kModes)
            Run(mode);
        const Box still = BoxesOf(FacilityMode::Register, lang.japanese).stillRunning;
        ExpectBoxes({still, still});
    }
    EXPECT_EQ(backend.ModalShows(), 0);
    ExpectNoCopies();
    EXPECT_TRUE(system.starts.empty());
    // The installer of the program's folder, by its full path, as it would be started.
    EXPECT_EQ(system.runningAsked, std::vector<std::string>(4, "C:\\Games\\Quillet\\Fadrillo.exe"));
    system.running = false;
    RunChoosing(FacilityMode::Register, {0});
    EXPECT_EQ(system.starts.size(), 1u);
}

// The main window's facility buttons run a whole procedure between their two busy toggles.
TEST_F(FacilityTest, MainWindowButtonsRunTheProcedureWhileBusy) {
    test::FakeRegistry registry;
    registry.SetText(platform::RegRoot::LocalMachine, "Software\\Vellmora\\PRQ_DL\\Pellarin2", "Path", "D:\\Pkg");
    registry.SetText(platform::RegRoot::LocalMachine, "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0",
                     "EXE Path", sim.Path() + "\\");
    Flag_Busy = false;
    platform::IniReaderModel reader(files, codePage);
    app.CreateForm(MainF, MainContext{kMainWindow2002, registry, system, files, reader, codePage});
    MainF->Facility()->CreateAirportDialog();
    Facility("original");
    for (FacilityMode mode : kModes) {
        bool busy = false;
        bool buttonEnabled = true;
        backend.OnNextModal([&](fw::TForm& shown) {
            busy = Flag_Busy;
            buttonEnabled = MainF->Button_AfdAdd->Enabled() || MainF->Button_AfdRes->Enabled();
            auto& d = static_cast<TForm2&>(shown);
            d.Check_Airport->UserClickItem(3, true);
            d.Button_OK->UserClick();
        });
        Answer(fw::MsgResult::Yes);
        (mode == FacilityMode::Register ? MainF->Button_AfdAdd : MainF->Button_AfdRes)->UserClick();
        EXPECT_TRUE(busy);
        EXPECT_FALSE(buttonEnabled);
        EXPECT_FALSE(Flag_Busy);
        EXPECT_TRUE(MainF->Button_AfdAdd->Enabled());
        EXPECT_TRUE(MainF->Button_End->Enabled());
    }
    ASSERT_EQ(system.starts.size(), 2u);
    EXPECT_EQ(system.starts[0].parameters, "New\\AFCAD1_RJAF.TXT");
    EXPECT_EQ(system.starts[1].parameters, "Org\\RJAF.TXT");
    EXPECT_EQ(test::ReadBytes(Org()), "original");
}

// The dialog is created after the main window, which has chosen the language, and before the
// support dialog.
TEST(AirportDialogStartup, CreatedBetweenTheMainWindowAndTheSupportDialog) {
    for (const bool japanese : {true, false}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        fw::HeadlessBackend backend;
        fw::TApplication app(backend);
        test::FakeRegistry registry;
        test::FakeSystem system;
        registry.SetText(platform::RegRoot::LocalMachine, "Software\\Vellmora\\PRQ_DL\\Pellarin2", "Path", "D:\\Pkg");
        if (japanese)
            registry.SetText(platform::RegRoot::CurrentUser, "Control Panel\\International", "Locale", "00000411");
        MainF = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
        // The FS2002 edition's facility subsystem, noting what exists when the dialog is made.
        struct Procedures : FacilityProcedures {
            using FacilityProcedures::FacilityProcedures;
            void CreateAirportDialog() override {
                mainFirst = MainF != nullptr;
                supportLater = Form3 == nullptr;
                FacilityProcedures::CreateAirportDialog();
            }
            bool mainFirst = false;
            bool supportLater = false;
        };
        MainWindowEdition edition = kMainWindow2002;
        edition.facility = [](fw::TApplication& a, platform::System& s, platform::FileSystem& f,
                              platform::CodePage c) -> std::unique_ptr<FacilitySubsystem> {
            return std::make_unique<Procedures>(a, s, f, c);
        };
        RunProgram(app, MainContext{edition, registry, system, platform::RealFiles(), platform::RealIniReader(),
                                    platform::SystemCodePage()});
        const auto& procedures = static_cast<const Procedures&>(*MainF->Facility());
        const bool mainFirst = procedures.mainFirst;
        const bool supportLater = procedures.supportLater;
        EXPECT_TRUE(mainFirst);
        EXPECT_TRUE(supportLater);
        ASSERT_NE(Form2, nullptr);
        EXPECT_NE(Form3, nullptr);
        EXPECT_EQ(Form2->Caption(),
                  expected::ExpectedDialog(japanese ? expected::Language::Japanese : expected::Language::English,
                                           expected::Mode::Register)
                      .caption);
        EXPECT_EQ(app.MainForm(), MainF);
        EXPECT_FALSE(Form2->Visible());
    }
    MainF = nullptr; // the forms went with their application
    Form2 = nullptr;
    Form3 = nullptr;
}

// The user starts the installer by hand while the run's question is open (or the airport dialog):
// the run must find it before it copies the facility file that the installer is writing.
TEST_F(FacilityTest, InstallerStartedWhileTheQuestionIsOpenIsFound) {
    Facility("original");
    for (FacilityMode mode : kModes) {
        system.running = false;
        UserChecks({0});
        backend.AnswerNextBox([this](const Box&) {
            system.running = true;
            return fw::MsgResult::Yes;
        });
        Run(mode);
    }
    EXPECT_TRUE(system.starts.empty()) << system.starts.size() << " installers started beside the running one";
    ExpectNoCopies();
}

} // namespace
