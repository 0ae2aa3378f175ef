// The model of Windows' INI reader on the odd lines and files whose views were measured under Wine
// (the end-to-end tests hold Windows' reader to the same table), in the native build's UTF-8
// stand-in for the code page and in its Shift_JIS one.
#include "platform/IniReader.h"
#include "platform/posix/CodePage.h"
#include "tests/support/IniReaderCases.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using platform::IniReaderModel;
using platform::IniSectionView;
using platform::IniView;
using platform::ModelView;
using platform::ToString;
using platform::posix::ShiftJisCodePage;
using platform::posix::Utf8CodePage;

void HoldsTheTable(const std::vector<ini_cases::Case>& cases, platform::CodePage codePage) {
    for (const ini_cases::Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ToString(ModelView(c.bytes, codePage)), c.nativeView.value_or(c.view));
    }
}

TEST(IniReaderModel, OddLinesAndFilesInUtf8) {
    HoldsTheTable(ini_cases::AnyCodePage(), Utf8CodePage());
    HoldsTheTable(ini_cases::CodePage1252(), Utf8CodePage());
}

TEST(IniReaderModel, OddLinesAndFilesInShiftJis) {
    HoldsTheTable(ini_cases::AnyCodePage(), ShiftJisCodePage());
    HoldsTheTable(ini_cases::CodePage932(), ShiftJisCodePage());
}

// What the lead compares: names, the four keys, missing apart from empty, in the reader's order.
TEST(IniReaderModel, ViewFields) {
    const IniView view = ModelView("[General]\r\nTitle=FS9\r\n[Area.001]\r\nLayer=1\r\nLocal=\r\nActive=TRUE\r\n"
                                   "Title=Other\r\n[Area.001]\r\nLayer=2\r\n",
                                   Utf8CodePage());
    const IniView expected{{
        {"General", "FS9", std::nullopt, std::nullopt, std::nullopt},
        {"Area.001", "Other", "", "1", "TRUE"},
        {"Area.001", "Other", "", "1", "TRUE"},
    }};
    EXPECT_EQ(view, expected);
    IniView other = expected;
    other.sections[1].local = std::nullopt;
    EXPECT_NE(view, other);
}

TEST(IniReaderModel, PrintedForm) {
    const IniView view{{
        {"A\x01\"\\\xFF", "\"q\"", std::nullopt, "", "C:\\x"},
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    }};
    EXPECT_EQ(ToString(view), "[A\\x01\\\"\\\\\\xFF] Title=\"\\\"q\\\"\" Layer=\"\" Active=\"C:\\\\x\"\n[]\n");
    EXPECT_EQ(::testing::PrintToString(view), "\n" + ToString(view));
}

// Through a file system: what cannot be read gives no view; a file changed between two views
// gives its new view.
TEST(IniReaderModel, ReadsThroughTheFileSystem) {
    test::MemoryFiles files{Utf8CodePage()};
    files.AddFolder("C:\\FS9\\Folder.cfg");
    IniReaderModel reader(files, Utf8CodePage());
    EXPECT_EQ(reader.View("C:\\FS9\\scenery.cfg"), nullptr);
    EXPECT_EQ(reader.View("C:\\FS9\\Folder.cfg"), nullptr);
    files.Put("C:\\FS9\\scenery.cfg", "[A]\r\nTitle=1\r\n");
    EXPECT_EQ(ToString(*reader.View("C:\\FS9\\scenery.cfg")), "[A] Title=\"1\"\n");
    files.Put("C:\\FS9\\scenery.cfg", "[B]\r\nTitle=2\r\n");
    EXPECT_EQ(ToString(*reader.View("C:\\FS9\\scenery.cfg")), "[B] Title=\"2\"\n");
    files.Put("C:\\FS9\\empty.cfg", "");
    const platform::IniViewPtr empty = reader.View("C:\\FS9\\empty.cfg");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, IniView{});
    // Another program writes it and lets nobody read it meanwhile.
    files.Lock("C:\\FS9\\scenery.cfg");
    EXPECT_EQ(reader.View("C:\\FS9\\scenery.cfg"), nullptr);
}

// The native build's reader is the model on the disk.
TEST(IniReaderModel, RealReaderNatively) {
    test::TempDir dir;
    const std::string file = dir.Path("scenery.cfg");
    test::WriteBytes(file, "[Area.001]\nLocal=x\n");
    EXPECT_EQ(ToString(*platform::RealIniReader().View(file)), "[Area.001] Local=\"x\"\n");
    EXPECT_EQ(platform::RealIniReader().View(dir.Path("missing.cfg")), nullptr);
}

} // namespace
