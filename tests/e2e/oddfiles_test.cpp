// scenery.cfg files as real machines hold them, through both scenery buttons. Files a save would
// not give back whole (UTF-16 with or without its mark, a NUL byte) are refused before anything
// is touched, as is a run that meets a Layer that is no number. The others (a UTF-8 byte-order mark, the white space
// Windows' reader trims around headers, DOS end-of-file marks, two sections of one name, all of it at once) are
// registered into and deleted from; each saved file is compared byte for byte, and Windows' own INI reader must see in
// it the sections and values the run meant: other add-ons' areas with their Local and Layer, the package's areas there
// or gone.
#include "Scenario.h"
#include "tests/support/IniReaderCases.h"
#include "tests/support/IniSpace.h"
#include "tests/support/SceneryTexts.h"

namespace e2e {
namespace {

using namespace robot;

const std::string kMark = "\xEF\xBB\xBF"; // UTF-8 byte-order mark

using ini_cases::Utf16;

// Windows' reader on the file, with the keys the scenarios care about.
std::string WindowsView(const std::string& path) {
    return profile::View(path, {"Title", "Local", "Layer"});
}

class OddFileTest : public EditionScenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        boxes = ExpectedSceneryBoxes(GetParam().language);
        // A package folder whose name the files spell in the code page or in UTF-8.
        sim = MakeSimulatorFolder(Year());
        cfg = files::Join(sim, "scenery.cfg");
        SetFsPath(Year(), sim);
        SetAddonPath(ToAnsi(MakePackageFolder("Café")) + "\\");
        SetJapanese(GetParam().language == Language::Japanese);
    }
    // One press of a scenery button answered with Yes, up to the box `result`.
    void Run(App& app, bool registering, BoxKind kind, const BoxTexts& result) {
        app.Control(registering ? app.Ids().scnAdd : app.Ids().scnDel).PostClick();
        Next(app, BoxKind::Question, registering ? boxes.registerQuestion : boxes.deleteQuestion, IDYES);
        if (!registering && Year() == 2004 && kind == BoxKind::Information)
            Next(app, BoxKind::Question, boxes.keepAfcad2, IDNO);
        Next(app, kind, result, IDOK);
        app.ExpectNoBox();
    }

    // Where the NUL refusal says the byte is: the Japanese words count the bytes from 1, the
    // English ones give the offset.
    std::string NulPlace(std::size_t offset) const {
        return std::to_string(Lang() == Language::Japanese ? offset + 1 : offset);
    }

    SceneryBoxes boxes;
    std::string sim, cfg;
};

// Refused before the backup or anything else is touched, by both buttons: the box says what was
// found and that nothing was changed. A Layer that is no number stops the run as well.
TEST_P(OddFileTest, FilesThatCannotBeRewrittenAreRefusedUntouched) {
    const std::string text = "[General]\r\nTitle=T\r\n\r\n[Area.001]\r\nLocal=A\r\nLayer=1\r\n";
    const std::string nul = text + "Title=x" + std::string(1, '\0') + "y\r\n[Area.002]\r\nLocal=B\r\n";
    const struct {
        const char* what;
        std::string bytes, fact;
    } cases[] = {
        {"UTF-16 with its mark", "\xFF\xFE" + Utf16(text, false), Fill(boxes.utf16, cfg)},
        {"UTF-16, big-endian, with its mark", "\xFE\xFF" + Utf16(text, true), Fill(boxes.utf16, cfg)},
        {"UTF-16 without a mark", Utf16(text, false), Fill(boxes.holdsNul, {cfg, NulPlace(1)})},
        {"a NUL in the middle", nul, Fill(boxes.holdsNul, {cfg, NulPlace(nul.find('\0'))})},
        // The package's own area: the delete reads its layer too.
        {"a Layer that is no number",
         "[General]\r\nTitle=T\r\n\r\n[Area.001]\r\nTitle=Vellmora - ROKJ\r\nLocal=" + ToAnsi("..\\Café\\") +
             "Addon Scenery\\Vellmora\\ROKJ\r\nLayer=top\r\n",
         Fill(boxes.badLayer, {"Area.001", "top"})},
    };
    App& app = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files::WriteFile(cfg, c.bytes);
        for (const bool registering : {true, false})
            Run(app, registering, BoxKind::Error, Stopped(boxes, c.fact));
        EXPECT_TRUE(files::HasBytes(cfg, c.bytes));
        EXPECT_EQ(files::List(sim), std::vector<std::string>{"scenery.cfg"});
    }
}

