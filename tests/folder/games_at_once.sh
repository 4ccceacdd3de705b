#!/usr/bin/env bash
# Games that share a folder that nobody owns, played by another user (uid 4321, no root
# rights): links nobody planted are refused with the file named and nothing outside
# changes; ROUNDS rounds of two games ending at once in one folder, and of three first
# starts at once in nobody's home, each game handing over whole with none failing; nobody's
# own next game succeeds. Root plays in none of these folders: one line names the folder
# and its owner, and nothing there or outside changes.
# Usage: games_at_once.sh SEAWARD DATA_DIR ROUNDS   (exit 77: skipped)
set -euo pipefail
game="$1"
data="$2"
rounds="$3"
# shellcheck source=../support/folder_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/folder_session.sh"
start_folder_test at-once "to play in a folder of another user"
command -v setpriv >/dev/null || skip "no setpriv"
own_build_tree
data="$work/tree/data"
printf '5 Q\n' >"$work/quit.keys"
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
as_other=(setpriv --reuid=4321 --regid=4321 --clear-groups)

# A folder of nobody's that others may write in, holding the data and a DATA.TXT.
player_folder() {
  mkdir -p "$1"
  cp "$data/IMAGES.MVT" "$data/MORVANTE.TXT" "$1/"
  printf '"AT ONCE"\r\n\x1a' >"$1/DATA.TXT"
  chmod 666 "$1/DATA.TXT"
  chown -R nobody:nogroup "$1"
  chmod 777 "$1"
}
# The other player shares: what its games make, others may replace.
play() { (umask 0 && "${as_other[@]}" "$game" --headless --keys "$work/quit.keys" --main-program /bin/true "$@"); }

# What one game alone leaves: the pair every game of a round must leave whole.
player_folder "$work/alone"
play --data-dir "$work/alone" || fail "a game alone failed"
whole_pair() {
  cmp -s "$1/DATA.TXT" "$work/alone/DATA.TXT" && cmp -s "$1/CHK.GME" "$work/alone/CHK.GME"
}
# Only the game's own files, each nobody's or the other player's, never root's (links
# excepted: root's links stay root's).
only_own_files() {
  local f
  for f in "$1"/* "$1"/.[!.]*; do
    [ -e "$f" ] || [ -L "$f" ] || continue
    case "${f##*/}" in
      IMAGES.MVT | MORVANTE.TXT | MORVANTE | DATA.TXT | CHK.GME | .seaward.lock) ;;
      *) echo "stray ${f##*/}"; return 1 ;;
    esac
    if [ ! -L "$f" ] && [ "$(stat -c %U "$f")" != nobody ] && [ "$(stat -c %u "$f")" != 4321 ]; then
      echo "${f##*/} is $(stat -c %U "$f")'s"
      return 1
    fi
  done
}

# Links nobody planted: to a root file, dangling, to a folder.
mkdir "$work/outside" "$work/outside/folder"
echo "root's own" >"$work/outside/secret"
planted=0
for case in "DATA.TXT:$work/outside/secret" "CHK.GME:$work/outside/secret" \
  "CHK.GME:$work/outside/made-by-root" "DATA.TXT:$work/outside/folder" "IMAGES.MVT:$work/outside/secret"; do
  name="${case%%:*}"
  to="${case#*:}"
  dir="$work/planted-$planted"
  player_folder "$dir"
  rm -f "$dir/$name"
  "${as_nobody[@]}" ln -s "$to" "$dir/$name"
  before="$(ls -lR --time-style=+%s.%N "$work/outside"; cat "$work/outside/secret")"
  if out="$(play --data-dir "$dir" 2>&1)"; then fail "a planted $name link to $to was followed"; fi
  case "$out" in
    *"$dir/$name: "*"it is a link of nobody in a folder of nobody, which user 4321"*) ;;
    *) fail "the refusal of a planted $name link does not name it: $out" ;;
  esac
  case "$name:$out" in
    DATA.TXT:*"no first item"* | DATA.TXT:*"Write a name"*) fail "the refused DATA.TXT link is said to hold no name: $out" ;;
    DATA.TXT:*"Play in a folder of your own, or ask the folder's owner to make DATA.TXT a plain file"*) ;;
    DATA.TXT:*) fail "the refused DATA.TXT link does not say what to do: $out" ;;
  esac
  [ "$before" = "$(ls -lR --time-style=+%s.%N "$work/outside"; cat "$work/outside/secret")" ] ||
    fail "a planted $name link to $to changed something outside the folder"
  planted=$((planted + 1))
