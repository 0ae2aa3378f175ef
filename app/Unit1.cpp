/*
 * The main window of both editions. The constructor finds each control by the name in the edition
 * record, makes the facility subsystem only where the edition has a maker, wires the handlers, and
 * then runs Construct. Construct picks the language, fills the simulator folder box and reads the
 * package folder. Every operation runs through RunBusy, whose paired ToggleBusy calls flip the
 * global Flag_Busy, which FormCloseQuery checks, and the controls' enabled states. MainF is set
 * during construction and read by RunProgram.
 */
#include "app/Unit1.h"

#include "app/MainDesign.h"
#include "env/Language.h"
#include "env/Registry.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"
#include "ui/PathCheck.h"
#include "ui/Selectfolder.h"
#include "ui/Unit3.h"

bool Flag_Busy = false;
TMainF* MainF = nullptr;

namespace {

const Texts kPackageMissing{"アドオンソフトのインストール先が見つかりません。大変恐れ入りますが処理を中止します。",
                            "Installation place of the add-on software dose not found.\nThe process will be stopped."};
const Texts kAlreadyRunning{"複数起動することは出来ません。", "It cannot run plural programs on same time."};
const Texts kBusy{"各種設定処理中のため終了することは出来ません。",
                  "You can't finish the program because under processing."};

} // namespace

// Members are initialized in declaration order. The control lookups therefore read the parameter,
// while facility_ reads context_, which is filled from the moved parameter after the controls and
// before facility_.
TMainF::TMainF(fw::TApplication& app, MainContext context)
    : fw::TForm(app, MainDesign(context.edition)), Button_End(Find<fw::TButton>("Button_End")),
      GroupBox(Find<fw::TGroupBox>(context.edition.groupBoxName)), Edit_FS(Find<fw::TEdit>(context.edition.boxName)),
      Button_ScnAdd(Find<fw::TButton>(context.edition.scnAddName)),
      Button_ScnDel(Find<fw::TButton>(context.edition.scnDelName)),
      Button_AfdAdd(context.edition.facility ? Find<fw::TButton>("Button_AfdAdd2") : nullptr),
      Button_AfdRes(context.edition.facility ? Find<fw::TButton>("Button_AfdRes2") : nullptr),
      Button_Browse(Find<fw::TButton>(context.edition.browseName)), Button_Support(Find<fw::TButton>("Button_Support")),
      context_(std::move(context)),
      facility_(context_.edition.facility
                    ? context_.edition.facility(app, context_.system, context_.files, context_.codePage)
                    : nullptr) {
    MainF = this;
    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    Edit_FS->OnChange = [this] { Edit_FSChange(); };
    Button_Browse->OnClick = [this] { Button_BrowseClick(); };
    Button_Support->OnClick = [this] { Button_SupportClick(); };
    Button_End->OnClick = [this] { Button_EndClick(); };
    Button_ScnAdd->OnClick = [this] { Button_ScnAddClick(); };
    Button_ScnDel->OnClick = [this] { Button_ScnDelClick(); };
    // The operation buttons must be listed before Construct runs, because Construct calls
    // Edit_FSChange, which enables or disables them.
    operationButtons_ = {Button_ScnAdd, Button_ScnDel};
    if (facility_) {
        Button_AfdAdd->OnClick = [this] { Button_AfdAddClick(); };
        Button_AfdRes->OnClick = [this] { Button_AfdResClick(); };
        operationButtons_.insert(operationButtons_.end(), {Button_AfdAdd, Button_AfdRes});
    }
    Construct();
}

void TMainF::Construct() {
    const MainWindowEdition& edition = context_.edition;
    fw::Messages& messages = Application().GetMessages();

    // Flag_Japanese is global and stays false until this point, so every Tr call from here on
    // follows this choice.
    Flag_Japanese = IsJapaneseLocale(context_.registry);
    if (!Flag_Japanese) {
        SetCaption(edition.englishCaption);
        Button_Support->SetText("For support");
        Button_End->SetText("Exit");
        if (edition.englishGroupBox)
            GroupBox->SetText(edition.englishGroupBox);
        Button_Browse->SetText("Change");
        Button_ScnAdd->SetText("Register the scenery library");
        Button_ScnDel->SetText("Delete the scenery library");
        if (facility_) {
            Button_AfdAdd->SetText("Register the AFCAD file");
            Button_AfdRes->SetText("Restore the AFCAD file");
        }
    }

    // The facility installer finds its list files relative to the program's folder.
    context_.system.SetCurrentDirectory(context_.system.ProgramFolder());

    std::string fsPath;
    // If there is no key or the value is empty, the box keeps the design's empty text.
    if (GetFsPath(context_.registry, fsPath, edition.fsIndex) && !fsPath.empty())
        Edit_FS->SetText(context_.codePage.AnsiToUtf8(fsPath));
    // Called directly so that the operation buttons match the box whether or not a path was found.
    Edit_FSChange();

    // An empty value would put every area at the root of the current drive: as good as missing.
    std::string addon;
    if (!GetAddonPath(context_.registry, addon) || addon.empty()) {
        messages.Show(fw::MsgKind::Error, Tr(kPackageMissing), Tr(kErrorCaption));
        AddonPath.clear();
        RequestEnd();
    } else if (!CheckPathLength(addon, messages, context_.codePage)) {
        AddonPath.clear();
        RequestEnd();
    } else {
        AddonPath = addon;
    }
}

