// The path helpers of the folder picker's unit: CopyTrimPath, TrimPath and the simulator folder
// of a box text.
#include "ui/Selectfolder.h"

#include <gtest/gtest.h>

namespace {

TEST(PathTrimming, CopyTrimPathKeepsShortPathsTrimPathTrimsAll) {
    const struct {
        std::string in, copyTrimmed, trimmed;
    } cases[] = {
        {"", "", ""},
        {"C:\\", "C:\\", "C:"},
        {"\\\\\\", "\\\\\\", ""},
        {"\\\\\\\\", "", ""},
        {"D:\\Games\\", "D:\\Games", "D:\\Games"},
        {"C:\\FS9\\\\", "C:\\FS9", "C:\\FS9"},
        {"C:\\FS9", "C:\\FS9", "C:\\FS9"},
        {"C:\\FS9\\ ", "C:\\FS9\\ ", "C:\\FS9\\ "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CopyTrimPath(c.in), c.copyTrimmed);
        std::string s = c.in;
        TrimPath(s);
        EXPECT_EQ(s, c.trimmed);
    }
}

TEST(PathTrimming, SimulatorFolderTrimsThenResolvesDots) {
    const struct {
        std::string box, folder;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(SimulatorFolder(c.box), c.folder);
    }
}

} // namespace
