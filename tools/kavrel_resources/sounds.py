"""The sound effects: the hit and the launch."""

import math

from .encoders import SAMPLE_RATE
from .rng import Rng


def white_noise(rng, n):
    return [rng.uniform(-1, 1) for _ in range(n)]


class StateVariableFilter:
    """Trapezoidal state-variable filter; stable at any cutoff."""

    def __init__(self):
        self.ic1 = self.ic2 = 0.0

    def step(self, x, cutoff, q):
        g = math.tan(math.pi * cutoff / SAMPLE_RATE)
        k = 1.0 / q
        a1 = 1.0 / (1 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
        v3 = x - self.ic2
        v1 = a1 * self.ic1 + a2 * v3
        v2 = self.ic2 + a2 * self.ic1 + a3 * v3
        self.ic1 = 2 * v1 - self.ic1
        self.ic2 = 2 * v2 - self.ic2
        return v2, v1  # low-pass, band-pass


def normalise(samples, peak, fade_s=0.015):
    top = max(abs(s) for s in samples)
    out = [s * peak / top for s in samples]
    fade = int(fade_s * SAMPLE_RATE)
    for i in range(fade):
        out[-1 - i] *= i / fade
    return out


def explosion_sound():
    """The hit: noise through a closing low-pass, slammed in and dying away,
    over a falling low thump."""
    n = int(0.35 * SAMPLE_RATE)
    noise = white_noise(Rng(0xB00), n)
    lp = StateVariableFilter()
    out = []
    phase = 0.0
    for i in range(n):
        t = i / SAMPLE_RATE
        attack = 1 - math.exp(-t / 0.0015)
        cutoff = 250 + 4500 * math.exp(-t / 0.05)
        low, _ = lp.step(noise[i], cutoff, 0.8)
        body = low * attack * math.exp(-t / 0.085)
        freq = 42 + 90 * math.exp(-t / 0.035)
        phase += 2 * math.pi * freq / SAMPLE_RATE
        thump = math.sin(phase) * attack * math.exp(-t / 0.09)
        out.append(0.75 * body + 0.6 * thump)
    return normalise(out, 0.85)


def whoosh_sound():
    """The launch: noise through a band-pass that sweeps up and back down,
    swelling in and fading out."""
    n = int(0.25 * SAMPLE_RATE)
    noise = white_noise(Rng(0x5005), n)
    bp = StateVariableFilter()
    out = []
    for i in range(n):
        t = i / SAMPLE_RATE
        sweep = math.sin(math.pi * min(1.0, t / 0.22)) ** 1.5
        cutoff = 500 + 3500 * sweep
        _, band = bp.step(noise[i], cutoff, 2.5)
        env = (t / 0.05) ** 2 if t < 0.05 else math.exp(-(t - 0.05) / 0.06)
        out.append(band * env)
    return normalise(out, 0.7)
