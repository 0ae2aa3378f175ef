#pragma once
// One register or delete run over scenery.cfg. It opens once: the paths as the box reads now,
// scenery.cfg there and not left torn by a save that never ended, and the work list with one
// entry per catalogue row, its Local set and the job pointing at it and at scenery.cfg. It then
// edits and saves the file in tries: each loads the file (SceneryJob.FileName), marks the listed
// areas (CheckScenery), lets the procedure decide, asks the read-only question before the first
// change, removes and adds (DelScenery, AddScenery) and commits once (CommitScenery). A try that
// finds the file changed by another program since it was loaded starts over from the new file.
#include "framework/Messages.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/IniReader.h"
#include "platform/SafeWrite.h"
#include "scenery/Scenery.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Every path of one run, from the box's text and the package folder.
struct RunPaths {
    AreaPaths areas;
    std::string config;    // scenery.cfg
    std::string newConfig; // NewScenery.CFG
};
// The run's paths as the box reads now; nullopt after an error box when the text names no path
// in the ANSI code page `codePage`, or when a path that the run may write or search is too long.
std::optional<RunPaths> MakeRunPaths(const SceneryEdition& edition, const std::string& boxText,
                                     const std::string& addonPath, fw::Messages& messages, platform::CodePage codePage);

class SceneryRun {
public:
    // nullopt after its box when the run cannot start. `codePage` is that of the paths and of
    // scenery.cfg for the whole run.
    static std::optional<SceneryRun> Open(const SceneryEdition& edition, const std::string& boxText,
                                          const std::string& addonPath, fw::Messages& messages,
                                          platform::FileSystem& files, platform::IniReader& reader,
                                          platform::CodePage codePage);

    const RunPaths& Paths() const { return paths_; }
    // The work list: entry i stands for catalogue row i.
    std::span<A_DATA> Areas() const { return AreaList; }

    // What a try does once CheckScenery has set Exist: set Add and Del of the work list; false
    // when the user stopped the run.
    using Decide = std::function<bool()>;
    // Runs the tries; `adding` adds after removing. The titles that found no free area number
    // once the file is saved; nullopt when the run stopped, after its box. A commit that fails
    // but leaves scenery.cfg other than it was read has FS2004's copy made anew before its box,
    // as a save has.
    std::optional<std::vector<std::string>> EditAndSave(bool adding, const Decide& decide);

private:
    SceneryRun(const SceneryEdition& edition, fw::Messages& messages, platform::FileSystem& files,
               platform::IniReader& reader, platform::CodePage codePage, RunPaths paths);
    std::optional<std::vector<std::string>> Tries(bool adding, const Decide& decide);

    const SceneryEdition* edition_;
    fw::Messages* messages_;
    platform::FileSystem* files_;
    platform::IniReader* reader_;
    platform::CodePage codePage_;
    RunPaths paths_;
    // What a failed commit left other than it was (empty: nothing).
    std::vector<platform::Whereabouts> leftByCommit_;
};

// Copies scenery.cfg to NewScenery.CFG, which the simulator puts in the place of scenery.cfg at
// its next start; true when there is no scenery.cfg, false after an error box when the copy
// failed. The copy must read as scenery.cfg does to Windows' INI reader, `reader`.
bool CopyToNewScenery(const RunPaths& paths, fw::Messages& messages, platform::FileSystem& files,
                      platform::IniReader& reader, platform::CodePage codePage);