TEST_P(OddFileTest, RegisterAndDeleteAsWindowsReadsTheFile) {
    const int year = Year();
    // Local of the package's areas as the files spell it, and as Windows' reader gives it.
    const std::string utf8Base = "..\\Café\\", ansiBase = ToAnsi(utf8Base);
    const std::string rokj = "Addon Scenery\\Vellmora\\ROKJ";
    const struct {
        const char* what;
        std::string original, registered, deleted;
        std::string registeredView, deletedView; // Windows' reader on the saved files
    } cases[] = {
        {"a UTF-8 byte-order mark: kept, and what the program writes is UTF-8",
         kMark + "[General]\r\nTitle=Café "
                 "library\r\n\r\n[Area.001]\r\nTitle=Other\r\nLocal=Scenery\\Other\r\nLayer=1\r\n\r\n",
         kMark +
             "[General]\r\nTitle=Café "
             "library\r\n\r\n[Area.001]\r\nTitle=Other\r\nLocal=Scenery\\Other\r\nLayer=1\r\n\r\n" +
             Appended(year, 1, 1, utf8Base),
         kMark + "[General]\r\nTitle=Café "
                 "library\r\n\r\n[Area.001]\r\nTitle=Other\r\nLocal=Scenery\\Other\r\nLayer=1\r\n\r\n",
         "[General] Title=" + ToAnsi("Café") + " library\n[Area.001] Title=Other Local=Scenery\\Other Layer=1\n" +
             AppendedView(year, 1, 1, ansiBase),
         "[General] Title=" + ToAnsi("Café") + " library\n[Area.001] Title=Other Local=Scenery\\Other Layer=1\n"},
        // Another add-on's area right after one of the package's, its header between blanks and
        // tabs: it survives the delete and counts for the numbers and layers.
        {"blanks and tabs around a header",
         "[General]\r\nTitle=T\r\n[Area.001]\r\nTitle=Vellmora - ROKJ\r\nLocal=" + ansiBase + rokj +
             "\r\nActive=TRUE\r\nLayer=1\r\n \t[Area.009] \t\r\nTitle=Other\r\nLocal=Scenery\\Other\r\nLayer=2\r\n",
         "[General]\r\nTitle=T\r\n\r\n[Area.001]\r\nTitle=Vellmora - ROKJ\r\nLocal=" + ansiBase + rokj +
             "\r\nActive=TRUE\r\nLayer=1\r\n\r\n[Area.009]\r\nTitle=Other\r\nLocal=Scenery\\Other\r\nLayer=2\r\n\r\n" +
             Appended(year, 9, 2, ansiBase, "ROKJ"),
         "[General]\r\nTitle=T\r\n\r\n[Area.009]\r\nTitle=Other\r\nLocal=Scenery\\Other\r\nLayer=1\r\n\r\n",
         "[General] Title=T\n[Area.001] Title=Vellmora - ROKJ Local=" + ansiBase + rokj +
             " Layer=1\n[Area.009] Title=Other Local=Scenery\\Other Layer=2\n" +
             AppendedView(year, 9, 2, ansiBase, "ROKJ"),
         "[General] Title=T\n[Area.009] Title=Other Local=Scenery\\Other Layer=1\n"},
        // Each of the two sections moves down once. Windows reads the first of them under the
        // name; the bytes show the second.
        {"two sections of one name",
         "[General]\r\nTitle=T\r\n\r\n[Area.001]\r\nTitle=Vellmora - ROKJ\r\nLocal=" + ansiBase + rokj +
             "\r\nLayer=1\r\n\r\n[Area.005]\r\nTitle=Other A\r\nLocal=Scenery\\A\r\nLayer=2\r\n\r\n[Area.005]\r\nTitle="
             "Other B\r\nLocal=Scenery\\B\r\nLayer=3\r\n\r\n",
         "[General]\r\nTitle=T\r\n\r\n[Area.001]\r\nTitle=Vellmora - ROKJ\r\nLocal=" + ansiBase + rokj +
             "\r\nLayer=1\r\n\r\n[Area.005]\r\nTitle=Other A\r\nLocal=Scenery\\A\r\nLayer=2\r\n\r\n[Area.005]\r\nTitle="
             "Other B\r\nLocal=Scenery\\B\r\nLayer=3\r\n\r\n" +
             Appended(year, 5, 3, ansiBase, "ROKJ"),
         "[General]\r\nTitle=T\r\n\r\n[Area.005]\r\nTitle=Other A\r\nLocal=Scenery\\A\r\nLayer=1\r\n\r\n[Area.005]\r\n"
         "Title=Other B\r\nLocal=Scenery\\B\r\nLayer=2\r\n\r\n",
         "[General] Title=T\n[Area.001] Title=Vellmora - ROKJ Local=" + ansiBase + rokj +
             " Layer=1\n[Area.005] Title=Other A Local=Scenery\\A Layer=2\n[Area.005] Title=Other A "
             "Local=Scenery\\A Layer=2\n" +
             AppendedView(year, 5, 3, ansiBase, "ROKJ"),
         "[General] Title=T\n[Area.005] Title=Other A Local=Scenery\\A Layer=1\n[Area.005] Title=Other A "
         "Local=Scenery\\A Layer=1\n"},
        // A mark, CR line ends, a comment, a header after a tab, the package's area in the second
        // of two sections of one name.
        {"a mixture",
         kMark +
             "[General]\rTitle=Mixed\r;a comment\r\r\t[Area.002]  \rTitle=Other\rLocal=Scenery\\Ü\rLayer=2\r"
             "[Area.002]\rTitle=Vellmora - ROKJ\rLocal=" +
             utf8Base + rokj + "\rLayer=1\r",
         kMark +
             "[General]\r\nTitle=Mixed\r\n\r\n[Area.002]\r\nTitle=Other\r\nLocal=Scenery\\Ü\r\nLayer=2\r\n\r\n"
             "[Area.002]\r\nTitle=Vellmora - ROKJ\r\nLocal=" +
             utf8Base + rokj + "\r\nLayer=1\r\n\r\n" + Appended(year, 2, 2, utf8Base, "ROKJ"),
         kMark + "[General]\r\nTitle=Mixed\r\n\r\n[Area.002]\r\nTitle=Other\r\nLocal=Scenery\\Ü\r\nLayer=1\r\n\r\n",
         "[General] Title=Mixed\n[Area.002] Title=Other Local=Scenery\\" + ToAnsi("Ü") +
             " Layer=2\n[Area.002] Title=Other Local=Scenery\\" + ToAnsi("Ü") + " Layer=2\n" +
             AppendedView(year, 2, 2, ansiBase, "ROKJ"),
         "[General] Title=Mixed\n[Area.002] Title=Other Local=Scenery\\" + ToAnsi("Ü") + " Layer=1\n"},
    };
    const std::string backup = files::Join(sim, "scenery.QZ_BAK");
    App& app = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files::RemoveTree(sim);
        files::WriteFile(cfg, c.original);
        Run(app, true, BoxKind::Information, boxes.registerDone);
        EXPECT_TRUE(files::HasBytes(cfg, c.registered));
        EXPECT_TRUE(files::HasBytes(backup, c.original));
        EXPECT_EQ(WindowsView(cfg), c.registeredView);
        Run(app, false, BoxKind::Information, boxes.deleteDone);
        EXPECT_TRUE(files::HasBytes(cfg, c.deleted));
        EXPECT_TRUE(files::HasBytes(backup, c.registered));
        EXPECT_EQ(WindowsView(cfg), c.deletedView);
    }
}

