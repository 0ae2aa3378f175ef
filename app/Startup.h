#pragma once
#include "app/Unit1.h"
#include "framework/Application.h"

// The start-up order of both editions: the application's title, the main window, the airport
// dialog (where the edition has the facility subsystem), the support dialog, then the message
// loop. What escapes start-up is shown in the standard exception box. Returns the exit
// code, 0.
int RunProgram(fw::TApplication& app, MainContext context);
