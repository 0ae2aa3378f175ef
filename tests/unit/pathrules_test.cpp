#include "platform/PathRules.h"
#include "tests/support/ShiftJis.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using test::ShiftJisLead;

// The shell's relative path between two folders; the same table runs under Wine against the real
// function (tests/e2e/relativepath_test.cpp).
TEST(RelativePathTo, FormsThePathAsTheShellDoes) {
    struct Case {
        std::string from, to;
        std::optional<std::string> expected;
    };
    const std::string longName(256, 'B'); // C:\ and it: 259 characters
    const Case cases[] = {
        {"C:\\FS9", "c:\\Pkg\\A", "..\\Pkg\\A"},
        {"C:\\FS9", "C:\\FS9\\Pkg", ".\\Pkg"},
        {"C:\\", "C:\\Pkg\\A", ".\\Pkg\\A"},
        {"C:\\FS9\\", "C:\\FS9\\Pkg", "\\Pkg"},
        {"C:\\FS9", "D:\\Pkg", std::nullopt},
        {"\\\\srvA\\share\\FS9", "\\\\srvB\\share\\Pkg", std::nullopt},
        {"\\\\srv\\share\\FS9", "\\\\srv\\share\\Pkg", "..\\Pkg"},
        {"\\\\srv\\share", "\\\\srv\\share\\Pkg", ".\\Pkg"},
        {"\\\\srv\\share\\FS9", "C:\\Pkg", std::nullopt},
        {"C:\\Games\\FS9", "C:\\Games\\FS9", "."},
        {"C:\\Games\\FS9", "C:\\Games\\FS9x\\A", "..\\FS9x\\A"},
        {"C:\\Games\\Sim\\FS9", "C:\\Games\\Pkg\\A", "..\\..\\Pkg\\A"},
        {"C:\\FS9", "c:\\fs9\\PKG", ".\\PKG"},
        {"C:\\FS9", "C:\\", ".."},
        {"C:\\FS9", "C:\\FS9\\Pkg\\", ".\\Pkg\\"},
        {"C:\\A\\\\B", "C:\\X", "..\\..\\X"},
        {"C:\\FS9\\.", "C:\\FS9\\Pkg", "..\\Pkg"},
        {"C:\\FS9", "C:/FS9/Pkg", std::nullopt},
        {"", "C:\\X", std::nullopt},
        {"C:\\A", "C:\\" + longName, "..\\" + longName},
        {"C:\\A\\C", "C:\\" + longName, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        EXPECT_EQ(platform::RelativePathTo(c.from, c.to, platform::NoLeadBytes), c.expected);
    }
}

// A double-byte character whose second byte is "\" is one character of a folder name.
TEST(RelativePathTo, DoubleByteCharacters) {
    // C:\ソフト (ソ is 83 5C) to C:\ソフト\Pkg, and from a folder below it back up.
    EXPECT_EQ(platform::RelativePathTo("C:\\\x83\x5c\x83\x74", "C:\\\x83\x5c\x83\x74\\Pkg", ShiftJisLead), ".\\Pkg");
    EXPECT_EQ(platform::RelativePathTo("C:\\\x83\x5c\x83\x74\\FS9", "C:\\Pkg", ShiftJisLead), "..\\..\\Pkg");
}

TEST(EqualsIgnoringAsciiCase, FoldsOnlyAsciiLetters) {
    EXPECT_TRUE(platform::EqualsIgnoringAsciiCase("C:\\FS9\\Scenery", "c:\\fs9\\sCENERY", platform::NoLeadBytes));
    EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("C:\\FS9", "C:\\FS9 ", platform::NoLeadBytes));
    EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("\xC9", "\xE9", platform::NoLeadBytes)); // Latin-1 E acute
    EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("[", "{", platform::NoLeadBytes)); // differ by the case bit only
    // ド is 83 68 and ォ is 83 48: their second bytes are "h" and "H", which must not fold.
    EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("\x83\x68", "\x83\x48", ShiftJisLead));
    EXPECT_TRUE(platform::EqualsIgnoringAsciiCase("a\x83\x68z", "A\x83\x68Z", ShiftJisLead));
    EXPECT_TRUE(platform::EqualsIgnoringAsciiCase("\x83\x68", "\x83\x48", platform::NoLeadBytes));
}

TEST(PathRules, FindLastCharSkipsSecondBytes) {
    EXPECT_EQ(platform::FindLastChar("[A]\x83\x5d", ']', ShiftJisLead), 2u); // ゾ is 83 5D
    EXPECT_EQ(platform::FindLastChar("[\x92\x8d\x88\xd3\x83\x5d", ']', ShiftJisLead), std::string::npos);
    EXPECT_EQ(platform::FindLastChar("[A]\x83\x5d", ']', platform::NoLeadBytes), 4u);
}

