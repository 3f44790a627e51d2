#!/usr/bin/env bash
# Two users and a sticky shared folder (as /tmp): links the one plants there must not send the
# other's saves (a CSV export, through the program's writer) onto the other's own files. Needs
# root, to make the two users; elsewhere it is skipped (status 77).
#   shared_links.sh CSV-EXPORT-DRIVER
set -euo pipefail
driver=$(realpath "$1")
if [ "$(id -u)" -ne 0 ] || ! command -v useradd >/dev/null; then
    echo "SKIP: needs root and useradd to make two users"
    exit 77
fi
attacker=vek-attaquant-$$
victim=vek-victime-$$
work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
    userdel "$attacker" 2>/dev/null || true
    userdel "$victim" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

home=$work/home
useradd -M -d "$home" -s /bin/sh "$victim"
useradd -M -d "$work/nowhere" -s /bin/sh "$attacker"
mkdir -p "$home"
echo "# le .bashrc de la victime" >"$home/.bashrc"
echo "# son .profile" >"$home/.profile"
chown -R "$victim:" "$home"
chmod 755 "$home"
shared=$work/partage
mkdir "$shared"
chmod 1777 "$shared"
as() { local who=$1; shift; runuser -u "$who" -- "$@"; }
fingerprint() { for f in "$home"/.bashrc "$home"/.profile "$home"/.bash_profile; do
    [ -e "$f" ] && md5sum <"$f" || echo "absent $f"; done; }

# The attacker's links: to a file of the victim's, to one that does not exist yet.
as "$attacker" ln -s "$home/.bashrc" "$shared/rapport.csv"
as "$attacker" ln -s "$home/.bash_profile" "$shared/rapport.html"
as "$attacker" ln -s "$home/.profile" "$shared/export.csv"
before=$(fingerprint)
for pair in "rapport.csv nouveau.html" "nouveau.csv rapport.html" "export.csv autre.html"; do
    set -- $pair
    status=0
    as "$victim" "$driver" "$shared/$1" "$shared/$2" 2>"$work/stderr" || status=$?
    [ "$status" -ne 0 ] || fail "$pair: the save through another user's link succeeded"
    grep -q "appartient à un autre utilisateur, dans un dossier partagé" "$work/stderr" ||
        fail "$pair: no French reason: $(cat "$work/stderr")"
    [ "$(fingerprint)" = "$before" ] || fail "$pair: the victim's files changed"
    echo "$pair: refused ($(cat "$work/stderr"))"
    rm -f "$shared/nouveau.csv" "$shared/nouveau.html" "$shared/autre.html"
done

# The victim's own link in the same folder is followed, as the system itself would.
as "$victim" ln -s "$home/notes.csv" "$shared/mien.csv"
as "$victim" "$driver" "$shared/mien.csv" "$shared/mien.html" || fail "the user's own link was refused"
[ -f "$home/notes.csv" ] && [ -L "$shared/mien.csv" ] || fail "the user's own link was not written through"
[ "$(stat -c %U "$home/notes.csv")" = "$victim" ] || fail "the file written is not the user's"
echo "shared links: another user's links refused, the user's own followed"
