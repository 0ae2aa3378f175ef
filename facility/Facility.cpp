#include "facility/Facility.h"

#include "env/Language.h"
#include "platform/SafeWrite.h"
#include "ui/PathCheck.h"

namespace {

// The list files of the airports, in their index order. The names are relative to the program's
// folder, where the installer runs.
const char* const AfdNewFiles[kAirportCount] = {"New\\AFCAD1_RJSA.TXT", "New\\AFCAD1_RJSK.TXT", "New\\AFCAD1_RJSN.TXT",
                                                "New\\AFCAD1_RJAF.TXT", "New\\AFCAD1_RJOT.TXT", "New\\AFCAD1_ROKJ.TXT"};
const char* const AfdOrgFiles[kAirportCount] = {"Org\\RJSA.TXT", "Org\\RJSK.TXT", "Org\\RJSN.TXT",
                                                "Org\\RJAF.TXT", "Org\\RJOT.TXT", "Org\\ROKJ.TXT"};

// Everything else that tells the two modes apart: the verb and the boxes.
struct ModeTexts {
    Texts verb;
    Texts question;
    Texts nothingChosen;
    Texts bglMissing;
    Texts copyFailed;
    Texts notStarted;
    Texts completed;
};

const ModeTexts kRegister{
    {"登録", "registers"},
    {"ファシリティ・データの登録を行ってもよろしいですか？", "May I register the AFCAD file?"},
    {"登録されるファシリティ・データはありませんでした。", "There are no registered AFCAD file."},
    {"japanafd.bglが見つかりません。ファシリティ・データの登録を中止します。",
     "\"Japanafd.bgl\"dose not found.\nRegistration of the AFCAD file is stopped."},
    {"japanafd.bglを保存中にエラーが発生しました。ファシリティ・データの登録を中止します。",
     "An error occured during copying \"japanafd.bgl\" file.\nRegistration of the AFCAD file is stopped."},
    {"ファシリティ・データの登録中にエラーが発生しました。", "An error occured during registering the AFCAD file."},
    {"ファシリティ・データの登録が完了しました。", "Registration of the AFCAD file was completed."},
};

const ModeTexts kRestore{
    {"復元", "restores"},
    {"ファシリティ・データの復元を行ってもよろしいですか？", "May I restore the AFCAD file?"},
    {"復元されるファシリティ・データはありませんでした。", "There was no restored AFCAD file."},
    {"japanafd.bglが見つかりません。ファシリティ・データの復元を中止します。",
     "\"Japanafd.bgl\"dose not found.\nRestoring the AFCAD file is stopped."},
    {"japanafd.bglを保存中にエラーが発生しました。ファシリティ・データの復元を中止します。",
     "An error occured during copying \"japanafd.bgl\" file.\nRestoring the AFCAD file is stopped."},
    {"ファシリティ・データの復元中にエラーが発生しました。", "An error occured during restoring the AFCAD file."},
    {"ファシリティ・データの復元が完了しました。", "Restoring the AFCAD file was completed."},
};

// The Japanese completion box shares the questions' caption; the English one has its own.
const Texts kCompletedCaption{"確認", "Completed"};
const Texts kStillRunning{"先に起動したファシリティ・データのインストーラ (Fadrillo.exe) がまだ実行中です。"
                          "終了してからもう一度実行して下さい。",
                          "The AFCAD installer (Fadrillo.exe) started before is still running.\nPlease wait until it "
                          "has finished, then try again."};

// The line of the start error that names the installer looked for beside the program.
const Texts kNotStarted{"\"%s\" を起動できませんでした。", "Could not start \"%s\"."};

constexpr const char* kBglPattern = "%s\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl";
constexpr const char* kOrgPattern = "%s\\Scenedb\\AFDFILES\\scenery\\japanafd.QZ_ORG";
constexpr const char* kBakPattern = "%s\\Scenedb\\AFDFILES\\scenery\\japanafd.QZ_BAK";
constexpr const char* kInstaller = "Fadrillo.exe";

} // namespace

std::string ParameterText(const AirportPicks& picks, FacilityMode mode) {
    const char* const* listFiles = mode == FacilityMode::Register ? AfdNewFiles : AfdOrgFiles;
    std::string parameters;
    for (std::size_t i = 0; i < kAirportCount; ++i) {
        if (!picks[i])
            continue;
        if (!parameters.empty())
            parameters += ' ';
        parameters += listFiles[i];
    }
    return parameters;
}

