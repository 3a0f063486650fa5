#!/usr/bin/env python3
"""Synthesises every sound of Cauldron and writes them to assets/sounds/.

Usage: python3 tools/sounds/generate.py [OUTPUT_DIR]

Only Python's standard library is used, and every random choice comes from a
fixed seed, so a run always writes the same bytes. All sounds belong to one
family of timbres - wood, glass, brass and liquid - built from decaying sine
modes, rising-pitch bubble chirps and filtered noise. Nothing is a raw
waveform with harmonics above Nyquist, so nothing aliases.
"""

import math
import os
import random
import struct
import sys
import wave

SR = 22050
# Modes above this are dropped: they would fold back as aliases near Nyquist.
MAX_PARTIAL_HZ = 0.45 * SR
TWO_PI = 2.0 * math.pi

# Every cue is brought to the same loudness, but no peak may pass -3 dBFS.
CEILING_DB = -3.0
CUE_LOUDNESS_DB = -15.0


def n_of(seconds):
    return int(round(seconds * SR))


def zeros(n):
    return [0.0] * n


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def mix_into(dst, src, at=0, gain=1.0, wrap=False):
    """Adds src into dst at sample `at`; with wrap the tail runs on from the
    start, which is how loop events stay seamless across the joint."""
    n = len(dst)
    for i, v in enumerate(src):
        j = at + i
        if wrap:
            j %= n
        elif j >= n:
            break
        if j >= 0:
            dst[j] += v * gain


def scale(x, gain):
    return [v * gain for v in x]


# ---------------------------------------------------------------- sources

def settle(x, seconds=0.008):
    """Eases an event's last few milliseconds to zero, so a ring cut off at
    the event's length doesn't end in a click."""
    n = len(x)
    m = min(n // 4, n_of(seconds))
    for i in range(m):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / m)
    return x


def white(rng, n):
    return [rng.random() * 2.0 - 1.0 for _ in range(n)]


def strike(duration, freq, modes, attack=0.001, bend=0.0, bend_tau=0.004,
           phase_rng=None):
    """A struck body: a sum of exponentially decaying sine modes.

    modes: (frequency ratio, amplitude, decay time constant in seconds).
    bend lifts the pitch at the instant of the hit and lets it settle, the
    way a wooden bar or a coin sounds a touch sharp as it is struck.
    """
    n = n_of(duration)
    out = zeros(n)
    att_n = max(1, n_of(attack))
    for ratio, amp, tau in modes:
        f = freq * ratio
        if f >= MAX_PARTIAL_HZ or amp == 0.0:
            continue
        phase = phase_rng.random() * TWO_PI if phase_rng else 0.0
        decay = math.exp(-1.0 / (tau * SR))
        level = amp
        for i in range(n):
            t = i / SR
            inst = f * (1.0 + bend * math.exp(-t / bend_tau)) if bend else f
            phase += TWO_PI * inst / SR
            a = level
            if i < att_n:
                a *= 0.5 - 0.5 * math.cos(math.pi * i / att_n)
            out[i] += a * math.sin(phase)
            level *= decay
            if level < 1e-5 * amp:
                break
    return settle(out)


def bubble(duration, f0, xi=0.1, damping=None, attack=0.0008, amp=1.0):
    """A bubble's chirp: a damped sine whose pitch climbs as it decays,
    the way a real bubble's resonance rises as it nears the surface."""
    if damping is None:
        damping = 0.043 * f0 + 0.0014 * f0 ** 1.5
    sigma = xi * damping
    n = n_of(duration)
    out = zeros(n)
    att_n = max(1, n_of(attack))
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = f0 * (1.0 + sigma * t)
        if f >= MAX_PARTIAL_HZ:
            break
        phase += TWO_PI * f / SR
        a = amp * math.exp(-damping * t)
        if a < 1e-5 * amp:
            break
        if i < att_n:
            a *= 0.5 - 0.5 * math.cos(math.pi * i / att_n)
        out[i] = a * math.sin(phase)
    return settle(out)


