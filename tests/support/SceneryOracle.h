#pragma once
// What the expected files of the scenery tests are made with, shared by the native and the
// end-to-end tests.
#include <gtest/gtest.h>

#include <string>

namespace saved_text {

// A text as every save writes it: a UTF-8 byte-order mark kept in front; split at CR LF, CR or
// LF, up to a NUL; blank lines dropped; a header (blanks and tabs around it aside, "[" up to the
// last "]") written as "[name]"; CR LF after every line and one empty line after each section
// (for texts without comments and without double-byte characters).
inline std::string Saved(std::string text) {
    const std::string mark = text.rfind("\xEF\xBB\xBF", 0) == 0 ? "\xEF\xBB\xBF" : "";
    text = text.substr(mark.size());
    text = text.substr(0, text.find('\0'));
    std::string out;
    bool any = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        std::string line = text.substr(start, i - start);
        if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
        if (line.empty())
            continue;
        const std::size_t first = line.find_first_not_of(" \t");
        const std::size_t close = line.rfind(']');
        if (first != std::string::npos && line[first] == '[' && close != std::string::npos && close > first) {
            line = line.substr(first, close - first + 1);
            if (any)
                out += "\r\n";
        }
        any = true;
        out += line + "\r\n";
    }
    return mark + (any ? out + "\r\n" : out);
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

} // namespace saved_text
