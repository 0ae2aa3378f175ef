// Faults for the scenery buttons of both editions, through the headless backend: a folder where
// scenery.cfg belongs, read-only copies, a full disk, a save that loses the file, simulator folder
// texts that name no folder. The boxes the user sees, scenery.cfg byte for byte (the old file or
// the fully edited one) and a next run that works.
#include "env/Language.h"
#include "framework/headless/HeadlessBackend.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"
#include "tests/support/SceneryButtonsFixture.h"
#include "tests/support/SceneryOracle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace scenery_boxes;

Box TooLong(const std::string& path) {
    return {MsgKind::Error, "The path is too long.\n" + path + "\nThe process will be stopped.", "Error"};
}

bool IsReadOnly(const std::string& path) {
    struct stat st;
    return ::stat(Native(path).c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}
void SetReadOnly(const std::string& path) {
    ASSERT_EQ(::chmod(Native(path).c_str(), 0444), 0) << path;
}

class FaultTest : public SceneryButtonsFixture {};

// A folder named scenery.cfg is no configuration file: both buttons stop with the missing box
// and nothing is made beside it; once it is a file, the next run goes through.
TEST_P(FaultTest, ConfigurationFileThatIsAFolder) {
    std::filesystem::create_directories(Native(config));
    GiveAllScenery();
    Register();
    ExpectBoxes({kRegisterQuestion, ConfigMissing(box)});
    Delete();
    ExpectBoxes({kDeleteQuestion, ConfigMissing(box)});
    EXPECT_TRUE(std::filesystem::is_directory(Native(config)));
    EXPECT_TRUE(std::filesystem::is_empty(Native(config)));
    EXPECT_EQ(Listing(), std::vector<std::string>{"scenery.cfg"});

    std::filesystem::remove(Native(config));
    WriteBytes(config, kStart);
    Register();
    ExpectBoxes({kRegisterQuestion, kRegisterDone});
    EXPECT_TRUE(SameBytes(ReadBytes(config), kStart + NewSections(0, 0)));
}

// A read-only backup cannot be refreshed: the run stops before scenery.cfg is touched, with a box
// that names the copy; once the backup can be written again, the next run goes through.
TEST_P(FaultTest, ReadOnlyBackupStopsTheRun) {
    WriteBytes(config, kStart);
    WriteBytes(backup, "old backup");
    SetReadOnly(backup);
    GiveAllScenery();
    Register();
    ExpectBoxes({kRegisterQuestion,
                 UpdateFailed("Cannot write the backup copy \"" + backup + "\": " + std::strerror(EACCES) + ".")});
    EXPECT_TRUE(SameBytes(ReadBytes(config), kStart));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), "old backup"));
    EXPECT_TRUE(IsReadOnly(backup));
    EXPECT_FALSE(Exists(newConfig));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"scenery.QZ_BAK", "scenery.cfg"}));

    ::chmod(Native(backup).c_str(), 0644);
    Register();
    ExpectBoxes({kRegisterQuestion, kRegisterDone});
    EXPECT_TRUE(SameBytes(ReadBytes(config), kStart + NewSections(0, 0)));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), kStart));
    ExpectCopyAfterSuccess();
}

// Disk full in a delete run: the new file cannot be written. The error box names scenery.cfg and
// the reason, scenery.cfg is the old file, nothing else is left in the folder, and with room again
// the next run goes through.
TEST_P(FaultTest, DiskFullDuringADeleteRun) {
    std::string original = kStart;
    for (std::size_t i = 0; i < Rows().size(); ++i)
        original += AreaSection(static_cast<int>(i) + 1, Rows()[i].title, Local(Rows()[i]), static_cast<int>(i) + 1);
    original += AreaSection(50, "Other", "Scenery\\Other", 50);
    WriteBytes(config, original);
    GiveAllScenery();
    rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 100; // less than any file of this run
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    DeleteAll();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    std::vector<Box> expected{kDeleteQuestion};
    if (Is2004())
        expected.push_back(kKeepAfcad2);
    expected.push_back(UpdateFailed("Cannot save \"" + config + "\": " + std::strerror(EFBIG) + "."));
    ExpectBoxes(expected);
    EXPECT_TRUE(SameBytes(ReadBytes(config), original));
    EXPECT_EQ(Listing(), std::vector<std::string>{"scenery.cfg"});

    DeleteAll();
    ExpectBoxes(DeleteAllBoxes());
    EXPECT_TRUE(SameBytes(ReadBytes(config),
                          kStart + AreaSection(50, "Other", "Scenery\\Other", 50 - static_cast<int>(Rows().size()))));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), original));
}

