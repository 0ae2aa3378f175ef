#include "platform/System.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

namespace platform {

namespace {

class PosixSystem : public System {
public:
    std::string ProgramFolder() override {
        char buffer[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
        std::string path = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
        const auto slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(0, slash ? slash : 1);
    }
    bool SetCurrentDirectory(const std::string& path) override { return chdir(path.c_str()) == 0; }
    MutexResult CreateNamedMutex(const std::string& name) override {
        // A named semaphore stands in for the mutex; the name lives until the system reboots,
        // which is good enough for a build that only runs tests.
        sem_t* sem = sem_open(("/" + name).c_str(), O_CREAT | O_EXCL, 0600, 1);
        if (sem != SEM_FAILED)
            return {sem, false};
        return {nullptr, errno == EEXIST};
    }
    std::string SelectFolder(void*, const std::string&) override { return {}; }
    // The installer is a Windows program: the native build starts nothing.
    bool StartProgram(const std::string&, const std::string&, const std::string&) override { return false; }
    bool ProgramRunning(const std::string&) override { return false; }
};

} // namespace

System& RealSystem() {
    static PosixSystem system;
    return system;
}

void RestrictLibrarySearch() {}

} // namespace platform
