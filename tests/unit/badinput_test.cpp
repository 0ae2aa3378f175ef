// Bad input in scenery.cfg for the scenery buttons of both editions, through the headless
// backend: the odd files that real machines hold, large files and long lines, other line ends,
// sections of one name, 999 areas, Shift_JIS names. What a save could not give back whole is
// refused untouched; everything else keeps every line the run does not mean to change. The large
// files are generated here.
#include "env/Language.h"
#include "framework/headless/HeadlessBackend.h"
#include "platform/posix/CodePage.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"
#include "tests/support/SceneryButtonsFixture.h"
#include "tests/support/SceneryOracle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace scenery_boxes;

class BadInputTest : public SceneryButtonsFixture {};

// The odd files that real machines hold, through both buttons. What a save could not give back
// whole is refused before anything is touched, with no backup; every other file keeps every line
// that the run does not mean to change, as Windows' own reader reads the file.
TEST_P(BadInputTest, OddFilesThroughBothButtons) {
    const std::string mark = "\xEF\xBB\xBF";
    const auto utf16 = [](const std::string& ascii) {
        std::string wide;
        for (const char c : ascii)
            wide += std::string(1, c) + '\0';
        return wide;
    };
    const auto area = [](int number, const std::string& local, const std::string& layer) {
        char name[32];
        std::snprintf(name, sizeof name, "Area.%03d", number);
        return std::string("[") + name + "]\r\nLocal=" + local + "\r\nLayer=" + layer + "\r\n\r\n";
    };
    const std::string other = "Scenery\\Other";
    const std::string nulBefore = kStart + "[Area.001]\r\nTitle=A\r\nLocal=Scenery\\A\r\nLayer=1\r\nTitle2=x";
    const std::string unicode = " is saved as Unicode (UTF-16), so it cannot be rewritten without loss. Save it as "
                                "ANSI text (Notepad: Save As, Encoding \"ANSI\") and run again.";
    struct Case {
        const char* what;
        bool shiftJis;       // the Japanese code page
        std::string package; // the package folder's name
        std::string original;
        std::string refusal; // the update-error box's line, for a file that is refused
        std::string registered, deleted;
    };
    // Made per case: Local() depends on the package folder's name.
    const auto cases = [&]() -> std::vector<Case> {
        const std::string ours0 = Local(Rows()[0]);
        const std::string ours1 = Local(Rows()[1]);
        const std::string japaneseLocal0 = "..\\\x83\x68\x83\x89\\" + std::string(Rows()[0].folder); // ドラ
        const std::string otherJapanese = "..\\\x83\x48\x83\x89\\" + std::string(Rows()[0].folder);  // ォラ
        return {
            {"UTF-16 with its mark",
             false,
             "Pkg",
             "\xFF\xFE" + utf16(kStart + area(1, ours0, "1")),
             "\"" + config + "\"" + unicode,
             {},
             {}},
            {"UTF-16 without a mark",
             false,
             "Pkg",
             utf16(kStart),
             "\"" + config + "\" holds a NUL byte (at byte 1), so it cannot be rewritten without loss.",
             {},
             {}},
            {"a NUL in the middle",
             false,
             "Pkg",
             nulBefore + std::string(1, '\0') + "y\r\n[Area.002]\r\nLocal=Scenery\\B\r\nLayer=2\r\n",
             "\"" + config + "\" holds a NUL byte (at byte " + std::to_string(nulBefore.size()) +
                 "), so it cannot be rewritten without loss.",
             {},
             {}},
            // An ANSI program appended Shift_JIS (日本) to a marked file: no UTF-8 throughout.
            {"a UTF-8 mark, then Shift_JIS",
             true,
             "Pkg",
             mark + kStart + area(1, ours0, "1") + "[\x93\xfa\x96\x7b]\r\nk=v\r\n",
             "\"" + config + "\" starts with the UTF-8 byte-order mark but holds bytes that are not UTF-8 (at byte " +
                 std::to_string(mark.size() + kStart.size() + area(1, ours0, "1").size() + 1) +
                 "), so it cannot be rewritten without loss.",
             {},
             {}},
            {"a UTF-8 mark",
             false,
             "Pkg",
             mark + kStart + area(1, other, "1"),
             {},
             mark + kStart + area(1, other, "1") + NewSections(1, 1),
             mark + kStart + area(1, other, "1")},
            // Another add-on's area right after the package's, behind a header with a note after it.
            {"blanks and tabs around headers",
             false,
             "Pkg",
             kStart + "  [Area.001]\t\r\nLocal=" + ours0 +
                 "\r\nLayer=1\r\n \t[Area.002] ; another add-on\r\nLocal=" + other + "\r\nLayer=2\r\n",
             {},
             kStart + area(1, ours0, "1") + area(2, other, "2") + NewSections(2, 2, 1),
             kStart + area(2, other, "1")},
            {"Local values that differ in a second byte",
             true,
             "\x83\x68\x83\x89",
             kStart + area(1, otherJapanese, "1") + area(2, japaneseLocal0, "2"),
             {},
             kStart + area(1, otherJapanese, "1") + area(2, japaneseLocal0, "2") + NewSections(2, 2, 1),
             kStart + area(1, otherJapanese, "1")},
            // [注意ゾ: ゾ ends in the byte of "]", so the line is no header but a line of the area.
            {"a line whose last byte is that of ]",
             true,
             "Pkg",
             kStart + "[Area.001]\r\nLocal=" + ours0 + "\r\nLayer=1\r\n[\x92\x8d\x88\xd3\x83\x5d\r\n" +
                 area(2, other, "2"),
             {},
             kStart + "[Area.001]\r\nLocal=" + ours0 + "\r\nLayer=1\r\n[\x92\x8d\x88\xd3\x83\x5d\r\n\r\n" +
                 area(2, other, "2") + NewSections(2, 2, 1),
             kStart + area(2, other, "1")},
            {"a mixture",
             false,
             "Pkg",
             mark + "; a note\r[General]\rTitle=T\r\t[Area.001] \rLocal=" + ours1 +
                 "\rLayer=$2\r[Area.004]\rLocal=" + other + "\rLayer=3\r[Area.004]\rLocal=Scenery\\Twin\rLayer=1\r",
             {},
             mark + "\r\n" + kStart + area(1, ours1, "$2") + area(4, other, "3") + area(4, "Scenery\\Twin", "1") +
                 NewSection(5, Rows()[0], 4) + NewSections(5, 4, 2),
             mark + "\r\n" + kStart + area(4, other, "2") + area(4, "Scenery\\Twin", "1")},
        };
    };
    const std::size_t count = cases().size();
    for (std::size_t i = 0; i < count; ++i) {
        addonName = cases()[i].package; // the cases' Local values follow it
        addon = dir.Path(addonName);
        const Case c = cases()[i];
        codePage = c.shiftJis ? platform::posix::ShiftJisCodePage() : platform::posix::Utf8CodePage();
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Native(box));
        WriteBytes(config, c.original);
        GiveAllScenery();
        if (!c.refusal.empty()) {
            Register();
            ExpectBoxes({kRegisterQuestion, UpdateFailed(c.refusal)});
            Delete();
            ExpectBoxes({kDeleteQuestion, UpdateFailed(c.refusal)});
            EXPECT_TRUE(SameBytes(ReadBytes(config), c.original));
            EXPECT_EQ(Listing(), std::vector<std::string>{"scenery.cfg"});
            continue;
        }
        Register();
        ExpectBoxes({kRegisterQuestion, kRegisterDone});
        EXPECT_TRUE(SameBytes(ReadBytes(config), c.registered));
        EXPECT_TRUE(SameBytes(ReadBytes(backup), c.original));
        DeleteAll();
        ExpectBoxes(DeleteAllBoxes());
        EXPECT_TRUE(SameBytes(ReadBytes(config), c.deleted));
        EXPECT_TRUE(SameBytes(ReadBytes(backup), c.registered));
    }
}

