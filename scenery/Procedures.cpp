#include "scenery/Procedures.h"

#include "env/Language.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "scenery/Inifile.h"
#include "ui/PathCheck.h"
#include "ui/Selectfolder.h"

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

// The middle line of the update-error box, one per kind of failure; every one ends by saying
// that the user's files are as they were.
const Texts kNotFound{"\"%s\" が見つかりません。", "\"%s\" is not there."};
const Texts kHoldsNul{"\"%s\" の %s バイト目に NUL 文字があるため、内容を失わずに書き直すことができません。",
                      "\"%s\" holds a NUL byte (at byte %s), so it cannot be rewritten without loss."};
const Texts kUtf16{"\"%s\" は Unicode (UTF-16) で保存されているため、内容を失わずに書き直すことができません。"
                   "メモ帳の「名前を付けて保存」で文字コードを「ANSI」にして保存し直してから、もう一度実行して下さい。",
                   "\"%s\" is saved as Unicode (UTF-16), so it cannot be rewritten without loss. Save it as ANSI "
                   "text (Notepad: Save As, Encoding \"ANSI\") and run again."};
const Texts kBadLayer{"[%s] の \"Layer\" の値が整数ではありません: \"%s\"",
                      "[%s] has a \"Layer\" value that is not an integer: \"%s\""};
const Texts kNoLayerAbove{
    "[%s] の \"Layer\" の値が最大のため、その上に新しいエリアを置けません: \"%s\"",
    "[%s] has the largest possible \"Layer\" value, so no new area can be placed above it: \"%s\""};
const Texts kCannotBackUp{"バックアップ \"%s\" を書き込めません: %s", "Cannot write the backup copy \"%s\": %s"};
const Texts kCannotSave{"\"%s\" を保存できません: %s", "Cannot save \"%s\": %s"};
const Texts kNothingChanged{"何も変更していません。", " Nothing was changed."};
const Texts kSaveLostFile{
    "\"%s\" を置き換える途中で、システムが元のファイルを取り除いたまま新しいファイルを置けませんでした: %s"
    "元の内容はバックアップ \"%s\" にあります。これを \"%s\" にコピーして下さい。",
    "While \"%s\" was being replaced, the system removed it and then refused the new file its "
    "place: %s The file as it was is in the backup \"%s\": copy it to \"%s\"."};
const Texts kDoneCaption{"完了", "Completed"};
const Texts kStopCaption{"中止", "Error"};

// The fact of a failure of the editor, for the update-error box.
std::string Fact(const EditFailure& failure) {
    using What = EditFailure::What;
    switch (failure.what) {
    case What::NotFound:
        return FormatText(Tr(kNotFound), failure.subject);
    case What::CannotRead:
        return FormatText(Tr(kCannotRead), {failure.subject, failure.reason});
    case What::HoldsNul:
        return FormatText(Tr(kHoldsNul), {failure.subject, failure.value});
    case What::Utf16:
        return FormatText(Tr(kUtf16), failure.subject);
    case What::BadLayer:
        return FormatText(Tr(kBadLayer), {failure.subject, failure.value});
    case What::NoLayerAbove:
        return FormatText(Tr(kNoLayerAbove), {failure.subject, failure.value});
    case What::CannotBackUp:
        return FormatText(Tr(kCannotBackUp), {failure.subject, failure.reason});
    case What::CannotSave:
        return FormatText(Tr(kCannotSave), {failure.subject, failure.reason});
    case What::SaveLostFile:
        return FormatText(Tr(kSaveLostFile), {failure.subject, failure.reason, failure.value, failure.subject});
    }
    return {};
}

// The update-error box's middle line: the fact, and that the user's files are as they were, which
// holds for every failure but the one the system left without the file.
std::string Describe(const EditFailure& failure) {
    const std::string fact = Fact(failure);
    if (failure.what == EditFailure::What::SaveLostFile)
        return fact;
    // Some facts end in a quoted value or a system reason without a full stop.
    const bool stop = fact.ends_with(".") || fact.ends_with("。");
    return fact + (stop ? "" : Flag_Japanese ? "。" : ".") + Tr(kNothingChanged);
}

