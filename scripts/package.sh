#!/usr/bin/env bash
# Builds the Debian package from this tree: build/package/vek-rovuzu_<version>_<arch>.deb.
# The build runs on a copy of the sources in build/package/, where dpkg-buildpackage also
# leaves the package files it writes beside the source folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

out=$PWD/build/package
version=$(dpkg-parsechangelog -S Version)
rm -rf "$out"
mkdir -p "$out/vek-rovuzu-$version"
tar -c --exclude=./.git --exclude='./build*' --exclude='./obj-*' . |
    tar -x -C "$out/vek-rovuzu-$version"

# Two compilers at a time unless told otherwise.
case " ${DEB_BUILD_OPTIONS:-} " in
    *" parallel="*) ;;
    *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=2" ;;
esac
(cd "$out/vek-rovuzu-$version" && dpkg-buildpackage -us -uc -b)
rm -rf "${out:?}/vek-rovuzu-$version"
ls "$out"/vek-rovuzu_"$version"_*.deb
