/*
 * Opens and runs one register or delete pass over scenery.cfg. MakeRunPaths derives every path the
 * run may write or search and checks all their lengths at once. Open then stops on a missing or
 * torn scenery.cfg, sizes AreaList to the catalogue, sets each Local and points SceneryJob at the
 * list and the file. EditAndSave wraps Tries, which reloads, marks, decides, edits and commits up
 * to kTries times. It starts over only when a commit ends neither Saved nor Failed.
 * CopyToNewScenery makes NewScenery.CFG, here after a failed commit that left the file changed.
 */
#include "scenery/SceneryRun.h"

#include "env/Language.h"
#include "platform/SafeWrite.h"
#include "scenery/Inifile.h"
#include "scenery/ReaderCheck.h"
#include "ui/PathCheck.h"
#include "ui/Selectfolder.h"

#include <algorithm>
#include <new>

namespace {

// Each Texts pairs the Japanese and the English wording, in that order, and Tr gives the one
// shown.
const Texts kConfigMissing{"scenery.cfg が存在しません。\n処理を中止します。",
                           "There are no \"scenery.cfg\".\nThe process will be stopped."};
// The %s takes the failure line with its whereabouts.
const Texts kUpdateFailed{"scenery.cfg の更新中にエラーが発生しました。\n%s\n処理を中止します。",
                          "An error occurred while updating \"scenery.cfg\".\n%s\nThe process will be stopped."};
// The first %s takes the failure line and the second takes kStaleNewScenery or kRunAgain,
// depending on whether an older NewScenery.CFG was there.
const Texts kNewSceneryFailed{
    "scenery.cfg は更新済みですが、そのコピー NewScenery.CFG を書き込めませんでした。\n%s\n%s",
    "\"scenery.cfg\" is up to date, but its copy \"NewScenery.CFG\" could not be written.\n%s\n%s"};
const Texts kStaleNewScenery{
    "シミュレータは次の起動時に scenery.cfg を古い NewScenery.CFG で置き換えてしまいます。原因を取り除いて"
    "もう一度実行するか、NewScenery.CFG を削除して下さい。",
    "At its next start the simulator would replace \"scenery.cfg\" with the old \"NewScenery.CFG\": remove the "
    "cause and run again, or delete \"NewScenery.CFG\"."};
const Texts kRunAgain{"原因を取り除いてもう一度実行して下さい。", "Remove the cause and run again."};
// Appended directly after the kFolderSearched line, so it opens with a full stop in Japanese and
// with a space in English.
const Texts kLeftAside{"。途中で終わった保存の前の内容が \"%s\" にあります。その名前を scenery.cfg に戻して下さい。",
                       " The file as it was before a save that was cut short is \"%s\": rename it to \"scenery.cfg\"."};
// Only the missing-file box uses this caption; every other box here uses kErrorCaption.
const Texts kStopCaption{"中止", "Error"};

// How often a run starts over when another program changes scenery.cfg while it goes on.
constexpr int kTries = 3;

// Every failure box of the edit goes through here, so all share the kUpdateFailed frame and
// caption.
void ShowUpdateError(const std::string& line, fw::Messages& messages) {
    messages.Show(fw::MsgKind::Error, FormatText(Tr(kUpdateFailed), line), Tr(kErrorCaption));
}

// Turns an EditFailure into words and adds the places it names before the box.
void ShowFailure(const EditFailure& failure, fw::Messages& messages, platform::CodePage codePage) {
    ShowUpdateError(WithWhereabouts(FailureInWords(failure), failure.where, codePage), messages);
}

// A save in place of the file that never ended, found before the file is read or copied: it may
// have torn the file, which then must neither be edited nor become a backup or a copy. Such a
// save that left the file whole is finished now. nullopt when the run may go on.
std::optional<EditFailure> CheckLastSave(platform::FileSystem& files, const std::string& path,
                                         platform::CodePage codePage) {
    using State = platform::InterruptedSave::State;
    // The state comes from comparing scenery.cfg with its backup name. Failed means the check
    // itself hit a file fault, which is reported against both names. None lets the run go on. Any
    // other state is an interrupted save.
    const platform::InterruptedSave last = platform::CheckInterruptedSave(files, path, BackupName(path));
    if (last.state == State::Failed)
        return FailureOf(last.fault, path, BackupName(path), codePage);
    if (last.state == State::None)
        return std::nullopt;
    EditFailure failure = EditFailure::About(EditFailure::What::Interrupted, path, codePage);
    // An empty copy name stays empty instead of being converted; both names are turned into UTF-8
    // for the box.
    failure.copy = last.copy.empty() ? std::string() : codePage.AnsiToUtf8(last.copy);
    failure.marker = codePage.AnsiToUtf8(last.marker);
    return failure;
}

} // namespace

