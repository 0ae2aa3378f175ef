#pragma once
// The scenery buttons' boxes in both languages, written out as the user must see them, and the
// area sections the programs append, for the scenery, fault and bad-input scenarios.
#include "tests/support/ExpectedTexts.h"
#include "tests/support/SceneryOracle.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace expected {

struct SceneryBoxes {
    BoxTexts registerQuestion, registerDone, deleteQuestion, deleteDone, missing, nothing, keepAfcad2, noFreeNumber;
    // The line after missing's text that names the folder searched, with "%s".
    std::string folderSearched;
    // Each with "%s".
    std::string readOnly, updateFailed, tooLong, notRepresentable;
    // The facts of the update-error box's middle line, with "%s" for the file, the section, the
    // value or the system's reason, in that order, each ending as the box ends it (Windows' reasons
    // end in their own full stop).
    std::string notFound, cannotRead, holdsNul, utf16, badLayer, cannotBackUp, cannotSave;
    // What follows every fact when nothing was changed.
    std::string nothingChanged;
    // scenery.cfg saved, NewScenery.CFG not: the box (the reason line, then the advice), the
    // reason line, and the advice with and without an old NewScenery.CFG.
    std::string newSceneryFailed, cannotWrite, staleNewScenery, runAgain;
    std::string questionCaption, errorCaption;
};

inline SceneryBoxes ExpectedSceneryBoxes(Language language) {
    SceneryBoxes b;
    if (language == Language::Japanese) {
        b.registerQuestion = {"シーナリーライブラリの登録を行ってもよろしいですか？", "確認"};
        b.registerDone = {"シーナリーライブラリの登録が完了しました。", "完了"};
        b.deleteQuestion = {"シーナリーライブラリの削除を行ってもよろしいですか？", "確認"};
        b.deleteDone = {"シーナリーライブラリの削除が完了しました。", "完了"};
        b.missing = {"scenery.cfg が存在しません。\n処理を中止します。", "中止"};
        b.folderSearched = "探したフォルダ: \"%s\"";
        b.nothing = {"シーナリーライブラリに登録されるシーナリーはありませんでした。", "警告"};
        b.keepAfcad2 = {"シーナリーエリア \"Vellmora - AFCAD2\" は残したままでよろしいですか？\n（本製品以外のAmbrello"
                        "シリーズをご使用される場合：\"はい\"を選択）",
                        "確認"};
        b.noFreeNumber = {"エリア番号に空きがないため、次のシーナリーエリアを登録できませんでした。\n%s", "警告"};
        b.readOnly = "読み取り専用ファイルです。上書きしてもよろしいですか？\n%s";
        b.updateFailed = "scenery.cfg の更新中にエラーが発生しました。\n%s\n処理を中止します。";
        b.tooLong = "パスが長すぎます。\n%s\n処理を中止します。";
        b.notRepresentable = "フォルダ名に、このツールでは扱えない文字が含まれています。\n%s\n処理を中止します。";
        b.notFound = "\"%s\" が見つかりません。";
        b.cannotRead = "\"%s\" を読み込めません: %s";
        b.holdsNul = "\"%s\" の %s バイト目に NUL 文字があるため、内容を失わずに書き直すことができません。";
        b.utf16 = "\"%s\" は Unicode (UTF-16) で保存されているため、内容を失わずに書き直すことができません。"
                  "メモ帳の「名前を付けて保存」で文字コードを「ANSI」にして保存し直してから、もう一度実行して下さい。";
        b.badLayer = "[%s] の \"Layer\" の値が整数ではありません: \"%s\"。";
        b.cannotBackUp = "バックアップ \"%s\" を書き込めません: %s";
        b.cannotSave = "\"%s\" を保存できません: %s";
        b.nothingChanged = "何も変更していません。";
        b.newSceneryFailed = "scenery.cfg は更新済みですが、そのコピー NewScenery.CFG を書き込めませんでした。\n%s\n%s";
        b.cannotWrite = "\"%s\" を書き込めません: %s";
        b.staleNewScenery = "シミュレータは次の起動時に scenery.cfg を古い NewScenery.CFG で置き換えてしまいます。"
                            "原因を取り除いてもう一度実行するか、NewScenery.CFG を削除して下さい。";
        b.runAgain = "原因を取り除いてもう一度実行して下さい。";
        b.questionCaption = "確認";
        b.errorCaption = "エラー";
        return b;
    }
    b.registerQuestion = {"May I register the scenery library?", "Question"};
    b.registerDone = {"Registering the scerery library was completed.", "Completed"};
    b.deleteQuestion = {"May I delete the scenery from your scenery library?", "Question"};
    b.deleteDone = {"Deletion from the scenery library was completed.", "Completed"};
    b.missing = {"There are no \"scenery.cfg\".\nThe process will be stopped.", "Error"};
    b.folderSearched = "Folder searched: \"%s\"";
    b.nothing = {"There are no scerery to register the scenery library.", "Warning"};
    b.keepAfcad2 = {"Do you save the scenery area \"Vellmora - AFCAD2\"?\n(If you keep using other \"Ambrello\" "
                    "series,you have to choose \"Yes\".)",
                    "Question"};
    b.noFreeNumber = {"No free area number is left in \"scenery.cfg\" (Area.999 is in use).\nThese areas were not "
                      "registered:\n%s",
                      "Warning"};
    b.readOnly = "This is read only file.May I update?\n%s";
    b.updateFailed = "An error occurred while updating \"scenery.cfg\".\n%s\nThe process will be stopped.";
    b.tooLong = "The path is too long.\n%s\nThe process will be stopped.";
    b.notRepresentable =
        "The folder name contains characters that this tool cannot handle.\n%s\nThe process will be stopped.";
    b.notFound = "\"%s\" is not there.";
    b.cannotRead = "Cannot read \"%s\": %s";
    b.holdsNul = "\"%s\" holds a NUL byte (at byte %s), so it cannot be rewritten without loss.";
    b.utf16 = "\"%s\" is saved as Unicode (UTF-16), so it cannot be rewritten without loss. Save it as ANSI text "
              "(Notepad: Save As, Encoding \"ANSI\") and run again.";
    b.badLayer = "[%s] has a \"Layer\" value that is not an integer: \"%s\".";
    b.cannotBackUp = "Cannot write the backup copy \"%s\": %s";
    b.cannotSave = "Cannot save \"%s\": %s";
    b.nothingChanged = " Nothing was changed.";
    b.newSceneryFailed = "\"scenery.cfg\" is up to date, but its copy \"NewScenery.CFG\" could not be written.\n%s\n%s";
    b.cannotWrite = "Cannot write \"%s\": %s";
    b.staleNewScenery =
        "At its next start the simulator would replace \"scenery.cfg\" with the old \"NewScenery.CFG\": "
        "remove the cause and run again, or delete \"NewScenery.CFG\".";
    b.runAgain = "Remove the cause and run again.";
    b.questionCaption = "Question";
    b.errorCaption = "Error";
    return b;
}