done

# A main program nobody linked in is not started by another user.
dir="$work/planted-main"
player_folder "$dir"
printf '#!/bin/sh\ntouch %s/ran\n' "$work/outside" >"$work/outside/program"
chmod 755 "$work/outside/program"
"${as_nobody[@]}" ln -s "$work/outside/program" "$dir/MORVANTE"
if out="$("${as_other[@]}" "$game" --headless --keys "$work/quit.keys" --data-dir "$dir" 2>&1)"; then
  fail "a planted MORVANTE link was started"
fi
case "$out" in
  *"$dir/MORVANTE: cannot be started (it is a link of nobody"*) ;;
  *) fail "the refusal of a planted MORVANTE link does not name it: $out" ;;
esac
[ ! -e "$work/outside/ran" ] || fail "another user ran the program a planted MORVANTE link named"
planted=$((planted + 1))

# Rounds run four at a time, each in a folder of its own; each notes what went wrong.
: >"$work/faults"
in_rounds() {
  local round
  for ((round = 0; round < rounds; round++)); do
    [ "$(jobs -rp | wc -l)" -lt 4 ] || wait -n || true
    "$1" "$round" &
  done
  wait
}
count() { grep -c "^$1" "$work/faults" || true; }

# Two games ending at once in one folder.
two_at_once() {
  local dir="$work/two-$1" a b why=""
  player_folder "$dir"
  play --data-dir "$dir" &
  a=$!
  play --data-dir "$dir" &
  b=$!
  wait "$a" || echo "two failed" >>"$work/faults"
  wait "$b" || echo "two failed" >>"$work/faults"
  if ! whole_pair "$dir" || ! why="$(only_own_files "$dir")"; then
    echo "two broken: round $1: ${why:-not a whole pair}: $(ls -la "$dir")" >>"$work/faults"
  fi
  [ "$1" = $((rounds - 1)) ] || rm -rf "$dir"
}
in_rounds two_at_once
failed="$(count "two failed")" broken="$(count "two broken")"
echo "two games at once: $rounds rounds, $failed games failed, $broken folders not whole"
[ "$failed" = 0 ] && [ "$broken" = 0 ] || fail "two games ending at once did not both hand over: $(grep broken "$work/faults" | head -3)"
last="$work/two-$((rounds - 1))"

# Nobody's own next game in the folder the other player played in last.
"${as_nobody[@]}" "$game" --headless --keys "$work/quit.keys" --main-program /bin/true \
  --data-dir "$last" || fail "nobody's own game after the other player's failed"
whole_pair "$last" || fail "nobody's own game did not hand over whole"

# Three first starts at once in a home of nobody's: each lays out (the build tree is the
# installation) and hands over.
mkdir "$work/empty"
home_pair() {
  local folder="$1/.local/share/seaward"
  cmp -s "$folder/CHK.GME" "$work/alone/CHK.GME" &&
    [ "$(sed -n 2p "$folder/DATA.TXT")" = "$(sed -n 2p "$work/alone/DATA.TXT")" ] &&
    [ -L "$folder/IMAGES.MVT" ] && [ "$(stat -c %U "$1/.local" "$1/.local/share" "$folder" | sort -u)" = nobody ]
}
three_first_starts() {
  local home="$work/home-$1" pids=() p why=""
  mkdir "$home"
  chown nobody:nogroup "$home"
  for _ in 1 2 3; do
    (cd "$work/empty" && HOME="$home" "${as_nobody[@]}" "$game" --headless --keys "$work/quit.keys" --main-program /bin/true) &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || echo "first failed" >>"$work/faults"; done
  if ! home_pair "$home" || ! why="$(only_own_files "$home/.local/share/seaward")"; then
    echo "first broken: round $1: ${why:-not a whole pair}: $(ls -la "$home/.local/share/seaward")" >>"$work/faults"
  fi
  rm -rf "$home"
}
in_rounds three_first_starts
failed="$(count "first failed")" broken="$(count "first broken")"
echo "three first starts at once: $rounds rounds, $failed games failed, $broken folders not whole"
[ "$failed" = 0 ] && [ "$broken" = 0 ] || fail "three first starts at once did not all hand over: $(grep broken "$work/faults" | head -3)"
[ -z "$(ls -A "$work/empty")" ] || fail "a first start wrote into the folder it was started from"

