/*
 * Builds the main window's design from the edition record: the frame, font and size shared by both
 * editions, then the edition's rows, the two facility buttons where a maker exists, and
 * Button_Support last.
 */
#include "app/MainDesign.h"

namespace {

using fw::ControlKind;

const fw::FontDesign kFont{"ＭＳ Ｐゴシック", -12, fw::kShiftJisCharset, fw::kClBtnText};

} // namespace

fw::FormDesign MainDesign(const MainWindowEdition& edition) {
    fw::FormDesign design{"MainF",
                          edition.caption,
                          fw::BorderStyle::Single,
                          520,
                          222,
                          fw::kClBtnFace,
                          kFont,
                          std::vector<fw::ControlDesign>(edition.rows.begin(), edition.rows.end())};
    // The facility buttons go into the edition's group box under fixed names, and TMainF looks
    // them up under those names. They are added only where the edition has a facility maker.
    if (edition.facility) {
        const char* group = edition.groupBoxName;
        design.controls.push_back(
            {ControlKind::Button, "Button_AfdAdd2", group, 16, 96, 209, 25, 4, "ﾌｧｼﾘﾃｨ・ﾃﾞｰﾀの登録"});
        design.controls.push_back(
            {ControlKind::Button, "Button_AfdRes2", group, 240, 96, 209, 25, 5, "ﾌｧｼﾘﾃｨ・ﾃﾞｰﾀの復元"});
    }
    design.controls.push_back({ControlKind::Button, "Button_Support", nullptr, 16, 176, 97, 33, 2, "サポート用"});
    return design;
}
