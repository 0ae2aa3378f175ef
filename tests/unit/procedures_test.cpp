// The register and delete buttons of both editions through the headless backend: every box and
// the files on disk.
#include "env/Language.h"
#include "framework/headless/HeadlessBackend.h"
#include "scenery/Inifile.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"
#include "tests/support/IniSpace.h"
#include "tests/support/SceneryButtonsFixture.h"
#include "tests/support/SceneryOracle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace scenery_boxes;

// An empty subclass that gives the suite its own name. Every field and helper comes from
// SceneryButtonsFixture, and the instantiation at the end runs each test once per edition.
class SceneryButtonsTest : public SceneryButtonsFixture {};

TEST_P(SceneryButtonsTest, RegisterIntoRealFilesThenAgainThenDelete) {
    // Pairs each real file with a number that is passed twice to NewSections, once as the first
    // argument and once as the second.
    struct Fixture {
        const char* file;
        int areas; // largest area number and layer
    };
    // Both files run through one test. Each pass rewrites config at the start, but backup carries
    // over from the previous pass, so the first backup check of each pass shows that the run wrote
    // it anew.
    for (const Fixture f :
         {Fixture{"fsx-template-120-areas.cfg", 120}, Fixture{"fsx-derivative-124-areas-crlf.cfg", 124}}) {
        SCOPED_TRACE(f.file);
        const std::string original = ReadBytes(test::Fixture(f.file));
        // Stops at once if the fixture file reads back empty, since every later expectation is
        // built from these bytes.
        ASSERT_FALSE(original.empty());
        WriteBytes(config, original);
        GiveAllScenery();

        Register();
        ExpectBoxes({kRegisterQuestion, kRegisterDone});
        // After registering, the file is Saved(original) with the new sections appended behind it.
        // The backup keeps the raw original bytes.
        const std::string registered = Saved(original) + NewSections(f.areas, f.areas);
        EXPECT_TRUE(SameBytes(ReadBytes(config), registered));
        EXPECT_TRUE(SameBytes(ReadBytes(backup), original));
        ExpectCopyAfterSuccess();

        // Again: nothing changes but the backup.
        Register();
        // A second run on the already registered file asks and completes the same way. Only the
        // backup changes, now holding the registered bytes, which shows the backup is taken from
        // the file as it stands.
        ExpectBoxes({kRegisterQuestion, kRegisterDone});
        EXPECT_TRUE(SameBytes(ReadBytes(config), registered));
        EXPECT_TRUE(SameBytes(ReadBytes(backup), registered));

        // FS2004: the AFCAD2 area has scenery files, so the user is asked; No removes it too.
        Delete({MsgResult::Yes, MsgResult::No});
        if (Is2004())
            ExpectBoxes({kDeleteQuestion, kKeepAfcad2, kDeleteDone});
        else
            ExpectBoxes({kDeleteQuestion, kDeleteDone});
        // Deleting brings the file back to exactly what registering started from. The backup holds
        // the registered state the delete run began with.
        EXPECT_TRUE(SameBytes(ReadBytes(config), Saved(original)));
        EXPECT_TRUE(SameBytes(ReadBytes(backup), registered));
        ExpectCopyAfterSuccess();
    }
}

