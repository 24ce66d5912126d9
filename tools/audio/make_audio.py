#!/usr/bin/env python3
"""Writes Idle Front's music and sounds into content/audio/:

  main_earth.mid   the main theme of the first season: a cheerful camp march
  main_space.mid   the main theme in space: the march on soft synthesizers, slower
  war_earth.mid    the war theme: drums, low strings and brass in a minor key
  war_space.mid    the war theme in space: the same battle on synthesizers
  tap.wav, button.wav, purchase.wav, claim.wav, victory.wav, defeat.wav   the short sounds

The music is General MIDI (the game plays it through a GM soundfont); every piece is a whole
number of bars with nothing after its last beat, so it loops without a gap. The sounds are
small 16-bit mono WAVs made of a few decaying tones. Nothing here is sampled or downloaded:
running the script again writes the same files.

Run from the repository root:  python3 tools/audio/make_audio.py
"""

import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "audio")
PPQ = 480
BAR = 4 * PPQ

# ---------------------------------------------------------------- MIDI


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def track(events, length):
    """events: (tick, bytes); the track ends at `length`, the loop point."""
    events = sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80))
    data = b""
    now = 0
    for tick, msg in events:
        data += vlq(tick - now) + msg
        now = tick
    data += vlq(length - now) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def note(ch, tick, dur, pitch, vel):
    return [(tick, bytes([0x90 | ch, pitch, vel])), (tick + dur, bytes([0x80 | ch, pitch, 0]))]


def program(ch, prog, volume=100):
    return [(0, bytes([0xC0 | ch, prog])), (0, bytes([0xB0 | ch, 7, volume]))]


NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def p(name):
    """'C4', 'F#3', 'Bb4' as a MIDI pitch."""
    base = NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


def line(ch, start, text, vel, transpose=0):
    """A melody written as 'C5:1 E5:0.5 r:0.5 ...' (pitch and beats); returns events and length."""
    events = []
    tick = start
    for word in text.split():
        name, beats = word.split(":")
        dur = int(float(beats) * PPQ)
        if name != "r":
            events += note(ch, tick, int(dur * 0.9), p(name) + transpose, vel)
        tick += dur
    return events, tick - start


