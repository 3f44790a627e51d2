#!/usr/bin/env bash
# Installs the package with apt into a clean Debian 12 (a debootstrap minbase chroot), starts
# the installed program there under Xvfb the way a desktop's menu does, checks its window, its
# name on a private session bus, its "Préférences" action and its icons, then purges it and
# checks that no file of it is left behind.
#
#   clean_install.sh PACKAGE.deb CACHE_FOLDER
#
# CACHE_FOLDER keeps the bare chroot as a tarball and the downloaded packages, for the next
# run; each run unpacks a fresh chroot from it. Needs root (debootstrap, chroot, mount).
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    exec sudo bash "$0" "$@"
fi
here=$(dirname "$(realpath "$0")")
deb=$(realpath "$1")
cache=$(realpath -m "$2")
suite=bookworm
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
log() { echo "clean-install: $*"; }

mkdir -p "$cache/apt-archives/partial"
base=$cache/$suite-minbase.tar
if [ ! -s "$base" ]; then
    log "making a bare $suite with debootstrap (kept in $base)"
    fresh=$(mktemp -d "$cache/debootstrap.XXXXXX")
    chmod 0755 "$fresh" # the chroot's root folder, which its users walk through
    debootstrap --variant=minbase "$suite" "$fresh" "$mirror" \
        >"$cache/debootstrap.log" 2>&1 ||
        { tail -n 20 "$cache/debootstrap.log" >&2; rm -rf --one-file-system "$fresh"; exit 1; }
    tar --numeric-owner -C "$fresh" -cf "$base.part" .
    mv "$base.part" "$base"
    rm -rf --one-file-system "$fresh"
fi

root=$(mktemp -d "$cache/root.XXXXXX")
mounts=()
cleanup() {
    local status=$? pid i
    if [ -n "${VEK_SCREENSHOT:-}" ] && [ -f "$root/tmp/screenshot.xwd" ]; then
        cp "$root/tmp/screenshot.xwd" "$VEK_SCREENSHOT"
    fi
    # Whatever still runs inside the chroot was started here; it ends before its mounts go.
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount --lazy "${mounts[i]}" || true
    done
    # Never remove a tree that still has something mounted in it.
    if findmnt --list --noheadings --output TARGET | grep -q "^$root/"; then
        echo "clean-install: $root still has mounts; left in place" >&2
        exit 1
    fi
    rm -rf --one-file-system "$root"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

mount_in() { # mount_in TARGET MOUNT-ARGUMENTS...
    local target=$root$1
    shift
    mount "$@" "$target"
    mounts+=("$target")
}

tar --numeric-owner -C "$root" -xf "$base"
chmod 0755 "$root"
mount_in /proc -t proc proc
mount_in /dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts
mount_in /dev/shm -t tmpfs -o mode=1777 tmpfs
mount_in /var/cache/apt/archives --bind "$cache/apt-archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "deb $mirror $suite main" >"$root/etc/apt/sources.list"
# Packages' maintainer scripts start no service in the chroot.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
cp "$deb" "$root/tmp/"
cp "$here/in_chroot.sh" "$root/tmp/in_chroot.sh"

# VEK_SCREENSHOT=FILE.xwd: the screen with the program's windows, for a person to look at.
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    ${VEK_SCREENSHOT:+VEK_SCREENSHOT=/tmp/screenshot.xwd} \
    bash ${VEK_TRACE:+-x} /tmp/in_chroot.sh "$(basename "$deb")"