// Areas listed between others: the layer gap closes and the later layers move down.
TEST_P(SceneryButtonsTest, DeleteClosesTheLayerGap) {
    // Starts the header that both the input and the expected output share.
    std::string file = "[General]\r\nTitle=FS9 World Scenery\r\n\r\n";
    std::string expected = file;
    int layer = 0;
    // Interleaves other add-ons' areas with the package's. Example with two rows: Area.001 Other0
    // at layer 1, Area.002 package at 2, Area.003 Other1 at 3, Area.004 package at 4. After the
    // delete, Other0 stays at layer 1 and Other1 drops from 3 to 2.
    for (std::size_t i = 0; i < Rows().size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Area.%03zu", 2 * i + 1);
        file += "[" + std::string(name) + "]\r\nLocal=Scenery\\Other" + std::to_string(i) +
                "\r\nLayer=" + std::to_string(++layer) + "\r\n\r\n";
        // The expected layer is i+1, the position of the other add-on's area once the package's
        // areas between them are gone.
        expected += "[" + std::string(name) + "]\r\nLocal=Scenery\\Other" + std::to_string(i) +
                    "\r\nLayer=" + std::to_string(i + 1) + "\r\n\r\n";
        std::snprintf(name, sizeof name, "Area.%03zu", 2 * i + 2);
        file += "[" + std::string(name) + "]\r\nLocal=" + Local(Rows()[i]) + "\r\nLayer=" + std::to_string(++layer) +
                "\r\n\r\n";
    }
    WriteBytes(config, file);
    // No scenery files at all: a listed area goes even so, and nobody is asked about AFCAD2.
    Delete();
    ExpectBoxes({kDeleteQuestion, kDeleteDone});
    EXPECT_TRUE(SameBytes(ReadBytes(config), expected));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), file));
}

// Another add-on's area right below the package's first area, its header behind white space that
// Windows' reader trims, the file ending in DOS end-of-file marks: the register run counts and
// keeps that area and appends after it, not behind a mark; the delete run keeps it with its layer
// moved down, never as a line of the package's area that goes.
TEST_P(SceneryButtonsTest, OtherAreaBehindWindowsWhiteSpace) {
    GiveAllScenery();
    const test::Area& first = Rows()[0];
    const std::string general = "[General]\r\nTitle=T\r\n\r\n";
    const std::string mine =
        "[Area.001]\r\nTitle=" + std::string(first.title) + "\r\nLocal=" + Local(first) + "\r\nLayer=1\r\n";
    const std::string other = "Title=Other\r\nLocal=Scenery\\Other\r\nLayer=2";
    // Each case puts the other area's header inside a different kind of white space and ends the
    // file with its own tail, c.end.
    for (const test::HeaderInWhiteSpace& c : test::kHeadersInWhiteSpace) {
        SCOPED_TRACE(c.what);
        const std::string original = general + mine + c.header + other + c.end;
        WriteBytes(config, original);
        Register();
        ExpectBoxes({kRegisterQuestion, kRegisterDone});
        EXPECT_TRUE(SameBytes(ReadBytes(config),
                              general + mine + "\r\n[Area.006]\r\n" + other + "\r\n\r\n" + NewSections(6, 2, 1)));
        EXPECT_TRUE(SameBytes(ReadBytes(backup), original));
        Delete({MsgResult::Yes, MsgResult::No});
        ExpectBoxes(Is2004() ? std::vector<Box>{kDeleteQuestion, kKeepAfcad2, kDeleteDone}
                             : std::vector<Box>{kDeleteQuestion, kDeleteDone});
        // Only the general section and the other area survive the delete, and that area's layer
        // has moved from 2 down to 1.
        EXPECT_TRUE(SameBytes(ReadBytes(config),
                              general + "[Area.006]\r\nTitle=Other\r\nLocal=Scenery\\Other\r\nLayer=1\r\n\r\n"));
        ExpectCopyAfterSuccess();
    }
}

TEST_P(SceneryButtonsTest, KeepingTheAfcad2Area) {
    if (!Is2004())
        GTEST_SKIP() << "the FS2002 edition has no AFCAD2 area";
    const std::string general = "[General]\r\nTitle=T\r\n\r\n";
    for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        WriteBytes(config, general);
        GiveAllScenery();
        Register();
        ExpectBoxes({kRegisterQuestion, kRegisterDone});
        Delete({MsgResult::Yes, answer});
        ExpectBoxes({kDeleteQuestion, kKeepAfcad2, kDeleteDone});
        // With Yes, only the section for the first row remains, as Area.001 at layer 1. With No,
        // the file is just the general section again.
        EXPECT_TRUE(
            SameBytes(ReadBytes(config), answer == MsgResult::Yes ? general + NewSection(1, Rows()[0], 1) : general));
        ExpectCopyAfterSuccess();
    }
}