def tone(duration, freq_at, amp_at):
    """A sine whose frequency and amplitude follow functions of time."""
    n = n_of(duration)
    out = zeros(n)
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = freq_at(t)
        phase += TWO_PI * f / SR
        if f < MAX_PARTIAL_HZ:
            out[i] = amp_at(t) * math.sin(phase)
    return settle(out)


# ---------------------------------------------------------------- filters

def svf(x, cutoff, q=0.707, mode="lp"):
    """Zavalishin's trapezoidal state-variable filter. It stays stable and
    smooth while its cutoff moves every sample, which the sweeps rely on.
    cutoff is a number or a per-sample list."""
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = zeros(len(x))
    fixed = not isinstance(cutoff, list)
    if fixed:
        g = math.tan(math.pi * min(cutoff, 0.49 * SR) / SR)
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
    for i, v0 in enumerate(x):
        if not fixed:
            g = math.tan(math.pi * min(cutoff[i], 0.49 * SR) / SR)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "lp":
            out[i] = v2
        elif mode == "bp":
            out[i] = v1 * k  # unity gain at the centre
        else:
            out[i] = v0 - k * v1 - v2
    return out


def onepole(x, cutoff, mode="lp"):
    a = math.exp(-TWO_PI * cutoff / SR)
    y = 0.0
    out = zeros(len(x))
    for i, v in enumerate(x):
        y = (1.0 - a) * v + a * y
        out[i] = y if mode == "lp" else v - y
    return out


def circular(fn, x, *args, **kwargs):
    """Filters a loop as if it had always been looping: the first pass only
    warms the filter's state, so the second pass ends exactly where it
    begins and the joint stays seamless."""
    n = len(x)
    doubled = x + x
    extra = {}
    for key, v in kwargs.items():
        extra[key] = v + v if isinstance(v, list) else v
    args = [a + a if isinstance(a, list) else a for a in args]
    return fn(doubled, *args, **extra)[n:]


# ---------------------------------------------------------------- envelopes

def envelope(n, points):
    """Piecewise-linear envelope through (seconds, level) points."""
    out = zeros(n)
    pts = sorted(points)
    j = 0
    for i in range(n):
        t = i / SR
        while j + 1 < len(pts) and pts[j + 1][0] <= t:
            j += 1
        if j + 1 >= len(pts):
            out[i] = pts[-1][1]
        elif t <= pts[0][0]:
            out[i] = pts[0][1]
        else:
            (t0, l0), (t1, l1) = pts[j], pts[j + 1]
            out[i] = l0 + (l1 - l0) * (t - t0) / (t1 - t0)
    return out


def decay_env(n, tau, attack=0.0):
    att_n = n_of(attack)
    out = zeros(n)
    for i in range(n):
        a = math.exp(-(i / SR) / tau)
        if i < att_n:
            a *= 0.5 - 0.5 * math.cos(math.pi * i / att_n)
        out[i] = a
    return out


def multiply(x, env):
    return [a * b for a, b in zip(x, env)]


def fade(x, fade_in=0.002, fade_out=0.01):
    """Raised-cosine ends so a one-shot starts and stops at silence."""
    x = list(x)
    n = len(x)
    fi = min(n // 2, max(1, n_of(fade_in)))
    fo = min(n // 2, max(1, n_of(fade_out)))
    for i in range(fi):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    x[0] = 0.0
    x[-1] = 0.0
    return x


# ---------------------------------------------------------------- levels

def peak(x):
    return max(abs(v) for v in x)


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x))


def loudness(x):
    """Loudest 50 ms window's RMS: close to how loud a short cue feels, and
    unaffected by how long its quiet tail rings."""
    w = n_of(0.05)
    if len(x) <= w:
        return rms(x)
    hop = n_of(0.005)
    best = 0.0
    for s in range(0, len(x) - w + 1, hop):
        best = max(best, sum(v * v for v in x[s:s + w]))
    return math.sqrt(best / w)


def to_db(v):
    return 20.0 * math.log10(max(v, 1e-12))


def finish_cue(x, loud_db=CUE_LOUDNESS_DB, fade_in=0.0015, fade_out=0.012):
    """One-shot: no DC, silent ends, common loudness under the ceiling."""
    x = onepole(x, 25.0, "hp")
    x = fade(x, fade_in, fade_out)
    gain = min(db_to_gain(loud_db) / loudness(x),
               db_to_gain(CEILING_DB) / peak(x))
    return scale(x, gain)


