// Adversarial cases against the save of scenery.cfg and its copies: a process that runs out of
// memory in the middle of a save, a marker that outlives a save that went through, the next run
// after a box that named a work file as the only copy, NewScenery.CFG where it cannot be replaced,
// and a run that copies a torn scenery.cfg. Each case holds the files against what the boxes say.
#include "env/Language.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/MemoryRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

using fw::MsgKind;
using platform::FileError;
using test::MemoryFiles;
using test::OutOfMemoryFiles;
using namespace memory_runs;

const std::string kNothingChanged = "Nothing was changed.";

struct RunSetup {
    const SceneryEdition* edition;
    bool deleting;
    const char* name;
};
const RunSetup kSetups[] = {{&kScenery2002, false, "FS2002 register"}, {&kScenery2004, true, "FS2004 delete"}};

// A simulator folder with scenery.cfg, an old backup, FS2004's old copy and the package's files.
struct Machine {
    explicit Machine(const RunSetup& setup, const std::string& prefix = {}) : setup(setup) {
        Flag_Japanese = false;
        original = prefix + kOther + (setup.deleting ? PackageAreas(*setup.edition) : "");
        files.Put(kConfig, original);
        PutOldCopiesAndPackage(files, *setup.edition);
    }
    std::vector<Box> Press(platform::FileSystem& through, bool deleting) {
        return memory_runs::Press(*setup.edition, deleting, through);
    }
    std::vector<Box> Press(platform::FileSystem& through) { return Press(through, setup.deleting); }
    // Some file holds these bytes.
    bool Holds(const std::string& bytes) const {
        for (const auto& [key, file] : files.Files())
            if (file.bytes == bytes)
                return true;
        return false;
    }
    RunSetup setup;
    std::string original;
    MemoryFiles files{platform::posix::Utf8CodePage()};
};

// The files that differ between two snapshots, with their sizes, for a message.
std::string Differences(const MemoryFiles::Snapshot& before, const MemoryFiles::Snapshot& after) {
    std::string text;
    const auto describe = [](const MemoryFiles::Snapshot& snapshot, const std::string& key) {
        const auto it = snapshot.find(key);
        return it == snapshot.end() ? std::string("absent") : std::to_string(it->second.bytes.size()) + " bytes";
    };
    std::vector<std::string> keys;
    for (const auto* snapshot : {&before, &after})
        for (const auto& [key, file] : *snapshot)
            keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const std::string& key : keys) {
        const bool same = before.count(key) && after.count(key) && before.at(key) == after.at(key);
        if (!same)
            text += key + ": " + describe(before, key) + " -> " + describe(after, key) + "\n";
    }
    return text;
}

// The folder lets scenery.cfg be written but not replaced: the save goes in place.
void RefuseReplacing(test::FaultyFiles& files, const std::string& path) {
    files.replaceError = FileError::AccessDenied;
    files.failWhen = [path](int, const std::string& what) { return what == "Replace " + path; };
}

// The number of the first call so described in a run through `files`, 0 when none.
int CallNumber(const test::FaultyFiles& files, const std::string& what) {
    for (std::size_t i = 0; i < files.calls.size(); ++i)
        if (files.calls[i] == what)
            return static_cast<int>(i) + 1;
    return 0;
}

