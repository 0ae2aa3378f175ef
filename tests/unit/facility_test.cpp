#include "app/Edition.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "env/Language.h"
#include "facility/Facility.h"
#include "facility/Unit2.h"
#include "framework/headless/HeadlessBackend.h"
#include "tests/support/Fakes.h"
#include "tests/support/FaultyFiles.h"
#include "ui/Unit3.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Box = fw::HeadlessBackend::Box;
using fw::MsgKind;

constexpr const char* kSceneryFolder = "Scenedb/AFDFILES/scenery";

// A simulator folder of its own in the system's temp folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "facility-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The boxes of one mode in one language, as the user reads them.
struct ModeBoxes {
    Box question, nothingChosen, bglMissing, copyFailed, notStarted, completed;
    // The lines after bglMissing's and notStarted's texts: the folder searched, the installer.
    std::string folderSearched, couldNotStart;
};

ModeBoxes BoxesOf(FacilityMode mode, bool japanese) {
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
std::string Filled(std::string format, const std::string& value) {
    return format.replace(format.find("%s"), 2, value);
}

struct Language {
    bool japanese;
    const char* name;
};
const Language kLanguages[] = {{true, "Japanese"}, {false, "English"}};
const FacilityMode kModes[] = {FacilityMode::Register, FacilityMode::Restore};
const std::vector<int> kAllAirports{0, 1, 2, 3, 4, 5};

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
    fs::path Scenery() const { return sim.Path() / kSceneryFolder; }
    fs::path Bgl() const { return Scenery() / "japanafd.bgl"; }
    fs::path Org() const { return Scenery() / "japanafd.QZ_ORG"; }
    fs::path Bak() const { return Scenery() / "japanafd.QZ_BAK"; }
    void Facility(const std::string& bytes) { WriteFile(Bgl(), bytes); }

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
    void Run(FacilityMode mode, const std::string& box) { RunFacility(mode, box, backend, system, *files, Dialog()); }
    void Run(FacilityMode mode) { Run(mode, sim.Path().string()); }
    // A run in which the user checks `items`, presses OK and answers Yes.
    void RunChoosing(FacilityMode mode, std::vector<int> items, const std::string& box) {
        UserChecks(std::move(items));
        Answer(fw::MsgResult::Yes);
        Run(mode, box);
    }
    void RunChoosing(FacilityMode mode, std::vector<int> items) {
        RunChoosing(mode, std::move(items), sim.Path().string());
    }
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
        EXPECT_FALSE(fs::exists(Org()));
        EXPECT_FALSE(fs::exists(Bak()));
    }

    // The not-found box of a mode, with the line that names the folder searched below `simulator`.
    Box BglMissing(const ModeBoxes& boxes, const std::string& simulator) const {
        const std::string folder = simulator + "\\Scenedb\\AFDFILES\\scenery";
        return {boxes.bglMissing.kind, boxes.bglMissing.text + "\n" + Filled(boxes.folderSearched, folder),
                boxes.bglMissing.caption};
    }
    Box BglMissing(const ModeBoxes& boxes) const { return BglMissing(boxes, sim.Path().string()); }
    // The start-error box of a mode, with the line that names the installer beside the program.
    Box NotStarted(const ModeBoxes& boxes) const {
        return {boxes.notStarted.kind,
                boxes.notStarted.text + "\n" + Filled(boxes.couldNotStart, system.programFolder + "\\Fadrillo.exe"),
                boxes.notStarted.caption};
    }

    // The copy-error box of a mode, with the line that names the copy and the system's reason.
    Box CopyFailed(const ModeBoxes& boxes, const fs::path& copy, const std::string& reason) const {
        const std::string path = sim.Path().string() + "\\Scenedb\\AFDFILES\\scenery\\" + copy.filename().string();
        return {boxes.copyFailed.kind,
                boxes.copyFailed.text + "\n" +
                    (Flag_Japanese ? "\"" + path + "\" を書き込めません: " : "Cannot write \"" + path + "\": ") +
                    reason,
                boxes.copyFailed.caption};
    }

    TempFolder sim;
    platform::FileSystem* files = &platform::RealFiles();
    fw::HeadlessBackend backend;
    fw::TApplication app{backend};
    test::FakeSystem system;
    std::unique_ptr<TForm2> dialog;
};

