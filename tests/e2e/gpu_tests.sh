#!/usr/bin/env bash
# The drawing tests that need a window on the GPU, run under an X server of their own
# (they skip without a display).
#
#   gpu_tests.sh path/to/sdl_tests GTEST_FILTER
#
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb).

set -u
tests=$1
filter=$2
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }
. "$(cd "$(dirname "$0")" && pwd)/xvfb.sh"
tests=$(with_kept_driver "$tests")
"$tests" --gtest_filter="$filter" || fail "the tests on the GPU"
