#include "scenery/Procedures.h"

#include "env/Language.h"
#include "platform/SafeWrite.h"
#include "platform/Text.h"
#include "scenery/Inifile.h"
#include "scenery/ReaderCheck.h"
#include "ui/PathCheck.h"
#include "ui/Selectfolder.h"

#include <algorithm>
#include <functional>
#include <new>
#include <optional>

namespace {

const Texts kRegisterQuestion{"シーナリーライブラリの登録を行ってもよろしいですか？",
                              "May I register the scenery library?"};
const Texts kRegisterDone{"シーナリーライブラリの登録が完了しました。",
                          "Registering the scerery library was completed."};
const Texts kDeleteQuestion{"シーナリーライブラリの削除を行ってもよろしいですか？",
                            "May I delete the scenery from your scenery library?"};
const Texts kDeleteDone{"シーナリーライブラリの削除が完了しました。",
                        "Deletion from the scenery library was completed."};
const Texts kConfigMissing{"scenery.cfg が存在しません。\n処理を中止します。",
                           "There are no \"scenery.cfg\".\nThe process will be stopped."};
const Texts kNothingToRegister{"シーナリーライブラリに登録されるシーナリーはありませんでした。",
                               "There are no scerery to register the scenery library."};
const Texts kKeepAfcad2{"シーナリーエリア \"Vellmora - AFCAD2\" は残したままでよろしいですか？\n"
                        "（本製品以外のAmbrelloシリーズをご使用される場合：\"はい\"を選択）",
                        "Do you save the scenery area \"Vellmora - AFCAD2\"?\n(If you keep using other \"Ambrello\" "
                        "series,you have to choose \"Yes\".)"};
const Texts kUpdateFailed{"scenery.cfg の更新中にエラーが発生しました。\n%s\n処理を中止します。",
                          "An error occurred while updating \"scenery.cfg\".\n%s\nThe process will be stopped."};
const Texts kNoFreeNumber{"エリア番号に空きがないため、次のシーナリーエリアを登録できませんでした。\n%s",
                          "No free area number is left in \"scenery.cfg\" (Area.999 is in use).\nThese areas were not "
                          "registered:\n%s"};
const Texts kNewSceneryFailed{
    "scenery.cfg は更新済みですが、そのコピー NewScenery.CFG を書き込めませんでした。\n%s\n%s",
    "\"scenery.cfg\" is up to date, but its copy \"NewScenery.CFG\" could not be written.\n%s\n%s"};
const Texts kStaleNewScenery{
    "シミュレータは次の起動時に scenery.cfg を古い NewScenery.CFG で置き換えてしまいます。原因を取り除いて"
    "もう一度実行するか、NewScenery.CFG を削除して下さい。",
    "At its next start the simulator would replace \"scenery.cfg\" with the old \"NewScenery.CFG\": remove the "
    "cause and run again, or delete \"NewScenery.CFG\"."};
const Texts kRunAgain{"原因を取り除いてもう一度実行して下さい。", "Remove the cause and run again."};

// The middle line of the update-error box: the fact of the failure, then where the files are.
const Texts kNotFound{"\"%s\" が見つかりません。", "\"%s\" is not there."};
const Texts kHoldsNul{"\"%s\" の %s バイト目に NUL 文字があるため、内容を失わずに書き直すことができません。",
                      "\"%s\" holds a NUL byte (at byte %s), so it cannot be rewritten without loss."};
const Texts kUtf16{"\"%s\" は Unicode (UTF-16) で保存されているため、内容を失わずに書き直すことができません。"
                   "メモ帳の「名前を付けて保存」で文字コードを「ANSI」にして保存し直してから、もう一度実行して下さい。",
                   "\"%s\" is saved as Unicode (UTF-16), so it cannot be rewritten without loss. Save it as ANSI "
                   "text (Notepad: Save As, Encoding \"ANSI\") and run again."};
const Texts kNotUtf8{
    "\"%s\" は UTF-8 の印 (BOM) で始まりますが、%s バイト目に UTF-8 ではないバイトがあるため、内容を失わずに"
    "書き直すことができません。",
    "\"%s\" starts with the UTF-8 byte-order mark but holds bytes that are not UTF-8 (at byte %s), "
    "so it cannot be rewritten without loss."};
const Texts kInterrupted{"前回の \"%s\" の保存が途中で終わったため、このファイルは壊れている可能性があります。",
                         "The last save of \"%s\" was interrupted, so the file may be damaged."};
const Texts kInterruptedCopy{
    "保存前の内容は \"%s\" にあります。これを \"%s\" にコピーするか、\"%s\" がこのままでよければ \"%s\" を"
    "削除してから、もう一度実行して下さい。",
    " The file as it was before that save is \"%s\": copy it to \"%s\", or, if \"%s\" is as you want it, delete "
    "\"%s\"; then run again."};
const Texts kInterruptedNoCopy{"\"%s\" がこのままでよければ \"%s\" を削除してから、もう一度実行して下さい。",
                               " If \"%s\" is as you want it, delete \"%s\"; then run again."};
const Texts kBadLayer{"[%s] の \"Layer\" の値が整数ではありません: \"%s\"",
                      "[%s] has a \"Layer\" value that is not an integer: \"%s\""};
const Texts kNoLayerAbove{
    "[%s] の \"Layer\" の値が最大のため、その上に新しいエリアを置けません: \"%s\"",
    "[%s] has the largest possible \"Layer\" value, so no new area can be placed above it: \"%s\""};
const Texts kCannotBackUp{"バックアップ \"%s\" を書き込めません: %s", "Cannot write the backup copy \"%s\": %s"};
const Texts kCannotSave{"\"%s\" を保存できません: %s", "Cannot save \"%s\": %s"};
const Texts kLeftBehind{
    "\"%s\" "
    "は途中で終わった保存が残したもので、元のファイルの内容かもしれません。別の場所に移すか、不要なら削除してから、"
    "もう一度実行して下さい。",
    "\"%s\" was left by a save that did not end and may hold the file as it was: move it elsewhere, or delete it "
    "if you do not need it, then run again."};
const Texts kChangedMeanwhile{"処理の途中で \"%s\" が他のプログラムによって変更されました。",
                              "\"%s\" was changed by another program while this run went on."};
const Texts kKeptChanging{"\"%s\" が他のプログラムによって何度も変更されています。そのプログラムを終了してから、"
                          "もう一度実行して下さい。",
                          "\"%s\" was changed by another program again and again. Close that program, then run "
                          "again."};
const Texts kReaderCannotRead{"Windows の INI ファイルの読み取りで \"%s\" を読めませんでした。",
                              "Windows' INI file reader could not read \"%s\"."};
const Texts kReaderLost{"Windows の INI ファイルの読み方では、\"%s\" のセクション [%s] が失われるところでした。",
                        "Read as Windows reads INI files, \"%s\" would have lost the section [%s]."};
const Texts kReaderChanged{
    "Windows の INI ファイルの読み方では、\"%s\" のセクション [%s] がこの処理の意図と違って読まれるところでした。",
    "Read as Windows reads INI files, \"%s\" would have shown its section [%s] other than this run meant."};
const Texts kOutOfMemory{"メモリが足りません。", "There is not enough memory."};
const Texts kLeftAside{"。途中で終わった保存の前の内容が \"%s\" にあります。その名前を scenery.cfg に戻して下さい。",
                       " The file as it was before a save that was cut short is \"%s\": rename it to \"scenery.cfg\"."};
const Texts kDoneCaption{"完了", "Completed"};
const Texts kStopCaption{"中止", "Error"};

// How often a run starts over when another program changes scenery.cfg while it goes on.
constexpr int kTries = 3;

// What a failure of the editor is, in words.
std::string FactOf(const EditFailure& failure) {
    using What = EditFailure::What;
    switch (failure.what) {
    case What::NotFound:
        return FormatText(Tr(kNotFound), failure.file);
    case What::CannotRead:
        return FormatText(Tr(kCannotRead), {failure.file, failure.reason});
    case What::CannotWrite:
        return FormatText(Tr(kCannotWrite), {failure.file, failure.reason});
    case What::HoldsNul:
        // The Japanese words count the bytes from 1, the English ones give the offset.
        return FormatText(Tr(kHoldsNul), {failure.file, std::to_string(failure.offset + (Flag_Japanese ? 1 : 0))});
    case What::Utf16:
        return FormatText(Tr(kUtf16), failure.file);
    case What::NotUtf8:
        return FormatText(Tr(kNotUtf8), {failure.file, std::to_string(failure.offset + (Flag_Japanese ? 1 : 0))});
    case What::Interrupted:
        return FormatText(Tr(kInterrupted), failure.file) +
               (failure.copy.empty()
                    ? FormatText(Tr(kInterruptedNoCopy), {failure.file, failure.marker})
                    : FormatText(Tr(kInterruptedCopy), {failure.copy, failure.file, failure.file, failure.marker}));
    case What::BadLayer:
        return FormatText(Tr(kBadLayer), {failure.section, failure.layer});
    case What::NoLayerAbove:
        return FormatText(Tr(kNoLayerAbove), {failure.section, failure.layer});
    case What::CannotBackUp:
        return FormatText(Tr(kCannotBackUp), {failure.file, failure.reason});
    case What::CannotSave:
        return FormatText(Tr(kCannotSave), {failure.file, failure.reason});
    case What::LeftBehind:
        return FormatText(Tr(kLeftBehind), failure.file);
    case What::ChangedMeanwhile:
        return FormatText(Tr(kChangedMeanwhile), failure.file);
    case What::KeptChanging:
        return FormatText(Tr(kKeptChanging), failure.file);
    case What::ReaderCannotRead:
        return FormatText(Tr(kReaderCannotRead), failure.file);
    case What::ReaderLost:
        return FormatText(Tr(kReaderLost), {failure.file, failure.section});
    case What::ReaderChanged:
        return FormatText(Tr(kReaderChanged), {failure.file, failure.section});
    }
    return {};
}

void ShowUpdateError(const std::string& line, fw::Messages& messages) {
    messages.Show(fw::MsgKind::Error, FormatText(Tr(kUpdateFailed), line), Tr(kErrorCaption));
}

void ShowFailure(const EditFailure& failure, fw::Messages& messages) {
    ShowUpdateError(WithWhereabouts(FactOf(failure), failure.where), messages);
}

// What both procedures start from: the run's paths and its existing scenery.cfg, with one work
// list entry per catalogue row; nullopt after the error box otherwise.
std::optional<RunPaths> BeginRun(const SceneryEdition& edition, const std::string& boxText,
                                 const std::string& addonPath, fw::Messages& messages, platform::FileSystem& files) {
    std::optional<RunPaths> paths = MakeRunPaths(edition, boxText, addonPath, messages);
    if (!paths)
        return std::nullopt;
    if (!platform::FileExists(files, paths->config)) {
        std::string line = FormatText(Tr(kFolderSearched), platform::AnsiToUtf8(paths->areas.simulatorFolder));
        // A save cut short in the moment of the replace left the file under its work name.
        if (const std::string old = platform::ReplacedNameFor(paths->config); platform::FileExists(files, old))
            line += FormatText(Tr(kLeftAside), platform::AnsiToUtf8(old));
        messages.Show(fw::MsgKind::Error, Tr(kConfigMissing) + ("\n" + line), Tr(kStopCaption));
        return std::nullopt;
    }
    if (const std::optional<EditFailure> interrupted = CheckLastSave(files, paths->config)) {
        ShowFailure(*interrupted, messages);
        return std::nullopt;
    }
    AreaList.resize(edition.AreaCatalogue.size());
    SceneryJob.FileName = paths->config;
    SceneryJob.Count = static_cast<std::int32_t>(AreaList.size());
    SceneryJob.Data = AreaList.data();
    return paths;
}

// Marks the listed areas of the loaded file and decides what to add and remove; false when the
// user stopped the run.
using Plan = std::function<bool(const SceneryFile&)>;

// A run of the editor over scenery.cfg once the work list is filled. Each try loads the file,
// plans, asks the read-only question before the first change, makes the removals (and, when
// `adding`, the additions) in memory and saves once. A try that finds the file changed by another
// program since it was loaded starts over from the new file, keeping the user's answers. The
// titles that found no free area number when the file was saved; nullopt when the run stopped,
// after its box. A commit that fails but leaves scenery.cfg other than it was read has FS2004's
// copy refreshed (`refreshCopy`) before its box, as a save has.
std::optional<std::vector<std::string>> EditAndSave(const std::string& config, bool adding, const Plan& plan,
                                                    const std::function<void()>& refreshCopy, fw::Messages& messages,
                                                    platform::FileSystem& files, platform::IniReader& reader) {
    bool overwriteAgreed = false;
    for (int attempt = 1;; ++attempt) {
        SceneryFile::Opened opened = SceneryFile::Open(files, config);
        if (opened.failure) {
            ShowFailure(*opened.failure, messages);
            return std::nullopt;
        }
        SceneryFile& file = *opened.file;
        if (!plan(file))
            return std::nullopt;
        if (!overwriteAgreed && IsReadOnly(file)) {
            if (!AskToOverwrite(file, messages))
                return std::nullopt;
            overwriteAgreed = true;
        }
        const EditResult removed = DelScenery(&SceneryJob, file);
        const EditResult added = removed.done && adding ? AddScenery(&SceneryJob, file) : EditResult{};
        for (const EditResult* edit : {&removed, &added})
            if (edit->failure) {
                ShowFailure(*edit->failure, messages);
                return std::nullopt;
            }
        const CommitResult commit = CommitScenery(file, overwriteAgreed, reader);
        if (commit.outcome == CommitResult::Outcome::Saved)
            return added.notAdded;
        if (commit.outcome == CommitResult::Outcome::Failed) {
            using What = platform::Whereabouts::What;
            const auto& where = commit.failure->where;
            if (refreshCopy && std::any_of(where.begin(), where.end(), [](const platform::Whereabouts& w) {
                    return w.what == What::NotPutBack || w.what == What::ChangedAfterSave;
                }))
                refreshCopy();
            ShowFailure(*commit.failure, messages);
            return std::nullopt;
        }
        if (attempt == kTries) {
            ShowFailure(EditFailure(EditFailure::What::KeptChanging, platform::AnsiToUtf8(config)), messages);
            return std::nullopt;
        }
    }
}

// The same, for a file too large for the memory of this 32-bit process: before the commit nothing
// is touched, and the commit puts back what it changed.
std::optional<std::vector<std::string>> EditAndSaveGuarded(const std::string& config, bool adding, const Plan& plan,
                                                           const std::function<void()>& refreshCopy,
                                                           fw::Messages& messages, platform::FileSystem& files,
                                                           platform::IniReader& reader) {
    try {
        return EditAndSave(config, adding, plan, refreshCopy, messages, files, reader);
    } catch (const std::bad_alloc&) {
        ShowUpdateError(WithWhereabouts(Tr(kOutOfMemory), {}), messages);
        return std::nullopt;
    }
}

// FS2004's copy of scenery.cfg made anew, for an edition that has one.
std::function<void()> RefreshCopy(const SceneryEdition& edition, const std::string& boxText,
                                  const std::string& addonPath, fw::Messages& messages, platform::FileSystem& files,
                                  platform::IniReader& reader) {
    if (!edition.SaveNewScenery)
        return {};
    return [&] { SaveNewSceneryCfg(edition, boxText, addonPath, messages, files, reader); };
}

} // namespace

