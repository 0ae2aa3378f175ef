#include "platform/Text.h"
#include "platform/PathRules.h"
#include "platform/posix/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

namespace posix {

namespace {
unsigned codePage = kUtf8;
} // namespace

void SetAnsiCodePage(unsigned page) {
    codePage = page;
}

unsigned AnsiCodePage() {
    return codePage;
}

} // namespace posix

namespace {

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

} // namespace

std::string AnsiToUtf8(std::string_view ansi) {
    if (posix::AnsiCodePage() == posix::kUtf8)
        return std::string(ansi);
    // Bytes that are no Shift_JIS character become U+FFFD, as MultiByteToWideChar does.
    std::string utf8;
    for (std::size_t i = 0; i < ansi.size();) {
        const std::size_t length = CharLength(ansi, i, IsLeadByte);
        const auto converted = Convert(ansi.substr(i, length), "CP932", "UTF-8");
        utf8 += converted ? *converted : "\xEF\xBF\xBD";
        i += length;
    }
    return utf8;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8) {
    if (posix::AnsiCodePage() == posix::kUtf8)
        return std::string(utf8);
    return Convert(utf8, "UTF-8", "CP932");
}

bool IsLeadByte(unsigned char byte) {
    // UTF-8 never uses 0x5C inside a character; Shift_JIS lead bytes are 81-9F and E0-FC.
    return posix::AnsiCodePage() == posix::kShiftJis &&
           ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

} // namespace platform
