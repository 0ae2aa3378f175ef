// The model of Windows' INI reader (the rules are in IniReader.h). It works on the bytes as they
// are, so that the lines, headers and keys it finds are the reader's; only the names and values it
// gives are converted, as the reader's A calls convert what it holds in UTF-16.
#include "platform/IniReader.h"

#include "platform/PathRules.h"
#include "platform/SafeWrite.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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

// A text as the reader holds it: its bytes, whether it is Unicode (UTF-8 here) rather than ANSI,
// and the lead bytes of its code page. Texts without lead bytes take the quick paths.
class Text {
public:
    Text(std::string_view bytes, bool unicode) : bytes_(bytes), unicode_(unicode) {
        if (unicode ||
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return;
        bool any = false;
        for (int b = 0x80; b < 0x100; ++b)
            any = (lead_[b] = IsLeadByte(static_cast<unsigned char>(b))) || any;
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
                return unicode_ ? Utf8ToAnsiLossy(s) : AnsiThroughUnicode(s);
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
    bool dbcs_ = false;
    std::array<bool, 256> lead_{};
};

// A name, key or value as the reader uses it: up to its first NUL.
std::string_view UpToNul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

constexpr std::string_view kKeys[] = {"TITLE", "LOCAL", "LAYER", "ACTIVE"};

// A section: its name and, for each of the four keys, the first of its lines with that key and
// the value of that line (nullopt for a line without "=").
struct Section {
    std::string_view name;
    std::array<bool, 4> seen{};
    std::array<std::optional<std::string_view>, 4> values;
};

// The value without a pair of matching quotes around it (a second byte is never a quote).
std::string_view Unquoted(std::string_view value, const Text& text) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\''))
        return value;
    return text.FindLast(value, value.front()) == value.size() - 1 ? value.substr(1, value.size() - 2) : value;
}

// A key line of the section. Only keys that start with T, L or A can be one of the four; a key
// of lead bytes never equals an ASCII one, so keys compare byte by byte.
void TakeKeyLine(Section& section, std::string_view line, const Text& text) {
    const char first = FoldAscii(line.front());
    if (first != 'T' && first != 'L' && first != 'A')
        return;
    const std::size_t eq = text.Find(line, '=');
    const std::string_view key = UpToNul(eq == std::string_view::npos ? line : text.Trim(line.substr(0, eq)));
    for (std::size_t k = 0; k < 4; ++k) {
        if (section.seen[k] || key.size() != kKeys[k].size())
            continue;
        std::size_t i = 0;
        while (i < key.size() && FoldAscii(key[i]) == kKeys[k][i])
            ++i;
        if (i != key.size())
            continue;
        section.seen[k] = true;
        if (eq != std::string_view::npos)
            section.values[k] = Unquoted(UpToNul(text.Trim(line.substr(eq + 1))), text);
    }
}

std::vector<Section> Parse(const Text& text) {
    std::vector<Section> sections;
    const std::string_view bytes = text.Bytes();
    sections.reserve(bytes.size() / 64); // an area section takes some 120 bytes
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = text.LineEnd(pos);
        const std::string_view line = text.Trim(bytes.substr(pos, end - pos));
        pos = end;
        while (pos < bytes.size() && (bytes[pos] == '\r' || bytes[pos] == '\n'))
            ++pos;
        if (line.empty())
            continue;
        if (line.front() == '[') {
            if (const std::size_t close = text.FindLast(line, ']'); close != std::string_view::npos) {
                sections.push_back(Section{text.Trim(line.substr(1, close - 1)), {}, {}});
                continue;
            }
        }
        // Lines before the first header: the reader keeps them in a section without a name,
        // which no lookup finds.
        if (!sections.empty())
            TakeKeyLine(sections.back(), line, text);
    }
    return sections;
}

// Names hashed and compared with the ASCII letters folded.
struct FoldedHash {
    std::size_t operator()(std::string_view s) const { return HashIgnoringAsciiCase(s); }
};
struct FoldedEqual {
    const Text* text;
    bool operator()(std::string_view a, std::string_view b) const { return text->Equal(a, b); }
};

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
    std::optional<Text> parsed;
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        decoded = ValidUtf8(bytes.substr(kUtf8Mark.size()));
        parsed.emplace(decoded, true);
    } else if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
        parsed.emplace(decoded, true);
    } else {
        parsed.emplace(bytes, false);
    }
    const Text& text = *parsed;
    const std::vector<Section> sections = Parse(text);

    // A lookup takes the name as the A call gives it, trimmed and taken in again: the first section
    // whose name then matches is the one read. ANSI names are looked up as they come back.
    std::vector<std::string> names(sections.size());
    std::unordered_map<std::string_view, std::size_t, FoldedHash, FoldedEqual> first(sections.size(), FoldedHash{},
                                                                                     FoldedEqual{&text});
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::string_view name = UpToNul(sections[i].name);
        names[i] = text.Out(name);
        first.try_emplace(text.Unicode() ? name : std::string_view(names[i]), i);
    }

    // Each name's section, found before the names move into the view.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> read(sections.size(), kNone);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (names[i].empty())
            continue;
        const std::string_view asked = text.Trim(names[i]);
        const auto found = first.find(text.Unicode() ? std::string_view(AnsiToUtf8(asked)) : asked);
        if (found != first.end())
            read[i] = found->second;
    }
    IniView view;
    view.sections.reserve(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (names[i].empty())
            continue;
        IniSectionView& entry = view.sections.emplace_back();
        entry.name = std::move(names[i]);
        if (read[i] == kNone)
            continue;
        const auto& values = sections[read[i]].values;
        std::optional<std::string>* const fields[] = {&entry.title, &entry.local, &entry.layer, &entry.active};
        for (std::size_t k = 0; k < 4; ++k)
            if (values[k])
                *fields[k] = text.Out(*values[k]);
    }
    return view;
}

std::string GivenBack(std::string_view text, bool utf8) {
    text = UpToNul(text);
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return Text(text, utf8).Out(text);
    return std::string(text);
}

std::string ValueAsRead(std::string_view value, bool utf8) {
    const Text text(value, utf8);
    return text.Out(Unquoted(UpToNul(text.Trim(value)), text));
}

IniViewPtr IniReaderModel::View(const std::string& path) {
    ReadResult read = ReadWholeFile(files_, path);
    if (read.status != ReadResult::Status::Ok)
        return nullptr;
    if (!lastView_ || read.bytes != lastBytes_) {
        lastView_.reset(); // a view that runs out of memory leaves none behind
        lastView_ = std::make_shared<const IniView>(ModelView(read.bytes));
        lastBytes_ = std::move(read.bytes);
    }
    return lastView_;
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
