#include "scenery/Inifile.h"

#include "env/Language.h"
#include "platform/PathRules.h"
#include "scenery/ReaderCheck.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <span>

namespace {

const Texts kReadOnly{"読み取り専用ファイルです。上書きしてもよろしいですか？\n%s",
                      "This is read only file.May I update?\n%s"};

constexpr int kLastAreaNumber = 999;

using What = EditFailure::What;

std::string AreaName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "Area.%.3d", number); // exactly three digits for 1 to 999
    return name;
}

// The offset of the first byte that does not belong to a well-formed UTF-8 character (no
// overlong forms, no surrogates, nothing above U+10FFFF), as Windows' own conversion rejects them.
std::optional<std::size_t> FirstNonUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        std::size_t length = 1;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
            return i;
        for (std::size_t k = 2; k < length; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
                return i;
        i += length;
    }
    return std::nullopt;
}

std::span<A_DATA> Entries(S_DATA* job) {
    return std::span(job->Data, static_cast<std::size_t>(job->Count));
}

} // namespace

// The area sections that are still there, in file order, with what the editor reads of each:
// read once for the try, and kept in step with the document by the editor calls.
class AreaView {
public:
    struct Area {
        std::size_t section;
        std::optional<int> number;
        std::optional<std::int32_t> layer; // the current value, as the editor calls change it
        std::string layerText;             // as read, for a message
        std::string local;
        bool gone = false;
    };

    explicit AreaView(const fw::IniDocument& document) {
        for (std::size_t i = 0; i < document.SectionCount(); ++i)
            if (!document.IsErased(i) && IsAreaSection(document.SectionName(i)))
                Add(document, i);
    }

    std::vector<Area>& List() { return list_; }
    // The first area still there whose identity, its Local value (empty when missing), equals
    // `local` (in the file's text) with ASCII letters folded; npos when none.
    std::size_t Find(const fw::IniDocument& document, std::string_view local) const {
        for (std::size_t i = 0; i < list_.size(); ++i)
            if (!list_[i].gone && list_[i].local.size() == local.size() &&
                platform::EqualsIgnoringAsciiCase(list_[i].local, local, document.LeadBytes()))
                return i;
        return npos;
    }
    // A section appended to the document.
    void Add(const fw::IniDocument& document, std::size_t section) {
        const std::string_view layerText = document.ReadString(section, "Layer").value_or("");
        list_.push_back({section, AreaNumber(document.SectionName(section)), ConvertLayer(layerText),
                         std::string(layerText), std::string(document.ReadString(section, "Local").value_or(""))});
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    std::vector<Area> list_;
};

namespace {

// The failure of an area whose Layer is no integer.
EditResult BadLayer(const SceneryFile& file, const AreaView::Area& area) {
    EditFailure failure = EditFailure::About(What::BadLayer, file.Path(), file.CodePage());
    failure.section = file.DisplayText(file.Document().SectionName(area.section));
    failure.layer = file.DisplayText(area.layerText);
    return EditResult::StoppedBy(std::move(failure));
}

} // namespace

SceneryFile::SceneryFile(platform::FileSystem& files, platform::CodePage codePage, std::string path,
                         std::string original)
    : files_(&files), codePage_(codePage), path_(std::move(path)), original_(std::move(original)),
      document_(fw::IniDocument::Parse(original_, codePage.Leads())), areas_(std::make_unique<AreaView>(document_)) {}

// Not noexcept: moving the document may allocate, and memory that runs out then must reach the
// run's box, not end the program.
SceneryFile::SceneryFile(SceneryFile&&) = default;
SceneryFile& SceneryFile::operator=(SceneryFile&&) = default;
SceneryFile::~SceneryFile() = default;

SceneryFile::Opened SceneryFile::Open(platform::FileSystem& files, const std::string& path,
                                      platform::CodePage codePage) {
    platform::ReadResult read = platform::ReadWholeFile(files, path);
    if (read.status == platform::ReadResult::Status::Missing)
        return {std::nullopt, EditFailure::About(What::NotFound, path, codePage)};
    if (read.status == platform::ReadResult::Status::Failed)
        return {std::nullopt, EditFailure::About(What::CannotRead, path, codePage, std::move(read.error))};
    const std::string_view bytes = read.bytes;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        return {std::nullopt, EditFailure::About(What::Utf16, path, codePage)};
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) {
        EditFailure failure = EditFailure::About(What::HoldsNul, path, codePage);
        failure.offset = nul;
        return {std::nullopt, std::move(failure)};
    }
    if (bytes.starts_with("\xEF\xBB\xBF"))
        if (const auto bad = FirstNonUtf8(bytes.substr(3))) {
            EditFailure failure = EditFailure::About(What::NotUtf8, path, codePage);
            failure.offset = *bad + 3;
            return {std::nullopt, std::move(failure)};
        }
    return {SceneryFile(files, codePage, path, std::move(read.bytes)), std::nullopt};
}

std::string SceneryFile::FileText(std::string_view ansi) const {
    return document_.IsUtf8() ? codePage_.AnsiToUtf8(ansi) : std::string(ansi);
}

std::string SceneryFile::DisplayText(std::string_view fileText) const {
    return document_.IsUtf8() ? std::string(fileText) : codePage_.AnsiToUtf8(fileText);
}

void CheckScenery(S_DATA* job, const SceneryFile& file) {
    for (A_DATA& area : Entries(job))
        area.Exist = file.areas_->Find(file.document_, file.FileText(area.Local)) != AreaView::npos;
}

