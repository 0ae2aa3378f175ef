#pragma once
// The scenery buttons as a headless test drives them: the boxes an English user sees, and a
// fixture with a simulator folder and a package folder in a temp folder, for either edition.
#include "env/Language.h"
#include "framework/headless/HeadlessBackend.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/SceneryOracle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace scenery_boxes {

// What the tests of the scenery buttons say their cases with.
using Box = fw::HeadlessBackend::Box;
using fw::MsgKind;
using fw::MsgResult;
using scenery_oracle::SameBytes;
using scenery_oracle::Saved;
using test::Exists;
using test::Native;
using test::ReadBytes;
using test::WriteBytes;

inline const Box kRegisterQuestion{MsgKind::Question, "May I register the scenery library?", "Question"};
inline const Box kRegisterDone{MsgKind::Information, "Registering the scerery library was completed.", "Completed"};
inline const Box kDeleteQuestion{MsgKind::Question, "May I delete the scenery from your scenery library?", "Question"};
inline const Box kDeleteDone{MsgKind::Information, "Deletion from the scenery library was completed.", "Completed"};
// The box of a scenery.cfg that is not in `folder`, with the line that names the folder.
inline Box ConfigMissing(const std::string& folder, bool japanese = false) {
    if (japanese)
        return {MsgKind::Error, "scenery.cfg が存在しません。\n処理を中止します。\n探したフォルダ: \"" + folder + "\"",
                "中止"};
    return {MsgKind::Error,
            "There are no \"scenery.cfg\".\nThe process will be stopped.\nFolder searched: \"" + folder + "\"",
            "Error"};
}
inline const Box kNothingToRegister{MsgKind::Warning, "There are no scerery to register the scenery library.",
                                    "Warning"};
inline const Box kKeepAfcad2{
    MsgKind::Question,
    "Do you save the scenery area \"Vellmora - AFCAD2\"?\n(If you keep using other \"Ambrello\" "
    "series,you have to choose \"Yes\".)",
    "Question"};

inline Box ReadOnlyQuestion(const std::string& path) {
    return {MsgKind::Question, "This is read only file.May I update?\n" + path, "Question"};
}
// The update-error box; `line` says what failed, and the box that nothing was changed.
inline Box UpdateFailed(const std::string& line) {
    return {MsgKind::Error,
            "An error occurred while updating \"scenery.cfg\".\n" + line +
                " Nothing was changed.\nThe process will be stopped.",
            "Error"};
}
// The error box of a NewScenery.CFG that could not be written after scenery.cfg was.
inline Box NewSceneryFailed(const std::string& path, const std::string& reason, bool stale) {
    return {MsgKind::Error,
            "\"scenery.cfg\" is up to date, but its copy \"NewScenery.CFG\" could not be written.\nCannot write \"" +
                path + "\": " + reason + "\n" +
                (stale ? "At its next start the simulator would replace \"scenery.cfg\" with the old "
                         "\"NewScenery.CFG\": remove the cause and run again, or delete \"NewScenery.CFG\"."
                       : "Remove the cause and run again."),
            "Error"};
}

using scenery_oracle::AreaSection;

// A scenery.cfg that lists no area.
inline const std::string kStart = "[General]\r\nTitle=T\r\n\r\n";

class SceneryButtonsFixture : public ::testing::TestWithParam<const SceneryEdition*> {
protected:
    void SetUp() override {
        Flag_Japanese = false;
        box = dir.Path("FS9");
        addon = dir.Path(addonName);
        config = box + "\\scenery.cfg";
        backup = box + "\\scenery.QZ_BAK";
        newConfig = box + "\\NewScenery.CFG";
    }