def finish_loop(x, rms_db):
    """Loop: remove DC (a constant shift keeps the joint intact) and set the
    level by overall RMS, since a loop is heard as a steady bed."""
    mean = sum(x) / len(x)
    x = [v - mean for v in x]
    gain = min(db_to_gain(rms_db) / rms(x), db_to_gain(CEILING_DB) / peak(x))
    return scale(x, gain)


# ---------------------------------------------------------------- timbres

def wood(duration, freq, tau, bright=1.0, bend=0.06):
    """A small wooden block: modes of a free bar, the upper ones dying fast."""
    return strike(duration, freq, [
        (1.0, 1.0, tau),
        (2.57, 0.32 * bright, tau * 0.45),
        (4.43, 0.12 * bright, tau * 0.25),
    ], attack=0.0006, bend=bend)


def glass(duration, freq, tau, bright=1.0, rng=None):
    """A glass vial's ring: sparse inharmonic modes with long decay."""
    return strike(duration, freq, [
        (1.0, 1.0, tau),
        (2.32, 0.38 * bright, tau * 0.6),
        (3.87, 0.16 * bright, tau * 0.35),
        (5.51, 0.06 * bright, tau * 0.2),
    ], attack=0.0005, phase_rng=rng)


def coin(duration, freq, rng, amp=1.0, ring=1.0):
    """A small brass coin: a plate's cluster of close inharmonic modes.
    The slight detuning between neighbours gives the shimmering beat."""
    modes = []
    for ratio, a, tau in ((1.0, 1.0, 0.13), (1.42, 0.55, 0.10),
                          (1.87, 0.42, 0.08), (2.36, 0.26, 0.06),
                          (2.79, 0.14, 0.045)):
        jitter = 1.0 + (rng.random() - 0.5) * 0.02
        modes.append((ratio * jitter, a * amp,
                      tau * ring * (0.8 + 0.4 * rng.random())))
    body = strike(duration, freq, modes, attack=0.0004, bend=0.01,
                  bend_tau=0.002, phase_rng=rng)
    # The contact itself: a tiny bright tick of noise.
    tick_n = n_of(0.004)
    tick = svf(white(rng, tick_n), 5000.0, 0.9, "bp")
    tick = multiply(tick, decay_env(tick_n, 0.0008))
    mix_into(body, tick, 0, 0.25 * amp)
    return body


def marimba(duration, freq, tau):
    """A soft-mallet marimba bar with a faint bell sheen on the octave."""
    return strike(duration, freq, [
        (1.0, 1.0, tau),
        (2.0, 0.10, tau * 0.6),
        (3.93, 0.20, tau * 0.18),
        (9.24, 0.04, tau * 0.05),
    ], attack=0.0025, bend=0.01)


def noise_burst(rng, duration, cutoff, tau, q=0.707, mode="lp", attack=0.0):
    n = n_of(duration)
    x = svf(white(rng, n), cutoff, q, mode)
    return settle(multiply(x, decay_env(n, tau, attack)), 0.002)


# ---------------------------------------------------------------- cues

def button_click():
    """The everyday tap: a soft, low wooden 'tok'."""
    rng = random.Random(101)
    d = 0.06
    x = wood(d, 430.0, 0.013, bright=0.8, bend=0.08)
    mix_into(x, noise_burst(rng, 0.01, 1800.0, 0.0015), 0, 0.35)
    return finish_cue(x, fade_out=0.012)


def not_enough():
    """A refusal: two soft, low wooden knocks, the second a fourth lower, so it
    reads as 'no' without scolding."""
    d = 0.26
    x = zeros(n_of(d))
    mix_into(x, wood(0.11, 262.0, 0.03, bright=0.5, bend=0.04), 0, 1.0)
    mix_into(x, wood(0.14, 196.0, 0.04, bright=0.45, bend=0.04), n_of(0.11), 0.9)
    return finish_cue(x, fade_out=0.02)


