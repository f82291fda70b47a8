#!/usr/bin/env python3
"""Writes source/library/ExpansionRecords.cpp and prints a starting gain per sound.

The expansion family is 216 complete sounds. Writing each by hand would take days and drift from the
family rules, so they are designed here by rule and written out as a plain constant table:

- the sub-family (the name's prefix) fixes the routes, envelope shape and the traits every sound of it
  shares;
- the material word of the name sets the brightness and how metallic the sound is (table choice, scan,
  sync, modulation ratios);
- the object word sets the articulation: weight (sub, fold), thinness (upper ratios), motion (LFO depths
  and rates) and snap (envelope speed and depth);
- the catalogue's tags for the row switch on what they promise (a "Fold" row folds, an "FM" row uses FM,
  a "Ring" row rings);
- a generator seeded by the name spreads the remaining values so that no two sounds coincide.

Two sounds are fixed exactly ("LOW - Flint Tesk" and "CHOP - Amber Needle"). The script checks every
family rule before it writes anything. Run it from the repository root:

    python3 tools/library/make_expansion_records.py > /tmp/expansion-gains.txt
"""

import math
import random
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "source" / "library" / "ExpansionRecords.cpp"

# ---------------------------------------------------------------------------------------------------------
# Parameter table (read from the source so ids and defaults never drift)

spec_rows = re.findall(r'\{ "(\w+)", "[^"]*", ([-\d.f/ ]+), ([-\d.f/ ]+), ([-\d.f/ ]+) \}, // (\d+)',
                       (ROOT / "source" / "processor" / "ParameterTable.cpp").read_text())


def number(text):
    text = text.strip().replace("f", "")
    if "/" in text:
        a, b = text.split("/")
        return float(a) / float(b)
    return float(text)


PARAMS = {r[0]: (int(r[4]), number(r[1]), number(r[2]), number(r[3])) for r in spec_rows}
assert len(PARAMS) == 343


def default(pid):
    return PARAMS[pid][3]


# ---------------------------------------------------------------------------------------------------------
# Names, sub-families and catalogue tags

NAMES = """LOW - Flint Tesk|LOW - Glass Wire|LOW - Graphite Comb|LOW - Lava Bloom|LOW - Mercury Filament|LOW - Opal Needle|DROP - Cobalt Tesk|DROP - Ferro Hinge|DROP - Flint Orbit|DROP - Frost Spiral|DROP - Jade Valve|DROP - Lava Column|DROP - Neon Shell|DROP - Nickel Arc|DROP - Obsidian Engine|DROP - Onyx Lattice|DROP - Pearl Thread|DROP - Quartz Coil|DROP - Rust Furnace|DROP - Slate Shard|DROP - Steel Anchor|DROP - Sulfur Current|REESE - Amber Comb|REESE - Ferro Lens|REESE - Jade Arc|REESE - Slate Spring|PULSE - Cobalt Rail|PULSE - Copper Valve|PULSE - Neon Anchor|PULSE - Steel Comb|FOLD - Ferro Pulse|FOLD - Mercury Prism|FOLD - Saffron Spiral|FOLD - Zinc Column|SYNC - Cobalt Thread|SYNC - Neon Comb|SYNC - Nickel Hinge|SYNC - Umber Arc|VOWEL - Cobalt Anchor|VOWEL - Copper Current|VOWEL - Ember Prism|VOWEL - Ferro Spring|VOWEL - Ivory Comb|VOWEL - Jade Hinge|VOWEL - Nickel Lens|VOWEL - Opal Column|VOWEL - Steel Lattice|THROAT - Basalt Spring|THROAT - Ember Reed|THROAT - Nickel Needle|THROAT - Obsidian Shell|THROAT - Quartz Pulse|TZFM - Basalt Wire|TZFM - Cobalt Comb|TZFM - Ember Spiral|TZFM - Glass Rail|TZFM - Graphite Valve|TZFM - Indigo Column|TZFM - Ivory Halo|TZFM - Jade Needle|TZFM - Nickel Pulse|TZFM - Obsidian Thread|TZFM - Steel Prism|TZFM - Sulfur Spring|TZFM - Umber Flare|METAL - Crystal Rail|METAL - Ember Valve|METAL - Ferro Column|METAL - Flint Halo|METAL - Glass Shell|METAL - Ivory Lattice|METAL - Jade Pulse|METAL - Obsidian Anchor|METAL - Quartz Spring|ROBOT - Amber Valve|ROBOT - Cobalt Halo|ROBOT - Copper Needle|ROBOT - Ember Arc|ROBOT - Glass Thread|ROBOT - Graphite Coil|ROBOT - Lava Anchor|ROBOT - Quartz Wire|ROBOT - Umber Lens|DIGITAL - Amber Arc|DIGITAL - Crystal Thread|DIGITAL - Flint Loop|DIGITAL - Frost Shard|DIGITAL - Pearl Spiral|SLIDE - Ember Current|SLIDE - Frost Spring|SLIDE - Graphite Flare|SLIDE - Jade Wire|KNOCK - Basalt Hive|KNOCK - Ember Flare|KNOCK - Flint Reed|KNOCK - Glass Comb|KNOCK - Graphite Hinge|KNOCK - Mercury Lens|KNOCK - Neon Valve|KNOCK - Onyx Needle|KNOCK - Opal Shell|KNOCK - Pearl Arc|KNOCK - Rust Lattice|KNOCK - Saffron Pulse|KNOCK - Slate Thread|KNOCK - Sulfur Furnace|GRAIN - Amber Flare|GRAIN - Copper Wire|GRAIN - Crystal Comb|GRAIN - Ferro Orbit|GRAIN - Jade Column|GRAIN - Lava Halo|GRAIN - Mercury Needle|GRAIN - Obsidian Lattice|GRAIN - Opal Thread|GRAIN - Pearl Coil|GRAIN - Rust Loop|GRAIN - Slate Anchor|GRAIN - Sulfur Hive|GRAIN - Tin Prism|GRAIN - Umber Spring|DRONE - Amber Hinge|DRONE - Cobalt Spiral|DRONE - Ferro Rail|DRONE - Flint Valve|DRONE - Frost Column|DRONE - Glass Halo|DRONE - Lava Lattice|DRONE - Mercury Pulse|DRONE - Mica Thread|DRONE - Neon Coil|DRONE - Nickel Furnace|DRONE - Onyx Shard|DRONE - Pearl Current|DRONE - Saffron Spring|DRONE - Sulfur Tesk|DRONE - Tin Reed|STEP - Basalt Rail|STEP - Ember Needle|STEP - Neon Current|STEP - Sulfur Orbit|CHOP - Amber Needle|CHOP - Ember Pulse|CHOP - Flint Coil|CHOP - Glass Loop|CHOP - Indigo Anchor|CHOP - Ivory Current|CHOP - Lava Prism|CHOP - Mercury Spring|CHOP - Mica Circuit|CHOP - Neon Flare|CHOP - Obsidian Reed|CHOP - Pearl Hinge|CHOP - Saffron Bloom|CHOP - Steel Lens|CHOP - Tin Valve|CHOP - Zinc Halo|MORPH - Cobalt Coil|MORPH - Ember Shard|MORPH - Neon Hinge|MORPH - Onyx Bloom|MORPH - Quartz Rail|MORPH - Saffron Column|MORPH - Steel Needle|ODD - Amber Shard|ODD - Cobalt Current|ODD - Crystal Prism|ODD - Ember Spring|ODD - Frost Tesk|ODD - Glass Reed|ODD - Neon Lens|ODD - Quartz Shell|ODD - Rust Arc|ODD - Zinc Loop|LEAD - Mica Halo|LEAD - Neon Needle|LEAD - Obsidian Arc|LEAD - Pearl Pulse|KEY - Amber Wire|KEY - Basalt Comb|KEY - Cobalt Hinge|KEY - Ember Bloom|KEY - Glass Valve|KEY - Graphite Column|KEY - Jade Shell|KEY - Mica Lattice|KEY - Nickel Thread|KEY - Opal Loop|KEY - Saffron Hive|KEY - Sulfur Circuit|PLUCK - Frost Shell|PLUCK - Graphite Engine|PLUCK - Ivory Pulse|PLUCK - Mica Loop|PLUCK - Nickel Anchor|PLUCK - Opal Prism|PLUCK - Saffron Tesk|PLUCK - Slate Reed|PLUCK - Steel Wire|PLUCK - Sulfur Comb|PAD - Basalt Halo|PAD - Cobalt Needle|PAD - Ferro Lattice|PAD - Glass Coil|PAD - Indigo Loop|PAD - Ivory Shard|PAD - Lava Current|PAD - Mica Prism|PAD - Neon Spring|PAD - Nickel Circuit|PAD - Onyx Tesk|PAD - Quartz Comb|PAD - Rust Hinge|PAD - Slate Spiral|PAD - Steel Bloom|PAD - Sulfur Filament""".split("|")
assert len(NAMES) == 216

