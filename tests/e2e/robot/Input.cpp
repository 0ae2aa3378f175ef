#include "robot/Input.h"

#include <chrono>
#include <cstdlib>
#include <vector>

namespace robot {

namespace {

INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// A mouse event at screen point `at`, in the absolute coordinates SendInput wants.
INPUT MouseInput(POINT at, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | flags;
    return input;
}

void Send(std::vector<INPUT> inputs, const char* what) {
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (sent != inputs.size())
        throw RobotError(std::string("SendInput took ") + std::to_string(sent) + " of " +
                         std::to_string(inputs.size()) + " " + what + " (error " + std::to_string(GetLastError()) +
                         ")");
}

} // namespace

void PressKey(WORD key, bool shift) {
    std::vector<INPUT> inputs;
    if (shift)
        inputs.push_back(KeyInput(VK_SHIFT, false));
    inputs.push_back(KeyInput(key, false));
    inputs.push_back(KeyInput(key, true));
    if (shift)
        inputs.push_back(KeyInput(VK_SHIFT, true));
    Send(inputs, "key events");
}

namespace {

// Waits until the top-left corner of `window` stands near `at`. Under load, Wine's move loop can
// take its origin a few moves late, so a drag may end some pixels short of the pointer's way.
void WaitForPosition(const Window& window, POINT at, const std::string& what) {
    constexpr int kSlack = 24;
    WaitUntil(
        window.Describe() + " " + what + " at " + std::to_string(at.x) + "," + std::to_string(at.y),
        [&] {
            const RECT now = window.ScreenRect();
            return std::abs(now.left - at.x) <= kSlack && std::abs(now.top - at.y) <= kSlack;
        },
        kTimeout,
        [&] {
            const RECT now = window.ScreenRect();
            return "the window at " + std::to_string(now.left) + "," + std::to_string(now.top);
        });
}

bool InMoveLoop(const Window& window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window.Handle(), nullptr), &info) &&
           (info.flags & GUI_INMOVESIZE) != 0;
}

// Where the last press on a title bar was: the next one keeps away, or the two could make a
// double click.
POINT lastGrip{-100, -100};

// A point of the title bar of `window` left of its buttons, below the frame, half a caption down,
// outside `avoid`.
POINT TitleBarGrip(const Window& window, const RECT& avoid) {
    const RECT bounds = window.ScreenRect();
    const int button = GetSystemMetrics(SM_CXSIZE);
    POINT grip{bounds.left + 3 * button,
               bounds.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    if (std::abs(grip.x - lastGrip.x) <= GetSystemMetrics(SM_CXDOUBLECLK))
        grip.x += 4 * GetSystemMetrics(SM_CXDOUBLECLK);
    if (PtInRect(&avoid, grip))
        grip.x = avoid.right + button;
    if (PtInRect(&avoid, grip) || grip.x >= bounds.right - 4 * button)
        throw RobotError("no free point on the title bar of " + window.Describe());
    return grip;
}

// Presses the left button on the title bar of `window`, once the pointer is there, and waits until
// the system's move loop has started: it starts at the press and ends at the release. A press
// that the system takes before the pointer has arrived starts no loop: release, and grip again.
// The point pressed.
POINT PressTitleBar(const Window& window, const RECT& avoid) {
    POINT grip = TitleBarGrip(window, avoid);
    for (int attempt = 1;; ++attempt) {
        lastGrip = grip;
        Send({MouseInput(grip, MOUSEEVENTF_MOVE)}, "mouse events");
        WaitUntil("the pointer at the title bar", [&] {
            POINT at{};
            // Absolute coordinates come back within a pixel.
            return GetCursorPos(&at) && std::abs(at.x - grip.x) <= 1 && std::abs(at.y - grip.y) <= 1;
        });
        Send({MouseInput(grip, MOUSEEVENTF_LEFTDOWN)}, "mouse events");
        try {
            WaitUntil(
                window.Describe() + " to take the press on its title bar", [&] { return InMoveLoop(window); },
                attempt < 3 ? std::chrono::milliseconds(3000) : kTimeout);
            return grip;
        } catch (const RobotError&) {
            if (attempt == 3)
                throw;
            Send({MouseInput(grip, MOUSEEVENTF_LEFTUP)}, "mouse events");
            grip.x += 2 * GetSystemMetrics(SM_CXDOUBLECLK);
            if (PtInRect(&avoid, grip))
                throw;
        }
    }
}

} // namespace

void ClickTitleBar(const Window& window, const RECT& avoid) {
    const POINT grip = PressTitleBar(window, avoid);
    Send({MouseInput(grip, MOUSEEVENTF_LEFTUP)}, "mouse events");
    WaitUntil(window.Describe() + " to take the release", [&] { return !InMoveLoop(window); });
}

// As a hand does it, each step taken before the next: the move loop keeps only the moves it has
// taken by then.
void DragByTitleBar(const Window& window, int dx, int dy) {
    WaitForForeground(window);
    const RECT start = window.ScreenRect();
    const POINT grip = PressTitleBar(window, {});
    for (const int step : {1, 2}) {
        Send({MouseInput({grip.x + dx * step / 2, grip.y + dy * step / 2}, MOUSEEVENTF_MOVE)}, "mouse events");
        WaitForPosition(window, {start.left + dx * step / 2, start.top + dy * step / 2}, "dragged");
    }
    Send({MouseInput(grip, MOUSEEVENTF_LEFTUP)}, "mouse events");
    WaitUntil(window.Describe() + " to be dropped", [&] { return !InMoveLoop(window); });
    WaitForPosition(window, {start.left + dx, start.top + dy}, "dropped");
}

void WaitForForeground(const Window& window, Duration timeout) {
    WaitUntil(
        window.Describe() + " to be the foreground window", [&] { return GetForegroundWindow() == window.Handle(); },
        timeout, [] { return "the foreground window is " + Window(GetForegroundWindow()).Describe(); });
}

Window FocusIn(const Window& window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window.Handle(), nullptr), &info))
        return Window();
    return Window(info.hwndFocus);
}

void WaitForFocus(const Window& window, const Window& target, Duration timeout) {
    WaitUntil(
        "the keyboard focus on " + target.Describe(), [&] { return FocusIn(window) == target; }, timeout,
        [&] { return "the focus is on " + FocusIn(window).Describe(); });
}

} // namespace robot