// Out of memory at any read of a run, once or from then on, on the normal and on the in-place
// path: a box that says "Nothing was changed." finds every file as it was, and the file as the
// run read it is never lost.
TEST(ReviewCommit, OutOfMemoryAtAnyReadNeverHidesAChangeNorLosesTheFile) {
    for (const RunSetup& setup : kSetups)
        for (const bool inPlace : {false, true}) {
            Machine reference(setup);
            test::FaultyFiles refusing(reference.files);
            if (inPlace)
                RefuseReplacing(refusing, kConfig);
            OutOfMemoryFiles counting(refusing);
            ASSERT_EQ(reference.Press(counting).back().kind, MsgKind::Information);
            for (int at = 1; at <= counting.reads; ++at)
                for (const bool persists : {false, true}) {
                    SCOPED_TRACE(std::string(setup.name) + (inPlace ? ", in place" : "") + ", read " +
                                 std::to_string(at) + (persists ? " and later" : " alone") + " out of memory");
                    Machine machine(setup);
                    const MemoryFiles::Snapshot start = machine.files.Files();
                    test::FaultyFiles faulty(machine.files);
                    if (inPlace)
                        RefuseReplacing(faulty, kConfig);
                    OutOfMemoryFiles short_of_memory(faulty);
                    short_of_memory.throwAt = at;
                    short_of_memory.persists = persists;
                    std::vector<Box> script;
                    EXPECT_NO_THROW(script = machine.Press(short_of_memory));
                    ASSERT_FALSE(script.empty());
                    if (script.back().text.find(kNothingChanged) != std::string::npos) {
                        EXPECT_EQ(Differences(start, machine.files.Files()), "") << script.back().text;
                    }
                    EXPECT_TRUE(machine.Holds(machine.original)) << "the file as it was is gone; the box:\n"
                                                                 << script.back().text;
                }
        }
}

// A save in place goes through but its marker cannot be removed (a scanner holds the new file):
// the completion box comes. The simulator's scenery library then saves scenery.cfg. The next run
// must not tell the user that the last save was interrupted and the file may be damaged.
TEST(ReviewCommit, AMarkerLeftByASaveThatWentThroughRaisesNoAlarmLater) {
    Machine machine(kSetups[0]);
    test::FaultyFiles faulty(machine.files);
    faulty.replaceError = FileError::AccessDenied;
    faulty.failWhen = [](int, const std::string& what) {
        return what == "Replace " + kConfig || what == "Remove " + kConfigMark;
    };
    ASSERT_EQ(machine.Press(faulty).back().kind, MsgKind::Information);
    ASSERT_TRUE(machine.files.Get(kConfigMark)) << "the case needs the marker left behind";
    ASSERT_TRUE(machine.files.WriteAsAnotherProgram(kConfig, machine.files.Get(kConfig)->bytes + kForeign).ok());

    const std::vector<Box> next = machine.Press(machine.files);
    EXPECT_EQ(next.back().text.find("was interrupted"), std::string::npos) << next.back().text;
    EXPECT_EQ(next.back().kind, MsgKind::Information) << next.back().text;
}

// A register run fails after its replace: the backup cannot take the old file and the undo is
// refused too. The box says that scenery.cfg holds the new contents and that the file as it was is
// scenery.cfg.QZ_OLD (whose comment line no save keeps). The user then presses Delete: the file the
// box named must not vanish without a word.
TEST(ReviewCommit, TheCopyABoxNamedSurvivesTheNextRun) {
    Machine machine(kSetups[0], "; my own notes about this library\r\n");
    test::FaultyFiles faulty(machine.files);
    int replaces = 0;
    faulty.failWhen = [&replaces](int, const std::string& what) {
        if (what == "Replace " + kConfig)
            return ++replaces == 2; // the undo's replace
        return what == "Move " + kConfigOld + " " + kBackup;
    };
    const std::vector<Box> failed = machine.Press(faulty);
    ASSERT_NE(failed.back().text.find("the file as it was is \"" + kConfigOld + "\""), std::string::npos)
        << failed.back().text;
    ASSERT_TRUE(machine.Holds(machine.original));

    const std::vector<Box> next = machine.Press(machine.files, true);
    EXPECT_TRUE(machine.Holds(machine.original) || next.back().text.find(kConfigOld) != std::string::npos)
        << "the file as it was is gone without a word; the last box:\n"
        << next.back().text;
}

