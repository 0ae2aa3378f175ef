#pragma once
// The conversions and the lead-byte rule of SystemCodePage() as free functions, for the scenery
// editor until it takes the value (platform/posix/CodePage.h says what goes with them).
#include "platform/CodePage.h"

namespace platform {

inline std::string AnsiToUtf8(std::string_view ansi) {
    return SystemCodePage().AnsiToUtf8(ansi);
}
inline std::optional<std::string> Utf8ToAnsi(std::string_view utf8) {
    return SystemCodePage().Utf8ToAnsi(utf8);
}
inline std::string AnsiThroughUnicode(std::string_view ansi) {
    return SystemCodePage().AnsiThroughUnicode(ansi);
}
inline std::string Utf8ToAnsiLossy(std::string_view utf8) {
    return SystemCodePage().Utf8ToAnsiLossy(utf8);
}
inline bool IsLeadByte(unsigned char byte) {
    return SystemCodePage().IsLeadByte(byte);
}

} // namespace platform
