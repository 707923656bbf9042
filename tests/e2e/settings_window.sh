#!/usr/bin/env bash
# The screen settings in a real X11 window under Xvfb: a save whose settings ask for
# full screen and for no replays opens the game full screen (it draws the whole screen)
# and keeps no replay beside the save; the settings panel's "FULL SCREEN" switch turns
# it off, and the save keeps that. (With no window manager the X server never hands the
# window its old size back, so the window's return is not measured here.)
#
#   settings_window.sh [path/to/crosstown]
#
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or python3, or no game binary).

set -u
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-${CROSSTOWN_BIN:-$here/../../build/crosstown}}

. "$here/window_setup.sh"

# The pixels of a PNG, as "WIDTHxHEIGHT".
png_size() {
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}

printf '0 set settings.fullscreen 1\n0 set settings.recordReplays 0\n1 quit\n' >"$work/set.txt"
"$game" --headless --save "$work/save.db" --script "$work/set.txt" >"$work/set.log" 2>&1 ||
  fail "the settings could not be stored: $(cat "$work/set.log")"

cat >"$work/session.txt" <<SCRIPT
30 await 600 active StartMenu true
60 screenshot $work/full.png
0 click goSettings
2 click fullscreen
2 quit
SCRIPT

. "$here/xvfb.sh"
game=$(with_kept_driver "$game")

SDL_AUDIODRIVER=dummy timeout 60 "$game" --save "$work/save.db" --script "$work/session.txt" \
  --keys-log "$work/keys.log" >"$work/game.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the windowed session exited with $status"

[ "$(png_size "$work/full.png")" = 1600x900 ] || fail "the game did not open full screen: $(png_size "$work/full.png")"
tail -n1 "$work/keys.log" | grep -q ' settings.fullscreen=0' || fail "the save did not keep the window: $(tail -n1 "$work/keys.log")"
[ ! -e "$work/replays/last-1.run" ] || fail "a replay was kept although the settings say not to"
echo "passed (full screen: $(png_size "$work/full.png"))"