# prefix, category, sentence
SUBFAMILIES = {
    "LOW": ("Expansion / Low Bass", "Low harmonic foundation with pitch and body articulation."),
    "DROP": ("Expansion / 808", "Pitch-envelope bass with an independently shaped impact."),
    "REESE": ("Expansion / Reese", "Two detuned oscillators create beating and interference."),
    "PULSE": ("Expansion / Pulse", "Hollow pulse spectra with asymmetric phase shaping."),
    "FOLD": ("Expansion / Fold", "Wavefolding creates the body; modulation changes its harmonic structure."),
    "SYNC": ("Expansion / Sync", "A changing oscillator sync ratio creates a resonant tearing tone."),
    "VOWEL": ("Expansion / Vowel", "Moving narrow formants create vowel-like motion."),
    "THROAT": ("Expansion / Vowel", "Odd-harmonic formants and phase remapping give a nasal rasp."),
    "TZFM": ("Expansion / FM", "Through-zero linear FM with a deliberately chosen modulator ratio."),
    "METAL": ("Expansion / FM", "Phase modulation and sparse spectra form a metallic bass."),
    "ROBOT": ("Expansion / Ring", "Ring interaction shifts energy into sidebands."),
    "DIGITAL": ("Expansion / Digital", "Comb and sparse partials create a digital oscillator character."),
    "SLIDE": ("Expansion / Glide", "Overlap notes for legato slides; short envelopes articulate the attack."),
    "KNOCK": ("Expansion / Plucked Bass", "Short hollow or woody attack; separate notes for the clearest articulation."),
    "GRAIN": ("Expansion / Noise", "Pitched body and modulated noise form a grainy bass texture."),
    "DRONE": ("Expansion / Drones", "Slow oscillator and modulation changes; hold notes for several seconds."),
    "STEP": ("Expansion / Pitch Sequence", "Hold a root note for a quantized pitch sequence."),
    "CHOP": ("Expansion / Gate Sequence", "Hold a note for an uneven amplitude pattern."),
    "MORPH": ("Expansion / Morph Sequence", "The sequencer reshapes the oscillators rather than generating MIDI notes."),
    "ODD": ("Expansion / Odd Rhythm", "An odd-length sequence runs against a separate LFO clock."),
    "LEAD": ("Expansion / Leads", "Melodic mono voice; overlap notes for slides and move the macros."),
    "KEY": ("Expansion / Keys", "Velocity-sensitive harmonic strike with a sustained body."),
    "PLUCK": ("Expansion / Plucks", "Bright plucked voice; higher registers reveal the attack partials."),
    "PAD": ("Expansion / Pads", "Slow polyphonic voice; leave space for its attack and release."),
}


def index_set(text):
    out = set()
    for part in text.split(","):
        part = part.strip()
        if "-" in part:
            a, b = part.split("-")
            out.update(range(int(a), int(b) + 1))
        else:
            out.add(int(part))
    return out


FOLD_TAG = index_set("2, 5, 8, 13, 17, 19-20, 22, 30, 43, 53, 77, 79-80, 82, 85, 87-101, 103, 105-106, 116-121, 123-125, "
                     "130-132, 151-156, 158-159, 169-173, 175-204, 206, 223-224, 226-229, 231-246, 248-251, 253-259, 276-285")
RING_TAG = index_set("154-158, 160-168")
FM_TAG = index_set("138-150")

MACRO1_WORDS = {0: "position", 1: "bend", 2: "asymmetry", 3: "sync", 4: "fold", 5: "phase"}
MACRO2_WORDS = {6: "B position", 11: "B phase", 12: "PM", 13: "FM", 14: "ring"}

