#pragma once
// ALSA, through which SDL reaches the sound card on Linux, prints errors of its own on
// standard error while it looks for a card: eight lines on a machine that has none. The
// game says in one line of its own that it plays on silent, and why; ALSA is kept quiet.

namespace ct {

// Before the sound is first opened: hands ALSA a handler that drops its messages.
// Nothing where ALSA is not installed, and in the web build.
void quietAlsa();

}  // namespace ct