TEST_F(FacilityTest, VerbAndClearedFlagsReachTheDialog) {
    struct Case {
        FacilityMode mode;
        bool japanese;
        const char* verb;
    };
    const Case cases[] = {{FacilityMode::Register, true, "登録"},
                          {FacilityMode::Restore, true, "復元"},
                          {FacilityMode::Register, false, "registers"},
                          {FacilityMode::Restore, false, "restores"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        Language(c.japanese);
        AFD_DATA.Select.fill(true);
        AFD_DATA.Verb = "stale";
        std::string verb;
        std::array<bool, kAirportCount> flags{};
        flags.fill(true);
        backend.OnNextModal([&](fw::TForm& shown) {
            verb = AFD_DATA.Verb;
            flags = AFD_DATA.Select;
            static_cast<TForm2&>(shown).Button_Cancel->UserClick();
        });
        Run(c.mode);
        EXPECT_EQ(verb, c.verb);
        EXPECT_EQ(flags, (std::array<bool, kAirportCount>{}));
    }
}

// The dialog worked from the keyboard alone, one show after another: each start of the installer
// carries exactly the airports pressed in that show, whatever the show before left.
TEST_F(FacilityTest, KeyboardChoicesReachTheInstallerOnEveryShow) {
    Facility("original");
    using fw::ListKey;
    const auto keys = [this](std::function<void(fw::TCheckListBox&)> user) {
        backend.OnNextModal([user = std::move(user)](fw::TForm& shown) {
            auto& d = static_cast<TForm2&>(shown);
            user(*d.Check_Airport);
            d.Button_OK->UserClick();
        });
        Answer(fw::MsgResult::Yes);
    };
    // Restore RJAF: Home, Down three times, Space.
    keys([](fw::TCheckListBox& list) {
        list.UserKey(ListKey::Home);
        for (int i = 0; i < 3; ++i)
            list.UserKey(ListKey::Down);
        list.UserToggleHighlighted();
    });
    Run(FacilityMode::Restore);
    // Register RJSA: Home, Space.
    keys([](fw::TCheckListBox& list) {
        list.UserKey(ListKey::Home);
        list.UserToggleHighlighted();
    });
    Run(FacilityMode::Register);
    // All six one by one, begun with each key that reaches the first item.
    for (const ListKey first : {ListKey::Down, ListKey::Home, ListKey::PageUp}) {
        keys([first](fw::TCheckListBox& list) {
            list.UserKey(first);
            list.UserToggleHighlighted();
            for (int i = 1; i < list.Count(); ++i) {
                list.UserKey(ListKey::Down);
                list.UserToggleHighlighted();
            }
            list.UserKey(ListKey::Up); // ends on RJOT
        });
        Run(FacilityMode::Register);
    }
    std::vector<std::string> parameters;
    for (const auto& start : system.starts)
        parameters.push_back(start.parameters);
    const std::string all = "New\\AFCAD1_RJSA.TXT New\\AFCAD1_RJSK.TXT New\\AFCAD1_RJSN.TXT New\\AFCAD1_RJAF.TXT "
                            "New\\AFCAD1_RJOT.TXT New\\AFCAD1_ROKJ.TXT";
    EXPECT_EQ(parameters, (std::vector<std::string>{"Org\\RJAF.TXT", "New\\AFCAD1_RJSA.TXT", all, all, all}));
    EXPECT_TRUE(backend.Faults().empty());
}

TEST_F(FacilityTest, CancelOrCloseTouchesNothing) {
    Facility("original");
    for (FacilityMode mode : kModes) {
        backend.OnNextModal([](fw::TForm& shown) {
            static_cast<TForm2&>(shown).Check_All->UserClick();
            static_cast<TForm2&>(shown).Button_Cancel->UserClick();
        });
        Run(mode);
        backend.OnNextModal([](fw::TForm& shown) {
            static_cast<TForm2&>(shown).Check_All->UserClick();
            shown.UserClose();
        });
        Run(mode);
    }
    ExpectBoxes({});
    ExpectNoCopies();
    EXPECT_TRUE(system.starts.empty());
    EXPECT_EQ(backend.ModalShows(), 4);
}

TEST_F(FacilityTest, NoTouchesNothing) {
    Facility("original");
    for (FacilityMode mode : kModes) {
        backend.ClearBoxes();
        UserChecks(kAllAirports);
        Answer(fw::MsgResult::No);
        Run(mode);
        ExpectBoxes({BoxesOf(mode, false).question});
    }
    ExpectNoCopies();
    EXPECT_TRUE(system.starts.empty());
}

TEST_F(FacilityTest, NothingChosenAsksThenWarns) {
    Facility("original");
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        RunChoosing(mode, {});
        ExpectBoxes({boxes.question, boxes.nothingChosen});
    });
    ExpectNoCopies();
    EXPECT_TRUE(system.starts.empty());
}

