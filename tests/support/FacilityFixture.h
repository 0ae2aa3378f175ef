#pragma once
// The facility procedures as a headless test drives them: the boxes of both modes in both
// languages, and a fixture with a simulator folder in a temp folder whose dialog and boxes are
// answered by the script a test sets up before it runs.
#include "env/Language.h"
#include "facility/Facility.h"
#include "facility/Unit2.h"
#include "framework/headless/HeadlessBackend.h"
#include "platform/posix/CodePage.h"
#include "tests/support/FacilityTexts.h"
#include "tests/support/Fakes.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace facility_fixture {

using Box = fw::HeadlessBackend::Box;
using fw::MsgKind;

// The boxes of one mode in one language, as the user reads them, with the kind of each.
struct ModeBoxes {
    Box question, nothingChosen, bglMissing, copyFailed, notStarted, completed, stillRunning;
    // The lines after bglMissing's and notStarted's texts: the folder searched, the installer.
    std::string folderSearched, couldNotStart;
};

inline ModeBoxes BoxesOf(FacilityMode mode, bool japanese) {
    const expected::FacilityBoxes t =
        expected::ExpectedBoxes(japanese ? expected::Language::Japanese : expected::Language::English,
                                mode == FacilityMode::Register ? expected::Mode::Register : expected::Mode::Restore);
    const auto box = [](MsgKind kind, const expected::BoxTexts& b) { return Box{kind, b.text, b.caption}; };
    return {box(MsgKind::Question, t.question),
            box(MsgKind::Warning, t.nothingChosen),
            box(MsgKind::Error, t.bglMissing),
            box(MsgKind::Error, t.copyFailed),
            box(MsgKind::Error, t.notStarted),
            box(MsgKind::Information, t.completed),
            box(MsgKind::Warning, t.stillRunning),
            t.folderSearched,
            t.couldNotStart};
}

struct Language {
    bool japanese;
    const char* name;
};
inline const Language kLanguages[] = {{true, "Japanese"}, {false, "English"}};
inline const FacilityMode kModes[] = {FacilityMode::Register, FacilityMode::Restore};
inline const std::vector<int> kAllAirports{0, 1, 2, 3, 4, 5};

// One facility run against a simulator folder in a temp folder, with the dialog and the boxes
// answered by the script set up before Run().
class FacilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        AFD_DATA = {};
        Flag_Syncing = false;
        Flag_Japanese = false;
        system.programFolder = "C:\\Games\\Quillet";
    }
    void Language(bool japanese) {
        Flag_Japanese = japanese;
        dialog.reset();
    }
    TForm2& Dialog() {
        if (!dialog)
            dialog = std::make_unique<TForm2>(app);
        return *dialog;
    }
    // The facility file's folder and its copies, as the run names them.
    std::string Scenery() const { return sim.Path("Scenedb\\AFDFILES\\scenery"); }
    std::string Bgl() const { return Scenery() + "\\japanafd.bgl"; }
    std::string Org() const { return Scenery() + "\\japanafd.QZ_ORG"; }
    std::string Bak() const { return Scenery() + "\\japanafd.QZ_BAK"; }
    void Facility(const std::string& bytes) { test::WriteBytes(Bgl(), bytes); }

    // The user checks these items by clicking their check boxes, then presses OK.
    void UserChecks(std::vector<int> items) {
        backend.OnNextModal([items](fw::TForm& shown) {
            auto& d = static_cast<TForm2&>(shown);
            for (int i : items)
                d.Check_Airport->UserClickItem(i, true);
            d.Button_OK->UserClick();
        });
    }
    void Answer(fw::MsgResult answer) { backend.AnswerNextBox(answer); }
    void Run(FacilityMode mode, const std::string& box) {
        RunFacility(mode, box, backend, system, files, codePage, Dialog());
    }
    void Run(FacilityMode mode) { Run(mode, sim.Path()); }
    // A run in which the user checks `items`, presses OK and answers Yes.
    void RunChoosing(FacilityMode mode, std::vector<int> items, const std::string& box) {
        UserChecks(std::move(items));
        Answer(fw::MsgResult::Yes);
        Run(mode, box);
    }
    void RunChoosing(FacilityMode mode, std::vector<int> items) { RunChoosing(mode, std::move(items), sim.Path()); }
    // `run` once for each mode in each language, with the boxes of the last round cleared.
    void ForEachModeAndLanguage(const std::function<void(FacilityMode, const ModeBoxes&)>& run) {
        for (const auto& lang : kLanguages)
            for (FacilityMode mode : kModes) {
                SCOPED_TRACE(std::string(lang.name) +
                             (mode == FacilityMode::Register ? " registration" : " restoration"));
                Language(lang.japanese);
                backend.ClearBoxes();
                run(mode, BoxesOf(mode, lang.japanese));
            }
    }

    void ExpectBoxes(const std::vector<Box>& expected) const {
        ASSERT_EQ(backend.Boxes().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(backend.Boxes()[i].kind, expected[i].kind);
            EXPECT_EQ(backend.Boxes()[i].text, expected[i].text);
            EXPECT_EQ(backend.Boxes()[i].caption, expected[i].caption);
        }
        EXPECT_TRUE(backend.Faults().empty());
    }
    // Nothing on disk but what the test put there.
    void ExpectNoCopies() const {
        EXPECT_FALSE(test::Exists(Org()));
        EXPECT_FALSE(test::Exists(Bak()));
    }

    // The not-found box of a mode, with the line that names the folder searched below `simulator`.
    Box BglMissing(const ModeBoxes& boxes, const std::string& simulator) const {
        const std::string folder = simulator + "\\Scenedb\\AFDFILES\\scenery";
        return {boxes.bglMissing.kind, boxes.bglMissing.text + "\n" + expected::Fill(boxes.folderSearched, folder),
                boxes.bglMissing.caption};
    }
    Box BglMissing(const ModeBoxes& boxes) const { return BglMissing(boxes, sim.Path()); }
    // The start-error box of a mode, with the line that names the installer beside the program.
    Box NotStarted(const ModeBoxes& boxes) const {
        return {boxes.notStarted.kind,
                boxes.notStarted.text + "\n" +
                    expected::Fill(boxes.couldNotStart, system.programFolder + "\\Fadrillo.exe"),
                boxes.notStarted.caption};
    }

    // The copy-error box of a mode, with the line that names the copy and the system's reason.
    Box CopyFailed(const ModeBoxes& boxes, const std::string& path, const std::string& reason) const {
        return {boxes.copyFailed.kind,
                boxes.copyFailed.text + "\n" +
                    (Flag_Japanese ? "\"" + path + "\" を書き込めません: " : "Cannot write \"" + path + "\": ") +
                    reason,
                boxes.copyFailed.caption};
    }

    test::TempDir sim;
    // The run's file system: the disk, through a fault injector that fails nothing until a test
    // plans it.
    test::FaultyFiles files{platform::RealFiles()};
    // The code page of the disk's paths natively.
    platform::CodePage codePage = platform::posix::Utf8CodePage();
    fw::HeadlessBackend backend;
    fw::TApplication app{backend};
    test::FakeSystem system;
    std::unique_ptr<TForm2> dialog;
};

} // namespace facility_fixture
