// Program entry of both editions; QUILLET_EDITION picks the edition.
#include "app/Edition.h"
#include "app/Startup.h"
#include "framework/Application.h"
#include "framework/win32/Win32Backend.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/IniReader.h"
#include "platform/Registry.h"
#include "platform/System.h"

int main() {
    platform::RestrictLibrarySearch();
    fw::Win32Backend backend;
    fw::TApplication app(backend);
    // The context joins the edition that QUILLET_EDITION picked at compile time with the platform
    // services. RunProgram returns 0 on every path, so a failed start-up still exits with 0.
    return RunProgram(app, MainContext{kEdition, platform::SystemRegistry(), platform::RealSystem(),
                                       platform::RealFiles(), platform::RealIniReader(), platform::SystemCodePage()});
}
