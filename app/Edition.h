#pragma once
// Everything that tells the two programs apart, chosen at compile time by QUILLET_EDITION: the main
// window's edition, and the facility procedures that only the FS2002 program has and links.
#include "app/MainDesign.h"
#include "framework/Application.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "ui/FacilityButtons.h"

#include <memory>

#if QUILLET_EDITION == 2002
#include "facility/Facility.h"

inline const MainWindowEdition& kEdition = kMainWindow2002;
inline std::unique_ptr<FacilityButtons> MakeFacilityButtons(fw::TApplication& app, platform::System& system,
                                                            platform::FileSystem& files) {
    return std::make_unique<FacilityProcedures>(app, system, files);
}
#elif QUILLET_EDITION == 2004
inline const MainWindowEdition& kEdition = kMainWindow2004;
inline std::unique_ptr<FacilityButtons> MakeFacilityButtons(fw::TApplication&, platform::System&,
                                                            platform::FileSystem&) {
    return nullptr;
}
#else
#error "QUILLET_EDITION must be 2002 or 2004"
#endif