# Material word: (brightness 0-1, metal 0-1)
MATERIALS = {
    "Amber": (0.40, 0.10), "Basalt": (0.15, 0.40), "Cobalt": (0.50, 0.70), "Copper": (0.50, 0.70),
    "Crystal": (0.90, 0.35), "Ember": (0.45, 0.20), "Ferro": (0.40, 0.80), "Flint": (0.60, 0.30),
    "Frost": (0.80, 0.20), "Glass": (0.85, 0.20), "Graphite": (0.30, 0.20), "Indigo": (0.30, 0.30),
    "Ivory": (0.70, 0.10), "Jade": (0.50, 0.20), "Lava": (0.35, 0.10), "Mercury": (0.55, 0.50),
    "Mica": (0.80, 0.30), "Neon": (0.90, 0.30), "Nickel": (0.60, 0.80), "Obsidian": (0.15, 0.30),
    "Onyx": (0.20, 0.30), "Opal": (0.70, 0.10), "Pearl": (0.65, 0.10), "Quartz": (0.80, 0.40),
    "Rust": (0.40, 0.60), "Saffron": (0.55, 0.10), "Slate": (0.25, 0.30), "Steel": (0.65, 0.90),
    "Sulfur": (0.45, 0.50), "Tin": (0.75, 0.70), "Umber": (0.20, 0.20), "Zinc": (0.60, 0.75),
}

# Object word: (weight -1..1, motion 0-1, snap 0-1)
OBJECTS = {
    "Anchor": (1.0, 0.2, 0.3), "Arc": (0.0, 0.4, 0.8), "Bloom": (0.2, 0.8, 0.0), "Circuit": (-0.2, 0.6, 0.6),
    "Coil": (0.3, 0.5, 0.4), "Column": (0.8, 0.2, 0.2), "Comb": (-0.2, 0.3, 0.5), "Current": (0.2, 0.9, 0.2),
    "Engine": (0.7, 0.6, 0.4), "Filament": (-0.8, 0.3, 0.4), "Flare": (0.0, 0.4, 0.9), "Furnace": (0.8, 0.5, 0.3),
    "Halo": (-0.3, 0.7, 0.1), "Hinge": (0.1, 0.2, 0.9), "Hive": (0.0, 0.7, 0.5), "Lattice": (-0.1, 0.4, 0.4),
    "Lens": (-0.2, 0.3, 0.5), "Loop": (0.0, 0.9, 0.3), "Needle": (-0.9, 0.2, 0.8), "Orbit": (0.2, 0.9, 0.2),
    "Prism": (-0.3, 0.5, 0.5), "Pulse": (0.2, 0.5, 0.6), "Rail": (0.1, 0.1, 0.6), "Reed": (0.0, 0.4, 0.3),
    "Shard": (-0.6, 0.3, 0.9), "Shell": (0.0, 0.2, 0.5), "Spiral": (0.0, 1.0, 0.3), "Spring": (0.0, 0.5, 0.8),
    "Tesk": (0.4, 0.4, 0.4), "Thread": (-0.7, 0.4, 0.3), "Valve": (0.3, 0.3, 0.6), "Wire": (-0.8, 0.2, 0.6),
}

# Starting output gain by sub-family (dB); the loudness tool measures the real ones.
BASE_GAIN = {
    "LOW": -11.0, "DROP": -9.5, "REESE": -12.5, "PULSE": -12.0, "FOLD": -13.5, "SYNC": -13.0, "VOWEL": -11.5,
    "THROAT": -12.0, "TZFM": -12.5, "METAL": -12.5, "ROBOT": -12.0, "DIGITAL": -12.5, "SLIDE": -11.0,
    "KNOCK": -9.0, "GRAIN": -12.0, "DRONE": -11.5, "STEP": -11.0, "CHOP": -10.0, "MORPH": -12.0, "ODD": -11.0,
    "LEAD": -12.0, "KEY": -11.0, "PLUCK": -10.0, "PAD": -11.5,
}


def r6(x):
    return round(x, 6)


class Design:
    def __init__(self, index, name):
        self.index = index
        self.name = name
        self.prefix, rest = name.split(" - ")
        self.material, self.obj = rest.split(" ")
        self.bright, self.metal = MATERIALS[self.material]
        self.weight, self.motion, self.snap = OBJECTS[self.obj]
        self.rng = random.Random("expansion:" + name)
        self.values = {}
        self.waveA = 0
        self.waveB = 0
        self.sequence = [0.0] * 32
        self.shapes = []
        self.gain = 0.0

    def u(self, lo, hi, t=None):
        """A value in [lo, hi]: placed by t (0-1) when given, with a little jitter, else at random."""
        if t is None:
            t = self.rng.random()
        else:
            t = min(1.0, max(0.0, t + self.rng.uniform(-0.12, 0.12)))
        return r6(lo + (hi - lo) * t)

    def set(self, pid, value):
        assert pid in PARAMS, pid
        self.values[pid] = float(value)

    def route(self, slot, source=None, destination=None, depth=None):
        if source is not None:
            self.set(f"src{slot}", source)
        if destination is not None:
            self.set(f"dst{slot}", destination)
        if depth is not None:
            self.set(f"depth{slot}", depth)

    def pick(self, options, t=None):
        if t is None:
            return self.rng.choice(options)
        i = int(min(len(options) - 1, max(0, round(t * (len(options) - 1) + self.rng.uniform(-0.6, 0.6)))))
        return options[i]


# ---------------------------------------------------------------------------------------------------------
# Shared parts of every design


def common(d):
    """Envelope defaults, LFO rates, and the performance route scheme shared by the whole family."""
    rng = d.rng
    d.set("lfoRate", 0.13)
    d.set("lfo2Rate", d.u(0.2, 1.6, d.motion))
    d.set("lfo3Rate", d.u(0.8, 6.2))
    d.set("modDecay", d.u(0.06, 0.5, 1.0 - d.snap))
    d.set("mod2Decay", d.u(0.015, 0.18, 1.0 - d.snap))
    # Wheel: fold, phase distortion or phase modulation; pressure: scan, sync or FM.
    d.route(7, 9, d.pick([4, 5, 12], d.metal), d.u(0.08, 0.32))
    d.route(8, 10, d.pick([0, 3, 13], d.bright * 0.5 + d.metal * 0.5), d.u(0.08, 0.32))
    d.route(11, 11, rng.randrange(6), d.u(0.08, 0.32))
    d.route(12, 12, rng.choice([6, 11, 12, 13, 14]), d.u(0.08, 0.32))


def body(d, sub_lo=0.08, sub_hi=0.32):
    d.set("aLevel", d.u(0.6, 0.78))
    d.set("sub", d.u(sub_lo, sub_hi, 0.5 + 0.5 * d.weight))
    d.set("aScan", d.u(0.05, 0.6, d.bright))


def fold_if_tagged(d, lo=0.15, hi=1.4):
    if d.index in FOLD_TAG:
        d.set("aFold", d.u(lo, hi, 0.5 + 0.5 * d.weight))


