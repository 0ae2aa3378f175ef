#include "scenery/Inifile.h"

#include "env/Language.h"
#include "platform/PathRules.h"
#include "platform/Text.h"

#include <cstdio>
#include <limits>
#include <span>

namespace {

const Texts kReadOnly{"読み取り専用ファイルです。上書きしてもよろしいですか？\n%s",
                      "This is read only file.May I update?\n%s"};

constexpr int kLastAreaNumber = 999;

EditResult Failed(EditFailure failure) {
    return {false, std::move(failure), {}};
}

// The places of the area sections that are still there, in file order.
std::vector<std::size_t> AreaSections(const fw::IniDocument& document) {
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < document.SectionCount(); ++i)
        if (!document.IsErased(i) && IsAreaSection(document.SectionName(i)))
            places.push_back(i);
    return places;
}

// The area identity: the section's Local value, empty when missing, compared with `local` (in the
// file's text) with ASCII letters folded.
bool HasLocal(const fw::IniDocument& document, std::size_t section, std::string_view local) {
    return platform::EqualsIgnoringAsciiCase(document.ReadString(section, "Local").value_or(""), local,
                                             document.LeadBytes());
}

// The section's layer, or the failure that ends the run.
std::optional<std::int32_t> LayerOf(const SceneryFile& file, std::size_t section, std::optional<EditFailure>& failure) {
    const std::string_view value = file.Document().ReadString(section, "Layer").value_or("");
    const auto layer = ConvertLayer(value);
    if (!layer)
        failure = EditFailure{EditFailure::What::BadLayer,
                              file.DisplayText(file.Document().SectionName(section)),
                              file.DisplayText(value),
                              {}};
    return layer;
}

std::string AreaName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "Area.%.3d", number); // exactly three digits for 1 to 999
    return name;
}

std::span<A_DATA> Entries(S_DATA* job) {
    return std::span(job->Data, static_cast<std::size_t>(job->Count));
}

} // namespace

SceneryFile::SceneryFile(platform::FileSystem& files, std::string path, std::string original)
    : files_(&files), path_(std::move(path)), original_(std::move(original)),
      document_(fw::IniDocument::Parse(original_, platform::IsLeadByte)) {}

SceneryFile::Opened SceneryFile::Open(platform::FileSystem& files, const std::string& path) {
    using What = EditFailure::What;
    const std::string shown = platform::AnsiToUtf8(path);
    platform::ReadResult read = files.ReadWholeFile(path);
    if (read.status == platform::ReadResult::Status::Missing)
        return {std::nullopt, EditFailure{What::NotFound, shown, {}, {}}};
    if (read.status == platform::ReadResult::Status::Failed)
        return {std::nullopt, EditFailure{What::CannotRead, shown, {}, std::move(read.error)}};
    const std::string_view bytes = read.bytes;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        return {std::nullopt, EditFailure{What::Utf16, shown, {}, {}}};
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        return {std::nullopt, EditFailure{What::HoldsNul, shown, std::to_string(nul), {}}};
    return {SceneryFile(files, path, std::move(read.bytes)), std::nullopt};
}

std::string SceneryFile::FileText(std::string_view ansi) const {
    return document_.IsUtf8() ? platform::AnsiToUtf8(ansi) : std::string(ansi);
}

std::string SceneryFile::DisplayText(std::string_view fileText) const {
    return document_.IsUtf8() ? std::string(fileText) : platform::AnsiToUtf8(fileText);
}

std::string BackupName(const std::string& path) {
    return (path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string()) + ".QZ_BAK";
}

bool IsAreaSection(std::string_view name) {
    return name.size() == 8 && platform::EqualsIgnoringAsciiCase(name.substr(0, 5), "Area.", platform::NoLeadBytes);
}

std::optional<int> AreaNumber(std::string_view name) {
    if (!IsAreaSection(name))
        return std::nullopt;
    const std::string_view field = name.substr(5);
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    if (i == field.size() || field[i] < '0' || field[i] > '9')
        return std::nullopt;
    int number = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        number = number * 10 + (field[i] - '0');
    return negative ? -number : number;
}