    const SceneryEdition& Edition() const { return *GetParam(); }
    bool Is2004() const { return Edition().SaveNewScenery; }
    // The package's areas as the tests' table has them.
    std::span<const test::Area> Rows() const { return test::AreasOf(Is2004() ? 2004 : 2002); }
    void GiveScenery(const test::Area& row) {
        test::WriteBytes(addon + "\\" + row.folder + "\\Scenery\\AREA.BGL", "bgl");
    }
    void GiveAllScenery() {
        for (const test::Area& row : Rows())
            GiveScenery(row);
    }
    std::string Local(const test::Area& row) const { return "..\\" + addonName + "\\" + row.folder; }
    std::string NewSection(int number, const test::Area& row, int layer) const {
        return AreaSection(number, row.title, Local(row), layer);
    }
    // The package's areas appended after area `last` and layer `layer`, from row `from` on.
    std::string NewSections(int last, int layer, std::size_t from = 0) const {
        std::string sections;
        for (std::size_t i = from; i < Rows().size(); ++i)
            sections +=
                NewSection(last + static_cast<int>(i - from) + 1, Rows()[i], layer + static_cast<int>(i - from) + 1);
        return sections;
    }
    // Clicks a button; `answers` go to the questions in the order they come. `text` stands in
    // for the simulator folder box when given.
    void Register(std::initializer_list<fw::MsgResult> answers = {fw::MsgResult::Yes}, const std::string& text = {}) {
        for (fw::MsgResult answer : answers)
            backend.AnswerNextBox(answer);
        platform::IniReaderModel reader(files);
        SceneryAddButton(Edition(), text.empty() ? box : text, addon, backend, files, reader);
    }
    void Delete(std::initializer_list<fw::MsgResult> answers = {fw::MsgResult::Yes}) {
        for (fw::MsgResult answer : answers)
            backend.AnswerNextBox(answer);
        platform::IniReaderModel reader(files);
        SceneryDelButton(Edition(), box, addon, backend, files, reader);
    }
    void ExpectBoxes(const std::vector<Box>& expected) {
        EXPECT_TRUE(backend.Faults().empty()) << backend.Faults().front();
        ASSERT_EQ(backend.Boxes().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(backend.Boxes()[i].kind, expected[i].kind) << i;
            EXPECT_EQ(backend.Boxes()[i].text, expected[i].text) << i;
            EXPECT_EQ(backend.Boxes()[i].caption, expected[i].caption) << i;
        }
        backend.ClearBoxes();
    }
    // Delete with No to keeping the AFCAD2 area (FS2004), so that every package area goes.
    void DeleteAll() {
        if (Is2004())
            Delete({fw::MsgResult::Yes, fw::MsgResult::No});
        else
            Delete();
    }
    std::vector<Box> DeleteAllBoxes() const {
        if (Is2004())
            return {kDeleteQuestion, kKeepAfcad2, kDeleteDone};
        return {kDeleteQuestion, kDeleteDone};
    }
    // FS2004: a successful run leaves a copy of the result.
    void ExpectCopyAfterSuccess() {
        if (Is2004())
            EXPECT_TRUE(scenery_oracle::SameBytes(test::ReadBytes(newConfig), test::ReadBytes(config)));
        else
            EXPECT_FALSE(test::Exists(newConfig));
    }
    // Register then delete every area: the fully edited file, then the original as saved.
    void RoundTrip(const std::string& original, const std::string& registered) {
        test::WriteBytes(config, original);
        GiveAllScenery();
        Register();
        ExpectBoxes({kRegisterQuestion, kRegisterDone});
        EXPECT_TRUE(scenery_oracle::SameBytes(test::ReadBytes(config), registered));
        EXPECT_TRUE(scenery_oracle::SameBytes(test::ReadBytes(backup), original));
        ExpectCopyAfterSuccess();
        DeleteAll();
        ExpectBoxes(DeleteAllBoxes());
        EXPECT_TRUE(scenery_oracle::SameBytes(test::ReadBytes(backup), registered));
        ExpectCopyAfterSuccess();
    }
    // The names in the simulator folder, sorted.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(test::Native(box)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir dir;
    // The runs' file system: the disk, through a fault injector that fails nothing until a test
    // plans it.
    test::FaultyFiles files{platform::RealFiles()};
    fw::HeadlessBackend backend;
    std::string addonName = "Pkg"; // the package folder's name below the temp folder
    std::string box, addon, config, backup, newConfig;
};

} // namespace scenery_boxes
