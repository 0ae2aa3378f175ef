#pragma once
// What tells the two programs apart: one record per edition, fixed when the program is compiled
// (Edition2002.cpp, Edition2004.cpp), read by the main window. Whether an edition has the facility
// subsystem is its record's `facility` alone: the facility buttons in the main window's design,
// their texts and their handlers follow from it, and so does the link, as a program takes from the
// facility library only what its edition names (the release check reads the linker's map).
#include "env/Language.h"
#include "facility/FacilitySubsystem.h"
#include "framework/Design.h"
#include "scenery/Scenery.h"

#include <span>

struct MainWindowEdition {
    int year;              // 2002 or 2004
    int fsIndex;           // simulator key index for GetFsPath
    const char* mutexName; // single-instance guard
    // The main window's caption and the rows of the controls that differ by edition; MainDesign
    // adds the rest. The Japanese texts are the design's own.
    const char* caption;
    std::span<const fw::ControlDesign> rows;
    const char* englishCaption;
    const char* groupBoxName;
    const char* englishGroupBox; // nullptr: the same in both languages
    const char* boxName;
    const char* browseName;
    const char* scnAddName;
    const char* scnDelName;
    Texts pickerTitle;
    const SceneryEdition& scenery; // catalogue and scenery-button differences
    // The facility subsystem's maker; nullptr where the edition has none (FS2004).
    FacilitySubsystem::Maker facility;
};

extern const MainWindowEdition kMainWindow2002;
extern const MainWindowEdition kMainWindow2004;

// The program's own edition; QUILLET_EDITION sits on each program's target, not on the shared
// libraries or the tests.
#ifdef QUILLET_EDITION
#if QUILLET_EDITION == 2002
inline const MainWindowEdition& kEdition = kMainWindow2002;
#elif QUILLET_EDITION == 2004
inline const MainWindowEdition& kEdition = kMainWindow2004;
#else
#error "QUILLET_EDITION must be 2002 or 2004"
#endif
#endif
