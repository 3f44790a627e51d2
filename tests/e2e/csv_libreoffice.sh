#!/usr/bin/env bash
# Exports a list with awkward labels to CSV, has LibreOffice Calc (headless) read it the way a
# French spreadsheet opens it (";" separated, '"' quoted, UTF-8) and checks the cells it got.
#   csv_libreoffice.sh DRIVER
set -euo pipefail
driver=$1
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v soffice >/dev/null; then
    echo "soffice not installed (libreoffice-calc-nogui)" >&2
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A profile of its own, so neither the user's settings nor a running LibreOffice interfere.
export HOME=$work/home
mkdir -p "$HOME"
"$driver" "$work/liste.csv"
# CSV filter options: separator 59 (;), text delimiter 34 ("), character set 76 (UTF-8),
# first line 1, no column formats, language French (1036) as a French spreadsheet reads numbers.
soffice --headless --norestore -env:UserInstallation=file://"$HOME"/lo \
    --infilter="CSV:59,34,76,1,,1036" --convert-to ods --outdir "$work" "$work/liste.csv"
python3 "$here/read_ods_cells.py" "$work/liste.ods"
