// The INI document on arbitrary bytes, read in a single-byte code page or as Shift_JIS: sections,
// lookups, writes, appends, erases and the saved bytes, each checked against the plain model and
// against the document's own reload; the saved bytes' headers against the model of Windows' reader.
#include "framework/IniDocument.h"
#include "fuzz/FuzzSupport.h"
#include "platform/IniReader.h"
#include "platform/posix/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using test::IniModel;

constexpr std::string_view kMissing = "\x01missing";

std::string Read(const fw::IniDocument& document, std::size_t section, std::string_view key) {
    return std::string(document.ReadString(section, key).value_or(kMissing));
}

// A value that the file format can carry: no line end, no NUL, no end-of-file mark among the white
// space at its end, and a line that reloads as a line (never as a header) whatever key it follows.
std::string ValueFrom(fuzz::Choices& choices, std::string_view input) {
    static const char* const kValues[] = {"TRUE", "FALSE", "", " 5", "$1F", "a=b", "x]y", "Addon Scenery\\Vellmora"};
    std::string value;
    if (choices.Coin() && !input.empty()) {
        const std::size_t from = choices.Below(input.size());
        for (const char c : input.substr(from, choices.Below(24)))
            if (c != '\r' && c != '\n' && c != '\0')
                value += c;
    } else {
        value = kValues[choices.Below(std::size(kValues))];
    }
    return value.substr(0, value.find('\x1A', value.find_last_not_of(test::kIniSpace) + 1));
}

// A key that some line of the section holds (with its letters swapped), or a new one; never one
// that would make the written line a header or a comment.
std::string KeyFor(fuzz::Choices& choices, const IniModel& model, std::size_t section) {
    const std::vector<std::string>& lines = model.sections[section].lines;
    if (!lines.empty() && choices.Coin()) {
        const std::string& line = lines[choices.Below(lines.size())];
        if (const auto eq = line.find('='); eq != std::string::npos && eq > 0 &&
                                            line.find_first_not_of(test::kIniSpace) < eq &&
                                            line[line.find_first_not_of(test::kIniSpace)] != '[' && line[0] != ';')
            return choices.Coin() ? test::SwapCase(model.KeyOf(line), model.isLead) : model.KeyOf(line);
    }
    static const char* const kKeys[] = {"Layer", "Active", "Local", "Title", "Remote", "Required", "New Key"};
    return kKeys[choices.Below(std::size(kKeys))];
}

// The document agrees with the model: names at their places, serialized bytes, every key's lookup.
void ExpectSame(const fw::IniDocument& document, const IniModel& model) {
    FUZZ_CHECK(document.SectionCount() == model.sections.size());
    FUZZ_CHECK(document.IsUtf8() == model.mark);
    FUZZ_CHECK(document.Serialize() == model.Serialize());
    std::size_t lookups = 0;
    for (std::size_t i = 0; i < model.sections.size(); ++i) {
        const test::IniModelSection& section = model.sections[i];
        FUZZ_CHECK(document.SectionName(i) == section.name);
        FUZZ_CHECK(document.IsErased(i) == section.erased);
        for (const std::string& line : section.lines) {
            if (++lookups > 256)
                return;
            const std::string key = model.KeyOf(line);
            FUZZ_CHECK(Read(document, i, key) == model.Read(i, key, kMissing));
            FUZZ_CHECK(Read(document, i, test::SwapCase(key, model.isLead)) == model.Read(i, key, kMissing));
        }
    }
}

// Loading the saved bytes again gives the same sections and lines, and saving that reload gives
// the same bytes.
void ExpectRoundTrip(const fw::IniDocument& document, bool (*isLead)(unsigned char)) {
    const std::string saved = document.Serialize();
    const IniModel model = IniModel::Parse(saved, isLead);
    FUZZ_CHECK(model.Serialize() == saved);
    const fw::IniDocument reloaded = fw::IniDocument::Parse(saved, isLead);
    FUZZ_CHECK(reloaded.Serialize() == saved);
    FUZZ_CHECK(model.Live().size() == reloaded.SectionCount());

    // Windows' reader (its model) has the saved headers for headers, named as the document names
    // them; a section without a name it does not list.
    if (isLead == test::NoLead && !reloaded.IsUtf8()) {
        std::vector<std::string_view> names;
        for (std::size_t i = 0; i < reloaded.SectionCount(); ++i)
            if (!reloaded.SectionName(i).empty())
                names.push_back(reloaded.SectionName(i));
        const platform::IniView view = platform::ModelView(saved, platform::posix::Utf8CodePage());
        FUZZ_CHECK(view.sections.size() == names.size());
        for (std::size_t i = 0; i < names.size() && i < view.sections.size(); ++i)
            FUZZ_CHECK(view.sections[i].name == names[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzz::Choices choices(data, size);
    bool (*const isLead)(unsigned char) = choices.Coin() ? test::ShiftJisLead : test::NoLead;

    fw::IniDocument document = fw::IniDocument::Parse(input, isLead);
    IniModel model = IniModel::Parse(input, isLead);
    ExpectSame(document, model);
    ExpectRoundTrip(document, isLead);

    // Values into existing sections and into appended ones, replacing and appending; erases.
    const std::size_t steps = 4 + choices.Below(12);
    for (std::size_t step = 0; step < steps; ++step) {
        std::size_t section = model.sections.size();
        if (!model.sections.empty() && choices.Below(4) != 0)
            section = choices.Below(model.sections.size());
        if (section == model.sections.size()) {
            // Names as a header gives them back: no white space around them.
            static const char* const kNames[] = {"Area.001", "area.999", "General", "", "Area .002", "x]y"};
            const std::string name = kNames[choices.Below(std::size(kNames))];
            FUZZ_CHECK(document.AppendSection(name) == section);
            model.sections.push_back({name, {}, false});
        }
        if (choices.Below(4) == 0) {
            document.EraseSection(section);
            model.sections[section].erased = true;
        } else {
            const std::string key = KeyFor(choices, model, section);
            const std::string value = ValueFrom(choices, input);
            document.WriteString(section, key, value);
            model.Write(section, key, value);
            FUZZ_CHECK(Read(document, section, key) == value);
            FUZZ_CHECK(Read(document, section, test::SwapCase(key, model.isLead)) == value);
        }
    }
    ExpectSame(document, model);
    ExpectRoundTrip(document, isLead);

    // The moved document keeps its lines (they are views into text it owns).
    fw::IniDocument moved = std::move(document);
    FUZZ_CHECK(moved.Serialize() == model.Serialize());
    return 0;
}
