# Sourced by the package tests: builds the package from the build folder with CPack and
# unpacks it into $work/root, as `dpkg-deb -x` leaves it anywhere. Sets work, deb, game.
# Needs: build (the CMake build folder), and a skip and a fail function.
command -v cpack >/dev/null 2>&1 || skip "cpack is not installed"
command -v dpkg-deb >/dev/null 2>&1 || skip "dpkg-deb is not installed"
work="$(mktemp -d)"
(cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -5 "$work/cpack.log")"
deb="$(ls "$work"/deb/seaward_*.deb)"
dpkg-deb -x "$deb" "$work/root"
game="$work/root/usr/games/seaward"
[ -x "$game" ] && [ -x "$work/root/usr/games/seaward-result" ] || fail "the package holds no game"
mkdir -p "$work/empty" "$work/home"
export HOME="$work/home" XDG_DATA_HOME="$work/xdg"
folder="$XDG_DATA_HOME/seaward"
