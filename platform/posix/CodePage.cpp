// The native build's code pages. Shift_JIS is emulated through iconv; UTF-8 needs no conversion.
#include "platform/posix/CodePage.h"

#include <iconv.h>

namespace platform {

namespace {

// Shift_JIS lead bytes are 81-9F and E0-FC; UTF-8 never uses 0x5C inside a character.
bool ShiftJisLead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The text converted between two encodings; nullopt when a character has no counterpart.
std::optional<std::string> Convert(std::string_view text, const char* from, const char* to) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (result == static_cast<std::size_t>(-1) || result > 0) // error, or a lossy (non-reversible) mapping
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// A text in Shift_JIS as Windows converts it without best fits (WC_NO_BEST_FIT_CHARS): nullopt
// unless it comes back as itself. iconv also maps "¥" to the byte of "\" and "〜" to "～", one
// way; Windows refuses those.
std::optional<std::string> ToShiftJis(std::string_view utf8) {
    std::optional<std::string> sjis = Convert(utf8, "UTF-8", "CP932");
    if (!sjis)
        return std::nullopt;
    const std::optional<std::string> back = Convert(*sjis, "CP932", "UTF-8");
    if (!back || *back != utf8)
        return std::nullopt;
    return sjis;
}

// What Windows' code page 932 makes of a single byte that is no character: the bytes A0 and FD to
// FF stand for characters of the private use area (U+F8F0 to U+F8F3), any other its default
// character "・" (U+30FB).
std::string_view BrokenShiftJis(std::string_view bytes) {
    if (bytes.size() == 1)
        switch (static_cast<unsigned char>(bytes[0])) {
        case 0xA0:
            return "\xEF\xA3\xB0";
        case 0xFD:
            return "\xEF\xA3\xB1";
        case 0xFE:
            return "\xEF\xA3\xB2";
        case 0xFF:
            return "\xEF\xA3\xB3";
        }
    return "\xE3\x83\xBB";
}

} // namespace

namespace posix {

CodePage Utf8CodePage() {
    return CodePage(kUtf8, NoLeadBytes);
}

CodePage ShiftJisCodePage() {
    return CodePage(kShiftJis, ShiftJisLead);
}

} // namespace posix

CodePage SystemCodePage() {
    return posix::Utf8CodePage();
}

unsigned CodePage::Number() const {
    return number_;
}

std::string CodePage::AnsiToUtf8(std::string_view ansi) const {
    if (Number() == posix::kUtf8)
        return std::string(ansi);
    // Bytes that are no Shift_JIS character become what MultiByteToWideChar makes of them.
    std::string utf8;
    for (std::size_t i = 0; i < ansi.size();) {
        const std::string_view c = ansi.substr(i, CharLength(ansi, i, leads_));
        const auto converted = Convert(c, "CP932", "UTF-8");
        utf8 += converted ? std::string_view(*converted) : BrokenShiftJis(c);
        i += c.size();
    }
    return utf8;
}

std::optional<std::string> CodePage::Utf8ToAnsi(std::string_view utf8) const {
    if (Number() == posix::kUtf8)
        return std::string(utf8);
    return ToShiftJis(utf8);
}

std::string CodePage::AnsiThroughUnicode(std::string_view ansi) const {
    if (Number() == posix::kUtf8)
        return std::string(ansi);
    // Single bytes come back as they are, as Windows maps every one of them.
    std::string out;
    for (std::size_t i = 0; i < ansi.size();) {
        const std::string_view c = ansi.substr(i, CharLength(ansi, i, leads_));
        out += c.size() == 1 && IsLeadByte(static_cast<unsigned char>(c[0])) ? std::string_view("\x81\x45")
               : c.size() == 2 && !Convert(c, "CP932", "UTF-8")              ? std::string_view("\x81\x45")
                                                                             : c;
        i += c.size();
    }
    return out;
}

std::string CodePage::Utf8ToAnsiLossy(std::string_view utf8) const {
    if (Number() == posix::kUtf8)
        return std::string(utf8);
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        for (std::size_t k = 1; k < length; ++k)
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80)
                length = 1; // an invalid sequence: its first byte alone becomes "?"
        const auto converted = ToShiftJis(utf8.substr(i, length));
        out += converted ? *converted : "?";
        i += length;
    }
    return out;
}

} // namespace platform
