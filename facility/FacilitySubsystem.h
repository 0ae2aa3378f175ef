#pragma once
// The facility subsystem as the main window sees it: the airport dialog and the register and
// restore procedures behind the facility buttons. Only the FS2002 edition has it: its edition names
// a maker (MainWindowEdition::facility), and the main window makes the subsystem from that, builds
// the facility buttons for it and hands them the clicks.
#include "platform/CodePage.h"

#include <memory>
#include <string>

namespace fw {
class TApplication;
}
namespace platform {
class FileSystem;
class System;
} // namespace platform

class FacilitySubsystem {
public:
    // Makes the subsystem with the services its procedures use; it creates nothing yet.
    using Maker = std::unique_ptr<FacilitySubsystem> (*)(fw::TApplication& app, platform::System& system,
                                                         platform::FileSystem& files, platform::CodePage codePage);

    virtual ~FacilitySubsystem() = default;
    // Creates the airport dialog, which the subsystem keeps: at start-up, between the main window
    // and the support dialog.
    virtual void CreateAirportDialog() = 0;
    // One run of the register or the restore button, with the simulator folder box's text (UTF-8).
    virtual void Register(const std::string& boxText) = 0;
    virtual void Restore(const std::string& boxText) = 0;
};
