#pragma once
// The white space that Windows' INI reader trims around a line and around a section name, written
// out here as measured under Wine 8.0 for every byte (the end-to-end test of the odd files checks
// it byte for byte), so that the tests' models of the format do not take it from the programs.
#include <string>
#include <string_view>

namespace test {

inline constexpr std::string_view kIniSpace{" \t\v\f\r\x1A"};

inline constexpr bool IsIniSpace(char c) {
    return kIniSpace.find(c) != std::string_view::npos;
}

// A header of Area.006 behind white space that Windows' reader trims, and the end of a file in
// DOS end-of-file marks: the header line, its line end included, and what ends the file.
struct HeaderInWhiteSpace {
    const char* what;
    std::string header, end;
};
inline const HeaderInWhiteSpace kHeadersInWhiteSpace[] = {
    {"blanks", "  [Area.006] \r\n", "\r\n"},
    {"tabs", "\t\t[Area.006]\t\r\n", "\r\n"},
    {"vertical tabs", "\v\v[Area.006]\v\r\n", "\r\n"},
    {"form feeds", "\f\f[Area.006]\f\r\n", "\r\n"},
    {"lone CRs", "\r\r[Area.006]\r\r\n", "\r\n"},
    {"end-of-file marks", "\x1A\x1A[Area.006]\x1A\r\n", "\r\n"},
    {"all of them, around the name too", " \t\v\f\x1A[ \t\v\fArea.006\x1A\f\v\t ] \t\v\f\x1A\r\n", "\r\n"},
    {"a mark after the last line end", "[Area.006]\r\n", "\r\n\x1A"},
    {"marks right after the last value", "[Area.006]\r\n", "\x1A\x1A"},
    {"marks among line ends and white space", "[Area.006]\r\n", "\r\n\x1A\r\n\x1A\t\x1A\f\r\n"},
};

} // namespace test
