#pragma once
// The double-byte characters of the code page a native test emulates, told by the tests' own
// Shift_JIS table, so that the tests' paths and file systems never borrow the programs' rule.
#include "platform/posix/CodePage.h"
#include "tests/support/ShiftJis.h"

namespace test {

// A byte that starts a double-byte character under the emulated code page.
inline bool EmulatedLead(unsigned char b) {
    return platform::posix::AnsiCodePage() == platform::posix::kShiftJis && ShiftJisLead(b);
}

} // namespace test
