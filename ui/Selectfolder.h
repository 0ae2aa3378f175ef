#pragma once
#include "platform/CodePage.h"
#include "platform/System.h"

#include <string>

// The shell's folder picker, modal to `owner`; the chosen folder's path (UTF-8) as the system
// gives it (a drive root keeps its backslash), or the empty text when nothing was chosen.
std::string SelectFolder(platform::System& system, void* owner, const std::string& title);

// The paths below are ANSI, in `codePage`: a "\" that is the second byte of a double-byte
// character stays.
//
// The copy, with every trailing '\' removed when it is at least 4 characters long and ends in
// one: C:\ stays C:\, D:\Games\\ becomes D:\Games.
std::string CopyTrimPath(const std::string& src, platform::CodePage codePage);
// Every trailing '\' removed, whatever the length: D:\ becomes D:.
void TrimPath(std::string& s, platform::CodePage codePage);
// The simulator folder of a box text (ANSI): CopyTrimPath, then its "." and ".." components
// resolved (C:\FS9\. is C:\FS9), so that no relative path is shifted by them. A text that
// resolves to the current folder stays "." (C:. for drive C's), never a drive's root.
std::string SimulatorFolder(const std::string& boxText, platform::CodePage codePage);