def envelope(d, attack=None, decay=None, sustain=None, release=None):
    for pid, rangeOrValue, t in (("attack", attack, 1.0 - d.snap), ("decay", decay, 1.0 - d.snap),
                                 ("sustain", sustain, d.weight * 0.5 + 0.5), ("release", release, d.motion)):
        if rangeOrValue is None:
            continue
        if isinstance(rangeOrValue, tuple):
            d.set(pid, d.u(rangeOrValue[0], rangeOrValue[1], t))
        else:
            d.set(pid, rangeOrValue)


def upper_ratio(d):
    """Modulator semitones for B: thin objects and bright materials reach higher."""
    if d.metal > 0.6:
        return d.pick([13.0, 18.0, 6.0, 23.0, -11.0, 17.0])
    return d.pick([-12.0, 0.0, 7.0, 12.0, 19.0, 24.0], 0.5 + 0.5 * d.bright - 0.3 * d.weight)


# ---------------------------------------------------------------------------------------------------------
# Sub-families


def low(d):
    d.waveA = d.pick([0, 15, 1, 9, 5, 4], d.bright)
    body(d, 0.1, 0.3)
    d.set("aScan", d.u(0.05, 0.45, d.bright))
    d.set("aBend", d.u(-0.3, 0.3))
    d.set("aPD", d.u(0.0, 0.25))
    envelope(d, (0.003, 0.015), (0.4, 1.2), (0.4, 0.85), (0.1, 0.3))
    d.route(2, None, 15, d.u(0.025, 0.12, d.snap))
    fold_if_tagged(d, 0.1, 1.1)


def drop(d):
    d.waveA = d.pick([0, 15, 1], d.bright)
    body(d, 0.2, 0.45)
    d.set("aScan", d.u(0.0, 0.25, d.bright))
    envelope(d, 0.001, (0.4, 1.4), (0.0, 0.3), (0.15, 0.5))
    d.set("modDecay", d.u(0.04, 0.16, 1.0 - d.snap))
    d.route(2, None, 15, d.u(0.14, 0.62, d.snap))
    d.route(4, 14, 4, d.u(0.04, 0.2, d.snap))
    if d.index in FOLD_TAG:
        d.set("aFold", d.u(0.1, 0.8, 0.5 + 0.5 * d.weight))


def reese(d):
    d.waveA = d.pick([0, 4], d.bright)
    d.waveB = d.waveA
    saw = 0.666667 if d.waveA == 0 else d.u(0.5, 0.8)
    d.set("aScan", saw)
    d.set("bScan", saw)
    d.set("aLevel", 0.45)
    d.set("bLevel", d.u(0.4, 0.5))
    d.set("sub", d.u(0.15, 0.3, 0.5 + 0.5 * d.weight))
    d.set("aTune", -d.u(0.07, 0.35, d.motion))
    d.set("bTune", d.u(0.19, 0.40, d.motion))
    envelope(d, (0.005, 0.02), None, 1.0, (0.15, 0.35))
    d.set("lfo2Rate", d.u(0.1, 0.45, d.motion))
    d.route(3, 5, d.pick([0, 6]), d.u(0.03, 0.1))


def pulse(d):
    d.waveA = d.pick([7, 0], 1.0 - d.metal)
    body(d, 0.15, 0.3)
    if d.waveA == 0:
        d.set("aScan", d.u(0.85, 1.0))
    d.set("aSync", d.u(1.49, 1.76))
    envelope(d, (0.003, 0.01), (0.2, 0.6), (0.55, 0.85), (0.08, 0.2))
    d.set("lfoRate", d.u(0.2, 1.5, d.motion))
    d.route(1, None, 2, d.u(0.05, 0.2, d.motion))
    d.route(2, None, 0, -d.u(0.05, 0.25, d.snap))
    fold_if_tagged(d)


def fold(d):
    d.waveA = d.pick([0, 15, 1, 4], d.bright)
    body(d, 0.1, 0.3)
    d.set("aScan", d.u(0.0, 0.4, d.bright))
    d.set("aFold", d.u(3.4, 5.4, 0.5 + 0.5 * d.weight))
    d.set("aAsym", d.u(-0.3, 0.3))
    envelope(d, (0.003, 0.012), (0.25, 0.7), (0.55, 0.85), (0.08, 0.25))
    d.set("lfoRate", d.u(0.2, 1.5, d.motion))
    d.route(1, None, 4, d.u(0.03, 0.1, d.motion))
    d.route(2, None, 5, d.u(0.05, 0.2, d.snap))
    d.route(3, 5, d.pick([0, 6]), d.u(0.05, 0.15))


def sync(d):
    d.waveA = d.pick([0, 4, 1], d.bright)
    body(d, 0.1, 0.28)
    if d.waveA == 0:
        d.set("aScan", d.u(0.55, 0.7))
    d.set("aSync", d.u(2.2, 5.3, d.bright))
    envelope(d, (0.003, 0.012), (0.25, 0.7), (0.5, 0.8), (0.08, 0.22))
    d.route(2, None, 3, d.u(0.05, 0.3, d.snap))
    fold_if_tagged(d, 0.3, 1.2)


def vowel(d, throat=False):
    if throat:
        d.waveA = d.pick([10, 5, 1], 1.0 - d.bright)
        d.set("aPD", d.u(0.2, 0.5, d.snap))
    else:
        d.waveA = d.pick([2, 6, 10], d.bright)
        d.set("aPD", d.u(-0.15, 0.15))
    body(d, 0.12, 0.28)
    d.set("aScan", d.u(0.15, 0.6, d.bright))
    envelope(d, (0.004, 0.02), (0.3, 0.8), (0.65, 0.9), (0.1, 0.25))
    d.set("lfoRate", d.u(0.3, 2.2, d.motion))
    d.route(1, None, 0, d.u(0.1, 0.35, d.motion))
    d.set("lfo2Rate", d.u(0.3, 2.5, d.motion))
    d.route(3, 5, d.pick([3, 5], d.metal), d.u(0.05, 0.2))
    fold_if_tagged(d, 0.2, 1.2)


def tzfm(d):
    d.waveA = d.pick([0, 15, 1], d.bright)
    body(d, 0.12, 0.3)
    d.set("aScan", d.u(0.0, 0.35, d.bright))
    d.set("bScan", d.u(0.0, 0.4, d.bright))
    d.set("bTune", d.pick([-12.0, -5.0, 0.0, 7.0, 12.0, 19.0, 24.0], 0.5 + 0.5 * d.bright - 0.4 * d.weight))
    d.set("fm", d.u(0.5, 3.0, d.metal))
    envelope(d, (0.002, 0.01), (0.3, 0.9), (0.45, 0.8), (0.08, 0.22))
    d.route(2, None, d.pick([12, 13], d.metal), d.u(0.05, 0.25, d.snap))


