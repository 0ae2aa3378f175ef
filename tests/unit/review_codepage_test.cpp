// The native build's Shift_JIS held to Windows' code page 932 (measured under Wine 8.0,
// LANG=ja_JP.UTF-8), so that a native test cannot pass on a text the programs never see.
#include "platform/CodePage.h"
#include "platform/posix/CodePage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::posix::ShiftJisCodePage;

// The folder box's text in the code page, as every procedure takes it: Windows refuses a character
// that only a best fit would give (WC_NO_BEST_FIT_CHARS); "¥" must never become the byte of "\".
TEST(ReviewCodePage, ShiftJisRefusesWhatWindowsRefuses) {
    const struct {
        const char* what;
        std::string utf8;
        std::optional<std::string> ansi;
    } cases[] = {
        {"yen sign U+00A5",
         "C:\\FS9\xC2\xA5"
         "Addons",
         std::nullopt},
        {"wave dash U+301C", "C:\\FS9\xE3\x80\x9C", std::nullopt},
        {"em dash U+2014", "C:\\FS9\xE2\x80\x94", std::nullopt},
        {"minus sign U+2212", "C:\\FS9\xE2\x88\x92", std::nullopt},
        {"double vertical line U+2016", "C:\\FS9\xE2\x80\x96", std::nullopt},
        {"cent sign U+00A2", "C:\\FS9\xC2\xA2", std::nullopt},
        {"not sign U+00AC", "C:\\FS9\xC2\xAC", std::nullopt},
        {"fullwidth tilde U+FF5E", "C:\\FS9\xEF\xBD\x9E", "C:\\FS9\x81\x60"},
        {"horizontal bar U+2015", "C:\\FS9\xE2\x80\x95", "C:\\FS9\x81\x5C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShiftJisCodePage().Utf8ToAnsi(c.utf8), c.ansi);
    }
}

// A path or a name in a box: bytes that are no character become the code page's default
// character "・" (U+30FB), the bytes A0 and FD characters of the private use area.
TEST(ReviewCodePage, ShiftJisShowsBrokenBytesAsWindowsDoes) {
    const struct {
        const char* what;
        std::string ansi, utf8;
    } cases[] = {
        {"a lead byte at the end", "Other\x83", "Other\xE3\x83\xBB"},
        {"a pair that is no character", "\x85\x40", "\xE3\x83\xBB"},
        {"a lead byte before a blank", "A\x83 B",
         "A\xE3\x83\xBB"
         "B"},
        {"single bytes outside the table", "\xA0\xFD", "\xEF\xA3\xB0\xEF\xA3\xB1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShiftJisCodePage().AnsiToUtf8(c.ansi), c.utf8);
    }
}

// What the reader's A calls give back of a UTF-8 file: no best fit for the wave dash.
TEST(ReviewCodePage, ShiftJisGivesBackAsTheACallsDo) {
    EXPECT_EQ(ShiftJisCodePage().Utf8ToAnsiLossy("[\xE3\x80\x9C]"), "[?]");
}

} // namespace
