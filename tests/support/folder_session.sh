# Sourced by the scripts that play as root and as nobody in folders of their own, after they
# set $game (the built seaward) and $data (the packed assets).
# shellcheck source=script_checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/script_checks.sh"

# start_folder_test NAME WHY: skips without the packed assets, root (which the test needs
# WHY) or a user nobody; a $work of /tmp/seaward-NAME-XXXXXX that anyone may enter, removed
# at the end; no display, and no data home of the caller's.
start_folder_test() {
  [ -f "$data/IMAGES.MVT" ] && [ -f "$data/MORVANTE.TXT" ] || skip "no packed data in $data"
  [ "$(id -u)" = 0 ] || skip "needs root, $2"
  getent passwd nobody >/dev/null || skip "no user nobody"
  work="$(mktemp -d "/tmp/seaward-$1-XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  chmod 755 "$work"
  unset DISPLAY WAYLAND_DISPLAY XDG_DATA_HOME
}

# The build may sit where nobody cannot reach (root's home): a build tree of the test's own
# in $work/tree, the game and the seaward-result beside it, with data/ beside them, which is
# where a first start links its player to. $game becomes the copy.
own_build_tree() {
  mkdir -p "$work/tree/data"
  cp "$game" "$work/tree/"
  cp "$data/IMAGES.MVT" "$data/MORVANTE.TXT" "$work/tree/data/"
  [ ! -x "$(dirname "$game")/seaward-result" ] || cp "$(dirname "$game")/seaward-result" "$work/tree/"
  game="$work/tree/$(basename "$game")"
}
