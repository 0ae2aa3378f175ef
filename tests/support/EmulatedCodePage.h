#pragma once
// The double-byte characters of a code page that the native build emulates, told by the tests' own
// Shift_JIS table, so that the tests' paths and file systems never borrow the programs' rule.
#include "platform/posix/CodePage.h"
#include "tests/support/ShiftJis.h"

namespace test {

// A byte that starts a double-byte character in `codePage`.
inline bool EmulatedLead(platform::CodePage codePage, unsigned char b) {
    return codePage.Number() == platform::posix::kShiftJis && ShiftJisLead(b);
}

} // namespace test
