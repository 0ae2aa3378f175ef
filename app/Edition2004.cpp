// The FS2004 program: the scenery buttons only; nothing of the facility subsystem is named here, so
// none of it is linked into the program.
#include "app/Edition.h"

namespace {

using fw::ControlKind;

// This table holds the 2002 layout again under GroupBox1. The group box text adds Japanese words
// after the simulator's name, and englishGroupBox replaces them when the window is in English.
const fw::ControlDesign kRows[] = {
    {ControlKind::Button, "Button_End", nullptr, 408, 176, 97, 32, 0, "終了"},
    {ControlKind::GroupBox, "GroupBox1", nullptr, 16, 16, 489, 145, 1, " Microsoft Flight Simulator 2004 翼の創世紀 "},
    {ControlKind::Edit, "Edit_FS2004", "GroupBox1", 16, 24, 385, 20, 0, ""},
    {ControlKind::Button, "Button_Browse4", "GroupBox1", 416, 24, 57, 25, 1, "参照"},
    {ControlKind::Button, "Button_ScnAdd4", "GroupBox1", 16, 56, 209, 25, 2, "ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの登録"},
    {ControlKind::Button, "Button_ScnDel4", "GroupBox1", 240, 56, 209, 25, 3, "ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの削除"},
};

} // namespace

// A null facility has these effects: the window makes no subsystem and leaves Button_AfdAdd and
// Button_AfdRes null, MainDesign adds no facility buttons, and RunProgram creates no airport
// dialog. englishGroupBox is set because this edition's group box text is not plain English.
constinit const MainWindowEdition kMainWindow2004{
    .year = 2004,
    .fsIndex = 0,
    .mutexName = "KQ9-FS2004",
    .caption = "Ambrello ダウンロード版 第2集 （FS2004各種設定ツール）",
    .rows = kRows,
    .englishCaption = "Ambrello Download Version Vol.2 - Setup Tool for FS2004",
    .groupBoxName = "GroupBox1",
    .englishGroupBox = " Microsoft Flight Simulator 2004 ",
    .boxName = "Edit_FS2004",
    .browseName = "Button_Browse4",
    .scnAddName = "Button_ScnAdd4",
    .scnDelName = "Button_ScnDel4",
    .pickerTitle = {"FS2004 翼の創世紀のインストール先フォルダを選択して下さい。",
                    "Please set up an installation place of FS2004."},
    .scenery = kScenery2004,
    .facility = nullptr,
};
