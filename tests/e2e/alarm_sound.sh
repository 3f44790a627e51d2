#!/usr/bin/env bash
# The alarm is heard. A private PulseAudio server with a null sink stands in for the desktop's
# sound system; a recording of the sink's monitor, made while the driver rings the three bells
# of a countdown's end, must hold three separate bells. With no sound server at all, every
# bell must fall back to the X bell.
#   alarm_sound.sh DRIVER [MODE]   MODE is passed to the driver: alarm (the default), or
#                                  x-bell to see what the recording holds without the sound
#                                  system (the check then fails)
# Exits 77 (skipped) only when the PulseAudio server cannot be started here at all.
set -euo pipefail
driver=$(realpath "$1")
mode=${2:-alarm}
here=$(dirname "$(realpath "$0")")
skip=77

work=$(mktemp -d /tmp/vek-alarm.XXXXXX)
server_pid=
recorder_pid=
cleanup() {
    for pid in $recorder_pid $server_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# No desktop session: the server and its clients keep everything in the work folder, and
# none of them reaches a session bus or sound server of whoever runs the test.
export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
export PULSE_SERVER=unix:$work/native
unset DBUS_SESSION_BUS_ADDRESS PULSE_COOKIE PULSE_SINK PULSE_SOURCE CANBERRA_DRIVER

command -v pulseaudio >/dev/null || { echo "FAIL: pulseaudio is not installed"; exit 1; }
for tool in pactl parecord python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

# --system=false and --disallow-exit let it run as root as a per-user server. norewinds keeps
# the monitor's recording exactly what was played: a short sound would otherwise be rewound.
pulseaudio --daemonize=no --system=false --disallow-exit --exit-idle-time=-1 -n \
    --realtime=no --high-priority=no --use-pid-file=no --log-target=stderr \
    --load="module-null-sink sink_name=vek rate=44100 channels=2 norewinds=1" \
    --load="module-native-protocol-unix socket=$work/native auth-anonymous=1" \
    >"$work/server.log" 2>&1 &
server_pid=$!
deadline=$((SECONDS + 15))
until pactl info >/dev/null 2>&1; do
    if ! kill -0 "$server_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
        echo "SKIP: the PulseAudio server cannot start here:"
        cat "$work/server.log"
        exit $skip
    fi
    sleep 0.1
done

parecord --device=vek.monitor --latency-msec=20 --rate=44100 --channels=2 --format=s16le \
    --file-format=wav "$work/recording.wav" 2>"$work/recorder.log" &
recorder_pid=$!
deadline=$((SECONDS + 10))
until [ -n "$(pactl list short source-outputs)" ]; do
    kill -0 "$recorder_pid" 2>/dev/null ||
        { echo "FAIL: parecord stopped: $(cat "$work/recorder.log")"; exit 1; }
    [ $SECONDS -lt $deadline ] || { echo "FAIL: parecord never started recording"; exit 1; }
    sleep 0.05
done
sleep 0.3 # silence before the first bell

echo "ringing the bells ($mode)"
QT_QPA_PLATFORM=offscreen timeout 30 "$driver" "$mode"
sleep 0.5 # the last bell's tail, and the recorder's latency
kill -INT "$recorder_pid"
wait "$recorder_pid" || true
recorder_pid=

status=0
python3 "$here/sound_bursts.py" "$work/recording.wav" 3 || status=1

# No sound server: the bells go to the X bell. ALSA is given no device either, so no sound
# card or other sound system of the machine plays them instead.
echo "with no sound server:"
: >"$work/no-devices.conf"
answer=$(PULSE_SERVER=unix:$work/nobody-listens ALSA_CONFIG_PATH=$work/no-devices.conf \
         QT_QPA_PLATFORM=offscreen timeout 30 "$driver" fallbacks 2>"$work/fallbacks.log")
echo "  $answer"
if [ "$answer" != "fallbacks 3" ]; then
    echo "FAIL: all three bells should fall back to the X bell"
    cat "$work/fallbacks.log"
    status=1
fi
exit $status