std::optional<RunPaths> MakeRunPaths(const SceneryEdition& edition, const std::string& boxText,
                                     const std::string& addonPath, fw::Messages& messages) {
    const std::optional<std::string> folder = SimulatorFolder(boxText, messages);
    if (!folder)
        return std::nullopt;
    RunPaths paths{MakeAreaPaths(*folder, addonPath), ConfigPath(*folder), NewConfigPath(*folder)};
    std::vector<std::string> written{paths.config, BackupName(paths.config)};
    if (edition.SaveNewScenery)
        written.push_back(paths.newConfig);
    std::vector<std::string> checked{*folder, addonPath};
    for (const std::string& path : written) {
        checked.push_back(path);
        for (std::string work : platform::WorkNamesFor(path))
            checked.push_back(std::move(work));
    }
    for (const AREA_DEF& row : edition.AreaCatalogue) {
        checked.push_back(AreaFolder(paths.areas, row));
        checked.push_back(BglPattern(SceneryFolder(paths.areas, row)));
    }
    if (!CheckPathLengths(checked, messages))
        return std::nullopt;
    return paths;
}

bool RegisterScenery(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                     fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader) {
    const std::optional<RunPaths> run = BeginRun(edition, boxText, addonPath, messages, files);
    if (!run)
        return false;
    const std::span<const AREA_DEF> catalogue = edition.AreaCatalogue;
    std::vector<bool> hasScenery(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        A_DATA& area = AreaList[i];
        area.Add = HasBgl(files, SceneryFolder(run->areas, catalogue[i]));
        hasScenery[i] = area.Add;
        area.Title = catalogue[i].Title;
        area.Active = "TRUE";
        area.Local = LocalOf(run->areas, catalogue[i]);
    }
    if (std::find(hasScenery.begin(), hasScenery.end(), true) == hasScenery.end()) {
        messages.Show(fw::MsgKind::Warning, Tr(kNothingToRegister), Tr(kWarningCaption));
        return true;
    }

    // Listed areas without scenery files go; unlisted ones with scenery files come.
    const Plan plan = [&](const SceneryFile& file) {
        CheckScenery(&SceneryJob, file);
        for (std::size_t i = 0; i < AreaList.size(); ++i) {
            A_DATA& area = AreaList[i];
            area.Del = area.Exist && !hasScenery[i];
            area.Add = !area.Exist && hasScenery[i];
        }
        return true;
    };
    const std::optional<std::vector<std::string>> notAdded =
        EditAndSaveGuarded(run->config, true, plan, RefreshCopy(edition, boxText, addonPath, messages, files, reader),
                           messages, files, reader);
    if (!notAdded)
        return false;
    if (!notAdded->empty()) {
        // scenery.cfg is saved: the simulator's copy must follow it before the warning ends the run.
        if (edition.SaveNewScenery)
            SaveNewSceneryCfg(edition, boxText, addonPath, messages, files, reader);
        std::string titles;
        for (const std::string& title : *notAdded)
            titles += (titles.empty() ? "" : "\n") + platform::AnsiToUtf8(title);
        messages.Show(fw::MsgKind::Warning, FormatText(Tr(kNoFreeNumber), titles), Tr(kWarningCaption));
        return false;
    }
    return true;
}

