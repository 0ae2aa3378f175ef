#pragma once
// The native build's code pages: UTF-8, which stands in for the system's, and Shift_JIS as on a
// Japanese Windows, emulated (conversions through iconv, double-byte characters in paths and in
// scenery.cfg) for the tests that hand it to the code.
#include "platform/CodePage.h"

namespace platform::posix {

inline constexpr unsigned kUtf8 = 65001;
inline constexpr unsigned kShiftJis = 932;

CodePage Utf8CodePage();
CodePage ShiftJisCodePage();

// Kept until the scenery editor takes the value: a process-wide code page that SystemCodePage()
// follows here (UTF-8 unless a test sets another), the free functions of platform/Text.h over it,
// and the scope in which a test sets it. Without them SystemCodePage() is Utf8CodePage().
void SetAnsiCodePage(unsigned codePage);
unsigned AnsiCodePage();

// Sets a code page for the life of a scope (a test), then the previous one again.
class AnsiCodePageScope {
public:
    explicit AnsiCodePageScope(unsigned codePage) : previous_(AnsiCodePage()) { SetAnsiCodePage(codePage); }
    ~AnsiCodePageScope() { SetAnsiCodePage(previous_); }
    AnsiCodePageScope(const AnsiCodePageScope&) = delete;
    AnsiCodePageScope& operator=(const AnsiCodePageScope&) = delete;

private:
    unsigned previous_;
};

} // namespace platform::posix
