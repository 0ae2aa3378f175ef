// The commit of the scenery.cfg editor: it writes a read-only file only with the user's Yes, it
// either completes or puts every file back (ReplaceFile's half-way errors included), it saves only
// over what the run read, and it clears what an earlier save left under the old contents' name.
#include "env/Language.h"
#include "framework/headless/HeadlessBackend.h"
#include "platform/posix/CodePage.h"
#include "scenery/Inifile.h"
#include "tests/support/EditorRuns.h"
#include "tests/support/FaultyFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace editor_runs;
using platform::posix::Utf8CodePage;
using test::MemoryFiles;

// The read-only question shows the full path, uncut; the commit writes a read-only file only with
// the user's Yes, and then leaves it with the archive attribute alone.
TEST(Editor, ReadOnlyQuestionAndCommit) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        Flag_Japanese = japanese;
        const std::string folder = "C:\\" + std::string(200, 'F');
        const std::string file = folder + "\\scenery.cfg";
        MemoryFiles files{Utf8CodePage()};
        files.Put(file, "[A]\nk=new\n", platform::kAttrReadOnly | platform::kAttrArchive);
        SceneryFile scenery = OpenOrFail(files, Utf8CodePage(), file);
        EXPECT_TRUE(IsReadOnly(scenery));
        fw::HeadlessBackend messages;
        messages.AnswerNextBox(fw::MsgResult::No);
        EXPECT_FALSE(AskToOverwrite(scenery, messages));
        ASSERT_EQ(messages.Boxes().size(), 1u);
        EXPECT_EQ(messages.Boxes()[0].kind, fw::MsgKind::Question);
        EXPECT_EQ(messages.Boxes()[0].text, japanese ? "読み取り専用ファイルです。上書きしてもよろしいですか？\n" + file
                                                     : "This is read only file.May I update?\n" + file);
        EXPECT_EQ(messages.Boxes()[0].caption, japanese ? "確認" : "Question");
    }
    Flag_Japanese = false;

    for (const bool lift : {false, true}) {
        SCOPED_TRACE(lift ? "Yes" : "not asked");
        MemoryFiles files{Utf8CodePage()};
        files.Put(kConfig, kInactive, platform::kAttrReadOnly | platform::kAttrArchive | platform::kAttrHidden);
        files.Put(kBackup, "old backup");
        const SceneryFile scenery = Reactivated(files, Utf8CodePage());
        const MemoryFiles::Snapshot before = files.Files();
        const CommitResult commit = Commit(scenery, lift);
        if (!lift) {
            EXPECT_EQ(FailureOf(commit.failure), (Failure{What::CannotSave, kConfig, ""}));
            EXPECT_TRUE(commit.failure->where.empty());
            EXPECT_EQ(files.Files(), before);
            continue;
        }
        EXPECT_TRUE(Saved(commit));
        EXPECT_EQ(files.Get(kConfig)->attributes, platform::kAttrArchive);
        EXPECT_EQ(files.Get(kConfig)->bytes, kReactivated);
        // The replaced file itself, with its time.
        EXPECT_EQ(files.Get(kBackup)->bytes, before.at("C:\\FS9\\SCENERY.CFG").bytes);
        EXPECT_EQ(files.Get(kBackup)->time, before.at("C:\\FS9\\SCENERY.CFG").time);
    }
}

