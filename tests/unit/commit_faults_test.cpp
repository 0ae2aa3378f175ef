// Whole runs of the scenery buttons over the in-memory file system, with every call the run makes
// to the file system failing in turn (the undo's own calls included, ReplaceFile's documented
// half-way errors among the failures), another program changing scenery.cfg at every step, and a
// crash at every step of a save in place. Whatever happens: the box says "Nothing was changed."
// only when every file is as it was, byte for byte, attributes and times included; otherwise it
// names every file that is not, and what it says of them holds.
#include "env/Language.h"
#include "framework/headless/HeadlessBackend.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/MemoryRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using fw::MsgKind;
using platform::FileError;
using test::MemoryFiles;
using namespace memory_runs;

struct Scenario {
    const SceneryEdition* edition;
    bool deleting;
    bool readOnly;
    std::string Name() const {
        return std::string(edition == &kScenery2004 ? "FS2004" : "FS2002") + (deleting ? " delete" : " register") +
               (readOnly ? ", read-only" : "");
    }
};

// One scenario's machine and its runs.
class Machine {
public:
    explicit Machine(const Scenario& setup) : setup_(setup) {
        Flag_Japanese = false;
        const std::string start = setup.deleting ? kOther + PackageAreas(*setup.edition) : kOther;
        files.Put(kConfig, start,
                  setup.readOnly ? platform::kAttrReadOnly | platform::kAttrArchive : platform::kAttrArchive);
        PutOldCopiesAndPackage(files, *setup.edition);
    }

    // Presses the button and answers Yes to every question but the one about keeping the AFCAD2
    // area.
    std::vector<Box> Press(platform::FileSystem& through) {
        return memory_runs::Press(*setup_.edition, setup_.deleting, through);
    }

    MemoryFiles files{platform::posix::Utf8CodePage()};

private:
    Scenario setup_;
};

bool IsWorkName(const std::string& key) {
    return key.ends_with(".QZ_TMP") || key.ends_with(".QZ_OLD") || key.ends_with(".QZ_MARK");
}

// What a run's last box says, held against the files: `start` before the run, `done` after one
// that went through, `now` after this one.
void JudgeRun(const std::vector<Box>& boxes, const MemoryFiles::Snapshot& start, const MemoryFiles::Snapshot& done,
              const MemoryFiles::Snapshot& now) {
    ASSERT_FALSE(boxes.empty());
    const Box& last = boxes.back();
    const std::string config = test::FoldAscii(kConfig);
    if (last.kind == MsgKind::Information) {
        // Completed: the user's files are those of a run that went through; nothing else stays but
        // a work file that could not be removed.
        for (const auto& [key, file] : done)
            if (!IsWorkName(key)) {
                ASSERT_TRUE(now.count(key)) << key;
                EXPECT_EQ(now.at(key).bytes, file.bytes) << key;
            }
        for (const auto& [key, file] : now)
            EXPECT_TRUE(done.count(key) || IsWorkName(key)) << key;
        return;
    }
    ASSERT_EQ(last.kind, MsgKind::Error) << last.text;
    const std::string text = test::FoldAscii(last.text);
    if (last.text.find("Nothing was changed.") != std::string::npos) {
        EXPECT_EQ(now, start) << last.text;
        return;
    }
    // The save went through and its copy did not: scenery.cfg and its backup are as after a run
    // that went through.
    const bool saved = text.starts_with("\"SCENERY.CFG\" IS UP TO DATE");
    if (saved) {
        EXPECT_EQ(now.at(config).bytes, done.at(config).bytes);
        EXPECT_EQ(now.at(test::FoldAscii(kBackup)).bytes, start.at(config).bytes);
    }
    // scenery.cfg left with other contents than it had: FS2004's copy follows it, as after a save.
    const std::string newConfig = test::FoldAscii(kNewConfig);
    const bool followed = text.find("HOLDS THE NEW CONTENTS") != std::string::npos ||
                          text.find("WAS CHANGED BY ANOTHER PROGRAM AFTER IT WAS SAVED") != std::string::npos;
    if (followed && start.count(newConfig)) {
        EXPECT_EQ(now.at(newConfig).bytes, now.at(config).bytes);
    }
    // Every other file that is not as it was is named in the box.
    std::vector<std::string> keys;
    for (const auto* snapshot : {&start, &now})
        for (const auto& [key, file] : *snapshot)
            keys.push_back(key);
    for (const std::string& key : keys) {
        const bool same = (start.count(key) && now.count(key) && start.at(key) == now.at(key)) ||
                          (saved && (key == config || key == test::FoldAscii(kBackup))) ||
                          (followed && key == newConfig);
        if (!same) {
            EXPECT_NE(text.find("\"" + key + "\""), std::string::npos) << key << " is not named in:\n" << last.text;
        }
    }
    const auto claims = [&text](const char* pattern) {
        std::vector<std::string> paths;
        const std::regex re(pattern);
        for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
            paths.push_back((*it)[1]);
        return paths;
    };
    for (const std::string& copy : claims("THE FILE AS IT WAS IS \"([^\"]+)\"")) {
        ASSERT_TRUE(now.count(copy)) << copy;
        EXPECT_EQ(now.at(copy).bytes, start.at(config).bytes) << copy;
    }
    for (const std::string& file : claims("\"([^\"]+)\" HOLDS THE NEW CONTENTS"))
        EXPECT_EQ(now.at(file).bytes, done.at(file).bytes) << file;
    for (const std::string& file : claims("\"([^\"]+)\" IS NOT THERE"))
        EXPECT_FALSE(now.count(file)) << file;
    for (const std::string& file : claims("\"([^\"]+)\" IS NO LONGER READ-ONLY"))
        EXPECT_FALSE(now.at(file).attributes & platform::kAttrReadOnly) << file;
    for (const std::string& file : claims("THE WORK FILE \"([^\"]+)\" WAS LEFT BEHIND"))
        EXPECT_TRUE(now.count(file)) << file;
}

