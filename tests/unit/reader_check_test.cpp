// Saves judged by the model of Windows' INI reader: edits that read as meant pass, and every way
// the reader would see a save other than the editor means it is refused before scenery.cfg, its
// backup or FS2004's copy changes: an editor blind to a header Windows reads, on every button
// of both editions, keys the editor and the reader find on different lines, a copy that reads
// otherwise.
#include "env/Language.h"
#include "framework/IniDocument.h"
#include "framework/headless/HeadlessBackend.h"
#include "platform/IniReader.h"
#include "platform/posix/CodePage.h"
#include "scenery/Procedures.h"
#include "scenery/ReaderCheck.h"
#include "scenery/Scenery.h"
#include "tests/support/MemoryRuns.h"
#include "tests/support/Readers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

void PrintTo(const ReaderFinding& finding, std::ostream* out) {
    *out << (finding.kind == ReaderFinding::Kind::CannotRead ? "CannotRead"
             : finding.kind == ReaderFinding::Kind::Lost     ? "Lost"
                                                             : "Changed")
         << " [" << finding.section << "]";
}

namespace {

using fw::MsgKind;
using Kind = ReaderFinding::Kind;
using platform::posix::ShiftJisCodePage;
using platform::posix::Utf8CodePage;
using test::MemoryFiles;
using namespace memory_runs;

const std::string kNew = "C:\\FS9\\new.cfg";

std::string Area(int number, int layer, const std::string& more = {}) {
    return "[Area.00" + std::to_string(number) + "]\r\nTitle=T" + std::to_string(number) + "\r\nLocal=L" +
           std::to_string(number) + "\r\nLayer=" + std::to_string(layer) + "\r\n" + more + "\r\n";
}

struct JudgeCase {
    const char* name;
    std::string original;
    std::function<void(fw::IniDocument&)> edit;
    std::optional<ReaderFinding> expected;
    platform::CodePage codePage = Utf8CodePage();
    // The reader's, where it is not the editor's: the editor then reads the file as an editor
    // mistaken about double-byte characters would.
    std::optional<platform::CodePage> readerCodePage = std::nullopt;
};

// The editor's document of `original`, edited, saved beside it; the check as a save asks it.
std::optional<ReaderFinding> Judge(const JudgeCase& c) {
    MemoryFiles files{c.codePage};
    files.Put(kConfig, c.original);
    fw::IniDocument document = fw::IniDocument::Parse(c.original, c.codePage.Leads());
    c.edit(document);
    files.Put(kNew, document.Serialize());
    platform::IniReaderModel reader(files, c.readerCodePage.value_or(c.codePage));
    SaveReaderCheck check(reader, document, c.codePage);
    if (check.Old(kConfig) && check.New(kNew))
        return std::nullopt;
    return check.Finding();
}

TEST(ReaderCheck, JudgesWhatTheReaderWouldSee) {
    const JudgeCase cases[] = {
        {"an area removed and the layers above it moved down", Area(1, 1) + Area(2, 2) + Area(3, 3),
         [](fw::IniDocument& d) {
             d.EraseSection(1);
             d.WriteString(2, "Layer", "2");
         },
         std::nullopt},
        {"an area appended behind sections the editor keeps as they are",
         "[General]\r\nTitle=FS9 World Scenery\r\n\r\n" + Area(1, 1) + "[Other]\r\nKey = value\r\n",
         [](fw::IniDocument& d) {
             const std::size_t added = d.AppendSection("Area.002");
             d.WriteString(added, "Title", "Package");
             d.WriteString(added, "Local", "..\\Pkg\\Scenery");
             d.WriteString(added, "Active", "TRUE");
             d.WriteString(added, "Layer", "2");
         },
         std::nullopt},
        {"values in quotes, which the reader reads without them, kept",
         Area(1, 1) + "[Area.002]\r\nTitle=\"Quoted\"\r\nLocal='L2'\r\nLayer=2\r\n",
         [](fw::IniDocument& d) {
             d.EraseSection(0);
             d.WriteString(1, "Layer", "1");
         },
         std::nullopt},
        {"the first of two sections of one name removed: the name finds the second",
         Area(2, 2) + Area(1, 1) + "[area.002]\r\nTitle=second\r\nLayer=5\r\n",
         [](fw::IniDocument& d) {
             d.EraseSection(0);
             d.WriteString(2, "Layer", "4");
         },
         std::nullopt},
        {"a marked UTF-8 file with names and values the code page lacks",
         "\xEF\xBB\xBF" + Area(1, 1) + "[Área ✈]\r\nTitle=Café ✈\r\n" + Area(2, 2),
         [](fw::IniDocument& d) {
             d.EraseSection(0);
             d.WriteString(2, "Layer", "1");
         },
         std::nullopt},
        {"a layer on a line with a blank before \"=\", found there by both",
         Area(1, 1) + "[Area.003]\r\nLayer =3\r\nLayer=7\r\n",
         [](fw::IniDocument& d) {
             d.EraseSection(0);
             d.WriteString(1, "Layer", "2");
         },
         std::nullopt},
        {"an activation on a line without \"=\", where both find the key", "[Area.001]\r\nActive\r\nActive=FALSE\r\n",
         [](fw::IniDocument& d) { d.WriteString(0, "Active", "TRUE"); }, std::nullopt},
        {"a lead byte that takes the LF after it, and with it a header, for both",
         "[Area.001]\nTitle=\x83\n[Area.002]\nLayer=2\n" + Area(3, 3),
         [](fw::IniDocument& d) { d.WriteString(1, "Layer", "1"); }, std::nullopt, ShiftJisCodePage()},
        {"a header the editor sees behind a lead byte that ends a line, for an editor that splits there: the "
         "save would show the reader a section it does not list now",
         "[Area.001]\nTitle=\x83\n[Area.002]\nLayer=2\n", [](fw::IniDocument& d) { d.WriteString(0, "Layer", "1"); },
         ReaderFinding{Kind::Changed, "Area.002"}, Utf8CodePage(), ShiftJisCodePage()},
        {"an area appended under a name that an earlier section has for the reader", Area(1, 1),
         [](fw::IniDocument& d) {
             const std::size_t added = d.AppendSection("AREA.001");
             d.WriteString(added, "Layer", "9");
         },
         ReaderFinding{Kind::Changed, "AREA.001"}},
        {"a header the editor does not see, a double-byte character for it alone, left as it is",
         "[Area.001]\r\nLayer=1\r\n[Other\x83]\r\nKey=1\r\n",
         [](fw::IniDocument& d) { d.WriteString(0, "Layer", "1"); }, std::nullopt, ShiftJisCodePage(), Utf8CodePage()},
        {"a header the editor does not see, removed with the section it takes it for a line of",
         "[Area.001]\r\nLayer=1\r\n[Other\x83]\r\nKey=1\r\n", [](fw::IniDocument& d) { d.EraseSection(0); },
         ReaderFinding{Kind::Lost, "Other\x83"}, ShiftJisCodePage(), Utf8CodePage()},
    };
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Judge(c), c.expected);
    }
}

