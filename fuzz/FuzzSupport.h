#pragma once
// What both fuzz targets share beside the tests' model of the format (tests/support/IniModel.h):
// a deterministic choice source seeded from the input, and the property check.
#include "tests/support/IniModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A violated property: say which, then abort so that libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, int line) {
    std::fprintf(stderr, "property violated (line %d): %s\n", line, what);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzz::Fail(#condition, __LINE__);                                                                        \
    } while (0)

// Well-formed UTF-8: each character decoded, then held to the shortest form, the Unicode range
// and the surrogates' gap.
inline bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char first = static_cast<unsigned char>(text[i]);
        const int more = first < 0x80         ? 0
                         : (first >> 5) == 6  ? 1
                         : (first >> 4) == 14 ? 2
                         : (first >> 3) == 30 ? 3
                                              : -1;
        if (more < 0 || i + static_cast<std::size_t>(more) >= text.size())
            return false;
        std::uint32_t code = more == 0 ? first : first & (0x3Fu >> more);
        for (int k = 1; k <= more; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const std::uint32_t shortest[] = {0, 0x80, 0x800, 0x10000};
        if (code < shortest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// Choices drawn from a hash of the input, so that every input replays exactly.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size) {
        std::uint64_t hash = 14695981039346656037ull;
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ data[i]) * 1099511628211ull;
        state_ = hash;
    }
    std::uint64_t Next() { // splitmix64
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
    bool Coin() { return (Next() & 1) != 0; }

private:
    std::uint64_t state_;
};

} // namespace fuzz
