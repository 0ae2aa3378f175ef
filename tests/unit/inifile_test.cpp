// The scenery.cfg editor: a run's edits compared byte for byte with expected files, the file
// refused when a save could not give it back whole, the areas a run finds listed, and how area
// numbers and layers are read.
#include "env/Language.h"
#include "platform/posix/CodePage.h"
#include "scenery/Inifile.h"
#include "tests/support/EditorRuns.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace editor_runs;
using platform::posix::ShiftJisCodePage;
using platform::posix::Utf8CodePage;
using test::Data;
using test::MemoryFiles;
using test::ReadBytes;

// One run of the editor: the pair of data files to compare, whether the run deletes, one area per
// Local path, the failure the run must report, and the titles it must report as not added,
// compared in order.
struct EditorCase {
    const char* name; // data/editor/<name>.in.cfg, and .out.cfg unless the run fails
    bool del;         // DelScenery instead of AddScenery
    // Entry i gets the title titles[i] in the test, so a case lists at most two paths.
    std::vector<std::string> locals;
    std::optional<Failure> failure; // a failing run leaves the file as it was
    // Titles that AddScenery returns in result.notAdded, in the order it returns them.
    std::vector<std::string> notAdded;
};

class EditorTest : public ::testing::TestWithParam<EditorCase> {
protected:
    // Flag_Japanese is global and another test sets it, so each case resets it to get English
    // texts.
    void SetUp() override { Flag_Japanese = false; }
};

// A whole run on the document: the edit, then the commit (backup and one save).
TEST_P(EditorTest, WritesTheExpectedFile) {
    const EditorCase& c = GetParam();
    // The input is read as raw bytes, so line ends, marks and odd bytes reach the editor as they
    // are in the file.
    const std::string input = ReadBytes(Data(std::string("editor/") + c.name + ".in.cfg"));
    MemoryFiles files{Utf8CodePage()};
    files.Put(kConfig, input);
    SceneryFile file = OpenOrFail(files, Utf8CodePage());
    // job points into this vector's storage, so it must not grow once job is built.
    std::vector<A_DATA> areas;
    const char* titles[] = {"Vellmora - ROKJ", "Vellmora - RJOT"};
    for (std::size_t i = 0; i < c.locals.size(); ++i)
        areas.push_back(Area(titles[i], c.locals[i], !c.del, c.del));
    // The count goes as int32 beside the raw pointer; both describe the same vector.
    S_DATA job{kConfig, static_cast<std::int32_t>(areas.size()), areas.data()};

    EditResult result = c.del ? DelScenery(&job, file) : AddScenery(&job, file);
    EXPECT_EQ(FailureOf(result), c.failure);
    EXPECT_EQ(result.notAdded, c.notAdded);
    // Only a finished edit is committed; false means a read-only file is not written.
    if (result.Done()) {
        ASSERT_TRUE(Saved(Commit(file, false)));
        EXPECT_EQ(files.Get(kConfig)->bytes, ReadBytes(Data(std::string("editor/") + c.name + ".out.cfg")));
        // The backup holds the bytes as they were read, not a re-save of the parsed document.
        EXPECT_EQ(files.Get(kBackup)->bytes, input);
    } else {
        // A failed edit never reaches the commit, so the file stays byte for byte and no backup
        // appears.
        EXPECT_EQ(files.Get(kConfig)->bytes, input);
        EXPECT_FALSE(files.Get(kBackup));
    }
}

// The third field carries the offending value; a missing Layer key gives an empty one, whereas
// del_bad_layer reports the text "two".
const Failure kBrokenLayer{What::BadLayer, "Area.002", ""};