std::optional<RunPaths> MakeRunPaths(const SceneryEdition& edition, const std::string& boxText,
                                     const std::string& addonPath, fw::Messages& messages,
                                     platform::CodePage codePage) {
    // SimulatorFolder shows its own box when the text names no usable folder.
    const std::optional<std::string> folder = SimulatorFolder(boxText, messages, codePage);
    if (!folder)
        return std::nullopt;
    RunPaths paths{MakeAreaPaths(*folder, addonPath, codePage), ConfigPath(*folder), NewConfigPath(*folder)};
    // Every file the run may write: scenery.cfg and its backup, plus NewScenery.CFG only for
    // editions that save it.
    std::vector<std::string> written{paths.config, BackupName(paths.config)};
    if (edition.SaveNewScenery)
        written.push_back(paths.newConfig);
    std::vector<std::string> checked{*folder, addonPath};
    for (const std::string& path : written) {
        checked.push_back(path);
        // Each written file also brings the work names the safe write uses, so those names are
        // length-checked as well.
        for (std::string work : platform::WorkNamesFor(path))
            checked.push_back(std::move(work));
    }
    // Each catalogue row adds its area folder and the bgl search pattern of its scenery folder, so
    // the longest path a later search builds is checked before anything is opened.
    for (const AREA_DEF& row : edition.AreaCatalogue) {
        checked.push_back(AreaFolder(paths.areas, row));
        checked.push_back(BglPattern(SceneryFolder(paths.areas, row)));
    }
    // One check covers every path, so a too-long path stops the run before any file is read.
    if (!CheckPathLengths(checked, messages, codePage))
        return std::nullopt;
    return paths;
}

std::optional<SceneryRun> SceneryRun::Open(const SceneryEdition& edition, const std::string& boxText,
                                           const std::string& addonPath, fw::Messages& messages,
                                           platform::FileSystem& files, platform::IniReader& reader,
                                           platform::CodePage codePage) {
    std::optional<RunPaths> paths = MakeRunPaths(edition, boxText, addonPath, messages, codePage);
    if (!paths)
        return std::nullopt;
    if (!platform::FileExists(files, paths->config)) {
        std::string line = FormatText(Tr(kFolderSearched), codePage.AnsiToUtf8(paths->areas.simulatorFolder));
        // A save cut short in the moment of the replace left the file under its work name.
        if (const std::string old = platform::ReplacedNameFor(paths->config); platform::FileExists(files, old))
            line += FormatText(Tr(kLeftAside), codePage.AnsiToUtf8(old));
        messages.Show(fw::MsgKind::Error, Tr(kConfigMissing) + ("\n" + line), Tr(kStopCaption));
        return std::nullopt;
    }
    // A torn scenery.cfg stops the run before the work list or the job is touched.
    if (const std::optional<EditFailure> interrupted = CheckLastSave(files, paths->config, codePage)) {
        ShowFailure(*interrupted, messages, codePage);
        return std::nullopt;
    }
    // The work list gets one entry per catalogue row, e.g. a catalogue of 3 rows gives
    // AreaList[0..2], each Local taken from the row with the same index.
    AreaList.resize(edition.AreaCatalogue.size());
    for (std::size_t i = 0; i < AreaList.size(); ++i)
        AreaList[i].Local = LocalOf(paths->areas, edition.AreaCatalogue[i], codePage);
    SceneryJob.FileName = paths->config;
    SceneryJob.Count = static_cast<std::int32_t>(AreaList.size());
    // Data points into AreaList's buffer, so any later resize of AreaList moves it and the pointer
    // has to be set again, as Open does here.
    SceneryJob.Data = AreaList.data();
    // The constructor is private, so Open is the only way to get a run, and only after these
    // checks.
    return SceneryRun(edition, messages, files, reader, codePage, std::move(*paths));
}

// Only addresses are kept, so the edition, messages, file system and reader must outlive the run.
SceneryRun::SceneryRun(const SceneryEdition& edition, fw::Messages& messages, platform::FileSystem& files,
                       platform::IniReader& reader, platform::CodePage codePage, RunPaths paths)
    : edition_(&edition), messages_(&messages), files_(&files), reader_(&reader), codePage_(codePage),
      paths_(std::move(paths)) {}