TEST_F(FacilityTest, ParameterTextListsTheChosenFilesInIndexOrder) {
    struct Case {
        FacilityMode mode;
        std::vector<int> clicks;
        const char* parameters;
    };
    const Case cases[] = {
        {FacilityMode::Register,
         {0, 1, 2, 3, 4, 5},
         "New\\AFCAD1_RJSA.TXT New\\AFCAD1_RJSK.TXT New\\AFCAD1_RJSN.TXT New\\AFCAD1_RJAF.TXT "
         "New\\AFCAD1_RJOT.TXT New\\AFCAD1_ROKJ.TXT"},
        {FacilityMode::Restore,
         {5, 4, 3, 2, 1, 0},
         "Org\\RJSA.TXT Org\\RJSK.TXT Org\\RJSN.TXT Org\\RJAF.TXT Org\\RJOT.TXT Org\\ROKJ.TXT"},
        {FacilityMode::Restore, {3}, "Org\\RJAF.TXT"},
        {FacilityMode::Register, {3}, "New\\AFCAD1_RJAF.TXT"},
        {FacilityMode::Register, {5, 0}, "New\\AFCAD1_RJSA.TXT New\\AFCAD1_ROKJ.TXT"},
        {FacilityMode::Restore, {1, 2, 2}, "Org\\RJSK.TXT"},
    };
    Facility("original");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        system.starts.clear();
        RunChoosing(c.mode, c.clicks);
        ASSERT_EQ(system.starts.size(), 1u);
        // By its full path in the program's folder, which is also its working folder.
        EXPECT_EQ(system.starts[0].path, "C:\\Games\\Quillet\\Fadrillo.exe");
        EXPECT_EQ(system.starts[0].parameters, c.parameters);
        EXPECT_EQ(system.starts[0].folder, "C:\\Games\\Quillet");
    }
    // The longest texts: 119 characters in registration, 77 in restoration.
    EXPECT_EQ(std::string(cases[0].parameters).size(), 119u);
    EXPECT_EQ(std::string(cases[1].parameters).size(), 77u);
}

TEST_F(FacilityTest, FirstRunMakesBothCopiesAndStartsTheInstaller) {
    const std::string bytes("facility\0data", 13);
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        fs::remove(Org());
        fs::remove(Bak());
        Facility(bytes);
        RunChoosing(mode, {2});
        ExpectBoxes({boxes.question, boxes.completed});
        EXPECT_EQ(ReadFile(Org()), bytes);
        EXPECT_EQ(ReadFile(Bak()), bytes);
        EXPECT_EQ(ReadFile(Bgl()), bytes);
    });
    EXPECT_EQ(system.starts.size(), 4u);
}

TEST_F(FacilityTest, OriginalIsMadeOnceAndTheBackupFollowsEveryRun) {
    Facility("as installed");
    RunChoosing(FacilityMode::Register, kAllAirports);
    // The installer changed the facility file; restoration keeps the copies the same way.
    Facility("after registration");
    RunChoosing(FacilityMode::Restore, {0});
    EXPECT_EQ(ReadFile(Org()), "as installed");
    EXPECT_EQ(ReadFile(Bak()), "after registration");
    Facility("after restoration");
    RunChoosing(FacilityMode::Register, {1});
    EXPECT_EQ(ReadFile(Org()), "as installed");
    EXPECT_EQ(ReadFile(Bak()), "after restoration");
    EXPECT_EQ(ReadFile(Bgl()), "after restoration");
    EXPECT_EQ(system.starts.size(), 3u);
}

TEST_F(FacilityTest, MissingFacilityFileStopsBeforeAnyCopy) {
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        RunChoosing(mode, kAllAirports);
        ExpectBoxes({boxes.question, BglMissing(boxes)});
    });
    EXPECT_FALSE(fs::exists(Scenery()));
    EXPECT_TRUE(system.starts.empty());
}

TEST_F(FacilityTest, FolderNamedLikeTheFacilityFileIsNotFound) {
    fs::create_directories(Bgl());
    RunChoosing(FacilityMode::Register, kAllAirports);
    const ModeBoxes boxes = BoxesOf(FacilityMode::Register, false);
    ExpectBoxes({boxes.question, BglMissing(boxes)});
    ExpectNoCopies();
    EXPECT_TRUE(system.starts.empty());
}

