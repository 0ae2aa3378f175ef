/*
 * Starts, watches and ends Wine programs for scenarios, and finds processes by the path of their
 * program file. Start builds a quoted command line and hands the process handle to a move-only
 * Process, whose destructor and move assignment end a program that still runs before closing its
 * handle. EndProcessesUnder and ProgramRuns share one snapshot walk that opens each process and
 * compares the start of its image path, ignoring letter case.
 */
#include "robot/Process.h"

#include "robot/Files.h"
#include "robot/Text.h"
#include "robot/Window.h"

#include <tlhelp32.h>

#include <utility>
#include <vector>

namespace robot {

Process Process::Start(const std::string& exe, const std::string& currentDirectory, const std::string& arguments) {
    // The program path is quoted so that a space in it stays inside the first token; C:\Program
    // Files\x.exe remains one argument for the started program.
    std::wstring commandLine = L"\"" + Widen(exe) + L"\"";
    if (!arguments.empty())
        commandLine += L" " + Widen(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    const std::wstring directory = Widen(currentDirectory);
    if (!CreateProcessW(Widen(exe).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &info))
        throw RobotError("cannot start " + exe + " in " + currentDirectory + ": error " +
                         std::to_string(GetLastError()));
    // Only the process handle is kept; the thread handle is closed at once so it does not stay
    // open for the life of the test.
    CloseHandle(info.hThread);
    Process process;
    process.handle_ = info.hProcess;
    process.id_ = info.dwProcessId;
    // For a name without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the
    // whole string becomes the name.
    process.name_ = exe.substr(exe.find_last_of('\\') + 1);
    return process;
}

Process::~Process() {
    Kill();
    if (handle_)
        CloseHandle(handle_);
}

Process::Process(Process&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), id_(std::exchange(other.id_, 0)), name_(std::move(other.name_)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The program this object held is ended and its handle closed before the other's are
        // taken; the self check keeps an object from killing its own program.
        Kill();
        if (handle_)
            CloseHandle(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        id_ = std::exchange(other.id_, 0);
        name_ = std::move(other.name_);
    }
    return *this;
}

bool Process::Running() const {
    // A zero wait only asks whether the handle is signalled yet; a default or moved-from Process
    // has no handle and counts as not running.
    return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT;
}

DWORD Process::WaitForExit(Duration timeout) const {
    WaitUntil(
        name_ + " to end", [this] { return !Running(); }, timeout, [this] { return DescribeWindows(id_); });
    DWORD code = 0;
    GetExitCodeProcess(handle_, &code);
    return code;
}

void Process::WaitForInputIdle(Duration timeout) const {
    // Gives 0 once the program waits for input; WAIT_TIMEOUT or WAIT_FAILED end in a RobotError
    // naming the windows of the process.
    const DWORD result = ::WaitForInputIdle(handle_, static_cast<DWORD>(timeout.count()));
    if (result != 0)
        throw RobotError(name_ + " did not reach its message loop (WaitForInputIdle gave " + std::to_string(result) +
                         "); seen: " + DescribeWindows(id_));
}

namespace {

// Calls `visit` with each process whose program file starts with `prefix` (letter case ignored);
// the handle may terminate and wait for it, and is closed afterwards.
template <class Visit> void ForEachProcessUnder(const std::wstring& prefix, Visit visit) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                     entry.th32ProcessID);
        // A process that cannot be opened with these rights is skipped.
        if (!process)
            continue;
        wchar_t image[MAX_PATH * 2] = {};
        DWORD size = MAX_PATH * 2;
        // The size check keeps the comparison within the image name; only the first prefix.size()
        // characters are compared, so a folder prefix matches every file below it.
        if (QueryFullProcessImageNameW(process, 0, image, &size) && size >= prefix.size() &&
            CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, image, static_cast<int>(prefix.size()), prefix.c_str(),
                           static_cast<int>(prefix.size())) == CSTR_EQUAL)
            visit(process);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
}

} // namespace

int EndProcessesUnder(const std::string& folder) {
    std::wstring prefix = Widen(folder);
    // The trailing backslash keeps C:\Foo from matching C:\Football\x.exe.
    if (!prefix.empty() && prefix.back() != L'\\')
        prefix += L'\\';
    int ended = 0;
    ForEachProcessUnder(prefix, [&ended](HANDLE process) {
        TerminateProcess(process, 1);
        // TerminateProcess returns before the process is gone, so each one is waited for, up to
        // five seconds, before it is counted.
        WaitForSingleObject(process, 5000);
        ++ended;
    });
    return ended;
}

bool ProgramRuns(const std::string& exe) {
    bool runs = false;
    // The whole program path is the prefix, so C:\a\x.exe also matches C:\a\x.exe.bak.
    ForEachProcessUnder(Widen(exe), [&runs](HANDLE process) {
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
            runs = true;
    });
    return runs;
}

void StartUnixProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments)
        line += (line.empty() ? "\"" : " \"") + argument + "\"";
    Process::Start(files::FromUnix(program), {}, line);
}

void Process::Kill() {
    if (Running()) {
        TerminateProcess(handle_, 1);
        WaitForSingleObject(handle_, 5000);
    }
}

} // namespace robot
