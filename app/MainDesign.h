#pragma once
#include "app/Edition.h"
#include "framework/Design.h"

// The main window's design for an edition: the edition's caption and rows, then the facility
// buttons where the edition has the facility subsystem, then Button_Support. Both editions share
// the frame, the font and the layout.
fw::FormDesign MainDesign(const MainWindowEdition& edition);
