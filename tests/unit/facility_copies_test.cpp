// The facility procedures' copies of the facility file and the paths they use: the original
// copy made once, the backup on every run, each copy whole or not there, and the paths that
// stop a run before anything is touched.
#include "tests/support/FacilityFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace facility_fixture;

TEST_F(FacilityTest, FirstRunMakesBothCopiesAndStartsTheInstaller) {
    const std::string bytes("facility\0data", 13);
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        fs::remove(test::Native(Org()));
        fs::remove(test::Native(Bak()));
        Facility(bytes);
        RunChoosing(mode, {2});
        ExpectBoxes({boxes.question, boxes.completed});
        EXPECT_EQ(test::ReadBytes(Org()), bytes);
        EXPECT_EQ(test::ReadBytes(Bak()), bytes);
        EXPECT_EQ(test::ReadBytes(Bgl()), bytes);
    });
    EXPECT_EQ(system.starts.size(), 4u);
}

TEST_F(FacilityTest, OriginalIsMadeOnceAndTheBackupFollowsEveryRun) {
    Facility("as installed");
    RunChoosing(FacilityMode::Register, kAllAirports);
    // The installer changed the facility file; restoration keeps the copies the same way.
    Facility("after registration");
    RunChoosing(FacilityMode::Restore, {0});
    EXPECT_EQ(test::ReadBytes(Org()), "as installed");
    EXPECT_EQ(test::ReadBytes(Bak()), "after registration");
    Facility("after restoration");
    RunChoosing(FacilityMode::Register, {1});
    EXPECT_EQ(test::ReadBytes(Org()), "as installed");
    EXPECT_EQ(test::ReadBytes(Bak()), "after restoration");
    EXPECT_EQ(test::ReadBytes(Bgl()), "after restoration");
    EXPECT_EQ(system.starts.size(), 3u);
}

TEST_F(FacilityTest, MissingFacilityFileStopsBeforeAnyCopy) {
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        RunChoosing(mode, kAllAirports);
        ExpectBoxes({boxes.question, BglMissing(boxes)});
    });
    EXPECT_FALSE(test::Exists(Scenery()));
    EXPECT_TRUE(system.starts.empty());
}

TEST_F(FacilityTest, FolderNamedLikeTheFacilityFileIsNotFound) {
    fs::create_directories(test::Native(Bgl()));
    RunChoosing(FacilityMode::Register, kAllAirports);
    const ModeBoxes boxes = BoxesOf(FacilityMode::Register, false);
    ExpectBoxes({boxes.question, BglMissing(boxes)});
    ExpectNoCopies();
    EXPECT_TRUE(system.starts.empty());
}

// A folder in the original copy's place makes that copy fail: no backup, no installer.
TEST_F(FacilityTest, FailedOriginalCopyStops) {
    Facility("original");
    fs::create_directories(test::Native(Org()));
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        RunChoosing(mode, kAllAirports);
        ExpectBoxes({boxes.question, CopyFailed(boxes, Org(), std::strerror(EACCES))});
    });
    EXPECT_TRUE(fs::is_directory(test::Native(Org())));
    EXPECT_FALSE(test::Exists(Bak()));
    EXPECT_TRUE(system.starts.empty());
}

// Either copy failing for a full disk or a read-only old copy stops the run before the
// installer; a copy is whole or keeps what it held, and the original copy exists only whole.
TEST_F(FacilityTest, FailedCopyStopsBeforeTheInstaller) {
    struct Case {
        const char* what;
        int failWrite;       // the write that fails as on a full disk: 1 the original, 2 the backup
        bool readOnlyBackup; // an old backup copy that is read-only
    };
    const Case cases[] = {{"disk full at the original copy", 1, false},
                          {"disk full at the backup copy", 2, false},
                          {"read-only backup copy", 0, true}};
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            fs::remove(test::Native(Org()));
            fs::remove(test::Native(Bak()));
            Facility("facility");
            if (c.readOnlyBackup) {
                test::WriteBytes(Bak(), "old backup");
                fs::permissions(test::Native(Bak()), fs::perms::owner_read);
            }
            // The write of the new copy under its temporary name fails.
            const std::string copy = c.failWrite == 1 ? Org() : Bak();
            files.Reset();
            files.failOn = "Write " + copy + ".QZ_TMP";
            backend.ClearBoxes();
            RunChoosing(mode, {1});
            files.Reset();
            ExpectBoxes(
                {boxes.question, CopyFailed(boxes, copy, c.readOnlyBackup ? std::strerror(EACCES) : test::kDiskFull)});
            EXPECT_EQ(test::Exists(Org()), c.failWrite != 1);
            if (test::Exists(Org())) {
                EXPECT_EQ(test::ReadBytes(Org()), "facility");
            }
            EXPECT_EQ(test::Exists(Bak()), c.readOnlyBackup);
            if (c.readOnlyBackup) {
                EXPECT_EQ(test::ReadBytes(Bak()), "old backup");
                fs::permissions(test::Native(Bak()), fs::perms::owner_all);
            }
            EXPECT_TRUE(system.starts.empty());
            for (const fs::directory_entry& entry : fs::directory_iterator(test::Native(Scenery()))) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == "japanafd.bgl" || name == "japanafd.QZ_ORG" || name == "japanafd.QZ_BAK")
                    << name << " is left behind";
            }
        }
    });
}

