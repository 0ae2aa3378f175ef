// The system's ANSI code page through the Win32 calls: conversions through UTF-16.
#include "platform/CodePage.h"

#include "platform/win32/Wide.h"
#include "platform/win32/Windows.h"

namespace platform {

namespace {

bool SystemLead(unsigned char byte) {
    return IsDBCSLeadByte(byte) != FALSE;
}

} // namespace

CodePage SystemCodePage() {
    return CodePage(CP_ACP, SystemLead);
}

unsigned CodePage::Number() const {
    return number_ == CP_ACP ? GetACP() : number_;
}

std::string CodePage::AnsiToUtf8(std::string_view ansi) const {
    return win32::Narrow(win32::ToWide(number_, ansi));
}

std::optional<std::string> CodePage::Utf8ToAnsi(std::string_view utf8) const {
    if (utf8.empty())
        return std::string();
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (n == 0)
        return std::nullopt; // not UTF-8 at all
    if (Number() == CP_UTF8)
        return std::string(utf8); // the "Beta: UTF-8" system setting: nothing to convert
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    // No best-fit mapping: "ä" must not quietly become "a" in a path.
    BOOL usedDefault = FALSE;
    const int m = WideCharToMultiByte(number_, WC_NO_BEST_FIT_CHARS, wide.data(), n, nullptr, 0, nullptr, &usedDefault);
    if (m == 0 || usedDefault)
        return std::nullopt;
    std::string ansi(static_cast<std::size_t>(m), '\0');
    WideCharToMultiByte(number_, WC_NO_BEST_FIT_CHARS, wide.data(), n, ansi.data(), m, nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    return ansi;
}

std::string CodePage::AnsiThroughUnicode(std::string_view ansi) const {
    return win32::FromWide(number_, win32::ToWide(number_, ansi));
}

std::string CodePage::Utf8ToAnsiLossy(std::string_view utf8) const {
    return win32::FromWide(number_, win32::Widen(utf8));
}

} // namespace platform
