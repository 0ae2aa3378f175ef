// Faults while the programs work on the simulator's files, as the user meets them: scenery.cfg
// held open by another program before the run and while a question is on screen, a folder in its
// place, each of the four copies (scenery.QZ_BAK, NewScenery.CFG, japanafd.QZ_ORG,
// japanafd.QZ_BAK) read-only or without room on a full disk, and a folder where files can be
// changed but none made or renamed. Each checks the box the user sees, that every file is byte
// for byte the old one or the fully edited one, that no temporary file is left, and mostly that
// the next run works.
#include "FaultScenario.h"
#include "tests/support/FacilityTexts.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

namespace e2e {
namespace {

using namespace robot;

// Held open without sharing before the run: reading it fails, the box says so, nothing is
// touched (no backup either); once it is free, the next run goes through.
TEST_P(FaultTest, HeldOpenBeforeTheRun) {
    Ready();
    App& app = Open();
    HeldOpen lock(cfg, "none");
    RegisterUpTo(app, BoxKind::Error, CannotRead(ERROR_SHARING_VIOLATION));
    lock.Release();
    EXPECT_TRUE(files::HasBytes(cfg, kStart));
    EXPECT_EQ(files::List(sim), std::vector<std::string>{"scenery.cfg"});

    RegisterToCompletion(app);
    EXPECT_TRUE(files::HasBytes(cfg, kStart + Appended(Year(), 0, 0)));
    EXPECT_TRUE(files::HasBytes(backup, kStart));
    ExpectCopy();
}

// Taken while the delete question is on screen, with read sharing: the file is read, the save is
// refused; scenery.cfg keeps every registered area, the backup is the one from before the run,
// and the next delete removes them.
TEST_P(FaultTest, HeldOpenFromTheDeleteQuestionOn) {
    Ready();
    App& app = Open();
    RegisterToCompletion(app);
    const std::string registered = kStart + Appended(Year(), 0, 0);
    std::optional<HeldOpen> lock;
    app.Control(app.Ids().scnDel).PostClick();
    Next(app, BoxKind::Question, T().deleteQuestion, IDYES, [&] { lock.emplace(cfg, "read"); });
    if (Year() == 2004)
        Next(app, BoxKind::Question, T().keepAfcad2, IDNO);
    Next(app, BoxKind::Error, CannotSave(ERROR_SHARING_VIOLATION), IDOK);
    Done(app);
    lock->Release();
    EXPECT_TRUE(files::HasBytes(cfg, registered));
    EXPECT_TRUE(files::HasBytes(backup, kStart));
    ExpectCopy(); // still the copy of the registered file
    EXPECT_EQ(files::List(sim),
              (Year() == 2004 ? std::vector<std::string>{"NewScenery.CFG", "scenery.QZ_BAK", "scenery.cfg"}
                              : std::vector<std::string>{"scenery.QZ_BAK", "scenery.cfg"}));

    app.Control(app.Ids().scnDel).PostClick();
    Next(app, BoxKind::Question, T().deleteQuestion, IDYES);
    if (Year() == 2004)
        Next(app, BoxKind::Question, T().keepAfcad2, IDNO);
    Next(app, BoxKind::Information, T().deleteDone, IDOK);
    Done(app);
    EXPECT_TRUE(files::HasBytes(cfg, kStart));
    ExpectCopy();
}

// Taken without sharing while the read-only question is on screen (the file was read before):
// after Yes the save is refused, and the file gets back its bytes and its read-only attribute,
// the backup its old bytes. The next run, with the file free, asks again and goes through.
TEST_P(FaultTest, HeldOpenFromTheReadOnlyQuestionOn) {
    Ready();
    files::WriteFile(backup, "old backup");
    files::SetReadOnly(cfg, true);
    const DWORD attributes = files::Attributes(cfg);
    App& app = Open();
    std::optional<HeldOpen> lock;
    const BoxTexts readOnly{Fill(T().readOnly, {cfg}), T().questionCaption};
    app.Control(app.Ids().scnAdd).PostClick();
    Next(app, BoxKind::Question, T().registerQuestion, IDYES);
    Next(app, BoxKind::Question, readOnly, IDYES, [&] { lock.emplace(cfg, "none"); });
    Next(app, BoxKind::Error, CannotRead(ERROR_SHARING_VIOLATION), IDOK);
    Done(app);
    lock->Release();
    EXPECT_TRUE(files::HasBytes(cfg, kStart));
    EXPECT_EQ(files::Attributes(cfg), attributes);
    EXPECT_TRUE(files::HasBytes(backup, "old backup"));
    EXPECT_EQ(files::List(sim), (std::vector<std::string>{"scenery.QZ_BAK", "scenery.cfg"}));

    app.Control(app.Ids().scnAdd).PostClick();
    Next(app, BoxKind::Question, T().registerQuestion, IDYES);
    Next(app, BoxKind::Question, readOnly, IDYES);
    Next(app, BoxKind::Information, T().registerDone, IDOK);
    Done(app);
    // Yes lifts the attribute: archive alone.
    EXPECT_EQ(files::Attributes(cfg), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_TRUE(files::HasBytes(cfg, kStart + Appended(Year(), 0, 0)));
    EXPECT_TRUE(files::HasBytes(backup, kStart));
    ExpectCopy();
}

// A folder named scenery.cfg: both buttons give the missing box and make nothing beside it.
TEST_P(FaultTest, ConfigurationFileThatIsAFolder) {
    Ready();
    ASSERT_TRUE(DeleteFileA(cfg.c_str()));
    files::MakeFolder(cfg);
    App& app = Open();
    app.Control(app.Ids().scnAdd).PostClick();
    Next(app, BoxKind::Question, T().registerQuestion, IDYES);
    Next(app, BoxKind::Error, Missing(T(), sim), IDOK);
    Done(app);
    app.Control(app.Ids().scnDel).PostClick();
    Next(app, BoxKind::Question, T().deleteQuestion, IDYES);
    Next(app, BoxKind::Error, Missing(T(), sim), IDOK);
    Done(app);
    EXPECT_TRUE(files::IsFolder(cfg));
    EXPECT_TRUE(files::List(cfg).empty());
    EXPECT_EQ(files::List(sim), std::vector<std::string>{"scenery.cfg"});
}

// A read-only backup cannot be refreshed: the run stops before scenery.cfg is touched, the box
// names the backup, which keeps its bytes and attribute. A read-only scenery.cfg that Yes made
// writable for the run is read-only again. Once the backup is writable, the run completes.
TEST_P(FaultTest, ReadOnlyBackupStopsTheRun) {
    for (const bool readOnlyFile : {false, true}) {
        SCOPED_TRACE(readOnlyFile ? "read-only scenery.cfg too" : "read-only backup");
        files::RemoveTree(kRoot);
        Ready();
        files::WriteFile(backup, "old backup");
        files::SetReadOnly(backup, true);
        if (readOnlyFile)
            files::SetReadOnly(cfg, true);
        const DWORD attributes = files::Attributes(cfg);
        App& app = Open();
        app.Control(app.Ids().scnAdd).PostClick();
        Next(app, BoxKind::Question, T().registerQuestion, IDYES);
        if (readOnlyFile)
            Next(app, BoxKind::Question, {Fill(T().readOnly, {cfg}), T().questionCaption}, IDYES);
        Next(app, BoxKind::Error, CannotBackUp(ERROR_ACCESS_DENIED), IDOK);
        Done(app);
        EXPECT_TRUE(files::HasBytes(cfg, kStart));
        EXPECT_EQ(files::Attributes(cfg), attributes);
        EXPECT_TRUE(files::HasBytes(backup, "old backup"));
        EXPECT_TRUE(files::IsReadOnly(backup));
        EXPECT_EQ(files::List(sim), (std::vector<std::string>{"scenery.QZ_BAK", "scenery.cfg"}));

        files::SetReadOnly(backup, false);
        files::SetReadOnly(cfg, false);
        RegisterToCompletion(app);
        EXPECT_TRUE(files::HasBytes(cfg, kStart + Appended(Year(), 0, 0)));
        EXPECT_TRUE(files::HasBytes(backup, kStart));
        ExpectCopy();
        app.Control(app.Ids().end).PostClick();
        EXPECT_EQ(app.WaitForExit(), 0u);
    }
}

// The disk runs full during a run, on F:, at the save, with or without an older backup, and with
// no room for a backup either (which needs none: it is the old file itself, renamed). Each time
// the box names the file and the system's reason, scenery.cfg and the backup are as they were, no
// temporary file is left; with room made, the next run goes through.
TEST_P(FaultTest, DiskFull) {
    if (!SmallDriveThere())
        GTEST_SKIP() << kNoSmallDrive;
    struct Case {
        const char* what;
        std::uint64_t freePages; // free once scenery.cfg (3 pages) and the old backup are there
        const char* oldBackup;   // nullptr: none
    };
    // The saved file takes 4 pages beside the old one.
    const Case cases[] = {
        {"no room for a backup either", 2, nullptr},
        {"no room for the save", 3, nullptr},
        {"no room for the save, an older backup there", 3, "older backup"},
    };
    EmptySmallDrive();
    const Undo empty(EmptySmallDrive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptySmallDrive();
        Ready(kSmallDrive + "FS" + std::to_string(Year()));
        int last = 0, layer = 0;
        const std::string original = OfPages(3, last, layer);
        files::WriteFile(cfg, original);
        if (c.oldBackup)
            files::WriteFile(backup, c.oldBackup);
        std::vector<std::string> before = files::List(sim);
        LeaveFree(c.freePages);
        App& app = Open();
        RegisterUpTo(app, BoxKind::Error, CannotSave(ERROR_DISK_FULL));
        EXPECT_TRUE(files::HasBytes(cfg, original));
        if (c.oldBackup) {
            EXPECT_TRUE(files::HasBytes(backup, c.oldBackup));
        }
        EXPECT_EQ(files::List(sim), before);

        ASSERT_TRUE(DeleteFileA((kSmallDrive + "filler").c_str()));
        RegisterToCompletion(app);
        // Another drive: Local is the absolute area folder.
        EXPECT_TRUE(files::HasBytes(cfg, original + Appended(Year(), last, layer, package + "\\")));
        EXPECT_TRUE(files::HasBytes(backup, original));
        ExpectCopy();
        app.Control(app.Ids().end).PostClick();
        EXPECT_EQ(app.WaitForExit(), 0u);
    }
}

// A folder where the files can be changed but none made, renamed or removed. A save in place there
// could leave no whole copy and no marker for the next run, should it be cut short: the run stops
// before anything is touched, whatever copies are there.
TEST_P(FaultTest, FolderThatTakesNoNewFiles) {
    struct Case {
        const char* what;
        bool backupThere, newCfgThere;
    };
    for (const Case& c : {Case{"backup and copy there", true, true}, Case{"no backup", false, true},
                          Case{"no NewScenery.CFG", true, false}}) {
        SCOPED_TRACE(c.what);
        files::RemoveTree(kRoot);
        Ready();
        if (c.backupThere)
            files::WriteFile(backup, "old backup");
        if (c.newCfgThere && Year() == 2004)
            files::WriteFile(newCfg, "old copy");
        const std::vector<std::string> before = files::List(sim);
        files::SetFolderWritable(sim, false);
        const Undo writable([&] { files::SetFolderWritable(sim, true); });
        App& app = Open();
        RegisterUpTo(app, BoxKind::Error, CannotSave(ERROR_ACCESS_DENIED));
        EXPECT_TRUE(files::HasBytes(cfg, kStart));
        if (c.backupThere) {
            EXPECT_TRUE(files::HasBytes(backup, "old backup"));
        }
        if (c.newCfgThere && Year() == 2004) {
            EXPECT_TRUE(files::HasBytes(newCfg, "old copy"));
        }
        EXPECT_EQ(files::List(sim), before);
        app.Control(app.Ids().end).PostClick();
        EXPECT_EQ(app.WaitForExit(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, FaultTest,
                         ::testing::Values(EditionLanguage{2002, Language::Japanese},
                                           EditionLanguage{2004, Language::English}),
                         EditionLanguageName);

// FS2004: NewScenery.CFG that cannot be refreshed after scenery.cfg was saved, read-only or without
// room on F:: the box says so, and with an old copy still there that the simulator would put it
// back; no completion box; scenery.cfg saved, its backup made, the old copy as it was, no
// temporary file left.
class NewSceneryFaultTest : public FaultTest {};

TEST_P(NewSceneryFaultTest, CopyThatCannotBeWritten) {
    struct Case {
        const char* what;
        bool onSmallDrive;
        const char* oldCopy; // nullptr: none
        bool readOnly;
    };
    const Case cases[] = {
        {"read-only old copy", false, "old copy", true},
        {"no room for the copy", true, nullptr, false},
        {"no room for the copy, an old copy there", true, "old copy", false},
    };
    const Undo empty([] {
        if (SmallDriveThere())
            EmptySmallDrive();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.onSmallDrive && !SmallDriveThere()) {
            std::cout << "[  SKIPPED ] " << c.what << ": " << kNoSmallDrive << "\n";
            continue;
        }
        files::RemoveTree(kRoot);
        if (c.onSmallDrive)
            EmptySmallDrive();
        Ready(c.onSmallDrive ? kSmallDrive + "FS2004" : std::string());
        int last = 0, layer = 0;
        const std::string original = OfPages(1, last, layer);
        files::WriteFile(cfg, original);
        if (c.oldCopy)
            files::WriteFile(newCfg, c.oldCopy);
        if (c.readOnly)
            files::SetReadOnly(newCfg, true);
        // One page for scenery.cfg and its backup, two for the saved one: room for the backup and
        // the save, and a page short for the copy.
        if (c.onSmallDrive)
            LeaveFree(3);
        App& app = Open();
        RegisterUpTo(app, BoxKind::Error,
                     NewSceneryFailed(T(), newCfg, SystemText(c.readOnly ? ERROR_ACCESS_DENIED : ERROR_DISK_FULL),
                                      c.oldCopy != nullptr));
        const std::string localBase = c.onSmallDrive ? package + "\\" : "..\\Ambrello\\";
        EXPECT_TRUE(files::HasBytes(cfg, original + Appended(Year(), last, layer, localBase)));
        EXPECT_TRUE(files::HasBytes(backup, original));
        if (c.oldCopy) {
            EXPECT_TRUE(files::HasBytes(newCfg, c.oldCopy));
        }
        EXPECT_EQ(files::IsReadOnly(newCfg), c.readOnly);
        std::vector<std::string> expected{"scenery.QZ_BAK", "scenery.cfg"};
        if (c.oldCopy)
            expected.insert(expected.begin(), "NewScenery.CFG");
        EXPECT_EQ(files::List(sim), expected);
        app.Control(app.Ids().end).PostClick();
        EXPECT_EQ(app.WaitForExit(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Fs2004, NewSceneryFaultTest,
                         ::testing::Values(EditionLanguage{2004, Language::Japanese},
                                           EditionLanguage{2004, Language::English}),
                         EditionLanguageName);

// FS2002: the copies of japanafd.bgl. The facility file held by another program without sharing,
// a read-only old backup copy, and no room on F: for the original copy or the backup copy: the
// copy-error box names the file and the reason, no installer starts, the original copy exists
// only whole, the old copies keep their bytes, no temporary file is left.
class FacilityFaultTest : public Scenario, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        Scenario::SetUp();
        SetJapanese(Lang() == Language::Japanese);
        MakeReadyMachine(2002);
        files::MakeFolder(Setup());
        files::Copy(StubPath("Fadrillo"), files::Join(Setup(), "Fadrillo.exe"));
    }
    Language Lang() const { return GetParam(); }
    std::string Setup() const { return files::Join(kRoot, "Setup2002"); }
    std::string Log() const { return files::Join(Setup(), "Fadrillo.log"); }
    // The facility files below the simulator folder `fs`.
    void Place(const std::string& fs) {
        SetFsPath(2002, fs);
        folder = files::Join(fs, "Scenedb\\AFDFILES\\scenery");
        bgl = files::Join(folder, "japanafd.bgl");
        org = files::Join(folder, "japanafd.QZ_ORG");
        bak = files::Join(folder, "japanafd.QZ_BAK");
    }
    // One registration with every airport: the dialog's select-all box, OK, Yes, then the result.
    void Run(App& app, BoxKind kind, const BoxTexts& result) {
        const FacilityBoxes boxes = ExpectedBoxes(Lang(), Mode::Register);
        app.Control(app.Ids().afdAdd).PostClick();
        const Window dialog = WaitForWindow(app.Pid(), ExpectedDialog(Lang(), Mode::Register).caption, "TForm2");
        dialog.Child(1003).Click(); // select all
        dialog.Child(1001).PostClick();
        for (const auto& [texts, boxKind, answer] :
             {std::tuple{boxes.question, BoxKind::Question, IDYES}, std::tuple{result, kind, IDOK}}) {
            const MsgBox box = app.WaitForBox();
            EXPECT_EQ(box.Kind(), boxKind) << box.Describe();
            EXPECT_EQ(box.Text(), texts.text);
            EXPECT_EQ(box.Caption(), texts.caption);
            box.Answer(answer);
            WaitUntil("the box to close", [&] { return !box.Exists(); });
        }
        app.ExpectNoBox();
        EXPECT_TRUE(app.Control(app.Ids().afdAdd).Enabled());
    }
    BoxTexts Failed(const std::string& format, const std::string& path, DWORD code) const {
        const FacilityBoxes boxes = ExpectedBoxes(Lang(), Mode::Register);
        return CopyFailed(boxes, Fill(format, {path, SystemText(code)}));
    }

    std::string folder, bgl, org, bak;
};

TEST_P(FacilityFaultTest, OriginalCopyCannotBeMadeWhileTheFacilityFileIsHeld) {
    Place(files::Join(kRoot, "FS2002"));
    files::WriteFile(bgl, "BGL facility data");
    App& app = Start(2002);
    app.WaitForMainWindow(ExpectedMainWindow(2002, Lang()).caption);
    const FacilityBoxes boxes = ExpectedBoxes(Lang(), Mode::Register);
    {
        HeldOpen lock(bgl, "none");
        Run(app, BoxKind::Error, Failed(boxes.cannotRead, bgl, ERROR_SHARING_VIOLATION));
        lock.Release();
    }
    EXPECT_EQ(files::List(folder), std::vector<std::string>{"japanafd.bgl"});
    EXPECT_FALSE(files::Exists(Log()));

    Run(app, BoxKind::Information, boxes.completed);
    EXPECT_TRUE(files::HasBytes(org, "BGL facility data"));
    EXPECT_TRUE(files::HasBytes(bak, "BGL facility data"));
    WaitUntil("the installer to start", [&] { return files::Exists(Log()); });
}

TEST_P(FacilityFaultTest, CopyThatCannotBeWritten) {
    struct Case {
        const char* what;
        bool onSmallDrive;
        const char* oldOriginal; // nullptr: none
        const char* oldBackup;   // nullptr: none; read-only unless on F:
        bool originalFails;      // else the backup copy fails
    };
    const Case cases[] = {
        {"read-only old backup copy", false, nullptr, "older backup", false},
        {"no room for the original copy", true, nullptr, nullptr, true},
        {"no room for the backup copy", true, "older original", nullptr, false},
    };
    const Undo empty([] {
        if (SmallDriveThere())
            EmptySmallDrive();
    });
    const FacilityBoxes boxes = ExpectedBoxes(Lang(), Mode::Register);
    App& app = Start(2002);
    app.WaitForMainWindow(ExpectedMainWindow(2002, Lang()).caption);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.onSmallDrive && !SmallDriveThere()) {
            std::cout << "[  SKIPPED ] " << c.what << ": " << kNoSmallDrive << "\n";
            continue;
        }
        if (c.onSmallDrive)
            EmptySmallDrive();
        Place(c.onSmallDrive ? kSmallDrive + "FS2002" : files::Join(kRoot, "FS2002"));
        files::RemoveTree(folder);
        // Two pages: with one page free no copy fits.
        const std::string data = "BGL facility data " + std::string(6000, 'b');
        files::WriteFile(bgl, data);
        if (c.oldOriginal)
            files::WriteFile(org, c.oldOriginal);
        if (c.oldBackup) {
            files::WriteFile(bak, c.oldBackup);
            files::SetReadOnly(bak, true);
        }
        std::vector<std::string> before = files::List(folder);
        if (c.onSmallDrive)
            LeaveFree(1);
        const Window box = app.Control(app.Ids().box);
        box.Erase();
        box.Type(c.onSmallDrive ? kSmallDrive + "FS2002" : files::Join(kRoot, "FS2002"));
        const DWORD reason = c.onSmallDrive ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED;
        Run(app, BoxKind::Error, Failed(boxes.cannotWrite, c.originalFails ? org : bak, reason));
        EXPECT_TRUE(files::HasBytes(bgl, data));
        if (c.oldOriginal) {
            EXPECT_TRUE(files::HasBytes(org, c.oldOriginal));
        } else if (!c.originalFails) { // made whole before the backup copy failed
            EXPECT_TRUE(files::HasBytes(org, data));
        }
        if (c.oldBackup) {
            EXPECT_TRUE(files::HasBytes(bak, c.oldBackup));
            EXPECT_TRUE(files::IsReadOnly(bak));
        }
        if (!c.originalFails && !c.oldOriginal)
            before.push_back("japanafd.QZ_ORG");
        std::sort(before.begin(), before.end());
        EXPECT_EQ(files::List(folder), before);
        EXPECT_FALSE(files::Exists(Log()));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FacilityFaultTest, ::testing::Values(Language::Japanese, Language::English),
                         [](const auto& info) { return std::string(LanguageName(info.param)); });

} // namespace
} // namespace e2e
