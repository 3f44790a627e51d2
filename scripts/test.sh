#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
(cd build && ctest --output-on-failure --timeout 600)
# The Debian package, built from this tree, checked by lintian, installed into a clean Debian 12,
# started there and purged.
bash scripts/package.sh
bash tests/package/check_package.sh build/package build/clean-install
# A short run of the fuzz targets of the two file readers.
bash scripts/fuzz.sh 60
