# Sourced by the window tests: starts an X server of its own on a free display and
# exports DISPLAY. Needs $work (a folder) and fail(); sets $xvfb_pid for the cleanup.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# A sanitizer build looks for leaks at its exit, after the GL driver was unloaded with
# the window: what the driver still held would read as lost, in a module it can no longer
# name. Such a PROGRAM runs with the driver loaded from its start (after the sanitizer's
# runtime, which must come first), so that the driver stays to the end and its memory
# stays its own, and with what the system's libraries keep to the end let pass
# (lsan.supp); leaks are looked for in all the rest. Prints the program to run.
with_kept_driver() {
  local runtime glx driver
  runtime=$(ldd "$1" 2>/dev/null | awk '$1 ~ /^libasan/ {print $3}')
  glx=$(ldconfig -p | awk '$1 == "libGLX_mesa.so.0" {print $NF; exit}')
  driver="$(dirname "$(readlink -f "${glx:-/nonexistent}")")/dri/swrast_dri.so"
  if [ -z "$runtime" ] || [ ! -f "$driver" ]; then
    echo "$1"
    return
  fi
  cat >"$work/kept-driver" <<WRAPPER
#!/bin/sh
export LD_PRELOAD="$runtime $driver"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0\${LSAN_OPTIONS:+:\$LSAN_OPTIONS}"
exec "$1" "\$@"
WRAPPER
  chmod +x "$work/kept-driver"
  echo "$work/kept-driver"
}
