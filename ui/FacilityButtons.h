#pragma once
// The one way from the main window's facility buttons into the facility procedures, which only the
// FS2002 program has: that program plugs them in here, the FS2004 program has nothing to plug in
// and never includes them.
#include <string>

class FacilityButtons {
public:
    virtual ~FacilityButtons() = default;
    // Creates the airport dialog, at start-up between the main window and the support dialog.
    virtual void CreateDialog() = 0;
    // One run of the register or the restore button, with the simulator folder box's text (UTF-8).
    virtual void Register(const std::string& boxText) = 0;
    virtual void Restore(const std::string& boxText) = 0;
};
