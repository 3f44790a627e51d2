#!/usr/bin/env bash
# Installs the build into a fresh prefix and validates the desktop entry and the AppStream
# metadata; checks that every installed file is where the desktop looks for it.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.vekrovuzu.VekRovuzu
for file in bin/vek-rovuzu share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg share/dbus-1/services/$id.service; do
    [ -e "$prefix/$file" ] || { echo "missing: $file"; exit 1; }
done
grep -qx "Exec=$prefix/bin/vek-rovuzu" "$prefix/share/dbus-1/services/$id.service"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
echo "installation valid"
