// The scenery.cfg editor: a run's edits compared byte for byte with expected files, the file
// refused when a save could not give it back whole, and the commit that either completes or puts
// every file back.
#include "env/Language.h"
#include "framework/headless/HeadlessBackend.h"
#include "platform/posix/CodePage.h"
#include "scenery/Inifile.h"
#include "tests/support/MemoryFiles.h"
#include "tests/unit/SceneryTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using scenery_test::Data;
using scenery_test::ReadBytes;
using test::MemoryFiles;
using What = EditFailure::What;

const std::string kRokj = "..\\Pkg\\Addon Scenery\\Vellmora\\ROKJ";
const std::string kRjot = "..\\Pkg\\Addon Scenery\\Vellmora\\RJOT";
const std::string kConfig = "C:\\FS9\\scenery.cfg";
const std::string kBackup = "C:\\FS9\\scenery.QZ_BAK";

A_DATA Area(const std::string& title, const std::string& local, bool add, bool del) {
    A_DATA area;
    area.Title = title;
    area.Local = local;
    area.Active = "TRUE";
    area.Add = add;
    area.Del = del;
    return area;
}

SceneryFile OpenOrFail(platform::FileSystem& files, const std::string& path = kConfig) {
    SceneryFile::Opened opened = SceneryFile::Open(files, path);
    EXPECT_FALSE(opened.failure) << opened.failure->subject;
    return std::move(*opened.file);
}

// What the editor reported, in a form that tests compare.
struct Failure {
    What what;
    std::string subject, value;
    bool operator==(const Failure&) const = default;
};
std::optional<Failure> FailureOf(const EditResult& result) {
    if (!result.failure)
        return std::nullopt;
    return Failure{result.failure->what, result.failure->subject, result.failure->value};
}
void PrintTo(const Failure& f, std::ostream* os) {
    *os << static_cast<int>(f.what) << " [" << f.subject << "] \"" << f.value << "\"";
}

struct EditorCase {
    const char* name; // data/editor/<name>.in.cfg, and .out.cfg unless the run fails
    bool del;         // DelScenery instead of AddScenery
    std::vector<std::string> locals;
    std::optional<Failure> failure; // a failing run leaves the file as it was
    std::vector<std::string> notAdded;
};

class EditorTest : public ::testing::TestWithParam<EditorCase> {
protected:
    void SetUp() override { Flag_Japanese = false; }
};

// A whole run on the document: the edit, then the commit (backup and one save).
TEST_P(EditorTest, WritesTheExpectedFile) {
    const EditorCase& c = GetParam();
    const std::string input = ReadBytes(Data(std::string("editor/") + c.name + ".in.cfg"));
    MemoryFiles files;
    files.Put(kConfig, input);
    SceneryFile file = OpenOrFail(files);
    std::vector<A_DATA> areas;
    const char* titles[] = {"Vellmora - ROKJ", "Vellmora - RJOT"};
    for (std::size_t i = 0; i < c.locals.size(); ++i)
        areas.push_back(Area(titles[i], c.locals[i], !c.del, c.del));
    S_DATA job{kConfig, static_cast<std::int32_t>(areas.size()), areas.data()};

    fw::HeadlessBackend messages;
    EditResult result = c.del ? DelScenery(&job, file) : AddScenery(&job, file);
    EXPECT_EQ(FailureOf(result), c.failure);
    EXPECT_EQ(result.notAdded, c.notAdded);
    if (result.done) {
        ASSERT_TRUE(CommitScenery(file, messages).done);
        EXPECT_EQ(files.Get(kConfig)->bytes, ReadBytes(Data(std::string("editor/") + c.name + ".out.cfg")));
        EXPECT_EQ(files.Get(kBackup)->bytes, input);
    } else {
        EXPECT_EQ(files.Get(kConfig)->bytes, input);
        EXPECT_FALSE(files.Get(kBackup));
    }
    EXPECT_TRUE(messages.Boxes().empty());
}

