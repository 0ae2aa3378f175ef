// Review of the scenery run as one object: what the box says when memory runs out after the
// commit has left scenery.cfg other than it was.
#include "env/Language.h"
#include "framework/Messages.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/MemoryRuns.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

using fw::MsgKind;
using test::MemoryFiles;
using namespace memory_runs;

// The user answers Yes to every question; the first error box cannot be shown for want of memory
// (its text is built and converted for the window), as in a 32-bit process that a large
// scenery.cfg has just run out of memory; every later box is shown.
class FirstErrorBoxRunsOutOfMemory : public Answers {
public:
    fw::MsgResult Show(MsgKind kind, const std::string& text, const std::string& caption) override {
        if (kind == MsgKind::Error && !thrown_) {
            thrown_ = true;
            throw std::bad_alloc();
        }
        return Answers::Show(kind, text, caption);
    }

private:
    bool thrown_ = false;
};

// The backup cannot take the old contents and the undo's replace fails half way: scenery.cfg
// holds the new contents. A box that then runs out of memory may say so, but never that nothing
// was changed.
TEST(ReviewHouse, MemoryRunningOutAfterAFailedCommitNeverClaimsNothingChanged) {
    for (const SceneryEdition* edition : {&kScenery2002, &kScenery2004}) {
        SCOPED_TRACE(edition == &kScenery2004 ? "FS2004" : "FS2002");
        Flag_Japanese = false;
        MemoryFiles memory{platform::posix::Utf8CodePage()};
        memory.Put(kConfig, kOther);
        PutOldCopiesAndPackage(memory, *edition);
        const MemoryFiles::Snapshot start = memory.Files();
        test::FaultyFiles files(memory);
        files.failOn = "Move " + kConfigOld + " " + kBackup;
        files.replaceError = platform::FileError::UnableToMoveReplacement;
        files.failWhen = [&files](int, const std::string& what) {
            return files.failed && what == "Replace " + kConfig;
        };
        platform::IniReaderModel reader(memory, platform::posix::Utf8CodePage());
        FirstErrorBoxRunsOutOfMemory answers;
        SceneryAddButton(*edition, kBox, kPackage, answers, files, reader, platform::posix::Utf8CodePage());
        ASSERT_NE(memory.Get(kConfig)->bytes, kOther) << "the fault left scenery.cfg as it was";
        ASSERT_FALSE(answers.boxes.empty());
        EXPECT_EQ(answers.boxes.back().text.find("Nothing was changed."), std::string::npos)
            << answers.boxes.back().text;
        EXPECT_NE(memory.Files(), start);
    }
}

} // namespace
