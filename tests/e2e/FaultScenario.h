#pragma once
// What the fault scenarios share: another program holding a file open, the small drive F: that
// runs full, and a simulator folder with a scenery.cfg of a few lines and its boxes.
#include "Scenario.h"
#include "tests/support/SceneryTexts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Another program holding a file open: share mode 0 ("none") or read sharing only ("read").
// Held once the constructor returns; released by Release() or at the end of the scope.
class HeldOpen {
public:
    HeldOpen(const std::string& path, const std::string& sharing)
        : path_(path), sharing_(sharing),
          process_(robot::Process::Start(StubPath("Lock"), BinFolder(), sharing + " " + path)) {
        robot::WaitUntil("Lock.exe to hold " + path + " (" + sharing + ")", [this] {
            if (!process_.Running())
                throw robot::RobotError("Lock.exe ended with " + std::to_string(process_.WaitForExit()) +
                                        ": cannot open " + path_ + " (" + sharing_ + ")");
            return !Opens();
        });
    }
    void Release() {
        process_.Kill();
        robot::WaitUntil("the lock on " + path_ + " to go", [this] { return Opens(); });
    }

private:
    // An open that the lock refuses: any open under "none", a write open under "read".
    bool Opens() const {
        const HANDLE file =
            CreateFileA(path_.c_str(), sharing_ == "none" ? GENERIC_READ : GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        if (GetLastError() != ERROR_SHARING_VIOLATION)
            throw robot::RobotError("cannot open " + path_ + ": error " + std::to_string(GetLastError()));
        return false;
    }

    std::string path_, sharing_;
    robot::Process process_;
};

// Drive F:, a 64 KiB file system that tools/test.sh mounts (as root) for the disk-full scenarios;
// where it is not there, those scenarios are skipped.
inline const std::string kSmallDrive = "F:\\";
constexpr std::uint64_t kPage = 4096; // what a file takes there: whole pages

inline bool SmallDriveThere() {
    ULARGE_INTEGER total{};
    return GetDiskFreeSpaceExA(kSmallDrive.c_str(), nullptr, &total, nullptr) && total.QuadPart <= (1u << 20);
}

inline const char* const kNoSmallDrive =
    "no small drive F: (tools/test.sh mounts a 64 KiB tmpfs there when run as root)";

// Fills F: with a file so that exactly `pages` pages stay free.
inline void LeaveFree(std::uint64_t pages) {
    const std::string filler = kSmallDrive + "filler";
    DeleteFileA(filler.c_str());
    const std::uint64_t free = robot::files::FreeSpace(kSmallDrive);
    if (free < pages * kPage)
        throw robot::RobotError("F: has only " + std::to_string(free) + " bytes free");
    robot::files::WriteFile(filler, std::string(free - pages * kPage, 'f'));
    if (robot::files::FreeSpace(kSmallDrive) != pages * kPage)
        throw robot::RobotError("F: does not count whole pages: " +
                                std::to_string(robot::files::FreeSpace(kSmallDrive)) + " bytes free after the filler");
}

// Everything on F: goes, before and after a scenario.
inline void EmptySmallDrive() {
    for (const std::string& name : robot::files::List(kSmallDrive))
        robot::files::RemoveTree(kSmallDrive + name);
}

class FaultTest : public EditionScenario {
protected:
    const SceneryBoxes& T() const { return texts_; }

    // The simulator folder kRoot\FS<year>, or `folder`, with kStart as scenery.cfg.
    void Ready(const std::string& folder = {}) {
        texts_ = ExpectedSceneryBoxes(Lang());
        sim = folder.empty() ? MakeSimulatorFolder(Year()) : folder;
        package = MakePackageFolder();
        cfg = robot::files::Join(sim, "scenery.cfg");
        backup = robot::files::Join(sim, "scenery.QZ_BAK");
        newCfg = robot::files::Join(sim, "NewScenery.CFG");
        SetFsPath(Year(), sim);
        SetAddonPath(package + "\\");
        robot::files::WriteFile(cfg, kStart);
    }
    void Done(App& app) {
        app.ExpectNoBox();
        EXPECT_TRUE(app.Control(app.Ids().scnAdd).Enabled());
        EXPECT_TRUE(app.Control(app.Ids().end).Enabled());
    }
    BoxTexts CannotRead(DWORD code) const { return Stopped(T(), Fill(T().cannotRead, {cfg, robot::SystemText(code)})); }
    BoxTexts CannotSave(DWORD code) const { return Stopped(T(), Fill(T().cannotSave, {cfg, robot::SystemText(code)})); }
    BoxTexts CannotBackUp(DWORD code) const {
        return Stopped(T(), Fill(T().cannotBackUp, {backup, robot::SystemText(code)}));
    }
    // A register run whose question is answered with Yes, up to the box `result`.
    void RegisterUpTo(App& app, robot::BoxKind kind, const BoxTexts& result) {
        app.Control(app.Ids().scnAdd).PostClick();
        Next(app, robot::BoxKind::Question, T().registerQuestion, IDYES);
        Next(app, kind, result, IDOK);
        Done(app);
    }
    // A whole register run that completes.
    void RegisterToCompletion(App& app) { RegisterUpTo(app, robot::BoxKind::Information, T().registerDone); }
    void ExpectCopy() {
        if (Year() == 2004) {
            EXPECT_TRUE(robot::files::SameBytes(newCfg, cfg));
        } else {
            EXPECT_FALSE(robot::files::Exists(newCfg));
        }
    }
    // A scenery.cfg of `pages` pages less 50 bytes: kStart, other add-ons' areas Area.101 up to
    // `last` on layers 1 up to `layer`, and padding. The package's areas add a page.
    std::string OfPages(std::uint64_t pages, int& last, int& layer) const {
        std::string text = kStart;
        int n = 0;
        while (text.size() + 400 < pages * kPage - 50 && n < 40) {
            ++n;
            text += "[Area." + std::to_string(100 + n) + "]\r\nTitle=Other scenery " + std::to_string(n) +
                    "\r\nLocal=Scenery\\Other\r\nLayer=" + std::to_string(n) + "\r\n\r\n";
        }
        last = 100 + n;
        layer = n;
        const std::size_t size = pages * kPage - 50;
        text += "[Pad]\r\nP=" + std::string(size - text.size() - 13, 'p') + "\r\n\r\n";
        return text;
    }

    const std::string kStart = "[General]\r\nTitle=T\r\n\r\n";
    std::string sim, package, cfg, backup, newCfg;

private:
    SceneryBoxes texts_;
};

} // namespace e2e
