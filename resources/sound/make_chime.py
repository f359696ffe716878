#!/usr/bin/env python3
"""Writes resources/chime.wav, the timer's notice chime: a soft two-tone bell (E5, then C5),
0.9 s, 22050 Hz, 16-bit mono. Standard library only, so anyone can rebuild it:
    python3 resources/sound/make_chime.py
"""
import math
import os
import struct
import wave

RATE = 22050
LENGTH = 0.9  # seconds
# (start in seconds, fundamental in Hz)
STRIKES = [(0.0, 659.25), (0.28, 523.25)]
# A bell's partials: (ratio to the fundamental, loudness, decay per second)
PARTIALS = [(1.0, 1.0, 5.0), (2.0, 0.35, 9.0), (3.01, 0.12, 14.0), (4.17, 0.05, 20.0)]
PEAK = 0.55  # of full scale, leaves room for the two strikes overlapping


def sample(t):
    value = 0.0
    for start, pitch in STRIKES:
        dt = t - start
        if dt < 0:
            continue
        attack = min(1.0, dt / 0.004)  # a 4 ms attack, so the strike does not click
        for ratio, loudness, decay in PARTIALS:
            value += attack * loudness * math.exp(-decay * dt) * math.sin(2 * math.pi * pitch * ratio * dt)
    return value


def main():
    count = int(RATE * LENGTH)
    raw = [sample(i / RATE) for i in range(count)]
    # The last 50 ms fade to silence, so the end does not click either.
    fade = int(RATE * 0.05)
    for i in range(fade):
        raw[count - fade + i] *= 1.0 - i / fade
    scale = PEAK * 32767 / max(abs(v) for v in raw)
    frames = b"".join(struct.pack("<h", int(round(v * scale))) for v in raw)
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "chime.wav")
    with wave.open(target, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == "__main__":
    main()