// Each entry scans the area sections in order: their numbers and layers, until one is the entry's.
EditResult AddScenery(S_DATA* job, SceneryFile& file) {
    fw::IniDocument& document = file.document_;
    AreaView& areas = *file.areas_;
    std::vector<AreaView::Area>& list = areas.List();
    // The first area whose Layer is no integer ends every scan that reaches it; appended areas
    // have good layers.
    const auto firstBad =
        std::find_if(list.begin(), list.end(), [](const AreaView::Area& a) { return !a.gone && !a.layer; });
    const std::size_t bad = firstBad == list.end() ? AreaView::npos : static_cast<std::size_t>(firstBad - list.begin());
    std::vector<std::string> notAdded;
    for (const A_DATA& area : Entries(job)) {
        if (!area.Add)
            continue;
        // The file receives every entry with Add, also one that the area numbers leave out.
        file.changed_ = true;
        const std::string local = file.FileText(area.Local);
        const std::size_t match = areas.Find(document, local);
        if (bad != AreaView::npos && (match == AreaView::npos || bad <= match))
            return BadLayer(file, list[bad]);
        if (match != AreaView::npos) {
            document.WriteString(list[match].section, "Active", "TRUE");
            continue;
        }
        // No area is the entry's, so every one counts: the largest number, the largest layer.
        std::int64_t largestNumber = 0;
        std::int32_t largestLayer = 0;
        std::size_t largestLayerSection = 0;
        for (const AreaView::Area& a : list) {
            if (a.gone)
                continue;
            if (a.number && *a.number > largestNumber)
                largestNumber = *a.number;
            if (*a.layer > largestLayer) {
                largestLayer = *a.layer;
                largestLayerSection = a.section;
            }
        }
        if (largestNumber >= kLastAreaNumber) {
            notAdded.push_back(area.Title);
            continue;
        }
        if (largestLayer == std::numeric_limits<std::int32_t>::max()) { // the next would not read back
            EditFailure failure = EditFailure::About(What::NoLayerAbove, file.Path(), file.CodePage());
            failure.section = file.DisplayText(document.SectionName(largestLayerSection));
            failure.layer = std::to_string(largestLayer);
            return EditResult::StoppedBy(std::move(failure));
        }
        const std::size_t added = document.AppendSection(AreaName(static_cast<int>(largestNumber) + 1));
        document.WriteString(added, "Title", file.FileText(area.Title));
        document.WriteString(added, "Local", local);
        document.WriteString(added, "Active", area.Active);
        document.WriteString(added, "Layer", std::to_string(largestLayer + 1));
        document.WriteString(added, "Required", "FALSE");
        document.WriteString(added, "Remote", "");
        areas.Add(document, added);
    }
    return EditResult::Completed(std::move(notAdded));
}

// Each entry removes the first area that is its own, then every area above its layer moves down
// by one; the layers reach the document once, at the end.
EditResult DelScenery(S_DATA* job, SceneryFile& file) {
    fw::IniDocument& document = file.document_;
    AreaView& areas = *file.areas_;
    std::vector<AreaView::Area>& list = areas.List();
    std::vector<bool> moved(list.size(), false);
    for (const A_DATA& area : Entries(job)) {
        if (!area.Del)
            continue;
        const std::size_t match = areas.Find(document, file.FileText(area.Local));
        if (match == AreaView::npos)
            continue;
        if (!list[match].layer)
            return BadLayer(file, list[match]);
        const std::int32_t removed = *list[match].layer;
        document.EraseSection(list[match].section);
        list[match].gone = true;
        file.changed_ = true;
        for (std::size_t i = 0; i < list.size(); ++i) {
            AreaView::Area& other = list[i];
            if (other.gone)
                continue;
            if (!other.layer)
                return BadLayer(file, other);
            if (*other.layer > removed) {
                *other.layer -= 1;
                moved[i] = true;
            }
        }
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        if (moved[i] && !list[i].gone)
            document.WriteString(list[i].section, "Layer", std::to_string(*list[i].layer));
    return EditResult::Completed();
}

bool IsReadOnly(const SceneryFile& file) {
    const auto attributes = file.Files().GetAttributes(file.Path());
    return attributes && (*attributes & platform::kAttrReadOnly);
}

bool AskToOverwrite(const SceneryFile& file, fw::Messages& messages) {
    return messages.Ask(FormatText(Tr(kReadOnly), file.CodePage().AnsiToUtf8(file.Path())), Tr(kQuestionCaption));
}

CommitResult CommitScenery(const SceneryFile& file, bool liftReadOnly, platform::IniReader& reader) {
    using Outcome = platform::SaveResult::Outcome;
    const std::string& path = file.Path();
    const std::string backup = BackupName(path);
    // The new text is whole before any file is touched.
    std::optional<std::string> bytes;
    if (file.Changed())
        bytes = file.Document().Serialize();
    SaveReaderCheck check(reader, file.Document(), file.CodePage());
    const platform::SaveResult save =
        platform::SaveWithBackup(file.Files(), {path, file.Original(), bytes, backup, liftReadOnly, &check});
    if (save.outcome == Outcome::Saved)
        return CommitResult::Saved();
    if (save.outcome == Outcome::Changed && save.where.empty())
        return CommitResult::ChangedMeanwhile();
    EditFailure failure =
        save.outcome == Outcome::Changed ? EditFailure::About(What::ChangedMeanwhile, path, file.CodePage())
        : save.fault.kind == platform::FileFault::Kind::Refused ? RefusalOf(*check.Finding(), path, file.CodePage())
                                                                : FailureOf(save.fault, path, backup, file.CodePage());
    failure.where = save.where;
    return CommitResult::FailedWith(std::move(failure));
}
