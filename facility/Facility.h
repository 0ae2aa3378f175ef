#pragma once
// Facility data registration and restoration (FS2002 edition): the user picks airports in Form2,
// the simulator's facility file japanafd.bgl is copied to japanafd.QZ_ORG (once) and
// japanafd.QZ_BAK (every run), and the package's installer Fadrillo.exe is started through the
// shell by its full path, from the program's folder, with the chosen airports' list files, not
// awaited. Every copy is whole or absent: a copy that fails stops the run before the installer.
#include "facility/FacilitySubsystem.h"
#include "facility/Unit2.h"
#include "framework/Application.h"
#include "framework/Messages.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/System.h"

#include <memory>
#include <string>

enum class FacilityMode { Register, Restore };

// The chosen airports' list files in index order, separated by single blanks: those of
// AfdNewFiles in registration, of AfdOrgFiles in restoration.
std::string ParameterText(const AirportPicks& picks, FacilityMode mode);

// One run of a facility button, between the main window's two busy toggles. `boxText` is the
// simulator folder box's text (UTF-8); the paths are in `codePage`. Every outcome is told by a message box; a cancelled
// dialog and an answer of No pass silently. While the installer beside the program still runs
// (it may be writing japanafd.bgl), whether this process started it or an earlier run of the
// program did, a run stops at once with a box.
void RunFacility(FacilityMode mode, const std::string& boxText, fw::Messages& messages, platform::System& system,
                 platform::FileSystem& files, platform::CodePage codePage, TForm2& form2);

// The FS2002 edition's facility subsystem: the airport dialog Form2 and the two procedures.
class FacilityProcedures : public FacilitySubsystem {
public:
    FacilityProcedures(fw::TApplication& app, platform::System& system, platform::FileSystem& files,
                       platform::CodePage codePage)
        : app_(app), system_(system), files_(files), codePage_(codePage) {}
    // The FS2002 edition's maker.
    static std::unique_ptr<FacilitySubsystem> Make(fw::TApplication& app, platform::System& system,
                                                   platform::FileSystem& files, platform::CodePage codePage);

    void CreateAirportDialog() override;
    void Register(const std::string& boxText) override;
    void Restore(const std::string& boxText) override;

private:
    fw::TApplication& app_;
    platform::System& system_;
    platform::FileSystem& files_;
    platform::CodePage codePage_;
    TForm2* dialog_ = nullptr; // from CreateAirportDialog on
};
