#!/usr/bin/env python3
"""Finds the separate sound bursts in a 16-bit WAV recording and checks them against what
the alarm must sound like: EXPECTED bursts, each the length of one bell, each starting soon
after the one before has ended, loud enough to be heard.

    sound_bursts.py RECORDING.wav EXPECTED

Prints the figures (bursts, start times, lengths, levels) and exits 1 when a check fails.
"""
import array
import math
import sys
import wave

WINDOW_S = 0.010           # RMS window
THRESHOLD_DBFS = -40.0     # a window louder than this is sound; the null sink's silence is 0
MIN_GAP_S = 0.020          # quieter stretches shorter than this do not split a burst
BELL_LENGTH_S = (0.05, 0.40)   # one bell of the sound theme, not several run together
MAX_START_GAP_S = 1.0      # "one right after the other"
MIN_PEAK_DBFS = -30.0      # played at the stream's full volume


def dbfs(value):
    return 20 * math.log10(value) if value > 0 else float("-inf")


def read(path):
    with wave.open(path) as recording:
        if recording.getsampwidth() != 2:
            sys.exit(f"{path}: 16-bit samples expected")
        rate = recording.getframerate()
        channels = recording.getnchannels()
        samples = array.array("h", recording.readframes(recording.getnframes()))
    if sys.byteorder != "little":
        samples.byteswap()
    return rate, channels, samples


def bursts(rate, channels, samples):
    """(start s, length s, peak dBFS, loudest window RMS dBFS) of each burst."""
    window = int(rate * WINDOW_S) * channels
    levels = []
    for start in range(0, len(samples) - window + 1, window):
        chunk = samples[start:start + window]
        rms = math.sqrt(sum(x * x for x in chunk) / len(chunk)) / 32768
        peak = max(abs(x) for x in chunk) / 32768
        levels.append((rms, peak))
    runs = []  # [first window, last window]
    for index, (rms, _) in enumerate(levels):
        if dbfs(rms) <= THRESHOLD_DBFS:
            continue
        if runs and (index - runs[-1][1] - 1) * WINDOW_S < MIN_GAP_S:
            runs[-1][1] = index
        else:
            runs.append([index, index])
    found = []
    for first, last in runs:
        stretch = levels[first:last + 1]
        found.append((first * WINDOW_S, (last - first + 1) * WINDOW_S,
                      dbfs(max(p for _, p in stretch)), dbfs(max(r for r, _ in stretch))))
    return found


def main():
    path, expected = sys.argv[1], int(sys.argv[2])
    rate, channels, samples = read(path)
    found = bursts(rate, channels, samples)
    print(f"recording: {len(samples) / channels / rate:.2f} s, {rate} Hz, {channels} channels; "
          f"bursts above {THRESHOLD_DBFS:.0f} dBFS RMS in {WINDOW_S * 1000:.0f} ms windows: "
          f"{len(found)}")
    for number, (start, length, peak, rms) in enumerate(found, 1):
        print(f"  burst {number}: starts at {start:.3f} s, lasts {length * 1000:.0f} ms, "
              f"peak {peak:.1f} dBFS, loudest window {rms:.1f} dBFS RMS")
    failures = []
    if len(found) != expected:
        failures.append(f"{len(found)} bursts, {expected} expected")
    for number, (start, length, peak, _) in enumerate(found, 1):
        if not BELL_LENGTH_S[0] <= length <= BELL_LENGTH_S[1]:
            failures.append(f"burst {number} lasts {length * 1000:.0f} ms, not one bell "
                            f"({BELL_LENGTH_S[0] * 1000:.0f}-{BELL_LENGTH_S[1] * 1000:.0f} ms)")
        if peak < MIN_PEAK_DBFS:
            failures.append(f"burst {number} peaks at {peak:.1f} dBFS, under {MIN_PEAK_DBFS} dBFS")
    for number in range(1, len(found)):
        gap = found[number][0] - (found[number - 1][0] + found[number - 1][1])
        print(f"  silence before burst {number + 1}: {gap * 1000:.0f} ms")
        if found[number][0] - found[number - 1][0] > MAX_START_GAP_S:
            failures.append(f"burst {number + 1} starts more than {MAX_START_GAP_S} s "
                            f"after burst {number}")
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
