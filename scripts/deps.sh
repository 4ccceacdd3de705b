#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing: with "play" only what
# building and playing the game need, with "package" also what builds and checks the
# package, with "--web" what the browser build and its tests need, otherwise everything the
# tests (the browser's too), the package and the fuzzers need. Without root or sudo rights it
# names what is missing in one line and exits 3.
set -euo pipefail
# libx11-dev: the window programs set Xlib's error handler themselves.
packages=(g++ cmake ninja-build pkg-config libpng-dev libsdl2-dev libx11-dev libcli11-dev
  libinih-dev libacl1-dev libattr1-dev nettle-dev)
package_tools=(dpkg-dev lintian desktop-file-utils appstream)
web=(emscripten chromium nodejs python3 librsvg2-bin)
# Node.js from elsewhere may bring its own npm.
command -v npm >/dev/null || web+=(npm)
case "${1:-}" in
  play) ;;
  package) packages+=("${package_tools[@]}") ;;
  --web) packages=("${web[@]}") ;;
  *) packages+=(build-essential libgtest-dev libgmock-dev googletest libbenchmark-dev clang
    libclang-rt-dev xvfb xdotool x11-apps x11-utils imagemagick openbox "${package_tools[@]}"
    "${web[@]}") ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    # A user with sudo rights is asked for a password only where there is a terminal.
    if command -v sudo >/dev/null && { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }; then
      sudo_cmd=(sudo)
    else
      echo "seaward: needs the Debian packages ${missing[*]}; installing them needs root or sudo rights (as root: apt-get install ${missing[*]}), then run this again" >&2
      exit 3
    fi
  fi
  echo "Installing: ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