const Failure kBrokenLayer{What::BadLayer, "Area.002", ""};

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
        {"an FF byte that is no mark", "\xFF[A]\r\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles files;
        files.Put(kConfig, c.bytes);
        const SceneryFile::Opened opened = SceneryFile::Open(files, kConfig);
        EXPECT_EQ(opened.file.has_value(), !c.failure);
        EXPECT_EQ(FailureOf({false, opened.failure, {}}), c.failure);
        EXPECT_EQ(files.Get(kConfig)->bytes, c.bytes);
    }

    MemoryFiles files;
    EXPECT_EQ(FailureOf({false, SceneryFile::Open(files, kConfig).failure, {}}),
              (Failure{What::NotFound, kConfig, ""}));
    files.Put(kConfig, "[A]\r\n");
    files.Lock(kConfig);
    const SceneryFile::Opened locked = SceneryFile::Open(files, kConfig);
    ASSERT_TRUE(locked.failure);
    EXPECT_EQ(locked.failure->what, What::CannotRead);
    EXPECT_EQ(locked.failure->reason, test::kSharingViolation);
}

TEST(Editor, CheckSceneryMarksListedAreas) {
    MemoryFiles files;
    files.Put(kConfig, "[Area.001]\nLocal=" + kRokj + "\n[Area.0002]\nLocal=" + kRjot + "\n[Area.003]\nLocal=" + kRokj +
                           "\n[General]\nLocal=X\n[area.abc]\nLocal=..\\pkg\\ADDON SCENERY\\vellmora\\x\n");
    const SceneryFile file = OpenOrFail(files);
    std::vector<A_DATA> areas{
        Area("a", kRokj, false, false), Area("b", kRjot, false, false), Area("c", "X", false, false),
        Area("d", "..\\Pkg\\Addon Scenery\\Vellmora\\X", false, false), Area("e", "", false, false)};
    for (A_DATA& area : areas)
        area.Exist = true;
    S_DATA job{kConfig, static_cast<std::int32_t>(areas.size()), areas.data()};
    ASSERT_TRUE(CheckScenery(&job, file).done);
    EXPECT_TRUE(areas[0].Exist);
    EXPECT_FALSE(areas[1].Exist) << "Area.0002 is no area section";
    EXPECT_FALSE(areas[2].Exist) << "General is no area section";
    EXPECT_TRUE(areas[3].Exist);
    EXPECT_FALSE(areas[4].Exist);
}

// Two sections of one name are two areas: each is matched, erased and relayered once, at its place.
TEST(Editor, SectionsOfOneNameAreEachTheirOwn) {
    MemoryFiles files;
    files.Put(kConfig, "[Area.012]\nLocal=Other\nLayer=5\n[Area.012]\nLocal=" + kRokj +
                           "\nLayer=3\n[Area.012]\nLocal=Third\nLayer=4\n");
    SceneryFile file = OpenOrFail(files);
    std::vector<A_DATA> areas{Area("Vellmora - ROKJ", kRokj, false, true)};
    S_DATA job{kConfig, 1, areas.data()};
    ASSERT_TRUE(CheckScenery(&job, file).done);
    EXPECT_TRUE(areas[0].Exist);
    ASSERT_TRUE(DelScenery(&job, file).done);
    fw::HeadlessBackend messages;
    ASSERT_TRUE(CommitScenery(file, messages).done);
    EXPECT_EQ(files.Get(kConfig)->bytes,
              "[Area.012]\r\nLocal=Other\r\nLayer=4\r\n\r\n[Area.012]\r\nLocal=Third\r\nLayer=3\r\n\r\n");
}

// On a Japanese system, Local values differing only in the second byte of a double-byte character
// are different areas (ド is 83 68, ォ is 83 48); ASCII letters still fold.
TEST(Editor, DoubleByteLocalsCompareExactly) {
    const platform::posix::AnsiCodePageScope japanese(platform::posix::kShiftJis);
    const std::string ours = "..\\\x83\x68\x83\x89\\Addon Scenery\\Vellmora\\ROKJ";
    const std::string other = "..\\\x83\x48\x83\x89\\Addon Scenery\\Vellmora\\ROKJ";
    MemoryFiles files;
    files.Put(kConfig, "[Area.001]\nLocal=" + other + "\nLayer=1\n[Area.002]\nLocal=" + ours + "\nLayer=2\n");
    SceneryFile file = OpenOrFail(files);
    std::vector<A_DATA> areas{
        Area("Vellmora - ROKJ", "..\\\x83\x68\x83\x89\\ADDON SCENERY\\Vellmora\\rokj", false, true)};
    S_DATA job{kConfig, 1, areas.data()};
    CheckScenery(&job, file);
    EXPECT_TRUE(areas[0].Exist);
    ASSERT_TRUE(DelScenery(&job, file).done);
    fw::HeadlessBackend messages;
    ASSERT_TRUE(CommitScenery(file, messages).done);
    EXPECT_EQ(files.Get(kConfig)->bytes, "[Area.001]\r\nLocal=" + other + "\r\nLayer=1\r\n\r\n");
}

