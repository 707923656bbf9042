#!/usr/bin/env bash
# The game installed into a prefix plays from there with the source tree and the build
# out of reach: from an empty home and an empty working folder, moved to another prefix,
# and started through a link. Without its pictures it says so instead of starting.
#   installed_game.sh BUILD-DIR SOURCE-DIR VERSION BUILT-FOR-PICTURES
set -euo pipefail
build="$(realpath "$1")"
source="$(realpath "$2")"
version="$3"
built_for="$4"  # the pictures' folder in the prefix the build was made for
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_game: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
id=org.crosstown.Crosstown
for f in bin/crosstown share/crosstown/street share/crosstown/ui share/applications/$id.desktop \
  share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml share/man/man6/crosstown.6.gz; do
  [ -e "$work/prefix/$f" ] || fail "the install has no $f"
done
[ -e "$work/prefix/bin/crosstown-pictures" ] && fail "the build's note on the source tree was installed"
[ -z "$(find "$work/prefix/share/crosstown" -type f ! -name '*.svg')" ] || fail "share/crosstown holds more than pictures"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" ||
    { cat "$work/appstream.log"; fail "the AppStream metadata is not valid"; }
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/prefix/share/applications/$id.desktop" || fail "the desktop entry is not valid"
fi

# Runs the game at PROGRAM with ARGS from an empty home and working folder, with the
# source tree and the build hidden behind empty folders where this machine allows it
# (a mount namespace of our own); prints what it said, exits with its code.
hidden=no
if unshare -m true 2>/dev/null; then hidden="unshare -m"; elif unshare -rm true 2>/dev/null; then hidden="unshare -rm"; fi
play() {
  local program="$1"
  shift
  rm -rf "$work/home" "$work/here"
  mkdir -p "$work/home" "$work/here"
  local run=(env -i HOME="$work/home" PATH=/usr/bin:/bin "$program" "$@")
  if [ "$hidden" != no ]; then
    # The build first: it is often inside the source tree, and hidden with it.
    $hidden sh -c 'mount -t tmpfs none "$2" && mount -t tmpfs none "$1" && shift 2 && cd "$0" && exec "$@"' \
      "$work/here" "$source" "$build" "${run[@]}"
  else
    (cd "$work/here" && exec "${run[@]}")
  fi
}
[ "$hidden" != no ] || echo "installed_game: no mount namespace here; the source tree stays in reach"

said="$(play "$work/prefix/bin/crosstown" --version)"
[ "$said" = "crosstown $version" ] || fail "--version says '$said', not 'crosstown $version'"

# Played from the prefix: every picture found, a real picture drawn, the save in the home.
play "$work/prefix/bin/crosstown" --headless --frames 60 --seed 7 --screenshot "$work/shot.png" 2>"$work/play.log" ||
  { cat "$work/play.log"; fail "the installed game did not play"; }
grep "missing picture" "$work/play.log" && fail "the installed game could not find its pictures"
python3 "$source/tests/e2e/png_check.py" "$work/shot.png" 1280 720 || fail "the installed game drew a blank screen"
[ -f "$work/home/.local/share/crosstown/save.db" ] || fail "the game kept no save in the empty home"
[ -z "$(ls -A "$work/here")" ] || fail "the game wrote into the working folder: $(ls -A "$work/here")"

# Moved to another prefix, and started through a link from a folder of its own.
mv "$work/prefix" "$work/moved"
mkdir "$work/links"
ln -s "$work/moved/bin/crosstown" "$work/links/crosstown"
rm -f "$work/shot.png"
play "$work/links/crosstown" --headless --frames 60 --save :memory: --screenshot "$work/shot.png" 2>"$work/play.log" ||
  { cat "$work/play.log"; fail "the moved game did not play"; }
grep "missing picture" "$work/play.log" && fail "the moved game could not find its pictures"
[ -s "$work/shot.png" ] || fail "the moved game drew nothing"

# Without /proc the program cannot tell where it is: it looks in the prefix it was built
# for (here an empty folder, then one holding the pictures), and says so when they are
# not there. A sanitizer build cannot run without /proc, and skips this.
blind() {
  local pictures="$1"
  shift
  $hidden sh -c 'mount -t tmpfs none "$1" && { [ -z "$2" ] || cp -r "$2" "$1/crosstown"; } &&
    mount -t tmpfs none /proc && shift 2 && exec "$@"' sh "$(dirname "$built_for")" "$pictures" \
    env -i HOME="$work/home" PATH=/usr/bin:/bin "$@"
}
if [ "$hidden" != no ] && [ -d "$(dirname "$built_for")" ] && blind "" "$work/moved/bin/crosstown" --version >/dev/null 2>&1; then
  code=0
  blind "" "$work/moved/bin/crosstown" --headless --frames 1 --save :memory: 2>"$work/play.log" || code=$?
  [ "$code" -eq 2 ] || { cat "$work/play.log"; fail "without /proc and pictures the game exited $code, not 2"; }
  grep -qF "looked in $built_for, the prefix it was built for, as it cannot tell where it is from /proc/self/exe" \
    "$work/play.log" || { cat "$work/play.log"; fail "without /proc the game did not say where it looked"; }
  blind "$work/moved/share/crosstown" "$work/moved/bin/crosstown" --headless --frames 1 --save :memory: \
    2>"$work/play.log" || { cat "$work/play.log"; fail "without /proc the game did not play from $built_for"; }
  blind_said="; without /proc looks in $built_for"
else
  blind_said="; not run without /proc (no mount namespace, or this build needs /proc)"
fi

# An install that lost its pictures stops at once, saying where it looked.
rm -rf "$work/moved/share/crosstown"
code=0
play "$work/moved/bin/crosstown" --headless --frames 60 --save :memory: 2>"$work/play.log" || code=$?
[ "$code" -eq 2 ] || { cat "$work/play.log"; fail "without its pictures the game exited $code, not 2"; }
grep -qF "cannot find the game's pictures (looked in $work/moved/share/crosstown)" "$work/play.log" ||
  { cat "$work/play.log"; fail "without its pictures the game did not say where it looked"; }
echo "installed_game: plays from its prefix ($hidden), moved, through a link; refuses to start without its pictures$blind_said"
