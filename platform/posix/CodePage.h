#pragma once
// The POSIX build's stand-in for the system ANSI code page: UTF-8 unless a test asks for code page
// 932, Shift_JIS as on a Japanese Windows, which is then emulated (conversions through iconv,
// double-byte characters in paths and in scenery.cfg).
namespace platform::posix {

inline constexpr unsigned kUtf8 = 65001;
inline constexpr unsigned kShiftJis = 932;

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
