#include "scenery/ReaderCheck.h"

#include "platform/PathRules.h"
#include "scenery/Inifile.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

using platform::IniSectionView;
using Kind = ReaderFinding::Kind;

constexpr std::array<const char*, 4> kKeys{"Title", "Local", "Layer", "Active"};
constexpr std::array<std::optional<std::string> IniSectionView::*, 4> kFields{
    &IniSectionView::title, &IniSectionView::local, &IniSectionView::layer, &IniSectionView::active};
constexpr std::size_t kLayer = 2;

bool SameValues(const IniSectionView& a, const IniSectionView& b) {
    return a.title == b.title && a.local == b.local && a.layer == b.layer && a.active == b.active;
}

// Listed names grouped as the reader's lookups take them: ASCII letters folded, a double-byte
// character of the code page exactly. Each group's first member is what every name of it finds.
class FirstOfName {
public:
    FirstOfName(std::size_t size, platform::LeadBytes leads) : first_(size, Hash{}, Equal{leads}) {}
    // Adds `name` at `at`; true when it is the first of its group.
    bool Add(std::string_view name, std::size_t at) { return first_.try_emplace(name, at).second; }
    std::size_t Find(std::string_view name) const {
        const auto found = first_.find(name);
        return found == first_.end() ? static_cast<std::size_t>(-1) : found->second;
    }

private:
    struct Hash {
        std::size_t operator()(std::string_view s) const { return platform::HashIgnoringAsciiCase(s); }
    };
    struct Equal {
        bool operator()(std::string_view a, std::string_view b) const {
            return platform::EqualsIgnoringAsciiCase(a, b, leads);
        }
        platform::LeadBytes leads;
    };
    std::unordered_map<std::string_view, std::size_t, Hash, Equal> first_;
};

// Where the names meant and the names the reader lists first part: the name only the run meant
// there (`lost`) or only the reader lists. nullopt when they agree.
std::optional<ReaderFinding> FirstParting(const std::vector<std::string_view>& meant,
                                          const std::vector<IniSectionView>& seen) {
    for (std::size_t i = 0; i < std::max(meant.size(), seen.size()); ++i) {
        if (i == seen.size())
            return ReaderFinding{Kind::Lost, std::string(meant[i])};
        if (i == meant.size())
            return ReaderFinding{Kind::Changed, seen[i].name};
        if (meant[i] == seen[i].name)
            continue;
        // The reader's name is the odd one unless the run meant it further on.
        for (std::size_t j = i + 1; j < meant.size(); ++j)
            if (meant[j] == seen[i].name)
                return ReaderFinding{Kind::Lost, std::string(meant[i])};
        return ReaderFinding{Kind::Changed, seen[i].name};
    }
    return std::nullopt;
}

} // namespace

SaveReaderCheck::SaveReaderCheck(platform::IniReader& reader, const fw::IniDocument& edited,
                                 platform::CodePage codePage)
    : reader_(reader), edited_(edited), codePage_(codePage) {}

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
    const std::vector<IniSectionView>& entries = before_->sections;

    // Each section is the reader's entry of its name and rank: the k-th section listed under a
    // name, the k-th entry of that name.
    const std::size_t count = edited_.SectionCount(), parsed = edited_.ParsedCount();
    listed_.assign(count, {});
    for (std::size_t i = 0; i < count; ++i)
        listed_[i] = platform::GivenBack(edited_.SectionName(i), edited_.IsUtf8(), codePage_);
    std::unordered_map<std::string_view, std::vector<std::size_t>> entriesNamed;
    for (std::size_t j = entries.size(); j-- > 0;)
        entriesNamed[entries[j].name].push_back(j); // last first: the next to give is at the back
    entryOf_.assign(parsed, kNone);
    sectionOf_.assign(entries.size(), kNone);
    for (std::size_t i = 0; i < parsed; ++i) {
        const auto named = entriesNamed.find(listed_[i]);
        if (listed_[i].empty() || named == entriesNamed.end() || named->second.empty())
            continue;
        entryOf_[i] = named->second.back();
        sectionOf_[entryOf_[i]] = i;
        named->second.pop_back();
    }
    return DecisionsStand();
}