// Behind a UTF-8 mark the file is UTF-8: the package's texts go in as UTF-8 and match as UTF-8.
TEST(Editor, Utf8FileReceivesUtf8Texts) {
    const platform::posix::AnsiCodePageScope japanese(platform::posix::kShiftJis);
    const std::string sjis = "C:\\\x83\x5c\x83\x74\x83\x67\\ROKJ"; // C:\ソフト\ROKJ
    const std::string utf8 = "C:\\\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\\ROKJ";
    MemoryFiles files;
    files.Put(kConfig, "\xEF\xBB\xBF[Area.001]\r\nLocal=" + utf8 + "\r\nLayer=1\r\n\r\n");
    SceneryFile file = OpenOrFail(files);
    std::vector<A_DATA> areas{Area("Vellmora - ROKJ", sjis, true, false),
                              Area("Vellmora - RJOT", "C:\\\x83\x5c\x83\x74\x83\x67\\RJOT", true, false)};
    S_DATA job{kConfig, 2, areas.data()};
    CheckScenery(&job, file);
    EXPECT_TRUE(areas[0].Exist);
    EXPECT_FALSE(areas[1].Exist);
    areas[0].Add = false;
    ASSERT_TRUE(AddScenery(&job, file).done);
    fw::HeadlessBackend messages;
    ASSERT_TRUE(CommitScenery(file, messages).done);
    EXPECT_EQ(files.Get(kConfig)->bytes, "\xEF\xBB\xBF[Area.001]\r\nLocal=" + utf8 +
                                             "\r\nLayer=1\r\n\r\n[Area.002]\r\nTitle=Vellmora - RJOT\r\nLocal=C:\\"
                                             "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\\RJOT\r\nActive=TRUE\r\nLayer=2\r\n"
                                             "Required=FALSE\r\nRemote=\r\n\r\n");
}

TEST(Editor, BackupAndTheReadOnlyQuestion) {
    for (bool japanese : {false, true}) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(std::string(japanese ? "ja" : "en") + (yes ? " Yes" : " No"));
            Flag_Japanese = japanese;
            const std::string folder = "C:\\" + std::string(200, 'F');
            const std::string file = folder + "\\scenery.cfg";
            MemoryFiles files;
            files.Put(file, "[A]\nk=new\n", platform::kAttrReadOnly | platform::kAttrArchive);
            files.Put(folder + "\\scenery.QZ_BAK", "old backup");
            SceneryFile scenery = OpenOrFail(files, file);
            scenery.MarkChanged();
            fw::HeadlessBackend messages;
            messages.AnswerNextBox(yes ? fw::MsgResult::Yes : fw::MsgResult::No);
            const EditResult commit = CommitScenery(scenery, messages);
            EXPECT_EQ(commit.done, yes);
            EXPECT_FALSE(commit.failure);
            ASSERT_EQ(messages.Boxes().size(), 1u);
            EXPECT_EQ(messages.Boxes()[0].kind, fw::MsgKind::Question);
            // The full path, uncut.
            EXPECT_EQ(messages.Boxes()[0].text, japanese
                                                    ? "読み取り専用ファイルです。上書きしてもよろしいですか？\n" + file
                                                    : "This is read only file.May I update?\n" + file);
            EXPECT_EQ(messages.Boxes()[0].caption, japanese ? "確認" : "Question");
            EXPECT_EQ(files.Get(file)->attributes,
                      yes ? platform::kAttrArchive : platform::kAttrReadOnly | platform::kAttrArchive);
            EXPECT_EQ(files.Get(file)->bytes, yes ? "[A]\r\nk=new\r\n\r\n" : "[A]\nk=new\n");
            EXPECT_EQ(files.Get(folder + "\\scenery.QZ_BAK")->bytes, yes ? "[A]\nk=new\n" : "old backup");
        }
    }
    Flag_Japanese = false;
}