void RunFacility(FacilityMode mode, const std::string& boxText, fw::Messages& messages, platform::System& system,
                 platform::FileSystem& files, platform::CodePage codePage, TForm2& form2) {
    const ModeTexts& texts = mode == FacilityMode::Register ? kRegister : kRestore;
    // By its full path: a missing installer must not let the shell find another of that name.
    const std::string programFolder = system.ProgramFolder();
    const std::string installer = programFolder + (programFolder.ends_with('\\') ? "" : "\\") + kInstaller;
    // Also one that an earlier run of the program started and left running, or that the user
    // started while the dialog or the question was open: it may be writing the facility file.
    const auto stillRunning = [&] {
        if (!system.ProgramRunning(installer))
            return false;
        messages.Show(fw::MsgKind::Warning, Tr(kStillRunning), Tr(kWarningCaption));
        return true;
    };
    if (stillRunning())
        return;

    const std::optional<AirportPicks> picks = ChooseAirports(form2, Tr(texts.verb));
    if (!picks || !messages.Ask(Tr(texts.question), Tr(kQuestionCaption)))
        return;

    const std::string parameters = ParameterText(*picks, mode);
    if (parameters.empty()) {
        messages.Show(fw::MsgKind::Warning, Tr(texts.nothingChosen), Tr(kWarningCaption));
        return;
    }

    const std::optional<std::string> folder = SimulatorFolder(boxText, messages, codePage);
    if (!folder)
        return;
    AFD_DATA.BglFile = FormatText(kBglPattern, *folder);
    AFD_DATA.OrgFile = FormatText(kOrgPattern, *folder);
    AFD_DATA.BakFile = FormatText(kBakPattern, *folder);
    // A folder too long for the Windows calls is refused before anything is touched.
    std::vector<std::string> paths{AFD_DATA.BglFile, AFD_DATA.OrgFile, AFD_DATA.BakFile};
    for (const std::string* copy : {&AFD_DATA.OrgFile, &AFD_DATA.BakFile})
        for (std::string work : platform::WorkNamesFor(*copy))
            paths.push_back(std::move(work));
    if (!CheckPathLengths(paths, messages, codePage))
        return;

    if (stillRunning())
        return;
    if (!platform::FileExists(files, AFD_DATA.BglFile)) {
        const std::string folder = AFD_DATA.BglFile.substr(0, AFD_DATA.BglFile.rfind('\\'));
        messages.Show(fw::MsgKind::Error,
                      Tr(texts.bglMissing) + ("\n" + FormatText(Tr(kFolderSearched), codePage.AnsiToUtf8(folder))),
                      Tr(kErrorCaption));
        return;
    }
    // A copy that fails is told with the file, the system's reason and, should a file not be as it
    // was, where it is; it stops the run.
    const auto copyFailed = [&](const Texts& what, const platform::FileFault& fault,
                                const std::vector<platform::Whereabouts>& where) {
        std::string line = FormatText(Tr(what), {codePage.AnsiToUtf8(fault.path), fault.reason});
        if (!where.empty())
            line = WithWhereabouts(line, where, codePage);
        messages.Show(fw::MsgKind::Error, Tr(texts.copyFailed) + ("\n" + line), Tr(kErrorCaption));
    };
    const platform::ReadResult bgl = platform::ReadWholeFile(files, AFD_DATA.BglFile);
    if (bgl.status != platform::ReadResult::Status::Ok)
        return copyFailed(kCannotRead, {platform::FileFault::Kind::Reading, AFD_DATA.BglFile, bgl.error}, {});
    // The copies keep the facility file's time, as a copy does. The original copy keeps the file
    // as the first run found it, and is never replaced.
    if (!platform::FileExists(files, AFD_DATA.OrgFile))
        if (const platform::WriteResult org = platform::WriteWholeFile(files, AFD_DATA.OrgFile, bgl.bytes, bgl.time);
            !org.ok)
            return copyFailed(kCannotWrite, org.fault, org.where);
    // The backup keeps the file as this run found it.
    if (const platform::WriteResult bak = platform::WriteWholeFile(files, AFD_DATA.BakFile, bgl.bytes, bgl.time);
        !bak.ok)
        return copyFailed(kCannotWrite, bak.fault, bak.where);

    if (system.StartProgram(installer, parameters, programFolder))
        messages.Show(fw::MsgKind::Information, Tr(texts.completed), Tr(kCompletedCaption));
    else
        messages.Show(fw::MsgKind::Error,
                      Tr(texts.notStarted) + ("\n" + FormatText(Tr(kNotStarted), codePage.AnsiToUtf8(installer))),
                      Tr(kErrorCaption));
}

std::unique_ptr<FacilitySubsystem> FacilityProcedures::Make(fw::TApplication& app, platform::System& system,
                                                            platform::FileSystem& files, platform::CodePage codePage) {
    return std::make_unique<FacilityProcedures>(app, system, files, codePage);
}

void FacilityProcedures::CreateAirportDialog() {
    dialog_ = &app_.CreateForm(Form2);
}

void FacilityProcedures::Register(const std::string& boxText) {
    RunFacility(FacilityMode::Register, boxText, app_.GetMessages(), system_, files_, codePage_, *dialog_);
}

void FacilityProcedures::Restore(const std::string& boxText) {
    RunFacility(FacilityMode::Restore, boxText, app_.GetMessages(), system_, files_, codePage_, *dialog_);
}
