#!/usr/bin/env python3
"""Guards the game's sounds: python3 tools/sounds/check.py [SOUNDS_DIR]

Checks that every file the game asks for is there in the format SDL_mixer is
given (16-bit mono PCM at 22050 Hz), has a sane level, no DC, starts and ends
at silence if it is a one-shot, and joins without a jump if it loops. When
the generator sits beside this script it is also re-run into a scratch
folder, so a change to the generator that wasn't regenerated shows up here.
Exits non-zero on any problem.
"""

import array
import os
import subprocess
import sys
import tempfile
import wave

RATE = 22050
FULL = 32768.0

# name: (shortest, longest) in seconds
ONE_SHOTS = {
    "ButtonClick": (0.03, 0.15),
    "ButtonClick2": (0.06, 0.25),
    "ButtonClick3": (0.04, 0.2),
    "ButtonClick4": (0.15, 0.6),
    "Take": (0.2, 0.8),
    "Win": (0.5, 1.5),
    "GiveCoins": (0.3, 1.0),
    "BuyItem": (0.2, 0.8),
    "TurnPage": (0.2, 0.7),
    "BubbleTap": (0.05, 0.25),
    "Splash": (0.25, 1.0),
    "Typing": (0.02, 0.1),
    "Ad": (0.25, 1.0),
}
LOOPS = {
    "BoilLoop": (4.0, 6.0),
    "TypingLoop": (1.5, 2.5),
    "Ambience": (6.0, 10.0),
    "MusicLoop": (12.0, 20.0),
}
# Loops with a steady bed under them: no stretch of them should fall silent,
# least of all at the joint, where a fade would be heard as a dip every lap.
# (TypingLoop has real gaps between its ticks.)
BEDS = {"BoilLoop", "Ambience", "MusicLoop"}
DIP_WINDOW = 0.01       # seconds
DIP_FLOOR = 0.3         # of the file's median window level

MAX_PEAK = 0.9          # about -1 dBFS: headroom left for the mixer
MIN_PEAK = 0.02         # a nearly silent file means a broken generator
MAX_DC = 0.005
MAX_EDGE = 0.005        # one-shots must start and stop at silence
# A joint may step (or bend) no more than this many times the largest step
# among the samples just either side of it.
JOINT_WINDOW = 16
JOINT_FACTOR = 1.5
# The generator's output may differ in the last bit between maths libraries.
REGEN_TOLERANCE = 2


def read(path):
    """Returns (samples in -1..1, problems with the format)."""
    problems = []
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1:
            problems.append(f"{w.getnchannels()} channels, want mono")
        if w.getsampwidth() != 2:
            problems.append(f"{8 * w.getsampwidth()}-bit, want 16-bit")
        if w.getframerate() != RATE:
            problems.append(f"{w.getframerate()} Hz, want {RATE}")
        if w.getcomptype() != "NONE":
            problems.append(f"compressed ({w.getcomptype()}), want PCM")
        raw = w.readframes(w.getnframes())
    if problems:
        return [], problems
    pcm = array.array("h")
    pcm.frombytes(raw)
    if sys.byteorder == "big":
        pcm.byteswap()
    return [v / FULL for v in pcm], problems


def rms(values):
    return (sum(v * v for v in values) / len(values)) ** 0.5 if values else 0.0


def level_problems(x):
    problems = []
    top = max(abs(v) for v in x)
    if top > MAX_PEAK:
        problems.append(f"peak {top:.3f} leaves no headroom")
    if top < MIN_PEAK:
        problems.append(f"peak {top:.4f}: nearly silent")
    dc = sum(x) / len(x)
    if abs(dc) > MAX_DC:
        problems.append(f"DC offset {dc:+.4f}")
    return problems


