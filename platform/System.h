#pragma once
// Process-level services of the operating system, behind one interface so that tests can stand
// in for them. The program's folder and the programs it starts are UTF-8 paths, passed to the
// wide calls: a folder name that the ANSI code page cannot spell works too.
#include <string>

namespace platform {

struct MutexResult {
    void* handle = nullptr;      // the mutex, when one was obtained
    bool alreadyExisted = false; // the name was already taken by another process
};

class System {
public:
    virtual ~System() = default;
    // The folder of the running executable (UTF-8), without a trailing "\" but at a drive root
    // (C:\), as the calls that take a folder need it.
    virtual std::string ProgramFolder() = 0;
    virtual bool SetCurrentDirectory(const std::string& utf8Path) = 0;
    // Creates the named mutex without owning it; the handle stays open until the process ends.
    virtual MutexResult CreateNamedMutex(const std::string& name) = 0;
    // The shell's folder picker, modal to `owner` (a native window handle). Title and result are
    // UTF-8; the result is empty when the user cancelled or chose a folder without a file path.
    virtual std::string SelectFolder(void* owner, const std::string& title) = 0;
    // Starts the program file at `path` with `parameters` in `folder` (all UTF-8), not awaited.
    // False when it was not started; a path that is no file (missing, a folder) is never handed
    // to the shell, so no other program of that name is found in its place.
    virtual bool StartProgram(const std::string& path, const std::string& parameters, const std::string& folder) = 0;
    // True while the program file at `path` (UTF-8) runs, whoever started it: this process (the
    // program it started last), an earlier run of it, or the user. A process counts when its
    // image is that file, by whatever path it was started.
    virtual bool ProgramRunning(const std::string& path) = 0;
};

System& RealSystem();

// Restricts the libraries the process loads by name to the system folders where Windows offers
// that, so that no DLL placed beside the program (a download folder) is loaded in place of a
// system one. Call first thing.
void RestrictLibrarySearch();

} // namespace platform
