#!/usr/bin/env bash
# The package as a player gets it, without a display: built and checked, unpacked into a
# temporary folder, started from an empty folder. The game lays out the player's folder,
# plays there, and Q brings the result screen's one line. The suite's layout is untouched.
# Usage: installed_flow.sh BUILD_DIR SOURCE_DIR   (exit 77: skipped)
set -euo pipefail
build="$1"
source_dir="$2"
# shellcheck source=../support/script_checks.sh
. "$source_dir/tests/support/script_checks.sh"
# shellcheck source=unpacked.sh
. "$source_dir/tests/package/unpacked.sh"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

bash "$source_dir/scripts/check-package" "$deb" || fail "the package's checks failed"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || fail "no dependency on SDL2: $(dpkg-deb -f "$deb" Depends)"

# The desktop's menu starts the game without a terminal, under the icon in every size the
# icon theme looks for.
entry="$work/root/usr/share/applications/seaward.desktop"
for line in Type=Application Exec=seaward Icon=seaward Terminal=false; do
  grep -qx "$line" "$entry" || fail "the desktop entry has no $line: $(cat "$entry")"
done
for size in 16 32 64 128 256; do
  icon="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/seaward.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon: $(cd "$work/root" && find . -name '*.png')"
  [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
    fail "the ${size}x${size} icon is $(od -An -tu1 -j16 -N8 "$icon")"
done

cd "$work/empty"
printf '5 Q\n' >"$work/quit.keys"

# A start that stops at its first reading shows the folder as the first start lays it out.
"$game" --headless --max-reads 1 || fail "the first start failed"
for f in IMAGES.MVT MORVANTE.TXT; do
  cmp -s "$folder/$f" "$work/root/usr/share/seaward/$f" || fail "$f was not laid out"
done
[ "$(readlink -f "$folder/MORVANTE")" = "$(readlink -f "$work/root/usr/games/seaward-result")" ] ||
  fail "MORVANTE is not the result screen: $(ls -l "$folder")"
grep -Eq '^"[^"]+"'$'\r''$' "$folder/DATA.TXT" || fail "DATA.TXT names no player: $(od -c "$folder/DATA.TXT")"
name="$(head -1 "$folder/DATA.TXT" | tr -d '\r"')"

# An upgrade's pictures reach the player's folder: it links to the installed data.
printf 'upgraded' >>"$work/root/usr/share/seaward/IMAGES.MVT"
cmp -s "$folder/IMAGES.MVT" "$work/root/usr/share/seaward/IMAGES.MVT" || fail "the upgrade missed the player"
truncate -s -8 "$work/root/usr/share/seaward/IMAGES.MVT"

# Q ends the game; the result screen prints its line and counts the game.
out="$("$game" --headless --keys "$work/quit.keys")" || fail "the game ended badly: $out"
[ "$out" = "Game over. Score 0, level 1. The cavern was not reached. Best 0." ] ||
  fail "the result screen said: $out"
[ "$(sed -n 2p "$folder/DATA.TXT")" = " 0             1            -1 "$'\r' ] ||
  fail "DATA.TXT holds no result: $(od -c "$folder/DATA.TXT")"
[ "$(head -1 "$folder/DATA.TXT")" = "$name"$'\r' ] || fail "the player's name was not carried over"
[ ! -e "$folder/CHK.GME" ] || fail "the result screen left CHK.GME, so it would count the game again"
[ "$(grep -v "^#" "$folder/SCORES.TXT")" = "0 1 -1 $name" ] || fail "SCORES.TXT: $(cat "$folder/SCORES.TXT")"
[ -z "$(ls -A "$work/empty")" ] || fail "the game wrote into the folder it was started from: $(ls -A)"

# A main program of the player's own is kept and started; the data the player has stays.
rm "$folder/MORVANTE"
printf '#!/bin/sh\npwd >started-here\n' >"$folder/MORVANTE"
chmod +x "$folder/MORVANTE"
rm "$folder/MORVANTE.TXT"
cp "$work/root/usr/share/seaward/MORVANTE.TXT" "$folder/MORVANTE.TXT"
echo "my own" >>"$folder/MORVANTE.TXT"
"$game" --headless --keys "$work/quit.keys" || fail "the game with the player's main program"
[ "$(cat "$folder/started-here")" = "$folder" ] || fail "the player's main program did not start"
tail -1 "$folder/MORVANTE.TXT" | grep -q "my own" || fail "the player's MORVANTE.TXT was replaced"

# A folder holding IMAGES.MVT is played in as always, the player's folder left alone.
mkdir "$work/suite"
cp "$work/root/usr/share/seaward/"* "$work/suite/"
printf '"SUITE"\r\n\x1a' >"$work/suite/DATA.TXT"
printf '#!/bin/sh\ntouch suite-started\n' >"$work/suite/MORVANTE"
chmod +x "$work/suite/MORVANTE"
before="$(ls -l --time-style=+%s.%N "$folder")"
(cd "$work/suite" && "$game" --headless --keys "$work/quit.keys") || fail "the suite's run"
[ -e "$work/suite/suite-started" ] || fail "the suite's main program did not start"
[ "$(head -1 "$work/suite/DATA.TXT")" = "SUITE"$'\r' ] || fail "the suite's DATA.TXT"
[ "$before" = "$(ls -l --time-style=+%s.%N "$folder")" ] || fail "the suite's run touched the player's folder"

echo "the unpacked package played in $folder and handed over to the result screen"
