#!/usr/bin/env bash
# The replays a windowed session keeps beside its save, in a real X11 window under Xvfb:
# full screen turned on in the settings and off with the window's own key (F11) is in
# the kept replay, which plays again headless to the same keys log; a session whose
# replay cannot be written to its end (files limited as on a full disk) leaves the five
# kept ones as they were; a recording cut short says so and plays no line; a replays
# folder that is a link keeps no replay, with one message.
#
#   kept_replays_window.sh [path/to/crosstown]
#
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or python3, or no game binary).

set -u
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-${CROSSTOWN_BIN:-$here/../../build/crosstown}}

. "$here/window_setup.sh"
. "$here/xvfb.sh"
game=$(with_kept_driver "$game")

kept="$work/replays"

cat >"$work/full.txt" <<SCRIPT
30 await 600 active StartMenu true
0 click goSettings
2 click fullscreen
30 screenshot $work/full.png
# the shell presses F11 meanwhile
300 click settingsBack
2 click goSettings
2 quit
SCRIPT
SDL_AUDIODRIVER=dummy "$game" --save "$work/save.db" --script "$work/full.txt" \
  --keys-log "$work/window-keys.log" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name Crosstown 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no game window appeared"
for _ in $(seq 40); do [ -f "$work/full.png" ] && break; sleep 0.25; done
[ -f "$work/full.png" ] || fail "the settings did not turn full screen on"
xdotool windowfocus --sync "$window" key F11 2>/dev/null
timeout 60 tail --pid="$game_pid" -f /dev/null
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the windowed session exited with $status"
tail -n1 "$work/window-keys.log" | grep -q ' settings.fullscreen=0' ||
  fail "F11 did not reach the game: $(tail -n1 "$work/window-keys.log")"
replay="$kept/last-1.run"
[ "$(tail -n1 "$replay")" = end ] || fail "the kept replay has no end mark: $(tail -n1 "$replay")"
grep -q ' fullscreen off$' "$replay" || fail "the kept replay does not hold the window's F11"
[ "$(grep -c ' size ' "$replay")" -le 3 ] || fail "the kept replay writes the unchanged size again: $(grep -c ' size ' "$replay") lines"
SDL_AUDIODRIVER=dummy timeout 60 "$game" --headless --save :memory: --script "$replay" \
  --keys-log "$work/replay-keys.log" >"$work/replay.log" 2>&1 ||
  { sed 's/^/  replay: /' "$work/replay.log"; fail "the kept replay did not play again"; }
diff "$work/window-keys.log" "$work/replay-keys.log" >"$work/keys.diff" ||
  { head -20 "$work/keys.diff"; fail "the replay's keys log differs from the window's"; }

# Cut short, or nothing at all: said, and not played.
head -c 4096 "$replay" >"$work/cut.run"
: >"$work/empty.run"
for cut in cut empty; do
  SDL_AUDIODRIVER=dummy timeout 60 "$game" --headless --save :memory: --script "$work/$cut.run" >"$work/$cut.log" 2>&1
  status=$?
  [ "$status" -eq 2 ] || fail "the $cut replay exited with $status, not 2: $(cat "$work/$cut.log")"
done
grep -q "cut.run: the recording ends before its end mark: it was cut short" "$work/cut.log" ||
  fail "the cut replay did not say so: $(cat "$work/cut.log")"

# Five whole replays, then a session whose replay meets the file size limit.
for age in 2 3 4 5; do cp "$replay" "$kept/last-$age.run"; done
printf '# a copy\n' >>"$kept/last-5.run"
mkdir "$work/before" && cp "$kept"/last-*.run "$work/before/"
{
  echo "30 await 600 active StartMenu true"
  for _ in $(seq 6000); do echo "0 pointer move 1 1"; done
  echo "1 quit"
} >"$work/flood.txt"
SDL_AUDIODRIVER=dummy timeout 60 bash "$here/../scripts/file_size_limit.sh" 64 "$game" --save "$work/save.db" \
  --script "$work/flood.txt" >"$work/game.log" 2>&1 || fail "the session on a full disk exited with $?"
grep -q "cannot write this session's replay in frame [0-9]*: File too large; the replays kept before stay as they were" \
  "$work/game.log" || fail "the cut replay was not said"
[ "$(ls -A "$kept" | tr '\n' ' ')" = "last-1.run last-2.run last-3.run last-4.run last-5.run " ] ||
  fail "the replays folder holds $(ls -A "$kept" | tr '\n' ' ')"
for age in 1 2 3 4 5; do
  cmp -s "$kept/last-$age.run" "$work/before/last-$age.run" || fail "last-$age.run changed on a full disk"
done

# The replays folder a link to elsewhere: nothing is written there, and it is said once.
mv "$kept" "$work/elsewhere" && ln -s "$work/elsewhere" "$kept"
printf '30 await 600 active StartMenu true\n1 quit\n' >"$work/short.txt"
SDL_AUDIODRIVER=dummy timeout 60 "$game" --save "$work/save.db" --script "$work/short.txt" >"$work/game.log" 2>&1 ||
  fail "the session with a linked replays folder exited with $?"
[ "$(grep -c "cannot keep this session's replay: $kept is a link, not a folder of the game's" "$work/game.log")" -eq 1 ] ||
  fail "the linked folder was not said once"
for age in 1 2 3 4 5; do
  cmp -s "$work/elsewhere/last-$age.run" "$work/before/last-$age.run" || fail "last-$age.run changed through the link"
done
[ "$(ls -A "$work/elsewhere" | wc -l)" -eq 5 ] || fail "a file was made through the link: $(ls -A "$work/elsewhere")"
echo "passed ($(wc -l <"$replay") lines in the kept replay)"