// Another add-on's area right below one of the package's areas, its header behind white space
// that Windows' reader trims, the file ending in DOS end-of-file marks: to the reader and to both
// buttons it is that add-on's area. The register run keeps it, counts its number and layer and
// appends after it (not behind a mark); the delete run keeps it with its layer moved down.
TEST_P(OddFileTest, OtherAreaBehindWindowsWhiteSpace) {
    const int year = Year();
    const std::string base = ToAnsi("..\\Café\\");
    const std::string local = base + "Addon Scenery\\Vellmora\\ROKJ";
    const std::string general = "[General]\r\nTitle=T\r\n\r\n";
    const std::string mine = "[Area.001]\r\nTitle=Vellmora - ROKJ\r\nLocal=" + local + "\r\nLayer=1\r\n";
    const std::string other = "Title=Other\r\nLocal=Scenery\\Other\r\nLayer=";
    const std::string generalView = "[General] Title=T\n";
    const std::string mineView = "[Area.001] Title=Vellmora - ROKJ Local=" + local + " Layer=1\n";
    const std::string otherView = "[Area.006] Title=Other Local=Scenery\\Other Layer=";
    App& app = Open();
    for (const test::HeaderInWhiteSpace& c : test::kHeadersInWhiteSpace) {
        SCOPED_TRACE(c.what);
        const std::string original = general + mine + c.header + other + "2" + c.end;
        files::WriteFile(cfg, original);
        ASSERT_EQ(WindowsView(cfg), generalView + mineView + otherView + "2\n");
        Run(app, true, BoxKind::Information, boxes.registerDone);
        EXPECT_TRUE(files::HasBytes(cfg, general + mine + "\r\n[Area.006]\r\n" + other + "2\r\n\r\n" +
                                             Appended(year, 6, 2, base, "ROKJ")));
        EXPECT_EQ(WindowsView(cfg),
                  generalView + mineView + otherView + "2\n" + AppendedView(year, 6, 2, base, "ROKJ"));
        Run(app, false, BoxKind::Information, boxes.deleteDone);
        EXPECT_TRUE(files::HasBytes(cfg, general + "[Area.006]\r\n" + other + "1\r\n\r\n"));
        EXPECT_EQ(WindowsView(cfg), generalView + otherView + "1\n");
    }
}

