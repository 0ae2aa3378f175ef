#pragma once
// The ANSI code page in which paths and the contents of scenery.cfg are bytes, as a value that the
// code which needs it receives: which bytes lead a double-byte character, and the conversions to
// and from UTF-8 (the user-interface texts). The programs make the system's one at start-up
// (SystemCodePage) and hand it over beside the file system and the registry; the native tests take
// the Shift_JIS or UTF-8 one of platform/posix/CodePage.h instead.
//
// A small value: the code page's Windows number and its lead-byte rule, copied as freely as an int.
#include "platform/PathRules.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class CodePage {
public:
    // Made by SystemCodePage() and, natively, by platform/posix/CodePage.h. `number` is the Windows
    // number of the code page, 0 (CP_ACP) for the system's ANSI code page.
    constexpr CodePage(unsigned number, LeadBytes leads) : number_(number), leads_(leads) {}

    // The Windows number of the code page: 932 for Shift_JIS, 65001 for UTF-8.
    unsigned Number() const;

    // True when `byte` starts a double-byte character (Shift_JIS on a Japanese system), whose second
    // byte may then be 0x5C, the byte of "\".
    bool IsLeadByte(unsigned char byte) const { return leads_(byte); }
    // The same rule as the path rules take it.
    LeadBytes Leads() const { return leads_; }

    std::string AnsiToUtf8(std::string_view ansi) const;
    // nullopt when the text holds a character that the code page cannot represent.
    std::optional<std::string> Utf8ToAnsi(std::string_view utf8) const;
    // What an ANSI call of the system gives back of a text it took in and held as UTF-16 (Windows'
    // INI reader): a byte pair that is no character of the code page comes back as the code page's
    // default character (Shift_JIS "・" 81 45), as does a lead byte at the end. UTF-8 gives every
    // byte back.
    std::string AnsiThroughUnicode(std::string_view ansi) const;
    // UTF-8 in the code page as the A calls convert it: a character that the code page lacks becomes
    // its best fit or "?", an invalid sequence "?". The native build's Shift_JIS has no best fits:
    // a character that does not come back as itself becomes "?".
    std::string Utf8ToAnsiLossy(std::string_view utf8) const;

private:
    unsigned number_;
    LeadBytes leads_;
};

// The system's ANSI code page: the programs' one. The native build's stand-in is UTF-8.
CodePage SystemCodePage();

} // namespace platform