TEST_P(SceneryButtonsTest, RegisterRemovesListedAreasWithoutSceneryFiles) {
    // Rows 0 and 1 listed; row 0 has lost its scenery files; row 1 keeps Active=FALSE.
    const std::string head = "[General]\r\nTitle=T\r\n\r\n";
    // Row 1 is listed at layer 1 with Active=FALSE. The expectation below shows this section
    // unchanged byte for byte.
    const std::string row1 = "[Area.002]\r\nLocal=" + Local(Rows()[1]) + "\r\nLayer=1\r\nActive=FALSE\r\n\r\n";
    WriteBytes(config, head + "[Area.001]\r\nLocal=" + Local(Rows()[0]) + "\r\nLayer=2\r\n\r\n" + row1);
    // Starting at 1 gives scenery files to every row except row 0, so row 0's listed area must go.
    for (std::size_t i = 1; i < Rows().size(); ++i)
        GiveScenery(Rows()[i]);
    Register();
    ExpectBoxes({kRegisterQuestion, kRegisterDone});
    EXPECT_TRUE(SameBytes(ReadBytes(config), head + row1 + NewSections(2, 1, 2)));
}

TEST_P(SceneryButtonsTest, SameFolderLocalIsTheCatalogueFolder) {
    // The add-on folder is the catalogue folder itself. The expected Local values then come out as
    // the bare folder names shown below.
    addon = box + "\\";
    WriteBytes(config, "");
    for (const test::Area& row : Rows())
        WriteBytes(box + "\\" + row.folder + "\\Scenery\\x.bgl", "");
    Register();
    ExpectBoxes({kRegisterQuestion, kRegisterDone});
    std::string expected;
    for (std::size_t i = 0; i < Rows().size(); ++i)
        expected += "[Area.00" + std::to_string(i + 1) + "]\r\nTitle=" + Rows()[i].title +
                    "\r\nLocal=" + Rows()[i].folder + "\r\nActive=TRUE\r\nLayer=" + std::to_string(i + 1) +
                    "\r\nRequired=FALSE\r\nRemote=\r\n\r\n";
    // The file started empty, so the output has no general section. Areas are numbered from 1 and
    // layered from 1 in row order.
    EXPECT_TRUE(SameBytes(ReadBytes(config), expected));
}

TEST_P(SceneryButtonsTest, AnsweringNoChangesNothing) {
    // An LF-only file, checked later for exact bytes to show that answering No rewrites nothing.
    WriteBytes(config, "[Area.001]\nLayer=1\n");
    GiveAllScenery();
    Register({MsgResult::No});
    ExpectBoxes({kRegisterQuestion});
    Delete({MsgResult::No});
    ExpectBoxes({kDeleteQuestion});
    EXPECT_TRUE(SameBytes(ReadBytes(config), "[Area.001]\nLayer=1\n"));
    EXPECT_FALSE(Exists(backup));
    // Neither run created a backup or a copy.
    EXPECT_FALSE(Exists(newConfig));
}

TEST_P(SceneryButtonsTest, ConfigurationFileMissing) {
    WriteBytes(newConfig, "earlier copy");
    GiveAllScenery();
    Register();
    ExpectBoxes({kRegisterQuestion, ConfigMissing(box)});
    Delete();
    ExpectBoxes({kDeleteQuestion, ConfigMissing(box)});
    // The folder as the run read the box: its trailing backslashes gone.
    Register({MsgResult::Yes}, box + "\\\\");
    ExpectBoxes({kRegisterQuestion, ConfigMissing(box)});
    // A folder of that name is no file.
    std::filesystem::create_directories(Native(config));
    Register();
    ExpectBoxes({kRegisterQuestion, ConfigMissing(box)});
    EXPECT_TRUE(SameBytes(ReadBytes(newConfig), "earlier copy"));
    EXPECT_FALSE(Exists(backup));
}

