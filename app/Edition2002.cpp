// The FS2002 program: the facility subsystem and its buttons beside the scenery buttons.
#include "app/Edition.h"
#include "facility/Facility.h"

namespace {

using fw::ControlKind;

// The rows' names must equal the record's groupBoxName, boxName, browseName, scnAddName and
// scnDelName, and Button_End must keep its name, because the main window finds every control by
// name. The children name GroupBox2 as their parent, and MainDesign places the facility buttons in
// that same group.
const fw::ControlDesign kRows[] = {
    {ControlKind::Button, "Button_End", nullptr, 408, 176, 97, 33, 0, "終了"},
    {ControlKind::GroupBox, "GroupBox2", nullptr, 16, 16, 489, 145, 1, " Microsoft Flight Simulator 2002 "},
    {ControlKind::Edit, "Edit_FS2002", "GroupBox2", 16, 24, 385, 20, 0, ""},
    {ControlKind::Button, "Button_Browse2", "GroupBox2", 416, 24, 57, 25, 1, "参照"},
    {ControlKind::Button, "Button_ScnAdd2", "GroupBox2", 16, 56, 209, 25, 2, "ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの登録"},
    {ControlKind::Button, "Button_ScnDel2", "GroupBox2", 240, 56, 209, 25, 3, "ｼｰﾅﾘｰﾗｲﾌﾞﾗﾘの削除"},
};

} // namespace

// constinit makes the record constant-initialized, so kEdition may refer to it from another unit
// before any dynamic initialization runs. The facility maker is the one field that names the
// facility library.
constinit const MainWindowEdition kMainWindow2002{
    .year = 2002,
    .fsIndex = 1,
    .mutexName = "KQ9-FS2002",
    .caption = "Ambrello ダウンロード版 第2集 （FS2002各種設定ツール）",
    .rows = kRows,
    .englishCaption = "Ambrello Download Version Vol.2 - Setup Tool for FS2002",
    .groupBoxName = "GroupBox2",
    .englishGroupBox = nullptr,
    .boxName = "Edit_FS2002",
    .browseName = "Button_Browse2",
    .scnAddName = "Button_ScnAdd2",
    .scnDelName = "Button_ScnDel2",
    .pickerTitle = {"FS2002のインストール先フォルダを選択して下さい。",
                    "Please set up an installation place of FS2002."},
    .scenery = kScenery2002,
    .facility = &FacilityProcedures::Make,
};
