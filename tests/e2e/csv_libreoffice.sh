#!/usr/bin/env bash
# Exports a list with awkward and hostile labels to CSV and copies it as an HTML table, has
# LibreOffice Calc (headless) read both the way a French spreadsheet opens them and checks the
# cells it got: labels whole, nothing run as a formula, seconds as numbers.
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
"$driver" "$work/liste.csv" "$work/copie.html"
# CSV filter options: separator 59 (;), text delimiter 34 ("), character set 76 (UTF-8),
# first line 1, no column formats, language French (1036) as a French spreadsheet reads numbers,
# quoted fields not forced to text (false), special numbers detected (true, as when the token is
# left out), two export-only tokens, spaces not trimmed (false), an export-only token, and
# formulas evaluated (true): a cell starting with "=" is run, as a spreadsheet opening a
# document does by default.
soffice --headless --norestore -env:UserInstallation=file://"$HOME"/lo \
    --infilter="CSV:59,34,76,1,,1036,false,true,,,false,,true" \
    --convert-to ods --outdir "$work" "$work/liste.csv"
# The clipboard's HTML, read as a paste into Calc reads it.
soffice --headless --norestore -env:UserInstallation=file://"$HOME"/lo \
    --infilter="HTML (StarCalc)" --convert-to ods --outdir "$work" "$work/copie.html"
# The same CSV read with leading and trailing spaces removed (token 11 true), as a user may
# read the text copy: what the spaces hid must not run either.
mkdir -p "$work/trimmed"
cp "$work/liste.csv" "$work/trimmed/liste.csv"
soffice --headless --norestore -env:UserInstallation=file://"$HOME"/lo \
    --infilter="CSV:59,34,76,1,,1036,false,true,,,true,,true" \
    --convert-to ods --outdir "$work/trimmed" "$work/trimmed/liste.csv"
python3 "$here/read_ods_cells.py" "$work/liste.ods" "$work/copie.ods" "$work/trimmed/liste.ods"
