/*
 * Defines the global SceneryJob and AreaList, the area catalogue shared by both editions, and the
 * path builders a run uses. Every area folder is formed from the package base, which is the
 * trimmed add-on path, plus a row's relative folder. LocalOf turns that folder into the Local
 * value written to scenery.cfg: it is relative to the simulator folder where a relative path can
 * reach it, and absolute otherwise.
 */
#include "scenery/Scenery.h"

#include "platform/Files.h"
#include "platform/PathRules.h"
#include "ui/Selectfolder.h"

S_DATA SceneryJob;
std::vector<A_DATA> AreaList;

namespace {

// Each row is an area title and its folder relative to the package base. The 2002 edition uses the
// same rows from the second one on.
constexpr AREA_DEF kCatalogue2004[] = {
    {"Vellmora - AFCAD2", "Addon Scenery\\Vellmora\\AFCAD2"},
    {"Vellmora - ROKJ", "Addon Scenery\\Vellmora\\ROKJ"},
    {"Vellmora - RJOT", "Addon Scenery\\Vellmora\\RJOT"},
    {"Vellmora - RJAF", "Addon Scenery\\Vellmora\\RJAF"},
    {"Vellmora - RJSN", "Addon Scenery\\Vellmora\\RJSN"},
    {"Vellmora - RJSK", "Addon Scenery\\Vellmora\\RJSK"},
    {"Vellmora - RJSA", "Addon Scenery\\Vellmora\\RJSA"},
    {"Vellmora - Vehicles(Vol.2)", "Addon Scenery\\Vellmora\\KQ9_Vehicles"},
};

} // namespace

// The FS2002 edition has the same rows without the AFCAD2 area.
constinit const SceneryEdition kScenery2002{std::span<const AREA_DEF>(kCatalogue2004).subspan(1), false, false};
constinit const SceneryEdition kScenery2004{std::span<const AREA_DEF>(kCatalogue2004), true, true};

AreaPaths MakeAreaPaths(const std::string& simulatorFolder, const std::string& addonPath, platform::CodePage codePage) {
    AreaPaths paths;
    paths.simulatorFolder = simulatorFolder;
    paths.packageBase = addonPath;
    TrimPath(paths.packageBase, codePage);
    paths.addonPath = addonPath;
    // sameFolder compares the trimmed add-on path with the simulator folder, ignoring ASCII case,
    // while addonPath keeps the text as read for the root tests in LocalOf.
    paths.sameFolder =
        platform::EqualsIgnoringAsciiCase(CopyTrimPath(addonPath, codePage), paths.simulatorFolder, codePage.Leads());
    return paths;
}

std::string ConfigPath(const std::string& simulatorFolder) {
    return simulatorFolder + "\\scenery.cfg";
}

std::string NewConfigPath(const std::string& simulatorFolder) {
    return simulatorFolder + "\\NewScenery.CFG";
}

std::string AreaFolder(const AreaPaths& paths, const AREA_DEF& row) {
    // For example, base "D:\Pkg" and row folder "Addon Scenery\A" give "D:\Pkg\Addon Scenery\A",
    // whose Scenery folder is searched for "...\A\Scenery\*.bgl".
    return paths.packageBase + "\\" + row.Folder;
}

std::string SceneryFolder(const AreaPaths& paths, const AREA_DEF& row) {
    return AreaFolder(paths, row) + "\\Scenery";
}

std::string BglPattern(const std::string& folder) {
    return folder + "\\*.bgl";
}

std::string LocalOf(const AreaPaths& paths, const AREA_DEF& row, platform::CodePage codePage) {
    // When the package is the simulator folder, the row's folder is already relative to it.
    if (paths.sameFolder)
        return row.Folder;
    const std::string folder = AreaFolder(paths, row);
    // A relative path leads where it should only within one drive or one network share: between
    // \\srv\games and \\srv\addons it would resolve inside \\srv\games. Nor can it start from a
    // drive's current folder ("C:."), whose place on the drive is unknown.
    const auto addonRoot = platform::PathRoot(paths.addonPath, codePage.Leads());
    const auto simulatorRoot = platform::PathRoot(paths.simulatorFolder, codePage.Leads());
    if (!addonRoot || !simulatorRoot || platform::IsDriveRelative(paths.simulatorFolder) ||
        !platform::EqualsIgnoringAsciiCase(*addonRoot, *simulatorRoot, codePage.Leads()))
        return folder;
    // If RelativePathTo yields nothing, the absolute folder is written instead.
    return platform::RelativePathTo(paths.simulatorFolder, folder, codePage.Leads()).value_or(folder);
}

bool HasBgl(platform::FileSystem& files, const std::string& folder) {
    // Only .bgl files count, so a Scenery folder holding other files alone is treated as having no
    // scenery.
    return files.AnyMatch(BglPattern(folder));
}
