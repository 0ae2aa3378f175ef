/*
 * Runs the register and delete procedures behind the two scenery buttons over one SceneryRun each.
 * RegisterScenery checks every catalogue row's Scenery folder for .bgl files and lets EditAndSave
 * remove listed areas that have none and add unlisted ones that have some. UnregisterScenery marks
 * every listed area for removal, and may keep the catalogue's first area if the user answers yes.
 * RunButton chains the steps: the question box, the procedure, the edition's NewScenery.CFG copy
 * and the completion box; any step that returns false stops the chain with no completion box.
 */
#include "scenery/Procedures.h"

#include "env/Language.h"
#include "scenery/SceneryRun.h"

#include <algorithm>
#include <optional>

namespace {

// Each Texts holds the Japanese and the English wording of one box, and Tr picks one of the two.
const Texts kRegisterQuestion{"シーナリーライブラリの登録を行ってもよろしいですか？",
                              "May I register the scenery library?"};
const Texts kRegisterDone{"シーナリーライブラリの登録が完了しました。",
                          "Registering the scerery library was completed."};
const Texts kDeleteQuestion{"シーナリーライブラリの削除を行ってもよろしいですか？",
                            "May I delete the scenery from your scenery library?"};
const Texts kDeleteDone{"シーナリーライブラリの削除が完了しました。",
                        "Deletion from the scenery library was completed."};
const Texts kNothingToRegister{"シーナリーライブラリに登録されるシーナリーはありませんでした。",
                               "There are no scerery to register the scenery library."};
const Texts kKeepAfcad2{"シーナリーエリア \"Vellmora - AFCAD2\" は残したままでよろしいですか？\n"
                        "（本製品以外のAmbrelloシリーズをご使用される場合：\"はい\"を選択）",
                        "Do you save the scenery area \"Vellmora - AFCAD2\"?\n(If you keep using other \"Ambrello\" "
                        "series,you have to choose \"Yes\".)"};
// The %s takes the newline-joined titles of the areas that got no area number, filled in by
// FormatText.
const Texts kNoFreeNumber{"エリア番号に空きがないため、次のシーナリーエリアを登録できませんでした。\n%s",
                          "No free area number is left in \"scenery.cfg\" (Area.999 is in use).\nThese areas were not "
                          "registered:\n%s"};
const Texts kDoneCaption{"完了", "Completed"};

} // namespace

bool RegisterScenery(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                     fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader,
                     platform::CodePage codePage) {
    // Without a run nothing is edited and the procedure answers false.
    std::optional<SceneryRun> run = SceneryRun::Open(edition, boxText, addonPath, messages, files, reader, codePage);
    if (!run)
        return false;
    const std::span<const AREA_DEF> catalogue = edition.AreaCatalogue;
    // The loop takes areas[i] for catalogue row i, so Areas() must hold at least as many entries
    // as the catalogue has rows.
    const std::span<A_DATA> areas = run->Areas();
    std::vector<bool> hasScenery(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        A_DATA& area = areas[i];
        area.Add = HasBgl(files, SceneryFolder(run->Paths().areas, catalogue[i]));
        // hasScenery keeps the folder test, because the edit step below overwrites Add.
        hasScenery[i] = area.Add;
        area.Title = catalogue[i].Title;
        // Title and Active are set on every row, whether or not the row ends up added.
        area.Active = "TRUE";
    }
    if (std::find(hasScenery.begin(), hasScenery.end(), true) == hasScenery.end()) {
        messages.Show(fw::MsgKind::Warning, Tr(kNothingToRegister), Tr(kWarningCaption));
        // Returning true lets RunButton go on to its copy and its completion box, even though
        // nothing was registered.
        return true;
    }

    // Listed areas without scenery files go; unlisted ones with scenery files come.
    const std::optional<std::vector<std::string>> notAdded = run->EditAndSave(true, [&] {
        for (std::size_t i = 0; i < areas.size(); ++i) {
            // For example, a listed row with no .bgl gets Del true and Add false, and an unlisted
            // row with .bgl gets Add true. A listed row with .bgl gets neither flag, so its
            // section stays as it is.
            areas[i].Del = areas[i].Exist && !hasScenery[i];
            areas[i].Add = !areas[i].Exist && hasScenery[i];
        }
        return true;
    });
    // nullopt means the save did not go through.
    if (!notAdded)
        return false;
    // Each returned title is an area that was left out because no free area number was left.
    if (!notAdded->empty()) {
        // scenery.cfg is saved: the simulator's copy must follow it before the warning ends the run.
        if (edition.SaveNewScenery)
            CopyToNewScenery(run->Paths(), messages, files, reader, codePage);
        std::string titles;
        for (const std::string& title : *notAdded)
            titles += (titles.empty() ? "" : "\n") + codePage.AnsiToUtf8(title);
        messages.Show(fw::MsgKind::Warning, FormatText(Tr(kNoFreeNumber), titles), Tr(kWarningCaption));
        // Returning false stops RunButton before its own copy and its completion box, which is why
        // the copy is made here.
        return false;
    }
    return true;
}