TEST_P(SceneryButtonsTest, NothingToRegisterWarnsThenCompletes) {
    const std::string original = "[Area.001]\nLayer=1\n";
    WriteBytes(config, original);
    Register();
    // With no scenery files, the run warns but still finishes. Because nothing is written, the
    // file stays as it was and no backup appears.
    ExpectBoxes({kRegisterQuestion, kNothingToRegister, kRegisterDone});
    EXPECT_TRUE(SameBytes(ReadBytes(config), original));
    EXPECT_FALSE(Exists(backup));
    ExpectCopyAfterSuccess();
}

TEST_P(SceneryButtonsTest, ReadOnlyFile) {
    const std::string original = "[General]\nTitle=T\n";
    WriteBytes(config, original);
    WriteBytes(backup, "old backup");
    ::chmod(Native(config).c_str(), 0444);
    GiveAllScenery();

    // Yes to the run, then No to the read-only question: the file, its mode, the old backup and
    // the missing copy all stay as they were.
    Register({MsgResult::Yes, MsgResult::No});
    ExpectBoxes({kRegisterQuestion, ReadOnlyQuestion(config)});
    EXPECT_TRUE(SameBytes(ReadBytes(config), original));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), "old backup"));
    struct stat st;
    ASSERT_EQ(::stat(Native(config).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_FALSE(Exists(newConfig));

    // This time Yes to both questions. The backup is replaced by the original bytes.
    Register({MsgResult::Yes, MsgResult::Yes});
    ExpectBoxes({kRegisterQuestion, ReadOnlyQuestion(config), kRegisterDone});
    EXPECT_TRUE(SameBytes(ReadBytes(backup), original));
    // The LF file is rewritten with CRLF line ends and a blank line after the general section.
    EXPECT_TRUE(SameBytes(ReadBytes(config), "[General]\r\nTitle=T\r\n\r\n" + NewSections(0, 0)));
    ASSERT_EQ(::stat(Native(config).c_str(), &st), 0);
    // After saving, the owner write bit is set again.
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    ExpectCopyAfterSuccess();
}

// A save that fails: the error box names the file and the reason; no completion, no copy, and
// every file as it was.
TEST_P(SceneryButtonsTest, SaveFailureStopsWithAnErrorBox) {
    const std::string original = "[General]\r\nTitle=T\r\n\r\n";
    WriteBytes(config, original);
    GiveAllScenery();
    rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
    // makes the write fail with EFBIG instead, and the code reports that error.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = original.size() + 10; // the backup fits, the first save does not
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Register();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    // The reason in the box is the system's own text for EFBIG.
    ExpectBoxes({kRegisterQuestion, UpdateFailed("Cannot save \"" + config + "\": " + std::strerror(EFBIG) + ".")});
    EXPECT_TRUE(SameBytes(ReadBytes(config), original));
    // The backup made for the run goes again with it: there was none before.
    EXPECT_FALSE(Exists(backup));
    EXPECT_FALSE(Exists(newConfig));
}

TEST_P(SceneryButtonsTest, BadLayerStopsWithAnErrorBox) {
    // The second area's Layer value is not an integer, which stops the run.
    const std::string original = "[Area.001]\nLocal=Scenery\\X\nLayer=1\n[Area.002]\nLocal=Scenery\\Y\nLayer=$G\n";
    WriteBytes(config, original);
    GiveAllScenery();
    Register();
    ExpectBoxes({kRegisterQuestion, UpdateFailed("[Area.002] has a \"Layer\" value that is not an integer: \"$G\".")});
    EXPECT_TRUE(SameBytes(ReadBytes(config), original));
    // No backup exists, so the bad value is caught before the backup step.
    EXPECT_FALSE(Exists(backup));
    EXPECT_FALSE(Exists(newConfig));
}

// The read-only question comes before the first change, also in a run that then stops on a bad
// Layer: the file, its attribute and the old backup stay as they were.
TEST_P(SceneryButtonsTest, ReadOnlyQuestionComesBeforeABadLayer) {
    const std::string original = "[Area.001]\nLocal=Scenery\\X\nLayer=1\n[Area.002]\nLocal=Scenery\\Y\nLayer=$G\n";
    WriteBytes(config, original);
    WriteBytes(backup, "old backup");
    ASSERT_EQ(::chmod(Native(config).c_str(), 0444), 0);
    GiveAllScenery();
    // Both questions are answered Yes, so only the bad Layer stops the run.
    Register({MsgResult::Yes, MsgResult::Yes});
    ExpectBoxes({kRegisterQuestion, ReadOnlyQuestion(config),
                 UpdateFailed("[Area.002] has a \"Layer\" value that is not an integer: \"$G\".")});
    EXPECT_TRUE(SameBytes(ReadBytes(config), original));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), "old backup"));
    struct stat st;
    ASSERT_EQ(::stat(Native(config).c_str(), &st), 0);
    // Masking with 0222 checks that every write bit (owner, group and other) is still clear.
    EXPECT_EQ(st.st_mode & 0222, 0u);
}

