// Saves that Windows' INI reader would read otherwise than the run meant, yet pass its check, and
// refusals that name the wrong cause or leave a file unnamed.
#include "env/Language.h"
#include "framework/IniDocument.h"
#include "framework/headless/HeadlessBackend.h"
#include "platform/IniReader.h"
#include "platform/SafeWrite.h"
#include "platform/posix/CodePage.h"
#include "scenery/Procedures.h"
#include "scenery/ReaderCheck.h"
#include "scenery/Scenery.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/MemoryRuns.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>

namespace {

using fw::MsgKind;
using fw::MsgResult;
using platform::posix::ShiftJisCodePage;
using platform::posix::Utf8CodePage;
using test::MemoryFiles;

using memory_runs::kBackup;
using memory_runs::kBox;
using memory_runs::kConfig;
using memory_runs::kConfigWork;
using memory_runs::kNewConfig;
using memory_runs::kNewConfigWork;
using memory_runs::kPackage;

std::string Area(int number, int layer) {
    const std::string n = std::to_string(number);
    return "[Area.00" + n + "]\r\nTitle=T" + n + "\r\nLocal=L" + n + "\r\nLayer=" + std::to_string(layer) + "\r\n\r\n";
}

// Windows 10 and 11 take only a UTF-16 mark: a UTF-8 mark is text of the code page, and a header
// behind it on the first line is none. The model reads a mark behind a blank so.
class MarkBlindReader final : public platform::IniReader {
public:
    MarkBlindReader(platform::FileSystem& files, platform::CodePage codePage) : files_(files), codePage_(codePage) {}
    platform::IniViewPtr View(const std::string& path) override {
        const platform::ReadResult read = platform::ReadWholeFile(files_, path);
        if (read.status != platform::ReadResult::Status::Ok)
            return nullptr;
        return std::make_shared<const platform::IniView>(platform::ModelView(" " + read.bytes, codePage_));
    }

private:
    platform::FileSystem& files_;
    platform::CodePage codePage_;
};

std::string AreaOf(int number, int layer, const std::string& local) {
    const std::string n = std::to_string(number);
    return "[Area.00" + n + "]\r\nTitle=T" + n + "\r\nLocal=" + local + "\r\nLayer=" + std::to_string(layer) +
           "\r\n\r\n";
}

// Whether the check of a save of `original`, edited, refuses it, the editor and the reader in
// `codePage`.
bool Refused(const std::string& original, const std::function<void(fw::IniDocument&)>& edit,
             platform::CodePage codePage, bool markBlind = false) {
    MemoryFiles files{codePage};
    files.Put(kConfig, original);
    fw::IniDocument document = fw::IniDocument::Parse(original, codePage.Leads());
    edit(document);
    files.Put(kConfigWork, document.Serialize());
    platform::IniReaderModel model(files, codePage);
    MarkBlindReader blind(files, codePage);
    SaveReaderCheck check(markBlind ? static_cast<platform::IniReader&>(blind) : model, document, codePage);
    return !(check.Old(kConfig) && check.New(kConfigWork));
}

// A marked UTF-8 file as Windows itself reads it: the same before and after the save but for the
// run's edits, so the save is the one meant.
TEST(ReviewReaderCheck, PassesAMarkedUtf8FileAsWindowsReadsIt) {
    const auto eraseFirstArea = [](fw::IniDocument& d) {
        d.EraseSection(1);
        d.WriteString(2, "Layer", "1");
    };
    const struct {
        const char* name;
        platform::CodePage codePage;
        std::string original;
    } cases[] = {
        {"a header on the line of the mark", Utf8CodePage(),
         "\xEF\xBB\xBF[General]\r\nTitle=FS9 World Scenery\r\n\r\n" + Area(1, 1) + Area(2, 2)},
        {"a Japanese name", ShiftJisCodePage(),
         "\xEF\xBB\xBF\r\n[General]\r\n" + Area(1, 1) + Area(2, 2) + "[\xE6\x97\xA5\xE6\x9C\xAC]\r\nKey=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Refused(c.original, eraseFirstArea, c.codePage, true));
    }
}

// The editor takes its values from the lines the reader reads them from, the first of the key
// with white space around it included.
TEST(ReviewReaderCheck, TheEditorReadsValuesWhereTheReaderDoes) {
    const std::string original =
        Area(1, 1) + "[Area.002]\r\nTitle=Other add-on\r\nLocal =Addons\\Other\r\nLocal=..\\Pkg\\Scenery\r\n" +
        "[Area.004]\r\nTitle=T4\r\nLocal=L4\r\nLayer =9\r\nLayer=1\r\n";
    const fw::IniDocument document = fw::IniDocument::Parse(original, platform::NoLeadBytes);
    EXPECT_EQ(document.ReadString(1, "Local"), "Addons\\Other");
    EXPECT_EQ(document.ReadString(2, "Layer"), "9");
}

// An activation written into a section that an earlier one of its name hides from the reader:
// the run's edit, right for the editor, is wrong for every program that reads the file through
// Windows.
TEST(ReviewReaderCheck, RefusesAWriteTheReaderNeverSees) {
    EXPECT_TRUE(Refused(
        "[Area.001]\r\nTitle=Other\r\nLocal=Other\r\nActive=TRUE\r\nLayer=1\r\n\r\n"
        "[area.001]\r\nTitle=Package\r\nLocal=..\\Pkg\\Scenery\r\nActive=FALSE\r\nLayer=2\r\n",
        [](fw::IniDocument& d) { d.WriteString(1, "Active", "TRUE"); }, Utf8CodePage()));
}

// Through the delete button: the reader's [Area.002] is another add-on's area, for the editor too,
// so the run leaves it.
TEST(ReviewReaderCheck, ADeleteNeverCostsAnotherAddOnItsArea) {
    Flag_Japanese = false;
    const std::string original = Area(1, 1) +
                                 "[Area.002]\r\nTitle=Other add-on\r\nLocal =Addons\\Other\r\nLocal=..\\Pkg\\" +
                                 kScenery2002.AreaCatalogue[0].Folder + "\r\nActive=TRUE\r\nLayer=2\r\n";
    MemoryFiles files{Utf8CodePage()};
    files.Put(kConfig, original);
    platform::IniReaderModel reader(files, Utf8CodePage());
    fw::HeadlessBackend backend;
    backend.AnswerNextBox([](const fw::HeadlessBackend::Box&) { return MsgResult::Yes; });
    SceneryDelButton(kScenery2002, kBox, kPackage, backend, files, reader, Utf8CodePage());
    ASSERT_FALSE(backend.Boxes().empty());
    EXPECT_EQ(backend.Boxes().back().kind, MsgKind::Information) << backend.Boxes().back().text;
    EXPECT_EQ(files.Get(kConfig)->bytes, original);
}

// Another program saves its own scenery.cfg through ReplaceFile, which the guard lets through, just
// before the reader's first view: only a value differs. That is a change by another program, to be
// found and tried again, not a save the reader would read otherwise.
class ReplacedBeforeFirstView final : public platform::IniReader {
public:
    ReplacedBeforeFirstView(MemoryFiles& files, std::string theirs) : files_(files), theirs_(std::move(theirs)) {}
    platform::IniViewPtr View(const std::string& path) override {
        if (path == kConfig && !done_) {
            done_ = true;
            files_.Put("C:\\FS9\\theirs.tmp", theirs_);
            replaced_ = files_.Replace(kConfig, "C:\\FS9\\theirs.tmp", "C:\\FS9\\theirs.bak").ok();
        }
        return model_.View(path);
    }
    bool replaced_ = false;

private:
    MemoryFiles& files_;
    std::string theirs_;
    platform::IniReaderModel model_{files_, Utf8CodePage()};
    bool done_ = false;
};

TEST(ReviewReaderCheck, AFileReplacedBeforeTheFirstViewIsAChangeMeanwhile) {
    const std::string original = Area(1, 1) + Area(2, 2) + Area(3, 3);
    MemoryFiles files{Utf8CodePage()};
    files.Put(kConfig, original);
    fw::IniDocument document = fw::IniDocument::Parse(original, platform::NoLeadBytes);
    document.WriteString(0, "Active", "TRUE");
    const std::string bytes = document.Serialize();
    ReplacedBeforeFirstView reader(files, Area(1, 1) + Area(2, 2) + Area(3, 7));
    SaveReaderCheck check(reader, document, Utf8CodePage());
    const platform::SaveResult result =
        platform::SaveWithBackup(files, {kConfig, original, bytes, kBackup, false, &check});
    ASSERT_TRUE(reader.replaced_);
    EXPECT_EQ(result.outcome, platform::SaveResult::Outcome::Changed) << result.fault.path;
}

// Memory runs out while the reader views FS2004's new copy: every file keeps a known name, so the
// copy's work file is gone or the box names it.
class NoMemoryForTheCopy final : public platform::IniReader {
public:
    explicit NoMemoryForTheCopy(MemoryFiles& files) : model_(files, Utf8CodePage()) {}
    platform::IniViewPtr View(const std::string& path) override {
        if (path == kNewConfigWork)
            throw std::bad_alloc();
        return model_.View(path);
    }

private:
    platform::IniReaderModel model_;
};

TEST(ReviewReaderCheck, ACopyCutShortByMemoryLeavesNoUnnamedFile) {
    Flag_Japanese = false;
    MemoryFiles files{Utf8CodePage()};
    files.Put(kConfig, Area(1, 1));
    files.Put(kNewConfig, "old copy");
    NoMemoryForTheCopy reader(files);
    fw::HeadlessBackend backend;
    EXPECT_FALSE(SaveNewSceneryCfg(kScenery2004, kBox, kPackage, backend, files, reader, Utf8CodePage()));
    const std::string work = kNewConfigWork;
    ASSERT_FALSE(backend.Boxes().empty());
    if (files.Get(work)) {
        EXPECT_NE(backend.Boxes().back().text.find(work), std::string::npos) << backend.Boxes().back().text;
    }
}

// The check answers as the reader reads, also the reader of Windows 10 and 11, which takes a UTF-8
// mark for text: the header on the mark's line is none to it.
struct DecisionCase {
    const char* name;
    std::string original;
    std::function<void(fw::IniDocument&)> edit;
    bool markBlind; // judged by the reader of Windows 10 and 11 rather than Wine's
    bool refused;   // what the check must answer
};

TEST(ReaderDecisions, TheCheckAnswersAsTheReaderReads) {
    const std::string package = "..\\Pkg\\Scenery";
    const DecisionCase cases[] = {
        // The header on the mark's line is none to Windows 10; once that section goes, the next
        // header must not take its place there, or Windows 10 loses that section too.
        {"the section on the mark's line removed: the next one stays visible to Windows 10",
         "\xEF\xBB\xBF" + AreaOf(1, 1, package) + AreaOf(2, 2, "L2") + AreaOf(3, 3, "L3"),
         [](fw::IniDocument& d) {
             d.EraseSection(0);
             d.WriteString(1, "Layer", "1");
             d.WriteString(2, "Layer", "2");
         },
         true, false},
        {"the section on the mark's line removed and an area appended: Windows 10 sees the new one",
         "\xEF\xBB\xBF" + AreaOf(1, 1, package),
         [](fw::IniDocument& d) {
             d.EraseSection(0);
             const std::size_t added = d.AppendSection("Area.002");
             d.WriteString(added, "Title", "New");
             d.WriteString(added, "Local", "..\\New\\Scenery");
             d.WriteString(added, "Layer", "1");
         },
         true, false},
        {"the section on the mark's line kept: it stays there, as Windows 10 read it",
         "\xEF\xBB\xBF" + AreaOf(1, 1, package) + AreaOf(2, 2, "L2") + AreaOf(3, 3, "L3"),
         [](fw::IniDocument& d) {
             d.EraseSection(1);
             d.WriteString(2, "Layer", "2");
         },
         true, false},
        // A section hidden behind an earlier one of its name (ASCII case folded) is the package's
        // area for the editor only. Removing it moves down the layers above its layer, as every
        // removal does: the reader sees the layers the run meant, the file's own rule kept.
        {"a delete of an area the reader never shows, whose layer moves the reader's layers",
         AreaOf(1, 1, "L1") + AreaOf(2, 2, "L2") + "[area.001]\r\nTitle=Pkg\r\nLocal=" + package + "\r\nLayer=1\r\n",
         [](fw::IniDocument& d) {
             d.EraseSection(2);
             d.WriteString(1, "Layer", "1");
         },
         false, false},
        {"the same for Windows 10: the area on the mark's line, which it never shows",
         "\xEF\xBB\xBF"
         "[Area.001]\r\nTitle=Pkg\r\nLocal=" +
             package + "\r\nLayer=2\r\n\r\n" + AreaOf(2, 2, "L2") + AreaOf(3, 3, "L3"),
         [](fw::IniDocument& d) {
             d.EraseSection(0);
             d.WriteString(2, "Layer", "2");
         },
         true, false},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Refused(c.original, c.edit, Utf8CodePage(), c.markBlind), c.refused);
    }
}

} // namespace
