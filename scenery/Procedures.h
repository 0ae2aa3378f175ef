#pragma once
// The register and delete procedures behind the scenery buttons, and the buttons themselves.
// `boxText` is the simulator folder box's text (UTF-8), `addonPath` the package folder as read
// (ANSI, in `codePage`, as are scenery.cfg and every path). Each shows its own boxes and answers
// whether the run went through. `reader` is Windows' INI reader, which judges every save of
// scenery.cfg and its copy.
#include "framework/Messages.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/IniReader.h"
#include "scenery/Scenery.h"

#include <optional>
#include <string>

bool RegisterScenery(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                     fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader,
                     platform::CodePage codePage);
bool UnregisterScenery(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                       fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader,
                       platform::CodePage codePage);
// Copies scenery.cfg to NewScenery.CFG in the simulator folder, which the simulator puts in the
// place of scenery.cfg at its next start; false after an error box when the copy failed.
bool SaveNewSceneryCfg(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                       fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader,
                       platform::CodePage codePage);

// The scenery buttons: question, procedure, the edition's copy, completion box.
void SceneryAddButton(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                      fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader,
                      platform::CodePage codePage);
void SceneryDelButton(const SceneryEdition& edition, const std::string& boxText, const std::string& addonPath,
                      fw::Messages& messages, platform::FileSystem& files, platform::IniReader& reader,
                      platform::CodePage codePage);