bool UnregisterScenery(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                       fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader,
                       platform::CodePage codePage) {
    std::optional<SceneryRun> run = SceneryRun::Open(edition, boxText, addonPath, messages, files, reader, codePage);
    if (!run)
        return false;
    const std::span<A_DATA> areas = run->Areas();
    std::optional<bool> keepAfcad2; // asked once per run
    return run
        ->EditAndSave(false,
                      [&] {
                          // Every area that scenery.cfg already lists is marked for removal.
                          for (A_DATA& area : areas)
                              area.Del = area.Exist;
                          // Other packages of the series use the AFCAD2 area too: the user may keep it.
                          if (edition.AskKeepAfcad2 && areas[0].Del &&
                              HasBgl(files, SceneryFolder(run->Paths().areas, edition.AreaCatalogue[0]))) {
                              if (!keepAfcad2)
                                  keepAfcad2 = messages.Ask(Tr(kKeepAfcad2), Tr(kQuestionCaption));
                              // The question comes only when the edition allows it, the first area
                              // is listed and the package holds its .bgl files. A yes keeps that
                              // section by clearing its Del flag.
                              areas[0].Del = !*keepAfcad2;
                          }
                          return true;
                      })
        .has_value();
}

bool SaveNewSceneryCfg(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                       fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader,
                       platform::CodePage codePage) {
    // Builds the run's paths without opening a SceneryRun, so only the copy is made; without paths
    // the answer is false.
    const std::optional<RunPaths> paths = MakeRunPaths(edition, boxText, addonPath, messages, codePage);
    return paths && CopyToNewScenery(*paths, messages, files, reader, codePage);
}

namespace {

using Procedure = bool (*)(const SceneryEdition&, const std::string&, const std::string&, fw::Messages&,
                           platform::FileSystem&, platform::IniReader&, platform::CodePage);

void RunButton(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
               fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader,
               platform::CodePage codePage, const Texts& question, const Texts& done, Procedure procedure) {
    if (!messages.Ask(Tr(question), Tr(kQuestionCaption)))
        return;
    if (!procedure(edition, boxText, addonPath, messages, files, reader, codePage))
        return;
    // The copy is made only for an edition that asks for it, and only after the procedure has
    // succeeded.
    if (edition.SaveNewScenery && !SaveNewSceneryCfg(edition, boxText, addonPath, messages, files, reader, codePage))
        return;
    messages.Show(fw::MsgKind::Information, Tr(done), Tr(kDoneCaption));
}

} // namespace

void SceneryAddButton(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                      fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader,
                      platform::CodePage codePage) {
    RunButton(edition, boxText, addonPath, messages, files, reader, codePage, kRegisterQuestion, kRegisterDone,
              RegisterScenery);
}

void SceneryDelButton(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                      fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader,
                      platform::CodePage codePage) {
    RunButton(edition, boxText, addonPath, messages, files, reader, codePage, kDeleteQuestion, kDeleteDone,
              UnregisterScenery);
}