def joint_problems(x):
    """The loop's end must run into its start like any two neighbours do:
    the step and the change of slope across the joint are compared with
    those just either side of it, so a loud but smooth onset at the start
    passes and a real discontinuity does not."""
    problems = []
    around = x[-JOINT_WINDOW:] + x[:JOINT_WINDOW]
    steps = [b - a for a, b in zip(around, around[1:])]
    bends = [b - a for a, b in zip(steps, steps[1:])]
    mid = JOINT_WINDOW - 1          # steps[mid] crosses the joint
    step = steps[mid]
    usual = max(abs(v) for i, v in enumerate(steps) if i != mid)
    if abs(step) > JOINT_FACTOR * usual + 2.0 / FULL:
        problems.append(f"joint jumps by {abs(step):.4f} "
                        f"(steps beside it up to {usual:.4f})")
    near = [v for i, v in enumerate(bends) if i not in (mid - 1, mid)]
    usual_bend = max(abs(v) for v in near)
    worst_bend = max(abs(bends[mid - 1]), abs(bends[mid]))
    if worst_bend > JOINT_FACTOR * usual_bend + 2.0 / FULL:
        problems.append(f"joint kinks by {worst_bend:.4f} "
                        f"(bends beside it up to {usual_bend:.4f})")
    return problems


def dip_problems(x):
    w = int(DIP_WINDOW * RATE)
    levels = sorted(rms(x[s:s + w]) for s in range(0, len(x) - w + 1, w))
    median = levels[len(levels) // 2]
    problems = []
    for where, edge in (("end", x[-w:]), ("start", x[:w])):
        if rms(edge) < DIP_FLOOR * median:
            problems.append(f"level dips at the {where} "
                            f"({rms(edge):.4f} against {median:.4f}): faded?")
    return problems


def check_file(path, span, loop, bed=False):
    if not os.path.isfile(path):
        return ["missing"]
    try:
        x, problems = read(path)
    except (wave.Error, EOFError) as e:
        return [f"not a readable WAV: {e}"]
    if problems:
        return problems
    if len(x) < 3:
        return ["empty"]
    seconds = len(x) / RATE
    if not span[0] <= seconds <= span[1]:
        problems.append(f"{seconds:.3f} s, want {span[0]}-{span[1]} s")
    problems += level_problems(x)
    if loop:
        problems += joint_problems(x)
    if bed:
        problems += dip_problems(x)
    elif max(abs(x[0]), abs(x[-1])) > MAX_EDGE:
        problems.append(f"starts at {x[0]:+.4f} / ends at {x[-1]:+.4f}, "
                        "want silence (click)")
    return problems


def regeneration_problems(sounds_dir, names):
    generator = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                             "generate.py")
    if not os.path.isfile(generator):
        return {}
    found = {}
    with tempfile.TemporaryDirectory() as scratch:
        run = subprocess.run([sys.executable, generator, scratch],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return {"generate.py": [f"failed: {run.stderr.strip()[-400:]}"]}
        for name in names:
            fresh_path = os.path.join(scratch, name + ".wav")
            kept_path = os.path.join(sounds_dir, name + ".wav")
            if not os.path.isfile(fresh_path):
                found[name] = ["generator no longer writes it"]
                continue
            if not os.path.isfile(kept_path):
                continue
            fresh, _ = read(fresh_path)
            kept, bad_format = read(kept_path)
            if bad_format:
                continue            # already reported
            if len(fresh) != len(kept):
                found[name] = ["stale: regenerate "
                               f"({len(kept)} samples, generator gives "
                               f"{len(fresh)})"]
                continue
            worst = max((abs(a - b) for a, b in zip(fresh, kept)), default=0)
            if worst * FULL > REGEN_TOLERANCE:
                found[name] = [f"stale: regenerate (off by {worst * FULL:.0f}"
                               " LSB from the generator's output)"]
    return found


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    sounds_dir = argv[1] if len(argv) > 1 else os.path.join(
        here, "..", "..", "assets", "sounds")
    failures = {}
    for names, loop in ((ONE_SHOTS, False), (LOOPS, True)):
        for name, span in names.items():
            problems = check_file(os.path.join(sounds_dir, name + ".wav"),
                                  span, loop, name in BEDS)
            if problems:
                failures[name] = problems
    for name, problems in regeneration_problems(
            sounds_dir, list(ONE_SHOTS) + list(LOOPS)).items():
        failures.setdefault(name, []).extend(problems)
    names = list(ONE_SHOTS) + list(LOOPS)
    for name, problems in sorted(failures.items()):
        for p in problems:
            print(f"FAIL {name}: {p}")
    passed = sum(1 for name in names if name not in failures)
    print(f"sounds: {passed} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
