#!/usr/bin/env bash
# Installs the build into a fresh prefix and validates the desktop entry and the AppStream
# metadata; checks that every installed file is where the desktop looks for it, is listed in
# the install manifest, and that the desktop entry names the class of the program's windows.
set -euo pipefail

# Run under an X server: starts the given program and prints the class part of its main
# window's WM_CLASS, the name the desktop matches against StartupWMClass.
if [ "${1:-}" = --window-class ]; then
    work=$(mktemp -d)
    export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
    unset QT_QPA_PLATFORM
    "$2" & pid=$!
    trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT
    for _ in $(seq 400); do
        window=$(xdotool search --onlyvisible --name '^Vek Rovuzu$' 2>/dev/null | head -n 1) &&
            [ -n "$window" ] && break
        sleep 0.05
    done
    [ -n "${window:-}" ] || { echo "the main window never showed" >&2; exit 1; }
    xprop -id "$window" -notype WM_CLASS | sed -n 's/^WM_CLASS = "[^"]*", "\(.*\)"$/\1/p'
    exit 0
fi

build=$1
prefix=$(mktemp -d)
staged=$(mktemp -d)
trap 'rm -rf "$prefix" "$staged"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.vekrovuzu.VekRovuzu
sizes=(16 24 32 48 64 128 256 512)
expected=(bin/vek-rovuzu share/applications/$id.desktop share/metainfo/$id.metainfo.xml
          share/icons/hicolor/scalable/apps/$id.svg share/dbus-1/services/$id.service
          share/man/man1/vek-rovuzu.1)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
    [ -e "$prefix/$file" ] || fail "missing: $file"
done

# Each bitmap icon is a PNG of the size its folder names.
for size in "${sizes[@]}"; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    found=$(identify -format '%m %wx%h' "$icon")
    [ "$found" = "PNG ${size}x${size}" ] || fail "$icon is $found"
done

# Packagers and uninstallers know only what the manifest lists: every installed file is in it.
manifest=$build/install_manifest.txt
while IFS= read -r file; do
    grep -qxF "$file" "$manifest" || fail "installed but not in install_manifest.txt: $file"
done < <(find "$prefix" -type f)

# The D-Bus service starts the installed program, whether the prefix is given at install time
# or the install is staged for a package (DESTDIR).
grep -qx "Exec=$prefix/bin/vek-rovuzu" "$prefix/share/dbus-1/services/$id.service" ||
    fail "the D-Bus service does not start $prefix/bin/vek-rovuzu"
configured_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR=$staged cmake --install "$build" >/dev/null
grep -qx "Exec=$configured_prefix/bin/vek-rovuzu" \
    "$staged$configured_prefix/share/dbus-1/services/$id.service" ||
    fail "the staged D-Bus service does not start $configured_prefix/bin/vek-rovuzu"

# The manual page renders without a warning, and its OPTIONS section has an entry for every
# option that --help prints.
man_page=$prefix/share/man/man1/vek-rovuzu.1
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page has errors: $warnings"
man_options=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man_page" 2>/dev/null |
    sed -n '/^OPTIONS$/,/^[^ ]/{s/^       \(-[^ ,]*\(, -[^ ,]*\)*\)\( .*\)\{0,1\}$/\1/p}' | tr -d ',')
help_options=$("$prefix/bin/vek-rovuzu" --help | sed -n 's/^  \(-[^ ,]*\(, -[^ ,]*\)*\)  .*/\1/p' | tr -d ',')
[ -n "$help_options" ] || fail "--help lists no option"
for option in $help_options; do
    grep -qwx -e "$option" <(tr ' ' '\n' <<<"$man_options") ||
        fail "the manual page's OPTIONS do not describe $option"
done

desktop=$prefix/share/applications/$id.desktop
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
# The "Préférences" action opens the preferences, through the running program if there is one.
sed -n '/^\[Desktop Action preferences\]/,$p' "$desktop" | grep -qx 'Exec=vek-rovuzu --preferences' ||
    fail "the Préférences action does not run vek-rovuzu --preferences"
# Fails on any issue above the pedantic ones; those are shown.
appstreamcli validate --strict --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml"
# The metadata, the desktop entry and the icons read together, as a software centre does.
appstreamcli validate-tree --strict --no-net "$prefix"

# The desktop ties the running program's windows to this entry by their class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] || fail "no StartupWMClass in $desktop"
window_class=$(dbus-run-session -- xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
    bash "$0" --window-class "$prefix/bin/vek-rovuzu")
[ "$window_class" = "$wm_class" ] ||
    fail "the window's class is \"$window_class\", StartupWMClass is \"$wm_class\""
echo "installation valid"
