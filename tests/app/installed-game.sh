#!/usr/bin/env bash
# The installed programs run from a directory that has nothing to do with the source or build
# tree, on fresh data and player directories, twice, with the settings as shipped.
# Usage: installed-game.sh BUILD_DIR CMAKE
set -euo pipefail
build=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log"
for program in zentara zentara-sim zentara-save zentara-server; do
  test -x "$prefix/bin/$program" || { echo "bin/$program is missing"; exit 1; }
done
test -f "$prefix/share/zentara/settings.toml" || { echo "share/zentara/settings.toml is missing"; exit 1; }
if grep -q "Passphrase" "$prefix/share/zentara/settings.toml"; then
  echo "share/zentara/settings.toml carries the save passphrases"; exit 1
fi

mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
unset ZENTARA_DATA_DIR

for round in 1 2; do
  out=$("$prefix/bin/zentara" --headless --autoplay --level 2 2> "$work/err")
  grep -q "^seed: " <<< "$out" || { echo "round $round: no seed line"; echo "$out"; exit 1; }
  grep -q "^result: win level=2 " <<< "$out" || { echo "round $round: no win"; echo "$out"; cat "$work/err"; exit 1; }
done
# Both games were saved where a player's data lives, and the installed save tool reads them.
"$prefix/bin/zentara-save" decode system > "$work/record.xml"
grep -q "<playerLevel>3</playerLevel>" "$work/record.xml" || { echo "the save is not level 3"; cat "$work/record.xml"; exit 1; }
grep -q "<tokens>200</tokens>" "$work/record.xml" || { echo "the save has not 200 tokens"; cat "$work/record.xml"; exit 1; }
test -f "$XDG_DATA_HOME/zentara/prefs.sqlite3" || { echo "no save under XDG_DATA_HOME"; exit 1; }

"$prefix/bin/zentara-sim" --levels 2-2 --runs 1 --seed 3 | grep -q "frames per second" || { echo "zentara-sim failed"; exit 1; }
"$prefix/bin/zentara-server" --help | grep -q "zentara-server" || { echo "zentara-server failed"; exit 1; }
echo "the installed programs ran from $work/elsewhere"