// 20 MB: a large section of other scenery and the package's areas; nothing is lost.
TEST_P(BadInputTest, TwentyMegabyteFile) {
    std::string original = kStart + "[Big]\r\n";
    original.reserve(21u << 20);
    char line[64];
    for (int i = 0; original.size() < (20u << 20); ++i) {
        std::snprintf(line, sizeof line, "Entry%07d=some value of scenery %07d\r\n", i, i);
        original += line;
    }
    original += "\r\n" + AreaSection(7, "Other", "Scenery\\Other", 3);
    RoundTrip(original, Saved(original) + NewSections(7, 3));
    EXPECT_TRUE(SameBytes(ReadBytes(config), Saved(original)));
}

// Lines of 1 MB: a title, a line without "=", a section name and a Local of that length survive
// both runs unchanged.
TEST_P(BadInputTest, LinesOfOneMegabyte) {
    const std::string mega(1u << 20, 'M');
    const std::string original = kStart + "[" + mega + "]\r\n" + mega + "\r\nKey=" + mega + "\r\n\r\n" +
                                 "[Area.001]\r\nTitle=" + mega + "\r\nLocal=" + mega + "\r\nLayer=1\r\n" + mega +
                                 "\r\n";
    RoundTrip(original, Saved(original) + NewSections(1, 1));
    EXPECT_TRUE(SameBytes(ReadBytes(config), Saved(original)));
}

