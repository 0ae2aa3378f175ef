#pragma once
// The package's scenery areas as the tests know them, written out here once, not taken from the
// programs' catalogue (which a native test holds against this table): the title of each and its
// folder below the package folder, in the order the programs register them.
#include <span>

namespace test {

struct Area {
    const char* title;
    const char* folder;
};

// The FS2004 edition's areas; the FS2002 edition has all but the first.
inline constexpr Area kAreas[] = {
    {"Vellmora - AFCAD2", "Addon Scenery\\Vellmora\\AFCAD2"},
    {"Vellmora - ROKJ", "Addon Scenery\\Vellmora\\ROKJ"},
    {"Vellmora - RJOT", "Addon Scenery\\Vellmora\\RJOT"},
    {"Vellmora - RJAF", "Addon Scenery\\Vellmora\\RJAF"},
    {"Vellmora - RJSN", "Addon Scenery\\Vellmora\\RJSN"},
    {"Vellmora - RJSK", "Addon Scenery\\Vellmora\\RJSK"},
    {"Vellmora - RJSA", "Addon Scenery\\Vellmora\\RJSA"},
    {"Vellmora - Vehicles(Vol.2)", "Addon Scenery\\Vellmora\\KQ9_Vehicles"},
};

// The areas of the edition of `year` (2002 or 2004).
inline std::span<const Area> AreasOf(int year) {
    return std::span<const Area>(kAreas).subspan(year == 2004 ? 0 : 1);
}

} // namespace test
