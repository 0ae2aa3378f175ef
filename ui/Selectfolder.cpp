#include "ui/Selectfolder.h"

#include "platform/PathRules.h"
#include "platform/Text.h"

std::string SelectFolder(platform::System& system, void* owner, const std::string& title) {
    return system.SelectFolder(owner, title);
}

std::string CopyTrimPath(const std::string& src) {
    std::string dst = src;
    if (dst.size() >= 4)
        dst.resize(platform::LengthWithoutTrailingBackslashes(dst, platform::IsLeadByte));
    return dst;
}

void TrimPath(std::string& s) {
    s.resize(platform::LengthWithoutTrailingBackslashes(s, platform::IsLeadByte));
}

std::string SimulatorFolder(const std::string& boxText) {
    return platform::ResolveDots(CopyTrimPath(boxText), platform::IsLeadByte);
}
