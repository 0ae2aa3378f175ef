// Whole register and delete runs of the scenery buttons on arbitrary scenery.cfg contents, over the
// in-memory file system: either edition, a single-byte or the Japanese code page, scenery files for
// some areas, a read-only file and the answer to the question about it, old copies (some read-only),
// any one call to the file system failing as Windows documents it (ReplaceFile's half-way errors
// among them), and another program appending to scenery.cfg at any call or while a question is
// open. The property that makes a run safe: a run that ends with its completion box changed only
// what it meant to (the package's areas; the Layer of other areas, at most one lower per removed
// area) and kept the other program's change; a run that stops says "Nothing was changed." only
// when every file is as it was, and otherwise names every file that is not.
#include "env/Language.h"
#include "framework/Messages.h"
#include "fuzz/FuzzSupport.h"
#include "platform/posix/CodePage.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"
#include "tests/support/Areas.h"
#include "tests/support/FaultyFiles.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using test::IniModel;

const std::string kBox = "C:\\FS9";
const std::string kConfig = "C:\\FS9\\scenery.cfg";
const std::string kBackup = "C:\\FS9\\scenery.QZ_BAK";
const std::string kNewConfig = "C:\\FS9\\NewScenery.CFG";

// The answers: Yes to the button's question, the script's answers to the others, while which
// `whileAsking` may act. Every box is kept.
class Script : public fw::Messages {
public:
    Script(bool keepAfcad2, bool liftReadOnly, std::function<void()> whileAsking)
        : keepAfcad2_(keepAfcad2), liftReadOnly_(liftReadOnly), whileAsking_(std::move(whileAsking)) {}
    fw::MsgResult Show(fw::MsgKind kind, const std::string& text, const std::string&) override {
        boxes.push_back({kind, text});
        if (kind != fw::MsgKind::Question)
            return fw::MsgResult::Ok;
        if (boxes.size() == 1)
            return fw::MsgResult::Yes;
        if (whileAsking_)
            whileAsking_();
        const bool readOnlyQuestion = text.find(kConfig) != std::string::npos;
        return (readOnlyQuestion ? liftReadOnly_ : keepAfcad2_) ? fw::MsgResult::Yes : fw::MsgResult::No;
    }
    bool Completed() const { return !boxes.empty() && boxes.back().first == fw::MsgKind::Information; }
    bool Asked(const std::string& part) const {
        return std::any_of(boxes.begin(), boxes.end(), [&](const auto& box) {
            return box.first == fw::MsgKind::Question && box.second.find(part) != std::string::npos;
        });
    }
    std::vector<std::pair<fw::MsgKind, std::string>> boxes;

private:
    bool keepAfcad2_;
    bool liftReadOnly_;
    std::function<void()> whileAsking_;
};

const platform::FileError kReplaceErrors[] = {platform::FileError::UnableToRemoveReplaced,
                                              platform::FileError::UnableToMoveReplacement,
                                              platform::FileError::UnableToMoveReplacement2,
                                              platform::FileError::AccessDenied, platform::FileError::SharingViolation};
// What another program appends to scenery.cfg.
const std::string kForeign = "\r\n[Foreign]\r\nAdded=by another program\r\n";
// The same as every save writes it.
const std::string kForeignSection = "[Foreign]\r\nAdded=by another program\r\n";

bool IsArea(std::string_view name) {
    return name.size() == 8 && test::SameText(name.substr(0, 5), "Area.", test::NoLead);
}

// The oracle's own readers of what the editor orders areas by, written from the dialect's words
// rather than taken from the editor. An area's number: its last three characters as "%d" reads
// them (white space, a sign, the digits before anything else).
std::optional<std::int64_t> NumberOf(std::string_view name) {
    const std::string digits(name.substr(5));
    int number = 0;
    if (std::sscanf(digits.c_str(), "%d", &number) != 1)
        return std::nullopt;
    return number;
}

// A Layer value: blanks, then a hexadecimal number after "$", "x" or "0x", or a decimal one after
// an optional sign, and nothing else; within the 32-bit signed range.
std::optional<std::int64_t> LayerOf(std::string_view value) {
    value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
    int base = 10;
    bool negative = false;
    for (const std::string_view prefix : {"$", "x", "X", "0x", "0X"})
        if (base == 10 && value.starts_with(prefix)) {
            base = 16;
            value.remove_prefix(prefix.size());
        }
    if (base == 10 && (value.starts_with('+') || value.starts_with('-'))) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), magnitude, base);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || magnitude > (1ull << 31))
        return std::nullopt;
    const std::int64_t layer = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (layer > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return layer;
}