TEST_F(FacilityTest, StartFailureIsTheStartErrorAfterBothCopies) {
    Facility("original");
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        fs::remove(test::Native(Org()));
        fs::remove(test::Native(Bak()));
        system.startResult = false;
        RunChoosing(mode, {0});
        ExpectBoxes({boxes.question, NotStarted(boxes)});
        EXPECT_EQ(test::ReadBytes(Org()), "original");
        EXPECT_EQ(test::ReadBytes(Bak()), "original");
    });
    system.startResult = true;
    backend.ClearBoxes();
    RunChoosing(FacilityMode::Restore, {0});
    ExpectBoxes({BoxesOf(FacilityMode::Restore, false).question, BoxesOf(FacilityMode::Restore, false).completed});
}

TEST_F(FacilityTest, TrailingBackslashesOfTheFolderAreIgnored) {
    Facility("original");
    const std::string folder = sim.Path();
    RunChoosing(FacilityMode::Register, {0}, folder + "\\\\\\");
    EXPECT_EQ(AFD_DATA.BglFile, folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl");
    EXPECT_EQ(AFD_DATA.OrgFile, folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.QZ_ORG");
    EXPECT_EQ(AFD_DATA.BakFile, folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.QZ_BAK");
    EXPECT_EQ(test::ReadBytes(Org()), "original");
    EXPECT_EQ(system.starts.size(), 1u);
}

// The paths must fit the Windows limit of 259 characters; the names under which the copies are
// written are the longest.
TEST_F(FacilityTest, OverlongPathStopsBeforeAnything) {
    const std::string bglSuffix = "\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl";
    const std::string orgSuffix = "\\Scenedb\\AFDFILES\\scenery\\japanafd.QZ_ORG";
    const std::string workSuffix = orgSuffix + ".QZ_MARK";
    ASSERT_EQ(orgSuffix.size(), bglSuffix.size() + 3);
    struct Case {
        bool japanese;
        std::size_t folderLength;
        bool refused;
    };
    const Case cases[] = {
        {false, 259 - workSuffix.size(), false}, // every path exactly fits: on to the file test
        {false, 260 - workSuffix.size(), true},  // the copies fit, their work names do not
        {false, 260 - orgSuffix.size(), true},   // the facility file fits, its copies do not
        {true, 260 - orgSuffix.size(), true},    {false, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderLength);
        Language(c.japanese);
        backend.ClearBoxes();
        const std::string folder = "C:\\" + std::string(c.folderLength - 3, 'f');
        RunChoosing(FacilityMode::Register, kAllAirports, folder + "\\");
        const ModeBoxes boxes = BoxesOf(FacilityMode::Register, c.japanese);
        if (!c.refused) {
            ExpectBoxes({boxes.question, BglMissing(boxes, folder)});
            continue;
        }
        // The first path that does not fit is the one shown.
        const std::string refused = folder.size() + bglSuffix.size() > 259   ? folder + bglSuffix
                                    : folder.size() + orgSuffix.size() > 259 ? folder + orgSuffix
                                                                             : folder + workSuffix;
        ExpectBoxes({boxes.question,
                     {MsgKind::Error,
                      c.japanese ? "パスが長すぎます。\n" + refused + "\n処理を中止します。"
                                 : "The path is too long.\n" + refused + "\nThe process will be stopped.",
                      c.japanese ? "エラー" : "Error"}});
    }
    EXPECT_TRUE(system.starts.empty());
}

// The paths are in the code page that the run is given: a folder is looked for in it and shown as
// the user typed it, and one that it cannot spell is refused before anything is touched.
TEST_F(FacilityTest, PathsAreInTheCodePageOfTheRun) {
    codePage = platform::posix::ShiftJisCodePage();
    const ModeBoxes boxes = BoxesOf(FacilityMode::Register, false);
    RunChoosing(FacilityMode::Register, kAllAirports, "C:\\日本");
    EXPECT_EQ(AFD_DATA.BglFile, "C:\\\x93\xfa\x96\x7b\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl");
    ExpectBoxes({boxes.question, BglMissing(boxes, "C:\\日本")});
    backend.ClearBoxes();
    RunChoosing(FacilityMode::Register, kAllAirports, "C:\\Flugsimulator ä");
    ExpectBoxes({boxes.question,
                 {MsgKind::Error,
                  "The folder name contains characters that this tool cannot handle.\nC:\\Flugsimulator ä\nThe "
                  "process will be stopped.",
                  "Error"}});
    EXPECT_TRUE(system.starts.empty());
}

TEST_F(FacilityTest, EmptyBoxLooksForTheFileAtTheRoot) {
    RunChoosing(FacilityMode::Restore, kAllAirports, "");
    EXPECT_EQ(AFD_DATA.BglFile, "\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl");
    const ModeBoxes boxes = BoxesOf(FacilityMode::Restore, false);
    ExpectBoxes({boxes.question, BglMissing(boxes, "")});
}

} // namespace