class CommitFaultTest : public ::testing::TestWithParam<Scenario> {};

// A run of the scenario without faults, recorded: the files before and after it, its file calls in
// order and its boxes. `prepare` sets the file system up first.
struct Recorded {
    MemoryFiles::Snapshot start, done;
    std::vector<std::string> calls;
    std::vector<Box> boxes;
};
Recorded Record(const Scenario& setup, const std::function<void(test::FaultyFiles&)>& prepare = {}) {
    Machine reference(setup);
    Recorded run;
    run.start = reference.files.Files();
    test::FaultyFiles counting(reference.files);
    if (prepare)
        prepare(counting);
    run.boxes = reference.Press(counting);
    run.done = reference.files.Files();
    run.calls = counting.calls;
    return run;
}

// The errors a call of each kind can fail with.
std::vector<FileError> ErrorsOf(const std::string& call) {
    if (call.starts_with("Replace "))
        return {FileError::UnableToRemoveReplaced, FileError::UnableToMoveReplacement,
                FileError::UnableToMoveReplacement2, FileError::AccessDenied, FileError::SharingViolation};
    if (call.starts_with("Write ") || call.starts_with("Flush ") || call.starts_with("Close "))
        return {FileError::DiskFull};
    return {FileError::AccessDenied, FileError::SharingViolation};
}

TEST_P(CommitFaultTest, EveryCallFailingInTurn) {
    const Scenario setup = GetParam();
    const auto [start, done, calls, completed] = Record(setup);
    ASSERT_EQ(completed.back().kind, MsgKind::Information) << completed.back().text;

    for (std::size_t n = 1; n <= calls.size(); ++n) {
        for (const FileError error : ErrorsOf(calls[n - 1])) {
            SCOPED_TRACE("call " + std::to_string(n) + " " + calls[n - 1] + " fails with " +
                         std::to_string(static_cast<unsigned>(error)));
            Machine machine(setup);
            test::FaultyFiles faulty(machine.files);
            faulty.failAt = static_cast<int>(n);
            faulty.error = error;
            faulty.replaceError = error;
            const auto boxes = machine.Press(faulty);
            JudgeRun(boxes, start, done, machine.files.Files());
            // The next run, without the fault, goes through, but where the box sent the user to a copy.
            if (!machine.files.Get(kConfig) || machine.files.Get(kConfigMark))
                continue;
            const auto again = machine.Press(machine.files);
            EXPECT_EQ(again.back().kind, MsgKind::Information) << again.back().text;
        }
    }
}

