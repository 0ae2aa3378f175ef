/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page with the two-pass Win32 calls, first
 * for the size and then for the characters, and formats system error codes and quoted strings for
 * failure messages. ToAnsi throws on text the code page cannot represent. Pause and WaitUntil sit
 * on Sleep and WaitFor.
 */
#include "robot/Text.h"
#include "robot/Wait.h"

#include <windows.h>

#include <cstdio>

namespace robot {

std::wstring Widen(std::string_view utf8) {
    // Empty input returns early: the size query would give 0, the same value the call gives on
    // failure.
    if (utf8.empty())
        return {};
    // The first pass, with no buffer, gives the number of UTF-16 units; the second fills exactly
    // that many, with no terminator because the length is passed.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string SystemText(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the cast pointer, hence LocalFree; an unknown code gives n = 0 and an empty string.
    std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    // System messages end in a line break, sometimes after a space; trimming keeps the text on one
    // line of a failure message.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return Narrow(text);
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), narrow.data(), size, nullptr,
                        nullptr);
    return narrow;
}

std::string ToAnsi(std::string_view utf8) {
    const std::wstring wide = Widen(utf8);
    if (wide.empty())
        return {};
    BOOL lossy = FALSE;
    // WC_NO_BEST_FIT_CHARS stops the call from putting a lookalike in place of a character the
    // code page lacks, so such a character sets lossy instead.
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, &lossy);
    std::string ansi(size, '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), ansi.data(), size,
                        nullptr, &lossy);
    // Throwing keeps a path that the ANSI calls would spell differently from reaching them.
    if (lossy)
        throw RobotError("code page " + std::to_string(GetACP()) + " cannot spell " + Quote(utf8));
    return ansi;
}

std::string FromAnsi(std::string_view ansi) {
    if (ansi.empty())
        return {};
    const int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), size);
    return Narrow(wide);
}

std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Line breaks and quotes get C escapes and other control bytes become \xNN, a tab giving
        // \x09; bytes from 0x80 up pass unchanged, so UTF-8 stays readable.
        if (c == '\n')
            quoted += "\\n";
        else if (c == '\r')
            quoted += "\\r";
        else if (c == '"')
            quoted += "\\\"";
        else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
            quoted += escape;
        } else
            quoted += c;
    }
    return quoted + "\"";
}

void Pause(Duration duration) {
    // Sleep takes milliseconds; the count of the Duration is passed unchanged.
    Sleep(static_cast<DWORD>(duration.count()));
}

void WaitUntil(const std::string& what, const std::function<bool()>& condition, Duration timeout,
               const std::function<std::string()>& seen) {
    // The optional has a value only once the condition holds, which ends WaitFor; the true it
    // carries is discarded.
    WaitFor<bool>(
        what, [&]() -> std::optional<bool> { return condition() ? std::optional<bool>(true) : std::nullopt; }, timeout,
        seen);
}

} // namespace robot