// Where the package lies, and the Local values its areas get there: the simulator folder itself
// (the catalogue's own folders), beside it, or beside it under a Japanese name whose second bytes
// are letters (ドラ is 83 68 83 89), which another add-on's ォラ (83 48 83 89) must not match.
// A file behind a UTF-8 mark holds the Japanese name in UTF-8.
struct Package {
    std::string folder;
    std::string localPrefix;
    std::string utf8LocalPrefix;
};
const Package kPackages[] = {{"C:\\FS9\\", "", ""}, {"C:\\Pkg", "..\\Pkg\\", "..\\Pkg\\"}};
const Package kJapanesePackage{"C:\\\x83\x68\x83\x89", "..\\\x83\x68\x83\x89\\", "..\\\xE3\x83\x89\xE3\x83\xA9\\"};

// A section of the package: an area section whose Local is one of the package's.
bool IsPackageArea(const IniModel& model, std::size_t section, std::span<const test::Area> areas,
                   const Package& package) {
    if (!IsArea(model.sections[section].name))
        return false;
    const std::string local = model.Read(section, "Local", "");
    return std::any_of(areas.begin(), areas.end(), [&](const test::Area& area) {
        return test::SameText(local, (model.mark ? package.utf8LocalPrefix : package.localPrefix) + area.folder,
                              model.isLead);
    });
}

// `after` is `before` but for the line "Layer=<n>" in place of its first Layer line, n at most
// `lower` below the old layer and not above it; other lines the same.
bool SameButLayer(const IniModel& beforeModel, std::size_t section, const IniModel& afterModel, std::size_t at,
                  std::size_t lower) {
    const std::vector<std::string>& before = beforeModel.sections[section].lines;
    const std::vector<std::string>& after = afterModel.sections[at].lines;
    if (before == after)
        return true;
    if (before.size() != after.size() || !IsArea(beforeModel.sections[section].name))
        return false;
    bool layerSeen = false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        if (layerSeen || !beforeModel.HoldsKey(before[i], "Layer") || after[i].rfind("Layer=", 0) != 0)
            return false;
        layerSeen = true;
        const auto old = LayerOf(before[i].substr(before[i].find('=') + 1));
        const auto now = LayerOf(after[i].substr(6));
        if (!old || !now || *now > *old || *old - *now > static_cast<std::int64_t>(lower))
            return false;
    }
    return true;
}

