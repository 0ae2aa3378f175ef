#pragma once
// Path and text rules of the Windows shell written as pure string functions, so that the native
// build forms paths exactly as the programs do and tests can compare the two. Paths are
// Windows-style byte strings in an ANSI code page: where that code page has double-byte
// characters (Shift_JIS on a Japanese system), their second byte may be that of "\", "]" or an
// ASCII letter, and is never taken for one. `LeadBytes` tells which bytes start such a character.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using LeadBytes = bool (*)(unsigned char);
// The rule of a text without double-byte characters (ASCII, UTF-8).
inline bool NoLeadBytes(unsigned char) {
    return false;
}

// The length of the character that starts at `i`: 2 for a lead byte followed by a second byte.
inline std::size_t CharLength(std::string_view text, std::size_t i, LeadBytes isLeadByte) {
    return isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// The letters a to z as A to Z; every other byte as it is.
inline char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equality with the letters a to z folded to A to Z; double-byte characters compare exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b, LeadBytes isLeadByte);
// A hash that texts equal by EqualsIgnoringAsciiCase share, whatever the lead bytes.
std::size_t HashIgnoringAsciiCase(std::string_view text);

// The position of the last character `c` (an ASCII character) in `text`, npos when none.
std::size_t FindLastChar(std::string_view text, char c, LeadBytes isLeadByte);

// The length of `s` without its trailing backslashes.
std::size_t LengthWithoutTrailingBackslashes(std::string_view s, LeadBytes isLeadByte);

// The root of a path: the drive ("C:") of a drive path, "\\server\share" of a network path, the
// one "\" or "/" that a path rooted on the current drive starts with; nullopt for a relative path
// and for what has no plain root ("\\?\", a server without a share).
std::optional<std::string_view> PathRoot(std::string_view path, LeadBytes isLeadByte);

// True for a path relative to the current folder of its drive: a drive and no "\" after it
// ("C:FS9", "C:."). A drive alone ("C:") is not: joined with "\" it names the drive's root.
bool IsDriveRelative(std::string_view path);

// The path with its "." and ".." components resolved (C:\FS9\. is C:\FS9, C:\FS9\..\X is C:\X);
// ".." never climbs above the root. A relative path keeps the ".." it cannot resolve and, when
// nothing is left, is "." (FS9\.. is ., C:FS9\.. is C:.), the current folder, never a root.
// Everything else, doubled backslashes included, stays as it is, and a path without such
// components comes back unchanged.
std::string ResolveDots(std::string_view path, LeadBytes isLeadByte);

// The path with the extension of its file name (the text after the name's last ".", or the end
// of a name without one) replaced by `extension`, which starts with its ".".
std::string WithExtension(std::string_view path, std::string_view extension, LeadBytes isLeadByte);

// The relative path from folder `from` to folder `to` as PathRelativePathToA forms it for two
// directories; the programs form it here rather than ask the shell, so that the native build forms
// the same paths (tests/e2e/relativepath_test.cpp holds the two together). The common root is the
// longest prefix that ends at a "\" (or the end) in both, letter case ignored, "C:" counting as
// "C:\"; each component of `from` past it becomes "..\" (the last one ".."), a `from` that is the
// root itself becomes "."; the rest of `to` follows, starting with its "\". So C:\FS9 to C:\Pkg\A
// gives ..\Pkg\A, C:\FS9 to C:\FS9\Pkg gives .\Pkg and C:\FS9\ (trailing "\") to C:\FS9\Pkg gives
// \Pkg. "/", "." and ".." are plain characters. nullopt when there is no common root (other drive,
// other UNC server) or the result would not fit the 259-character limit.
std::optional<std::string> RelativePathTo(std::string_view from, std::string_view to, LeadBytes isLeadByte);

} // namespace platform
