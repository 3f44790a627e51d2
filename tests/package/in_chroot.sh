#!/usr/bin/env bash
# Runs inside the clean chroot that clean_install.sh prepares, as root:
#   in_chroot.sh PACKAGE-FILE-NAME     (the file in /tmp)
# and, as the desktop user, the part that starts the program:
#   in_chroot.sh --session
set -euo pipefail
fail() { echo "FAIL: $*" >&2; "${on_failure:-true}"; exit 1; }
trap 'echo "FAIL: in_chroot.sh line $LINENO: $BASH_COMMAND" >&2' ERR
step() { echo "== $*"; }
id=org.vekrovuzu.VekRovuzu
user=tester

# ---- The desktop session: an X server, a session bus, the program started from its menu entry.
if [ "${1:-}" = --session ]; then
    export HOME=/home/$user XDG_RUNTIME_DIR=/tmp/runtime-$user
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    pids=()
    trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
    # The chroot shares the machine's abstract socket names: the server takes a display number
    # that no X server of the machine uses.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$XDG_RUNTIME_DIR/display" \
        >"$XDG_RUNTIME_DIR/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$XDG_RUNTIME_DIR/display" ] && break; sleep 0.1; done
    display=$(head -n 1 "$XDG_RUNTIME_DIR/display")
    [ -n "$display" ] || fail "Xvfb did not start: $(cat "$XDG_RUNTIME_DIR/xvfb.log")"
    export DISPLAY=:$display
    # A private session bus that activates services from the installed service files, with
    # the display in its environment for the programs it starts, which write to its standard
    # error: the log shown on a failure.
    session_log=$XDG_RUNTIME_DIR/session.log
    dbus-daemon --session --nofork --print-address=3 3>"$XDG_RUNTIME_DIR/bus-address" \
        >"$session_log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$XDG_RUNTIME_DIR/bus-address" ] && break; sleep 0.1; done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$XDG_RUNTIME_DIR/bus-address")
    [ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "the session bus did not start: $(cat "$session_log")"
    export DBUS_SESSION_BUS_ADDRESS
    on_failure=show_session
    show_session() {
        echo "windows shown: $(xdotool search --onlyvisible --name '.*' getwindowname %@ 2>/dev/null |
            paste -sd '|')" >&2
        echo "the session log:" >&2
        cat "$session_log" "$XDG_RUNTIME_DIR/xvfb.log" >&2
    }
    trap 'echo "FAIL: in_chroot.sh line $LINENO: $BASH_COMMAND" >&2; show_session' ERR

    wait_window() { # wait_window TITLE: prints the id of the visible window with that title
        local window
        for _ in $(seq 200); do
            window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) &&
                [ -n "$window" ] && { echo "$window"; return 0; }
            sleep 0.1
        done
        return 1
    }

    # A desktop starts a DBusActivatable entry by calling Activate on its name: the bus starts
    # the program named by the installed service file.
    step "start: org.freedesktop.Application.Activate on $id (D-Bus activation)"
    gdbus call --session --dest "$id" --object-path /org/vekrovuzu/VekRovuzu \
        --method org.freedesktop.Application.Activate '{}' >/dev/null
    owner_pid=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$id" | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
    owner_exe=$(readlink "/proc/$owner_pid/exe")
    [ "$owner_exe" = /usr/bin/vek-rovuzu ] || fail "$id is owned by $owner_exe, not /usr/bin/vek-rovuzu"
    echo "session bus: $id owned by pid $owner_pid ($owner_exe)"
    pids+=("$owner_pid")

    main=$(wait_window "Vek Rovuzu") || fail "the main window \"Vek Rovuzu\" never showed"
    [ "$(xdotool getwindowpid "$main")" = "$owner_pid" ] || fail "the main window is not the bus owner's"
    echo "window: \"Vek Rovuzu\" $(xdotool getwindowgeometry "$main" | sed -n 's/^ *Geometry: //p'), pid $owner_pid"

    # The entry's "Préférences" action, as a desktop runs it: handed over to the running program.
    action=$(sed -n '/^\[Desktop Action preferences\]/,/^\[/s/^Exec=//p' /usr/share/applications/$id.desktop)
    step "the desktop entry's Préférences action: $action"
    $action || fail "\"$action\" ended with status $?"
    prefs=$(wait_window "Préférences") || fail "the Préférences window never showed"
    [ "$(xdotool getwindowpid "$prefs")" = "$owner_pid" ] || fail "the Préférences window is another program's"
    echo "window: \"Préférences\", in the running program (pid $owner_pid)"

    if [ -n "${VEK_SCREENSHOT:-}" ]; then xwd -root -silent >"$VEK_SCREENSHOT"; fi # for a person to look at

    step "stop: SIGTERM"
    kill -TERM "$owner_pid"
    for _ in $(seq 100); do kill -0 "$owner_pid" 2>/dev/null || break; sleep 0.1; done
    ! kill -0 "$owner_pid" 2>/dev/null || fail "the program did not end on SIGTERM"
    echo "ended"
    exit 0
