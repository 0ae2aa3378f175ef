#include "scenery/ReaderCheck.h"

#include "platform/PathRules.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using platform::IniSectionView;
using Kind = ReaderFinding::Kind;

constexpr std::array<const char*, 4> kKeys{"Title", "Local", "Layer", "Active"};

constexpr std::array<std::optional<std::string> IniSectionView::*, 4> kFields{
    &IniSectionView::title, &IniSectionView::local, &IniSectionView::layer, &IniSectionView::active};

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Names hashed and compared as the reader's lookups compare them: ASCII letters folded, a
// double-byte character exactly.
struct FoldedHash {
    std::size_t operator()(std::string_view s) const { return platform::HashIgnoringAsciiCase(s); }
};
struct FoldedEqual {
    platform::LeadBytes isLeadByte;
    bool operator()(std::string_view a, std::string_view b) const {
        return platform::EqualsIgnoringAsciiCase(a, b, isLeadByte);
    }
};

} // namespace

// The sections of the document as the reader takes them: the name it lists each under, and the
// section that a lookup of a listed name finds. A lookup takes the name trimmed back into the
// text of the file (Unicode for a UTF-8 file) and finds the first section whose name matches
// there; an ANSI name is matched as the reader gives it back.
class SaveReaderCheck::Names {
public:
    explicit Names(const fw::IniDocument& document)
        : document_(document), utf8_(document.IsUtf8()), listed_(document.SectionCount()),
          next_(document.SectionCount(), kNone),
          first_(document.SectionCount(), FoldedHash{},
                 FoldedEqual{utf8_ ? platform::NoLeadBytes : platform::IsLeadByte}) {
        std::vector<std::size_t> last(document.SectionCount(), kNone);
        for (std::size_t i = 0; i < document.SectionCount(); ++i) {
            const std::string_view name = document.SectionName(i);
            listed_[i] = IsAscii(name) ? name : Keep(platform::NameAsListed(name, utf8_));
            const auto [at, added] = first_.try_emplace(utf8_ ? name : listed_[i], i);
            if (!added)
                next_[std::exchange(last[at->second], i)] = i;
            else
                last[i] = i;
        }
    }

    std::string_view Listed(std::size_t section) const { return listed_[section]; }

    // The sections the reader lists among the first `count`, with the erased ones or without.
    std::vector<std::size_t> ListedAmong(std::size_t count, bool withErased) const {
        std::vector<std::size_t> sections;
        sections.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            if ((withErased || !document_.IsErased(i)) && !listed_[i].empty())
                sections.push_back(i);
        return sections;
    }

