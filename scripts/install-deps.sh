#!/usr/bin/env bash
# Installs the Debian 12 packages Mokulo needs that are not there yet.
# Usage: scripts/install-deps.sh build|test|run-headless|icons|windows-qt
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev
                fonts-ipafont-gothic)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev
               xvfb xauth openbox metacity icewm imagemagick xdotool xclip x11-utils libfaketime
               libxfixes-dev libxtst-dev  # bench/click_watch.cpp
               dpkg-dev file desktop-file-utils shellcheck strace qt6-translations-l10n
               clang libclang-rt-14-dev llvm)  # the asan preset: sanitizers, libFuzzer, symbolizer
# Two monitors for the end-to-end test: Xorg on the dummy driver, xrandr.
test_packages+=(xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils)
# Tiling window managers: i3 on Xvfb, sway headless with XWayland and grim
# for its screenshot, an xterm to tile beside the bar.
test_packages+=(i3-wm sway xwayland grim xterm)
# One data folder on two machines: a Syncthing each, driven through its REST
# API.
test_packages+=(syncthing curl jq)
# The package test: Debian's policy checker, the metainfo validator and the
# manual page reader.
test_packages+=(lintian appstream man-db groff-base)
# The bar over AT-SPI, as a screen reader finds it: a session bus, the
# accessibility bus and its Python bindings.
test_packages+=(dbus-bin dbus-daemon at-spi2-core python3-pyatspi)
# The core cross-built for Windows and tested under Wine.
test_packages+=(g++-mingw-w64-x86-64-posix wine wine64 locales)
# scripts/windows-qt-check.sh: Qt built from Debian's source for MinGW.
windows_qt_packages=(dpkg-dev perl unzip)
headless_packages=(xvfb xauth openbox xdotool imagemagick)
icon_packages=(librsvg2-bin python3)

case "${1:-build}" in
    build) wanted=("${build_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
    run-headless) wanted=("${build_packages[@]}" "${headless_packages[@]}") ;;
    icons) wanted=("${icon_packages[@]}") ;;
    windows-qt) wanted=("${build_packages[@]}" "${test_packages[@]}" "${windows_qt_packages[@]}") ;;
    *) echo "usage: $0 build|test|run-headless|icons|windows-qt" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
