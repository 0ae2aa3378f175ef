// The model of Windows' INI reader (the rules are in IniReader.h). It works on the bytes as they
// are, so that the lines, headers and keys it finds are the reader's; only the names and values it
// gives are converted, as the reader's A calls convert what it holds in UTF-16.
#include "platform/IniReader.h"

#include "platform/PathRules.h"
#include "platform/SafeWrite.h"
#include "platform/Text.h"

#include <cstdint>
#include <ostream>
#include <unordered_map>

namespace platform {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD, which the code page has no character for
// either, and an odd last byte is the character of its value (measured under Wine).
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
            i += 2;
        } else {
            AppendUtf8(out, c >= 0xD800 && c < 0xE000 ? U'\uFFFD' : c);
        }
    }
    if (bytes.size() % 2 != 0)
        AppendUtf8(out, static_cast<unsigned char>(bytes.back()));
    return out;
}

// UTF-8 with each invalid sequence replaced by U+FFFD, as the reader decodes it (measured under
// Wine): a lead byte promises 1 to 3 more bytes (C2 to F4; C0, C1 and F5 to FF start nothing);
// a promise that runs past the end of the text takes the rest of it; otherwise the sequence ends
// at the first byte that breaks it (no continuation byte, an overlong form, a surrogate, past
// U+10FFFF) and that byte starts the next. Done on the whole text, so that a name or a value cut
// out of it converts alone as it would within the text.
std::string ValidUtf8(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = at(i);
        const std::size_t more = lead < 0x80   ? 0
                                 : lead < 0xC2 ? 4
                                 : lead < 0xE0 ? 1
                                 : lead < 0xF0 ? 2
                                 : lead < 0xF5 ? 3
                                               : 4;
        if (more == 0) {
            out += text[i++];
            continue;
        }
        if (more == 4) {
            out += kReplacement;
            ++i;
            continue;
        }
        if (i + 1 + more > text.size()) {
            out += kReplacement;
            break;
        }
        // The code point so far. A byte that is no continuation, or that would go past U+10FFFF,
        // ends the sequence before it; one that makes an overlong form or a surrogate, after it.
        std::uint32_t value = lead & (0x7F >> (more + 1));
        std::size_t used = 1;
        bool valid = true;
        for (std::size_t k = 1; k <= more && valid; ++k) {
            const unsigned char c = at(i + k);
            const std::size_t left = more - k;
            const std::uint32_t next = (value << 6) | (c & 0x3F);
            if ((c & 0xC0) != 0x80 || (left == 1 && next >= (0x110000 >> 6))) {
                valid = false;
                break;
            }
            value = next;
            ++used;
            if ((left == 2 && value < 0x10) ||
                (left == 1 && (value < 0x20 || (value >= (0xD800 >> 6) && value <= (0xDFFF >> 6)))) ||
                (left == 0 && value < 0x80))
                valid = false;
        }
        if (valid)
            out.append(text.substr(i, used));
        else
            out += kReplacement;
        i += used;
    }
    return out;
}

// A text as the reader holds it: its bytes, the rule of its double-byte characters, and whether
// it is Unicode (UTF-8 here) rather than ANSI.
struct Text {
    std::string_view bytes;
    LeadBytes isLeadByte = NoLeadBytes;
    bool unicode = false;

    std::size_t Length(std::size_t i) const { return CharLength(bytes, i, isLeadByte); }

    // The part without the white space around it; a trailing byte of a double-byte character is
    // never white space, whatever its value.
    std::string_view Trim(std::string_view s) const {
        while (!s.empty() && IsIniSpace(s.front()))
            s.remove_prefix(1);
        std::size_t end = 0;
        for (std::size_t i = 0; i < s.size(); i += CharLength(s, i, isLeadByte))
            if (!IsIniSpace(s[i]))
                end = i + CharLength(s, i, isLeadByte);
        return s.substr(0, end);
    }

    // The first character `c` (ASCII), npos when none.
    std::size_t Find(std::string_view s, char c) const {
        for (std::size_t i = 0; i < s.size(); i += CharLength(s, i, isLeadByte))
            if (s[i] == c)
                return i;
        return std::string_view::npos;
    }

    // As the reader's A calls give it back.
    std::string Out(std::string_view s) const {
        bool ascii = true;
        for (const char c : s)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii)
            return std::string(s);
        return unicode ? Utf8ToAnsiLossy(s) : AnsiThroughUnicode(s);
    }

    // The text with the ASCII letters folded, for lookups.
    std::string Folded(std::string_view s) const {
        std::string folded(s);
        for (std::size_t i = 0; i < folded.size(); i += CharLength(folded, i, isLeadByte))
            folded[i] = FoldAscii(folded[i]);
        return folded;
    }
};

// A name, key or value as the reader uses it: up to its first NUL.
std::string_view UpToNul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

