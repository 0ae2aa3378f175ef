/*
 * Converts text between UTF-16 and either UTF-8 or another Windows code page, and puts system
 * error codes into UTF-8 words. Widen and Narrow are the UTF-8 cases of ToWide and FromWide.
 */
#include "platform/win32/Wide.h"

#include "platform/win32/Windows.h"

namespace platform::win32 {

// The first call, with no buffer, gives the length, and the second fills a string of exactly that
// size. The explicit count adds no terminating NUL. Windows rejects a zero count, which is why
// empty text returns early.
std::wstring ToWide(unsigned codePage, std::string_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), n);
    return wide;
}

std::string FromWide(unsigned codePage, std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int size = static_cast<int>(utf16.size());
    const int n = WideCharToMultiByte(codePage, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, utf16.data(), size, narrow.data(), n, nullptr, nullptr);
    return narrow;
}

std::wstring Widen(std::string_view utf8) {
    return ToWide(CP_UTF8, utf8);
}

std::string Narrow(std::wstring_view utf16) {
    return FromWide(CP_UTF8, utf16);
}

// FormatMessage allocates the text, which is freed with LocalFree, in a language the system
// chooses. The trailing line break and spaces are cut off, and a code with no text, say 1234,
// gives "System error 1234".
std::string SystemErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return "System error " + std::to_string(code);
    return Narrow(text);
}

} // namespace platform::win32