def metal(d):
    d.waveA = d.pick([0, 3, 11, 14], d.metal)
    body(d, 0.12, 0.3)
    d.set("aScan", d.u(0.0, 0.4, d.bright))
    d.set("bTune", d.pick([13.0, 18.0, 6.0, 23.0, -11.0, 17.0, 11.0]))
    d.set("pm", d.u(0.4, 1.5, d.metal))
    envelope(d, (0.002, 0.008), (0.3, 0.9), (0.4, 0.75), (0.08, 0.22))
    d.route(2, None, d.pick([12, 13], d.bright), d.u(0.05, 0.25, d.snap))
    if d.index in RING_TAG:
        d.set("ring", d.u(0.2, 0.6, d.metal))
    fold_if_tagged(d, 0.2, 1.2)


def robot(d):
    d.waveA = d.pick([0, 7, 3], d.metal)
    d.waveB = d.pick([0, 4, 7], d.bright)
    body(d, 0.12, 0.3)
    d.set("bScan", d.u(0.2, 0.8, d.bright))
    d.set("bTune", d.pick([5.0, 7.0, 12.0, -5.0, 19.0], d.bright))
    d.set("ring", d.u(0.66, 0.97, d.metal))
    envelope(d, (0.003, 0.012), (0.25, 0.7), (0.6, 0.85), (0.08, 0.2))
    d.set("lfoRate", d.u(1.0, 6.0, d.motion))
    d.route(1, None, 14, d.u(0.03, 0.12, d.motion))
    d.route(2, None, 8, d.u(0.1, 0.4, d.snap))


def digital(d):
    d.waveA = d.pick([8, 12, 13], d.bright)
    body(d, 0.1, 0.25)
    d.set("aFold", d.u(0.3, 1.5, d.metal))
    envelope(d, (0.002, 0.01), (0.25, 0.7), (0.55, 0.85), (0.06, 0.2))
    d.set("lfo3Rate", d.u(2.0, 9.0, d.motion))
    d.route(1, 7, d.pick([0, 3], d.metal), d.u(0.05, 0.2, d.motion))
    d.route(3, 8, 5, d.u(0.05, 0.2, d.motion))


def slide(d):
    d.waveA = d.pick([0, 15, 4], d.bright)
    body(d, 0.15, 0.35)
    d.set("voiceMode", 2)
    d.set("glide", d.u(0.08, 0.39, d.motion))
    envelope(d, (0.002, 0.01), (0.15, 0.4), (0.6, 0.9), (0.08, 0.2))
    d.route(4, 14, 15, d.pick([-1, 1]) * d.u(0.02, 0.06, d.snap))
    fold_if_tagged(d, 0.2, 1.1)


def knock(d):
    d.waveA = d.pick([0, 1, 9, 5, 3], d.bright)
    body(d, 0.15, 0.35)
    d.set("bTune", upper_ratio(d))
    d.set("pm", d.u(0.0, 0.4, d.metal))
    envelope(d, 0.001, (0.12, 0.45), 0.0, (0.05, 0.2))
    d.set("modDecay", d.u(0.02, 0.1, 1.0 - d.snap))
    d.route(2, None, 12, d.u(0.05, 0.3, d.snap))
    d.route(4, 14, 15, d.u(0.02, 0.1, d.snap))
    fold_if_tagged(d, 0.2, 1.5)


def grain(d):
    d.waveA = d.pick([0, 4, 8, 13], d.bright)
    body(d, 0.12, 0.3)
    d.set("noise", d.u(0.10, 0.64, 1.0 - d.weight * 0.5))
    envelope(d, (0.003, 0.02), (0.3, 0.9), (0.55, 0.85), (0.1, 0.3))
    d.set("lfoRate", d.u(0.3, 4.0, d.motion))
    d.route(1, None, 20, d.u(0.05, 0.2, d.motion))
    d.route(2, None, 20, d.u(0.05, 0.2, d.snap))
    d.route(3, 5, d.pick([0, 4, 5]), d.u(0.04, 0.15))
    fold_if_tagged(d, 0.2, 1.3)


def drone(d):
    d.waveA = d.pick([5, 12, 14, 16, 9, 2], d.bright)
    d.waveB = d.pick([1, 6, 12, 17], d.metal)
    d.set("aLevel", 0.45)
    d.set("aScan", d.u(0.1, 0.7, d.bright))
    d.set("bScan", d.u(0.1, 0.8))
    d.set("bTune", d.pick([-12.0, 7.0, 12.0, 19.0], d.bright))
    d.set("bLevel", d.u(0.2, 0.4))
    d.set("sub", d.u(0.1, 0.3, 0.5 + 0.5 * d.weight))
    envelope(d, (0.22, 1.16), (0.8, 2.0), 1.0, (0.52, 1.92))
    d.set("lfo1Mode", 1)
    d.set("lfo2Mode", 1)
    d.set("lfoRate", d.u(0.05, 0.3, d.motion))
    d.route(1, None, 0, d.u(0.1, 0.3, d.motion))
    d.set("lfo2Rate", d.u(0.05, 0.3, d.motion))
    d.set("lfo3Rate", d.u(0.1, 0.8, d.motion))
    d.route(3, 5, 11, d.u(0.05, 0.25, d.motion))
    d.route(4, 6, 14, d.u(0.03, 0.15, d.metal))


def sequenced(d, steps, clock, smooth):
    d.set("voiceMode", 2)
    d.set("seqSteps", steps)
    if clock != default("seqClock"):
        d.set("seqClock", clock)
    if smooth:
        d.set("seqSmooth", smooth)


def step(d):
    d.waveA = d.pick([0, 4, 5, 3], d.bright)
    body(d, 0.12, 0.28)
    envelope(d, (0.002, 0.01), (0.2, 0.5), (0.6, 0.85), (0.08, 0.2))
    length = d.pick([8, 16, 24])
    sequenced(d, length, d.pick([5, 6, 7]), 0)
    d.set("seqQuant", d.pick([1, 2]))
    depth = d.pick([0.125, 0.25, 0.375, 0.5])
    d.route(1, 13, 15, depth)
    d.route(4, 14, 12, d.u(0.05, 0.2, d.snap))
    # Scale steps in quarters: with depth 0.25 a quarter is three semitones.
    pattern = [0.0] + [d.rng.choice([-0.5, -0.25, 0.0, 0.0, 0.25, 0.5, 0.75, 1.0]) for _ in range(length - 1)]
    d.sequence = [pattern[k % length] for k in range(32)]
    fold_if_tagged(d, 0.2, 1.0)


