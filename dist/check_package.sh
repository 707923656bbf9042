#!/usr/bin/env bash
# Installs the Debian package given (as root), plays 60 frames of it headless as a new
# player would, from an empty home and an empty working folder, and removes it again:
# nothing of it may be left on the machine.
set -euo pipefail
deb="$(realpath "$1")"
[ "$(id -u)" -eq 0 ] || { echo "check_package: installing a package needs root" >&2; exit 1; }
if dpkg-query -W -f='${Status}' crosstown 2>/dev/null | grep -q "ok installed"; then
  echo "check_package: crosstown is already installed here; remove it first" >&2
  exit 1
fi
work="$(mktemp -d)"
removed=0
finish() {
  [ "$removed" -eq 1 ] || apt-get purge -y -qq crosstown >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap finish EXIT
export DEBIAN_FRONTEND=noninteractive

echo "== install $deb"
apt-get install -y -qq "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
dpkg -L crosstown >"$work/files"
for f in /usr/games/crosstown /usr/share/applications/org.crosstown.Crosstown.desktop \
  /usr/share/icons/hicolor/scalable/apps/org.crosstown.Crosstown.svg \
  /usr/share/metainfo/org.crosstown.Crosstown.metainfo.xml /usr/share/man/man6/crosstown.6.gz \
  /usr/share/crosstown/street; do
  [ -e "$f" ] || { echo "check_package: the package has no $f" >&2; exit 1; }
done
appstreamcli validate --no-net /usr/share/metainfo/org.crosstown.Crosstown.metainfo.xml
desktop-file-validate /usr/share/applications/org.crosstown.Crosstown.desktop

echo "== play 60 frames from an empty home"
# As a player without any rights of root's where the machine has such a user: every file
# the game reads must be readable by all.
mkdir -p "$work/home" "$work/here"
chmod 755 "$work"
as=()
if id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null; then
  chown nobody "$work/home" "$work/here"
  as=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
player() { (cd "$work/here" && "${as[@]}" env -i HOME="$work/home" PATH=/usr/bin:/bin:/usr/games "$@"); }
version="$(player crosstown --version)"
echo "$version"
grep -qx "crosstown [0-9][0-9.]*" <<<"$version" || { echo "check_package: --version says '$version'" >&2; exit 1; }
player crosstown --headless --frames 60 --seed 7 --screenshot "$work/home/shot.png" 2>"$work/play.log" ||
  { cat "$work/play.log"; echo "check_package: the installed game did not play" >&2; exit 1; }
if grep -q "missing picture" "$work/play.log"; then
  cat "$work/play.log"
  echo "check_package: the installed game lacks pictures" >&2
  exit 1
fi
[ -s "$work/home/shot.png" ] || { echo "check_package: no screenshot from the installed game" >&2; exit 1; }
[ -f "$work/home/.local/share/crosstown/save.db" ] ||
  { echo "check_package: the game kept no save in the empty home" >&2; exit 1; }
[ -z "$(ls -A "$work/here")" ] || { echo "check_package: the game wrote into the working folder" >&2; exit 1; }

echo "== remove"
apt-get purge -y -qq crosstown >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; exit 1; }
removed=1
if dpkg-query -W -f='${Status}' crosstown 2>/dev/null | grep -q "installed"; then
  echo "check_package: crosstown is still installed after removal" >&2
  exit 1
fi
left=0
while read -r f; do
  # Folders the package shares with others (/usr/games, /usr/share/applications) stay.
  if [ -e "$f" ] && [ ! -d "$f" ]; then echo "check_package: $f is left behind" >&2; left=1; fi
done <"$work/files"
[ -e /usr/share/crosstown ] && { echo "check_package: /usr/share/crosstown is left behind" >&2; left=1; }
[ "$left" -eq 0 ] || exit 1
echo "check_package: installed, played 60 frames from an empty home, removed without a trace"
