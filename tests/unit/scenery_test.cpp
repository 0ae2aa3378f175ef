// The area catalogue, the path quantities and the Local rule.
#include "platform/posix/CodePage.h"
#include "scenery/Scenery.h"
#include "tests/support/Areas.h"
#include "tests/support/TempDir.h"
#include "ui/Selectfolder.h"

#include <gtest/gtest.h>

namespace {

// The programs' catalogue against the tests' own table of the package's areas.
TEST(Catalogue, RowsOfBothEditions) {
    // The sizes are pinned first, so a row added to or dropped from either catalogue fails here
    // rather than in the row-by-row comparison below, which walks the length of the tests' own
    // table.
    ASSERT_EQ(kScenery2002.AreaCatalogue.size(), 7u);
    ASSERT_EQ(kScenery2004.AreaCatalogue.size(), 8u);
    for (const SceneryEdition* edition : {&kScenery2002, &kScenery2004}) {
        // The year is chosen by pointer identity: any edition other than kScenery2004 is compared
        // against the 2002 table.
        const int year = edition == &kScenery2004 ? 2004 : 2002;
        const std::span<const test::Area> areas = test::AreasOf(year);
        for (std::size_t i = 0; i < areas.size(); ++i) {
            SCOPED_TRACE(std::to_string(year) + " row " + std::to_string(i));
            // EXPECT_STREQ compares the characters of the two C strings, so the catalogue and the
            // table may keep separate copies of each title and folder.
            EXPECT_STREQ(edition->AreaCatalogue[i].Title, areas[i].title);
            EXPECT_STREQ(edition->AreaCatalogue[i].Folder, areas[i].folder);
        }
    }
    // Only FS2004 asks whether to keep the AFCAD2 area and writes a NewScenery.CFG. The window
    // test below relies on these flags to decide which boxes and files to expect.
    EXPECT_FALSE(kScenery2002.AskKeepAfcad2);
    EXPECT_FALSE(kScenery2002.SaveNewScenery);
    EXPECT_TRUE(kScenery2004.AskKeepAfcad2);
    EXPECT_TRUE(kScenery2004.SaveNewScenery);
}

TEST(AreaPaths, LocalRule) {
    struct Case {
        const char* what;
        std::string addon, box;
        bool same;
        // Each of these is the expected result for row 0 of the FS2002 catalogue, whose folder the
        // rokj text below stands for.
        std::string config, areaFolder, local; // for the ROKJ row
    };
    // It is appended to the package folder to build each expected areaFolder, for example
    // "D:\\Pkg" gives "D:\\Pkg\\Addon Scenery\\Vellmora\\ROKJ".
    const std::string rokj = "Addon Scenery\\Vellmora\\ROKJ";
    // Local is relative only where the package and the box share a root, with drive and share
    // names compared without case. With box C:\FS9 and package c:\Pkg, it climbs one level to
    // "..\\Pkg\\...". A package on another drive or share, or a box without a fixed place, gets an
    // absolute Local instead.
    const Case cases[] = {
        {"same folder, other case", "C:\\FS9\\", "c:\\fs9", true, "c:\\fs9\\scenery.cfg", "C:\\FS9\\" + rokj, rokj},
        {"other drive", "D:\\Pkg", "C:\\FS9", false, "C:\\FS9\\scenery.cfg", "D:\\Pkg\\" + rokj, "D:\\Pkg\\" + rokj},
        {"same drive, other case", "c:\\Pkg", "C:\\FS9", false, "C:\\FS9\\scenery.cfg", "c:\\Pkg\\" + rokj,
         "..\\Pkg\\" + rokj},
        {"below the simulator", "C:\\FS9\\Pkg", "C:\\FS9", false, "C:\\FS9\\scenery.cfg", "C:\\FS9\\Pkg\\" + rokj,
         ".\\Pkg\\" + rokj},
        {"box with two trailing backslashes", "C:\\Pkg", "C:\\FS9\\\\", false, "C:\\FS9\\scenery.cfg",
         "C:\\Pkg\\" + rokj, "..\\Pkg\\" + rokj},
        {"drive root box", "C:\\Pkg\\", "C:\\", false, "C:\\\\scenery.cfg", "C:\\Pkg\\" + rokj, ".\\Pkg\\" + rokj},
        {"drive root package", "D:\\", "C:\\FS9", false, "C:\\FS9\\scenery.cfg", "D:\\" + rokj, "D:\\" + rokj},
        {"package at a drive root of the same drive", "C:\\", "C:\\FS9", false, "C:\\FS9\\scenery.cfg", "C:\\" + rokj,
         "..\\" + rokj},
        {"network servers without a common root", "\\\\pkgserver\\share\\Pkg", "\\\\simserver\\FS9", false,
         "\\\\simserver\\FS9\\scenery.cfg", "\\\\pkgserver\\share\\Pkg\\" + rokj, "\\\\pkgserver\\share\\Pkg\\" + rokj},
        {"one network server", "\\\\server\\share\\Pkg", "\\\\server\\share\\FS9", false,
         "\\\\server\\share\\FS9\\scenery.cfg", "\\\\server\\share\\Pkg\\" + rokj, "..\\Pkg\\" + rokj},
        {"empty package folder", "", "C:\\FS9", false, "C:\\FS9\\scenery.cfg", "\\" + rokj, "\\" + rokj},
        // A relative path would resolve inside \\srv\games, where the package is not.
        {"two shares of one server", "\\\\srv\\addons\\Pkg", "\\\\srv\\games\\FS9", false,
         "\\\\srv\\games\\FS9\\scenery.cfg", "\\\\srv\\addons\\Pkg\\" + rokj, "\\\\srv\\addons\\Pkg\\" + rokj},
        {"share and drive", "C:\\Pkg", "\\\\srv\\games\\FS9", false, "\\\\srv\\games\\FS9\\scenery.cfg",
         "C:\\Pkg\\" + rokj, "C:\\Pkg\\" + rokj},
        {"share names in other case", "\\\\SRV\\Games\\Pkg", "\\\\srv\\games\\FS9", false,
         "\\\\srv\\games\\FS9\\scenery.cfg", "\\\\SRV\\Games\\Pkg\\" + rokj, "..\\Pkg\\" + rokj},
        {"relative box", "C:\\Pkg", "FS9", false, "FS9\\scenery.cfg", "C:\\Pkg\\" + rokj, "C:\\Pkg\\" + rokj},
        // "." and ".." of the box are resolved first, or every relative path would shift.
        {"box ending in a dot", "C:\\Pkg", "C:\\FS9\\.", false, "C:\\FS9\\scenery.cfg", "C:\\Pkg\\" + rokj,
         "..\\Pkg\\" + rokj},
        {"box with a dot folder and trailing backslashes", "C:\\FS9", "C:\\FS9\\.\\\\", true, "C:\\FS9\\scenery.cfg",
         "C:\\FS9\\" + rokj, rokj},
        {"box climbing up", "C:\\Pkg", "C:\\Games\\Sim\\..\\FS9", false, "C:\\Games\\FS9\\scenery.cfg",
         "C:\\Pkg\\" + rokj, "..\\..\\Pkg\\" + rokj},
        // Box texts of the current folder (the program's), or of drive C's: never a drive's root,
        // and Local absolute, as the folder's place is not in the text.
        {"box of a dot", "C:\\Pkg", ".", false, ".\\scenery.cfg", "C:\\Pkg\\" + rokj, "C:\\Pkg\\" + rokj},
        {"box of a dot and a backslash", "C:\\Pkg", ".\\", false, ".\\scenery.cfg", "C:\\Pkg\\" + rokj,
         "C:\\Pkg\\" + rokj},
        {"box of a folder and its parent", "C:\\Pkg", "FS9\\..", false, ".\\scenery.cfg", "C:\\Pkg\\" + rokj,
         "C:\\Pkg\\" + rokj},
        {"box of drive C's current folder", "C:\\Pkg", "C:.", false, "C:.\\scenery.cfg", "C:\\Pkg\\" + rokj,
         "C:\\Pkg\\" + rokj},
        {"box of a folder in drive C's current folder", "C:\\Pkg", "C:FS9", false, "C:FS9\\scenery.cfg",
         "C:\\Pkg\\" + rokj, "C:\\Pkg\\" + rokj},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::CodePage codePage = platform::posix::Utf8CodePage();
        // Every box text first goes through SimulatorFolder, which trims it and resolves its dots,
        // before MakeAreaPaths runs. So this table also checks that trimming decides sameFolder
        // and the relative climb.
        const AreaPaths paths = MakeAreaPaths(SimulatorFolder(c.box, codePage), c.addon, codePage);
        EXPECT_EQ(paths.sameFolder, c.same);
        // ConfigPath always joins with a backslash, even after the one the root box "C:\\" keeps,
        // which is why that case expects "C:\\\\scenery.cfg".
        EXPECT_EQ(ConfigPath(paths.simulatorFolder), c.config);
        const AREA_DEF& row = kScenery2002.AreaCatalogue[0];
        EXPECT_EQ(AreaFolder(paths, row), c.areaFolder);
        // The Scenery folder is always the area folder plus "\\Scenery", in every case.
        EXPECT_EQ(SceneryFolder(paths, row), c.areaFolder + "\\Scenery");
        EXPECT_EQ(LocalOf(paths, row, codePage), c.local);
    }
}

TEST(AreaPaths, HasBgl) {
    test::TempDir dir;
    test::WriteBytes(dir.Path("A\\Scenery\\AREA.BGL"), "");
    test::WriteBytes(dir.Path("B\\Scenery\\deep\\x.bgl"), "");
    // These are the real disk's files, as TempDir creates real folders.
    platform::FileSystem& files = platform::RealFiles();
    EXPECT_TRUE(HasBgl(files, dir.Path("A\\Scenery")));
    EXPECT_FALSE(HasBgl(files, dir.Path("B\\Scenery")));
    EXPECT_FALSE(HasBgl(files, dir.Path("C\\Scenery")));
}

} // namespace
