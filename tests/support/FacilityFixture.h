#pragma once
// The facility procedures as a headless test drives them: the boxes of both modes in both
// languages, and a fixture with a simulator folder in a temp folder whose dialog and boxes are
// answered by the script a test sets up before it runs.
#include "env/Language.h"
#include "facility/Facility.h"
#include "facility/Unit2.h"
#include "framework/headless/HeadlessBackend.h"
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

// The boxes of one mode in one language, as the user reads them.
struct ModeBoxes {
    Box question, nothingChosen, bglMissing, copyFailed, notStarted, completed;
    // The lines after bglMissing's and notStarted's texts: the folder searched, the installer.
    std::string folderSearched, couldNotStart;
};

inline ModeBoxes BoxesOf(FacilityMode mode, bool japanese) {
    const bool reg = mode == FacilityMode::Register;
    if (japanese) {
        const std::string verb = reg ? "登録" : "復元";
        return {
            {MsgKind::Question, "ファシリティ・データの" + verb + "を行ってもよろしいですか？", "確認"},
            {MsgKind::Warning, verb + "されるファシリティ・データはありませんでした。", "警告"},
            {MsgKind::Error, "japanafd.bglが見つかりません。ファシリティ・データの" + verb + "を中止します。",
             "エラー"},
            {MsgKind::Error,
             "japanafd.bglを保存中にエラーが発生しました。ファシリティ・データの" + verb + "を中止します。", "エラー"},
            {MsgKind::Error, "ファシリティ・データの" + verb + "中にエラーが発生しました。", "エラー"},
            {MsgKind::Information, "ファシリティ・データの" + verb + "が完了しました。", "確認"},
            "探したフォルダ: \"%s\"",
            "\"%s\" を起動できませんでした。",
        };
    }
    if (reg)
        return {
            {MsgKind::Question, "May I register the AFCAD file?", "Question"},
            {MsgKind::Warning, "There are no registered AFCAD file.", "Warning"},
            {MsgKind::Error, "\"Japanafd.bgl\"dose not found.\nRegistration of the AFCAD file is stopped.", "Error"},
            {MsgKind::Error,
             "An error occured during copying \"japanafd.bgl\" file.\nRegistration of the AFCAD file is stopped.",
             "Error"},
            {MsgKind::Error, "An error occured during registering the AFCAD file.", "Error"},
            {MsgKind::Information, "Registration of the AFCAD file was completed.", "Completed"},
            "Folder searched: \"%s\"",
            "Could not start \"%s\".",
        };
    return {
        {MsgKind::Question, "May I restore the AFCAD file?", "Question"},
        {MsgKind::Warning, "There was no restored AFCAD file.", "Warning"},
        {MsgKind::Error, "\"Japanafd.bgl\"dose not found.\nRestoring the AFCAD file is stopped.", "Error"},
        {MsgKind::Error, "An error occured during copying \"japanafd.bgl\" file.\nRestoring the AFCAD file is stopped.",
         "Error"},
        {MsgKind::Error, "An error occured during restoring the AFCAD file.", "Error"},
        {MsgKind::Information, "Restoring the AFCAD file was completed.", "Completed"},
        "Folder searched: \"%s\"",
        "Could not start \"%s\".",
    };
}

// `format` with its one "%s" replaced.
inline std::string Filled(std::string format, const std::string& value) {
    return format.replace(format.find("%s"), 2, value);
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
    void Run(FacilityMode mode, const std::string& box) { RunFacility(mode, box, backend, system, files, Dialog()); }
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
        return {boxes.bglMissing.kind, boxes.bglMissing.text + "\n" + Filled(boxes.folderSearched, folder),
                boxes.bglMissing.caption};
    }
    Box BglMissing(const ModeBoxes& boxes) const { return BglMissing(boxes, sim.Path()); }
    // The start-error box of a mode, with the line that names the installer beside the program.
    Box NotStarted(const ModeBoxes& boxes) const {
        return {boxes.notStarted.kind,
                boxes.notStarted.text + "\n" + Filled(boxes.couldNotStart, system.programFolder + "\\Fadrillo.exe"),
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
    fw::HeadlessBackend backend;
    fw::TApplication app{backend};
    test::FakeSystem system;
    std::unique_ptr<TForm2> dialog;
};

} // namespace facility_fixture
