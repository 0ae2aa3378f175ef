/*
 * Creates the main window, then the airport dialog if the window made a facility subsystem, then
 * the support dialog, and runs the loop. Registry errors are shown with RegistryErrorText's
 * wording and other exceptions as they are.
 */
#include "app/Startup.h"

#include "env/Registry.h"
#include "ui/Unit3.h"

int RunProgram(fw::TApplication& app, MainContext context) {
    try {
        app.SetTitle("Setup Tool (KQ9)");
        // The code page is copied here because context is moved into the main window on the next
        // line.
        const platform::CodePage codePage = context.codePage;
        app.CreateForm(MainF, std::move(context));
        if (FacilitySubsystem* facility = MainF->Facility())
            facility->CreateAirportDialog();
        // AddonPath is read only after MainF's constructor has set it. It is empty when start-up
        // found no usable package folder.
        app.CreateForm(Form3, MainF->AddonPath, codePage);
        app.Run();
    } catch (const fw::ERegistryException& error) {
        app.ShowException(fw::Exception(RegistryErrorText(error)));
    } catch (const std::exception& error) {
        app.ShowException(error);
    }
    return 0;
}
