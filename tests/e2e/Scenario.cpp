/*
 * Implements the scenario layer: it finds the programs, stubs and fixtures from environment
 * variables or fallbacks, picks each edition's control IDs and registry key, drives a running
 * program's windows and boxes, and prepares and cleans the machine around each test. SetUp clears
 * the registry entries, the locale, leftover processes and kRoot. Start copies a program below
 * kRoot and keeps its App in apps_ until TearDown clears them and ends whatever still runs.
 * EditionScenario adds the locale and the main-window wait, and Next checks and answers one box at
 * a time.
 */
#include "Scenario.h"
#include "tests/support/Areas.h"

#include <cstdlib>

namespace e2e {

using namespace robot;

namespace {

std::string ModuleFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

// Unset and set-but-empty both give "", which callers take as "use the fallback folder".
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void RemoveProgramEntries() {
    // Both trees are deleted whole; the simulator keys and the package key lie below them, so no
    // test sees another's entries.
    registry::DeleteTree(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Microsoft Games\\Flight Simulator");
    registry::DeleteTree(HKEY_LOCAL_MACHINE, "Software\\Vellmora");
}

} // namespace

// With kMainIds2004 afdAdd is 0, so only {1004, 1005} come back; with kMainIds2002 it is {1004,
// 1005, 1006, 1007}.
std::vector<int> MainWindowIds::Operations() const {
    std::vector<int> ids{scnAdd, scnDel};
    if (afdAdd)
        ids.insert(ids.end(), {afdAdd, afdRes});
    return ids;
}

std::string BinFolder() {
    const std::string bin = Environment("QUILLET_BIN");
    return bin.empty() ? ModuleFolder() : bin;
}

std::string ProgramPath(int year) {
    return files::Join(BinFolder(), "Quillet" + std::to_string(year) + ".exe");
}

std::string StubPath(const std::string& name) {
    return files::Join(files::Join(BinFolder(), "stubs"), name + ".exe");
}

std::string FixturePath(const std::string& name) {
    std::string folder = Environment("QUILLET_FIXTURES");
    if (folder.empty())
        folder = files::FromUnix(QUILLET_SOURCE_DIR "/tests/fixtures");
    return files::Join(folder, name);
}

const MainWindowIds& MainIds(int year) {
    // Any year other than 2002 gets the 2004 values, here and in FsKey.
    return year == 2002 ? kMainIds2002 : kMainIds2004;
}

const std::string& FsKey(int year) {
    return year == 2002 ? kFsKey2002 : kFsKey2004;
}

std::vector<Window> App::Forms() const {
    std::vector<Window> forms;
    for (const Window& window : TopLevelWindows(Pid()))
        if (window.ClassName() != "#32770" || !window.FindChild(0xFFFF))
            forms.push_back(window);
    return forms;
}

Window App::WaitForMainWindow(const std::string& title) {
    // Stored so that MainWindow, Control and ExpectNoBox can use it; until this runs, MainWindow
    // throws.
    main_ = WaitForWindow(Pid(), title);
    return main_;
}

const Window& App::MainWindow() const {
    if (!main_.Exists())
        throw RobotError("the main window of Quillet" + std::to_string(year_) +
                         " is not there; seen: " + DescribeWindows(Pid()));
    return main_;
}

MsgBox App::WaitForBox(Duration timeout) const {
    return WaitForMessageBox(Pid(), timeout);
}

void App::ExpectNoBox() const {
    MainWindow().Sync();
    // ADD_FAILURE does not throw, so each open box is reported and the test goes on.
    for (const MsgBox& box : MessageBoxes(Pid()))
        ADD_FAILURE() << "unexpected message box " << box.Describe();
}

void ExpectCentredOnScreen(const Window& window) {
    const RECT rect = window.ScreenRect();
    const auto where = [&] {
        return window.Describe() + " at " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " to " +
               std::to_string(rect.right) + "," + std::to_string(rect.bottom);
    };
    // Centred means the two edges sum to the screen size: on a 1920-wide screen a 401-wide window
    // at 760 to 1161 sums to 1921, within the tolerance of 1 that halving an odd size leaves.
    EXPECT_NEAR(rect.left + rect.right, GetSystemMetrics(SM_CXSCREEN), 1) << where();
    EXPECT_NEAR(rect.top + rect.bottom, GetSystemMetrics(SM_CYSCREEN), 1) << where();
}

void Scenario::SetUp() {
    RemoveProgramEntries();
    SetJapanese(false);
    EndProcessesUnder(kRoot);
    // A process that has just ended may hold its folder a moment longer.
    std::string lastError;
    // RemoveTree is retried until it succeeds or kTimeout passes; the last error it threw becomes
    // the timeout message.
    WaitUntil(
        "the removal of " + kRoot,
        [&] {
            try {
                files::RemoveTree(kRoot);
                return true;
            } catch (const RobotError& error) {
                lastError = error.what();
                return false;
            }
        },
        kTimeout, [&] { return lastError; });
    // Recreated empty so that the folder makers and Start can write below it.
    files::MakeFolder(kRoot);
}

void Scenario::TearDown() {
    apps_.clear();
    // Programs the programs started (an installer, not awaited) go too.
    EndProcessesUnder(kRoot);
    RemoveProgramEntries();
    SetJapanese(false);
}

void Scenario::SetLocale(const std::string& value) {
    registry::SetText(HKEY_CURRENT_USER, kLocaleKey, "Locale", value);
}

void Scenario::SetFsPath(int year, const std::string& text, DWORD type) {
    registry::SetText(HKEY_LOCAL_MACHINE, FsKey(year), "EXE Path", text, type);
}

void Scenario::SetAddonPath(const std::string& text, DWORD type) {
    registry::SetText(HKEY_LOCAL_MACHINE, kAddonKey, "Path", text, type);
}

std::string Scenario::MakeSimulatorFolder(int year, const std::string& sceneryCfgFixture) {
    const std::string folder = files::Join(kRoot, "FS" + std::to_string(year));
    files::MakeFolder(folder);
    const std::string sceneryCfg = files::Join(folder, "scenery.cfg");
    // A read-only scenery.cfg left by an earlier call would block the copy over it.
    if (files::Exists(sceneryCfg))
        files::SetReadOnly(sceneryCfg, false);
    files::Copy(FixturePath(sceneryCfgFixture), sceneryCfg);
    // The copy takes the fixture's attributes; a scenario that wants it read-only says so.
    files::SetReadOnly(sceneryCfg, false);
    return folder;
}

std::string Scenario::MakePackageFolder(const std::string& name) {
    const std::string folder = files::Join(kRoot, name);
    // Every area of both editions' catalogues.
    for (const test::Area& area : test::kAreas)
        files::WriteFile(files::Join(files::Join(files::Join(folder, area.folder), "Scenery"), "area.bgl"),
                         std::string("BGL demo area ") + area.folder);
    return folder;
}

void Scenario::MakeReadyMachine(int year) {
    SetFsPath(year, MakeSimulatorFolder(year));
    // MakePackageFolder returns no trailing backslash, so the registry value gets one here.
    SetAddonPath(MakePackageFolder() + "\\");
}

App& Scenario::Start(int year, const std::string& folder) {
    const std::string where = folder.empty() ? files::Join(kRoot, "Setup" + std::to_string(year)) : folder;
    const std::string exe = files::Join(where, "Quillet" + std::to_string(year) + ".exe");
    // Copied only when absent, so a second Start in the same folder runs the copy already there.
    if (!files::Exists(exe))
        files::Copy(ProgramPath(year), exe);
    // Held by unique_ptr so that the returned reference stays valid when apps_ grows.
    apps_.push_back(std::make_unique<App>(year, Process::Start(exe, where)));
    return *apps_.back();
}

App& EditionScenario::Open() {
    // Set before Start, since the program reads the locale as it starts.
    SetJapanese(Lang() == Language::Japanese);
    App& app = Start(Year());
    app.WaitForMainWindow(ExpectedMainWindow(Year(), Lang()).caption);
    return app;
}

void EditionScenario::Next(App& app, BoxKind kind, const BoxTexts& expected, int answer,
                           const std::function<void()>& whileOpen) {
    const MsgBox box = app.WaitForBox();
    EXPECT_EQ(box.Kind(), kind) << box.Describe();
    EXPECT_EQ(box.Text(), expected.text);
    EXPECT_EQ(box.Caption(), expected.caption);
    // Runs while the box is still open, before it is answered.
    if (whileOpen)
        whileOpen();
    box.Answer(answer);
    // Waiting for the close keeps the next Next from finding this same box.
    WaitUntil("the box to close", [&] { return !box.Exists(); });
}

} // namespace e2e
