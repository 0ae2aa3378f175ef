#pragma once
// Stand-ins for the registry and the process services.
#include "facility/FacilitySubsystem.h"
#include "platform/Registry.h"
#include "platform/System.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace test {

// Value types that are not text, as Windows numbers them: the registry reader refuses them.
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;

class FakeRegistry : public platform::RegistrySource {
public:
    struct Value {
        std::uint32_t type = platform::kRegSz;
        std::string data;      // raw bytes, terminating NUL included where the writer stored one
        bool failRead = false; // the second query fails
    };
    // A key that exists (possibly with no values).
    void AddKey(platform::RegRoot root, const std::string& path) { keys_[{root, path}]; }
    void Set(platform::RegRoot root, const std::string& path, const std::string& name, Value value) {
        keys_[{root, path}][name] = std::move(value);
    }
    // A REG_SZ value as the registry stores it, with its terminating NUL.
    void SetText(platform::RegRoot root, const std::string& path, const std::string& name, const std::string& text) {
        Set(root, path, name, {platform::kRegSz, text + std::string(1, '\0'), false});
    }
    std::unique_ptr<platform::RegistryKey> OpenRead(platform::RegRoot root, const std::string& path) override;
    int Opens() const { return opens_; }

private:
    std::map<std::pair<platform::RegRoot, std::string>, std::map<std::string, Value>> keys_;
    int opens_ = 0;
};

class FakeSystem : public platform::System {
public:
    std::string programFolder = "C:\\Program Files\\Quillet";
    std::vector<std::string> directoriesSet;
    std::set<std::string> takenMutexes; // names that other processes hold
    std::vector<std::string> mutexesCreated;
    std::vector<std::string> pickerTitles;
    std::string pickerResult;
    void* pickerOwner = nullptr;
    struct Start {
        std::string path, parameters, folder;
    };
    std::vector<Start> starts;
    bool startResult = true;
    bool running = false;                  // the program asked about runs
    std::vector<std::string> runningAsked; // the programs asked about

    std::string ProgramFolder() override { return programFolder; }
    bool SetCurrentDirectory(const std::string& path) override {
        directoriesSet.push_back(path);
        return true;
    }
    platform::MutexResult CreateNamedMutex(const std::string& name) override {
        mutexesCreated.push_back(name);
        if (takenMutexes.count(name))
            return {this, true};
        takenMutexes.insert(name);
        return {this, false};
    }
    std::string SelectFolder(void* owner, const std::string& title) override {
        pickerOwner = owner;
        pickerTitles.push_back(title);
        return pickerResult;
    }
    bool StartProgram(const std::string& path, const std::string& parameters, const std::string& folder) override {
        starts.push_back({path, parameters, folder});
        return startResult;
    }
    bool ProgramRunning(const std::string& path) override {
        runningAsked.push_back(path);
        return running;
    }
};

// A facility subsystem that only records what the main window asks of it; the main window makes it
// in place of the FS2002 edition's, through Make.
class FakeFacility : public FacilitySubsystem {
public:
    static std::unique_ptr<FacilitySubsystem> Make(fw::TApplication&, platform::System&, platform::FileSystem&,
                                                   platform::CodePage) {
        return std::make_unique<FakeFacility>();
    }
    int dialogsCreated = 0;
    std::vector<std::string> registered, restored; // the box texts
    void CreateAirportDialog() override { ++dialogsCreated; }
    void Register(const std::string& boxText) override { registered.push_back(boxText); }
    void Restore(const std::string& boxText) override { restored.push_back(boxText); }
};

} // namespace test