// What both procedures start from: the run's paths and its existing scenery.cfg, with one work
// list entry per catalogue row; nullopt after the error box otherwise.
std::optional<RunPaths> BeginRun(const SceneryEdition& edition, const std::string& boxText,
                                 const std::string& addonPath, fw::Messages& messages, platform::FileSystem& files) {
    std::optional<RunPaths> paths = MakeRunPaths(edition, boxText, addonPath, messages);
    if (!paths)
        return std::nullopt;
    if (!files.FileExists(paths->config)) {
        const std::string folder = FormatText(Tr(kFolderSearched), platform::AnsiToUtf8(paths->areas.simulatorFolder));
        messages.Show(fw::MsgKind::Error, Tr(kConfigMissing) + ("\n" + folder), Tr(kStopCaption));
        return std::nullopt;
    }
    AreaList.resize(edition.AreaCatalogue.size());
    return paths;
}

void StartJob(const std::string& config, std::size_t count) {
    SceneryJob.FileName = config;
    SceneryJob.Count = static_cast<std::int32_t>(count);
    SceneryJob.Data = AreaList.data();
}

// False after the error box when the editor failed; a refusal by the user shows nothing.
bool Reported(const EditResult& result, fw::Messages& messages) {
    if (result.failure)
        messages.Show(fw::MsgKind::Error, FormatText(Tr(kUpdateFailed), Describe(*result.failure)), Tr(kErrorCaption));
    return result.done;
}

// scenery.cfg loaded for the run, or nullopt after the error box.
std::optional<SceneryFile> OpenConfig(const std::string& config, fw::Messages& messages, platform::FileSystem& files) {
    SceneryFile::Opened opened = SceneryFile::Open(files, config);
    if (opened.failure)
        Reported({false, std::move(opened.failure), {}}, messages);
    return std::move(opened.file);
}

} // namespace

std::optional<RunPaths> MakeRunPaths(const SceneryEdition& edition, const std::string& boxText,
                                     const std::string& addonPath, fw::Messages& messages) {
    const std::optional<std::string> folder = BoxFolder(boxText, messages);
    if (!folder)
        return std::nullopt;
    RunPaths paths{MakeAreaPaths(*folder, addonPath), ConfigPath(*folder), NewConfigPath(*folder)};
    std::vector<std::string> written{paths.config, BackupName(paths.config)};
    if (edition.SaveNewScenery)
        written.push_back(paths.newConfig);
    std::vector<std::string> checked{*folder, addonPath};
    checked.insert(checked.end(), written.begin(), written.end());
    for (const std::string& path : written)
        checked.push_back(platform::TemporaryNameFor(path));
    for (const AREA_DEF& row : edition.AreaCatalogue) {
        checked.push_back(AreaFolder(paths.areas, row));
        checked.push_back(BglPattern(SceneryFolder(paths.areas, row)));
    }
    if (!CheckPathLengths(checked, messages))
        return std::nullopt;
    return paths;
}

bool RegisterScenery(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                     fw::Messages& messages, platform::FileSystem& files) {
    const std::optional<RunPaths> run = BeginRun(edition, boxText, addonPath, messages, files);
    if (!run)
        return false;
    const std::span<const AREA_DEF> catalogue = edition.AreaCatalogue;
    bool anyScenery = false;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        A_DATA& area = AreaList[i];
        area.Add = HasBgl(files, SceneryFolder(run->areas, catalogue[i]));
        anyScenery = anyScenery || area.Add;
        area.Title = catalogue[i].Title;
        area.Active = "TRUE";
        area.Local = LocalOf(run->areas, catalogue[i]);
    }
    if (!anyScenery) {
        messages.Show(fw::MsgKind::Warning, Tr(kNothingToRegister), Tr(kWarningCaption));
        return true;
    }

    StartJob(run->config, catalogue.size());
    std::optional<SceneryFile> file = OpenConfig(run->config, messages, files);
    if (!file)
        return false;
    CheckScenery(&SceneryJob, *file);
    // Listed areas without scenery files go; unlisted ones with scenery files come.
    for (A_DATA& area : AreaList) {
        area.Del = area.Exist && !area.Add;
        area.Add = !area.Exist && area.Add;
    }
    if (!Reported(DelScenery(&SceneryJob, *file), messages))
        return false;
    const EditResult added = AddScenery(&SceneryJob, *file);
    if (!Reported(added, messages) || !Reported(CommitScenery(*file, messages), messages))
        return false;
    if (!added.notAdded.empty()) {
        std::string titles;
        for (const std::string& title : added.notAdded)
            titles += (titles.empty() ? "" : "\n") + platform::AnsiToUtf8(title);
        messages.Show(fw::MsgKind::Warning, FormatText(Tr(kNoFreeNumber), titles), Tr(kWarningCaption));
        return false;
    }
    return true;
}

