#pragma once
// The scenario layer of Quillet2002's facility buttons: the airport dialog as a user sees and
// works it, and a machine with the facility file and the stub installer (the texts are in
// FacilityTexts.h). A stub Fadrillo.exe beside the program appends its current directory and
// command line to Fadrillo.log there.
#include "Scenario.h"
#include "tests/support/FacilityTexts.h"

#include <array>
#include <string>
#include <vector>

namespace e2e {

// Control IDs of the airport dialog: 1000 + the row in its design table.
struct AirportDialogIds {
    int list = 1000, ok = 1001, cancel = 1002, all = 1003, message = 1004;
};
inline constexpr AirportDialogIds kDialogIds{};

// The list files of registration, in airport order.
extern const char* const kNewFiles[6];

inline constexpr std::array<bool, 6> kNoMarks{};
inline constexpr std::array<bool, 6> kAllMarks{true, true, true, true, true, true};

// The check list box as a user sees and works it: items, marks, the highlight, clicks and keys.
class CheckList {
public:
    explicit CheckList(robot::Window window) : window_(window) {}
    const robot::Window& AsWindow() const { return window_; }
    int Count() const;
    std::string Item(int index) const;
    bool Checked(int index) const;
    std::array<bool, 6> Marks() const;
    // -1 when no item is highlighted.
    int Highlighted() const;
    // The item with the focus rectangle.
    int Caret() const;
    // A left click on item `index`, in its check box or on its text. Sent, so that it has been
    // handled when the call returns.
    void Click(int index, bool onCheckBox) const;
    // One key press sent to the list itself: the arrows move the highlight, the space bar
    // toggles. The character that the message loop would make of a space comes with it.
    void Press(WPARAM key) const;

private:
    robot::Window window_;
};

bool IsChecked(const robot::Window& checkBox);

class FacilityScenario : public Scenario, public ::testing::WithParamInterface<Language> {
protected:
    Language Lang() const { return GetParam(); }
    std::string SetupFolder() const { return robot::files::Join(kRoot, "Setup2002"); }
    std::string Scenery() const { return robot::files::Join(kRoot, "FS2002\\Scenedb\\AFDFILES\\scenery"); }
    std::string Bgl() const { return robot::files::Join(Scenery(), "japanafd.bgl"); }
    std::string Org() const { return robot::files::Join(Scenery(), "japanafd.QZ_ORG"); }
    std::string Bak() const { return robot::files::Join(Scenery(), "japanafd.QZ_BAK"); }
    std::string Log(const std::string& folder) const { return robot::files::Join(folder, "Fadrillo.log"); }
    std::string Log() const { return Log(SetupFolder()); }

    // A ready machine with the facility file and, unless told otherwise, the stub installer
    // beside the program.
    void Prepare(bool withInstaller = true);
    App& StartReady();
    // Presses the mode's facility button and waits for the airport dialog.
    robot::Window OpenDialog(App& app, Mode mode);
    // The next box must have these texts and this kind; answered with `button`.
    void ExpectBox(App& app, const BoxTexts& texts, robot::BoxKind kind, int button);
    // After the run: no box left, and the main window given back.
    void ExpectIdle(App& app);
    // One run that ends in the completion box: check `items` with the mouse, OK, Yes.
    void RunToCompletion(App& app, Mode mode, const std::vector<int>& items);
    // What the stub installer in `folder` (the program's) recorded, one "cwd=...\nargs=...\n" per
    // start; waits for `starts`.
    std::string WaitForLog(int starts) { return WaitForLog(starts, SetupFolder()); }
    std::string WaitForLog(int starts, const std::string& folder);
    std::string Started(const std::string& args, const std::string& folder = {}) const;
};

} // namespace e2e