def button_click2():
    """Opening something: a brighter double tick with a papery flick, so it
    reads as 'a thing opened' next to the plain tap."""
    rng = random.Random(102)
    d = 0.12
    n = n_of(d)
    x = zeros(n)
    mix_into(x, wood(0.05, 980.0, 0.009, bright=1.2, bend=0.05), 0, 0.7)
    mix_into(x, noise_burst(rng, 0.008, 2600.0, 0.0012), 0, 0.25)
    second = wood(0.07, 1320.0, 0.015, bright=1.1, bend=0.04)
    mix_into(second, glass(0.07, 2640.0, 0.012), 0, 0.18)
    mix_into(x, second, n_of(0.048), 1.0)
    flick_n = n_of(0.05)
    flick = svf(white(rng, flick_n),
                [1800.0 + 2600.0 * i / flick_n for i in range(flick_n)],
                1.2, "bp")
    flick = multiply(flick, envelope(flick_n, [(0.0, 0.0), (0.012, 1.0),
                                               (0.05, 0.0)]))
    mix_into(x, flick, n_of(0.012), 0.10)
    return finish_cue(x, fade_out=0.015)


def button_click3():
    """Picking an inventory entry: a light glassy tick."""
    rng = random.Random(103)
    x = glass(0.08, 2350.0, 0.020, bright=0.9, rng=rng)
    mix_into(x, noise_burst(rng, 0.004, 4000.0, 0.0007, 0.8, "bp"), 0, 0.15)
    return finish_cue(x, fade_out=0.015)


def button_click4():
    """Sending something into the cauldron: an airy whoosh that lands in a
    soft plop."""
    rng = random.Random(104)
    d = 0.30
    n = n_of(d)
    x = zeros(n)
    whoosh_n = n_of(0.2)
    sweep = [500.0 * (5.0 ** (i / whoosh_n)) for i in range(whoosh_n)]
    whoosh = svf(white(rng, whoosh_n), sweep, 1.4, "bp")
    whoosh = multiply(whoosh, envelope(whoosh_n, [
        (0.0, 0.0), (0.12, 1.0), (0.2, 0.0)]))
    mix_into(x, whoosh, 0, 0.45)
    at = n_of(0.165)
    mix_into(x, bubble(0.13, 330.0, xi=0.16), at, 1.0)
    mix_into(x, bubble(0.08, 760.0, xi=0.12), at + n_of(0.035), 0.25)
    mix_into(x, noise_burst(rng, 0.03, 700.0, 0.006), at, 0.2)
    return finish_cue(x, fade_out=0.03)


def take():
    """Bottling a finished brew: a glass clink, then a rising shimmer."""
    rng = random.Random(105)
    d = 0.40
    n = n_of(d)
    x = zeros(n)
    mix_into(x, glass(0.35, 2093.0, 0.11, rng=rng), 0, 0.8)          # C7
    mix_into(x, glass(0.30, 3136.0, 0.07, rng=rng), n_of(0.028), 0.35)  # G7
    # C major pentatonic going up, each grain a soft sine with a quick bloom.
    notes = [1046.5, 1174.7, 1318.5, 1568.0, 1760.0, 2093.0, 2349.3, 2637.0]
    for k, f in enumerate(notes):
        grain = tone(0.16, lambda t, f=f: f * (1.0 + 0.004 * math.sin(
            TWO_PI * 7.0 * t)),
            lambda t: (1.0 - math.exp(-t / 0.006)) * math.exp(-t / 0.05))
        mix_into(x, grain, n_of(0.06 + k * 0.028), 0.28 * (1.0 - 0.05 * k))
    return finish_cue(x, fade_out=0.08)


def win():
    """Something finished: a bright C major arpeggio on a soft marimba."""
    d = 0.95
    n = n_of(d)
    x = zeros(n)
    notes = [(523.25, 0.00, 0.22, 0.80), (659.25, 0.10, 0.22, 0.80),
             (783.99, 0.20, 0.25, 0.85), (1046.5, 0.32, 0.40, 1.00)]
    for f, start, tau, amp in notes:
        length = d - start
        mix_into(x, marimba(length, f, tau), n_of(start), amp)
    # The last note is doubled an octave down, quietly, for warmth.
    mix_into(x, marimba(d - 0.32, 523.25, 0.35), n_of(0.32), 0.35)
    return finish_cue(x, fade_out=0.18)


