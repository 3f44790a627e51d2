#!/usr/bin/env bash
# Checks the package that scripts/package.sh built, the way Debian checks packages: lintian on
# the upload (the .deb, its debug symbols and the .buildinfo), with no error and no warning;
# then an install into a clean Debian 12, a start of the installed program, and a purge.
#
#   check_package.sh PACKAGE-FOLDER CACHE-FOLDER
set -euo pipefail
here=$(dirname "$0")
changes=("$1"/vek-rovuzu_*_"$(dpkg --print-architecture)".changes)
debs=("$1"/vek-rovuzu_*_"$(dpkg --print-architecture)".deb)
[ ${#changes[@]} -eq 1 ] && [ -f "${changes[0]}" ] || { echo "FAIL: no single .changes in $1" >&2; exit 1; }
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single .deb in $1" >&2; exit 1; }

echo "== lintian ${changes[0]}"
lintian --fail-on error,warning --display-info "${changes[0]}" ||
    { echo "FAIL: lintian" >&2; exit 1; }
echo "lintian: no error, no warning"

bash "$here/clean_install.sh" "${debs[0]}" "$2"