// A failure at one call, then the undo's own calls failing in turn: each leaves the files as the
// box says.
TEST_P(CommitFaultTest, TheUndoFailingToo) {
    const Scenario setup = GetParam();
    const auto [start, done, calls, boxes] = Record(setup);

    for (std::size_t n = 1; n <= calls.size(); ++n) {
        for (const FileError first : ErrorsOf(calls[n - 1])) {
            // The calls that follow the first failure: the undo and what comes after it.
            Machine dry(setup);
            test::FaultyFiles failing(dry.files);
            failing.failures[static_cast<int>(n)] = first;
            dry.Press(failing);
            const std::vector<std::string> after = failing.calls;
            for (std::size_t m = n + 1; m <= after.size(); ++m) {
                for (const FileError second : ErrorsOf(after[m - 1])) {
                    SCOPED_TRACE("call " + std::to_string(n) + " " + calls[n - 1] + " fails with " +
                                 std::to_string(static_cast<unsigned>(first)) + ", then call " + std::to_string(m) +
                                 " " + after[m - 1] + " with " + std::to_string(static_cast<unsigned>(second)));
                    Machine machine(setup);
                    test::FaultyFiles faulty(machine.files);
                    faulty.failures = {{static_cast<int>(n), first}, {static_cast<int>(m), second}};
                    const auto run = machine.Press(faulty);
                    JudgeRun(run, start, done, machine.files.Files());
                }
            }
        }
    }
}

// Another program changes scenery.cfg at every step of a run, in place where the open files let
// it, or by renaming its own new file over it: its change is never lost, and the backup holds what
// the run replaced.
TEST_P(CommitFaultTest, AnotherProgramChangesTheFileAtEveryStep) {
    const Scenario setup = GetParam();
    const auto [start, done, calls, boxes] = Record(setup);
    const std::size_t count = calls.size();

    for (const bool renaming : {false, true}) {
        for (std::size_t n = 1; n <= count; ++n) {
            SCOPED_TRACE(std::string(renaming ? "renamed over" : "written in place") + " before call " +
                         std::to_string(n));
            Machine machine(setup);
            test::FaultyFiles faulty(machine.files);
            bool changed = false;
            faulty.beforeCall = [&](int call, const std::string&) {
                if (call != static_cast<int>(n))
                    return;
                const MemoryFiles::File* file = machine.files.Get(kConfig);
                if (!file)
                    return;
                const std::string bytes = file->bytes + kForeign;
                changed = (renaming ? machine.files.ReplaceAsAnotherProgram(kConfig, bytes)
                                    : machine.files.WriteAsAnotherProgram(kConfig, bytes))
                              .ok();
            };
            const auto boxes = machine.Press(faulty);
            if (!changed)
                continue;
            // The change is in scenery.cfg, or in the file the box names as the file as it was.
            const std::string now = machine.files.Get(kConfig) ? machine.files.Get(kConfig)->bytes : "";
            if (now.find("[Foreign]") == std::string::npos) {
                ASSERT_EQ(boxes.back().kind, MsgKind::Error) << "the change was lost";
                const std::smatch found = [&] {
                    std::smatch m;
                    std::regex_search(boxes.back().text, m, std::regex("the file as it was is \"([^\"]+)\""));
                    return m;
                }();
                ASSERT_FALSE(found.empty()) << boxes.back().text;
                EXPECT_NE(machine.files.Get(found[1])->bytes.find("[Foreign]"), std::string::npos);
                continue;
            }
            // A run that went through made its edits on the file as it found it at the save, the
            // change included or not; the backup is the file it replaced.
            if (boxes.back().kind != MsgKind::Information)
                continue;
            std::string edited = now;
            edited.erase(edited.find(kForeign), kForeign.size());
            EXPECT_EQ(edited, done.at(test::FoldAscii(kConfig)).bytes);
            const std::string& backup = machine.files.Get(kBackup)->bytes;
            EXPECT_TRUE(backup == start.at(test::FoldAscii(kConfig)).bytes ||
                        backup == start.at(test::FoldAscii(kConfig)).bytes + kForeign)
                << backup;
        }
    }
}