bool SaveReaderCheck::DecisionsStand() {
    // The area sections that the reader shows (each the first of its name): the editor matched
    // them by their Local and placed and moved layers by their Layer.
    const std::vector<IniSectionView>& entries = before_->sections;
    FirstOfName first(entries.size(), codePage_.Leads());
    const bool utf8 = edited_.IsUtf8();
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const std::size_t section = sectionOf_[j];
        if (!first.Add(entries[j].name, j) || section == kNone || !IsAreaSection(edited_.SectionName(section)))
            continue;
        const std::string_view local = edited_.ReadParsedString(section, "Local").value_or("");
        const std::string seenLocal = entries[j].local.value_or("");
        // Read as the reader reads a value: blanks and quotes around a Local that kept the editor
        // from matching it give a second area of that folder, not a wrong one.
        const bool sameLocal = platform::ValueAsRead(local, utf8, codePage_) == seenLocal ||
                               platform::ValueAsRead(local, false, codePage_) == seenLocal;
        // A layer that is no integer to the editor stops every run that reaches it: it decides nothing.
        const std::optional<std::int32_t> layer = ConvertLayer(edited_.ReadParsedString(section, "Layer").value_or(""));
        const bool sameLayer = !layer || layer == ConvertLayer(entries[j].layer.value_or(""));
        if (!sameLocal || !sameLayer)
            return Refuse({Kind::Changed, entries[j].name});
    }
    return true;
}

bool SaveReaderCheck::New(const std::string& path) {
    finding_.reset();
    if (!before_) // asked without the view of the file as it was
        return Refuse({Kind::CannotRead, {}});
    const platform::IniViewPtr after = reader_.View(path);
    if (!after)
        return Refuse({Kind::CannotRead, {}});
    const std::vector<IniSectionView>& entries = before_->sections;
    const std::size_t count = edited_.SectionCount(), parsed = edited_.ParsedCount();

    // What the run meant the reader to list: its entries less the removed sections', then the
    // appended sections, each with its entry or its section.
    struct Meant {
        std::size_t entry = kNone;   // in the first view
        std::size_t section = kNone; // in the document
    };
    std::vector<Meant> meant;
    std::vector<std::string_view> meantNames;
    meant.reserve(entries.size() + count - parsed);
    for (std::size_t j = 0; j < entries.size(); ++j)
        if (sectionOf_[j] == kNone || !edited_.IsErased(sectionOf_[j])) {
            meant.push_back({j, sectionOf_[j]});
            meantNames.push_back(entries[j].name);
        }
    for (std::size_t i = parsed; i < count; ++i)
        if (!edited_.IsErased(i) && !listed_[i].empty()) {
            meant.push_back({kNone, i});
            meantNames.push_back(listed_[i]);
        }
    if (std::optional<ReaderFinding> parting = FirstParting(meantNames, after->sections))
        return Refuse(std::move(*parting));

    // The names the run touched, and the first of each name before and now.
    const platform::LeadBytes leads = codePage_.Leads();
    FirstOfName touched(count, leads), firstBefore(entries.size(), leads), firstNow(meant.size(), leads);
    for (std::size_t i = 0; i < count; ++i)
        if (i >= parsed ? !edited_.IsErased(i) : (edited_.IsErased(i) ? entryOf_[i] != kNone : edited_.HasWrites(i)))
            touched.Add(listed_[i], i);
    for (std::size_t j = 0; j < entries.size(); ++j)
        firstBefore.Add(entries[j].name, j);
    for (std::size_t k = 0; k < meant.size(); ++k)
        firstNow.Add(meantNames[k], k);

    // What the run wrote must be where the reader reads it (a layer moved out of its sight aside).
    std::vector<std::size_t> meantAt(count, kNone);
    for (std::size_t k = 0; k < meant.size(); ++k)
        if (meant[k].section != kNone)
            meantAt[meant[k].section] = k;
    for (std::size_t i = 0; i < count; ++i) {
        if (edited_.IsErased(i) || !edited_.HasWrites(i))
            continue;
        if (meantAt[i] != kNone && firstNow.Find(meantNames[meantAt[i]]) == meantAt[i])
            continue;
        const bool appended = i >= parsed;
        for (std::size_t key = 0; key < kKeys.size(); ++key)
            if (key != kLayer && (appended || edited_.IsWritten(i, kKeys[key])))
                return Refuse({Kind::Changed, listed_[i]});
    }

    const bool utf8 = edited_.IsUtf8();
    for (std::size_t k = 0; k < meant.size(); ++k) {
        const IniSectionView& seen = after->sections[k];
        if (touched.Find(seen.name) == kNone) { // as it was
            if (!SameValues(seen, entries[meant[k].entry]))
                return Refuse({Kind::Changed, seen.name});
            continue;
        }
        const Meant& found = meant[firstNow.Find(seen.name)];
        const bool appended = found.entry == kNone;
        const bool wasFirst = !appended && firstBefore.Find(seen.name) == found.entry;
        for (std::size_t key = 0; key < kKeys.size(); ++key) {
            const std::optional<std::string>& value = seen.*kFields[key];
            bool meantSo = true; // the keys of a section the first view never showed are unknown
            if (found.section != kNone && (appended || edited_.IsWritten(found.section, kKeys[key]))) {
                const std::optional<std::string_view> written = edited_.ReadString(found.section, kKeys[key]);
                meantSo = written ? value == platform::ValueAsRead(*written, utf8, codePage_) : !value;
            } else if (wasFirst) {
                meantSo = entries[found.entry].*kFields[key] == value;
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