// Where the folder refuses to replace NewScenery.CFG, which FS2004 puts in the place of
// scenery.cfg when it starts, the copy is not written in place, where a crash could tear it: the
// box says that it could not be written, and the old copy stays whole.
TEST(ReviewCommit, NewSceneryIsNeverWrittenInPlace) {
    const RunSetup setup{&kScenery2004, false, "FS2004 register"};
    Machine machine(setup);
    test::FaultyFiles refusing(machine.files);
    RefuseReplacing(refusing, kNewConfig);
    const std::vector<Box> run = machine.Press(refusing);
    EXPECT_EQ(CallNumber(refusing, "OpenUpdate " + kNewConfig), 0) << "opened to be written in place";
    ASSERT_EQ(run.back().kind, MsgKind::Error);
    EXPECT_NE(run.back().text.find("its copy \"NewScenery.CFG\" could not be written"), std::string::npos)
        << run.back().text;
    EXPECT_EQ(machine.files.Get(kNewConfig)->bytes, "old copy");
}

// A save in place of scenery.cfg is cut by a crash: scenery.cfg is torn, the marker and the whole
// copy lie beside it. The package's files are gone, so the next register run finds nothing to
// register: it must not copy the torn scenery.cfg over NewScenery.CFG and call the run completed.
TEST(ReviewCommit, ATornSceneryCfgIsNeverCopiedToNewScenery) {
    const RunSetup setup{&kScenery2004, false, "FS2004 register"};
    Machine reference(setup);
    test::FaultyFiles counting(reference.files);
    RefuseReplacing(counting, kConfig);
    ASSERT_EQ(reference.Press(counting).back().kind, MsgKind::Information);
    const int write = CallNumber(counting, "Write " + kConfig);
    ASSERT_NE(write, 0);

    Machine machine(setup);
    test::FaultyFiles crashing(machine.files);
    RefuseReplacing(crashing, kConfig);
    crashing.crashAt = write;
    EXPECT_THROW(machine.Press(crashing), test::FaultyFiles::Crash);
    const std::string torn = machine.files.Get(kConfig)->bytes;
    ASSERT_TRUE(machine.files.Get(kConfigMark));
    for (const test::Area& area : test::AreasOf(YearOf(*setup.edition)))
        ASSERT_TRUE(machine.files.Remove(kPackage + "\\" + area.folder + "\\Scenery\\AREA.BGL").ok());

    const std::vector<Box> next = machine.Press(machine.files);
    EXPECT_NE(machine.files.Get(kNewConfig)->bytes, torn) << "the last box:\n" << next.back().text;
}

// A replace cut short (a crash between ReplaceFile's two renames, as under Wine) leaves no
// scenery.cfg and the file as it was under scenery.cfg.QZ_OLD. The next run must name that copy,
// as the README promises; and once the simulator has made a new scenery.cfg, a run must not remove
// the only copy of the user's library without a word.
TEST(ReviewCommit, AReplaceCutShortIsToldAndItsCopyKept) {
    const std::string library = "; the user's library\r\n" + kOther;
    for (const bool recreated : {false, true}) {
        SCOPED_TRACE(recreated ? "the simulator made a new scenery.cfg" : "no scenery.cfg");
        Machine machine(kSetups[0]);
        ASSERT_TRUE(machine.files.Remove(kConfig).ok());
        machine.files.Put(kConfigOld, library);
        if (recreated)
            machine.files.Put(kConfig, "[Area.001]\r\nTitle=Default\r\nLocal=Scenery\\Default\r\nLayer=1\r\n");
        const std::vector<Box> run = machine.Press(machine.files);
        if (recreated) {
            EXPECT_TRUE(machine.Holds(library)) << "the only copy is gone; the last box:\n" << run.back().text;
        } else {
            EXPECT_NE(run.back().text.find(kConfigOld), std::string::npos) << run.back().text;
        }
    }
}

// The backup cannot take the old file and the undo cannot read the new one back (a scanner holds
// it): nobody changed scenery.cfg, so the box must not say that another program did.
TEST(ReviewCommit, TheUndoDoesNotBlameAnotherProgramForItsOwnReadFailure) {
    Machine machine(kSetups[0]);
    test::FaultyFiles faulty(machine.files);
    faulty.error = FileError::SharingViolation;
    bool replaced = false;
    faulty.failWhen = [&replaced](int, const std::string& what) {
        if (what == "Replace " + kConfig)
            replaced = true;
        return what == "Move " + kConfigOld + " " + kBackup || (replaced && what == "OpenRead " + kConfig);
    };
    const std::vector<Box> run = machine.Press(faulty);
    ASSERT_EQ(run.back().kind, MsgKind::Error);
    EXPECT_EQ(run.back().text.find("changed by another program"), std::string::npos) << run.back().text;
}