    // The section a lookup finds in the file as it was (the parsed sections, erased ones
    // included) or in the new contents (every section left).
    std::optional<std::size_t> Find(std::string_view name, bool asItWas) {
        const std::size_t begin = name.find_first_not_of(platform::kIniSpace);
        name = begin == std::string_view::npos ? std::string_view() : name.substr(begin);
        name = name.substr(0, name.find_last_not_of(platform::kIniSpace) + 1);
        const auto found = first_.find(!utf8_ || IsAscii(name) ? name : Keep(platform::AnsiToUtf8(name)));
        if (found == first_.end())
            return std::nullopt;
        std::size_t i = found->second;
        if (asItWas)
            return i < document_.ParsedCount() ? std::optional(i) : std::nullopt;
        while (i != kNone && document_.IsErased(i))
            i = next_[i];
        return i == kNone ? std::nullopt : std::optional(i);
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::string_view Keep(std::string text) { return kept_.emplace_back(std::move(text)); }

    const fw::IniDocument& document_;
    bool utf8_;
    std::deque<std::string> kept_;
    std::vector<std::string_view> listed_;
    std::vector<std::size_t> next_; // the next section of the same name
    std::unordered_map<std::string_view, std::size_t, FoldedHash, FoldedEqual> first_;
};

namespace {

// Where the names the editor means and the names the reader lists first part: the name only the
// editor has there or only the reader. nullopt when they agree.
struct Parting {
    bool editorOnly;
    std::string name;
};
std::optional<Parting> FirstParting(const std::vector<std::size_t>& meant, const SaveReaderCheck::Names& names,
                                    const std::vector<IniSectionView>& seen) {
    for (std::size_t i = 0; i < std::max(meant.size(), seen.size()); ++i) {
        if (i == seen.size())
            return Parting{true, std::string(names.Listed(meant[i]))};
        if (i == meant.size())
            return Parting{false, seen[i].name};
        if (names.Listed(meant[i]) == seen[i].name)
            continue;
        // The reader's name is the odd one unless the editor has it further on.
        for (std::size_t j = i + 1; j < meant.size(); ++j)
            if (names.Listed(meant[j]) == seen[i].name)
                return Parting{true, std::string(names.Listed(meant[i]))};
        return Parting{false, seen[i].name};
    }
    return std::nullopt;
}

} // namespace

SaveReaderCheck::SaveReaderCheck(platform::IniReader& reader, const fw::IniDocument& edited)
    : reader_(reader), edited_(edited) {}

SaveReaderCheck::~SaveReaderCheck() = default;

bool SaveReaderCheck::Refuse(ReaderFinding finding) {
    finding_ = std::move(finding);
    return false;
}

bool SaveReaderCheck::Old(const std::string& path) {
    finding_.reset();
    before_ = reader_.View(path);
    if (!before_)
        return Refuse({Kind::CannotRead, {}});
    if (!names_)
        names_ = std::make_unique<Names>(edited_);
    // A section only the reader sees may go with the one the editor takes it for; one only the
    // editor sees would appear to the reader once the file is saved.
    const std::vector<std::size_t> listed = names_->ListedAmong(edited_.ParsedCount(), true);
    if (const std::optional<Parting> parting = FirstParting(listed, *names_, before_->sections))
        return Refuse({parting->editorOnly ? Kind::Changed : Kind::Lost, parting->name});
    return true;
}

bool SaveReaderCheck::New(const std::string& path) {
    finding_.reset();
    if (!before_ || !names_) // asked without the view of the file as it was
        return Refuse({Kind::CannotRead, {}});
    const platform::IniViewPtr after = reader_.View(path);
    if (!after)
        return Refuse({Kind::CannotRead, {}});
    const std::vector<std::size_t> meant = names_->ListedAmong(edited_.SectionCount(), false);
    if (const std::optional<Parting> parting = FirstParting(meant, *names_, after->sections))
        return Refuse({parting->editorOnly ? Kind::Lost : Kind::Changed, parting->name});

    // An appended section that an earlier one of its name hides would be there without its values.
    const std::size_t parsed = edited_.ParsedCount();
    for (const std::size_t section : meant)
        if (section >= parsed && names_->Find(names_->Listed(section), false) != section)
            return Refuse({Kind::Changed, std::string(names_->Listed(section))});

    // The first view's entry of each section it listed.
    std::vector<const IniSectionView*> before(parsed, nullptr);
    const std::vector<std::size_t> listed = names_->ListedAmong(parsed, true);
    for (std::size_t j = 0; j < listed.size(); ++j)
        before[listed[j]] = &before_->sections[j];
    const bool utf8 = edited_.IsUtf8();
    for (const IniSectionView& seen : after->sections) {
        const std::optional<std::size_t> now = names_->Find(seen.name, false);
        if (!now) {
            if (seen.title || seen.local || seen.layer || seen.active)
                return Refuse({Kind::Changed, seen.name});
            continue;
        }
        const bool appended = *now >= parsed;
        const IniSectionView* const was = appended || names_->Find(seen.name, true) != now ? nullptr : before[*now];
        for (std::size_t k = 0; k < kKeys.size(); ++k) {
            const std::optional<std::string>& value = seen.*kFields[k];
            bool meantSo = true; // a section the first view never showed: its values are unknown here
            if (appended || (edited_.HasWrites(*now) && edited_.IsWritten(*now, kKeys[k]))) {
                const std::optional<std::string_view> written = edited_.ReadString(*now, kKeys[k]);
                meantSo = written ? value == platform::ValueAsRead(*written, utf8) : !value;
            } else if (was) {
                meantSo = was->*kFields[k] == value;
            }
            if (!meantSo)
                return Refuse({Kind::Changed, seen.name});
        }
    }
    return true;
}

bool CopyReaderCheck::New(const std::string& path) {
    finding_.reset();
    const platform::IniViewPtr copy = reader_.View(path);
    const platform::IniViewPtr source = copy ? reader_.View(source_) : nullptr;
    if (!copy || !source) {
        finding_ = ReaderFinding{Kind::CannotRead, {}};
        return false;
    }
    for (std::size_t i = 0; i < std::max(copy->sections.size(), source->sections.size()); ++i) {
        if (i == copy->sections.size()) {
            finding_ = ReaderFinding{Kind::Lost, source->sections[i].name};
            return false;
        }
        if (i == source->sections.size() || copy->sections[i] != source->sections[i]) {
            finding_ = ReaderFinding{Kind::Changed, copy->sections[i].name};
            return false;
        }
    }
    return true;
}