// Every section of the input that is not the package's is in the result, in order, with its lines
// (its layer at most one lower per removed area); the package's areas that are gone number at
// most the catalogue's rows; what follows is appended package areas only.
void ExpectOnlyMeantChanges(const IniModel& before, const IniModel& after, std::span<const test::Area> areas,
                            const Package& package) {
    const std::size_t rows = areas.size();
    // The sections of `before` found again, in order (a removed one is the package's); then the
    // layers, bounded by the count of removed areas.
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    std::size_t at = 0;
    std::size_t removed = 0;
    for (std::size_t i = 0; i < before.sections.size(); ++i) {
        if (at < after.sections.size() && after.sections[at].name == before.sections[i].name &&
            SameButLayer(before, i, after, at, rows)) {
            kept.emplace_back(i, at++);
            continue;
        }
        FUZZ_CHECK(IsPackageArea(before, i, areas, package)); // only the package's areas may go
        ++removed;
    }
    FUZZ_CHECK(removed <= rows);
    for (const auto& [i, j] : kept)
        FUZZ_CHECK(SameButLayer(before, i, after, j, removed));
    // Appended areas follow the largest area number and the largest layer of the areas kept.
    std::int64_t number = 0;
    std::int64_t layer = 0;
    for (const auto& [i, j] : kept) {
        if (!IsArea(after.sections[j].name))
            continue;
        if (const auto n = NumberOf(after.sections[j].name); n && *n > number)
            number = *n;
        if (const auto l = LayerOf(after.Read(j, "Layer", "")); l && *l > layer)
            layer = *l;
    }
    for (; at < after.sections.size(); ++at) {
        FUZZ_CHECK(IsPackageArea(after, at, areas, package));
        FUZZ_CHECK(NumberOf(after.sections[at].name) == ++number);
        FUZZ_CHECK(LayerOf(after.Read(at, "Layer", "")) == ++layer);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string original(reinterpret_cast<const char*>(data), size);
    fuzz::Choices choices(data, size);
    const SceneryEdition& edition = choices.Coin() ? kScenery2004 : kScenery2002;
    const std::span<const test::Area> areas = test::AreasOf(&edition == &kScenery2004 ? 2004 : 2002);
    Flag_Japanese = choices.Coin();
    const bool japanese = choices.Coin();
    const platform::CodePage codePage =
        japanese ? platform::posix::ShiftJisCodePage() : platform::posix::Utf8CodePage();
    const bool deleting = choices.Coin();
    const bool readOnly = choices.Below(6) == 0;
    const bool lift = choices.Coin();
    const Package& package = japanese && choices.Coin() ? kJapanesePackage : kPackages[choices.Below(2)];

    test::MemoryFiles memory{codePage};
    memory.Put(kConfig, original, readOnly ? platform::kAttrReadOnly | platform::kAttrArchive : platform::kAttrArchive);
    if (choices.Coin())
        memory.Put(kBackup, "old backup", choices.Below(4) == 0 ? platform::kAttrReadOnly : platform::kAttrArchive);
    if (choices.Coin())
        memory.Put(kNewConfig, "old copy", choices.Below(4) == 0 ? platform::kAttrReadOnly : platform::kAttrArchive);
    for (const test::Area& area : areas)
        if (choices.Below(4) != 0)
            memory.Put(package.folder + (package.folder.back() == '\\' ? "" : "\\") + area.folder +
                           "\\Scenery\\AREA.BGL",
                       "bgl");
    test::MemoryFiles::Snapshot start = memory.Files();
    const auto copyOf = [&memory](const std::string& path) {
        const test::MemoryFiles::File* file = memory.Get(path);
        return file ? std::optional<test::MemoryFiles::File>(*file) : std::nullopt;
    };
    const auto oldBackup = copyOf(kBackup);
    const auto oldCopy = copyOf(kNewConfig);
    // One call of the run fails, or none.
    test::FaultyFiles files(memory);
    files.failAt = choices.Below(3) == 0 ? 0 : static_cast<int>(choices.Below(40)) + 1;
    files.error = choices.Coin() ? platform::FileError::AccessDenied : platform::FileError::SharingViolation;
    files.replaceError = kReplaceErrors[choices.Below(std::size(kReplaceErrors))];
    // Another program appends a section to scenery.cfg before a call, or while a question is open
    // (the first is the button's own, which comes before the file is read).
    const std::string& input = original;
    const int changeAt = choices.Below(3) == 0 ? static_cast<int>(choices.Below(40)) + 1 : 0;
    const bool renaming = choices.Coin();
    bool changed = false;
    std::string foreign; // what the other program wrote
    const auto change = [&] {
        if (changed || !memory.Get(kConfig))
            return;
        const std::string bytes = memory.Get(kConfig)->bytes + kForeign;
        changed =
            (renaming ? memory.ReplaceAsAnotherProgram(kConfig, bytes) : memory.WriteAsAnotherProgram(kConfig, bytes))
                .ok();
        if (changed)
            foreign = bytes;
    };
    files.beforeCall = [&](int call, const std::string&) {
        if (call == changeAt)
            change();
    };
    const bool changeWhileAsking = changeAt == 0 && choices.Below(4) == 0;

    Script script(choices.Coin(), lift, changeWhileAsking ? std::function<void()>(change) : nullptr);
    platform::IniReaderModel reader(files, codePage);
    if (deleting)
        SceneryDelButton(edition, kBox, package.folder, script, files, reader, codePage);
    else
        SceneryAddButton(edition, kBox, package.folder, script, files, reader, codePage);

    FUZZ_CHECK(!script.boxes.empty());
    const auto startsWith = [&script](fw::MsgKind kind, const char* ja, const char* en) {
        return std::any_of(script.boxes.begin(), script.boxes.end(), [&](const auto& box) {
            return box.first == kind && box.second.rfind(Flag_Japanese ? ja : en, 0) == 0;
        });
    };
    const bool completed = script.Completed();
    const bool copyFailed = startsWith(fw::MsgKind::Error, "scenery.cfg は更新済み", "\"scenery.cfg\" is up to date");
    const bool ranOut = startsWith(fw::MsgKind::Warning, "エリア番号に空きがない", "No free area number");
    const bool nothingToRegister =
        startsWith(fw::MsgKind::Warning, "シーナリーライブラリに登録される", "There are no scerery");
    // The model of Windows' reader, which judges every save, never reads one otherwise than the
    // editor meant it (only a file another program put in place may make it look so).
    FUZZ_CHECK(changed || std::none_of(script.boxes.begin(), script.boxes.end(), [](const auto& box) {
                   return box.second.find(Flag_Japanese ? "Windows の INI ファイルの読み方では"
                                                        : "Read as Windows reads INI files") != std::string::npos;
               }));
    // The other program's change is never lost: it is in scenery.cfg, or in a file that the box
    // names.
    if (changed) {
        const test::MemoryFiles::File* now = memory.Get(kConfig);
        bool kept = now && now->bytes.find(kForeignSection) != std::string::npos;
        for (const auto& [key, file] : memory.Files())
            kept = kept || (file.bytes.find(kForeignSection) != std::string::npos &&
                            test::FoldAscii(script.boxes.back().second).find("\"" + key + "\"") != std::string::npos);
        FUZZ_CHECK(kept);
    }
    if (!completed && !copyFailed && !ranOut) {
        const std::string& last = script.boxes.back().second;
        const bool nothingChanged =
            last.find(Flag_Japanese ? "何も変更していません。" : "Nothing was changed.") != std::string::npos;
        const test::MemoryFiles::Snapshot now = memory.Files();
        const std::string config = test::FoldAscii(kConfig);
        if (nothingChanged || script.boxes.back().first != fw::MsgKind::Error) {
            // scenery.cfg holds exactly what the other program wrote, if it wrote; the rest is as it was.
            if (changed) {
                FUZZ_CHECK(now.count(config) && now.at(config).bytes == foreign);
                start[config] = now.at(config);
            }
            FUZZ_CHECK(now == start);
            return 0;
        }
        // Every file that is not as it was is named in the box, but FS2004's copy, which follows a
        // scenery.cfg that the run left with other contents.
        const std::string copy = test::FoldAscii(kNewConfig);
        const bool followed =
            last.find(Flag_Japanese ? "新しい内容のまま" : "holds the new contents") != std::string::npos ||
            last.find(Flag_Japanese ? "保存の後で他のプログラムによって変更"
                                    : "changed by another program after it was saved") != std::string::npos;
        if (followed && edition.SaveNewScenery && now.count(copy))
            FUZZ_CHECK(now.count(config) && now.at(copy).bytes == now.at(config).bytes);
        for (const test::MemoryFiles::Snapshot* snapshot :
             {static_cast<const test::MemoryFiles::Snapshot*>(&start), &now})
            for (const auto& [key, file] : *snapshot)
                if (!(start.count(key) && now.count(key) && start.at(key) == now.at(key)) &&
                    !(followed && key == copy) && !(changed && key == config))
                    FUZZ_CHECK(test::FoldAscii(last).find("\"" + key + "\"") != std::string::npos);
        return 0;
    }
    if (changed)
        return 0; // the run's own result is judged on inputs without another program

    // The run went through: nothing it had to refuse or was told not to do.
    const bool refused = input.substr(0, 2) == "\xFF\xFE" || input.substr(0, 2) == "\xFE\xFF" ||
                         input.find('\0') != std::string::npos ||
                         (input.starts_with("\xEF\xBB\xBF") && !fuzz::IsUtf8(std::string_view(input).substr(3)));
    FUZZ_CHECK(nothingToRegister || !refused);
    FUZZ_CHECK(!script.Asked(kConfig) || lift);
    // scenery.cfg is whole and changed only as meant.
    const std::string& after = memory.Get(kConfig)->bytes;
    if (nothingToRegister) {
        FUZZ_CHECK(after == input && copyOf(kBackup) == oldBackup);
    } else {
        const auto isLead = japanese ? test::ShiftJisLead : test::NoLead;
        const IniModel saved = IniModel::Parse(after, isLead);
        FUZZ_CHECK(after == input || saved.Serialize() == after);
        ExpectOnlyMeantChanges(IniModel::Parse(input, isLead), saved, areas, package);
        // The backup holds the file as it was, and the read-only mark is lifted.
        FUZZ_CHECK(memory.Get(kBackup) && memory.Get(kBackup)->bytes == input);
        FUZZ_CHECK((memory.Get(kConfig)->attributes & platform::kAttrReadOnly) == 0);
    }
    // FS2004 leaves a copy of every saved file, also before the warning that no area number is
    // left; a copy that failed stays as it was, or the box says where it is.
    if (edition.SaveNewScenery && !copyFailed && (completed || ranOut))
        FUZZ_CHECK(memory.Get(kNewConfig) && memory.Get(kNewConfig)->bytes == after);
    else if (copyFailed)
        FUZZ_CHECK(copyOf(kNewConfig) == oldCopy ||
                   script.boxes.back().second.find(codePage.AnsiToUtf8(kNewConfig) + "\" ") != std::string::npos);
    else
        FUZZ_CHECK(copyOf(kNewConfig) == oldCopy);
    return 0;
}