TEST_P(SceneryButtonsTest, AreaNumbersRunOut) {
    // Area.998 leaves room for one area only.
    const std::string original = "[Area.998]\nLocal=Scenery\\X\nLayer=5\n";
    WriteBytes(config, original);
    GiveAllScenery();
    Register();
    std::string titles;
    // The rows after the first get no number. Their titles are joined by newlines with no leading
    // one.
    for (std::size_t i = 1; i < Rows().size(); ++i)
        titles += std::string(i > 1 ? "\n" : "") + Rows()[i].title;
    ExpectBoxes({kRegisterQuestion, NoFreeNumber(titles)});
    // Row 0 takes the last free number, 999, at layer 6, one above the existing layer 5.
    EXPECT_TRUE(SameBytes(ReadBytes(config), Saved(original) + NewSection(999, Rows()[0], 6)));
    // FS2004: the copy follows the saved file before the warning, or the simulator would put the
    // old one back.
    ExpectCopyAfterSuccess();
}

TEST_P(SceneryButtonsTest, OverlongPathsStopBeforeAnythingIsTouched) {
    // scenery.cfg fits, but not the name under which its new contents are prepared.
    const std::string longBox = box + "\\" + std::string(260 - box.size() - 1 - 19, 'L');
    ASSERT_EQ((longBox + "\\scenery.cfg.QZ_TMP").size(), 260u);
    WriteBytes(longBox + "\\scenery.cfg", "[A]\n");
    GiveAllScenery();
    backend.AnswerNextBox(MsgResult::Yes);
    // Register and Delete are bypassed here so the buttons can take the long folders directly, and
    // they need a reader of their own.
    platform::IniReaderModel reader(files, codePage);
    SceneryAddButton(Edition(), longBox, addon, backend, files, reader, codePage);
    ExpectBoxes(
        {kRegisterQuestion,
         {MsgKind::Error, "The path is too long.\n" + longBox + "\\scenery.cfg.QZ_TMP\nThe process will be stopped.",
          "Error"}});
    EXPECT_TRUE(SameBytes(ReadBytes(longBox + "\\scenery.cfg"), "[A]\n"));

    // An add-on folder whose last component alone is 260 characters long.
    const std::string longAddon = dir.Path(std::string(260, 'P'));
    WriteBytes(config, "[A]\n");
    backend.AnswerNextBox(MsgResult::Yes);
    SceneryDelButton(Edition(), box, longAddon, backend, files, reader, codePage);
    ExpectBoxes({kDeleteQuestion,
                 {MsgKind::Error, "The path is too long.\n" + longAddon + "\nThe process will be stopped.", "Error"}});
    // No backup was made, so the delete run stopped before touching anything.
    EXPECT_FALSE(Exists(backup));
}

