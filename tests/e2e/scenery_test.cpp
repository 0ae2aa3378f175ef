// The scenery buttons of both programs: register into a real scenery.cfg, register again, delete,
// the FS2004 question about the AFCAD2 area, NewScenery.CFG, the failures (no scenery.cfg,
// nothing to register, a read-only or locked file) and the three forms of the areas' Local path.
// Every box is read as the user sees it; every file is compared byte for byte.
#include "Scenario.h"
#include "tests/support/SceneryOracle.h"
#include "tests/support/SceneryTexts.h"

namespace e2e {
namespace {

using scenery_oracle::Saved;

using namespace robot;

using test::Area;
using test::AreasOf;
// The FS2004 edition's first area, which other packages share.
const Area& kAfcad2 = test::kAreas[0];

std::string NewSection(int number, const Area& area, const std::string& localBase, int layer) {
    return AreaSection(number, area.title, localBase + area.folder, layer);
}

// The same folder seen through another drive: Wine's Z: is the Unix root.
std::string OnOtherDrive(const std::string& path) {
    return files::FromUnix(files::UnixPath(path));
}

class SceneryTest : public EditionScenario {
protected:
    const SceneryBoxes& Boxes() const { return boxes_; }

    // A simulator folder with the fixture and a package folder beside it with every area.
    void Ready(const std::string& fixture = "fsx-template-120-areas.cfg") {
        boxes_ = ExpectedSceneryBoxes(Lang());
        sim = MakeSimulatorFolder(Year(), fixture);
        package = MakePackageFolder();
        cfg = files::Join(sim, "scenery.cfg");
        backup = files::Join(sim, "scenery.QZ_BAK");
        newCfg = files::Join(sim, "NewScenery.CFG");
        SetFsPath(Year(), sim);
        SetAddonPath(package + "\\");
    }
    // The run is over: no box left, and the window is usable again.
    void Done(App& app) {
        app.ExpectNoBox();
        EXPECT_TRUE(app.Control(app.Ids().scnAdd).Enabled());
        EXPECT_TRUE(app.Control(app.Ids().end).Enabled());
    }
    void Register(App& app) {
        app.Control(app.Ids().scnAdd).PostClick();
        Next(app, BoxKind::Question, Boxes().registerQuestion, IDYES);
    }
    void Delete(App& app) {
        app.Control(app.Ids().scnDel).PostClick();
        Next(app, BoxKind::Question, Boxes().deleteQuestion, IDYES);
    }
    // The package's areas as a register run appends them after area `last` and layer `last`.
    std::string Appended(int last, const std::string& localBase = "..\\Ambrello\\") const {
        std::string sections;
        int n = last;
        for (const Area& area : AreasOf(Year())) {
            ++n;
            sections += NewSection(n, area, localBase, n);
        }
        return sections;
    }
    void ExpectCopy() {
        if (Year() == 2004)
            EXPECT_TRUE(files::SameBytes(newCfg, cfg));
        else
            EXPECT_FALSE(files::Exists(newCfg));
    }

