// The path helpers of the folder picker's unit: CopyTrimPath, TrimPath and the simulator folder
// of a box text, in the code page they are given.
#include "ui/Selectfolder.h"

#include "platform/posix/CodePage.h"

#include <gtest/gtest.h>

namespace {

using platform::posix::ShiftJisCodePage;
using platform::posix::Utf8CodePage;

TEST(PathTrimming, CopyTrimPathKeepsShortPathsTrimPathTrimsAll) {
    const struct {
        std::string in, copyTrimmed, trimmed;
        platform::CodePage codePage = Utf8CodePage();
    } cases[] = {
        {"", "", ""},
        {"C:\\", "C:\\", "C:"},
        {"\\\\\\", "\\\\\\", ""},
        {"\\\\\\\\", "", ""},
        {"D:\\Games\\", "D:\\Games", "D:\\Games"},
        {"C:\\FS9\\\\", "C:\\FS9", "C:\\FS9"},
        {"C:\\FS9", "C:\\FS9", "C:\\FS9"},
        {"C:\\FS9\\ ", "C:\\FS9\\ ", "C:\\FS9\\ "},
        // ソ (83 5C) ends in the byte of "\": a character of Shift_JIS, two bytes elsewhere.
        {"C:\\\x83\x5c", "C:\\\x83\x5c", "C:\\\x83\x5c", ShiftJisCodePage()},
        {"C:\\\x83\x5c\\", "C:\\\x83\x5c", "C:\\\x83\x5c", ShiftJisCodePage()},
        {"C:\\\x83\x5c", "C:\\\x83", "C:\\\x83"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CopyTrimPath(c.in, c.codePage), c.copyTrimmed);
        std::string s = c.in;
        TrimPath(s, c.codePage);
        EXPECT_EQ(s, c.trimmed);
    }
}

TEST(PathTrimming, SimulatorFolderTrimsThenResolvesDots) {
    const struct {
        std::string box, folder;
        platform::CodePage codePage = Utf8CodePage();
    } cases[] = {
        {"C:\\FS9\\", "C:\\FS9"},
        {"C:\\", "C:\\"},
        {"C:\\FS9\\.\\", "C:\\FS9"},
        {"C:\\FS9\\..\\\\", "C:\\"},
        {"C:\\Games\\.\\FS9", "C:\\Games\\FS9"},
        {"C:\\FS9 \\.", "C:\\FS9 "},
        // The current folder, and drive C's: never a root.
        {".", "."},
        {".\\", "."},
        {"FS9\\..", "."},
        {"FS9\\..\\", "."},
        {"C:.", "C:."},
        {"C:.\\", "C:."},
        {"C:", "C:"}, // the drive: its root when joined, as every path here is
        {"C:\\\x83\x5c\\.", "C:\\\x83\x5c", ShiftJisCodePage()},
        {"C:\\\x83\x5c\\..", "C:\\", ShiftJisCodePage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(SimulatorFolder(c.box, c.codePage), c.folder);
    }
}

} // namespace