// CR alone ends lines: the areas are found (a listed one is not added again) and the file is
// rewritten with CR LF.
TEST_P(BadInputTest, CarriageReturnLineEndsOnly) {
    const std::string original = "[General]\rTitle=T\r\r[Area.001]\rTitle=" + std::string(Rows()[0].title) +
                                 "\rLocal=" + Local(Rows()[0]) +
                                 "\rActive=FALSE\rLayer=1\r\r[Area.004]\rLocal=X\rLayer=9\r";
    WriteBytes(config, original);
    GiveAllScenery();
    Register();
    ExpectBoxes({kRegisterQuestion, kRegisterDone});
    std::string added;
    for (std::size_t i = 1; i < Rows().size(); ++i)
        added += AreaSection(4 + static_cast<int>(i), Rows()[i].title, Local(Rows()[i]), 9 + static_cast<int>(i));
    EXPECT_TRUE(SameBytes(ReadBytes(config), Saved(original) + added));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), original));
    DeleteAll();
    ExpectBoxes(DeleteAllBoxes());
    // The layers above each removed area move down; the other area ends at 9 - 1.
    EXPECT_TRUE(SameBytes(ReadBytes(config), "[General]\r\nTitle=T\r\n\r\n[Area.004]\r\nLocal=X\r\nLayer=8\r\n\r\n"));
}

// Two sections of one name are two areas: the package's area in the second is found (nothing is
// added for it) and removed, and every other section is kept and relayered once.
TEST_P(BadInputTest, DuplicateSectionNames) {
    const std::string general2 = "[General]\r\nTitle=Second\r\n\r\n";
    const std::string other = "[Area.001]\r\nLocal=Scenery\\Other\r\nLayer=1\r\n\r\n";
    const std::string original = kStart + general2 + other + "[Area.001]\r\nLocal=" + Local(Rows()[0]) +
                                 "\r\nLayer=5\r\n\r\n" + "[Area.001]\r\nLocal=Scenery\\Third\r\nLayer=6\r\n\r\n";
    const std::string registered = original + NewSections(1, 6, 1);
    WriteBytes(config, original);
    GiveAllScenery();
    Register();
    ExpectBoxes({kRegisterQuestion, kRegisterDone});
    EXPECT_TRUE(SameBytes(ReadBytes(config), registered));
    DeleteAll();
    ExpectBoxes(DeleteAllBoxes());
    EXPECT_TRUE(SameBytes(ReadBytes(config),
                          kStart + general2 + other + "[Area.001]\r\nLocal=Scenery\\Third\r\nLayer=5\r\n\r\n"));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), registered));
}

// 999 area sections with the package's areas in the middle: deleting them closes the layer gap;
// registering again finds Area.999 in use and warns with every title, without the completion box.
TEST_P(BadInputTest, NineHundredNinetyNineAreaSections) {
    const int first = 500;
    const int count = static_cast<int>(Rows().size());
    auto build = [&](bool withPackage) {
        std::string text = kStart;
        for (int n = 1; n <= 999; ++n) {
            const bool package = n >= first && n < first + count;
            if (package && !withPackage)
                continue;
            const int layer = withPackage || n < first ? n : n - count;
            text += package ? AreaSection(n, Rows()[static_cast<std::size_t>(n - first)].title,
                                          Local(Rows()[static_cast<std::size_t>(n - first)]), layer)
                            : AreaSection(n, "Other " + std::to_string(n), "Scenery\\" + std::to_string(n), layer);
        }
        return text;
    };
    const std::string original = build(true);
    WriteBytes(config, original);
    GiveAllScenery();
    DeleteAll();
    ExpectBoxes(DeleteAllBoxes());
    const std::string deleted = build(false);
    EXPECT_TRUE(SameBytes(ReadBytes(config), deleted));

    Register();
    std::string titles;
    for (const test::Area& row : Rows())
        titles += std::string(titles.empty() ? "" : "\n") + row.title;
    ExpectBoxes({kRegisterQuestion, NoFreeNumber(titles)});
    EXPECT_TRUE(SameBytes(ReadBytes(config), deleted));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), deleted));
}

// Shift_JIS bytes in titles, section names and paths (trail bytes that are "\" or letters among
// them) are kept byte for byte; the package folder itself may have such a name.
TEST_P(BadInputTest, ShiftJisTitlesAndPaths) {
    addonName = "\x83\x5c\x83\x74\x83\x67"; // ソフト: the first trail byte is "\"
    addon = dir.Path(addonName);
    const std::string original = kStart + "[\x93\xfa\x96\x7b]\r\nTitle=\x95\x5c\x8e\xa6\r\n\r\n" +
                                 "[Area.001]\r\nTitle=\x93\x8c\x8b\x9e \x83\x41\x83\x61\r\nLocal=Scenery\\\x95\x5c\r\n"
                                 "Layer=1\r\n\r\n";
    RoundTrip(original, original + NewSections(1, 1));
    EXPECT_TRUE(SameBytes(ReadBytes(config), original));
}

INSTANTIATE_TEST_SUITE_P(Editions, BadInputTest, ::testing::Values(&kScenery2002, &kScenery2004),
                         [](const ::testing::TestParamInfo<const SceneryEdition*>& info) {
                             return info.param->SaveNewScenery ? std::string("FS2004") : std::string("FS2002");
                         });

} // namespace