def give_coins():
    """A little shower of coins clinking together."""
    rng = random.Random(106)
    d = 0.60
    n = n_of(d)
    x = zeros(n)
    times = [0.0, 0.035, 0.07, 0.12, 0.155, 0.21, 0.27, 0.34, 0.41]
    for k, t in enumerate(times):
        t += (rng.random() - 0.5) * 0.01
        f = 2100.0 + 900.0 * rng.random()
        amp = (1.0 - 0.07 * k) * (0.75 + 0.25 * rng.random())
        mix_into(x, coin(d - t, f, rng, amp), n_of(max(0.0, t)), 1.0)
    # Rounds off the top so a handful of coins stays bright but never shrill.
    x = onepole(x, 7000.0)
    return finish_cue(x, fade_out=0.12)


def buy_item():
    """A purchase: two coins clink and drop into a leather pouch."""
    rng = random.Random(107)
    d = 0.40
    n = n_of(d)
    x = zeros(n)
    mix_into(x, coin(0.3, 2350.0, rng, 1.0, ring=0.8), 0, 1.0)
    mix_into(x, coin(0.3, 2780.0, rng, 0.85, ring=0.8), n_of(0.07), 1.0)
    thud_at = n_of(0.17)
    thud = tone(0.15, lambda t: 80.0 + 70.0 * math.exp(-t / 0.02),
                lambda t: math.exp(-t / 0.035))
    mix_into(x, thud, thud_at, 0.9)
    mix_into(x, noise_burst(rng, 0.08, 450.0, 0.018), thud_at, 0.9)
    # The coins settling inside, muffled by the leather.
    rattle = zeros(n_of(0.1))
    for t in (0.0, 0.022, 0.05):
        mix_into(rattle, coin(0.06, 1900.0 + 500.0 * rng.random(), rng, 0.5,
                              ring=0.3), n_of(t))
    mix_into(x, svf(rattle, 1300.0), thud_at + n_of(0.01), 0.5)
    # Muffles the whole thing a little: soft, not a shop till's bell.
    x = onepole(x, 6500.0)
    return finish_cue(x, fade_out=0.08)


def turn_page():
    """A book's page turning: a papery noise sweep that ends in a soft flap."""
    rng = random.Random(108)
    d = 0.35
    n = n_of(d)
    sweep = envelope(n, [(0.0, 900.0), (0.15, 3800.0), (0.35, 1600.0)])
    body = svf(white(rng, n), sweep, 0.9, "bp")
    # Crinkle: sparse random grains riding on the sweep make it sound like
    # paper rather than air.
    crinkle = zeros(n)
    level = 0.0
    for i in range(n):
        if rng.random() < 0.012:
            level = 0.4 + 0.6 * rng.random()
        crinkle[i] = level * (rng.random() * 2.0 - 1.0)
        level *= 0.93
    crinkle = svf(crinkle, 3000.0, 0.8, "bp")
    shape = envelope(n, [(0.0, 0.0), (0.05, 0.35), (0.15, 1.0), (0.24, 0.5),
                         (0.35, 0.0)])
    x = [(b + 0.6 * c) * s for b, c, s in zip(body, crinkle, shape)]
    mix_into(x, noise_burst(rng, 0.06, 500.0, 0.015, attack=0.003),
             n_of(0.24), 0.7)
    x = svf(x, 180.0, 0.707, "hp")
    x = onepole(x, 6000.0)  # paper, not hiss
    return finish_cue(x, fade_out=0.03)


def bubble_tap():
    """A bubble burst under the finger: a small rounded pop. Heard dozens of
    times a minute, so it has no sharp edge and a quick, clean tail."""
    rng = random.Random(109)
    x = bubble(0.12, 620.0, xi=0.22)
    mix_into(x, bubble(0.06, 1240.0, xi=0.1), n_of(0.004), 0.18)
    mix_into(x, noise_burst(rng, 0.006, 2500.0, 0.0008), 0, 0.06)
    return finish_cue(x, CUE_LOUDNESS_DB - 3.0, fade_out=0.02)


