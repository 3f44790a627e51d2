#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Vek Rovuzu needs.
# Safe to run again: when nothing is missing it changes nothing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    qt6-translations-l10n fonts-urw-base35 fonts-dejavu-core fonts-liberation2 fontconfig
    libfontconfig-dev
    xvfb xauth xdotool imagemagick time openbox
    dbus-daemon dbus-bin libglib2.0-bin python3-dbus python3-gi
    desktop-file-utils appstream at-spi2-core python3-pyatspi
    clang libclang-rt-14-dev
    tzdata libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev python3
    libcanberra-dev libcanberra-pulse sound-theme-freedesktop pulseaudio pulseaudio-utils
    librsvg2-bin x11-utils
    libreoffice-calc-nogui
    weston qt6-wayland
    qt6ct qt6-gtk-platformtheme adwaita-qt6
    build-essential dpkg-dev debhelper lintian debootstrap man-db
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
