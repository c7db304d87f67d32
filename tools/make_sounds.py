#!/usr/bin/env python3
"""Writes the sounds of the home (home/utilities/sound/hum.wav and buzz.wav, mono 16-bit)
and the WAV fixtures of the reader's tests (tests/fixtures/sound/). Run from the top of
the tree: python3 tools/make_sounds.py"""
import math
import os
import struct
import wave

RATE = 22050


def tone(path, seconds, partials, rate=RATE, channels=1):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for n in range(int(seconds * rate)):
            t = n / rate
            v = sum(a * math.sin(2 * math.pi * f * t) for f, a in partials)
            frames += struct.pack("<h", int(round(v * 12000))) * channels
        w.writeframes(bytes(frames))


def header(fmt_length=16, fmt_tag=1, channels=1, bits=16, rate=RATE, extra=b"", data_size=None,
           samples=b"\x01\x00\x02\x00", riff=b"RIFF"):
    fmt = struct.pack("<HHIIHH", fmt_tag, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    fmt += b"\x00" * max(0, fmt_length - 16)
    data = b"data" + struct.pack("<I", len(samples) if data_size is None else data_size) + samples
    body = b"WAVE" + b"fmt " + struct.pack("<I", fmt_length) + fmt + extra + data
    return riff + struct.pack("<I", len(body)) + body


def main():
    home = os.path.join("home", "utilities", "sound")
    os.makedirs(home, exist_ok=True)
    tone(os.path.join(home, "hum.wav"), 1.0, [(110, 0.6), (220, 0.3), (330, 0.1)])
    tone(os.path.join(home, "buzz.wav"), 0.5, [(440, 0.5), (880, 0.3), (1320, 0.2)])
    out = os.path.join("tests", "fixtures", "sound")
    os.makedirs(out, exist_ok=True)
    tone(os.path.join(out, "mono44k.wav"), 0.01, [(1000, 1.0)], rate=44100)
    tone(os.path.join(out, "stereo.wav"), 0.01, [(1000, 1.0)], channels=2)
    fixtures = {
        "fmt18.wav": header(fmt_length=18),
        "list_chunk.wav": header(extra=b"LIST" + struct.pack("<I", 4) + b"INFO"),
        "chunk15.wav": header(fmt_length=15),
        "not_riff.wav": header(riff=b"RIFX"),
        "truncated.wav": header(data_size=1000),
    }
    for name, data in fixtures.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