std::optional<std::int32_t> ConvertLayer(std::string_view value) {
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    int base = 10;
    bool negative = false;
    if (!value.empty() && value.front() == '$') {
        base = 16;
        value.remove_prefix(1);
    } else if (!value.empty() && (value.front() == 'x' || value.front() == 'X')) {
        base = 16;
        value.remove_prefix(1);
    } else if (value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        base = 16;
        value.remove_prefix(2);
    } else if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    if (value.empty())
        return std::nullopt;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (const char c : value) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > kLimit)
            return std::nullopt;
    }
    if (negative)
        magnitude = -magnitude;
    if (magnitude > std::numeric_limits<std::int32_t>::max() || magnitude < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

EditResult CheckScenery(S_DATA* job, const SceneryFile& file) {
    const fw::IniDocument& document = file.Document();
    const std::vector<std::size_t> areas = AreaSections(document);
    for (A_DATA& area : Entries(job)) {
        const std::string local = file.FileText(area.Local);
        area.Exist = false;
        for (const std::size_t section : areas)
            if (HasLocal(document, section, local))
                area.Exist = true;
    }
    return {};
}

EditResult AddScenery(S_DATA* job, SceneryFile& file) {
    fw::IniDocument& document = file.Document();
    EditResult result;
    for (const A_DATA& area : Entries(job)) {
        if (!area.Add)
            continue;
        // The file receives every entry with Add, also one that the area numbers leave out.
        file.MarkChanged();
        const std::string local = file.FileText(area.Local);
        bool matched = false;
        std::int64_t largestNumber = 0;
        std::int32_t largestLayer = 0;
        std::size_t largestLayerSection = 0;
        // Sections appended for earlier entries count too.
        for (const std::size_t section : AreaSections(document)) {
            if (const auto number = AreaNumber(document.SectionName(section)); number && *number > largestNumber)
                largestNumber = *number;
            std::optional<EditFailure> failure;
            const auto layer = LayerOf(file, section, failure);
            if (!layer)
                return Failed(std::move(*failure));
            if (*layer > largestLayer) {
                largestLayer = *layer;
                largestLayerSection = section;
            }
            if (HasLocal(document, section, local)) {
                document.WriteString(section, "Active", "TRUE");
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (largestNumber >= kLastAreaNumber) {
            result.notAdded.push_back(area.Title);
            continue;
        }
        if (largestLayer == std::numeric_limits<std::int32_t>::max()) // the next would not read back
            return Failed({EditFailure::What::NoLayerAbove,
                           file.DisplayText(document.SectionName(largestLayerSection)),
                           std::to_string(largestLayer),
                           {}});
        const std::size_t added = document.AppendSection(AreaName(static_cast<int>(largestNumber) + 1));
        document.WriteString(added, "Title", file.FileText(area.Title));
        document.WriteString(added, "Local", local);
        document.WriteString(added, "Active", area.Active);
        document.WriteString(added, "Layer", std::to_string(largestLayer + 1));
        document.WriteString(added, "Required", "FALSE");
        document.WriteString(added, "Remote", "");
    }
    return result;
}

EditResult DelScenery(S_DATA* job, SceneryFile& file) {
    fw::IniDocument& document = file.Document();
    for (const A_DATA& area : Entries(job)) {
        if (!area.Del)
            continue;
        const std::string local = file.FileText(area.Local);
        const std::vector<std::size_t> areas = AreaSections(document);
        std::optional<std::int32_t> removedLayer;
        std::optional<EditFailure> failure;
        for (const std::size_t section : areas) {
            if (!HasLocal(document, section, local))
                continue;
            removedLayer = LayerOf(file, section, failure);
            if (!removedLayer)
                return Failed(std::move(*failure));
            document.EraseSection(section);
            break;
        }
        if (!removedLayer)
            continue;
        file.MarkChanged();
        for (const std::size_t section : areas) {
            if (document.IsErased(section))
                continue;
            const auto layer = LayerOf(file, section, failure);
            if (!layer)
                return Failed(std::move(*failure));
            if (*layer > *removedLayer)
                document.WriteString(section, "Layer", std::to_string(*layer - 1));
        }
    }
    return {};
}

EditResult CommitScenery(SceneryFile& file, fw::Messages& messages) {
    using What = EditFailure::What;
    platform::FileSystem& files = file.Files();
    const std::string& path = file.Path();
    const std::string backup = BackupName(path);
    const auto attributes = files.GetAttributes(path);
    if (!attributes || (*attributes & platform::kAttrDirectory))
        return Failed({What::NotFound, platform::AnsiToUtf8(path), {}, {}});
    if (*attributes & platform::kAttrReadOnly) {
        if (!messages.Ask(FormatText(Tr(kReadOnly), platform::AnsiToUtf8(path)), Tr(kQuestionCaption)))
            return {false, std::nullopt, {}};
        // Archive alone: hidden and system go with the read-only bit.
        files.SetAttributes(path, platform::kAttrArchive);
    }
    // Whatever fails from here on puts back what this call changed.
    const auto undo = [&](EditFailure failure) {
        if (*attributes & platform::kAttrReadOnly)
            files.SetAttributes(path, *attributes);
        return Failed(std::move(failure));
    };

    platform::ReadResult previous = files.ReadWholeFile(backup);
    if (previous.status == platform::ReadResult::Status::Failed)
        return undo({What::CannotBackUp, platform::AnsiToUtf8(backup), {}, std::move(previous.error)});
    if (platform::WriteResult write = files.WriteWholeFile(backup, file.Original()); !write.ok)
        return undo({What::CannotBackUp, platform::AnsiToUtf8(backup), {}, std::move(write.error)});
    if (!file.Changed())
        return {};
    if (platform::WriteResult save = files.WriteWholeFile(path, file.Document().Serialize()); !save.ok) {
        if (previous.status == platform::ReadResult::Status::Ok)
            files.WriteWholeFile(backup, previous.bytes);
        else
            files.RemoveFile(backup);
        return undo({What::CannotSave, platform::AnsiToUtf8(path), {}, std::move(save.error)});
    }
    return {};
}