fi

# ---- As root: install, check, purge.
deb=$1
export DEBIAN_FRONTEND=noninteractive
apt_log=/tmp/apt.log
run_apt() { # runs apt-get, keeping its whole output in the log and showing its summary
    if ! apt-get -q -o Dpkg::Use-Pty=0 "$@" >>"$apt_log" 2>&1; then
        tail -n 30 "$apt_log" >&2
        fail "apt-get $*"
    fi
    grep -E '^[0-9]+ upgraded|^(Setting up|Removing|Purging configuration files for) vek-rovuzu' \
        <(sed -n "$(($(cat /tmp/apt.mark) + 1)),\$p" "$apt_log") || true
    wc -l <"$apt_log" >/tmp/apt.mark
}
echo 0 >/tmp/apt.mark
: >"$apt_log"

# Every path of the package is gone, apart from folders that other installed packages use too.
check_purged() {
    ! dpkg-query -W -f='${Status}\n' vek-rovuzu 2>/dev/null | grep -q . ||
        fail "dpkg still knows vek-rovuzu: $(dpkg-query -W -f='${Status}' vek-rovuzu)"
    local path left=()
    while IFS= read -r path; do
        [ "$path" != /. ] || continue
        [ -e "$path" ] || [ -L "$path" ] || continue
        if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then
            continue
        fi
        left+=("$path")
    done <"$1"
    [ ${#left[@]} -eq 0 ] || fail "left behind by the purge: ${left[*]}"
    ls /var/lib/dpkg/info/vek-rovuzu.* >/dev/null 2>&1 && fail "dpkg's records of vek-rovuzu are left"
    echo "none of the package's $(wc -l <"$1") paths is left"
}
# Every file and folder of the system, less apt's and dpkg's own records, logs, man-db's index
# (which its trigger builds when a package brings manual pages), and the temporary and user
# folders.
snapshot() {
    find / -xdev \( -path /proc -o -path /dev -o -path /sys -o -path /run -o -path /tmp \
        -o -path /home -o -path /root -o -path /var/lib/apt -o -path /var/lib/dpkg \
        -o -path /var/cache/apt -o -path /var/cache/debconf -o -path /var/cache/man \
        -o -path /var/log \) -prune \
        -o -print | sort
}

step "apt-get update"
run_apt update

step "install into a bare $(. /etc/os-release && echo "$PRETTY_NAME"): apt-get install ./$deb"
packages_before=$(dpkg-query -W -f='${Package}\n' | wc -l)
(cd /tmp && run_apt install -y "./$deb")
echo "$(($(dpkg-query -W -f='${Package}\n' | wc -l) - packages_before)) packages installed with it"
dpkg-query -W -f='${Status}\n' vek-rovuzu | grep -qx 'install ok installed' || fail "vek-rovuzu is not installed"
version=$(vek-rovuzu --version) || fail "the installed program does not run: $version"
echo "vek-rovuzu --version: $version"
missing=$(ldd /usr/bin/vek-rovuzu | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"
# What the program loads at run time, which no library link shows.
for file in '/usr/lib/*/qt6/plugins/platforms/libqxcb.so' '/usr/lib/*/libcanberra.so.0' \
    '/usr/lib/*/libcanberra-0.30/libcanberra-pulse.so' \
    /usr/share/sounds/freedesktop/stereo/bell.oga /usr/share/qt6/translations/qtbase_fr.qm; do
    compgen -G "$file" >/dev/null || fail "$file, which the program loads at run time, is not installed"
done
dpkg-query -L vek-rovuzu >/tmp/package-paths
for file in /usr/bin/vek-rovuzu /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/dbus-1/services/$id.service /usr/share/man/man1/vek-rovuzu.1.gz; do
    grep -qx "$file" /tmp/package-paths && [ -f "$file" ] || fail "the package did not install $file"
done

# Icons: the one the desktop entry names, at every size, each PNG as large as its folder says.
icon=$(sed -n 's/^Icon=//p' /usr/share/applications/$id.desktop | head -n 1)
[ "$icon" = "$id" ] || fail "the desktop entry names the icon \"$icon\""
grep -qx "/usr/share/icons/hicolor/scalable/apps/$icon.svg" /tmp/package-paths || fail "no scalable icon"
for size in 16 24 32 48 64 128 256 512; do
    png=/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    grep -qx "$png" /tmp/package-paths || fail "the package has no $png"
    header=($(od -An -tu1 -N24 "$png"))
    [ "${header[*]:1:3}" = "80 78 71" ] || fail "$png is not a PNG"
    width=$(( (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19] ))
    height=$(( (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23] ))
    [ "$width x $height" = "$size x $size" ] || fail "$png is ${width}x$height"
done
echo "icon $icon: scalable SVG and PNGs of 16 to 512 px installed"

step "purge the first install: apt-get purge vek-rovuzu"
run_apt purge -y vek-rovuzu
check_purged /tmp/package-paths

# The tools of the session, then the package again onto a system that has every dependency,
# so that a comparison of the whole tree before its install and after its purge shows
# exactly what the package and its program leave.
step "install the session's tools (Xvfb, xdotool, D-Bus) and man"
run_apt install -y --no-install-recommends xvfb x11-utils xdotool dbus-daemon libglib2.0-bin man-db \
    ${VEK_SCREENSHOT:+x11-apps}
useradd --create-home --shell /bin/bash "$user"
snapshot >/tmp/tree-before

step "install again: apt-get install ./$deb"
(cd /tmp && run_apt install -y "./$deb")
dpkg-query -L vek-rovuzu >/tmp/package-paths
[ "$(man -w vek-rovuzu)" = /usr/share/man/man1/vek-rovuzu.1.gz ] || fail "man does not find vek-rovuzu(1)"
name_line=$(LC_ALL=C.UTF-8 MANWIDTH=200 man vek-rovuzu 2>/dev/null | grep -x -A1 NOM | tail -n 1)
[ -n "$name_line" ] || fail "man vek-rovuzu does not show the French page"
echo "man vek-rovuzu: ${name_line#"${name_line%%[! ]*}"}"
setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 VEK_SCREENSHOT="${VEK_SCREENSHOT:-}" \
    bash /tmp/in_chroot.sh --session

step "purge: apt-get purge vek-rovuzu"
run_apt purge -y vek-rovuzu
check_purged /tmp/package-paths
snapshot >/tmp/tree-after
if ! diff /tmp/tree-before /tmp/tree-after >/tmp/tree-diff; then
    cat /tmp/tree-diff >&2
    fail "the tree after the purge differs from the tree before the install"
fi
echo "the tree after the purge is the tree before the install ($(wc -l </tmp/tree-after) paths)"
echo "clean install, start and purge: passed"