// A reader that has no view of a file (it cannot open it) refuses the save.
TEST(ReaderCheck, NoViewIsARefusal) {
    MemoryFiles files{Utf8CodePage()};
    files.Put(kConfig, Area(1, 1));
    fw::IniDocument document = fw::IniDocument::Parse(Area(1, 1), platform::NoLeadBytes);
    platform::IniReaderModel reader(files, Utf8CodePage());
    SaveReaderCheck check(reader, document, Utf8CodePage());
    EXPECT_FALSE(check.Old(kNew));
    EXPECT_EQ(check.Finding(), (ReaderFinding{Kind::CannotRead, {}}));
    EXPECT_TRUE(check.Old(kConfig));
    EXPECT_FALSE(check.New(kNew));
    EXPECT_EQ(check.Finding(), (ReaderFinding{Kind::CannotRead, {}}));
}

struct ButtonCase {
    const SceneryEdition* edition;
    bool deleting;
};

class ReaderCheckButtons : public ::testing::TestWithParam<ButtonCase> {
protected:
    void SetUp() override {
        Flag_Japanese = false;
        PutOldCopiesAndPackage(files, Edition());
    }
    const SceneryEdition& Edition() const { return *GetParam().edition; }
    // scenery.cfg with the package's areas when deleting, then `rest`.
    void Config(const std::string& rest) {
        files.Put(kConfig, Area(1, 1) + (GetParam().deleting ? PackageAreas(Edition()) : "") + rest);
    }
    // Presses the button with the editor in `editors`, answers Yes to every question and No to keeping
    // the AFCAD2 area.
    std::vector<Box> Press(platform::IniReader& reader, platform::CodePage editors) {
        return memory_runs::Press(Edition(), GetParam().deleting, files, reader, editors);
    }
    // The run stopped at its save with a box of the update error: the reader would have `lost` the
    // section, or seen it other than meant.
    void ExpectRefused(const std::vector<Box>& boxes, const std::string& section, bool lost = false) {
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().kind, MsgKind::Error);
        const std::string said = lost ? "would have lost the section [" + section + "]."
                                      : "would have shown its section [" + section + "] other than this run meant.";
        EXPECT_EQ(boxes.back().text, "An error occurred while updating \"scenery.cfg\".\nRead as Windows reads INI "
                                     "files, \"C:\\FS9\\scenery.cfg\" " +
                                         said + " Nothing was changed.\nThe process will be stopped.");
    }

    MemoryFiles files{Utf8CodePage()};
};

