#pragma once
// What the expected files of the scenery tests are made with, shared by the native and the
// end-to-end tests and written out here, not taken from the programs' sources: the saved form of
// a text, the area sections the programs append, and a comparison that shows where bytes part.
#include "tests/support/Areas.h"
#include "tests/support/IniModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace scenery_oracle {

// A text as every save writes it, for texts in a single-byte code page: the model's round trip.
inline std::string Saved(const std::string& text) {
    return test::IniModel::Parse(text, test::NoLead).Serialize();
}

// An area section as the programs append it.
inline std::string AreaSection(int number, const std::string& title, const std::string& local, int layer) {
    char name[32];
    std::snprintf(name, sizeof name, "Area.%03d", number);
    return std::string("[") + name + "]\r\nTitle=" + title + "\r\nLocal=" + local +
           "\r\nActive=TRUE\r\nLayer=" + std::to_string(layer) + "\r\nRequired=FALSE\r\nRemote=\r\n\r\n";
}

// The edition's areas appended after area `last` and layer `layer`, Local below `localBase`; the
// area whose folder ends in `except`, already registered, is left out.
inline std::string Appended(int year, int last, int layer, const std::string& localBase = "..\\Ambrello\\",
                            const std::string& except = {}) {
    std::string sections;
    for (const test::Area& area : test::AreasOf(year))
        if (except.empty() || !std::string_view(area.folder).ends_with("\\" + except))
            sections += AreaSection(++last, area.title, localBase + area.folder, ++layer);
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
