#pragma once
// The scenery.cfg editor as the tests drive it over the in-memory file system: the package's
// areas, the file opened and committed as a run does it, and what the editor reports in a form
// that tests compare.
#include "scenery/Inifile.h"
#include "tests/support/MemoryRuns.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace editor_runs {

using memory_runs::kBackup;
using memory_runs::kConfig;
using What = EditFailure::What;

inline const std::string kRokj = "..\\Pkg\\Addon Scenery\\Vellmora\\ROKJ";
inline const std::string kRjot = "..\\Pkg\\Addon Scenery\\Vellmora\\RJOT";

inline A_DATA Area(const std::string& title, const std::string& local, bool add, bool del) {
    A_DATA area;
    area.Title = title;
    area.Local = local;
    area.Active = "TRUE";
    area.Add = add;
    area.Del = del;
    return area;
}

// The commit as the run makes it, judged by the model of Windows' reader over the same files in the
// file's code page.
inline CommitResult Commit(const SceneryFile& file, bool liftReadOnly) {
    platform::IniReaderModel reader(file.Files(), file.CodePage());
    return CommitScenery(file, liftReadOnly, reader);
}

inline SceneryFile OpenOrFail(platform::FileSystem& files, platform::CodePage codePage,
                              const std::string& path = kConfig) {
    SceneryFile::Opened opened = SceneryFile::Open(files, path, codePage);
    EXPECT_FALSE(opened.failure) << opened.failure->file;
    return std::move(*opened.file);
}

// scenery.cfg with one inactive area, which a register run re-activates: the change the commit
// tests save, and what it becomes.
inline const std::string kInactive = "[Area.001]\nLocal=x\nActive=FALSE\nLayer=1\n";
inline const std::string kReactivated = "[Area.001]\r\nLocal=x\r\nActive=TRUE\r\nLayer=1\r\n\r\n";

// The file opened and its area "x" re-activated, as a register run changes it.
inline SceneryFile Reactivated(platform::FileSystem& files, platform::CodePage codePage,
                               const std::string& path = kConfig) {
    SceneryFile file = OpenOrFail(files, codePage, path);
    A_DATA area = Area("X", "x", true, false);
    S_DATA job{path, 1, &area};
    EXPECT_TRUE(AddScenery(&job, file).Done());
    return file;
}

// What the editor reported, in a form that tests compare: the kind, the file or section it is
// about, and the detail (a Layer text, a byte offset).
struct Failure {
    What what;
    std::string subject, value;
    bool operator==(const Failure&) const = default;
};
inline std::optional<Failure> FailureOf(const std::optional<EditFailure>& failure) {
    if (!failure)
        return std::nullopt;
    if (failure->what == What::BadLayer || failure->what == What::NoLayerAbove)
        return Failure{failure->what, failure->section, failure->layer};
    const bool offset = failure->what == What::HoldsNul || failure->what == What::NotUtf8;
    return Failure{failure->what, failure->file, offset ? std::to_string(failure->offset) : std::string()};
}
inline std::optional<Failure> FailureOf(const EditResult& result) {
    return FailureOf(result.failure);
}
inline void PrintTo(const Failure& f, std::ostream* os) {
    *os << static_cast<int>(f.what) << " [" << f.subject << "] \"" << f.value << "\"";
}
inline bool Saved(const CommitResult& commit) {
    return commit.outcome == CommitResult::Outcome::Saved;
}

} // namespace editor_runs