// A folder in the original copy's place makes that copy fail: no backup, no installer.
TEST_F(FacilityTest, FailedOriginalCopyStops) {
    Facility("original");
    fs::create_directories(Org());
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        RunChoosing(mode, kAllAirports);
        ExpectBoxes({boxes.question, CopyFailed(boxes, Org(), std::strerror(EACCES))});
    });
    EXPECT_TRUE(fs::is_directory(Org()));
    EXPECT_FALSE(fs::exists(Bak()));
    EXPECT_TRUE(system.starts.empty());
}

// Either copy failing for a full disk or a read-only old copy stops the run before the
// installer; a copy is whole or keeps what it held, and the original copy exists only whole.
TEST_F(FacilityTest, FailedCopyStopsBeforeTheInstaller) {
    struct Case {
        const char* what;
        int failWrite;       // the write that fails as on a full disk: 1 the original, 2 the backup
        bool readOnlyBackup; // an old backup copy that is read-only
    };
    const Case cases[] = {{"disk full at the original copy", 1, false},
                          {"disk full at the backup copy", 2, false},
                          {"read-only backup copy", 0, true}};
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            fs::remove(Org());
            fs::remove(Bak());
            Facility("facility");
            if (c.readOnlyBackup) {
                WriteFile(Bak(), "old backup");
                fs::permissions(Bak(), fs::perms::owner_read);
            }
            // The write of the new copy under its temporary name fails.
            test::FaultyFiles failing(platform::RealFiles());
            const std::string copyName = c.failWrite == 1 ? "japanafd.QZ_ORG" : "japanafd.QZ_BAK";
            failing.failOn = "Write " + sim.Path().string() + "\\Scenedb\\AFDFILES\\scenery\\" + copyName + ".QZ_TMP";
            files = &failing;
            backend.ClearBoxes();
            RunChoosing(mode, {1});
            files = &platform::RealFiles();
            const fs::path copy = c.failWrite == 1 ? Org() : Bak();
            ExpectBoxes(
                {boxes.question, CopyFailed(boxes, copy, c.readOnlyBackup ? std::strerror(EACCES) : test::kDiskFull)});
            EXPECT_EQ(fs::exists(Org()), c.failWrite != 1);
            if (fs::exists(Org())) {
                EXPECT_EQ(ReadFile(Org()), "facility");
            }
            EXPECT_EQ(fs::exists(Bak()), c.readOnlyBackup);
            if (c.readOnlyBackup) {
                EXPECT_EQ(ReadFile(Bak()), "old backup");
                fs::permissions(Bak(), fs::perms::owner_all);
            }
            EXPECT_TRUE(system.starts.empty());
            for (const fs::directory_entry& entry : fs::directory_iterator(Scenery())) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == "japanafd.bgl" || name == "japanafd.QZ_ORG" || name == "japanafd.QZ_BAK")
                    << name << " is left behind";
            }
        }
    });
}

TEST_F(FacilityTest, StartFailureIsTheStartErrorAfterBothCopies) {
    Facility("original");
    ForEachModeAndLanguage([&](FacilityMode mode, const ModeBoxes& boxes) {
        fs::remove(Org());
        fs::remove(Bak());
        system.startResult = false;
        RunChoosing(mode, {0});
        ExpectBoxes({boxes.question, NotStarted(boxes)});
        EXPECT_EQ(ReadFile(Org()), "original");
        EXPECT_EQ(ReadFile(Bak()), "original");
    });
    system.startResult = true;
    backend.ClearBoxes();
    RunChoosing(FacilityMode::Restore, {0});
    ExpectBoxes({BoxesOf(FacilityMode::Restore, false).question, BoxesOf(FacilityMode::Restore, false).completed});
}

