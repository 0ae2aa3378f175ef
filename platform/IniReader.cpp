// The model of Windows' INI reader (the rules are in IniReader.h) as the code uses it: the view of
// a file's sections (IniParse.h finds them on the bytes as they are, so that the lines, headers
// and keys are the reader's), looked up and converted as the reader's A calls give them; the model
// over a file system; the printed form of a view.
#include "platform/IniReader.h"

#include "platform/IniParse.h"
#include "platform/PathRules.h"
#include "platform/SafeWrite.h"

#include <ostream>
#include <unordered_map>

namespace platform {

namespace {

using ini::Section;
using ini::Text;
using ini::UpToNul;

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

IniView ModelView(std::string_view bytes, CodePage codePage) {
    std::string decoded;
    std::optional<Text> parsed;
    if (bytes.substr(0, ini::kUtf8Mark.size()) == ini::kUtf8Mark) {
        decoded = ini::ValidUtf8(bytes.substr(ini::kUtf8Mark.size()));
        parsed.emplace(decoded, true, codePage);
    } else if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        decoded = ini::Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
        parsed.emplace(decoded, true, codePage);
    } else {
        parsed.emplace(bytes, false, codePage);
    }
    const Text& text = *parsed;
    const std::vector<Section> sections = ini::Parse(text);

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
        const auto found = first.find(text.Unicode() ? std::string_view(codePage.AnsiToUtf8(asked)) : asked);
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

std::string GivenBack(std::string_view text, bool utf8, CodePage codePage) {
    text = UpToNul(text);
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return Text(text, utf8, codePage).Out(text);
    return std::string(text);
}

std::string ValueAsRead(std::string_view value, bool utf8, CodePage codePage) {
    const Text text(value, utf8, codePage);
    return text.Out(ini::Unquoted(UpToNul(text.Trim(value)), text));
}

IniViewPtr IniReaderModel::View(const std::string& path) {
    ReadResult read = ReadWholeFile(files_, path);
    if (read.status != ReadResult::Status::Ok)
        return nullptr;
    if (!lastView_ || read.bytes != lastBytes_) {
        lastView_.reset(); // a view that runs out of memory leaves none behind
        lastView_ = std::make_shared<const IniView>(ModelView(read.bytes, codePage_));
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