// An editor that takes "\x83]" for one character, where Windows' reader reads a header "[Other\x83]",
// holds the other add-on's section for lines of the package's area above it: removing that area (on
// Delete, or on Register when its scenery files are gone) would erase the other add-on's too.
TEST_P(ReaderCheckButtons, AnEditorBlindToAHeaderIsStopped) {
    const std::string hidden = "[Other\x83]\r\nActive=FALSE\r\n";
    if (GetParam().deleting) {
        Config(hidden);
    } else {
        const std::string folder = Edition().AreaCatalogue.back().Folder;
        Config("[Area.002]\r\nTitle=T\r\nLocal=..\\Pkg\\" + folder + "\r\nLayer=2\r\n" + hidden);
        files.Remove(kPackage + "\\" + folder + "\\Scenery\\AREA.BGL");
    }
    const MemoryFiles::Snapshot before = files.Files();
    platform::IniReaderModel reader(files, Utf8CodePage());
    ExpectRefused(Press(reader, ShiftJisCodePage()), "Other\xE3\x83\xBB",
                  true); // the half character shown as "・", as code page 932 shows it
    EXPECT_EQ(files.Files(), before);
}

// The editor reads the key "Layer" where Windows' reader does, on "Layer =20" before "Layer=30",
// and moves that layer down past the removed areas there.
TEST_P(ReaderCheckButtons, ALayerIsMovedWhereTheReaderFindsIt) {
    if (!GetParam().deleting)
        GTEST_SKIP() << "a register run that removes nothing moves no layer";
    Config("[Area.020]\r\nTitle=Other\r\nLayer =20\r\nLayer=30\r\n");
    platform::IniReaderModel reader(files, Utf8CodePage());
    const std::vector<fw::HeadlessBackend::Box> boxes = Press(reader, Utf8CodePage());
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().kind, MsgKind::Information) << boxes.back().text;
    const std::string moved = "Layer=" + std::to_string(20 - Edition().AreaCatalogue.size()) + "\r\nLayer=30";
    EXPECT_NE(files.Get(kConfig)->bytes.find("[Area.020]\r\nTitle=Other\r\n" + moved), std::string::npos)
        << files.Get(kConfig)->bytes;
}

// The same runs on the same files, judged by the model itself, go through.
TEST_P(ReaderCheckButtons, TheEditorPassesTheModel) {
    Config("[Other]\r\nKey=1\r\n[Area.009]\r\nTitle=Other\r\nLayer=12\r\n");
    platform::IniReaderModel reader(files, Utf8CodePage());
    const std::vector<Box> boxes = Press(reader, Utf8CodePage());
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().kind, MsgKind::Information) << boxes.back().text;
}

// FS2004's copy that would read otherwise than scenery.cfg is not made; the old one stays, and the
// box says why and what the simulator would do with it.
TEST_P(ReaderCheckButtons, ACopyThatReadsOtherwiseIsNotMade) {
    if (!Edition().SaveNewScenery)
        GTEST_SKIP() << "FS2002 makes no copy";
    Config("");
    test::BlindToLastSection reader(files, Utf8CodePage(), kNewConfigWork);
    const std::vector<Box> boxes = Press(reader, Utf8CodePage());
    ASSERT_FALSE(boxes.empty());
    const std::string last = GetParam().deleting
                                 ? "Area.001"
                                 : "Area.00" + std::to_string(1 + test::AreasOf(memory_runs::YearOf(Edition())).size());
    EXPECT_EQ(boxes.back().text,
              "\"scenery.cfg\" is up to date, but its copy \"NewScenery.CFG\" could not be written.\nRead as Windows "
              "reads INI files, \"C:\\FS9\\NewScenery.CFG\" would have lost the section [" +
                  last +
                  "].\nAt its next start the simulator would replace \"scenery.cfg\" with the old "
                  "\"NewScenery.CFG\": remove the cause and run again, or delete \"NewScenery.CFG\".");
    EXPECT_EQ(files.Get(kNewConfig)->bytes, "old copy");
    EXPECT_FALSE(files.Get(kNewConfigWork));
}

INSTANTIATE_TEST_SUITE_P(Runs, ReaderCheckButtons,
                         ::testing::Values(ButtonCase{&kScenery2002, false}, ButtonCase{&kScenery2002, true},
                                           ButtonCase{&kScenery2004, false}, ButtonCase{&kScenery2004, true}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                             return std::string(info.param.edition == &kScenery2004 ? "FS2004" : "FS2002") +
                                    (info.param.deleting ? "Delete" : "Register");
                         });

} // namespace
