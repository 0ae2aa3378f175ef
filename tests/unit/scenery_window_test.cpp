// The scenery buttons of the main window run the register and delete flows between the two busy
// toggles.
#include "app/Edition.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "env/Language.h"
#include "framework/headless/HeadlessBackend.h"
#include "tests/support/Areas.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using platform::RegRoot;

// Each instance runs the whole program for one main-window edition, FS2002 or FS2004.
class SceneryWindowTest : public ::testing::TestWithParam<const MainWindowEdition*> {};

TEST_P(SceneryWindowTest, ButtonsRunTheFlowsWhileBusy) {
    const MainWindowEdition& edition = *GetParam();
    // Flag_Busy is global state that another test may have left set.
    Flag_Busy = false;
    test::TempDir dir;
    const std::string config = dir.Path("FS9\\scenery.cfg");
    test::WriteBytes(config, "[General]\r\nTitle=T\r\n\r\n");
    // One .bgl goes into each area's Scenery folder, so every area of the edition counts as
    // present.
    for (const test::Area& area : test::AreasOf(edition.year))
        test::WriteBytes(dir.Path("Pkg\\") + area.folder + "\\Scenery\\a.bgl", "");

    test::FakeRegistry registry;
    test::FakeSystem system;
    // The package path and the simulator's EXE Path are put in the fake registry. The EXE Path
    // goes under version 9.0 when fsIndex is 0 and under 8.0 otherwise.
    registry.SetText(RegRoot::LocalMachine, "Software\\Vellmora\\PRQ_DL\\Pellarin2", "Path", dir.Path("Pkg"));
    registry.SetText(RegRoot::LocalMachine,
                     std::string("Software\\Microsoft\\Microsoft Games\\Flight Simulator\\") +
                         (edition.fsIndex == 0 ? "9.0" : "8.0"),
                     "EXE Path", dir.Path("FS9\\"));

    fw::HeadlessBackend backend;
    // For each question answered, this records whether the run was busy at that moment: Flag_Busy
    // set and both the Exit and the register buttons disabled.
    std::vector<bool> busyAtQuestion;
    const auto answerYes = [&](const fw::HeadlessBackend::Box&) {
        busyAtQuestion.push_back(Flag_Busy && !MainF->Button_End->Enabled() && !MainF->Button_ScnAdd->Enabled());
        return fw::MsgResult::Yes;
    };
    // The posted tasks run in order. The first queues the Yes for the register question before
    // clicking, so the box finds its answer waiting.
    backend.Post([&] {
        backend.AnswerNextBox(answerYes);
        MainF->Button_ScnAdd->UserClick();
    });
    // Once registering is done, the busy state must be cleared and the config must hold the
    // package's area. Then one Yes is queued for the delete question, plus one more for FS2004's
    // question about keeping AFCAD2.
    backend.Post([&] {
        EXPECT_FALSE(Flag_Busy);
        EXPECT_TRUE(MainF->Button_ScnDel->Enabled());
        EXPECT_NE(test::ReadBytes(config).find("Vellmora - ROKJ"), std::string::npos);
        backend.AnswerNextBox(answerYes);
        if (edition.scenery.AskKeepAfcad2)
            backend.AnswerNextBox(answerYes); // keep the AFCAD2 area
        MainF->Button_ScnDel->UserClick();
    });
    fw::TApplication app(backend);
    // The registry and the system are fakes, but files and the INI reader are real and read from
    // the temporary folder.
    RunProgram(app, MainContext{edition, registry, system, platform::RealFiles(), platform::RealIniReader(),
                                platform::SystemCodePage()});

    const bool is2004 = edition.scenery.AskKeepAfcad2;
    std::vector<std::string> texts;
    for (const auto& box : backend.Boxes())
        texts.push_back(box.text);
    std::vector<std::string> expected{"May I register the scenery library?",
                                      "Registering the scerery library was completed.",
                                      "May I delete the scenery from your scenery library?"};
    if (is2004)
        expected.push_back("Do you save the scenery area \"Vellmora - AFCAD2\"?\n(If you keep using other "
                           "\"Ambrello\" series,you have to choose \"Yes\".)");
    expected.push_back("Deletion from the scenery library was completed.");
    EXPECT_EQ(texts, expected);
    // Two questions for FS2002 and three for FS2004, each asked while busy.
    EXPECT_EQ(busyAtQuestion, std::vector<bool>(is2004 ? 3 : 2, true));
    EXPECT_FALSE(Flag_Busy);
    // What stays is the AFCAD2 area the user kept (FS2004), or nothing of the package.
    EXPECT_EQ(test::ReadBytes(config).find("Vellmora - ROKJ"), std::string::npos);
    // The AFCAD2 area stays only where the user was asked and answered Yes, that is FS2004.
    EXPECT_EQ(test::ReadBytes(config).find("Vellmora - AFCAD2") != std::string::npos, is2004);
    // Only FS2004's run writes the NewScenery.CFG copy.
    EXPECT_EQ(test::Exists(dir.Path("FS9\\NewScenery.CFG")), is2004);
}

// Each instance is named after its edition's year, for example FS2004.
INSTANTIATE_TEST_SUITE_P(Editions, SceneryWindowTest, ::testing::Values(&kMainWindow2002, &kMainWindow2004),
                         [](const ::testing::TestParamInfo<const MainWindowEdition*>& info) {
                             return "FS" + std::to_string(info.param->year);
                         });

} // namespace