def chords(ch, progression, bars_each, vel, octave_shift=0, pattern="hold"):
    """Chords as lists of pitch names, one every `bars_each` bars."""
    events = []
    tick = 0
    for chord in progression:
        pitches = [p(n) + 12 * octave_shift for n in chord]
        span = bars_each * BAR
        if pattern == "hold":
            for q in pitches:
                events += note(ch, tick, span - 10, q, vel)
        else:  # "pulse": eighth notes of the root and fifth
            for k in range(span // (PPQ // 2)):
                q = pitches[0] if k % 2 == 0 else pitches[min(2, len(pitches) - 1)]
                events += note(ch, tick + k * (PPQ // 2), PPQ // 2 - 20, q, vel - (0 if k % 4 == 0 else 15))
        tick += span
    return events, tick


def drums(bars, kind):
    ch = 9
    events = []
    for bar in range(bars):
        t0 = bar * BAR
        if kind == "march":
            for beat in range(4):
                events += note(ch, t0 + beat * PPQ, 60, 36 if beat % 2 == 0 else 38, 90 if beat % 2 == 0 else 70)
            events += note(ch, t0 + 3 * PPQ + PPQ // 2, 60, 38, 55)
        elif kind == "war":
            for k in range(8):
                events += note(ch, t0 + k * (PPQ // 2), 50, 42, 60)
            for beat in (0, 1.5, 2):
                events += note(ch, t0 + int(beat * PPQ), 80, 36, 100)
            for beat in (1, 3):
                events += note(ch, t0 + beat * PPQ, 80, 38, 95)
            if bar % 4 == 3:
                for k in range(4):
                    events += note(ch, t0 + 3 * PPQ + k * (PPQ // 4), 40, 38, 70 + 8 * k)
        else:  # "space": a soft pulse
            events += note(ch, t0, 80, 36, 70)
            events += note(ch, t0 + 2 * PPQ, 80, 36, 60)
            for k in range(4):
                events += note(ch, t0 + k * PPQ + PPQ // 2, 40, 42, 35)
    return events


def song(name, tempo_bpm, parts, bars):
    length = bars * BAR
    tempo = int(60_000_000 / tempo_bpm)
    conductor = [(0, b"\xff\x51\x03" + struct.pack(">I", tempo)[1:]), (0, b"\xff\x58\x04\x04\x02\x18\x08")]
    tracks = [track(conductor, length)] + [track(events, length) for events in parts]
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ) + b"".join(tracks)
    with open(os.path.join(OUT, name), "wb") as out:
        out.write(data)


MARCH = ("C5:1 E5:0.5 G5:0.5 C6:1 G5:1 A5:0.5 G5:0.5 F5:0.5 E5:0.5 D5:2 "
         "E5:1 G5:0.5 E5:0.5 D5:1 C5:1 D5:0.5 E5:0.5 F5:0.5 D5:0.5 G5:2 "
         "C5:1 E5:0.5 G5:0.5 C6:1 G5:1 A5:0.5 C6:0.5 B5:0.5 A5:0.5 G5:2 "
         "F5:1 A5:0.5 F5:0.5 E5:1 G5:1 D5:1 B4:1 C5:2")
MARCH_CHORDS = [["C3", "E3", "G3"], ["F3", "A3", "C4"], ["C3", "E3", "G3"], ["G2", "B2", "D3"],
                ["C3", "E3", "G3"], ["A2", "C3", "E3"], ["F3", "A3", "C4"], ["G2", "B2", "D3"]]
BATTLE = ("A4:1.5 A4:0.5 C5:1 E5:1 D5:1.5 C5:0.5 B4:2 "
          "A4:1.5 A4:0.5 C5:1 F5:1 E5:3 r:1 "
          "F5:1.5 E5:0.5 D5:1 C5:1 B4:1.5 C5:0.5 D5:2 "
          "E5:1 D5:1 C5:1 B4:1 A4:3 r:1")
BATTLE_CHORDS = [["A2", "C3", "E3"], ["G2", "B2", "D3"], ["A2", "C3", "E3"], ["E2", "G#2", "B2"],
                 ["F2", "A2", "C3"], ["G2", "B2", "D3"], ["E2", "G#2", "B2"], ["A2", "C3", "E3"]]


def music():
    # The camp march: trumpet, horns, tuba and drums, 8 bars twice with a higher second time.
    lead1, n1 = line(0, 0, MARCH, 100)
    lead2, _ = line(0, n1, MARCH, 108)
    horns, _ = chords(1, MARCH_CHORDS + MARCH_CHORDS, 1, 70, 1)
    tuba, _ = chords(2, MARCH_CHORDS + MARCH_CHORDS, 1, 90, -1, "pulse")
    song("main_earth.mid", 108,
         [program(0, 56) + lead1 + lead2, program(1, 60, 80) + horns, program(2, 58, 90) + tuba,
          drums(16, "march")], 16)
    # The same march in space: a soft lead over a warm pad and a slow pulse.
    lead1, n1 = line(0, 0, MARCH, 84)
    lead2, _ = line(0, n1, MARCH, 84)
    pad, _ = chords(1, MARCH_CHORDS + MARCH_CHORDS, 1, 60, 1)
    bass, _ = chords(2, MARCH_CHORDS + MARCH_CHORDS, 1, 80, -1, "pulse")
    song("main_space.mid", 92,
         [program(0, 80, 90) + lead1 + lead2, program(1, 88, 80) + pad, program(2, 38, 90) + bass,
          drums(16, "space")], 16)
    # The war: strings and brass in A minor over driving drums.
    lead1, n1 = line(0, 0, BATTLE, 110)
    lead2, _ = line(0, n1, BATTLE, 115, 12)
    strings, _ = chords(1, BATTLE_CHORDS + BATTLE_CHORDS, 1, 80, 1)
    bass, _ = chords(2, BATTLE_CHORDS + BATTLE_CHORDS, 1, 95, -1, "pulse")
    song("war_earth.mid", 138,
         [program(0, 61) + lead1 + lead2, program(1, 48, 85) + strings, program(2, 43, 100) + bass,
          drums(16, "war")], 16)
    # The war in space: a saw lead, a synth brass bed and a synth bass.
    lead1, n1 = line(0, 0, BATTLE, 100)
    lead2, _ = line(0, n1, BATTLE, 105, 12)
    brass, _ = chords(1, BATTLE_CHORDS + BATTLE_CHORDS, 1, 70, 1)
    bass, _ = chords(2, BATTLE_CHORDS + BATTLE_CHORDS, 1, 95, -1, "pulse")
    song("war_space.mid", 132,
         [program(0, 81, 95) + lead1 + lead2, program(1, 62, 80) + brass, program(2, 38, 100) + bass,
          drums(16, "war")], 16)


# ---------------------------------------------------------------- sounds

RATE = 22050


def tones(parts, length):
    """parts: (start s, duration s, frequency Hz, loudness 0-1); each a softly decaying tone."""
    samples = [0.0] * int(length * RATE)
    for start, dur, freq, loud in parts:
        first = int(start * RATE)
        for i in range(int(dur * RATE)):
            t = i / RATE
            env = min(1.0, t / 0.004) * math.exp(-4.0 * t / dur)
            wave = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
            if first + i < len(samples):
                samples[first + i] += loud * env * wave
    peak = max(1e-9, max(abs(s) for s in samples))
    return [s / peak * 0.8 for s in samples]


def wav(name, samples):
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    with open(os.path.join(OUT, name), "wb") as out:
        out.write(header + b"data" + struct.pack("<I", len(data)) + data)


def sounds():
    wav("tap.wav", tones([(0, 0.05, 880, 1.0), (0, 0.03, 1760, 0.4)], 0.06))
    wav("button.wav", tones([(0, 0.06, 660, 1.0), (0.02, 0.05, 990, 0.5)], 0.08))
    wav("purchase.wav", tones([(0, 0.08, 988, 1.0), (0.07, 0.2, 1319, 1.0)], 0.28))
    wav("claim.wav", tones([(0, 0.1, 523, 1), (0.08, 0.1, 659, 1), (0.16, 0.1, 784, 1), (0.24, 0.3, 1047, 1)], 0.55))
    wav("victory.wav", tones([(0, 0.15, 523, 1), (0.15, 0.15, 659, 1), (0.3, 0.15, 784, 1), (0.45, 0.6, 1047, 1),
                              (0.45, 0.6, 784, 0.5)], 1.1))
    wav("defeat.wav", tones([(0, 0.3, 392, 1), (0.3, 0.3, 330, 1), (0.6, 0.7, 262, 1), (0.6, 0.7, 196, 0.6)], 1.35))


def main():
    os.makedirs(OUT, exist_ok=True)
    music()
    sounds()


if __name__ == "__main__":
    main()
