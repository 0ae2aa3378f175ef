#pragma once
// What the expected files of the scenery tests are made with, shared by the native and the
// end-to-end tests and written out here, not taken from the programs' sources: the saved form of
// a text, the area sections the programs append, and a comparison that shows where bytes part.
// The white space of Windows' INI reader is the dialect's one statement of it, which the
// end-to-end tests hold against that reader.
#include "tests/support/IniSpace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

namespace scenery_oracle {

// A text as every save writes it: a UTF-8 byte-order mark kept in front, on a line of its own
// unless the text's first line is a header; split at CR LF, CR or LF, up to a NUL; each line up to
// the end-of-file marks (0x1A) among the white space at its end; blank lines dropped; a header
// (white space before it aside, "[" up to the last "]") written as "[name]", its name without the
// white space around it; CR LF after every line and one empty line after each section (for texts
// without comments and without double-byte characters).
inline std::string Saved(std::string text) {
    const std::string mark = text.rfind("\xEF\xBB\xBF", 0) == 0 ? "\xEF\xBB\xBF" : "";
    text = text.substr(mark.size());
    text = text.substr(0, text.find('\0'));
    std::string out;
    bool any = false, markAlone = !mark.empty();
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        const bool firstLine = start == 0;
        std::string line = text.substr(start, i - start);
        if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
        line = line.substr(0, line.find('\x1A', line.find_last_not_of(test::kIniSpace) + 1));
        if (line.empty())
            continue;
        const std::size_t first = line.find_first_not_of(test::kIniSpace);
        const std::size_t close = line.rfind(']');
        if (first != std::string::npos && line[first] == '[' && close != std::string::npos && close > first) {
            const std::string name = line.substr(first + 1, close - first - 1);
            const std::size_t from = name.find_first_not_of(test::kIniSpace);
            line = from == std::string::npos
                       ? "[]"
                       : "[" + name.substr(from, name.find_last_not_of(test::kIniSpace) - from + 1) + "]";
            if (any)
                out += "\r\n";
            else if (firstLine)
                markAlone = false;
        }
        any = true;
        out += line + "\r\n";
    }
    return mark + (markAlone && any ? "\r\n" : "") + (any ? out + "\r\n" : out);
}

// The areas of the FS2004 edition in their order; the FS2002 edition has all but the first.
inline const char* const kAreaTitles[] = {"Vellmora - AFCAD2", "Vellmora - ROKJ",           "Vellmora - RJOT",
                                          "Vellmora - RJAF",   "Vellmora - RJSN",           "Vellmora - RJSK",
                                          "Vellmora - RJSA",   "Vellmora - Vehicles(Vol.2)"};
inline const char* const kAreaFolders[] = {"AFCAD2", "ROKJ", "RJOT", "RJAF", "RJSN", "RJSK", "RJSA", "KQ9_Vehicles"};

// An area section as the programs append it.
inline std::string AreaSection(int number, const std::string& title, const std::string& local, int layer) {
    char name[32];
    std::snprintf(name, sizeof name, "Area.%03d", number);
    return std::string("[") + name + "]\r\nTitle=" + title + "\r\nLocal=" + local +
           "\r\nActive=TRUE\r\nLayer=" + std::to_string(layer) + "\r\nRequired=FALSE\r\nRemote=\r\n\r\n";
}

// The edition's areas appended after area `last` and layer `layer`, Local below `localBase`; the
// area in folder `except`, already registered, is left out.
inline std::string Appended(int year, int last, int layer, const std::string& localBase = "..\\Ambrello\\",
                            const std::string& except = {}) {
    std::string sections;
    for (std::size_t i = year == 2004 ? 0 : 1; i < std::size(kAreaTitles); ++i)
        if (except != kAreaFolders[i])
            sections +=
                AreaSection(++last, kAreaTitles[i], localBase + "Addon Scenery\\Vellmora\\" + kAreaFolders[i], ++layer);
    return sections;
}

// Equal bytes, or a failure that shows where they part.
inline ::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const std::size_t from = at > 40 ? at - 40 : 0;
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                         << ", first difference at " << at << ":\n  actual   ..."
                                         << ::testing::PrintToString(actual.substr(from, 100)) << "\n  expected ..."
                                         << ::testing::PrintToString(expected.substr(from, 100));
}

} // namespace scenery_oracle