TEST_P(SceneryButtonsTest, DeleteWithNothingListedStillBacksUp) {
    // Local=Scenery\X matches no row, so the delete changes no bytes. The backup is still written.
    const std::string original = "[Area.001]\nLocal=Scenery\\X\nLayer=1\n";
    WriteBytes(config, original);
    GiveAllScenery();
    Delete();
    ExpectBoxes({kDeleteQuestion, kDeleteDone});
    EXPECT_TRUE(SameBytes(ReadBytes(config), original));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), original));
    ExpectCopyAfterSuccess();
}

TEST_P(SceneryButtonsTest, JapaneseTexts) {
    Flag_Japanese = true;
    // The config file does not exist yet, so this run ends in the Japanese missing-file box.
    Register();
    ExpectBoxes({{MsgKind::Question, "シーナリーライブラリの登録を行ってもよろしいですか？", "確認"},
                 ConfigMissing(box, true)});
    WriteBytes(config, "");
    Register();
    ExpectBoxes({{MsgKind::Question, "シーナリーライブラリの登録を行ってもよろしいですか？", "確認"},
                 {MsgKind::Warning, "シーナリーライブラリに登録されるシーナリーはありませんでした。", "警告"},
                 {MsgKind::Information, "シーナリーライブラリの登録が完了しました。", "完了"}});
    GiveAllScenery();
    // Area.999 leaves no free number, so every row's title is listed in the warning.
    WriteBytes(config, "[Area.999]\nLayer=1\n");
    Register();
    ExpectBoxes({{MsgKind::Question, "シーナリーライブラリの登録を行ってもよろしいですか？", "確認"},
                 {MsgKind::Warning,
                  "エリア番号に空きがないため、次のシーナリーエリアを登録できませんでした。\n" +
                      [this] {
                          // Builds the expected list of titles, joined by newlines with none at
                          // the start.
                          std::string titles;
                          for (const test::Area& row : Rows())
                              titles += std::string(titles.empty() ? "" : "\n") + row.title;
                          return titles;
                      }(),
                  "警告"}});
    // On FS2004, the Yes to keeping the AFCAD2 area leads to the completion box. On FS2002, the
    // run stops on the non-integer Layer with an error box.
    WriteBytes(config, "[Area.001]\nLocal=" + Local(Rows()[0]) + "\nLayer=x\n");
    Delete({MsgResult::Yes, MsgResult::Yes});
    std::vector<Box> expected{{MsgKind::Question, "シーナリーライブラリの削除を行ってもよろしいですか？", "確認"}};
    if (Is2004())
        expected.push_back({MsgKind::Question,
                            "シーナリーエリア \"Vellmora - AFCAD2\" は残したままでよろしいですか？\n"
                            "（本製品以外のAmbrelloシリーズをご使用される場合：\"はい\"を選択）",
                            "確認"});
    else
        expected.push_back(
            {MsgKind::Error,
             "scenery.cfg の更新中にエラーが発生しました。\n[Area.001] の \"Layer\" の値が整数ではありませ"
             "ん: \"x\"。何も変更していません。\n処理を中止します。",
             "エラー"});
    if (Is2004())
        expected.push_back({MsgKind::Information, "シーナリーライブラリの削除が完了しました。", "完了"});
    ExpectBoxes(expected);
    // Resets the flag so the tests that follow in the same process see English texts.
    Flag_Japanese = false;
}

// Runs every test once with each edition.
INSTANTIATE_TEST_SUITE_P(Editions, SceneryButtonsTest, ::testing::Values(&kScenery2002, &kScenery2004),
                         [](const ::testing::TestParamInfo<const SceneryEdition*>& info) {
                             // Names each instance after its edition's SaveNewScenery flag: an
                             // edition that sets it is named FS2004, the other FS2002.
                             return info.param->SaveNewScenery ? std::string("FS2004") : std::string("FS2002");
                         });

} // namespace
