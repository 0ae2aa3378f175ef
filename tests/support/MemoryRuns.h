#pragma once
// Whole runs of the scenery buttons over the in-memory file system: the simulator folder C:\FS9
// with an old backup and FS2004's old copy, the package C:\Pkg with scenery for every area, and a
// press of a button answered as by a user who lets the run go on.
#include "framework/Messages.h"
#include "framework/headless/HeadlessBackend.h"
#include "platform/IniReader.h"
#include "platform/posix/CodePage.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"
#include "tests/support/Areas.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/SceneryOracle.h"

#include <string>
#include <vector>

namespace memory_runs {

using Box = fw::HeadlessBackend::Box;

inline const std::string kBox = "C:\\FS9";
inline const std::string kConfig = "C:\\FS9\\scenery.cfg";
inline const std::string kBackup = "C:\\FS9\\scenery.QZ_BAK";
inline const std::string kNewConfig = "C:\\FS9\\NewScenery.CFG";
inline const std::string kPackage = "C:\\Pkg";
// The names a save of scenery.cfg or of FS2004's copy works under: the new contents before they
// take the file's place, the old contents meanwhile, and the mark of a save under way.
inline const std::string kConfigWork = "C:\\FS9\\scenery.cfg.QZ_TMP";
inline const std::string kConfigOld = "C:\\FS9\\scenery.cfg.QZ_OLD";
inline const std::string kConfigMark = "C:\\FS9\\scenery.cfg.QZ_MARK";
inline const std::string kNewConfigWork = "C:\\FS9\\NewScenery.CFG.QZ_TMP";
// Another add-on's area.
inline const std::string kOther = "[Area.001]\r\nTitle=Other\r\nLocal=Scenery\\Other\r\nLayer=1\r\n\r\n";
// What another program adds to scenery.cfg in the middle of a run; it must never be lost.
inline const std::string kForeign = "[Foreign]\r\nAdded=by another program\r\n\r\n";

inline int YearOf(const SceneryEdition& edition) {
    return &edition == &kScenery2004 ? 2004 : 2002;
}

// The package's areas as a run appends them after Area.001.
inline std::string PackageAreas(const SceneryEdition& edition) {
    return scenery_oracle::Appended(YearOf(edition), 1, 1, "..\\Pkg\\");
}

// The old backup, FS2004's old copy and a scenery file in every area of the package.
inline void PutOldCopiesAndPackage(test::MemoryFiles& files, const SceneryEdition& edition) {
    files.Put(kBackup, "old backup");
    if (edition.SaveNewScenery)
        files.Put(kNewConfig, "old copy");
    for (const test::Area& area : test::AreasOf(YearOf(edition)))
        files.Put(kPackage + "\\" + area.folder + "\\Scenery\\AREA.BGL", "bgl");
}

// Yes to every question but the one about keeping the AFCAD2 area; every box is kept.
class Answers : public fw::Messages {
public:
    fw::MsgResult Show(fw::MsgKind kind, const std::string& text, const std::string& caption) override {
        boxes.push_back({kind, text, caption});
        if (kind != fw::MsgKind::Question)
            return fw::MsgResult::Ok;
        return text.find("AFCAD2") != std::string::npos ? fw::MsgResult::No : fw::MsgResult::Yes;
    }
    std::vector<Box> boxes;
};

// Presses the register or delete button of `edition` with its files through `files`, paths and
// scenery.cfg in `codePage`, every save judged by `reader`; the boxes the run showed.
inline std::vector<Box> Press(const SceneryEdition& edition, bool deleting, platform::FileSystem& files,
                              platform::IniReader& reader, platform::CodePage codePage) {
    Answers answers;
    if (deleting)
        SceneryDelButton(edition, kBox, kPackage, answers, files, reader, codePage);
    else
        SceneryAddButton(edition, kBox, kPackage, answers, files, reader, codePage);
    return answers.boxes;
}
// The same in UTF-8, judged by the model of Windows' reader over the same files.
inline std::vector<Box> Press(const SceneryEdition& edition, bool deleting, platform::FileSystem& files) {
    const platform::CodePage codePage = platform::posix::Utf8CodePage();
    platform::IniReaderModel reader(files, codePage);
    return Press(edition, deleting, files, reader, codePage);
}

} // namespace memory_runs
