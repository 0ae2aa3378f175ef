#pragma once
// The checks every procedure makes on a path before it touches anything: the path must fit the
// Windows limit and be representable in the ANSI code page the file calls use (`codePage`, in
// which the boxes also show a path). Each failing check shows its error box and answers
// false/nullopt.
#include "framework/Messages.h"
#include "platform/CodePage.h"

#include <optional>
#include <string>
#include <vector>

// True when the ANSI path fits the 259-character limit; otherwise shows "the path is too long".
bool CheckPathLength(const std::string& ansiPath, fw::Messages& messages, platform::CodePage codePage);
// True when every path fits; otherwise the box for the first one that does not.
bool CheckPathLengths(const std::vector<std::string>& ansiPaths, fw::Messages& messages, platform::CodePage codePage);

// The simulator folder that the box's text (UTF-8) names, as every procedure reads the box: the
// text in the ANSI code page, then SimulatorFolder of that. nullopt after an error box when a
// character cannot be represented in the code page.
std::optional<std::string> SimulatorFolder(const std::string& boxText, fw::Messages& messages,
                                           platform::CodePage codePage);