// Each control's state is flipped rather than set, so calls must come in pairs. The operation
// buttons flip only when the box has text, because Edit_FSChange keeps them disabled for an empty
// box. For example, with an empty box the first call disables Support, End, the box and Browse,
// and the second re-enables them, while the operation buttons stay disabled. The box cannot change
// in between because it is disabled.
void TMainF::ToggleBusy() {
    Flag_Busy = !Flag_Busy;
    for (fw::TControl* control : {static_cast<fw::TControl*>(Button_Support), static_cast<fw::TControl*>(Button_End),
                                  static_cast<fw::TControl*>(Edit_FS), static_cast<fw::TControl*>(Button_Browse)})
        control->SetEnabled(!control->Enabled());
    if (!Edit_FS->Text().empty())
        for (fw::TButton* button : operationButtons_)
            button->SetEnabled(!button->Enabled());
    Application().ProcessMessages();
}

void TMainF::RequestEnd() {
    Application().Terminate();
    Application().ProcessMessages();
}

void TMainF::FormShow() {
    // Creating the mutex and asking whether the name existed closes the gap between a probe and
    // a create that two copies started at once could both pass.
    if (MutexHandle)
        return;
    // Only the first show gets this far, because MutexHandle is set at the end. On a duplicate the
    // handle is not kept and this copy ends.
    const platform::MutexResult mutex = context_.system.CreateNamedMutex(context_.edition.mutexName);
    if (mutex.alreadyExisted) {
        Application().GetMessages().Show(fw::MsgKind::Error, Tr(kAlreadyRunning), Tr(kErrorCaption));
        RequestEnd();
        return;
    }
    MutexHandle = mutex.handle;
}

void TMainF::FormCloseQuery(bool& canClose) {
    if (Flag_Busy) {
        Application().GetMessages().Show(fw::MsgKind::Warning, Tr(kBusy), Tr(kWarningCaption));
        canClose = false;
    }
}

// Unlike ToggleBusy, this sets the state outright from the box's text.
void TMainF::Edit_FSChange() {
    const bool enabled = !Edit_FS->Text().empty();
    for (fw::TButton* button : operationButtons_)
        button->SetEnabled(enabled);
}

void TMainF::Button_BrowseClick() {
    const std::string path = SelectFolder(context_.system, Handle(), Tr(context_.edition.pickerTitle));
    // An empty result, such as a cancelled picker, leaves the box as it was.
    if (!path.empty())
        Edit_FS->SetText(path);
}

void TMainF::Button_SupportClick() {
    // The support dialog also runs busy, so the main window's controls stay disabled and closing
    // is refused while the dialog is open.
    RunBusy(*this, [] { Form3->ShowModal(); });
}

void TMainF::Button_EndClick() {
    RequestEnd();
}

void TMainF::Button_ScnAddClick() {
    RunBusy(*this, [this] {
        // The box's text is read when the button is clicked, and the edition's scenery record
        // picks the catalogue.
        SceneryAddButton(Edition().scenery, Edit_FS->Text(), AddonPath, Application().GetMessages(), context_.files,
                         context_.reader, context_.codePage);
    });
}

void TMainF::Button_ScnDelClick() {
    RunBusy(*this, [this] {
        SceneryDelButton(Edition().scenery, Edit_FS->Text(), AddonPath, Application().GetMessages(), context_.files,
                         context_.reader, context_.codePage);
    });
}

void TMainF::Button_AfdAddClick() {
    // facility_ is never null here, because these handlers are wired only when the subsystem
    // exists.
    RunBusy(*this, [this] { facility_->Register(Edit_FS->Text()); });
}

void TMainF::Button_AfdResClick() {
    RunBusy(*this, [this] { facility_->Restore(Edit_FS->Text()); });
}

void RunBusy(TMainF& form, const std::function<void()>& work) {
    form.ToggleBusy();
    try {
        work();
    } catch (...) {
        form.ToggleBusy();
        throw;
    }
    form.ToggleBusy();
}