// While the installer beside the program still runs, whoever started it, it may be writing the
// facility file: a further run copies nothing and starts nothing, and says why before the dialog.
TEST_F(FacilityTest, InstallerStillRunningStopsTheNextRun) {
    Facility("original");
    system.running = true;
    for (const auto& lang : kLanguages) {
        Language(lang.japanese);
        backend.ClearBoxes();
        for (FacilityMode mode : kModes)
            Run(mode);
        const Box still{MsgKind::Warning,
                        lang.japanese ? "先に起動したファシリティ・データのインストーラ (Fadrillo.exe) "
                                        "がまだ実行中です。終了してからもう一度実行して下さい。"
                                      : "The AFCAD installer (Fadrillo.exe) started before is still running.\n"
                                        "Please wait until it has finished, then try again.",
                        lang.japanese ? "警告" : "Warning"};
        ExpectBoxes({still, still});
    }
    EXPECT_EQ(backend.ModalShows(), 0);
    ExpectNoCopies();
    EXPECT_TRUE(system.starts.empty());
    // The installer of the program's folder, by its full path, as it would be started.
    EXPECT_EQ(system.runningAsked, std::vector<std::string>(4, "C:\\Games\\Quillet\\Fadrillo.exe"));
    system.running = false;
    RunChoosing(FacilityMode::Register, {0});
    EXPECT_EQ(system.starts.size(), 1u);
}

