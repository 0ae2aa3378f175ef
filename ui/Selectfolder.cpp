/*
 * Thin wrappers. The trims and SimulatorFolder pass the code page's lead bytes, so that a
 * backslash that is the second byte of a double-byte character is never cut.
 */
#include "ui/Selectfolder.h"

#include "platform/PathRules.h"

std::string SelectFolder(platform::System& system, void* owner, const std::string& title) {
    return system.SelectFolder(owner, title);
}

std::string CopyTrimPath(const std::string& src, platform::CodePage codePage) {
    std::string dst = src;
    if (dst.size() >= 4)
        dst.resize(platform::LengthWithoutTrailingBackslashes(dst, codePage.Leads()));
    return dst;
}

void TrimPath(std::string& s, platform::CodePage codePage) {
    s.resize(platform::LengthWithoutTrailingBackslashes(s, codePage.Leads()));
}

std::string SimulatorFolder(const std::string& boxText, platform::CodePage codePage) {
    return platform::ResolveDots(CopyTrimPath(boxText, codePage), codePage.Leads());
}