    std::string sim, package, cfg, backup, newCfg;

private:
    SceneryBoxes boxes_;
};

TEST_P(SceneryTest, RegisterRegisterAgainDelete) {
    Ready();
    const std::string original = files::ReadFile(cfg);
    App& app = Open();

    Register(app);
    Next(app, BoxKind::Information, Boxes().registerDone, IDOK);
    Done(app);
    const std::string registered = Saved(original) + Appended(120);
    EXPECT_TRUE(files::HasBytes(cfg, registered));
    EXPECT_TRUE(files::HasBytes(backup, original));
    ExpectCopy();

    // Again: nothing changes but the backup.
    Register(app);
    Next(app, BoxKind::Information, Boxes().registerDone, IDOK);
    Done(app);
    EXPECT_TRUE(files::HasBytes(cfg, registered));
    EXPECT_TRUE(files::HasBytes(backup, registered));

    // The areas go and the layers close up; FS2004: No to keeping the AFCAD2 area removes it too.
    Delete(app);
    if (Year() == 2004)
        Next(app, BoxKind::Question, Boxes().keepAfcad2, IDNO);
    Next(app, BoxKind::Information, Boxes().deleteDone, IDOK);
    Done(app);
    EXPECT_TRUE(files::HasBytes(cfg, Saved(original)));
    EXPECT_TRUE(files::HasBytes(backup, registered));
    ExpectCopy();
    EXPECT_EQ(files::List(sim),
              (Year() == 2004 ? std::vector<std::string>{"NewScenery.CFG", "scenery.QZ_BAK", "scenery.cfg"}
                              : std::vector<std::string>{"scenery.QZ_BAK", "scenery.cfg"}));
}

TEST_P(SceneryTest, DeleteClosesTheLayerGapInACrLfFile) {
    Ready("fsx-derivative-124-areas-crlf.cfg");
    const std::string original = files::ReadFile(cfg);
    App& app = Open();
    Register(app);
    Next(app, BoxKind::Information, Boxes().registerDone, IDOK);
    Done(app);
    Delete(app);
    if (Year() == 2004)
        Next(app, BoxKind::Question, Boxes().keepAfcad2, IDYES);
    Next(app, BoxKind::Information, Boxes().deleteDone, IDOK);
    Done(app);
    // FS2004: the AFCAD2 area stays, with its number and layer.
    const std::string kept = Year() == 2004 ? NewSection(125, kAfcad2, "..\\Ambrello\\", 125) : "";
    EXPECT_TRUE(files::HasBytes(cfg, Saved(original) + kept));
    ExpectCopy();
}

TEST_P(SceneryTest, ConfigurationFileMissing) {
    Ready();
    ASSERT_TRUE(DeleteFileA(cfg.c_str()));
    files::WriteFile(newCfg, "earlier copy");
    App& app = Open();
    Register(app);
    Next(app, BoxKind::Error, Missing(Boxes(), sim), IDOK);
    Done(app);
    Delete(app);
    Next(app, BoxKind::Error, Missing(Boxes(), sim), IDOK);
    Done(app);
    EXPECT_TRUE(files::HasBytes(newCfg, "earlier copy"));
    EXPECT_EQ(files::List(sim), std::vector<std::string>{"NewScenery.CFG"});
}

TEST_P(SceneryTest, NothingToRegisterWarnsThenCompletes) {
    Ready();
    files::RemoveTree(package);
    files::MakeFolder(files::Join(package, "Addon Scenery\\Vellmora\\ROKJ\\Scenery"));
    const std::string original = files::ReadFile(cfg);
    App& app = Open();
    Register(app);
    Next(app, BoxKind::Warning, Boxes().nothing, IDOK);
    Next(app, BoxKind::Information, Boxes().registerDone, IDOK);
    Done(app);
    EXPECT_TRUE(files::HasBytes(cfg, original));
    EXPECT_FALSE(files::Exists(backup));
    ExpectCopy();
}

TEST_P(SceneryTest, ReadOnlyFileNoThenYes) {
    Ready();
    const std::string original = files::ReadFile(cfg);
    files::WriteFile(backup, "old backup");
    files::SetReadOnly(cfg, true);
    App& app = Open();
    const BoxTexts question{Fill(Boxes().readOnly, cfg), Boxes().questionCaption};

    Register(app);
    Next(app, BoxKind::Question, question, IDNO);
    Done(app);
    EXPECT_TRUE(files::HasBytes(cfg, original));
    EXPECT_TRUE(files::IsReadOnly(cfg));
    EXPECT_TRUE(files::HasBytes(backup, "old backup"));
    EXPECT_FALSE(files::Exists(newCfg));

    Register(app);
    Next(app, BoxKind::Question, question, IDYES);
    Next(app, BoxKind::Information, Boxes().registerDone, IDOK);
    Done(app);
    EXPECT_EQ(GetFileAttributesA(cfg.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_TRUE(files::HasBytes(backup, original));
    EXPECT_TRUE(files::HasBytes(cfg, Saved(original) + Appended(120)));
    ExpectCopy();
}

// Another program holds scenery.cfg open: the save fails, the error box says why, the file stays
// as it was, the backup made for the save goes again, no temporary file is left and no completion
// box or copy follows.
TEST_P(SceneryTest, LockedFileStopsWithAnErrorBox) {
    Ready();
    const std::string original = files::ReadFile(cfg);
    App& app = Open();
    HANDLE lock = CreateFileA(cfg.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    Register(app);
    const MsgBox box = app.WaitForBox();
    EXPECT_EQ(box.Kind(), BoxKind::Error) << box.Describe();
    EXPECT_EQ(box.Caption(), Boxes().errorCaption);
    EXPECT_EQ(box.Text(), Stopped(Boxes(), Fill(Boxes().cannotSave, {cfg, SystemText(ERROR_SHARING_VIOLATION)})).text);
    box.Answer(IDOK);
    Done(app);
    CloseHandle(lock);
    EXPECT_TRUE(files::HasBytes(cfg, original));
    EXPECT_EQ(files::List(sim), std::vector<std::string>{"scenery.cfg"});
}

// The save replaces the file and gives it back its hidden and archive attributes.
TEST_P(SceneryTest, HiddenFileStaysHidden) {
    Ready();
    const std::string original = files::ReadFile(cfg);
    ASSERT_TRUE(SetFileAttributesW(Widen(cfg).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    App& app = Open();
    Register(app);
    Next(app, BoxKind::Information, Boxes().registerDone, IDOK);
    Done(app);
    EXPECT_TRUE(files::HasBytes(cfg, Saved(original) + Appended(120)));
    EXPECT_EQ(files::Attributes(cfg), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
}

INSTANTIATE_TEST_SUITE_P(Editions, SceneryTest, ::testing::ValuesIn(kEditionsAndLanguages), EditionLanguageName);

// The AFCAD2 area, which other packages of the series share: Yes keeps it; with no scenery files
// in its folder nobody is asked and it goes with the others.
class Afcad2Test : public SceneryTest {};

TEST_P(Afcad2Test, KeepOrRemove) {
    struct Case {
        const char* what;
        bool afcad2Scenery;
        int answer; // 0: no question
        bool kept;
    };
    for (const Case& c :
         {Case{"Yes", true, IDYES, true}, Case{"No", true, IDNO, false}, Case{"no scenery files", false, 0, false}}) {
        SCOPED_TRACE(c.what);
        files::RemoveTree(kRoot);
        Ready();
        const std::string original = files::ReadFile(cfg);
        App& app = Open();
        Register(app);
        Next(app, BoxKind::Information, Boxes().registerDone, IDOK);
        Done(app);
        if (!c.afcad2Scenery)
            files::RemoveTree(files::Join(package, std::string(kAfcad2.folder) + "\\Scenery"));
        Delete(app);
        if (c.answer)
            Next(app, BoxKind::Question, Boxes().keepAfcad2, c.answer);
        Next(app, BoxKind::Information, Boxes().deleteDone, IDOK);
        Done(app);
        EXPECT_TRUE(files::HasBytes(
            cfg, Saved(original) + (c.kept ? NewSection(121, kAfcad2, "..\\Ambrello\\", 121) : std::string())));
        EXPECT_TRUE(files::SameBytes(newCfg, cfg));
        app.Control(app.Ids().end).PostClick();
        EXPECT_EQ(app.WaitForExit(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Fs2004, Afcad2Test,
                         ::testing::Values(EditionLanguage{2004, Language::English},
                                           EditionLanguage{2004, Language::Japanese}),
                         EditionLanguageName);

// Local is the catalogue folder when the package is the simulator folder, the absolute area
// folder on another drive or another network share, and the relative path otherwise; "." and
// ".." of the simulator folder's text are resolved first.
class LocalFormTest : public SceneryTest {};

TEST_P(LocalFormTest, EachFormIsWrittenAndRecognised) {
    struct Case {
        const char* what;
        std::string package;     // "" : the simulator folder itself
        std::string localBase;   // what stands before each area's folder in Local
        std::string simulator{}; // "" : kRoot\FS<year>
        bool otherDrive = false; // the package beside the simulator folder, seen through Z:
    };
    const std::string fs = "FS" + std::to_string(GetParam().year);
    const std::string games = "\\\\localhost\\games", addons = "\\\\localhost\\addons";
    const Case cases[] = {
        {"same folder", "", ""},
        {"below the simulator folder", kRoot + "\\" + fs + "\\Pkg", ".\\Pkg\\"},
        {"beside the simulator folder", kRoot + "\\Ambrello", "..\\Ambrello\\"},
        {"other drive", "", "", {}, true},
        {"simulator folder text ending in \\.", kRoot + "\\Ambrello", "..\\Ambrello\\", kRoot + "\\" + fs + "\\."},
        {"simulator folder text with ..", kRoot + "\\Ambrello", "..\\Ambrello\\", kRoot + "\\Pkg\\..\\" + fs},
        {"one network share", games + "\\Ambrello", "..\\Ambrello\\", games + "\\" + fs},
        {"two network shares", addons + "\\Ambrello", addons + "\\Ambrello\\", games + "\\" + fs},
    };
    // The shares lead to folders below kRoot, made again for each case.
    const char* const shares[] = {"games", "addons"};
    const auto makeShareFolders = [&] {
        for (const char* share : shares)
            files::MakeFolder(kRoot + "\\Shares\\" + share);
    };
    makeShareFolders();
    const Undo unshare([&] {
        for (const char* share : shares)
            files::RemoveShare("localhost", share);
    });
    for (const char* share : shares)
        files::MakeShare("localhost", share, kRoot + "\\Shares\\" + share);
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        // The rule is code both editions share: the FS2004 edition alone tries the forms of the
        // simulator folder's text.
        if (!c.simulator.empty() && Year() != 2004)
            continue;
        files::RemoveTree(kRoot);
        makeShareFolders();
        Ready();
        if (!c.simulator.empty()) {
            SetFsPath(Year(), c.simulator);
            cfg = files::Join(c.simulator, "scenery.cfg");
        }
        if (c.otherDrive) {
            c.package = OnOtherDrive(kRoot) + "\\Ambrello";
            c.localBase = c.package + "\\";
        }
        const std::string pkg = c.package.empty() ? (c.simulator.empty() ? sim : c.simulator) : c.package;
        for (const Area& area : AreasOf(Year()))
            files::WriteFile(files::Join(pkg, std::string(area.folder) + "\\Scenery\\area.bgl"), "bgl");
        SetAddonPath(pkg);
        const std::string start = "[General]\r\nTitle=T\r\n\r\n";
        files::WriteFile(cfg, start);
        App& app = Open();
        Register(app);
        Next(app, BoxKind::Information, Boxes().registerDone, IDOK);
        Done(app);
        EXPECT_TRUE(files::HasBytes(cfg, start + Appended(0, c.localBase)));
        // Registered under this form, the areas are recognised and removed again.
        Delete(app);
        if (Year() == 2004)
            Next(app, BoxKind::Question, Boxes().keepAfcad2, IDNO);
        Next(app, BoxKind::Information, Boxes().deleteDone, IDOK);
        Done(app);
        EXPECT_TRUE(files::HasBytes(cfg, start));
        app.Control(app.Ids().end).PostClick();
        EXPECT_EQ(app.WaitForExit(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, LocalFormTest,
                         ::testing::Values(EditionLanguage{2002, Language::English},
                                           EditionLanguage{2004, Language::English}),
                         EditionLanguageName);

} // namespace
} // namespace e2e