def chop(d):
    d.waveA = d.pick([0, 2, 4, 7, 5], d.bright)
    d.waveB = d.pick([0, 5, 3])
    d.set("aLevel", d.u(0.02, 0.12))
    d.set("sub", d.u(0.05, 0.25, 0.5 + 0.5 * d.weight))
    d.set("aScan", d.u(0.1, 0.6, d.bright))
    envelope(d, (0.002, 0.01), (0.3, 0.8), (0.55, 0.85), (0.08, 0.25))
    length = d.pick([8, 12, 16, 24, 32])
    sequenced(d, length, d.pick([4, 5, 6, 7]), d.pick([0, 0.005, 0.01]))
    d.route(1, 13, 17, d.u(0.58, 0.87))
    d.route(4, 14, 3, d.u(0.05, 0.3, d.snap))
    pattern = [1.0] + [d.rng.choice([0.0, 0.0, 0.2, 0.5, 1.0, 1.0]) for _ in range(length - 1)]
    d.sequence = [pattern[k % length] for k in range(32)]
    fold_if_tagged(d, 0.3, 1.2)


def morph(d):
    d.waveA = d.pick([0, 2, 6, 11, 13], d.bright)
    body(d, 0.1, 0.28)
    envelope(d, (0.003, 0.012), (0.3, 0.8), (0.65, 0.9), (0.1, 0.25))
    length = d.pick([8, 12, 16, 24])
    sequenced(d, length, d.pick([4, 5, 6]), d.u(0.005, 0.1, d.motion))
    target = d.pick([3, 4, 12, 13, 14], d.metal)
    d.route(1, 13, target, d.u(0.1, 0.4, d.motion))
    if target in (12, 13, 14):
        d.set("bTune", upper_ratio(d))
    d.route(3, 5, d.pick([0, 6]), d.u(0.05, 0.2))
    pattern = [r6(d.rng.uniform(-1.0, 1.0)) for _ in range(length)]
    d.sequence = [pattern[k % length] for k in range(32)]
    fold_if_tagged(d, 0.3, 1.2)


def odd(d):
    d.waveA = d.pick([0, 3, 4, 8, 12], d.bright)
    body(d, 0.1, 0.28)
    envelope(d, (0.003, 0.012), (0.3, 0.8), (0.65, 0.9), (0.1, 0.22))
    length = d.pick([5, 7, 9, 13])
    sequenced(d, length, d.pick([5, 6, 7]), d.pick([0, 0.01]))
    d.set("lfo1Clock", d.pick([4, 5, 6, 7, 8]))
    target = d.pick([4, 12], d.metal)
    d.route(1, 13, target, d.u(0.05, 0.3, d.motion))
    if target == 12:
        d.set("bTune", upper_ratio(d))
    d.route(3, 1, 17, d.u(0.1, 0.4, d.motion))
    pattern = [r6(d.rng.choice([0.0, 0.25, 0.5, 0.75, 1.0])) for _ in range(length)]
    d.sequence = [pattern[k % length] for k in range(32)]
    fold_if_tagged(d, 0.3, 1.2)


def lead(d):
    d.waveA = d.pick([4, 0, 16, 7], d.bright)
    body(d, 0.0, 0.12)
    d.set("voiceMode", 2)
    d.set("glide", d.u(0.03, 0.12))
    d.set("aSync", d.u(1.0, 2.0, d.bright))
    envelope(d, (0.005, 0.02), (0.3, 0.6), (0.8, 0.95), (0.15, 0.3))
    d.set("lfoRate", d.u(4.6, 5.5))
    d.route(1, 1, 15, d.u(0.002, 0.009))
    d.route(2, None, 3, d.u(0.05, 0.2, d.snap))


def key(d):
    d.waveA = d.pick([0, 9, 14, 3, 15], d.bright)
    body(d, 0.0, 0.15)
    d.set("bTune", d.pick([12.0, 19.0, 24.0], d.bright))
    d.set("pm", d.u(0.1, 0.5, d.metal))
    envelope(d, (0.001, 0.006), (0.6, 1.8), (0.2, 0.5), (0.3, 0.8))
    d.route(2, None, 12, d.u(0.05, 0.2, d.snap))
    d.route(3, 3, 4, d.u(0.05, 0.2, d.snap))
    d.route(4, 14, 15, d.u(0.005, 0.02))


def pluck(d):
    d.waveA = d.pick([0, 4, 3, 16, 17], d.bright)
    body(d, 0.0, 0.1)
    d.set("bTune", d.pick([12.0, 19.0, 24.0], d.bright))
    envelope(d, 0.001, (0.2, 0.7), 0.0, (0.1, 0.4))
    d.route(2, None, 12, d.u(0.05, 0.25, d.snap))
    d.route(4, 14, 3, d.u(0.05, 0.3, d.snap))
    fold_if_tagged(d, 0.2, 1.2)


def pad(d):
    d.waveA = d.pick([5, 12, 14, 16, 9, 6], d.bright)
    d.waveB = d.pick([1, 6, 12, 17, 15], d.bright)
    d.set("aLevel", 0.45)
    d.set("aScan", d.u(0.1, 0.7, d.bright))
    d.set("bScan", d.u(0.1, 0.8))
    d.set("bTune", d.pick([-12.0, 0.0, 7.0, 12.0], d.bright))
    d.set("bLevel", d.u(0.2, 0.4))
    envelope(d, (0.30, 1.24), (1.0, 2.0), (0.7, 0.95), (0.51, 1.84))
    d.set("lfo1Mode", 1)
    d.set("lfo2Mode", 1)
    d.set("lfoRate", d.u(0.05, 0.3, d.motion))
    d.route(1, None, 0, d.u(0.1, 0.3, d.motion))
    d.set("lfo2Rate", d.u(0.05, 0.4, d.motion))
    d.set("lfo3Rate", d.u(0.1, 0.5, d.motion))
    d.route(3, 5, 6, d.u(0.05, 0.25, d.motion))
    d.route(4, 6, 5, d.u(0.03, 0.12, d.motion))


BUILDERS = {
    "LOW": low, "DROP": drop, "REESE": reese, "PULSE": pulse, "FOLD": fold, "SYNC": sync, "VOWEL": vowel,
    "THROAT": lambda d: vowel(d, throat=True), "TZFM": tzfm, "METAL": metal, "ROBOT": robot,
    "DIGITAL": digital, "SLIDE": slide, "KNOCK": knock, "GRAIN": grain, "DRONE": drone, "STEP": step,
    "CHOP": chop, "MORPH": morph, "ODD": odd, "LEAD": lead, "KEY": key, "PLUCK": pluck, "PAD": pad,
}