// Each test is named after its data file, so a name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorTest,
    ::testing::Values(
        EditorCase{"add_sequence", false, {kRokj, kRjot}, {}, {}}, EditorCase{"add_gaps", false, {kRokj}, {}, {}},
        EditorCase{"add_layer40", false, {kRokj}, {}, {}}, EditorCase{"add_no_area", false, {kRokj}, {}, {}},
        EditorCase{"add_empty", false, {kRokj}, {}, {}},
        EditorCase{"add_full", false, {kRokj, kRjot}, {}, {"Vellmora - ROKJ", "Vellmora - RJOT"}},
        EditorCase{"add_malformed_names", false, {kRokj}, {}, {}}, EditorCase{"add_case_local", false, {kRokj}, {}, {}},
        EditorCase{"add_trailing_blank", false, {kRokj}, {}, {}},
        EditorCase{"add_missing_layer", false, {kRokj, kRjot}, kBrokenLayer, {}},
        EditorCase{"add_empty_local", false, {""}, {}, {}},
        EditorCase{"add_layer_max", false, {kRokj}, Failure{What::NoLayerAbove, "Area.001", "2147483647"}, {}},
        EditorCase{"del_layer3", true, {kRokj}, {}, {}}, EditorCase{"del_same_local", true, {kRokj}, {}, {}},
        EditorCase{"del_empty_local", true, {""}, {}, {}}, EditorCase{"del_not_listed", true, {kRokj}, {}, {}},
        EditorCase{"del_comments", true, {kRokj}, {}, {}},
        EditorCase{"del_bad_layer", true, {kRokj}, Failure{What::BadLayer, "Area.002", "two"}, {}}),
    [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

// What a save would not give back whole is refused when the file is loaded; a UTF-8 mark is not.
TEST(Editor, OpenRefusesWhatASaveCannotGiveBack) {
    // The third field is the zero-based byte offset of the problem, counting the UTF-8 mark: in
    // "EF BB BF [A]\r\n k= E3 82" the cut character starts at 3+5+2 = 10.
    const struct {
        const char* what;
        std::string bytes;
        std::optional<Failure> failure;
    } cases[] = {
        {"UTF-16 LE", std::string("\xFF\xFE[\0A\0]\0", 8), Failure{What::Utf16, kConfig, ""}},
        {"UTF-16 BE", std::string("\xFE\xFF\0[\0A\0]", 8), Failure{What::Utf16, kConfig, ""}},
        {"UTF-16 without a mark", std::string("[\0A\0]\0", 6), Failure{What::HoldsNul, kConfig, "1"}},
        {"a NUL in the middle", std::string("[A]\r\nk=1\0\r\n[B]\r\n", 15), Failure{What::HoldsNul, kConfig, "8"}},
        {"a NUL at the end", std::string("[A]\r\n\0", 6), Failure{What::HoldsNul, kConfig, "5"}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[A]\r\n", std::nullopt},
        {"UTF-8 with its mark and four-byte characters", "\xEF\xBB\xBF[A]\r\nk=\xF0\x9F\x9B\xA9\r\n", std::nullopt},
        // An ANSI program appended Shift_JIS to a marked file: 93 fa is no UTF-8.
        {"the UTF-8 mark, then Shift_JIS", "\xEF\xBB\xBF[A]\r\n[\x93\xfa\x96\x7b]\r\n",
         Failure{What::NotUtf8, kConfig, "9"}},
        {"the UTF-8 mark, then a cut character", "\xEF\xBB\xBF[A]\r\nk=\xE3\x82",
         Failure{What::NotUtf8, kConfig, "10"}},
        {"the UTF-8 mark, then an overlong slash", "\xEF\xBB\xBFk=\xC0\xAF", Failure{What::NotUtf8, kConfig, "5"}},
        {"the UTF-8 mark, then a surrogate", "\xEF\xBB\xBFk=\xED\xA0\x80", Failure{What::NotUtf8, kConfig, "5"}},
        {"an FF byte that is no mark", "\xFF[A]\r\n", std::nullopt},
    };
    // Every open leaves the file's bytes as they were, whether it succeeds or fails, and returns a
    // file exactly when it reports no failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles files{Utf8CodePage()};
        files.Put(kConfig, c.bytes);
        const SceneryFile::Opened opened = SceneryFile::Open(files, kConfig, Utf8CodePage());
        EXPECT_EQ(opened.file.has_value(), !c.failure);
        EXPECT_EQ(FailureOf(opened.failure), c.failure);
        EXPECT_EQ(files.Get(kConfig)->bytes, c.bytes);
    }

    // A name with no file behind it is reported as NotFound, not as a read error.
    MemoryFiles files{Utf8CodePage()};
    EXPECT_EQ(FailureOf(SceneryFile::Open(files, kConfig, Utf8CodePage()).failure),
              (Failure{What::NotFound, kConfig, ""}));
    files.Put(kConfig, "[A]\r\n");
    // A locked file counts as unreadable, and the reason holds the sharing-violation code.
    files.Lock(kConfig);
    const SceneryFile::Opened locked = SceneryFile::Open(files, kConfig, Utf8CodePage());
    ASSERT_TRUE(locked.failure);
    EXPECT_EQ(locked.failure->what, What::CannotRead);
    EXPECT_EQ(locked.failure->reason, test::kSharingViolation);
}

TEST(Editor, CheckSceneryMarksListedAreas) {
    MemoryFiles files{Utf8CodePage()};
    // Area.0002 has four digits after the dot and so is no area section; area.abc has no number
    // but is still an area section whose Local counts.
    files.Put(kConfig, "[Area.001]\nLocal=" + kRokj + "\n[Area.0002]\nLocal=" + kRjot + "\n[Area.003]\nLocal=" + kRokj +
                           "\n[General]\nLocal=X\n[area.abc]\nLocal=..\\pkg\\ADDON SCENERY\\vellmora\\x\n");
    const SceneryFile file = OpenOrFail(files, Utf8CodePage());
    std::vector<A_DATA> areas{
        Area("a", kRokj, false, false), Area("b", kRjot, false, false), Area("c", "X", false, false),
        Area("d", "..\\Pkg\\Addon Scenery\\Vellmora\\X", false, false), Area("e", "", false, false)};
    // Each area starts as found, so a false afterwards shows that CheckScenery cleared it.
    for (A_DATA& area : areas)
        area.Exist = true;
    S_DATA job{kConfig, static_cast<std::int32_t>(areas.size()), areas.data()};
    CheckScenery(&job, file);
    EXPECT_TRUE(areas[0].Exist);
    EXPECT_FALSE(areas[1].Exist) << "Area.0002 is no area section";
    EXPECT_FALSE(areas[2].Exist) << "General is no area section";
    // The Local matches despite differences in letter case.
    EXPECT_TRUE(areas[3].Exist);
    // An empty Local matches no section here, because every listed section has a non-empty one.
    EXPECT_FALSE(areas[4].Exist);
}

// Two sections of one name are two areas: each is matched, erased and relayered once, at its place.
TEST(Editor, SectionsOfOneNameAreEachTheirOwn) {
    MemoryFiles files{Utf8CodePage()};
    // The three sections share a name and differ only in Local and Layer.
    files.Put(kConfig, "[Area.012]\nLocal=Other\nLayer=5\n[Area.012]\nLocal=" + kRokj +
                           "\nLayer=3\n[Area.012]\nLocal=Third\nLayer=4\n");
    SceneryFile file = OpenOrFail(files, Utf8CodePage());
    std::vector<A_DATA> areas{Area("Vellmora - ROKJ", kRokj, false, true)};
    S_DATA job{kConfig, 1, areas.data()};
    CheckScenery(&job, file);
    EXPECT_TRUE(areas[0].Exist);
    ASSERT_TRUE(DelScenery(&job, file).Done());
    ASSERT_TRUE(Saved(Commit(file, false)));
    // Only the middle section goes; layers above its 3 each move down one (5 to 4, 4 to 3), and
    // the other sections keep their order.
    EXPECT_EQ(files.Get(kConfig)->bytes,
              "[Area.012]\r\nLocal=Other\r\nLayer=4\r\n\r\n[Area.012]\r\nLocal=Third\r\nLayer=3\r\n\r\n");
}

// On a Japanese system, Local values differing only in the second byte of a double-byte character
// are different areas (ド is 83 68, ォ is 83 48); ASCII letters still fold.
TEST(Editor, DoubleByteLocalsCompareExactly) {
    // The two paths differ only in the second byte of their first double-byte character.
    const std::string ours = "..\\\x83\x68\x83\x89\\Addon Scenery\\Vellmora\\ROKJ";
    const std::string other = "..\\\x83\x48\x83\x89\\Addon Scenery\\Vellmora\\ROKJ";
    MemoryFiles files{ShiftJisCodePage()};
    files.Put(kConfig, "[Area.001]\nLocal=" + other + "\nLayer=1\n[Area.002]\nLocal=" + ours + "\nLayer=2\n");
    SceneryFile file = OpenOrFail(files, ShiftJisCodePage());
    // This path differs from ours only in the case of ASCII letters, so it matches Area.002 and
    // not Area.001.
    std::vector<A_DATA> areas{
        Area("Vellmora - ROKJ", "..\\\x83\x68\x83\x89\\ADDON SCENERY\\Vellmora\\rokj", false, true)};
    S_DATA job{kConfig, 1, areas.data()};
    CheckScenery(&job, file);
    EXPECT_TRUE(areas[0].Exist);
    ASSERT_TRUE(DelScenery(&job, file).Done());
    ASSERT_TRUE(Saved(Commit(file, false)));
    // Area.001 keeps Layer=1 because it lies below the erased layer 2.
    EXPECT_EQ(files.Get(kConfig)->bytes, "[Area.001]\r\nLocal=" + other + "\r\nLayer=1\r\n\r\n");
}

// Behind a UTF-8 mark the file is UTF-8: the package's texts go in as UTF-8 and match as UTF-8.
TEST(Editor, Utf8FileReceivesUtf8Texts) {
    // sjis and utf8 hold the same path in the two encodings.
    const std::string sjis = "C:\\\x83\x5c\x83\x74\x83\x67\\ROKJ"; // C:\ソフト\ROKJ
    const std::string utf8 = "C:\\\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\\ROKJ";
    MemoryFiles files{ShiftJisCodePage()};
    files.Put(kConfig, "\xEF\xBB\xBF[Area.001]\r\nLocal=" + utf8 + "\r\nLayer=1\r\n\r\n");
    // The files use Shift_JIS, but the mark makes the document UTF-8, so the areas' Shift_JIS
    // paths are converted before they are compared or written.
    SceneryFile file = OpenOrFail(files, ShiftJisCodePage());
    std::vector<A_DATA> areas{Area("Vellmora - ROKJ", sjis, true, false),
                              Area("Vellmora - RJOT", "C:\\\x83\x5c\x83\x74\x83\x67\\RJOT", true, false)};
    S_DATA job{kConfig, 2, areas.data()};
    CheckScenery(&job, file);
    EXPECT_TRUE(areas[0].Exist);
    EXPECT_FALSE(areas[1].Exist);
    // Only the second area is added; the first is already listed.
    areas[0].Add = false;
    ASSERT_TRUE(AddScenery(&job, file).Done());
    ASSERT_TRUE(Saved(Commit(file, false)));
    // The new section takes the next number and layer after the highest present (001 and 1), and
    // writes its keys in this fixed order.
    EXPECT_EQ(files.Get(kConfig)->bytes, "\xEF\xBB\xBF[Area.001]\r\nLocal=" + utf8 +
                                             "\r\nLayer=1\r\n\r\n[Area.002]\r\nTitle=Vellmora - RJOT\r\nLocal=C:\\"
                                             "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\\RJOT\r\nActive=TRUE\r\nLayer=2\r\n"
                                             "Required=FALSE\r\nRemote=\r\n\r\n");
}

TEST(Editor, AreaSectionsAndNumbers) {
    // IsAreaSection accepts "Area." in any case followed by exactly three characters; AreaNumber
    // reads an optionally signed integer from their start after blanks, and gives none when no
    // digit follows or when the name is no area section.
    struct Case {
        const char* name;
        bool area;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"Area.001", true, 1},
        {"AREA.012", true, 12},
        {"area.999", true, 999},
        {"Area.7ab", true, 7},
        {"Area.abc", true, std::nullopt},
        {"Area. 12", true, 12},
        {"Area.-12", true, -12},
        {"Area.+1x", true, 1},
        {"Area.  -", true, std::nullopt},
        {"Area.0001", false, std::nullopt},
        {"Area.1", false, std::nullopt},
        {"Area", false, std::nullopt},
        {"Arex.001", false, std::nullopt},
        {"Area,001", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsAreaSection(c.name), c.area);
        EXPECT_EQ(AreaNumber(c.name), c.number);
    }
}

// ConvertLayer accepts leading blanks (not tabs), an optional sign, and decimal digits or
// hexadecimal after $, x or 0x; it rejects a sign before a hex prefix, any trailing text, and any
// value outside int32.
TEST(Editor, LayerConversionIsStrict) {
    struct Case {
        const char* value;
        std::optional<std::int32_t> layer;
    };
    const Case cases[] = {
        {"5", 5},
        {"  5", 5},
        {"+5", 5},
        {"-5", -5},
        {"007", 7},
        {"$1F", 31},
        {"$1f", 31},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0X7FFFFFFF", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$80000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"5 ", std::nullopt},
        {"\t5", std::nullopt},
        {"5a", std::nullopt},
        {"1.0", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"-$10", std::nullopt},
        {"+x10", std::nullopt},
        {"$-1", std::nullopt},
        {"Area", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.value + "\"");
        EXPECT_EQ(ConvertLayer(c.value), c.layer);
    }
}

} // namespace
