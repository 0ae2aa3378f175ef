// Double-byte characters under the Japanese code page 932, which Wine takes from the Unix locale:
// tools/e2e-wine.sh runs the Cp932/* scenarios in a second pass with LANG=ja_JP.UTF-8 (and
// QUILLET_E2E_CP932=1, which makes any other code page a failure); elsewhere they are skipped.
// The second byte of a double-byte character is never a letter to fold, a "]" or a "\": two
// Local values that differ only in such a byte (ド 83 68, ォ 83 48) are two areas, a line
// "[注意ゾ" (ゾ ends in the byte of "]") is no header, and a package folder "ソフトド表" (ソ and 表
// end in the byte of "\") is used whole. Windows' reader trims the same white space as under
// code page 1252.
#include "Scenario.h"
#include "tests/support/IniSpace.h"
#include "tests/support/SceneryTexts.h"

#include <cstdlib>

namespace e2e {
namespace {

using namespace robot;

class ShiftJisTest : public EditionScenario {
protected:
    void SetUp() override {
        if (GetACP() != 932) {
            if (std::getenv("QUILLET_E2E_CP932"))
                FAIL() << "the code page is " << GetACP() << ", not 932: is the locale ja_JP.UTF-8 generated "
                       << "(locale-gen) and LANG=ja_JP.UTF-8 set for wine?";
            GTEST_SKIP() << "needs code page 932: run under LANG=ja_JP.UTF-8 (tools/e2e-wine.sh does)";
        }
        Scenario::SetUp();
    }
};

TEST_P(ShiftJisTest, SecondBytesAreNeverLettersBracketsOrBackslashes) {
    // The bytes the scenario relies on.
    ASSERT_EQ(ToAnsi("ソフトド表"), "\x83\x5c\x83\x74\x83\x67\x83\x68\x95\x5c");
    ASSERT_EQ(ToAnsi("ソフトォ表"), "\x83\x5c\x83\x74\x83\x67\x83\x48\x95\x5c");
    ASSERT_EQ(ToAnsi("[注意ゾ"), "[\x92\x8d\x88\xd3\x83\x5d");

    const SceneryBoxes boxes = ExpectedSceneryBoxes(Lang());
    const std::string sim = MakeSimulatorFolder(Year());
    const std::string cfg = files::Join(sim, "scenery.cfg");
    SetFsPath(Year(), sim);
    SetAddonPath(ToAnsi(MakePackageFolder("ソフトド表")) + "\\");

    const std::string ours = ToAnsi("..\\ソフトド表\\"), theirs = ToAnsi("..\\ソフトォ表\\");
    const std::string general = ToAnsi("[General]\r\nTitle=日本語のシーナリー\r\n\r\n");
    const std::string other = ToAnsi("[Area.001]\r\nTitle=別のアドオン\r\nLocal=") + theirs +
                              "Addon Scenery\\Vellmora\\ROKJ\r\nLayer=1\r\n\r\n";
    const std::string rjot = "[Area.002]\r\nTitle=Vellmora - RJOT\r\nLocal=" + ours +
                             "Addon Scenery\\Vellmora\\RJOT\r\nLayer=2\r\n" + ToAnsi("[注意ゾ") + "\r\n\r\n";
    const auto after = [](int layer) {
        return ToAnsi("[Area.003]\r\nTitle=後のアドオン\r\nLocal=Scenery\\後\r\nLayer=") + std::to_string(layer) +
               "\r\n\r\n";
    };
    const std::string original = general + other + rjot + after(3);
    files::WriteFile(cfg, original);

    App& app = Open();
    app.Control(app.Ids().scnAdd).PostClick();
    Next(app, BoxKind::Question, boxes.registerQuestion, IDYES);
    Next(app, BoxKind::Information, boxes.registerDone, IDOK);
    app.ExpectNoBox();
    // Our ROKJ area is not the other add-on's: it is appended; RJOT is there already.
    const std::string registered = original + Appended(Year(), 3, 3, ours, "RJOT");
    EXPECT_TRUE(files::HasBytes(cfg, registered));
    const std::string view = ToAnsi("[General] Title=日本語のシーナリー\n[Area.001] Title=別のアドオン Local=") +
                             theirs + "Addon Scenery\\Vellmora\\ROKJ Layer=1\n";
    const auto afterView = [](int layer) {
        return ToAnsi("[Area.003] Title=後のアドオン Local=Scenery\\後 Layer=") + std::to_string(layer) + "\n";
    };
    EXPECT_EQ(profile::View(cfg, {"Title", "Local", "Layer"}),
              view + "[Area.002] Title=Vellmora - RJOT Local=" + ours + "Addon Scenery\\Vellmora\\RJOT Layer=2\n" +
                  afterView(3) + AppendedView(Year(), 3, 3, ours, "RJOT"));

    // The package's areas go, the line after RJOT's with them; the other add-ons' areas stay.
    app.Control(app.Ids().scnDel).PostClick();
    Next(app, BoxKind::Question, boxes.deleteQuestion, IDYES);
    if (Year() == 2004)
        Next(app, BoxKind::Question, boxes.keepAfcad2, IDNO);
    Next(app, BoxKind::Information, boxes.deleteDone, IDOK);
    app.ExpectNoBox();
    EXPECT_TRUE(files::HasBytes(cfg, general + other + after(2)));
    EXPECT_EQ(profile::View(cfg, {"Title", "Local", "Layer"}), view + afterView(2));
}

// Windows' reader under code page 932 trims the programs' white space around a header and its
// name, as it does under 1252, and not the ideographic space (81 40).
TEST_P(ShiftJisTest, WindowsReaderTrimsTheSameWhiteSpace) {
    const std::string ini = files::Join(kRoot, "reader.ini");
    const std::string name = ToAnsi("日本語");
    for (const char c : test::kIniSpace) {
        if (c == '\r')
            continue; // it ends the line
        SCOPED_TRACE(static_cast<int>(c));
        files::WriteFile(ini, std::string("[A]\r\nK=1\r\n") + c + "[" + c + name + c + "]" + c + "\r\nK=2\r\n");
        EXPECT_EQ(profile::Sections(ini), (std::vector<std::string>{"A", name}));
    }
    const std::string space = ToAnsi("\u3000");
    ASSERT_EQ(space, "\x81\x40");
    files::WriteFile(ini, "[A]\r\nK=1\r\n" + space + "[B]\r\n[" + space + name + space + "]\r\nK=2\r\n");
    EXPECT_EQ(profile::Sections(ini), (std::vector<std::string>{"A", space + name + space}));
}

INSTANTIATE_TEST_SUITE_P(Cp932, ShiftJisTest,
                         ::testing::Values(EditionLanguage{2002, Language::Japanese},
                                           EditionLanguage{2004, Language::English}),
                         EditionLanguageName);

} // namespace
} // namespace e2e
