#pragma once
// The facility buttons' airport dialog and boxes in both languages, written out as the user must
// see them, for the facility and fault scenarios.
#include "tests/support/ExpectedTexts.h"

#include <array>
#include <string>

namespace expected {

enum class Mode { Register, Restore };

// The texts the user must see, written out here rather than taken from the program's sources.
struct DialogTexts {
    std::string caption, ok, cancel, all;
    std::array<std::string, 6> items;
    std::string message; // for the mode the dialog was opened in
};

inline DialogTexts ExpectedDialog(Language language, Mode mode) {
    if (language == Language::Japanese)
        return {"空港の選択",
                "OK",
                "キャンセル",
                " 全て選択",
                {"青森空港\u3000\u3000(RJSA)", "秋田空港\u3000\u3000(RJSK)", "新潟空港\u3000\u3000(RJSN)",
                 "松本空港\u3000\u3000(RJAF)", "高松空港\u3000\u3000(RJOT)", "久米島空港 (ROKJ)"},
                std::string("ファシリティ・データを") + (mode == Mode::Register ? "登録" : "復元") +
                    "する空港を選択して下さい。"};
    return {
        "Select the airport",
        "OK",
        "Cancel",
        " All Check",
        {"RJSA - Aomori", "RJSK - Akita", "RJSN - Niigata", "RJAF - Matsumoto", "RJOT - Takamatsu", "ROKJ - Kumejima"},
        std::string("Please choose the airport which ") + (mode == Mode::Register ? "registers" : "restores") +
            " AFCAD file."};
}

struct FacilityBoxes {
    BoxTexts question, nothingChosen, bglMissing, copyFailed, notStarted, completed, stillRunning;
    // The line after copyFailed's text that names the file and the reason, with "%s" for each.
    std::string cannotRead, cannotWrite;
    // The line after bglMissing's text that names the folder searched, and the one after
    // notStarted's that names the installer, with "%s".
    std::string folderSearched, couldNotStart;
};

inline FacilityBoxes ExpectedBoxes(Language language, Mode mode) {
    const BoxTexts stillRunning{"The AFCAD installer (Fadrillo.exe) started before is still running.\nPlease wait "
                                "until it has finished, then try again.",
                                "Warning"};
    const std::string cannotRead = "Cannot read \"%s\": %s";
    const std::string cannotWrite = "Cannot write \"%s\": %s";
    const std::string folderSearched = "Folder searched: \"%s\"";
    const std::string couldNotStart = "Could not start \"%s\".";
    const bool reg = mode == Mode::Register;
    if (language == Language::Japanese) {
        const std::string verb = reg ? "登録" : "復元";
        return {
            {"ファシリティ・データの" + verb + "を行ってもよろしいですか？", "確認"},
            {verb + "されるファシリティ・データはありませんでした。", "警告"},
            {"japanafd.bglが見つかりません。ファシリティ・データの" + verb + "を中止します。", "エラー"},
            {"japanafd.bglを保存中にエラーが発生しました。ファシリティ・データの" + verb + "を中止します。", "エラー"},
            {"ファシリティ・データの" + verb + "中にエラーが発生しました。", "エラー"},
            {"ファシリティ・データの" + verb + "が完了しました。", "確認"},
            {"先に起動したファシリティ・データのインストーラ (Fadrillo.exe) がまだ実行中です。"
             "終了してからもう一度実行して下さい。",
             "警告"},
            "\"%s\" を読み込めません: %s",
            "\"%s\" を書き込めません: %s",
            "探したフォルダ: \"%s\"",
            "\"%s\" を起動できませんでした。"};
    }
    if (reg)
        return {{"May I register the AFCAD file?", "Question"},
                {"There are no registered AFCAD file.", "Warning"},
                {"\"Japanafd.bgl\"dose not found.\nRegistration of the AFCAD file is stopped.", "Error"},
                {"An error occured during copying \"japanafd.bgl\" file.\nRegistration of the AFCAD file is stopped.",
                 "Error"},
                {"An error occured during registering the AFCAD file.", "Error"},
                {"Registration of the AFCAD file was completed.", "Completed"},
                stillRunning,
                cannotRead,
                cannotWrite,
                folderSearched,
                couldNotStart};
    return {{"May I restore the AFCAD file?", "Question"},
            {"There was no restored AFCAD file.", "Warning"},
            {"\"Japanafd.bgl\"dose not found.\nRestoring the AFCAD file is stopped.", "Error"},
            {"An error occured during copying \"japanafd.bgl\" file.\nRestoring the AFCAD file is stopped.", "Error"},
            {"An error occured during restoring the AFCAD file.", "Error"},
            {"Restoring the AFCAD file was completed.", "Completed"},
            stillRunning,
            cannotRead,
            cannotWrite,
            folderSearched,
            couldNotStart};
}

// The not-found box with the line that names the folder searched.
inline BoxTexts BglMissing(const FacilityBoxes& boxes, const std::string& folder) {
    return {boxes.bglMissing.text + "\n" + Fill(boxes.folderSearched, folder), boxes.bglMissing.caption};
}

// The start-error box with the line that names the installer looked for.
inline BoxTexts NotStarted(const FacilityBoxes& boxes, const std::string& installer) {
    return {boxes.notStarted.text + "\n" + Fill(boxes.couldNotStart, installer), boxes.notStarted.caption};
}

// The copy-error box with the line that names the file and the system's reason.
inline BoxTexts CopyFailed(const FacilityBoxes& boxes, const std::string& line) {
    return {boxes.copyFailed.text + "\n" + line, boxes.copyFailed.caption};
}

} // namespace expected