// A write that fails at any step of a run (the save, the FS2004 copy) as on a full disk: up to
// the save every file the user has is as it was; after it, the box says that the copy is stale and
// no completion box follows. No work file is left in the folder.
TEST_P(FaultTest, FailureAtAnyWriteOfARun) {
    const std::string original = kStart + AreaSection(1, "Other", "Scenery\\Other", 1);
    for (const bool deleting : {false, true}) {
        const std::string start = deleting ? original + NewSections(1, 1) : original;
        const std::string done = deleting ? original : original + NewSections(1, 1);
        const std::string configWork = config + ".QZ_TMP", copyWork = newConfig + ".QZ_TMP";
        for (const std::string& failing : {configWork, copyWork}) {
            if (!Is2004() && failing == copyWork)
                continue;
            SCOPED_TRACE(std::string(deleting ? "delete" : "register") + ", writing " + failing);
            WriteBytes(config, start);
            WriteBytes(backup, "old backup");
            WriteBytes(newConfig, "old copy");
            GiveAllScenery();
            files.Reset();
            files.failOn = "Write " + failing;
            deleting ? DeleteAll() : Register();
            EXPECT_TRUE(files.failed);
            files.Reset();
            const bool saved = failing != configWork;
            std::vector<Box> expected{deleting ? kDeleteQuestion : kRegisterQuestion};
            if (deleting && Is2004())
                expected.push_back(kKeepAfcad2);
            expected.push_back(saved ? NewSceneryFailed(newConfig, test::kDiskFull, true)
                                     : UpdateFailed("Cannot save \"" + config + "\": " + test::kDiskFull));
            ExpectBoxes(expected);
            EXPECT_TRUE(SameBytes(ReadBytes(config), saved ? done : start));
            EXPECT_TRUE(SameBytes(ReadBytes(backup), saved ? start : "old backup"));
            EXPECT_TRUE(SameBytes(ReadBytes(newConfig), "old copy"));
            EXPECT_EQ(Listing(), (std::vector<std::string>{"NewScenery.CFG", "scenery.QZ_BAK", "scenery.cfg"}));
        }
    }
}

// Simulator folder box texts that name no usable folder: a clear box, nothing written.
TEST_P(FaultTest, UnusableSimulatorFolderTexts) {
    WriteBytes(config, kStart);
    GiveAllScenery();
    const std::string long300 = dir.Path(std::string(300 - dir.Path().size() - 1, 'F'));
    const struct {
        const char* what;
        std::string text;
        Box box;
    } cases[] = {
        {"spaces", "   ", ConfigMissing("   ")},
        {"a lone backslash", "\\", ConfigMissing("\\")},
        {"300 characters", long300, TooLong(long300)},
        {"300 characters and a backslash", long300 + "\\", TooLong(long300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Register({MsgResult::Yes}, c.text);
        ExpectBoxes({kRegisterQuestion, c.box});
    }
    EXPECT_TRUE(SameBytes(ReadBytes(config), kStart));
    EXPECT_EQ(Listing(), std::vector<std::string>{"scenery.cfg"});
}

INSTANTIATE_TEST_SUITE_P(Editions, FaultTest, ::testing::Values(&kScenery2002, &kScenery2004),
                         [](const ::testing::TestParamInfo<const SceneryEdition*>& info) {
                             return info.param->SaveNewScenery ? std::string("FS2004") : std::string("FS2002");
                         });

// The system moves scenery.cfg aside while replacing it and then refuses the new file its place
// (ReplaceFile's error 1177), and putting the file back fails too: the box says where the file as
// it was is, not that nothing was changed.
TEST_P(FaultTest, SaveThatLosesTheFileSaysWhereItIs) {
    WriteBytes(config, kStart);
    WriteBytes(backup, "old backup");
    GiveAllScenery();
    files.failOn = "Replace " + config;
    files.replaceError = platform::FileError::UnableToMoveReplacement2;
    files.failWhen = [this](int, const std::string& what) { return what.rfind("Move ", 0) == 0 && files.failed; };
    Register();
    files.Reset();
    const std::string old = config + ".QZ_OLD";
    ExpectBoxes({kRegisterQuestion,
                 {MsgKind::Error,
                  "An error occurred while updating \"scenery.cfg\".\nCannot save \"" + config +
                      "\": " + test::TextOf(platform::FileError::UnableToMoveReplacement2) + " \"" + config +
                      "\" is not there: the file as it was is \"" + old + "\"; rename it to \"" + config +
                      "\".\nThe process will be stopped.",
                  "Error"}});
    EXPECT_FALSE(Exists(config));
    EXPECT_TRUE(SameBytes(ReadBytes(old), kStart));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), "old backup"));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"scenery.QZ_BAK", "scenery.cfg.QZ_OLD"}));

    // The next run tells where the file is.
    Register();
    Box missing = ConfigMissing(box);
    missing.text +=
        " The file as it was before a save that was cut short is \"" + old + "\": rename it to \"scenery.cfg\".";
    ExpectBoxes({kRegisterQuestion, missing});
}

// NewScenery.CFG read-only: scenery.cfg is updated, but the copy cannot be: the box says so and
// that the simulator would put the old copy back; no completion box. Without an old copy there is
// nothing stale to warn of.
class NewSceneryTest : public SceneryButtonsFixture {};

TEST_P(NewSceneryTest, CopyThatCannotBeWrittenIsReported) {
    WriteBytes(config, kStart);
    WriteBytes(newConfig, "old copy");
    SetReadOnly(newConfig);
    GiveAllScenery();
    Register();
    ExpectBoxes({kRegisterQuestion, NewSceneryFailed(newConfig, std::strerror(EACCES), true)});
    EXPECT_TRUE(SameBytes(ReadBytes(config), kStart + NewSections(0, 0)));
    EXPECT_TRUE(SameBytes(ReadBytes(backup), kStart));
    EXPECT_TRUE(SameBytes(ReadBytes(newConfig), "old copy"));
    EXPECT_TRUE(IsReadOnly(newConfig));

    // No old copy, and a folder in its place cannot become one.
    std::filesystem::remove(Native(newConfig));
    std::filesystem::create_directories(Native(newConfig));
    Register();
    ExpectBoxes({kRegisterQuestion, NewSceneryFailed(newConfig, std::strerror(EACCES), false)});
}

INSTANTIATE_TEST_SUITE_P(Fs2004, NewSceneryTest, ::testing::Values(&kScenery2004),
                         [](const ::testing::TestParamInfo<const SceneryEdition*>&) { return std::string("FS2004"); });

} // namespace