// The box of a scenery.cfg that is not in `folder`, the simulator folder as the run read the box.
inline BoxTexts Missing(const SceneryBoxes& b, const std::string& folder) {
    return {b.missing.text + "\n" + Fill(b.folderSearched, folder), b.missing.caption};
}

// The update-error box for a fact (a format of SceneryBoxes filled in): the run stopped and
// nothing was changed.
inline BoxTexts Stopped(const SceneryBoxes& b, const std::string& fact) {
    return {Fill(b.updateFailed, fact + b.nothingChanged), b.errorCaption};
}

// The box after a saved scenery.cfg whose copy NewScenery.CFG could not be written; `stale`: an
// old NewScenery.CFG is still there.
inline BoxTexts NewSceneryFailed(const SceneryBoxes& b, const std::string& path, const std::string& reason,
                                 bool stale) {
    return {Fill(b.newSceneryFailed, {Fill(b.cannotWrite, {path, reason}), stale ? b.staleNewScenery : b.runAgain}),
            b.errorCaption};
}

using scenery_oracle::Appended;
using scenery_oracle::AreaSection;

// The same areas as Windows' INI reader shows them in robot::profile::View with the keys Title,
// Local and Layer (`localBase` in the ANSI code page).
inline std::string AppendedView(int year, int last, int layer, const std::string& localBase,
                                const std::string& except = {}) {
    std::string view;
    char name[32];
    for (const test::Area& area : test::AreasOf(year)) {
        if (!except.empty() && std::string_view(area.folder).ends_with("\\" + except))
            continue;
        std::snprintf(name, sizeof name, "Area.%03d", ++last);
        view += std::string("[") + name + "] Title=" + area.title + " Local=" + localBase + area.folder +
                " Layer=" + std::to_string(++layer) + "\n";
    }
    return view;
}

} // namespace expected
