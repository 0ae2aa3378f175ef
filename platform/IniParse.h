#pragma once
// How the model of Windows' INI reader reads the bytes of a file (the rules are in IniReader.h):
// a Unicode text decoded as the reader decodes it, then its lines, headers and key lines, found on
// the bytes as they are in the characters of the code page. The model's views are made of them in
// IniReader.cpp, the one user of this header.
#include "platform/CodePage.h"
#include "platform/IniReader.h"
#include "platform/PathRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ini {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD, which the code page has no character for
// either, and an odd last byte is the character of its value (measured under Wine).
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// UTF-8 with each invalid sequence replaced by U+FFFD, as the reader decodes it (measured under
// Wine): a lead byte promises 1 to 3 more bytes (C2 to F4; C0, C1 and F5 to FF start nothing);
// a promise that runs past the end of the text takes the rest of it; otherwise the sequence ends
// at the first byte that breaks it (no continuation byte, an overlong form, a surrogate, past
// U+10FFFF) and that byte starts the next. Done on the whole text, so that a name or a value cut
// out of it converts alone as it would within the text.
std::string ValidUtf8(std::string_view text);

// A text as the reader holds it: its bytes, whether it is Unicode (UTF-8 here) rather than ANSI,
// and the code page of the A calls, whose lead bytes tell its characters. Texts without lead bytes
// take the quick paths.
class Text {
public:
    Text(std::string_view bytes, bool unicode, CodePage codePage)
        : bytes_(bytes), unicode_(unicode), codePage_(codePage) {
        if (unicode ||
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return;
        bool any = false;
        for (int b = 0x80; b < 0x100; ++b)
            any = (lead_[b] = codePage.IsLeadByte(static_cast<unsigned char>(b))) || any;
        if (!any)
            return;
        for (const char c : bytes)
            if (lead_[static_cast<unsigned char>(c)]) {
                dbcs_ = true;
                break;
            }
    }

    std::string_view Bytes() const { return bytes_; }
    bool Unicode() const { return unicode_; }

    // The end of the line that starts at `pos`: its first CR or LF, or the end of the text.
    std::size_t LineEnd(std::size_t pos) const {
        if (!dbcs_) {
            // Eight bytes at a time: the lowest byte that equals CR or LF marks the first.
            constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
            for (; pos + 8 <= bytes_.size(); pos += 8) {
                std::uint64_t word;
                std::memcpy(&word, bytes_.data() + pos, 8);
                const std::uint64_t cr = word ^ (kOnes * '\r'), lf = word ^ (kOnes * '\n');
                const std::uint64_t found = (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
                if (found)
                    return pos + static_cast<std::size_t>(std::countr_zero(found) / 8);
            }
            while (pos < bytes_.size() && bytes_[pos] != '\r' && bytes_[pos] != '\n')
                ++pos;
            return pos;
        }
        while (pos < bytes_.size() && bytes_[pos] != '\r' && bytes_[pos] != '\n')
            pos += Length(bytes_, pos);
        return pos;
    }

    // The part without the white space around it; a second byte is never white space, whatever
    // its value, and a lead byte never is.
    std::string_view Trim(std::string_view s) const {
        std::size_t begin = 0, end = s.size();
        while (begin < end && Space(s[begin]))
            ++begin;
        if (!dbcs_) {
            while (end > begin && Space(s[end - 1]))
                --end;
            return s.substr(begin, end - begin);
        }
        s.remove_prefix(begin);
        end = 0;
        for (std::size_t i = 0; i < s.size(); i += Length(s, i))
            if (!Space(s[i]))
                end = i + Length(s, i);
        return s.substr(0, end);
    }

    // The first, or the last, character `c` (ASCII); npos when none.
    std::size_t Find(std::string_view s, char c) const {
        if (!dbcs_)
            return s.find(c);
        for (std::size_t i = 0; i < s.size(); i += Length(s, i))
            if (s[i] == c)
                return i;
        return std::string_view::npos;
    }
    std::size_t FindLast(std::string_view s, char c) const {
        if (!dbcs_)
            return s.rfind(c);
        std::size_t found = std::string_view::npos;
        for (std::size_t i = 0; i < s.size(); i += Length(s, i))
            if (s[i] == c)
                found = i;
        return found;
    }

    // Equality with the ASCII letters folded; a double-byte character compares exactly.
    bool Equal(std::string_view a, std::string_view b) const {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size();) {
            const std::size_t length = Length(a, i);
            if (length == 2 ? a.substr(i, 2) != b.substr(i, 2) : FoldAscii(a[i]) != FoldAscii(b[i]))
                return false;
            i += length;
        }
        return true;
    }

    // As the reader's A calls give it back.
    std::string Out(std::string_view s) const {
        for (const char c : s)
            if (static_cast<unsigned char>(c) >= 0x80)
                return unicode_ ? codePage_.Utf8ToAnsiLossy(s) : codePage_.AnsiThroughUnicode(s);
        return std::string(s);
    }

private:
    static bool Space(char c) {
        static constexpr std::array<bool, 256> kSpace = [] {
            std::array<bool, 256> space{};
            for (const char w : kIniSpace)
                space[static_cast<unsigned char>(w)] = true;
            return space;
        }();
        return kSpace[static_cast<unsigned char>(c)];
    }

    std::size_t Length(std::string_view s, std::size_t i) const {
        return dbcs_ && lead_[static_cast<unsigned char>(s[i])] && i + 1 < s.size() ? 2 : 1;
    }

    std::string_view bytes_;
    bool unicode_;
    CodePage codePage_;
    bool dbcs_ = false;
    std::array<bool, 256> lead_{};
};

// A name, key or value as the reader uses it: up to its first NUL.
inline std::string_view UpToNul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

// A section: its name and, for each of the four keys, the first of its lines with that key and
// the value of that line (nullopt for a line without "=").
struct Section {
    std::string_view name;
    std::array<bool, 4> seen{};
    std::array<std::optional<std::string_view>, 4> values;
};

// The value without a pair of matching quotes around it (a second byte is never a quote).
std::string_view Unquoted(std::string_view value, const Text& text);

// The sections of the text, in order, each with the lines of the four keys that count.
std::vector<Section> Parse(const Text& text);

} // namespace platform::ini