def splash():
    """Liquid hitting the brew: a plunk, a falling wash of spray and a
    scatter of bubbles settling."""
    rng = random.Random(110)
    d = 0.50
    n = n_of(d)
    x = zeros(n)
    mix_into(x, bubble(0.2, 240.0, xi=0.2), 0, 1.0)
    spray_n = n_of(0.42)
    cut = [700.0 + 3300.0 * math.exp(-(i / SR) / 0.07) for i in range(spray_n)]
    spray = svf(white(rng, spray_n), cut, 0.9, "lp")
    spray = multiply(spray, envelope(spray_n, [(0.0, 0.0), (0.008, 1.0),
                                               (0.06, 0.55), (0.42, 0.0)]))
    mix_into(x, spray, 0, 0.5)
    slosh = noise_burst(rng, 0.3, 500.0, 0.08, 1.5, "bp", attack=0.02)
    mix_into(x, slosh, n_of(0.01), 0.45)
    for _ in range(14):
        t = 0.02 + 0.36 * rng.random() ** 1.6
        f = 350.0 + 1000.0 * rng.random()
        amp = 0.15 + 0.3 * rng.random()
        mix_into(x, bubble(0.08, f, xi=0.12), n_of(t), amp)
    return finish_cue(x, fade_out=0.08)


def typing():
    """A quill touching paper: a tiny, soft scratch-tick."""
    rng = random.Random(111)
    return finish_cue(typing_tick(rng, 1.0, 1.0), CUE_LOUDNESS_DB - 6.0,
                      fade_in=0.001, fade_out=0.01)


def typing_tick(rng, pitch, scratch):
    x = zeros(n_of(0.04))
    mix_into(x, wood(0.03, 1700.0 * pitch, 0.004, bright=0.7, bend=0.03),
             0, 0.6)
    sn = n_of(0.02)
    s = svf(white(rng, sn), 3800.0 * pitch, 1.1, "bp")
    s = multiply(s, envelope(sn, [(0.0, 0.0), (0.002, 1.0), (0.02, 0.0)]))
    mix_into(x, s, 0, 0.45 * scratch)
    return x


def ad():
    """The golden reward bubble showing up: a warm bell and a cloud of
    twinkles rising above it."""
    rng = random.Random(112)
    d = 0.50
    n = n_of(d)
    x = zeros(n)
    mix_into(x, strike(d, 1046.5, [(1.0, 1.0, 0.25), (2.0, 0.3, 0.15),
                                   (3.0, 0.12, 0.08), (4.2, 0.05, 0.04)],
                       attack=0.002), 0, 0.45)
    penta = [1568.0, 1760.0, 2093.0, 2349.3, 2637.0, 3136.0, 3520.0, 4186.0]
    for k in range(16):
        t = 0.01 + 0.33 * (k / 16.0) + 0.015 * rng.random()
        # Pitches drift upward through the cloud, with some scatter.
        idx = min(len(penta) - 1, int(k / 16.0 * 5 + rng.random() * 3.5))
        f = penta[idx]
        amp = (0.35 + 0.3 * rng.random()) * (1.0 - 0.4 * k / 16.0)
        mix_into(x, glass(0.16, f, 0.05, bright=0.4, rng=rng), n_of(t), amp)
    sweep = tone(d, lambda t: 1200.0 * 2.0 ** (t / 0.35) * (
        1.0 + 0.01 * math.sin(TWO_PI * 9.0 * t)),
        lambda t: math.sin(math.pi * min(t / 0.42, 1.0)) ** 2)
    mix_into(x, sweep, 0, 0.06)
    return finish_cue(x, fade_out=0.1)


# ---------------------------------------------------------------- loops

# Loop events start this far from the joint, so the joint itself lies in the
# plain bed where any break would be plain to see; their tails may still run
# across it, as they wrap round.
JOINT_CLEARANCE = 0.03


def lfo(n, cycles, phase=0.0):
    """A sine that completes a whole number of cycles over the loop."""
    return [math.sin(TWO_PI * cycles * i / n + phase) for i in range(n)]


