#include "FactoryGainTables.h"

// Written by the loudness tool (vintrel-loudness --fit, tools/LoudnessFit.cpp); change a sound, then run
// the tool again rather than editing these numbers. Entries marked "measured" are set so that their
// sound reads -22.5 LUFS in its category's phrase, clamped to the range the table allows; the rest are
// fixed by their sounds' designs. A trim, expansion or workshop entry that the library overrides with
// a curated gain is still measured on its own family's design.

namespace tesk
{
// clang-format off
const std::array<float, numInitialPatches> initialGainTrimsDb {
    5.0347f, // 6 Round Foundation
    9.2922f, // 7 Rubber Thumb (measured); the library plays its curated gain
    7.0338f, // 8 Folded Oak (measured); the library plays its curated gain
    4.2994f, // 9 Square Root (measured)
    4.4746f, // 10 Reed Pressure (measured)
    4.1702f, // 11 Octave Engine (measured)
    9.4852f, // 12 Iron Cable (measured)
    8.067f, // 13 Low Voltage (measured)
    4.0676f, // 14 Hollow Anchor (measured)
    11.4436f, // 15 Snapped String (measured); the library plays its curated gain
    9.6906f, // 16 Talking Coil (measured); the library plays its curated gain
    7.0214f, // 17 Tidal Fold (measured)
    9.1108f, // 18 Sawtooth Walker (measured)
    6.1773f, // 19 Tripwire (measured)
    4.878f, // 20 Vowel Crusher (measured); the library plays its curated gain
    1.3101f, // 21 Reverse Current
    6.948f, // 22 Grit Pendulum (measured)
    2.181f, // 23 Ratchet Jaw (measured)
    5.7139f, // 24 Deep Breather (measured); curation replaced the design
    7.6473f, // 25 Liquid Metal (measured); curation replaced the design
    2.4762f, // 26 Narrow Beam (measured); the library plays its curated gain
    1.9942f, // 27 Sync Flare (measured)
    1.8181f, // 28 Copper Reed (measured); curation replaced the design
    4.6324f, // 29 Singing Wire (measured)
    4.4111f, // 30 Folded Ribbon (measured)
    6.4105f, // 31 Formant Call (measured)
    5.4318f, // 32 Fifth Signal (measured); the library plays its curated gain
    1.3101f, // 33 Chrome Whistle (measured, clamped)
    5.2937f, // 34 Oblique Pulse (measured); curation replaced the design
    5.8566f, // 35 Two Way Beacon (measured)
    9.1481f, // 36 Glass Seed (measured); the library plays its curated gain
    1.8889f, // 37 Thumb Piano (measured)
    5.6148f, // 38 Wire Harp (measured)
    10.6635f, // 39 Bamboo Tick (measured); the library plays its curated gain
    12.5807f, // 40 Prism Drop (measured)
    6.8844f, // 41 Soft Rubber (measured); curation replaced the design
    9.8273f, // 42 Needle Sync (measured); the library plays its curated gain
    7.4447f, // 43 Paper Spring (measured); the library plays its curated gain
    8.6171f, // 44 Hollow Pebble (measured)
    12.5876f, // 45 Vowel Droplet (measured); the library plays its curated gain
    5.2924f, // 46 Soft Tines (measured)
    1.3101f, // 47 Reed Organ (measured, clamped); curation replaced the design
    1.3179f, // 48 Hollow Chords (measured)
    5.8657f, // 49 Metal Tines (measured)
    16.1261f, // 50 Pulse Clavier
    2.0847f, // 51 Porcelain (measured)
    8.7498f, // 52 Vowel Keys (measured); the library plays its curated gain
    6.1574f, // 53 Folding Piano (measured)
    3.2657f, // 54 Slow Tide (measured)
    6.135f, // 55 Breathing Choir (measured)
    5.5713f, // 56 Glass Horizon (measured)
    2.4706f, // 57 Reed Cloud (measured)
    5.198f, // 58 Folded Aurora (measured); curation replaced the design
    2.4748f, // 59 Fifth Veil (measured)
    6.898f, // 60 Amber Drift (measured)
    8.8515f, // 61 Distant Prism (measured)
    11.6358f, // 62 Clockwork Jaw (measured)
    12.3914f, // 63 Broken Compass (measured)
    6.4789f, // 64 Phase Creature (measured)
    11.3441f, // 65 Fractured Bell
};

// Added to the blank patch's -20 dB once the revoiced bass family is appended.
const std::array<float, numRevoicedBass> revoicedGainsDb {
    6.480617f, // 66 SUB - Floor Pressure
    12.983747f, // 67 808 - Pitch Drop
    6.529155f, // 68 REESE - Beating Saws
    14.368622f, // 69 SYNC - Rubber Mouth
    9.987766f, // 70 VOWEL - Talking Throat
    4.262595f, // 71 FM - Rusted Wire
    15.800374f, // 72 RING - Broken Droid
    10.851054f, // 73 PLUCK - Wood Knock
    8.122535f, // 74 DRONE - Undertow
    3.050944f, // 75 PULSE - Square Chopper
    19.416325f, // 76 NOISE - Sandblaster
    7.318974f, // 77 FOLD - Torn Cone
    3.929647f, // 78 SEQ - Octave Stairs
    9.171392f, // 79 SEQ - Ratchet Teeth
    7.087389f, // 80 GLIDE - Elastic Sub
    10.385983f, // 81 SEQ - Call Response
    14.15419f, // 82 SHOT - Laser Kick
    9.458284f, // 83 SEQ - Minor Machine
    7.698734f, // 84 FREE - Orbiting Reed
    10.752088f, // 85 TOUCH - Pressure Beast
};

const std::array<float, numWorkshop> workshopGainsDb {
    -12.734f, // 302 MORPH - Velvet Teeth (measured); curation replaced the design
    -10.6676f, // 303 MORPH - Hollow Current (measured)
    -12.2194195f, // 304 MORPH - Reed Transit
    -9.6021f, // 305 MORPH - Pulse Excavator (measured); the library plays its curated gain
    -12.9364f, // 306 MORPH - Amber Chew (measured); the library plays its curated gain
    -11.304f, // 307 MORPH - Split Foundation (measured); the library plays its curated gain
    -9.636f, // 308 FOLD - Paper Anvil (measured); the library plays its curated gain
    -10.8071f, // 309 FOLD - Brass Knuckle (measured)
    -12.2428f, // 310 FOLD - Broken Spring (measured); the library plays its curated gain
    -10.6356f, // 311 FOLD - Saw Foundry (measured); the library plays its curated gain
    -9.0582f, // 312 FOLD - Throat Hammer (measured)
    -10.4227f, // 313 FOLD - Serrated Rubber (measured); the library plays its curated gain
    -8.2039f, // 314 PLUCK - Bent Bamboo (measured)
    -9.1651f, // 315 PLUCK - Tin Thread (measured); the library plays its curated gain
    -13.6016f, // 316 PLUCK - Glass Nail (measured)
    -7.07f, // 317 PLUCK - Cork Circuit (measured, clamped)
    -7.07f, // 318 PLUCK - Elastic Pick (measured, clamped); the library plays its curated gain
    -11.9988f, // 319 PLUCK - Copper Dew (measured)
    -15.6f, // 320 BELL - Porcelain Orbit (measured, clamped)
    -14.1784f, // 321 BELL - Steel Petal (measured)
    -15.6f, // 322 BELL - Hollow Lantern (measured, clamped); the library plays its curated gain
    -7.07f, // 323 BELL - Prism Chime (measured, clamped)
    -15.6f, // 324 BELL - Clockwork Pearl (measured, clamped); the library plays its curated gain
    -15.6f, // 325 BELL - Bronze Halo (measured, clamped); the library plays its curated gain
    -11.3165f, // 326 LEAD - Silk Razor (measured)
    -12.8772f, // 327 LEAD - Cinder Flute (measured)
    -15.557f, // 328 LEAD - Neon Ribbon (measured)
    -9.6582f, // 329 LEAD - Singing Alloy (measured); curation replaced the design
    -12.4884f, // 330 LEAD - Organ Kite (measured); curation replaced the design
    -15.3686f, // 331 LEAD - Narrow Horizon (measured)
    -15.6f, // 332 PAD - Linen Nebula (measured, clamped)
    -13.6627f, // 333 PAD - Opal Weather (measured); curation replaced the design
    -15.6f, // 334 PAD - Breathing Porcelain (measured, clamped); the library plays its curated gain
    -15.6f, // 335 PAD - Hollow Aurora (measured, clamped); the library plays its curated gain
    -15.6f, // 336 PAD - Solar Gauze (measured, clamped); the library plays its curated gain
    -15.6f, // 337 PAD - Distant Tesk (measured, clamped)
    -11.1583f, // 338 SEQ - Staircase Alloy (measured)
    -10.5404f, // 339 SEQ - Pulse Mosaic (measured)
    -12.7413f, // 340 SEQ - Hollow Footsteps (measured); the library plays its curated gain
    -12.3386f, // 341 SEQ - Tin Switchyard (measured)
    -14.2612f, // 342 SEQ - Organ Dominoes (measured)
    -9.876742f, // 343 SEQ - Rubber Escalator
    -13.4249f, // 344 TEXTURE - Foil Garden (measured)
    -10.01794f, // 345 TEXTURE - Wire Pollen
    -15.6f, // 346 TEXTURE - Ceramic Static (measured, clamped)
    -15.6f, // 347 TEXTURE - Tidal Machine (measured, clamped); the library plays its curated gain
    -15.6f, // 348 TEXTURE - Folding Mirrors (measured, clamped)
    -7.07f, // 349 TEXTURE - Spectral Shards (measured, clamped); the library plays its curated gain
};

const std::array<float, numExpansion> expansionGainsDb {
    -10.341663f, // 86 LOW - Flint Tesk
    -14.6036f, // 87 LOW - Glass Wire (measured); the library plays its curated gain
    -13.3381f, // 88 LOW - Graphite Comb (measured); the library plays its curated gain
    -10.9315f, // 89 LOW - Lava Bloom (measured); the library plays its curated gain
    -12.8848f, // 90 LOW - Mercury Filament (measured); the library plays its curated gain
    -12.0313f, // 91 LOW - Opal Needle (measured); the library plays its curated gain
    -12.1993f, // 92 DROP - Cobalt Tesk (measured); the library plays its curated gain
    -10.8362f, // 93 DROP - Ferro Hinge (measured); the library plays its curated gain
    -14.6698f, // 94 DROP - Flint Orbit (measured); the library plays its curated gain
    -13.7654f, // 95 DROP - Frost Spiral (measured); the library plays its curated gain
    -12.9044f, // 96 DROP - Jade Valve (measured); the library plays its curated gain
    -13.0377f, // 97 DROP - Lava Column (measured); the library plays its curated gain
    -11.4908f, // 98 DROP - Neon Shell (measured); the library plays its curated gain
    -11.3074f, // 99 DROP - Nickel Arc (measured)
    -14.0188f, // 100 DROP - Obsidian Engine (measured); the library plays its curated gain
    -12.0732f, // 101 DROP - Onyx Lattice (measured); the library plays its curated gain
    -14.8986f, // 102 DROP - Pearl Thread (measured); the library plays its curated gain
    -13.1299f, // 103 DROP - Quartz Coil (measured); the library plays its curated gain
    -12.8367f, // 104 DROP - Rust Furnace (measured); the library plays its curated gain
    -10.6818f, // 105 DROP - Slate Shard (measured); the library plays its curated gain
    -13.5874f, // 106 DROP - Steel Anchor (measured); the library plays its curated gain
    -11.8267f, // 107 DROP - Sulfur Current (measured); the library plays its curated gain
    -11.6302f, // 108 REESE - Amber Comb (measured); the library plays its curated gain
    -11.5835f, // 109 REESE - Ferro Lens (measured); the library plays its curated gain
    -12.0209f, // 110 REESE - Jade Arc (measured); the library plays its curated gain
    -12.1378f, // 111 REESE - Slate Spring (measured)
    -6.7326f, // 112 PULSE - Cobalt Rail (measured); curation replaced the design
    -5.9784f, // 113 PULSE - Copper Valve (measured); the library plays its curated gain
    -8.1147f, // 114 PULSE - Neon Anchor (measured)
    -6.0738f, // 115 PULSE - Steel Comb (measured); the library plays its curated gain
    -12.6863f, // 116 FOLD - Ferro Pulse (measured); the library plays its curated gain
    -14.9036f, // 117 FOLD - Mercury Prism (measured); the library plays its curated gain
    -14.3156f, // 118 FOLD - Saffron Spiral (measured); the library plays its curated gain
    -11.3537f, // 119 FOLD - Zinc Column (measured); curation replaced the design
    -11.9603f, // 120 SYNC - Cobalt Thread (measured)
    -13.5946f, // 121 SYNC - Neon Comb (measured)
    -12.5281f, // 122 SYNC - Nickel Hinge (measured)
    -13.7914f, // 123 SYNC - Umber Arc (measured)
    -13.3941f, // 124 VOWEL - Cobalt Anchor (measured)
    -14.2258f, // 125 VOWEL - Copper Current (measured); the library plays its curated gain
    -9.2339f, // 126 VOWEL - Ember Prism (measured); the library plays its curated gain
    -11.116f, // 127 VOWEL - Ferro Spring (measured)
    -10.5999f, // 128 VOWEL - Ivory Comb (measured); curation replaced the design
    -10.2546f, // 129 VOWEL - Jade Hinge (measured)
    -11.1918f, // 130 VOWEL - Nickel Lens (measured)
    -14.5683f, // 131 VOWEL - Opal Column (measured); the library plays its curated gain
    -12.2086f, // 132 VOWEL - Steel Lattice (measured)
    -14.5303f, // 133 THROAT - Basalt Spring (measured); the library plays its curated gain
    -15.5731f, // 134 THROAT - Ember Reed (measured); the library plays its curated gain
    -12.6767f, // 135 THROAT - Nickel Needle (measured); the library plays its curated gain
    -13.6245f, // 136 THROAT - Obsidian Shell (measured)
    -10.0409f, // 137 THROAT - Quartz Pulse (measured); the library plays its curated gain
    -9.6767f, // 138 TZFM - Basalt Wire (measured)
    -11.5631f, // 139 TZFM - Cobalt Comb (measured)
    -11.7736f, // 140 TZFM - Ember Spiral (measured); the library plays its curated gain
    -11.4026f, // 141 TZFM - Glass Rail (measured); the library plays its curated gain
    -11.2631f, // 142 TZFM - Graphite Valve (measured)
    -11.5188f, // 143 TZFM - Indigo Column (measured); the library plays its curated gain
    -11.2515f, // 144 TZFM - Ivory Halo (measured)
    -20.0129f, // 145 TZFM - Jade Needle (measured); curation replaced the design
    -15.2778f, // 146 TZFM - Nickel Pulse (measured); the library plays its curated gain
    -13.713f, // 147 TZFM - Obsidian Thread (measured)
    -14.613f, // 148 TZFM - Steel Prism (measured)
    -9.5047f, // 149 TZFM - Sulfur Spring (measured)
    -10.3643f, // 150 TZFM - Umber Flare (measured)
    -15.629f, // 151 METAL - Crystal Rail (measured)
    -15.6074f, // 152 METAL - Ember Valve (measured)
    -16.2342f, // 153 METAL - Ferro Column (measured)
    -13.0814f, // 154 METAL - Flint Halo (measured)
    -11.5577f, // 155 METAL - Glass Shell (measured)
    -13.4702f, // 156 METAL - Ivory Lattice (measured)
    -9.9814f, // 157 METAL - Jade Pulse (measured)
    -12.4039f, // 158 METAL - Obsidian Anchor (measured)
    -14.1077f, // 159 METAL - Quartz Spring (measured); the library plays its curated gain
    -4.8688f, // 160 ROBOT - Amber Valve (measured); the library plays its curated gain
    -5.3516f, // 161 ROBOT - Cobalt Halo (measured); curation replaced the design
    -1.9614f, // 162 ROBOT - Copper Needle (measured); the library plays its curated gain
    -5.3181f, // 163 ROBOT - Ember Arc (measured)
    0.0f, // 164 ROBOT - Glass Thread (measured, clamped); the library plays its curated gain
    -2.4219f, // 165 ROBOT - Graphite Coil (measured); the library plays its curated gain
    -3.8345f, // 166 ROBOT - Lava Anchor (measured)
    -6.0864f, // 167 ROBOT - Quartz Wire (measured); curation replaced the design
    -2.3487f, // 168 ROBOT - Umber Lens (measured); the library plays its curated gain
    -12.3121f, // 169 DIGITAL - Amber Arc (measured); the library plays its curated gain
    -12.7462f, // 170 DIGITAL - Crystal Thread (measured)
    -13.5872f, // 171 DIGITAL - Flint Loop (measured)
    -11.608f, // 172 DIGITAL - Frost Shard (measured)
    -13.7015f, // 173 DIGITAL - Pearl Spiral (measured)
    -10.6461f, // 174 SLIDE - Ember Current (measured)
    -12.7473f, // 175 SLIDE - Frost Spring (measured)
    -12.0757f, // 176 SLIDE - Graphite Flare (measured)
    -9.819f, // 177 SLIDE - Jade Wire (measured)
    -9.8582f, // 178 KNOCK - Basalt Hive (measured); the library plays its curated gain
    -6.8439f, // 179 KNOCK - Ember Flare (measured); the library plays its curated gain
    -8.8275f, // 180 KNOCK - Flint Reed (measured); the library plays its curated gain
    -7.6402f, // 181 KNOCK - Glass Comb (measured); the library plays its curated gain
    -3.0554f, // 182 KNOCK - Graphite Hinge (measured); the library plays its curated gain
    -9.221f, // 183 KNOCK - Mercury Lens (measured); the library plays its curated gain
    -4.5226f, // 184 KNOCK - Neon Valve (measured); the library plays its curated gain
    -7.4101f, // 185 KNOCK - Onyx Needle (measured); the library plays its curated gain
    -9.7316f, // 186 KNOCK - Opal Shell (measured); the library plays its curated gain
    -5.4264f, // 187 KNOCK - Pearl Arc (measured); the library plays its curated gain
    -9.4753f, // 188 KNOCK - Rust Lattice (measured); the library plays its curated gain
    -7.9973f, // 189 KNOCK - Saffron Pulse (measured); the library plays its curated gain
    -10.1263f, // 190 KNOCK - Slate Thread (measured); the library plays its curated gain
    -10.6246f, // 191 KNOCK - Sulfur Furnace (measured); the library plays its curated gain
    -20.2652f, // 192 GRAIN - Amber Flare (measured)
    -18.2765f, // 193 GRAIN - Copper Wire (measured); the library plays its curated gain
    -19.9199f, // 194 GRAIN - Crystal Comb (measured); the library plays its curated gain
    -20.4054f, // 195 GRAIN - Ferro Orbit (measured); the library plays its curated gain
    -22.747f, // 196 GRAIN - Jade Column (measured)
    -19.6998f, // 197 GRAIN - Lava Halo (measured); the library plays its curated gain
    -16.7501f, // 198 GRAIN - Mercury Needle (measured); the library plays its curated gain
    -21.2377f, // 199 GRAIN - Obsidian Lattice (measured)
    -18.4257f, // 200 GRAIN - Opal Thread (measured); the library plays its curated gain
    -22.2783f, // 201 GRAIN - Pearl Coil (measured); the library plays its curated gain
    -20.1091f, // 202 GRAIN - Rust Loop (measured); the library plays its curated gain
    -21.536f, // 203 GRAIN - Slate Anchor (measured); the library plays its curated gain
    -19.3578f, // 204 GRAIN - Sulfur Hive (measured); the library plays its curated gain
    -10.6527f, // 205 GRAIN - Tin Prism (measured); curation replaced the design
    -19.7962f, // 206 GRAIN - Umber Spring (measured); the library plays its curated gain
    -18.8982f, // 207 DRONE - Amber Hinge (measured)
    -17.534f, // 208 DRONE - Cobalt Spiral (measured)
    -18.0985f, // 209 DRONE - Ferro Rail (measured); the library plays its curated gain
    -16.5349f, // 210 DRONE - Flint Valve (measured); the library plays its curated gain
    -20.6831f, // 211 DRONE - Frost Column (measured); the library plays its curated gain
    -21.7176f, // 212 DRONE - Glass Halo (measured); the library plays its curated gain
    -19.5485f, // 213 DRONE - Lava Lattice (measured); the library plays its curated gain
    -17.7305f, // 214 DRONE - Mercury Pulse (measured)
    -19.8097f, // 215 DRONE - Mica Thread (measured); curation replaced the design
    -20.4085f, // 216 DRONE - Neon Coil (measured); the library plays its curated gain
    -17.2415f, // 217 DRONE - Nickel Furnace (measured); the library plays its curated gain
    -19.1219f, // 218 DRONE - Onyx Shard (measured); curation replaced the design
    -18.0276f, // 219 DRONE - Pearl Current (measured); the library plays its curated gain
    -18.9029f, // 220 DRONE - Saffron Spring (measured); the library plays its curated gain
    -18.6038f, // 221 DRONE - Sulfur Tesk (measured); the library plays its curated gain
    -19.407f, // 222 DRONE - Tin Reed (measured); the library plays its curated gain
    -14.1913f, // 223 STEP - Basalt Rail (measured)
    -9.4256f, // 224 STEP - Ember Needle (measured)
    -12.4715f, // 225 STEP - Neon Current (measured); curation replaced the design
    -11.5493f, // 226 STEP - Sulfur Orbit (measured)
    -12.1376f, // 227 CHOP - Amber Needle
    -11.1394f, // 228 CHOP - Ember Pulse (measured)
    -8.617f, // 229 CHOP - Flint Coil (measured); the library plays its curated gain
    -3.7304f, // 230 CHOP - Glass Loop (measured); the library plays its curated gain
    -11.2096f, // 231 CHOP - Indigo Anchor (measured)
    -7.7706f, // 232 CHOP - Ivory Current (measured)
    -6.7313f, // 233 CHOP - Lava Prism (measured); the library plays its curated gain
    -7.7966f, // 234 CHOP - Mercury Spring (measured)
    -10.779f, // 235 CHOP - Mica Circuit (measured)
    -7.6823f, // 236 CHOP - Neon Flare (measured)
    -5.0539f, // 237 CHOP - Obsidian Reed (measured)
    -6.105f, // 238 CHOP - Pearl Hinge (measured)
    -7.7028f, // 239 CHOP - Saffron Bloom (measured)
    -6.1419f, // 240 CHOP - Steel Lens (measured)
    -8.2231f, // 241 CHOP - Tin Valve (measured); the library plays its curated gain
    -10.9639f, // 242 CHOP - Zinc Halo (measured)
    -13.5496f, // 243 MORPH - Cobalt Coil (measured)
    -11.5912f, // 244 MORPH - Ember Shard (measured)
    -14.0394f, // 245 MORPH - Neon Hinge (measured)
    -11.4455f, // 246 MORPH - Onyx Bloom (measured)
    -10.9043f, // 247 MORPH - Quartz Rail (measured)
    -12.513f, // 248 MORPH - Saffron Column (measured)
    -10.7841f, // 249 MORPH - Steel Needle (measured)
    -14.3534f, // 250 ODD - Amber Shard (measured)
    -13.8371f, // 251 ODD - Cobalt Current (measured)
    -15.7297f, // 252 ODD - Crystal Prism (measured); curation replaced the design
    -13.1667f, // 253 ODD - Ember Spring (measured)
    -13.1654f, // 254 ODD - Frost Tesk (measured)
    -14.3527f, // 255 ODD - Glass Reed (measured)
    -15.2326f, // 256 ODD - Neon Lens (measured)
    -14.9686f, // 257 ODD - Quartz Shell (measured)
    -12.5516f, // 258 ODD - Rust Arc (measured)
    -16.0804f, // 259 ODD - Zinc Loop (measured)
    -8.6533f, // 260 LEAD - Mica Halo (measured)
    -2.7189f, // 261 LEAD - Neon Needle (measured)
    -14.242f, // 262 LEAD - Obsidian Arc (measured)
    -6.6818f, // 263 LEAD - Pearl Pulse (measured)
    -18.2505f, // 264 KEY - Amber Wire (measured); the library plays its curated gain
    -18.5256f, // 265 KEY - Basalt Comb (measured); the library plays its curated gain
    -18.7803f, // 266 KEY - Cobalt Hinge (measured)
    -18.7159f, // 267 KEY - Ember Bloom (measured)
    -19.5301f, // 268 KEY - Glass Valve (measured); the library plays its curated gain
    -20.4208f, // 269 KEY - Graphite Column (measured)
    -19.4944f, // 270 KEY - Jade Shell (measured)
    -20.3212f, // 271 KEY - Mica Lattice (measured)
    -20.0218f, // 272 KEY - Nickel Thread (measured)
    -19.555f, // 273 KEY - Opal Loop (measured)
    -19.5308f, // 274 KEY - Saffron Hive (measured)
    -19.6651f, // 275 KEY - Sulfur Circuit (measured); the library plays its curated gain
    -2.4614f, // 276 PLUCK - Frost Shell (measured); the library plays its curated gain
    -13.0551f, // 277 PLUCK - Graphite Engine (measured); the library plays its curated gain
    -2.9125f, // 278 PLUCK - Ivory Pulse (measured); the library plays its curated gain
    -1.2781f, // 279 PLUCK - Mica Loop (measured); the library plays its curated gain
    -12.6873f, // 280 PLUCK - Nickel Anchor (measured); the library plays its curated gain
    -0.1328f, // 281 PLUCK - Opal Prism (measured); the library plays its curated gain
    -12.4441f, // 282 PLUCK - Saffron Tesk (measured); the library plays its curated gain
    -13.8281f, // 283 PLUCK - Slate Reed (measured)
    -11.994f, // 284 PLUCK - Steel Wire (measured); the library plays its curated gain
    -13.892f, // 285 PLUCK - Sulfur Comb (measured); the library plays its curated gain
    -24.0313f, // 286 PAD - Basalt Halo (measured); the library plays its curated gain
    -12.6136f, // 287 PAD - Cobalt Needle (measured)
    -15.1709f, // 288 PAD - Ferro Lattice (measured); the library plays its curated gain
    -18.2027f, // 289 PAD - Glass Coil (measured)
    -19.6927f, // 290 PAD - Indigo Loop (measured); the library plays its curated gain
    -14.0251f, // 291 PAD - Ivory Shard (measured)
    -20.1534f, // 292 PAD - Lava Current (measured); the library plays its curated gain
    -17.8846f, // 293 PAD - Mica Prism (measured)
    -16.0145f, // 294 PAD - Neon Spring (measured)
    -12.6696f, // 295 PAD - Nickel Circuit (measured); the library plays its curated gain
    -23.091f, // 296 PAD - Onyx Tesk (measured); the library plays its curated gain
    -15.667f, // 297 PAD - Quartz Comb (measured)
    -15.6774f, // 298 PAD - Rust Hinge (measured); the library plays its curated gain
    -18.2369f, // 299 PAD - Slate Spiral (measured)
    -15.3066f, // 300 PAD - Steel Bloom (measured); the library plays its curated gain
    -14.1291f, // 301 PAD - Sulfur Filament (measured)
};

const std::array<float, numInteractions + numMotionRecipes> motionVoiceGainsDb {
    -16.0833f, -16.6081f, -15.1803f, -15.0051f, -14.0571f, -16.1877f, -15.5566f, -16.2496f, // 356-363
    -15.6841f, -16.0957f, -15.3476f, -16.3955f, // 364-367
    -17.4095f, -13.1762f, -16.4193f, -18.7206f, -15.931f, -16.996f, -15.3981f, -16.6152f, // 368-375
    -16.6958f, -13.2032f, -16.8638f, -18.2167f, -16.2841f, -14.6527f, -15.9244f, -16.2787f, // 376-383
    -16.4055f, -17.6188f, -16.1145f, -15.1034f, -14.7909f, -16.7254f, -14.1161f, -17.2346f, // 384-391
};

// Output gains of the curation pass, by factory index.
const std::array<CuratedGain, numCuratedGains> curatedGainsDb {{
    { 7, -13.143069f }, // Rubber Thumb
    { 8, -14.251809f }, // Folded Oak
    { 15, -9.594199f }, // Snapped String
    { 16, -10.8224f }, // Talking Coil
    { 20, -12.204079f }, // Vowel Crusher
    { 24, -15.669027f }, // Deep Breather
    { 25, -7.4442f }, // Copper Knock
    { 26, -17.71744f }, // Narrow Beam
    { 28, -17.07446f }, // Pocket Brass
    { 32, -17.5682f }, // Fifth Signal (measured)
    { 34, -13.18848f }, // Split Octave
    { 36, -10.8519f }, // Glass Seed (measured)
    { 39, -9.3365f }, // Bamboo Tick (measured)
    { 41, -11.517333f }, // Felt Bead
    { 42, -10.1727f }, // Needle Sync (measured)
    { 43, -12.5553f }, // Paper Spring (measured)
    { 45, -7.4124f }, // Vowel Droplet (measured)
    { 47, -12.98445f }, // Fifth Register
    { 52, -15.2502f }, // Vowel Keys (measured)
    { 58, -11.51435f }, // Far Harmonics
    { 66, -14.1908f }, // SUB - Floor Pressure (measured)
    { 67, -14.4095f }, // 808 - Pitch Drop (measured)
    { 68, -15.566f }, // REESE - Beating Saws (measured)
    { 69, -12.7108f }, // SYNC - Rubber Mouth (measured)
    { 70, -11.5388f }, // VOWEL - Talking Throat (measured)
    { 72, -6.1197f }, // RING - Broken Droid (measured)
    { 73, -11.1497f }, // PLUCK - Wood Knock (measured)
    { 74, -18.7155f }, // DRONE - Undertow (measured, clamped)
    { 76, -13.4549f }, // NOISE - Sandblaster (measured)
    { 79, -13.0687f }, // SEQ - Ratchet Teeth (measured)
    { 80, -14.0472f }, // GLIDE - Elastic Sub (measured)
    { 84, -17.2925f }, // FREE - Orbiting Reed (measured)
    { 86, -13.571f }, // LOW - Flint Tesk (measured)
    { 87, -18.551435f }, // LOW - Glass Wire
    { 88, -13.3381f }, // LOW - Graphite Comb (measured)
    { 89, -10.9315f }, // LOW - Lava Bloom (measured)
    { 90, -12.8848f }, // LOW - Mercury Filament (measured)
    { 91, -18.715578f }, // LOW - Opal Needle
    { 92, -12.1993f }, // DROP - Cobalt Tesk (measured)
    { 93, -10.8362f }, // DROP - Ferro Hinge (measured)
    { 94, -14.6698f }, // DROP - Flint Orbit (measured)
    { 95, -13.7654f }, // DROP - Frost Spiral (measured)
    { 96, -12.9044f }, // DROP - Jade Valve (measured)
    { 97, -13.0377f }, // DROP - Lava Column (measured)
    { 98, -11.4908f }, // DROP - Neon Shell (measured)
    { 100, -14.0188f }, // DROP - Obsidian Engine (measured)
    { 101, -12.0732f }, // DROP - Onyx Lattice (measured)
    { 102, -14.8986f }, // DROP - Pearl Thread (measured)
    { 103, -13.1299f }, // DROP - Quartz Coil (measured)
    { 104, -12.8367f }, // DROP - Rust Furnace (measured)
    { 105, -10.6818f }, // DROP - Slate Shard (measured)
    { 106, -13.5875f }, // DROP - Steel Anchor (measured)
    { 107, -11.8267f }, // DROP - Sulfur Current (measured)
    { 108, -11.6302f }, // REESE - Amber Comb (measured)
    { 109, -11.5835f }, // REESE - Ferro Lens (measured)
    { 110, -12.0209f }, // REESE - Jade Arc (measured)
    { 112, -10.1165f }, // PULSE - Offbeat
    { 113, -5.9784f }, // PULSE - Copper Valve (measured)
    { 115, -6.0738f }, // PULSE - Steel Comb (measured)
    { 116, -12.6863f }, // FOLD - Ferro Pulse (measured)
    { 117, -14.9036f }, // FOLD - Mercury Prism (measured)
    { 118, -14.3156f }, // FOLD - Saffron Spiral (measured)
    { 119, -13.805021f }, // FOLD - Wire Bow
    { 125, -14.2258f }, // VOWEL - Copper Current (measured)
    { 126, -9.2339f }, // VOWEL - Ember Prism (measured)
    { 128, -10.530184f }, // VOWEL - Question
    { 131, -14.5683f }, // VOWEL - Opal Column (measured)
    { 133, -14.5303f }, // THROAT - Basalt Spring (measured)
    { 134, -15.5731f }, // THROAT - Ember Reed (measured)
    { 135, -12.6767f }, // THROAT - Nickel Needle (measured)
    { 137, -10.0409f }, // THROAT - Quartz Pulse (measured)
    { 140, -11.7736f }, // TZFM - Ember Spiral (measured)
    { 141, -11.4026f }, // TZFM - Glass Rail (measured)
    { 143, -11.5188f }, // TZFM - Indigo Column (measured)
    { 145, -13.196434f }, // TZFM - Tuning Fork
    { 146, -15.2778f }, // TZFM - Nickel Pulse (measured)
    { 159, -14.1077f }, // METAL - Quartz Spring (measured)
    { 160, -1.95111f }, // ROBOT - Amber Valve
    { 161, -4.465057f }, // ROBOT - Relay
    { 162, -1.9614f }, // ROBOT - Copper Needle (measured)
    { 164, -1.9512f }, // ROBOT - Glass Thread (measured, clamped)
    { 165, -2.33469f }, // ROBOT - Graphite Coil
    { 167, -13.687558f }, // ROBOT - Dial Tone
    { 168, -2.3487f }, // ROBOT - Umber Lens (measured)
    { 169, -12.3121f }, // DIGITAL - Amber Arc (measured)
    { 178, -9.8582f }, // KNOCK - Basalt Hive (measured)
    { 179, -6.8439f }, // KNOCK - Ember Flare (measured)
    { 180, -8.8275f }, // KNOCK - Flint Reed (measured)
    { 181, -7.6402f }, // KNOCK - Glass Comb (measured)
    { 182, -2.84147f }, // KNOCK - Graphite Hinge
    { 183, -9.221f }, // KNOCK - Mercury Lens (measured)
    { 184, -4.5226f }, // KNOCK - Neon Valve (measured)
    { 185, -7.4101f }, // KNOCK - Onyx Needle (measured)
    { 186, -9.7316f }, // KNOCK - Opal Shell (measured)
    { 187, -5.4264f }, // KNOCK - Pearl Arc (measured)
    { 188, -9.4753f }, // KNOCK - Rust Lattice (measured)
    { 189, -7.9973f }, // KNOCK - Saffron Pulse (measured)
    { 190, -10.1263f }, // KNOCK - Slate Thread (measured)
    { 191, -10.6246f }, // KNOCK - Sulfur Furnace (measured)
    { 193, -18.2765f }, // GRAIN - Copper Wire (measured)
    { 194, -18.7154f }, // GRAIN - Crystal Comb (measured, clamped)
    { 195, -18.7153f }, // GRAIN - Ferro Orbit (measured, clamped)
    { 197, -18.7152f }, // GRAIN - Lava Halo (measured, clamped)
    { 198, -16.7501f }, // GRAIN - Mercury Needle (measured)
    { 200, -18.4257f }, // GRAIN - Opal Thread (measured)
    { 201, -18.7151f }, // GRAIN - Pearl Coil (measured, clamped)
    { 202, -18.715f }, // GRAIN - Rust Loop (measured, clamped)
    { 203, -18.7149f }, // GRAIN - Slate Anchor (measured, clamped)
    { 204, -18.7148f }, // GRAIN - Sulfur Hive (measured, clamped)
    { 205, -10.8301f }, // GRAIN - Brush Stroke
    { 206, -18.7147f }, // GRAIN - Umber Spring (measured, clamped)
    { 209, -18.0985f }, // DRONE - Ferro Rail (measured)
    { 210, -16.5349f }, // DRONE - Flint Valve (measured)
    { 211, -18.7146f }, // DRONE - Frost Column (measured, clamped)
    { 212, -18.7145f }, // DRONE - Glass Halo (measured, clamped)
    { 213, -18.7144f }, // DRONE - Lava Lattice (measured, clamped)
    { 215, -9.998447f }, // DRONE - Tide Pool
    { 216, -18.7143f }, // DRONE - Neon Coil (measured, clamped)
    { 217, -17.2415f }, // DRONE - Nickel Furnace (measured)
    { 218, -14.832696f }, // DRONE - Fault Line
    { 219, -18.0276f }, // DRONE - Pearl Current (measured)
    { 220, -18.7142f }, // DRONE - Saffron Spring (measured, clamped)
    { 221, -18.6038f }, // DRONE - Sulfur Tesk (measured)
    { 222, -18.7141f }, // DRONE - Tin Reed (measured, clamped)
    { 225, -10.658f }, // STEP - Five Stones
    { 229, -8.617f }, // CHOP - Flint Coil (measured)
    { 230, -3.7304f }, // CHOP - Glass Loop (measured)
    { 233, -6.7313f }, // CHOP - Lava Prism (measured)
    { 241, -8.2231f }, // CHOP - Tin Valve (measured)
    { 252, -11.200223f }, // ODD - Six Against Five
    { 264, -18.2505f }, // KEY - Amber Wire (measured)
    { 265, -18.5256f }, // KEY - Basalt Comb (measured)
    { 268, -18.714f }, // KEY - Glass Valve (measured, clamped)
    { 275, -18.7139f }, // KEY - Sulfur Circuit (measured, clamped)
    { 276, -2.4614f }, // PLUCK - Frost Shell (measured)
    { 277, -13.0551f }, // PLUCK - Graphite Engine (measured)
    { 278, -2.9125f }, // PLUCK - Ivory Pulse (measured)
    { 279, -1.9513f }, // PLUCK - Mica Loop (measured, clamped)
    { 280, -12.6873f }, // PLUCK - Nickel Anchor (measured)
    { 281, -1.9514f }, // PLUCK - Opal Prism (measured, clamped)
    { 282, -12.4441f }, // PLUCK - Saffron Tesk (measured)
    { 284, -11.994f }, // PLUCK - Steel Wire (measured)
    { 285, -13.892f }, // PLUCK - Sulfur Comb (measured)
    { 286, -18.7138f }, // PAD - Basalt Halo (measured, clamped)
    { 288, -15.1709f }, // PAD - Ferro Lattice (measured)
    { 290, -18.7137f }, // PAD - Indigo Loop (measured, clamped)
    { 292, -18.7136f }, // PAD - Lava Current (measured, clamped)
    { 295, -12.6696f }, // PAD - Nickel Circuit (measured)
    { 296, -18.7135f }, // PAD - Onyx Tesk (measured, clamped)
    { 298, -15.6774f }, // PAD - Rust Hinge (measured)
    { 300, -15.3066f }, // PAD - Steel Bloom (measured)
    { 302, -6.4723f }, // MORPH - Thumbscrew
    { 305, -9.6021f }, // MORPH - Pulse Excavator (measured)
    { 306, -12.9364f }, // MORPH - Amber Chew (measured)
    { 307, -11.304f }, // MORPH - Split Foundation (measured)
    { 308, -9.636f }, // FOLD - Paper Anvil (measured)
    { 310, -12.2428f }, // FOLD - Broken Spring (measured)
    { 311, -10.6356f }, // FOLD - Saw Foundry (measured)
    { 313, -10.4227f }, // FOLD - Serrated Rubber (measured)
    { 315, -9.1651f }, // PLUCK - Tin Thread (measured)
    { 318, -3.6281f }, // PLUCK - Elastic Pick (measured)
    { 322, -17.1835f }, // BELL - Hollow Lantern (measured)
    { 324, -16.2851f }, // BELL - Clockwork Pearl (measured)
    { 325, -16.1638f }, // BELL - Bronze Halo (measured)
    { 329, -8.686705f }, // LEAD - Cross Reed
    { 330, -14.4227f }, // LEAD - Drawbars
    { 333, -8.663904f }, // PAD - Weather Front
    { 334, -17.5051f }, // PAD - Breathing Porcelain (measured)
    { 335, -16.2858f }, // PAD - Hollow Aurora (measured)
    { 336, -18.7134f }, // PAD - Solar Gauze (measured, clamped)
    { 340, -12.7413f }, // SEQ - Hollow Footsteps (measured)
    { 347, -15.7127f }, // TEXTURE - Tidal Machine (measured)
    { 349, -5.6516f }, // TEXTURE - Spectral Shards (measured)
    { 350, -11.5575f }, // UNISON - Twin Reese (measured)
    { 351, -9.4279f }, // UNISON - Seven Reese (measured)
    { 352, -12.7541f }, // UNISON - Slow Twin (measured)
    { 353, -7.7182f }, // UNISON - Heavy Seven (measured)
    { 355, -10.089f }, // UNISON - Wide Seven (measured)
    { 356, -8.446f }, // TESK - Tidal Reese (measured)
    { 357, -10.7623f }, // TESK - Crawling Twins (measured)
    { 358, -6.2657f }, // TESK - Seven Serpents (measured)
    { 359, -10.046843f }, // TESK - Low Bearing
    { 360, -6.4923f }, // TESK - Rivet Press
    { 365, -12.2479f }, // TESK - Glass Pendulum
    { 366, -6.324721f }, // TESK - Open Circuit
    { 367, -10.175126f }, // TESK - Loose Gears
    { 371, -4.6961f }, // MOTION - Staggered Teeth
    { 373, -12.630823f }, // MOTION - Understep
    { 375, -15.103377f }, // MOTION - Cello Grip
    { 376, -13.207551f }, // MOTION - Air Column
    { 377, -6.877393f }, // MOTION - Switchback
    { 380, -13.232f }, // MOTION - Porcelain Drop (measured)
    { 381, -11.6303f }, // MOTION - Carbon Thumb (measured)
    { 382, -7.473f }, // MOTION - Tin Raindrops (measured)
    { 383, -16.9621f }, // MOTION - Velvet Mallet (measured)
    { 385, -9.692764f }, // MOTION - High Windows
}};
// clang-format on
} // namespace tesk
