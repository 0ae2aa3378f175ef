// The check by Windows' INI reader answers as that reader reads, also for the reader of Windows 10
// and 11, which takes a UTF-8 mark for text: the header on the mark's line is none to it.
#include "framework/IniDocument.h"
#include "platform/IniReader.h"
#include "platform/SafeWrite.h"
#include "scenery/ReaderCheck.h"
#include "tests/support/MemoryFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using test::MemoryFiles;

const std::string kConfig = "C:\\FS9\\scenery.cfg";

std::string Area(int number, int layer, const std::string& local) {
    const std::string n = std::to_string(number);
    return "[Area.00" + n + "]\r\nTitle=T" + n + "\r\nLocal=" + local + "\r\nLayer=" + std::to_string(layer) +
           "\r\n\r\n";
}

// Windows 10 and 11: a UTF-8 mark is text of the code page (the model reads a mark behind a
// blank so).
class MarkBlindReader final : public platform::IniReader {
public:
    explicit MarkBlindReader(platform::FileSystem& files) : files_(files) {}
    platform::IniViewPtr View(const std::string& path) override {
        const platform::ReadResult read = platform::ReadWholeFile(files_, path);
        if (read.status != platform::ReadResult::Status::Ok)
            return nullptr;
        return std::make_shared<const platform::IniView>(platform::ModelView(" " + read.bytes));
    }

private:
    platform::FileSystem& files_;
};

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
         "\xEF\xBB\xBF" + Area(1, 1, package) + Area(2, 2, "L2") + Area(3, 3, "L3"),
         [](fw::IniDocument& d) {
             d.EraseSection(0);
             d.WriteString(1, "Layer", "1");
             d.WriteString(2, "Layer", "2");
         },
         true, false},
        {"the section on the mark's line removed and an area appended: Windows 10 sees the new one",
         "\xEF\xBB\xBF" + Area(1, 1, package),
         [](fw::IniDocument& d) {
             d.EraseSection(0);
             const std::size_t added = d.AppendSection("Area.002");
             d.WriteString(added, "Title", "New");
             d.WriteString(added, "Local", "..\\New\\Scenery");
             d.WriteString(added, "Layer", "1");
         },
         true, false},
        {"the section on the mark's line kept: it stays there, as Windows 10 read it",
         "\xEF\xBB\xBF" + Area(1, 1, package) + Area(2, 2, "L2") + Area(3, 3, "L3"),
         [](fw::IniDocument& d) {
             d.EraseSection(1);
             d.WriteString(2, "Layer", "2");
         },
         true, false},
        // A section hidden behind an earlier one of its name (ASCII case folded) is the package's
        // area for the editor only. Removing it moves down the layers above its layer, as every
        // removal does: the reader sees the layers the run meant, the file's own rule kept.
        {"a delete of an area the reader never shows, whose layer moves the reader's layers",
         Area(1, 1, "L1") + Area(2, 2, "L2") + "[area.001]\r\nTitle=Pkg\r\nLocal=" + package + "\r\nLayer=1\r\n",
         [](fw::IniDocument& d) {
             d.EraseSection(2);
             d.WriteString(1, "Layer", "1");
         },
         false, false},
        {"the same for Windows 10: the area on the mark's line, which it never shows",
         "\xEF\xBB\xBF"
         "[Area.001]\r\nTitle=Pkg\r\nLocal=" +
             package + "\r\nLayer=2\r\n\r\n" + Area(2, 2, "L2") + Area(3, 3, "L3"),
         [](fw::IniDocument& d) {
             d.EraseSection(0);
             d.WriteString(2, "Layer", "2");
         },
         true, false},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        files.Put(kConfig, c.original);
        fw::IniDocument document = fw::IniDocument::Parse(c.original, platform::IsLeadByte);
        c.edit(document);
        const std::string work = platform::TemporaryNameFor(kConfig);
        files.Put(work, document.Serialize());
        platform::IniReaderModel model(files);
        MarkBlindReader blind(files);
        SaveReaderCheck check(c.markBlind ? static_cast<platform::IniReader&>(blind) : model, document);
        EXPECT_EQ(!(check.Old(kConfig) && check.New(work)), c.refused);
    }
}

} // namespace