def boil_loop():
    """The cauldron at a steady boil: random low bloops, now and then a
    quick gurgle of two or three, over a soft simmering hiss and rumble."""
    rng = random.Random(201)
    n = n_of(4.8)
    wobble1, wobble2 = lfo(n, 3, 0.4), lfo(n, 7, 1.9)
    rumble = circular(svf, white(rng, n), 160.0, 0.9, "lp")
    hiss = circular(svf, white(rng, n), 1200.0, 0.6, "bp")
    x = [0.9 * r * (1.0 + 0.25 * a + 0.12 * b) + 0.05 * h * (1.0 + 0.3 * b)
         for r, h, a, b in zip(rumble, hiss, wobble1, wobble2)]

    def bloop(t, f, amp):
        # Damped harder than a free bubble: a long low ring would read as a
        # hum rather than a bloop.
        b = bubble(0.2, f, xi=0.25 + 0.2 * rng.random(),
                   damping=14.0 + 0.04 * f)
        mix_into(x, b, n_of(t), amp, wrap=True)

    t = JOINT_CLEARANCE
    while t < 4.8 - JOINT_CLEARANCE:
        f = 160.0 + 260.0 * rng.random()
        amp = 0.25 + 0.35 * rng.random()
        bloop(t, f, amp)
        if rng.random() < 0.3:
            for _ in range(1 + int(rng.random() * 2.0)):
                t += 0.045 + 0.05 * rng.random()
                bloop(t, f * (1.15 + 0.3 * rng.random()), amp * 0.6)
        t += 0.12 + 0.28 * rng.random()
    # Small, higher bubbles fizzing at the surface, kept well back.
    for _ in range(30):
        bloop(JOINT_CLEARANCE + (4.8 - 2 * JOINT_CLEARANCE) * rng.random(),
              500.0 + 700.0 * rng.random(),
              0.04 + 0.06 * rng.random())
    # Softens the top so minutes of it never turn tiring.
    x = circular(svf, x, 2200.0, 0.6, "lp")
    x = circular(onepole, x, 30.0, "hp")
    return finish_loop(x, -30.0)


def typing_loop():
    """A run of quill ticks at an uneven writing pace."""
    rng = random.Random(202)
    n = n_of(2.0)
    x = zeros(n)
    t = JOINT_CLEARANCE
    while t < 2.0 - JOINT_CLEARANCE - 0.04:
        pitch = 0.85 + 0.3 * rng.random()
        amp = 0.55 + 0.45 * rng.random()
        mix_into(x, typing_tick(rng, pitch, 0.6 + 0.8 * rng.random()),
                 n_of(t), amp, wrap=True)
        t += 0.06 + 0.1 * rng.random()
        if rng.random() < 0.12:
            t += 0.12 + 0.1 * rng.random()   # a pause between words
    x = circular(onepole, x, 25.0, "hp")
    return finish_loop(x, -30.0)


def ambience():
    """The workshop at night: a low fire crackling, wind far outside."""
    rng = random.Random(203)
    seconds = 8.0
    n = n_of(seconds)
    # Wind: band-passed noise whose centre and level drift slowly.
    centre = [420.0 + 180.0 * a + 60.0 * b
              for a, b in zip(lfo(n, 1, 0.3), lfo(n, 3, 2.2))]
    wind = circular(svf, white(rng, n), centre, 1.6, "bp")
    gust = [0.6 + 0.3 * a + 0.1 * b
            for a, b in zip(lfo(n, 1, 2.0), lfo(n, 2, 0.7))]
    x = [w * g * 0.5 for w, g in zip(wind, gust)]
    # The fire's breath: a deep, gently swelling roar.
    roar = circular(svf, white(rng, n), 220.0, 0.7, "lp")
    sway = lfo(n, 5, 1.1)
    for i in range(n):
        x[i] += roar[i] * 0.35 * (1.0 + 0.2 * sway[i])
    # Crackles: short bright snaps, mostly tiny with the odd larger pop.
    t = JOINT_CLEARANCE
    while t < seconds - JOINT_CLEARANCE:
        size = rng.random() ** 3
        length = 0.004 + 0.01 * size
        cn = n_of(length)
        snap = svf(white(rng, cn), 1500.0 + 3000.0 * rng.random(), 0.9, "bp")
        snap = settle(multiply(snap, decay_env(cn, length * 0.3)), 0.001)
        mix_into(x, snap, n_of(t), 0.15 + 1.1 * size, wrap=True)
        t += -math.log(1.0 - rng.random()) / 7.0
    x = circular(onepole, x, 5500.0)
    x = circular(onepole, x, 30.0, "hp")
    return finish_loop(x, -34.0)


