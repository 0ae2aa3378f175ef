#pragma once
// Conversions between UTF-8 (the user-interface texts) and the system ANSI code page (paths and
// the contents of scenery.cfg). On POSIX the ANSI code page is UTF-8 unless a test emulates
// another (platform/posix/CodePage.h).
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string AnsiToUtf8(std::string_view ansi);
// nullopt when the text holds a character that the ANSI code page cannot represent.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

// What an ANSI call of the system gives back of a text it took in and held as UTF-16 (Windows'
// INI reader): a byte pair that is no character of the code page comes back as the code page's
// default character (Shift_JIS "・" 81 45), as does a lead byte at the end. The native build's
// UTF-8 stand-in gives every byte back.
std::string AnsiThroughUnicode(std::string_view ansi);
// UTF-8 in the ANSI code page as the A calls convert it: a character that the code page lacks
// becomes its best fit or "?", an invalid sequence "?". The native build's Shift_JIS stand-in has
// no best fits.
std::string Utf8ToAnsiLossy(std::string_view utf8);

// True when `byte` starts a double-byte character in the ANSI code page (Shift_JIS on a Japanese
// system), whose second byte may then be 0x5C, the byte of "\".
bool IsLeadByte(unsigned char byte);

} // namespace platform
