#pragma once
// The tests' one model of scenery.cfg as the programs read and write it, written out the long way
// from the dialect's description (framework/IniDocument.h) so that the optimised document can be
// held against it: the fuzz targets check the document against it, and the saved form of a text
// that the native and end-to-end tests expect is its round trip. Shared by the native tests, the
// end-to-end tests and the fuzz targets.
#include "tests/support/IniSpace.h"
#include "tests/support/ShiftJis.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

// The text with ASCII letters of the other case, where they are characters of their own, so that
// lookups must ignore case.
inline std::string SwapCase(std::string_view text, bool (*isLead)(unsigned char)) {
    std::string swapped(text);
    for (std::size_t i = 0; i < swapped.size(); ++i) {
        char& c = swapped[i];
        if (isLead(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return swapped;
}

// The text with its ASCII letters in upper case, every byte taken for a character of its own.
inline std::string FoldAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Equal with the ASCII letters that are characters of their own folded.
inline bool SameText(std::string_view a, std::string_view b, bool (*isLead)(unsigned char)) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (isLead(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

struct IniModelSection {
    std::string name;
    std::vector<std::string> lines;
    bool erased = false;
};

// Sections are addressed by their place; an erased one
// keeps it.
struct IniModel {
    std::vector<IniModelSection> sections;
    bool mark = false;                      // a UTF-8 byte-order mark
    bool headerOnMark = false;              // the first section's header was on the mark's line
    bool (*isLead)(unsigned char) = NoLead; // the text's double-byte characters

    static IniModel Parse(std::string_view bytes, bool (*isLead)(unsigned char)) {
        IniModel model;
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
            model.mark = true;
            bytes.remove_prefix(3);
            isLead = NoLead;
        }
        model.isLead = isLead;
        if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
            bytes = bytes.substr(0, nul);
        std::vector<std::string> lines;
        std::string line;
        bool pending = false;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (isLead(static_cast<unsigned char>(c)) && i + 1 < bytes.size() && bytes.substr(i + 1, 2) != "\r\n") {
                line.append(bytes.substr(i, 2)); // it takes the byte after it, but a CR LF
                ++i;
                pending = true;
            } else if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                    ++i;
                lines.push_back(line);
                line.clear();
                pending = false;
            } else {
                line += c;
                pending = true;
            }
        }
        if (pending)
            lines.push_back(line);
        IniModelSection* current = nullptr;
        for (std::size_t at = 0; at < lines.size(); ++at) {
            std::string l = lines[at];
            // A line ends at the first end-of-file mark (0x1A) among the white space at its end.
            std::size_t end = l.size();
            while (end > 0 && IsIniSpace(l[end - 1]))
                --end;
            for (std::size_t i = end; i < l.size(); ++i)
                if (l[i] == '\x1A') {
                    l.resize(i);
                    break;
                }
            if (l.empty() || l[0] == ';')
                continue;
            if (std::string name; HeaderName(l, isLead, name)) {
                if (model.sections.empty() && at == 0)
                    model.headerOnMark = model.mark;
                model.sections.push_back({name, {}, false});
                current = &model.sections.back();
            } else if (current) {
                current->lines.push_back(l);
            }
        }
        return model;
    }

    // A header once the white space before it is gone: "[" first, the name up to the last "]"
    // that is a character of its own, without the white space around it.
    static bool HeaderName(const std::string& line, bool (*isLead)(unsigned char), std::string& name) {
        const auto length = [&](const std::string& text, std::size_t i) {
            return isLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        };
        std::size_t first = 0;
        while (first < line.size() && IsIniSpace(line[first]))
            ++first;
        if (first == line.size() || line[first] != '[')
            return false;
        std::size_t close = std::string::npos;
        for (std::size_t i = first; i < line.size(); i += length(line, i))
            if (line[i] == ']')
                close = i;
        if (close == std::string::npos)
            return false;
        const std::string inside = line.substr(first + 1, close - first - 1);
        std::size_t from = 0;
        while (from < inside.size() && IsIniSpace(inside[from]))
            ++from;
        std::size_t to = from;
        for (std::size_t i = from; i < inside.size(); i += length(inside, i))
            if (!IsIniSpace(inside[i]))
                to = i + length(inside, i);
        name = inside.substr(from, to - from);
        return true;
    }

    // A line's key: the text before its first "=" (all of a line without one), white space around
    // it trimmed. A line without "=" holds its key with no value.
    std::string KeyOf(std::string_view line) const {
        const std::string own(line.substr(0, line.find('=')));
        const auto length = [&](std::size_t i) {
            return isLead(static_cast<unsigned char>(own[i])) && i + 1 < own.size() ? 2 : 1;
        };
        std::size_t from = 0, to = 0;
        while (from < own.size() && IsIniSpace(own[from]))
            ++from;
        for (std::size_t i = from; i < own.size(); i += length(i))
            if (!IsIniSpace(own[i]))
                to = i + length(i);
        return own.substr(from, to > from ? to - from : 0);
    }
    bool HoldsKey(std::string_view line, std::string_view key) const { return SameText(KeyOf(line), key, isLead); }

    // The value of the first line with the key, or `fallback`.
    std::string Read(std::size_t section, std::string_view key, std::string_view fallback) const {
        for (const std::string& line : sections[section].lines)
            if (HoldsKey(line, key))
                return line.find('=') == std::string::npos ? std::string(fallback) : line.substr(line.find('=') + 1);
        return std::string(fallback);
    }

    void Write(std::size_t section, std::string_view key, std::string_view value) {
        const std::string line = std::string(key) + "=" + std::string(value);
        for (std::string& existing : sections[section].lines)
            if (HoldsKey(existing, key)) {
                existing = line;
                return;
            }
        sections[section].lines.push_back(line);
    }

    // The sections still there.
    std::vector<const IniModelSection*> Live() const {
        std::vector<const IniModelSection*> live;
        for (const IniModelSection& section : sections)
            if (!section.erased)
                live.push_back(&section);
        return live;
    }

    std::string Serialize() const {
        std::string bytes = mark ? "\xEF\xBB\xBF" : "";
        bool first = true;
        for (const IniModelSection* section : Live()) {
            if (std::exchange(first, false) && mark && !(headerOnMark && section == &sections.front()))
                bytes += "\r\n";
            bytes += "[" + section->name + "]\r\n";
            for (const std::string& line : section->lines)
                bytes += line + "\r\n";
            bytes += "\r\n";
        }
        return bytes;
    }
};

} // namespace test