TEST(PathRules, RootsOfDrivesAndShares) {
    const struct {
        std::string path;
        std::optional<std::string> root;
    } cases[] = {
        {"C:\\FS9", "C:"},
        {"d:", "d:"},
        {"\\\\srv\\games\\FS9", "\\\\srv\\games"},
        {"\\\\srv\\games", "\\\\srv\\games"},
        {"\\\\srv", std::nullopt},
        {"\\\\srv\\", std::nullopt},
        {"\\\\?\\C:\\FS9", std::nullopt},
        {"\\FS9", "\\"},
        {"/tmp/FS9", "/"},
        {"FS9", std::nullopt},
        {"", std::nullopt},
        {"\\\\\x83\x5c\\share\\x", "\\\\\x83\x5c\\share"}, // a server named ソ
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto root = platform::PathRoot(c.path, ShiftJisLead);
        EXPECT_EQ(root ? std::optional<std::string>(std::string(*root)) : std::nullopt, c.root);
    }
}

TEST(PathRules, ResolveDots) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"C:\\FS9\\.", "C:\\FS9"},
        {"C:\\FS9\\.\\Sub", "C:\\FS9\\Sub"},
        {"C:\\FS9\\..", "C:\\"},
        {"C:\\Games\\Sim\\..\\FS9", "C:\\Games\\FS9"},
        {"C:\\..\\..\\FS9", "C:\\FS9"},
        {"\\\\srv\\games\\FS9\\..\\..\\x", "\\\\srv\\games\\x"},
        {"..\\FS9\\..\\..", "..\\.."},
        {"C:\\FS9", "C:\\FS9"},
        {"C:\\A\\\\B", "C:\\A\\\\B"},    // nothing to resolve: unchanged
        {"C:\\A\\\\B\\.", "C:\\A\\\\B"}, // the doubled separator stays
        {"C:\\...\\x.", "C:\\...\\x."},  // only whole components count
        {"C:\\\x83\x5c\\..", "C:\\"},    // ソ is one component
        // What resolves to nothing without a root is the current folder, never a root.
        {".", "."},
        {".\\.", "."},
        {"FS9\\..", "."},
        {"FS9\\..\\..", ".."},
        {"C:.", "C:."},
        {"C:FS9\\..", "C:."},
        {"C:FS9\\..\\..", "C:.."},
        {"C:FS9\\.", "C:FS9"},
        {"C:..\\FS9", "C:..\\FS9"},
        {"\\FS9\\..", "\\"}, // the root of the current drive, which the text names
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(platform::ResolveDots(c.in, ShiftJisLead), c.out);
    }
}

TEST(PathRules, WithExtension) {
    EXPECT_EQ(platform::WithExtension("C:\\FS9\\scenery.cfg", ".QZ_TMP", ShiftJisLead), "C:\\FS9\\scenery.QZ_TMP");
    EXPECT_EQ(platform::WithExtension("C:\\FS9\\scenery.QZ_BAK", ".QZ_TMP", ShiftJisLead), "C:\\FS9\\scenery.QZ_TMP");
    EXPECT_EQ(platform::WithExtension("C:\\F.S9\\scenery", ".QZ_TMP", ShiftJisLead), "C:\\F.S9\\scenery.QZ_TMP");
    EXPECT_EQ(platform::WithExtension("C:\\\x95\x5c.cfg", ".QZ_TMP", ShiftJisLead), "C:\\\x95\x5c.QZ_TMP"); // 表.cfg
}

// Shift_JIS: 表 is 0x95 0x5C and ソ is 0x83 0x5C; their second byte is not a backslash.
TEST(PathTrimming, SecondByteOfADoubleByteCharacterStays) {
    const struct {
        std::string in;
        std::size_t kept;
    } cases[] = {
        {"D:\\\x95\\", 5},       // D:\表
        {"D:\\\x95\\\\\\", 5},   // D:\表 with two backslashes after it
        {"D:\\\x83\\\x83\\", 7}, // D:\ソソ
        {"D:\\A\\", 4},          // an ASCII letter is one byte
        {"\x95", 1},             // a lead byte without its second byte counts alone
        {"\x95\\\\", 2},         // 表 then a real backslash
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(platform::LengthWithoutTrailingBackslashes(c.in, ShiftJisLead), c.kept);
    }
}

} // namespace
