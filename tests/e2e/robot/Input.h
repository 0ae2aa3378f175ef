#pragma once
// Real input: keys and mouse moves enter the system's input queue (SendInput) and reach whichever
// window has the keyboard focus or lies under the pointer, through that program's message loop,
// as a user's do. Nothing is addressed to a window, so what the keys do depends on where the focus
// really is.
//
// Input has no reply: a scenario waits for what a key must change (the focus, a highlight, a
// mark) before it presses the next, and a key that must change nothing is followed by one that
// shows it was handled.
#include "robot/Window.h"

namespace robot {

// Presses and releases `key` (a virtual-key code), with Shift held around it when `shift`.
void PressKey(WORD key, bool shift = false);
// Clicks the title bar of the top-level `window` with the left mouse button, away from `avoid` (a
// window lying over it), and returns once the window has taken the press and the release: the
// press starts the system's move loop, the release ends it.
void ClickTitleBar(const Window& window, const RECT& avoid = {});
// Drags the top-level `window` by its title bar with the left mouse button, `dx` and `dy` pixels,
// and waits until it has moved there, give or take a few pixels.
void DragByTitleBar(const Window& window, int dx, int dy);
// Waits until `window` is the foreground window, the one that takes the keyboard.
void WaitForForeground(const Window& window, Duration timeout = kTimeout);
// The window of `window`'s thread that has the keyboard focus (none: a null Window).
Window FocusIn(const Window& window);
// Waits until the focus in `window`'s thread is on `target`.
void WaitForFocus(const Window& window, const Window& target, Duration timeout = kTimeout);

} // namespace robot