TEST_F(FacilityTest, TrailingBackslashesOfTheFolderAreIgnored) {
    Facility("original");
    const std::string folder = sim.Path().string();
    RunChoosing(FacilityMode::Register, {0}, folder + "\\\\\\");
    EXPECT_EQ(AFD_DATA.BglFile, folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl");
    EXPECT_EQ(AFD_DATA.OrgFile, folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.QZ_ORG");
    EXPECT_EQ(AFD_DATA.BakFile, folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.QZ_BAK");
    EXPECT_EQ(ReadFile(Org()), "original");
    EXPECT_EQ(system.starts.size(), 1u);
}

// The paths must fit the Windows limit of 259 characters; the names under which the copies are
// written are the longest.
TEST_F(FacilityTest, OverlongPathStopsBeforeAnything) {
    const std::string bglSuffix = "\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl";
    const std::string orgSuffix = "\\Scenedb\\AFDFILES\\scenery\\japanafd.QZ_ORG";
    const std::string workSuffix = orgSuffix + ".QZ_MARK";
    ASSERT_EQ(orgSuffix.size(), bglSuffix.size() + 3);
    struct Case {
        bool japanese;
        std::size_t folderLength;
        bool refused;
    };
    const Case cases[] = {
        {false, 259 - workSuffix.size(), false}, // every path exactly fits: on to the file test
        {false, 260 - workSuffix.size(), true},  // the copies fit, their work names do not
        {false, 260 - orgSuffix.size(), true},   // the facility file fits, its copies do not
        {true, 260 - orgSuffix.size(), true},    {false, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderLength);
        Language(c.japanese);
        backend.ClearBoxes();
        const std::string folder = "C:\\" + std::string(c.folderLength - 3, 'f');
        RunChoosing(FacilityMode::Register, kAllAirports, folder + "\\");
        const ModeBoxes boxes = BoxesOf(FacilityMode::Register, c.japanese);
        if (!c.refused) {
            ExpectBoxes({boxes.question, BglMissing(boxes, folder)});
            continue;
        }
        // The first path that does not fit is the one shown.
        const std::string refused = folder.size() + bglSuffix.size() > 259   ? folder + bglSuffix
                                    : folder.size() + orgSuffix.size() > 259 ? folder + orgSuffix
                                                                             : folder + workSuffix;
        ExpectBoxes({boxes.question,
                     {MsgKind::Error,
                      c.japanese ? "パスが長すぎます。\n" + refused + "\n処理を中止します。"
                                 : "The path is too long.\n" + refused + "\nThe process will be stopped.",
                      c.japanese ? "エラー" : "Error"}});
    }
    EXPECT_TRUE(system.starts.empty());
}

TEST_F(FacilityTest, EmptyBoxLooksForTheFileAtTheRoot) {
    RunChoosing(FacilityMode::Restore, kAllAirports, "");
    EXPECT_EQ(AFD_DATA.BglFile, "\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl");
    const ModeBoxes boxes = BoxesOf(FacilityMode::Restore, false);
    ExpectBoxes({boxes.question, BglMissing(boxes, "")});
}

// The main window's facility buttons run a whole procedure between their two busy toggles.
TEST_F(FacilityTest, MainWindowButtonsRunTheProcedureWhileBusy) {
    test::FakeRegistry registry;
    registry.SetText(platform::RegRoot::LocalMachine, "Software\\Vellmora\\PRQ_DL\\Pellarin2", "Path", "D:\\Pkg");
    registry.SetText(platform::RegRoot::LocalMachine, "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0",
                     "EXE Path", sim.Path().string() + "\\");
    Flag_Busy = false;
    platform::IniReaderModel reader(*files);
    app.CreateForm(MainF, MainContext{kMainWindow2002, registry, system, *files, reader});
    MainF->Facility()->CreateAirportDialog();
    Facility("original");
    for (FacilityMode mode : kModes) {
        bool busy = false;
        bool buttonEnabled = true;
        backend.OnNextModal([&](fw::TForm& shown) {
            busy = Flag_Busy;
            buttonEnabled = MainF->Button_AfdAdd->Enabled() || MainF->Button_AfdRes->Enabled();
            auto& d = static_cast<TForm2&>(shown);
            d.Check_Airport->UserClickItem(3, true);
            d.Button_OK->UserClick();
        });
        Answer(fw::MsgResult::Yes);
        (mode == FacilityMode::Register ? MainF->Button_AfdAdd : MainF->Button_AfdRes)->UserClick();
        EXPECT_TRUE(busy);
        EXPECT_FALSE(buttonEnabled);
        EXPECT_FALSE(Flag_Busy);
        EXPECT_TRUE(MainF->Button_AfdAdd->Enabled());
        EXPECT_TRUE(MainF->Button_End->Enabled());
    }
    ASSERT_EQ(system.starts.size(), 2u);
    EXPECT_EQ(system.starts[0].parameters, "New\\AFCAD1_RJAF.TXT");
    EXPECT_EQ(system.starts[1].parameters, "Org\\RJAF.TXT");
    EXPECT_EQ(ReadFile(Org()), "original");
}

// The dialog is created after the main window, which has chosen the language, and before the
// support dialog.
TEST(AirportDialogStartup, CreatedBetweenTheMainWindowAndTheSupportDialog) {
    for (const bool japanese : {true, false}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        fw::HeadlessBackend backend;
        fw::TApplication app(backend);
        test::FakeRegistry registry;
        test::FakeSystem system;
        registry.SetText(platform::RegRoot::LocalMachine, "Software\\Vellmora\\PRQ_DL\\Pellarin2", "Path", "D:\\Pkg");
        if (japanese)
            registry.SetText(platform::RegRoot::CurrentUser, "Control Panel\\International", "Locale", "00000411");
        MainF = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
        // The FS2002 edition's facility subsystem, noting what exists when the dialog is made.
        struct Procedures : FacilityProcedures {
            using FacilityProcedures::FacilityProcedures;
            void CreateAirportDialog() override {
                mainFirst = MainF != nullptr;
                supportLater = Form3 == nullptr;
                FacilityProcedures::CreateAirportDialog();
            }
            bool mainFirst = false;
            bool supportLater = false;
        };
        MainWindowEdition edition = kMainWindow2002;
        edition.facility = [](fw::TApplication& a, platform::System& s,
                              platform::FileSystem& f) -> std::unique_ptr<FacilitySubsystem> {
            return std::make_unique<Procedures>(a, s, f);
        };
        RunProgram(app, MainContext{edition, registry, system, platform::RealFiles(), platform::RealIniReader()});
        const auto& procedures = static_cast<const Procedures&>(*MainF->Facility());
        const bool mainFirst = procedures.mainFirst;
        const bool supportLater = procedures.supportLater;
        EXPECT_TRUE(mainFirst);
        EXPECT_TRUE(supportLater);
        ASSERT_NE(Form2, nullptr);
        EXPECT_NE(Form3, nullptr);
        EXPECT_EQ(Form2->Caption(), japanese ? "空港の選択" : "Select the airport");
        EXPECT_EQ(app.MainForm(), MainF);
        EXPECT_FALSE(Form2->Visible());
    }
    MainF = nullptr; // the forms went with their application
    Form2 = nullptr;
    Form3 = nullptr;
}

} // namespace

// The user starts the installer by hand while the run's question is open (or the airport dialog):
// the run must find it before it copies the facility file that the installer is writing.
TEST_F(FacilityTest, InstallerStartedWhileTheQuestionIsOpenIsFound) {
    Facility("original");
    for (FacilityMode mode : kModes) {
        system.running = false;
        UserChecks({0});
        backend.AnswerNextBox([this](const Box&) {
            system.running = true;
            return fw::MsgResult::Yes;
        });
        Run(mode);
    }
    EXPECT_TRUE(system.starts.empty()) << system.starts.size() << " installers started beside the running one";
    ExpectNoCopies();
}
