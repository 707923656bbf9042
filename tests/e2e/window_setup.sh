# Sourced by the window tests that drive the game from outside: skips (exit 77) without
# Xvfb, xdotool, python3 or the game binary at $game; makes $work, fail(), and a cleanup
# that ends the game ($game_pid) and the X server ($xvfb_pid). With E2E_KEEP=DIR the
# screenshots and logs are kept there.
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$game" ] || { echo "skipped: no game binary at $game"; exit 77; }

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "${E2E_KEEP:-}" ] && mkdir -p "$E2E_KEEP" && cp "$work"/*.png "$work"/*.log "$E2E_KEEP"/ 2>/dev/null
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"; exit 1; }
