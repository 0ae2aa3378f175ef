#pragma once
// The double-byte characters of the Japanese code page, stated on the tests' side: the tests' models
// and paths tell characters with it, never with the programs' own rule.
namespace test {

// Shift_JIS, as on a Japanese system: the bytes that start a double-byte character.
inline bool ShiftJisLead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

inline bool NoLead(unsigned char) {
    return false;
}

} // namespace test
