// The model's reading of a file: decoding, then the sections and the key lines that count.
#include "platform/IniParse.h"

#include "platform/PathRules.h"

namespace platform::ini {

namespace {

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

constexpr std::string_view kKeys[] = {"TITLE", "LOCAL", "LAYER", "ACTIVE"};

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

} // namespace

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

std::string_view Unquoted(std::string_view value, const Text& text) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\''))
        return value;
    return text.FindLast(value, value.front()) == value.size() - 1 ? value.substr(1, value.size() - 2) : value;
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

} // namespace platform::ini