// The white space of the programs' INI dialect is exactly what Windows' reader trims before a
// header and around its name, byte for byte.
TEST(WindowsIniReader, TrimsTheDialectsWhiteSpace) {
    const std::string folder = files::Join(kRoot, "Reader");
    files::RemoveTree(folder);
    files::MakeFolder(folder);
    const std::string ini = files::Join(folder, "reader.ini");
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (c == '\n' || c == '\r' || c == '[' || c == ']' || c == ';')
            continue;
        SCOPED_TRACE(b);
        const bool space = test::IsIniSpace(c);
        files::WriteFile(ini, std::string("[A]\r\nK=1\r\n") + c + c + "[B]" + c + "\r\nK=2\r\n");
        EXPECT_EQ(profile::Sections(ini), (space ? std::vector<std::string>{"A", "B"} : std::vector<std::string>{"A"}));
        files::WriteFile(ini, std::string("[A]\r\nK=1\r\n[") + c + "B" + c + c + "]\r\nK=2\r\n");
        EXPECT_EQ(profile::Sections(ini), (std::vector<std::string>{"A", space ? "B" : std::string{c} + "B" + c + c}));
    }
    // A lone CR ends a line, as it does for the programs.
    files::WriteFile(ini, "[A]\r\nK=1\r[B]\rK=2\r\n");
    EXPECT_EQ(profile::Sections(ini), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(profile::Value(ini, "B", "K").value_or("-"), "2");
    files::RemoveTree(folder);
}

INSTANTIATE_TEST_SUITE_P(Editions, OddFileTest,
                         ::testing::Values(EditionLanguage{2002, Language::Japanese},
                                           EditionLanguage{2004, Language::English}),
                         EditionLanguageName);

} // namespace
} // namespace e2e
