#pragma once
// The white space that Windows' INI reader trims around a line and around a section name, written
// out here as measured under Wine 8.0 for every byte (the end-to-end test of the odd files checks
// it byte for byte), so that the tests' models of the format do not take it from the programs.
#include <string_view>

namespace test {

inline constexpr std::string_view kIniSpace{" \t\v\f\r\x1A"};

inline constexpr bool IsIniSpace(char c) {
    return kIniSpace.find(c) != std::string_view::npos;
}

} // namespace test
