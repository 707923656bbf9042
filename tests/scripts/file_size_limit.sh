#!/usr/bin/env bash
# Runs a command with files limited to KIB kibibytes, the signal the limit sends ignored,
# so writes past it fail as they would on a full disk:
#   file_size_limit.sh KIB COMMAND ARGS...
set -euo pipefail
trap '' XFSZ
ulimit -f "$1"
shift
exec "$@"
