#include "framework/IniDocument.h"

#include <array>
#include <functional>
#include <utility>

namespace fw {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The text without the white space at its start. A lead byte is never white space.
std::string_view TrimmedStart(std::string_view text) {
    while (!text.empty() && IsIniSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

// The line without the end-of-file marks among the white space at its end, nor what follows them.
std::string_view WithoutEndMarks(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && IsIniSpace(line[end - 1]))
        --end;
    return line.substr(0, line.find('\x1A', end));
}

// The text without the white space at its end: the end of its last character that is not white
// space (a byte of white space may follow a lead byte in a broken text, and then belongs to that
// character).
std::string_view TrimmedEnd(std::string_view text, platform::LeadBytes isLeadByte) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size(); i += platform::CharLength(text, i, isLeadByte))
        if (!IsIniSpace(text[i]))
            end = i + platform::CharLength(text, i, isLeadByte);
    return text.substr(0, end);
}

// The section name of a header line, nullopt for any other line.
std::optional<std::string_view> HeaderName(std::string_view line, platform::LeadBytes isLeadByte) {
    const std::string_view text = TrimmedStart(line);
    if (text.empty() || text.front() != '[')
        return std::nullopt;
    const std::size_t close = platform::FindLastChar(text, ']', isLeadByte);
    if (close == std::string_view::npos)
        return std::nullopt;
    return TrimmedEnd(TrimmedStart(text.substr(1, close - 1)), isLeadByte);
}

// The value of a key line; nullopt for a line without "=", which holds its key with none.
std::optional<std::string_view> ValueOf(std::string_view line) {
    const std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::nullopt : std::optional(line.substr(eq + 1));
}

} // namespace

IniDocument IniDocument::Parse(std::string_view bytes, platform::LeadBytes isLeadByte) {
    IniDocument document;
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        bytes.remove_prefix(kUtf8Mark.size());
        document.utf8_ = true;
        isLeadByte = platform::NoLeadBytes;
    }
    document.isLeadByte_ = isLeadByte;
    const auto nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    document.text_ = std::make_unique<const std::string>(bytes);
    const std::string_view text = *document.text_;

    // A lead byte takes the byte after it, a lone CR or LF too, as Windows' reader takes it; one
    // before CR LF, which the reader reads as the same broken character, leaves the line end, so
    // that a saved line that ends in it reads back as it was written.
    std::array<bool, 256> lead{};
    bool anyLead = false;
    for (int b = 0x80; b < 0x100; ++b)
        anyLead = (lead[b] = isLeadByte(static_cast<unsigned char>(b))) || anyLead;

    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            end += anyLead && lead[static_cast<unsigned char>(text[end])] && end + 1 < text.size() &&
                           text.substr(end + 1, 2) != "\r\n"
                       ? 2
                       : 1;
        const std::string_view line = WithoutEndMarks(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size())
            pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;

        if (line.empty() || line.front() == ';')
            continue;
        if (const auto name = HeaderName(line, isLeadByte)) {
            if (document.sections_.empty() && start == 0)
                document.headerOnMark_ = document.utf8_;
            current = &document.sections_.emplace_back(Section{*name, {}, false, false, {}});
            current->lines.reserve(8); // an area section's keys: one allocation for most sections
        } else if (current) {
            current->lines.push_back(line);
        }
    }
    document.parsedCount_ = document.sections_.size();
    return document;
}

bool IniDocument::HoldsKey(std::string_view line, std::string_view key) const {
    // "=" is never the second byte of a double-byte character.
    const std::string_view own = line.substr(0, line.find('='));
    if (own.size() < key.size())
        return false;
    if (own.empty() || (!IsIniSpace(own.front()) && !IsIniSpace(own.back()))) // nothing to trim
        return own.size() == key.size() && platform::EqualsIgnoringAsciiCase(own, key, isLeadByte_);
    return platform::EqualsIgnoringAsciiCase(TrimmedEnd(TrimmedStart(own), isLeadByte_), key, isLeadByte_);
}

std::string_view IniDocument::Own(std::string text) {
    return owned_.emplace_back(std::move(text));
}

std::optional<std::string_view> IniDocument::ReadString(std::size_t section, std::string_view key) const {
    for (const std::string_view line : sections_[section].lines)
        if (HoldsKey(line, key))
            return ValueOf(line);
    return std::nullopt;
}

std::optional<std::string_view> IniDocument::ReadParsedString(std::size_t section, std::string_view key) const {
    if (section >= parsedCount_)
        return std::nullopt;
    const Section& s = sections_[section];
    for (const std::string_view line : s.written ? s.parsedLines : s.lines)
        if (HoldsKey(line, key))
            return ValueOf(line);
    return std::nullopt;
}

bool IniDocument::IsWritten(std::size_t section, std::string_view key) const {
    // A written line lives in `owned_`, outside the parsed text.
    const std::less<const char*> before;
    for (const std::string_view line : sections_[section].lines)
        if (HoldsKey(line, key))
            return !text_ || before(line.data(), text_->data()) || !before(line.data(), text_->data() + text_->size());
    return false;
}

void IniDocument::WriteString(std::size_t section, std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append("=").append(value);
    if (!sections_[section].written && section < parsedCount_)
        sections_[section].parsedLines = sections_[section].lines;
    sections_[section].written = true;
    for (std::string_view& existing : sections_[section].lines)
        if (HoldsKey(existing, key)) {
            existing = Own(std::move(line));
            return;
        }
    sections_[section].lines.push_back(Own(std::move(line)));
}

std::size_t IniDocument::AppendSection(std::string_view name) {
    sections_.push_back(Section{Own(std::string(name)), {}, false, false, {}});
    return sections_.size() - 1;
}

void IniDocument::EraseSection(std::size_t section) {
    sections_[section].erased = true;
}

std::string IniDocument::Serialize() const {
    std::size_t size = kUtf8Mark.size() + 2;
    for (const Section& section : sections_) {
        size += section.name.size() + 6;
        for (const std::string_view line : section.lines)
            size += line.size() + 2;
    }
    std::string bytes;
    bytes.reserve(size);
    if (utf8_)
        bytes.append(kUtf8Mark);
    bool first = true;
    for (const Section& section : sections_) {
        if (section.erased)
            continue;
        if (std::exchange(first, false) && utf8_ && !(headerOnMark_ && &section == &sections_.front()))
            bytes.append("\r\n");
        bytes.append("[").append(section.name).append("]\r\n");
        for (const std::string_view line : section.lines)
            bytes.append(line).append("\r\n");
        bytes.append("\r\n");
    }
    return bytes;
}

} // namespace fw
