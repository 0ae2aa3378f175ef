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

} // namespace platform::posix