// The folder lets scenery.cfg be written but not replaced (as UAC virtualisation does for a file
// that exists only in the real folder): the save goes in place. The process dies at every call of
// such a run in turn, a write cut in half. The next run either finds every file whole and goes
// through, or, where scenery.cfg may be torn, stops before anything is touched and names the whole
// copy of the file as it was; the backup is never made from a torn file.
TEST_P(CommitFaultTest, CrashAtEveryStepOfASaveInPlace) {
    const Scenario setup = GetParam();
    const auto refuseReplacing = [](test::FaultyFiles& files) {
        files.replaceError = FileError::AccessDenied;
        files.failWhen = [](int, const std::string& what) { return what == "Replace " + kConfig; };
    };
    const Recorded reference = Record(setup, refuseReplacing);
    ASSERT_EQ(reference.boxes.back().kind, MsgKind::Information);
    const std::string original = reference.start.at(test::FoldAscii(kConfig)).bytes;
    const std::string edited = reference.done.at(test::FoldAscii(kConfig)).bytes;
    const std::size_t count = reference.calls.size();

    for (std::size_t n = 1; n <= count; ++n) {
        SCOPED_TRACE("crash at call " + std::to_string(n) + " " + reference.calls[n - 1]);
        Machine machine(setup);
        test::FaultyFiles crashing(machine.files);
        refuseReplacing(crashing);
        crashing.crashAt = static_cast<int>(n);
        EXPECT_THROW(machine.Press(crashing), test::FaultyFiles::Crash);
        const std::string torn = machine.files.Get(kConfig)->bytes;
        const MemoryFiles::Snapshot crashed = machine.files.Files();

        test::FaultyFiles next(machine.files);
        refuseReplacing(next);
        const auto boxes = machine.Press(next);
        const std::string& backup = machine.files.Get(kBackup)->bytes;
        EXPECT_TRUE(backup == "old backup" || backup == original || backup == edited) << backup;
        if (torn == original || torn == edited) {
            EXPECT_EQ(boxes.back().kind, MsgKind::Information) << boxes.back().text;
            continue;
        }
        const std::string copy = kConfigOld;
        ASSERT_EQ(boxes.back().kind, MsgKind::Error);
        EXPECT_NE(boxes.back().text.find("The last save of \"" + kConfig + "\" was interrupted"), std::string::npos)
            << boxes.back().text;
        EXPECT_NE(boxes.back().text.find("The file as it was before that save is \"" + copy + "\""), std::string::npos)
            << boxes.back().text;
        EXPECT_NE(boxes.back().text.find("Nothing was changed."), std::string::npos);
        EXPECT_EQ(machine.files.Files(), crashed);
        EXPECT_EQ(machine.files.Get(copy)->bytes, original);
    }
}

// Another program opens scenery.cfg to write it, sharing everything, at every step of a run, and
// writes through that open file at every later step: the run that finds it open stops with
// nothing changed, and no write of it is lost.
TEST_P(CommitFaultTest, AnotherProgramWritesThroughAnOpenFile) {
    const Scenario setup = GetParam();
    const int count = static_cast<int>(Record(setup).calls.size());

    for (int opened = 1; opened <= count; ++opened) {
        for (int written = opened; written <= count + 1; ++written) {
            SCOPED_TRACE("opened before call " + std::to_string(opened) + ", written before call " +
                         std::to_string(written));
            Machine machine(setup);
            test::FaultyFiles faulty(machine.files);
            std::unique_ptr<platform::OpenFile> other;
            bool wrote = false;
            const auto write = [&] {
                std::string bytes;
                if (other && other->Read(bytes).ok() && other->Write(bytes + kForeign).ok())
                    wrote = true;
                other.reset();
            };
            faulty.beforeCall = [&](int call, const std::string&) {
                if (call == opened)
                    other = machine.files.OpenAsAnotherProgram(kConfig);
                if (call == written)
                    write();
            };
            const auto boxes = machine.Press(faulty);
            write(); // after the run, if not before
            if (!wrote)
                continue;
            const MemoryFiles::File* now = machine.files.Get(kConfig);
            ASSERT_TRUE(now);
            EXPECT_NE(now->bytes.find("[Foreign]"), std::string::npos) << "lost; the last box:\n" << boxes.back().text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, CommitFaultTest,
                         ::testing::Values(Scenario{&kScenery2002, false, false}, Scenario{&kScenery2002, true, true},
                                           Scenario{&kScenery2004, false, true}, Scenario{&kScenery2004, true, false}),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string name = info.param.Name();
                             name.erase(
                                 std::remove_if(name.begin(), name.end(),
                                                [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                                 name.end());
                             return name;
                         });

} // namespace
