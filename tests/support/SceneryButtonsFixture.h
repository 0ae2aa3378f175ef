#pragma once
// The scenery buttons as a headless test drives them: the boxes an English user sees, and a
// fixture with a simulator folder and a package folder in a temp folder, for either edition.
#include "env/Language.h"
#include "framework/headless/HeadlessBackend.h"
#include "platform/posix/CodePage.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/SceneryOracle.h"
#include "tests/support/SceneryTexts.h"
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

// The boxes an English user sees, with the kind of each.
inline const expected::SceneryBoxes kEnglish = expected::ExpectedSceneryBoxes(expected::Language::English);
inline Box BoxOf(MsgKind kind, const expected::BoxTexts& b) {
    return {kind, b.text, b.caption};
}
inline const Box kRegisterQuestion = BoxOf(MsgKind::Question, kEnglish.registerQuestion);
inline const Box kRegisterDone = BoxOf(MsgKind::Information, kEnglish.registerDone);
inline const Box kDeleteQuestion = BoxOf(MsgKind::Question, kEnglish.deleteQuestion);
inline const Box kDeleteDone = BoxOf(MsgKind::Information, kEnglish.deleteDone);
// The box of a scenery.cfg that is not in `folder`, with the line that names the folder.
inline Box ConfigMissing(const std::string& folder, bool japanese = false) {
    if (japanese)
        return BoxOf(MsgKind::Error,
                     expected::Missing(expected::ExpectedSceneryBoxes(expected::Language::Japanese), folder));
    return BoxOf(MsgKind::Error, expected::Missing(kEnglish, folder));
}
inline const Box kNothingToRegister = BoxOf(MsgKind::Warning, kEnglish.nothing);
inline const Box kKeepAfcad2 = BoxOf(MsgKind::Question, kEnglish.keepAfcad2);
// The warning of a register run that found no free area number for `titles`, one per line.
inline Box NoFreeNumber(const std::string& titles) {
    return {MsgKind::Warning, expected::Fill(kEnglish.noFreeNumber.text, {titles}), kEnglish.noFreeNumber.caption};
}

inline Box ReadOnlyQuestion(const std::string& path) {
    return {MsgKind::Question, expected::Fill(kEnglish.readOnly, path), kEnglish.questionCaption};
}
// The update-error box; `line` says what failed, and the box that nothing was changed.
inline Box UpdateFailed(const std::string& line) {
    return BoxOf(MsgKind::Error, expected::Stopped(kEnglish, line));
}
// The error box of a NewScenery.CFG that could not be written after scenery.cfg was.
inline Box NewSceneryFailed(const std::string& path, const std::string& reason, bool stale) {
    return BoxOf(MsgKind::Error, expected::NewSceneryFailed(kEnglish, path, reason, stale));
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
        platform::IniReaderModel reader(files, codePage);
        SceneryAddButton(Edition(), text.empty() ? box : text, addon, backend, files, reader, codePage);
    }
    void Delete(std::initializer_list<fw::MsgResult> answers = {fw::MsgResult::Yes}) {
        for (fw::MsgResult answer : answers)
            backend.AnswerNextBox(answer);
        platform::IniReaderModel reader(files, codePage);
        SceneryDelButton(Edition(), box, addon, backend, files, reader, codePage);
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
    // The code page of scenery.cfg and of the paths for the runs and Windows' reader. The disk's
    // paths map in UTF-8 (RealFiles()): a Shift_JIS case keeps its paths free of a second byte "\".
    platform::CodePage codePage = platform::posix::Utf8CodePage();
    fw::HeadlessBackend backend;
    std::string addonName = "Pkg"; // the package folder's name below the temp folder
    std::string box, addon, config, backup, newConfig;
};

} // namespace scenery_boxes