def music_loop():
    """A gentle night tune: a slow A minor - F - C - G round on a soft
    marimba over a quiet sine pad, sixteen seconds a lap. Notes that ring past
    the end wrap round to the start, so the lap joins without a seam."""
    rng = random.Random(204)
    seconds = 16.0
    n = n_of(seconds)
    x = zeros(n)
    bar = seconds / 4.0
    # Each chord: the pad's three notes and the arpeggio over them (Hz).
    chords = [
        ([110.00, 164.81, 220.00], [220.00, 261.63, 329.63, 440.00, 329.63, 261.63, 329.63, 392.00]),
        ([87.31, 130.81, 174.61], [174.61, 220.00, 261.63, 349.23, 261.63, 220.00, 261.63, 329.63]),
        ([130.81, 196.00, 261.63], [196.00, 261.63, 329.63, 392.00, 329.63, 261.63, 329.63, 293.66]),
        ([98.00, 146.83, 196.00], [196.00, 246.94, 293.66, 392.00, 293.66, 246.94, 293.66, 329.63]),
    ]
    step = bar / 8.0
    for k, (pad, notes) in enumerate(chords):
        start = k * bar
        # The pad swells in and out over its bar, overlapping its neighbours.
        length = bar * 1.5
        pn = n_of(length)
        env = envelope(pn, [(0.0, 0.0), (length * 0.35, 1.0), (length, 0.0)])
        for j, f in enumerate(pad):
            voice = [math.sin(TWO_PI * f * i / SR) * 0.12 / (1 + j * 0.4)
                     for i in range(pn)]
            mix_into(x, multiply(voice, env), n_of(start - bar * 0.25), wrap=True)
        for j, f in enumerate(notes):
            at = start + j * step + rng.uniform(-0.01, 0.01)
            soft = 0.55 if j % 2 else 0.8
            note = marimba(1.6, f, 0.55)
            mix_into(x, settle(note), n_of(max(at, 0.0)), soft, wrap=True)
    x = circular(onepole, x, 3200.0)
    x = circular(onepole, x, 40.0, "hp")
    return finish_loop(x, -28.0)


# ---------------------------------------------------------------- output

CUES = {
    "ButtonClick": button_click,
    "ButtonClick2": button_click2,
    "ButtonClick3": button_click3,
    "ButtonClick4": button_click4,
    "Take": take,
    "Win": win,
    "GiveCoins": give_coins,
    "BuyItem": buy_item,
    "TurnPage": turn_page,
    "BubbleTap": bubble_tap,
    "Splash": splash,
    "Typing": typing,
    "Ad": ad,
    "NotEnough": not_enough,
}

LOOPS = {
    "BoilLoop": boil_loop,
    "TypingLoop": typing_loop,
    "Ambience": ambience,
    "MusicLoop": music_loop,
}


def write_wav(path, x):
    frames = bytearray()
    for v in x:
        s = int(round(v * 32767.0))
        frames += struct.pack("<h", max(-32767, min(32767, s)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(
        here, "..", "..", "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    print(f"{'file':<18}{'sec':>7}{'peak dB':>9}{'rms dB':>8}{'loud dB':>9}")
    for name, make in list(CUES.items()) + list(LOOPS.items()):
        x = make()
        write_wav(os.path.join(out_dir, name + ".wav"), x)
        print(f"{name + '.wav':<18}{len(x) / SR:>7.3f}{to_db(peak(x)):>9.1f}"
              f"{to_db(rms(x)):>8.1f}{to_db(loudness(x)):>9.1f}")


if __name__ == "__main__":
    main(sys.argv)