def shapes(d):
    """Three drawn LFO shapes: smooth cycles, or eight held levels of four points that may start part-way
    into a level."""
    out = []
    for lfo in range(3):
        if d.rng.random() < 0.5:
            levels = [r6(d.rng.uniform(-1.0, 1.0)) for _ in range(8)]
            offset = d.rng.randrange(4)
            out.append([levels[((k - offset) % 32) // 4] for k in range(32)])
        else:
            a1 = d.rng.uniform(0.5, 1.0)
            a2 = d.rng.uniform(0.0, 0.5)
            p1 = d.rng.uniform(0, 2 * math.pi)
            p2 = d.rng.uniform(0, 2 * math.pi)
            raw = [a1 * math.sin(2 * math.pi * k / 32 + p1) + a2 * math.sin(4 * math.pi * k / 32 + p2) for k in range(32)]
            peak = max(abs(v) for v in raw)
            scale = d.rng.uniform(0.7, 1.0) / peak
            out.append([r6(v * scale) for v in raw])
    return out


# ---------------------------------------------------------------------------------------------------------
# The two sounds fixed exactly

FIXED = {
    86: dict(
        waves=(9, 0),
        values={"aScan": 0.342835, "aBend": -0.277413, "aFold": 0.097334, "aPD": 0.055505, "aLevel": 0.723689,
                "sub": 0.11919, "attack": 0.010938, "decay": 1.2, "sustain": 0.429809, "release": 0.14655,
                "modDecay": 0.102194, "lfoRate": 0.13, "dst2": 15, "depth2": 0.06, "lfo2Rate": 0.928188,
                "lfo3Rate": 5.060752, "src7": 9, "dst7": 12, "depth7": 0.123106, "src8": 10, "dst8": 13,
                "depth8": 0.184858, "src11": 11, "dst11": 5, "depth11": 0.233282, "src12": 12, "dst12": 13,
                "depth12": 0.190485, "mod2Decay": 0.057934},
        gain=-10.341663,
        lfo1=[-0.191779, 0.771994, 0.200974, 0.096409, 0.473977, 0.616876, 0.533928, 0.054144],
        sequence=None),
    227: dict(
        waves=(2, 5),
        values={"aScan": 0.394957, "aSync": 2.164647, "aFold": 1.048443, "aLevel": 0.116511, "bTune": 7,
                "pm": 0.782187, "attack": 0.004058, "decay": 0.710777, "sustain": 0.624657, "release": 0.242601,
                "modDecay": 0.092578, "lfoRate": 0.13, "src1": 13, "dst1": 17, "depth1": 0.871049, "src4": 14,
                "dst4": 3, "depth4": 0.214465, "lfo2Rate": 1.261933, "lfo3Rate": 1.406215, "src7": 9, "dst7": 5,
                "depth7": 0.133531, "src8": 10, "depth8": 0.168685, "src11": 11, "depth11": 0.269986, "src12": 12,
                "dst12": 14, "depth12": 0.104416, "voiceMode": 2, "glide": 0.082665, "mod2Decay": 0.133689,
                "seqSteps": 32, "seqClock": 4, "seqSmooth": 0.01},
        gain=-12.1376,
        lfo1=None,
        sequence=[1, 0, 0, 0, 0.5, 1, 0.2, 0, 0, 0, 0, 0, 0.5, 1, 0.5, 0, 0.5, 0.5, 0, 0.5, 0.2, 0.5, 0, 1, 0.5, 0,
                  0.2, 0, 1, 0.2, 1, 0]),
}


def design(index, name):
    d = Design(index, name)
    d.shapes = shapes(d)
    if index in FIXED:
        fixed = FIXED[index]
        d.waveA, d.waveB = fixed["waves"]
        d.values = {k: float(v) for k, v in fixed["values"].items()}
        if fixed["lfo1"]:
            d.shapes[0] = [fixed["lfo1"][k // 4] for k in range(32)]
            for lfo in (1, 2):
                levels = [r6(d.rng.uniform(-1.0, 1.0)) for _ in range(8)]
                d.shapes[lfo] = [levels[((k - 1) % 32) // 4] for k in range(32)]
        if fixed["sequence"]:
            d.sequence = [float(v) for v in fixed["sequence"]]
        d.gain = fixed["gain"]
        return d
    common(d)
    BUILDERS[d.prefix](d)
    d.gain = r6(BASE_GAIN[d.prefix] + d.rng.uniform(-1.5, 1.5))
    return d


# ---------------------------------------------------------------------------------------------------------
# Checks of the family rules


def check(d):
    v = lambda pid: d.values.get(pid, default(pid))
    src = lambda s: v(f"src{s}")
    dst = lambda s: v(f"dst{s}")
    dep = lambda s: v(f"depth{s}")
    i = d.index
    for pid, x in d.values.items():
        _, lo, hi, _ = PARAMS[pid]
        assert PARAMS[pid][0] < 94, (d.name, pid)
        assert lo <= x <= hi, (d.name, pid, x)
    assert 0 <= d.waveA <= 17 and 0 <= d.waveB <= 17
    assert (src(7), src(8), src(11), src(12)) == (9, 10, 11, 12), d.name
    assert dst(7) in (4, 5, 12) and dst(8) in (0, 3, 13) and 0 <= dst(11) <= 5 and dst(12) in (6, 11, 12, 13, 14), d.name
    for s in (7, 8, 11, 12):
        assert 0.08 <= dep(s) <= 0.32, (d.name, s)
    for s in (5, 6, 9, 10):
        assert src(s) == 0, d.name
    assert 0.015 <= v("mod2Decay") <= 0.18, d.name
    if i in FOLD_TAG:
        assert v("aFold") > 0, d.name
    if i in RING_TAG:
        assert v("ring") > 0, d.name
    if i in FM_TAG:
        assert v("fm") > 0 or v("pm") > 0, d.name
    for shape in d.shapes:
        assert all(-1 <= x <= 1 for x in shape)
    seq_family = 223 <= i <= 259
    assert seq_family or all(x == 0 for x in d.sequence), d.name
    p = d.prefix
    if p == "LOW":
        assert dst(2) == 15 and 0.025 <= dep(2) <= 0.12
    if p == "DROP":
        assert v("attack") == 0.001 and 0 <= v("sustain") <= 0.3 and dst(2) == 15 and 0.14 <= dep(2) <= 0.62
        assert (src(4), dst(4)) == (14, 4)
    if p == "REESE":
        assert v("aLevel") == 0.45 and v("sustain") == 1 and -0.35 <= v("aTune") <= -0.07 and 0.19 <= v("bTune") <= 0.40
        assert src(3) == 5
    if p == "PULSE":
        assert 1.49 <= v("aSync") <= 1.76 and dst(1) == 2 and dst(2) == 0 and dep(2) < 0
    if p == "FOLD":
        assert 3.4 <= v("aFold") <= 5.4 and dst(1) == 4 and dst(2) == 5 and src(3) == 5
    if p == "SYNC":
        assert 2.2 <= v("aSync") <= 5.3 and dst(2) == 3
    if p in ("VOWEL", "THROAT"):
        assert src(3) == 5 and dst(3) in (3, 5)
    if p in ("TZFM", "METAL"):
        assert -12 <= v("bTune") <= 24 and dst(2) in (12, 13)
    if p == "ROBOT":
        assert 0.66 <= v("ring") <= 0.97 and dst(1) == 14 and dst(2) == 8
    if p == "DIGITAL":
        assert src(1) == 7 and src(3) == 8 and dst(3) == 5
    if p == "SLIDE":
        assert v("voiceMode") == 2 and 0.08 <= v("glide") <= 0.39 and (src(4), dst(4)) == (14, 15)
    if p == "KNOCK":
        assert v("attack") == 0.001 and v("sustain") == 0 and dst(2) == 12 and (src(4), dst(4)) == (14, 15)
    if p == "GRAIN":
        assert 0.10 <= v("noise") <= 0.64 and dst(1) == 20 and dst(2) == 20 and src(3) == 5
    if p == "DRONE":
        assert v("aLevel") == 0.45 and 0.22 <= v("attack") <= 1.16 and v("sustain") == 1 and 0.52 <= v("release") <= 1.92
        assert v("lfo1Mode") == 1 and v("lfo2Mode") == 1 and (src(3), dst(3)) == (5, 11) and (src(4), dst(4)) == (6, 14)
    if p == "STEP":
        assert v("voiceMode") == 2 and (src(1), dst(1)) == (13, 15) and 0.125 <= dep(1) <= 0.5
        assert (src(4), dst(4)) == (14, 12) and v("seqSteps") in (8, 16, 24) and v("seqQuant") in (1, 2)
        assert all(x * 4 == int(x * 4) and -1 <= x <= 1 for x in d.sequence)
    if p == "CHOP":
        assert v("voiceMode") == 2 and 0.02 <= v("aLevel") <= 0.12 and (src(1), dst(1)) == (13, 17)
        assert 0.58 <= dep(1) <= 0.871049 and (src(4), dst(4)) == (14, 3) and 8 <= v("seqSteps") <= 32
        assert all(x in (0, 0.2, 0.5, 1) for x in d.sequence)
    if p == "MORPH":
        assert v("voiceMode") == 2 and src(1) == 13 and dst(1) in (3, 4, 12, 13, 14) and src(3) == 5
        assert 8 <= v("seqSteps") <= 24 and 0.005 <= v("seqSmooth") <= 0.1
    if p == "ODD":
        assert v("voiceMode") == 2 and 4 <= v("lfo1Clock") <= 8 and src(1) == 13 and dst(1) in (4, 12)
        assert (src(3), dst(3)) == (1, 17) and v("seqSteps") in (5, 7, 9, 13)
    if p == "LEAD":
        assert v("voiceMode") == 2 and v("glide") > 0 and 4.6 <= v("lfoRate") <= 5.5 and (src(1), dst(1)) == (1, 15)
        assert 0 < dep(1) < 0.01 and dst(2) == 3
    if p == "KEY":
        assert dst(2) == 12 and (src(3), dst(3)) == (3, 4) and (src(4), dst(4)) == (14, 15)
    if p == "PLUCK":
        assert v("attack") == 0.001 and v("sustain") == 0 and dst(2) == 12 and (src(4), dst(4)) == (14, 3)
    if p == "PAD":
        assert v("aLevel") == 0.45 and 0.30 <= v("attack") <= 1.24 and 0.51 <= v("release") <= 1.84
        assert v("lfo1Mode") == 1 and v("lfo2Mode") == 1 and (src(3), dst(3)) == (5, 6) and (src(4), dst(4)) == (6, 5)


# ---------------------------------------------------------------------------------------------------------
# Output


def cfloat(x):
    text = f"{x:.6f}".rstrip("0")
    if text.endswith("."):
        text += "0"
    if text in ("-0.0",):
        text = "0.0"
    return text + "f"


def main():
    designs = [design(86 + n, name) for n, name in enumerate(NAMES)]
    for d in designs:
        check(d)

    # Sounds of one sub-family differ as their names do.
    seen = set()
    for d in designs:
        key = (d.waveA, d.waveB, tuple(sorted(d.values.items())))
        assert key not in seen, d.name
        seen.add(key)

    most = max(len([k for k, x in d.values.items() if x != default(k)]) for d in designs)

    lines = []
    w = lines.append
    w("#include \"ExpansionRecords.h\"")
    w("")
    w("// Generated by tools/library/make_expansion_records.py, which designs each sound from its sub-family,")
    w("// the material and object words of its name and its catalogue tags. Edit the generator, not this file.")
    w("")
    w("namespace tesk")
    w("{")
    w("// clang-format off")
    w("const std::array<ExpansionRecord, numExpansion> expansionRecords {{")
    for d in designs:
        category, sentence = SUBFAMILIES[d.prefix]
        m1 = MACRO1_WORDS[int(d.values["dst11"]) if "dst11" in d.values else 0]
        m2 = MACRO2_WORDS[int(d.values["dst12"])]
        description = f"{sentence} Macro 1: {m1}; Macro 2: {m2}. Wheel and pressure are assigned."
        settings = sorted(((PARAMS[k][0], k, x) for k, x in d.values.items() if x != default(k)))
        w(f"    // {d.index}")
        w(f"    {{ \"{category}\", \"{d.name}\",")
        w(f"      \"{description}\",")
        w(f"      {d.waveA}, {d.waveB},")
        body_text = ", ".join(f"{{ \"{k}\", {cfloat(x)} }}" for _, k, x in settings)
        w(f"      {{{{ {body_text} }}}},")
        w("      {{ " + ", ".join("{ " + ", ".join(cfloat(x) for x in shape) + " }" for shape in d.shapes) + " }},")
        w("      { " + ", ".join(cfloat(x) for x in d.sequence) + " } },")
    w("}};")
    w("// clang-format on")
    w("} // namespace tesk")
    OUT.write_text("\n".join(lines) + "\n")

    print(f"// most settings in one record: {most}")
    for d in designs:
        print(f"    {cfloat(d.gain)}, // {d.index} {d.name}{'' if d.index in FIXED else ' (provisional)'}")


if __name__ == "__main__":
    main()
