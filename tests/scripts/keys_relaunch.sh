#!/usr/bin/env bash
# A key the player bound in the keys list still fires after a relaunch on the same save
# file; a value the save holds that names no key falls back to the game's own and is said.
#   keys_relaunch.sh CROSSTOWN SCRIPTS DIR
set -euo pipefail
game=$1 scripts=$2 dir=$3
mkdir -p "$dir"
save=$dir/keys.db
rm -f "$save" "$save"-*
"$game" --headless --save "$save" --scene 4 --script "$scripts/keys_rebind.txt"
"$game" --headless --save "$save" --script "$scripts/keys_fire_q.txt"
python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute(\"UPDATE store SET value = 9999 WHERE key = 'settings.key.fire'\"); c.commit()" "$save"
"$game" --headless --save "$save" --script "$scripts/keys_fire_j.txt" 2>"$dir/keys_bad.err"
grep -q "the setting settings.key.fire holds 9999" "$dir/keys_bad.err" || {
  cat "$dir/keys_bad.err"
  echo "the bad value was not said"
  exit 1
}
