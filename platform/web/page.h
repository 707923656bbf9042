#pragma once
// What the game asks of the page's script (web/page/page.js), and the page's events
// that reach the game. Only the web build has these.

namespace ct::page {

// The save file's folder was written: copy it to the browser's storage now, or within a
// second (the page then copies it once for all the writes of that second).
void saveNow();
void saveSoon();
// The first frame is on the screen: the page takes its loading bar away.
void firstFrameDrawn();
// The run is over (the script ended, failed, or the frame limit came): `code` is the
// exit code the desktop build would have returned; the report is in the file system.
void ended(int code);
// The screen kept awake (the browser's wake lock, taken again when the page shows after
// being hidden, which lets it go) or let sleep.
void keepAwake(bool on);
// The page's full screen (the whole page, as its first tap asks for): asked for or left,
// and whether it is full now, or will be once a request pending is met.
void setFullscreen(bool on);
bool fullscreen();
// The phone vibrates for `ms`, where the browser can.
void vibrate(int ms);

}  // namespace ct::page