// A commit that fails at a step leaves the file, its read-only attribute and the previous backup
// as they were (every time included), and names what failed.
TEST(Editor, FailedCommitPutsEverythingBack) {
    const std::string original = kInactive;
    const struct {
        const char* what;
        const char* failOn; // the call that fails, with {} for scenery.cfg's folder
        bool readOnlyBackup;
        std::optional<Failure> failure;
    } cases[] = {
        {"the backup cannot take the old file", "Move C:\\FS9\\scenery.cfg.QZ_OLD C:\\FS9\\scenery.QZ_BAK", false,
         Failure{What::CannotBackUp, kBackup, ""}},
        {"the new file cannot be written", "Write C:\\FS9\\scenery.cfg.QZ_TMP", false,
         Failure{What::CannotSave, kConfig, ""}},
        {"the new file cannot be flushed", "Flush C:\\FS9\\scenery.cfg.QZ_TMP", false,
         Failure{What::CannotSave, kConfig, ""}},
        {"the replace fails", "Replace C:\\FS9\\scenery.cfg", false, Failure{What::CannotSave, kConfig, ""}},
        {"the attribute cannot be lifted", "SetAttributes C:\\FS9\\scenery.cfg", false,
         Failure{What::CannotSave, kConfig, ""}},
        {"the file is held by another program", "OpenRead C:\\FS9\\scenery.cfg", false,
         Failure{What::CannotRead, kConfig, ""}},
        {"a read-only backup", "", true, Failure{What::CannotBackUp, kBackup, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles memory{Utf8CodePage()};
        memory.Put(kConfig, original, platform::kAttrReadOnly | platform::kAttrArchive);
        memory.Put(kBackup, "old backup", c.readOnlyBackup ? platform::kAttrReadOnly : platform::kAttrArchive);
        test::FaultyFiles files(memory);
        const SceneryFile file = Reactivated(files, Utf8CodePage());
        files.failOn = c.failOn;
        const MemoryFiles::Snapshot before = memory.Files();
        const CommitResult commit = Commit(file, true);
        EXPECT_EQ(commit.outcome, CommitResult::Outcome::Failed);
        EXPECT_EQ(FailureOf(commit.failure), c.failure);
        EXPECT_TRUE(commit.failure->where.empty());
        EXPECT_EQ(memory.Files(), before);
    }
}

// ReplaceFile's documented half-way errors: each leaves known names, and the file comes back
// under its own; where even that fails, the failure says where it is. A replace the folder
// refuses is written in place.
TEST(Editor, ReplaceErrorsLeaveKnownNames) {
    using platform::FileError;
    const std::string original = kInactive;
    const std::string old = "C:\\FS9\\scenery.cfg.QZ_OLD";
    const struct {
        const char* what;
        FileError error;
        bool moveFails;
        bool saved;
        std::vector<platform::Whereabouts> where;
    } cases[] = {
        {"1175", FileError::UnableToRemoveReplaced, false, true, {}},
        {"access denied", FileError::AccessDenied, false, true, {}},
        {"1176", FileError::UnableToMoveReplacement, false, false, {}},
        {"1177", FileError::UnableToMoveReplacement2, false, false, {}},
        {"1177, and the file cannot be put back",
         FileError::UnableToMoveReplacement2,
         true,
         false,
         {{platform::Whereabouts::What::Missing, kConfig, old}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles memory{Utf8CodePage()};
        memory.Put(kConfig, original);
        memory.Put(kBackup, "old backup");
        test::FaultyFiles files(memory);
        files.failOn = "Replace " + kConfig;
        files.replaceError = c.error;
        if (c.moveFails)
            files.failWhen = [&files](int, const std::string& what) {
                return files.failed && what.rfind("Move", 0) == 0;
            };
        const SceneryFile file = Reactivated(files, Utf8CodePage());
        const MemoryFiles::Snapshot before = memory.Files();
        const CommitResult commit = Commit(file, false);
        if (c.saved) {
            EXPECT_TRUE(Saved(commit));
            EXPECT_EQ(memory.Get(kConfig)->bytes, kReactivated);
            EXPECT_EQ(*memory.Get(kBackup), before.at("C:\\FS9\\SCENERY.CFG"));
            EXPECT_EQ(memory.Files().size(), 2u) << "no work file is left";
            continue;
        }
        ASSERT_EQ(commit.outcome, CommitResult::Outcome::Failed);
        EXPECT_EQ(FailureOf(commit.failure), (Failure{What::CannotSave, kConfig, ""}));
        EXPECT_EQ(commit.failure->where, c.where);
        if (c.where.empty()) {
            EXPECT_EQ(memory.Files(), before);
        } else {
            EXPECT_FALSE(memory.Get(kConfig));
            EXPECT_EQ(*memory.Get(old), before.at("C:\\FS9\\SCENERY.CFG"));
            EXPECT_EQ(*memory.Get(kBackup), before.at("C:\\FS9\\SCENERY.QZ_BAK"));
        }
    }
}

// Nothing changed: the backup is made with the file's time, the file is not saved.
TEST(Editor, UnchangedFileIsNotSaved) {
    MemoryFiles files{Utf8CodePage()};
    files.Put(kConfig, "[A]\nk=1\n");
    SceneryFile file = OpenOrFail(files, Utf8CodePage());
    ASSERT_TRUE(Saved(Commit(file, false)));
    EXPECT_EQ(files.Get(kConfig)->bytes, "[A]\nk=1\n");
    EXPECT_EQ(files.Get(kBackup)->bytes, "[A]\nk=1\n");
    EXPECT_EQ(files.Get(kBackup)->time, files.Get(kConfig)->time);
    EXPECT_EQ(files.writes, 1);
}

// The file that the run read is the one saved over: changed or removed meanwhile, the commit
// writes nothing and says so.
TEST(Editor, CommitSavesOnlyOverWhatWasRead) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "changed");
        MemoryFiles files{Utf8CodePage()};
        files.Put(kConfig, kInactive);
        files.Put(kBackup, "old backup");
        const SceneryFile file = Reactivated(files, Utf8CodePage());
        if (removed)
            files.Remove(kConfig);
        else
            files.WriteAsAnotherProgram(kConfig, "[A]\nk=other\n");
        const MemoryFiles::Snapshot before = files.Files();
        EXPECT_EQ(Commit(file, false).outcome, CommitResult::Outcome::Changed);
        EXPECT_EQ(files.Files(), before);
    }
}

TEST(Editor, BackupName) {
    EXPECT_EQ(BackupName("C:\\FS9\\scenery.cfg"), "C:\\FS9\\scenery.QZ_BAK");
    EXPECT_EQ(BackupName("C:\\\\scenery.cfg"), "C:\\\\scenery.QZ_BAK");
    EXPECT_EQ(BackupName("abc"), ".QZ_BAK");
    EXPECT_EQ(BackupName("abcd"), ".QZ_BAK");
}

// What lies under the old contents' work name before a save: a copy of the file, whole or cut
// short, goes; anything else may be the only copy of a file and stops the save; a folder is in the
// way like any other.
TEST(Editor, WhatAnEarlierSaveLeftUnderTheOldName) {
    const std::string old = "C:\\FS9\\scenery.cfg.QZ_OLD";
    const std::string original = "[Area.001]\r\nLocal=x\r\nActive=FALSE\r\nLayer=1\r\n";
    const struct {
        const char* what;
        std::optional<std::string> left; // nullopt: a folder
        std::optional<What> failure;
    } cases[] = {
        {"the file whole", original, std::nullopt},
        {"the file cut short", "[Area.001]\r\nLoc", std::nullopt},
        {"another file", "[B]\r\n", What::LeftBehind},
        {"a folder", std::nullopt, What::CannotWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles files{Utf8CodePage()};
        files.Put(kConfig, original);
        if (c.left)
            files.Put(old, *c.left);
        else
            files.AddFolder(old);
        const MemoryFiles::Snapshot before = files.Files();
        const SceneryFile file = Reactivated(files, Utf8CodePage());
        const CommitResult commit = Commit(file, false);
        if (!c.failure) {
            EXPECT_TRUE(Saved(commit));
            EXPECT_FALSE(files.Get(old));
            continue;
        }
        ASSERT_TRUE(commit.failure);
        EXPECT_EQ(commit.failure->what, *c.failure);
        EXPECT_EQ(commit.failure->file, old);
        EXPECT_TRUE(commit.failure->where.empty());
        EXPECT_EQ(files.Files(), before);
    }
}

} // namespace