bool UnregisterScenery(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                       fw::Messages& messages, platform::FileSystem& files) {
    const std::optional<RunPaths> run = BeginRun(edition, boxText, addonPath, messages, files);
    if (!run)
        return false;
    const std::span<const AREA_DEF> catalogue = edition.AreaCatalogue;
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        AreaList[i].Local = LocalOf(run->areas, catalogue[i]);

    StartJob(run->config, catalogue.size());
    std::optional<SceneryFile> file = OpenConfig(run->config, messages, files);
    if (!file)
        return false;
    CheckScenery(&SceneryJob, *file);
    for (A_DATA& area : AreaList)
        area.Del = area.Exist;
    // Other packages of the series use the AFCAD2 area too: the user may keep it.
    if (edition.AskKeepAfcad2 && AreaList[0].Del && HasBgl(files, SceneryFolder(run->areas, catalogue[0])) &&
        messages.Ask(Tr(kKeepAfcad2), Tr(kQuestionCaption)))
        AreaList[0].Del = false;
    return Reported(DelScenery(&SceneryJob, *file), messages) && Reported(CommitScenery(*file, messages), messages);
}

bool SaveNewSceneryCfg(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                       fw::Messages& messages, platform::FileSystem& files) {
    const std::optional<RunPaths> paths = MakeRunPaths(edition, boxText, addonPath, messages);
    if (!paths)
        return false;
    if (!files.FileExists(paths->config))
        return true;
    const bool stale = files.FileExists(paths->newConfig);
    if (const platform::WriteResult copy = platform::CopyWholeFile(files, paths->config, paths->newConfig); !copy.ok) {
        const std::string line = FormatText(Tr(kCannotWrite), {platform::AnsiToUtf8(paths->newConfig), copy.error});
        messages.Show(fw::MsgKind::Error,
                      FormatText(Tr(kNewSceneryFailed), {line, Tr(stale ? kStaleNewScenery : kRunAgain)}),
                      Tr(kErrorCaption));
        return false;
    }
    return true;
}

namespace {

using Procedure = bool (*)(const SceneryEdition&, const std::string&, const std::string&, fw::Messages&,
                           platform::FileSystem&);

void RunButton(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
               fw::Messages& messages, platform::FileSystem& files, const Texts& question, const Texts& done,
               Procedure procedure) {
    if (!messages.Ask(Tr(question), Tr(kQuestionCaption)))
        return;
    if (!procedure(edition, boxText, addonPath, messages, files))
        return;
    if (edition.SaveNewScenery && !SaveNewSceneryCfg(edition, boxText, addonPath, messages, files))
        return;
    messages.Show(fw::MsgKind::Information, Tr(done), Tr(kDoneCaption));
}

} // namespace

void SceneryAddButton(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                      fw::Messages& messages, platform::FileSystem& files) {
    RunButton(edition, boxText, addonPath, messages, files, kRegisterQuestion, kRegisterDone, RegisterScenery);
}

void SceneryDelButton(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                      fw::Messages& messages, platform::FileSystem& files) {
    RunButton(edition, boxText, addonPath, messages, files, kDeleteQuestion, kDeleteDone, UnregisterScenery);
}