// A commit that fails at any step leaves the file, its read-only attribute and the previous backup
// as they were, and names what failed.
TEST(Editor, FailedCommitPutsEverythingBack) {
    const std::string original = "[A]\nk=1\n";
    const struct {
        const char* what;
        bool oldBackup;
        int failWrite; // 1: the backup, 2: the save
        bool readOnlyBackup;
        bool vanished;
        std::optional<Failure> failure;
    } cases[] = {
        {"the backup cannot be written", true, 1, false, false, Failure{What::CannotBackUp, kBackup, ""}},
        {"the save fails, old backup", true, 2, false, false, Failure{What::CannotSave, kConfig, ""}},
        {"the save fails, no backup before", false, 2, false, false, Failure{What::CannotSave, kConfig, ""}},
        {"a read-only backup", true, 0, true, false, Failure{What::CannotBackUp, kBackup, ""}},
        {"scenery.cfg vanished", true, 0, false, true, Failure{What::NotFound, kConfig, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles memory;
        memory.Put(kConfig, original, platform::kAttrReadOnly | platform::kAttrArchive);
        if (c.oldBackup)
            memory.Put(kBackup, "old backup", c.readOnlyBackup ? platform::kAttrReadOnly : platform::kAttrArchive);
        test::FailingWrites files(memory, c.failWrite);
        SceneryFile file = OpenOrFail(files);
        file.Document().WriteString(0, "k", "2");
        file.MarkChanged();
        if (c.vanished) {
            memory.SetAttributes(kConfig, platform::kAttrArchive);
            memory.RemoveFile(kConfig);
        }
        const MemoryFiles::Snapshot before = memory.Files();
        fw::HeadlessBackend messages;
        messages.AnswerNextBox(fw::MsgResult::Yes);
        const EditResult commit = CommitScenery(file, messages);
        EXPECT_FALSE(commit.done);
        EXPECT_EQ(FailureOf(commit), c.failure);
        EXPECT_EQ(memory.Files(), before);
        EXPECT_EQ(messages.Boxes().size(), c.vanished ? 0u : 1u) << "the read-only question";
    }
}

// A save that the system ends with the file removed: the backup, which holds the file as it was,
// is left as it is, and the failure says so.
TEST(Editor, SaveThatLosesTheFileKeepsTheBackup) {
    MemoryFiles memory;
    memory.Put(kConfig, "[A]\nk=1\n");
    memory.Put(kBackup, "old backup");
    test::FailingWrites files(memory, 2);
    files.removesTarget = true;
    SceneryFile file = OpenOrFail(files);
    file.MarkChanged();
    fw::HeadlessBackend messages;
    const EditResult commit = CommitScenery(file, messages);
    EXPECT_FALSE(commit.done);
    EXPECT_EQ(FailureOf(commit), (Failure{What::SaveLostFile, kConfig, kBackup}));
    EXPECT_FALSE(memory.Get(kConfig));
    ASSERT_TRUE(memory.Get(kBackup));
    EXPECT_EQ(memory.Get(kBackup)->bytes, "[A]\nk=1\n");
}

// Nothing changed: the backup is made, the file is not saved.
TEST(Editor, UnchangedFileIsNotSaved) {
    MemoryFiles files;
    files.Put(kConfig, "[A]\nk=1\n");
    SceneryFile file = OpenOrFail(files);
    fw::HeadlessBackend messages;
    ASSERT_TRUE(CommitScenery(file, messages).done);
    EXPECT_EQ(files.Get(kConfig)->bytes, "[A]\nk=1\n");
    EXPECT_EQ(files.Get(kBackup)->bytes, "[A]\nk=1\n");
    EXPECT_EQ(files.writes, 1);
}

TEST(Editor, BackupName) {
    EXPECT_EQ(BackupName("C:\\FS9\\scenery.cfg"), "C:\\FS9\\scenery.QZ_BAK");
    EXPECT_EQ(BackupName("C:\\\\scenery.cfg"), "C:\\\\scenery.QZ_BAK");
    EXPECT_EQ(BackupName("abc"), ".QZ_BAK");
    EXPECT_EQ(BackupName("abcd"), ".QZ_BAK");
}

TEST(Editor, AreaSectionsAndNumbers) {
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