// A read-only scenery.cfg, the user agrees to overwrite it, and the run stops after its replace
// with the undo failing in turn: the README promises that the mark is put back when the run stops;
// where it is not, the box must say so.
TEST(ReviewCommit, AStoppedRunPutsTheReadOnlyMarkBackOrSaysSo) {
    const struct {
        const char* what;
        std::string undoCall; // the undo's call that fails
    } cases[] = {
        {"the undo's replace is refused", "Replace " + kConfig},
        {"the undo cannot read the new file", "OpenRead " + kConfig},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Machine machine(kSetups[0]);
        machine.files.SetAttributes(kConfig, platform::kAttrReadOnly | platform::kAttrArchive);
        test::FaultyFiles faulty(machine.files);
        bool replaced = false;
        faulty.failWhen = [&](int, const std::string& what) {
            const bool fails = replaced && what == c.undoCall;
            if (what == "Replace " + kConfig)
                replaced = true;
            return fails || what == "Move " + kConfigOld + " " + kBackup;
        };
        const std::vector<Box> run = machine.Press(faulty);
        ASSERT_EQ(run.back().kind, MsgKind::Error) << run.back().text;
        ASSERT_EQ(run.back().text.find(kNothingChanged), std::string::npos) << run.back().text;
        const bool readOnly = machine.files.Get(kConfig)->attributes & platform::kAttrReadOnly;
        EXPECT_TRUE(readOnly || run.back().text.find("is no longer read-only") != std::string::npos) << run.back().text;
    }
}

} // namespace

namespace {

// What the in-memory file system does where another program holds a file open sharing deletion
// (as virus scanners do with a file just written), held against what Wine 8.0 was measured to do
// (a Win32 probe: DeleteFile, then GetFileAttributes and CREATE_NEW; MoveFileEx over the file;
// ReplaceFile with the file as the backup name; WriteFile through a GENERIC_READ handle).
TEST(ReviewMemoryFiles, HeldFilesBehaveAsUnderWine) {
    const std::string held = "C:\\FS9\\held";
    const struct {
        const char* what;
        std::function<bool(MemoryFiles&)> asWine; // true when the stand-in does what Wine does
    } cases[] = {
        {"a removed file stays under its name until the other program closes it, and cannot be made anew",
         [&](MemoryFiles& files) {
             return files.Remove(held).ok() && files.GetAttributes(held) && !files.Create(held).status.ok();
         }},
        {"a held file cannot be replaced by a rename (error 5)",
         [&](MemoryFiles& files) {
             files.Put("C:\\FS9\\new", "new");
             return files.Move("C:\\FS9\\new", held, true).error == FileError::AccessDenied;
         }},
        {"a removed but held file cannot become ReplaceFile's backup (error 5)",
         [&](MemoryFiles& files) {
             files.Put("C:\\FS9\\a", "old");
             files.Put("C:\\FS9\\t", "new");
             files.Remove(held);
             return files.Replace("C:\\FS9\\a", "C:\\FS9\\t", held).error == FileError::AccessDenied;
         }},
        {"a handle opened for reading cannot write (error 5)",
         [&](MemoryFiles& files) {
             platform::OpenResult read = files.Open("C:\\FS9\\a", platform::Access::Read);
             return read.status.ok() && read.file->Write("x").error == FileError::AccessDenied;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles files{platform::posix::Utf8CodePage()};
        files.Put(held, "held");
        files.Put("C:\\FS9\\a", "a");
        const std::unique_ptr<platform::OpenFile> other = files.OpenAsAnotherProgram(held);
        ASSERT_TRUE(other);
        EXPECT_TRUE(c.asWine(files));
    }
}

} // namespace