struct KeyLine {
    std::string_view key;
    std::optional<std::string_view> value;
};

struct Section {
    std::string_view name;
    std::vector<KeyLine> lines;
};

std::vector<Section> Parse(const Text& text) {
    std::vector<Section> sections;
    const std::string_view bytes = text.bytes;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            end += text.Length(end);
        const std::string_view line = text.Trim(bytes.substr(pos, end - pos));
        pos = end;
        while (pos < bytes.size() && (bytes[pos] == '\r' || bytes[pos] == '\n'))
            ++pos;
        if (line.empty())
            continue;
        if (line.front() == '[') {
            const std::size_t close = FindLastChar(line, ']', text.isLeadByte);
            if (close != std::string_view::npos) {
                sections.push_back(Section{text.Trim(line.substr(1, close - 1)), {}});
                continue;
            }
        }
        if (sections.empty())
            continue; // the reader keeps it in a section without a name, which no lookup finds
        const std::size_t eq = text.Find(line, '=');
        if (eq == std::string_view::npos)
            sections.back().lines.push_back(KeyLine{line, std::nullopt});
        else
            sections.back().lines.push_back(KeyLine{text.Trim(line.substr(0, eq)), text.Trim(line.substr(eq + 1))});
    }
    return sections;
}

// The value without a pair of matching quotes around it.
std::string_view Unquoted(std::string_view value, const Text& text) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\''))
        return value;
    std::size_t last = 0;
    for (std::size_t i = 0; i < value.size(); i += CharLength(value, i, text.isLeadByte))
        last = i;
    return last > 0 && value[last] == value.front() && last + 1 == value.size() ? value.substr(1, value.size() - 2)
                                                                                : value;
}

std::optional<std::string> ValueOf(const Section& section, std::string_view key, const Text& text) {
    for (const KeyLine& line : section.lines)
        if (EqualsIgnoringAsciiCase(UpToNul(line.key), key, text.isLeadByte)) {
            if (!line.value)
                return std::nullopt;
            return text.Out(Unquoted(UpToNul(*line.value), text));
        }
    return std::nullopt;
}

void AppendEscaped(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out.append(1, '\\').append(1, c);
        else if (b >= 0x20 && b < 0x7F)
            out += c;
        else
            out.append("\\x").append(1, kHex[b >> 4]).append(1, kHex[b & 15]);
    }
}

} // namespace

IniView ModelView(std::string_view bytes) {
    std::string decoded;
    Text text{bytes, IsLeadByte, false};
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        decoded = ValidUtf8(bytes.substr(kUtf8Mark.size()));
        text = Text{decoded, NoLeadBytes, true};
    } else if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
        text = Text{decoded, NoLeadBytes, true};
    }
    const std::vector<Section> sections = Parse(text);

    // A lookup takes the name as the A call gives it, trimmed and taken in again: the first
    // section whose name then matches is the one read.
    std::unordered_map<std::string, std::size_t> firstByName;
    std::vector<std::string> names(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::string_view name = UpToNul(sections[i].name);
        names[i] = text.Out(name);
        firstByName.try_emplace(text.Folded(text.unicode ? name : std::string_view(names[i])), i);
    }

    IniView view;
    view.sections.reserve(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (names[i].empty())
            continue;
        IniSectionView entry{names[i], {}, {}, {}, {}};
        const std::string_view asked = text.Trim(names[i]);
        const auto found = firstByName.find(text.Folded(text.unicode ? AnsiToUtf8(asked) : std::string(asked)));
        if (found != firstByName.end()) {
            const Section& section = sections[found->second];
            entry.title = ValueOf(section, "Title", text);
            entry.local = ValueOf(section, "Local", text);
            entry.layer = ValueOf(section, "Layer", text);
            entry.active = ValueOf(section, "Active", text);
        }
        view.sections.push_back(std::move(entry));
    }
    return view;
}

std::optional<IniView> IniReaderModel::View(const std::string& path) {
    const ReadResult read = ReadWholeFile(files_, path);
    if (read.status != ReadResult::Status::Ok)
        return std::nullopt;
    return ModelView(read.bytes);
}

std::string ToString(const IniView& view) {
    std::string out;
    for (const IniSectionView& section : view.sections) {
        out += "[";
        AppendEscaped(out, section.name);
        out += "]";
        const std::pair<const char*, const std::optional<std::string>*> keys[] = {{"Title", &section.title},
                                                                                  {"Local", &section.local},
                                                                                  {"Layer", &section.layer},
                                                                                  {"Active", &section.active}};
        for (const auto& [key, value] : keys)
            if (*value) {
                out.append(" ").append(key).append("=\"");
                AppendEscaped(out, **value);
                out += "\"";
            }
        out += "\n";
    }
    return out;
}

void PrintTo(const IniView& view, std::ostream* out) {
    *out << "\n" << ToString(view);
}

} // namespace platform
