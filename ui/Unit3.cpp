/*
 * Builds the support dialog from the kDesign table. It binds each control pointer by name, wires
 * OK, switches to English texts when Flag_Japanese is false, and shows the package folder
 * converted from ANSI to UTF-8.
 */
#include "ui/Unit3.h"

#include "env/Language.h"

TForm3* Form3 = nullptr;

namespace {

const fw::FontDesign kPanelFont{"ＭＳ Ｐゴシック", -12, fw::kShiftJisCharset, fw::kClBlack};

// Shoot.exe presses OK by the ID 1002, which comes from OK's row here (1000 plus row 2).
// Reordering the rows changes that ID.
const fw::FormDesign kDesign{
    "Form3",
    "サポート用",
    fw::BorderStyle::Dialog,
    692,
    142,
    fw::kClBtnFace,
    {"ＭＳ Ｐゴシック", -12, fw::kShiftJisCharset, fw::kClWindowText},
    {
        {fw::ControlKind::GroupBox, "GroupBox1", nullptr, 16, 16, 657, 65, 1, " アドオンソフトのインストール先 "},
        {fw::ControlKind::Edit, "Edit_Addons", "GroupBox1", 16, 24, 625, 20, 0, "", false, false},
        // OK is also what Enter and Esc press: the dialog only shows a text.
        {.kind = fw::ControlKind::Button,
         .name = "Button_OK",
         .parent = nullptr,
         .left = 592,
         .top = 96,
         .width = 81,
         .height = 33,
         .tabOrder = 0,
         .caption = "OK",
         .defaultButton = true,
         .cancelButton = true},
        {fw::ControlKind::Panel, "Panel1", nullptr, 16, 96, 497, 33, 2,
         " こちらの画面に表示される内容はサポート用ですので通常使用されることはありません。", true, true, &kPanelFont,
         true},
    },
};

} // namespace

TForm3::TForm3(fw::TApplication& app, const std::string& addonPath, platform::CodePage codePage)
    : fw::TForm(app, kDesign), GroupBox1(Find<fw::TGroupBox>("GroupBox1")), Edit_Addons(Find<fw::TEdit>("Edit_Addons")),
      Button_OK(Find<fw::TButton>("Button_OK")), Panel1(Find<fw::TPanel>("Panel1")) {
    Button_OK->OnClick = [this] { Button_OKClick(); };
    if (!Flag_Japanese) {
        SetCaption("For support");
        GroupBox1->SetText(" Ambrello Download Version Vol.2 installation folder ");
        // No English version of the panel's notice exists, so the panel is left empty.
        Panel1->SetText("");
    }
    Edit_Addons->SetText(codePage.AnsiToUtf8(addonPath));
}

// Enter and Esc also reach this handler, since OK is both the default and the cancel button. The
// modal show ends with mrOk either way.
void TForm3::Button_OKClick() {
    SetModalResult(fw::mrOk);
}