// Before the commit nothing is touched, and the commit puts back what it changed: a file too
// large for the memory of this 32-bit process stops the run like any other failure. Memory that
// runs out after a failed commit, while its box is made, leaves the files as that box would have
// told.
std::optional<std::vector<std::string>> SceneryRun::EditAndSave(bool adding, const Decide& decide) {
    // Cleared so that an out-of-memory box of this call never reports the places left by an
    // earlier call's commit.
    leftByCommit_.clear();
    try {
        return Tries(adding, decide);
    } catch (const std::bad_alloc&) {
        // A bad_alloc anywhere in the tries gives the memory box, with the places a failed commit
        // recorded, or none.
        ShowUpdateError(WithWhereabouts(Tr(kOutOfMemory), leftByCommit_, codePage_), *messages_);
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> SceneryRun::Tries(bool adding, const Decide& decide) {
    bool overwriteAgreed = false; // the user's answer holds for every try
    for (int attempt = 1;; ++attempt) {
        // Each try loads scenery.cfg again, so a try after a change by another program works on
        // the new content.
        SceneryFile::Opened opened = SceneryFile::Open(*files_, SceneryJob.FileName, codePage_);
        if (opened.failure) {
            ShowFailure(*opened.failure, *messages_, codePage_);
            return std::nullopt;
        }
        SceneryFile& file = *opened.file;
        CheckScenery(&SceneryJob, file);
        if (!decide())
            return std::nullopt;
        // The read-only question is asked at most once per call; later tries keep the answer.
        if (!overwriteAgreed && IsReadOnly(file)) {
            if (!AskToOverwrite(file, *messages_))
                return std::nullopt;
            overwriteAgreed = true;
        }
        const EditResult removed = DelScenery(&SceneryJob, file);
        // Adding follows only a removal that is Done, and only in a register run.
        EditResult added = removed.Done() && adding ? AddScenery(&SceneryJob, file) : EditResult::Completed();
        // The removal's failure is reported ahead of the add's.
        if (const std::optional<EditFailure>& stop = removed.failure ? removed.failure : added.failure) {
            ShowFailure(*stop, *messages_, codePage_);
            return std::nullopt;
        }
        // An outcome other than Saved or Failed falls through to the attempt count and starts
        // another try.
        CommitResult commit = CommitScenery(file, overwriteAgreed, *reader_);
        if (commit.outcome == CommitResult::Outcome::Saved)
            return std::move(added.notAdded); // allocates nothing once the file is saved
        if (commit.outcome == CommitResult::Outcome::Failed) {
            using What = platform::Whereabouts::What;
            // Kept in the member so the bad_alloc handler above can still report where the files
            // stand.
            leftByCommit_ = std::move(commit.failure->where); // allocates nothing either
            const auto& where = leftByCommit_;
            // Only editions that save NewScenery.CFG, and only when the failure left scenery.cfg
            // not put back or changed after the save, get a fresh copy before the box.
            if (edition_->SaveNewScenery && std::any_of(where.begin(), where.end(), [](const platform::Whereabouts& w) {
                    return w.what == What::NotPutBack || w.what == What::ChangedAfterSave;
                }))
                CopyToNewScenery(paths_, *messages_, *files_, *reader_, codePage_);
            ShowUpdateError(WithWhereabouts(FailureInWords(*commit.failure), where, codePage_), *messages_);
            return std::nullopt;
        }
        // With kTries at 3, tries 1 and 2 start over, and a third commit that is neither Saved nor
        // Failed ends the run with the KeptChanging box.
        if (attempt == kTries) {
            ShowFailure(EditFailure::About(EditFailure::What::KeptChanging, SceneryJob.FileName, codePage_), *messages_,
                        codePage_);
            return std::nullopt;
        }
    }
}

bool CopyToNewScenery(const RunPaths& paths, fw::Messages& messages, platform::FileSystem& files,
                      platform::IniReader& reader, platform::CodePage codePage) {
    // Without scenery.cfg there is nothing to copy, and that counts as success.
    if (!platform::FileExists(files, paths.config))
        return true;
    // Recorded before the copy: an older NewScenery.CFG decides whether the box warns that the
    // simulator would use it.
    const bool stale = platform::FileExists(files, paths.newConfig);
    platform::WriteResult copy;
    // The check compares how the reader reads the copy against scenery.cfg; a mismatch makes the
    // copy end as Refused.
    CopyReaderCheck check(reader, paths.config);
    try {
        // Never written in place: the simulator may take it for scenery.cfg itself.
        copy = platform::CopyWholeFile(files, paths.config, paths.newConfig, platform::InPlace::Refused, &check);
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes a write fault on NewScenery.CFG, so it reaches the same
        // box as any failed write.
        copy = {false, {platform::FileFault::Kind::Writing, paths.newConfig, Tr(kOutOfMemory)}, {}};
    }
    if (!copy.ok) {
        // A refusal is described by the check's finding; any other fault names the path and the
        // reason, as a read or a write fault.
        std::string line = copy.fault.kind == platform::FileFault::Kind::Refused
                               ? FailureInWords(RefusalOf(*check.Finding(), paths.newConfig, codePage))
                               : FormatText(Tr(copy.fault.reading() ? kCannotRead : kCannotWrite),
                                            {codePage.AnsiToUtf8(copy.fault.path), copy.fault.reason});
        // The places the copy left behind are added to the line only when there are any.
        if (!copy.where.empty())
            line = WithWhereabouts(line, copy.where, codePage);
        messages.Show(fw::MsgKind::Error,
                      FormatText(Tr(kNewSceneryFailed), {line, Tr(stale ? kStaleNewScenery : kRunAgain)}),
                      Tr(kErrorCaption));
        return false;
    }
    return true;
}
