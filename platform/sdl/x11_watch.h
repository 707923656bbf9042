#pragma once
// The window closed from outside: on X11 a window destroyed under the game (a window
// manager's kill, `xdotool windowclose`) makes the next drawing call fail, and Xlib's
// own error handler would end the process there and then, before the save is flushed.
// While the watch is on, an X error is noted instead, and the frame loop ends as if the
// player had closed the window.

namespace ct {

// Starts the watch when SDL draws through X11 (after SDL's video has started).
void watchX11Errors();
// The X error that ended the window (0 while there was none).
int x11Error();
// Once a lost window has been let go (SDL_DestroyWindow), takes the errors its last
// requests earn while the watch is still on, before SDL closes the display.
void settleX11Errors();

}  // namespace ct