# Root plays in no folder of nobody's: the home nobody laid out, that home's folder made a
# link of nobody's to a folder of root's, nobody's folder named with --data-dir, that
# folder or a folder above it swapped for a link to root's folder. Each is refused in one
# line naming the folder and its owner, nothing changes there or in root's folder, and
# neither the folder's own MORVANTE script nor anything else of nobody's runs.
home="$work/home-of-nobody"
mkdir "$home" "$work/roots-own"
chown nobody:nogroup "$home"
first_as_nobody() { (cd "$work/empty" && HOME="$home" "${as_nobody[@]}" "$game" --headless --keys "$work/quit.keys" "$@"); }
first_as_root() { (cd "$work/empty" && HOME="$home" "$game" --headless --keys "$work/quit.keys"); }
first_as_nobody --main-program /bin/true || fail "nobody's first start failed"
printf '#!/bin/sh\ntouch %s/ran-as-$(id -u)\n' "$work/outside" >"$home/.local/share/seaward/MORVANTE.sh"
chmod 777 "$work/outside"
chown nobody:nogroup "$home/.local/share/seaward/MORVANTE.sh"
chmod 755 "$home/.local/share/seaward/MORVANTE.sh"
"${as_nobody[@]}" mv -f "$home/.local/share/seaward/MORVANTE.sh" "$home/.local/share/seaward/MORVANTE"
roots_folder() { mkdir "$work/roots-own/sub"; cp "$data/IMAGES.MVT" "$data/MORVANTE.TXT" "$work/roots-own/"; printf '"ROOT"\r\n\x1a' >"$work/roots-own/DATA.TXT"; }
roots_folder
snapshot() { ls -laR --time-style=+%s.%N "$home" "$work/roots-own" "$work/outside"; cat "$work/roots-own/DATA.TXT"; }
refused_as_root() {
  local what="$1" expected="$2" before out
  shift 2
  before="$(snapshot)"
  if out="$("$@" 2>&1)"; then fail "root played $what"; fi
  [ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "root's refusal $what is not one line: $out"
  case "$out" in
    "seaward: $expected") ;;
    *) fail "root's refusal $what says: $out" ;;
  esac
  [ "$before" = "$(snapshot)" ] || fail "root $what changed something"
  refusals=$((refusals + 1))
}
refusals=0
owned="belongs to nobody, and root plays in no folder of another user's: play there as nobody, or as root in a folder of root's (--data-dir)"
folder="$home/.local/share/seaward"
refused_as_root "in the home nobody laid out" "$folder: $home $owned" first_as_root
refused_as_root "with --data-dir in nobody's folder" "$folder: $home $owned" \
  "$game" --headless --keys "$work/quit.keys" --data-dir "$folder"
"${as_nobody[@]}" mv "$folder" "$home/moved"
"${as_nobody[@]}" ln -s "$work/roots-own" "$folder"
refused_as_root "in nobody's folder swapped for a link to root's" "$folder: $home $owned" first_as_root
# In a folder of root's that everyone may write in, as /tmp is.
mkdir "$work/above"
chmod 1777 "$work/above"
"${as_nobody[@]}" ln -s "$work/roots-own" "$work/above/link"
refused_as_root "through a link of nobody's to root's folder" \
  "$work/above/link: is a link of nobody, which root does not follow: name the folder it leads to" \
  "$game" --headless --keys "$work/quit.keys" --data-dir "$work/above/link"
"${as_nobody[@]}" ln -s "$work/roots-own" "$work/above/parent-link"
refused_as_root "through a parent folder that is a link of nobody's" \
  "$work/above/parent-link/sub: $work/above/parent-link is a link of nobody, which root does not follow: name the folder it leads to" \
  "$game" --headless --keys "$work/quit.keys" --data-dir "$work/above/parent-link/sub"
"${as_nobody[@]}" rm "$folder"
"${as_nobody[@]}" mv "$home/moved" "$folder"
ls "$work/outside"/ran-as-* >/dev/null 2>&1 && fail "nobody's MORVANTE ran while root played"
first_as_nobody || fail "nobody's game after root's refusals failed"
[ -e "$work/outside/ran-as-$(id -u nobody)" ] || fail "nobody's own MORVANTE did not run for nobody"
home_pair "$home" || fail "nobody's game after root's refusals did not hand over whole"
echo "planted links refused: $planted; root refused $refusals times, changing nothing; every game handed over whole"
