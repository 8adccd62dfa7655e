#!/usr/bin/env python3
"""Makes the program's sound effects (assets/suoni/*.wav): short, friendly,
mono PCM 16-bit at 22050 Hz. Deterministic: the same files on every run.

    si.wav           a bright rising arpeggio (a pair is found)
    no.wav           a soft falling two-note "uh-oh" (not a pair)
    applauso.wav     a short applause: many small claps, then a fanfare chord
    predefinito.wav  a gentle two-tone chime, played in place of a missing sound
"""
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "suoni")


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, volume=0.5, attack=0.01, release=0.08, harmonics=(1.0, 0.3, 0.1)):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        left = seconds - t
        if left < release:
            env *= max(0.0, left / release)
        s = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(volume * env * s / sum(harmonics))
    return out


def glide(f0, f1, seconds, volume=0.5):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = f0 + (f1 - f0) * (i / n)
        phase += 2 * math.pi * f / RATE
        env = min(1.0, t / 0.01) * min(1.0, (seconds - t) / 0.06)
        out.append(volume * env * (math.sin(phase) + 0.25 * math.sin(2 * phase)) / 1.25)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def at(seconds, track):
    return silence(seconds) + track


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 / peak if peak > 0.85 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def si():
    notes = [523.25, 659.25, 783.99, 1046.50]  # C E G C
    return mix(*[at(0.09 * k, tone(f, 0.35 if k == 3 else 0.16, 0.45)) for k, f in enumerate(notes)])


def no():
    return glide(392.0, 370.0, 0.22, 0.45) + silence(0.04) + glide(311.0, 262.0, 0.38, 0.45)


def applauso():
    rnd = random.Random(2005)
    length = 2.2
    track = silence(length)
    for _ in range(260):
        start = rnd.uniform(0.0, length - 0.6) * (0.6 + 0.4 * rnd.random())
        i0 = int(start * RATE)
        dur = int(rnd.uniform(0.012, 0.03) * RATE)
        gain = rnd.uniform(0.15, 0.35)
        cutoff = rnd.uniform(0.2, 0.6)
        last = 0.0
        for j in range(dur):
            noise = rnd.uniform(-1, 1)
            last = last + cutoff * (noise - last)  # a little low-pass: softer claps
            if i0 + j < len(track):
                track[i0 + j] += gain * last * math.exp(-j / (dur / 4))
    # fade the claps out
    for i in range(len(track)):
        t = i / RATE
        if t > length - 0.8:
            track[i] *= max(0.0, (length - t) / 0.8)
    chord = mix(*[tone(f, 0.9, 0.18, release=0.4) for f in (523.25, 659.25, 783.99)])
    return mix(track, at(0.25, chord))


def predefinito():
    return mix(tone(880.0, 0.3, 0.35, release=0.25), at(0.15, tone(659.25, 0.45, 0.35, release=0.35)))


def main():
    os.makedirs(OUT, exist_ok=True)
    write("si.wav", si())
    write("no.wav", no())
    write("applauso.wav", applauso())
    write("predefinito.wav", predefinito())


if __name__ == "__main__":
    main()