bool UnregisterScenery(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                       fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader) {
    const std::optional<RunPaths> run = BeginRun(edition, boxText, addonPath, messages, files);
    if (!run)
        return false;
    const std::span<const AREA_DEF> catalogue = edition.AreaCatalogue;
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        AreaList[i].Local = LocalOf(run->areas, catalogue[i]);

    std::optional<bool> keepAfcad2; // asked once per run
    const Plan plan = [&](const SceneryFile& file) {
        CheckScenery(&SceneryJob, file);
        for (A_DATA& area : AreaList)
            area.Del = area.Exist;
        // Other packages of the series use the AFCAD2 area too: the user may keep it.
        if (edition.AskKeepAfcad2 && AreaList[0].Del && HasBgl(files, SceneryFolder(run->areas, catalogue[0]))) {
            if (!keepAfcad2)
                keepAfcad2 = messages.Ask(Tr(kKeepAfcad2), Tr(kQuestionCaption));
            AreaList[0].Del = !*keepAfcad2;
        }
        return true;
    };
    return EditAndSaveGuarded(run->config, false, plan,
                              RefreshCopy(edition, boxText, addonPath, messages, files, reader), messages, files,
                              reader)
        .has_value();
}

bool SaveNewSceneryCfg(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                       fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader) {
    const std::optional<RunPaths> paths = MakeRunPaths(edition, boxText, addonPath, messages);
    if (!paths)
        return false;
    if (!platform::FileExists(files, paths->config))
        return true;
    const bool stale = platform::FileExists(files, paths->newConfig);
    platform::WriteResult copy;
    CopyReaderCheck check(reader, paths->config);
    try {
        // Never written in place: the simulator may take it for scenery.cfg itself.
        copy = platform::CopyWholeFile(files, paths->config, paths->newConfig, platform::InPlace::Refused, &check);
    } catch (const std::bad_alloc&) {
        copy = {false, {platform::FileFault::Kind::Writing, paths->newConfig, Tr(kOutOfMemory)}, {}};
    }
    if (!copy.ok) {
        std::string line = copy.fault.kind == platform::FileFault::Kind::Refused
                               ? FactOf(RefusalOf(*check.Finding(), paths->newConfig))
                               : FormatText(Tr(copy.fault.reading() ? kCannotRead : kCannotWrite),
                                            {platform::AnsiToUtf8(copy.fault.path), copy.fault.reason});
        if (!copy.where.empty())
            line = WithWhereabouts(line, copy.where);
        messages.Show(fw::MsgKind::Error,
                      FormatText(Tr(kNewSceneryFailed), {line, Tr(stale ? kStaleNewScenery : kRunAgain)}),
                      Tr(kErrorCaption));
        return false;
    }
    return true;
}

namespace {

using Procedure = bool (*)(const SceneryEdition&, const std::string&, const std::string&, fw::Messages&,
                           platform::FileSystem&, platform::IniReader&);

void RunButton(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
               fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader, const Texts& question,
               const Texts& done, Procedure procedure) {
    if (!messages.Ask(Tr(question), Tr(kQuestionCaption)))
        return;
    if (!procedure(edition, boxText, addonPath, messages, files, reader))
        return;
    if (edition.SaveNewScenery && !SaveNewSceneryCfg(edition, boxText, addonPath, messages, files, reader))
        return;
    messages.Show(fw::MsgKind::Information, Tr(done), Tr(kDoneCaption));
}

} // namespace

void SceneryAddButton(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                      fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader) {
    RunButton(edition, boxText, addonPath, messages, files, reader, kRegisterQuestion, kRegisterDone, RegisterScenery);
}

void SceneryDelButton(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                      fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader) {
    RunButton(edition, boxText, addonPath, messages, files, reader, kDeleteQuestion, kDeleteDone, UnregisterScenery);
}
