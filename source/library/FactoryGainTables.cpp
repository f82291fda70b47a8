#include "FactoryGainTables.h"

namespace tesk
{
namespace
{
// Mid-range placeholders until the loudness tool has measured the finished sounds; every entry that uses
// one of these is still waiting for its measured value.
constexpr float provisionalTrimDb = 8.7181f;
constexpr float provisionalWorkshopGainDb = -11.335f;
} // namespace

// clang-format off
const std::array<float, numInitialPatches> initialGainTrimsDb {
    5.0347f, // 6 Round Foundation
    provisionalTrimDb, // 7 Rubber Thumb
    provisionalTrimDb, // 8 Folded Oak
    provisionalTrimDb, // 9 Square Root
    provisionalTrimDb, // 10 Reed Pressure
    provisionalTrimDb, // 11 Octave Engine
    provisionalTrimDb, // 12 Iron Cable
    provisionalTrimDb, // 13 Low Voltage
    provisionalTrimDb, // 14 Hollow Anchor
    provisionalTrimDb, // 15 Snapped String
    provisionalTrimDb, // 16 Talking Coil
    provisionalTrimDb, // 17 Tidal Fold
    provisionalTrimDb, // 18 Sawtooth Walker
    provisionalTrimDb, // 19 Tripwire
    provisionalTrimDb, // 20 Vowel Crusher
    1.3101f, // 21 Reverse Current
    provisionalTrimDb, // 22 Grit Pendulum
    provisionalTrimDb, // 23 Ratchet Jaw
    provisionalTrimDb, // 24 Deep Breather
    provisionalTrimDb, // 25 Liquid Metal
    provisionalTrimDb, // 26 Narrow Beam
    provisionalTrimDb, // 27 Sync Flare
    provisionalTrimDb, // 28 Copper Reed
    provisionalTrimDb, // 29 Singing Wire
    provisionalTrimDb, // 30 Folded Ribbon
    provisionalTrimDb, // 31 Formant Call
    provisionalTrimDb, // 32 Fifth Signal
    provisionalTrimDb, // 33 Chrome Whistle
    provisionalTrimDb, // 34 Oblique Pulse
    provisionalTrimDb, // 35 Two Way Beacon
    provisionalTrimDb, // 36 Glass Seed
    provisionalTrimDb, // 37 Thumb Piano
    provisionalTrimDb, // 38 Wire Harp
    provisionalTrimDb, // 39 Bamboo Tick
    provisionalTrimDb, // 40 Prism Drop
    provisionalTrimDb, // 41 Soft Rubber
    provisionalTrimDb, // 42 Needle Sync
    provisionalTrimDb, // 43 Paper Spring
    provisionalTrimDb, // 44 Hollow Pebble
    provisionalTrimDb, // 45 Vowel Droplet
    provisionalTrimDb, // 46 Soft Tines
    provisionalTrimDb, // 47 Reed Organ
    provisionalTrimDb, // 48 Hollow Chords
    provisionalTrimDb, // 49 Metal Tines
    16.1261f, // 50 Pulse Clavier
    provisionalTrimDb, // 51 Porcelain
    provisionalTrimDb, // 52 Vowel Keys
    provisionalTrimDb, // 53 Folding Piano
    provisionalTrimDb, // 54 Slow Tide
    provisionalTrimDb, // 55 Breathing Choir
    provisionalTrimDb, // 56 Glass Horizon
    provisionalTrimDb, // 57 Reed Cloud
    provisionalTrimDb, // 58 Folded Aurora
    provisionalTrimDb, // 59 Fifth Veil
    provisionalTrimDb, // 60 Amber Drift
    provisionalTrimDb, // 61 Distant Prism
    provisionalTrimDb, // 62 Clockwork Jaw
    provisionalTrimDb, // 63 Broken Compass
    provisionalTrimDb, // 64 Phase Creature
    11.3441f, // 65 Fractured Bell
};

// Added to the blank patch's -20 dB once the revoiced bass family is appended.
const std::array<float, numRevoicedBass> revoicedGainsDb {
    6.480617f,  // 66 SUB - Floor Pressure
    12.983747f, // 67 808 - Pitch Drop
    6.529155f,  // 68 REESE - Beating Saws
    14.368622f, // 69 SYNC - Rubber Mouth
    9.987766f,  // 70 VOWEL - Talking Throat
    4.262595f,  // 71 FM - Rusted Wire
    15.800374f, // 72 RING - Broken Droid
    10.851054f, // 73 PLUCK - Wood Knock
    8.122535f,  // 74 DRONE - Undertow
    3.050944f,  // 75 PULSE - Square Chopper
    19.416325f, // 76 NOISE - Sandblaster
    7.318974f,  // 77 FOLD - Torn Cone
    3.929647f,  // 78 SEQ - Octave Stairs
    9.171392f,  // 79 SEQ - Ratchet Teeth
    7.087389f,  // 80 GLIDE - Elastic Sub
    10.385983f, // 81 SEQ - Call Response
    14.15419f,  // 82 SHOT - Laser Kick
    9.458284f,  // 83 SEQ - Minor Machine
    7.698734f,  // 84 FREE - Orbiting Reed
    10.752088f, // 85 TOUCH - Pressure Beast
};

const std::array<float, numWorkshop> workshopGainsDb {
    provisionalWorkshopGainDb, // 302 MORPH - Velvet Teeth
    provisionalWorkshopGainDb, // 303 MORPH - Hollow Current
    -12.2194195f, // 304 MORPH - Reed Transit
    provisionalWorkshopGainDb, // 305 MORPH - Pulse Excavator
    provisionalWorkshopGainDb, // 306 MORPH - Amber Chew
    provisionalWorkshopGainDb, // 307 MORPH - Split Foundation
    provisionalWorkshopGainDb, // 308 FOLD - Paper Anvil
    provisionalWorkshopGainDb, // 309 FOLD - Brass Knuckle
    provisionalWorkshopGainDb, // 310 FOLD - Broken Spring
    provisionalWorkshopGainDb, // 311 FOLD - Saw Foundry
    provisionalWorkshopGainDb, // 312 FOLD - Throat Hammer
    provisionalWorkshopGainDb, // 313 FOLD - Serrated Rubber
    provisionalWorkshopGainDb, // 314 PLUCK - Bent Bamboo
    provisionalWorkshopGainDb, // 315 PLUCK - Tin Thread
    provisionalWorkshopGainDb, // 316 PLUCK - Glass Nail
    provisionalWorkshopGainDb, // 317 PLUCK - Cork Circuit
    provisionalWorkshopGainDb, // 318 PLUCK - Elastic Pick
    provisionalWorkshopGainDb, // 319 PLUCK - Copper Dew
    provisionalWorkshopGainDb, // 320 BELL - Porcelain Orbit
    provisionalWorkshopGainDb, // 321 BELL - Steel Petal
    provisionalWorkshopGainDb, // 322 BELL - Hollow Lantern
    provisionalWorkshopGainDb, // 323 BELL - Prism Chime
    provisionalWorkshopGainDb, // 324 BELL - Clockwork Pearl
    provisionalWorkshopGainDb, // 325 BELL - Bronze Halo
    provisionalWorkshopGainDb, // 326 LEAD - Silk Razor
    provisionalWorkshopGainDb, // 327 LEAD - Cinder Flute
    provisionalWorkshopGainDb, // 328 LEAD - Neon Ribbon
    provisionalWorkshopGainDb, // 329 LEAD - Singing Alloy
    provisionalWorkshopGainDb, // 330 LEAD - Organ Kite
    provisionalWorkshopGainDb, // 331 LEAD - Narrow Horizon
    provisionalWorkshopGainDb, // 332 PAD - Linen Nebula
    provisionalWorkshopGainDb, // 333 PAD - Opal Weather
    provisionalWorkshopGainDb, // 334 PAD - Breathing Porcelain
    provisionalWorkshopGainDb, // 335 PAD - Hollow Aurora
    provisionalWorkshopGainDb, // 336 PAD - Solar Gauze
    provisionalWorkshopGainDb, // 337 PAD - Distant Tesk
    provisionalWorkshopGainDb, // 338 SEQ - Staircase Alloy
    provisionalWorkshopGainDb, // 339 SEQ - Pulse Mosaic
    provisionalWorkshopGainDb, // 340 SEQ - Hollow Footsteps
    provisionalWorkshopGainDb, // 341 SEQ - Tin Switchyard
    provisionalWorkshopGainDb, // 342 SEQ - Organ Dominoes
    -9.876742f, // 343 SEQ - Rubber Escalator
    provisionalWorkshopGainDb, // 344 TEXTURE - Foil Garden
    -10.01794f, // 345 TEXTURE - Wire Pollen
    provisionalWorkshopGainDb, // 346 TEXTURE - Ceramic Static
    provisionalWorkshopGainDb, // 347 TEXTURE - Tidal Machine
    provisionalWorkshopGainDb, // 348 TEXTURE - Folding Mirrors
    provisionalWorkshopGainDb, // 349 TEXTURE - Spectral Shards
};
// clang-format on

// Two sounds have measured gains; the rest are provisional, set from their sub-family until the loudness
// tool has measured them.
// clang-format off
const std::array<float, numExpansion> expansionGainsDb {
    -10.341663f, // 86 LOW - Flint Tesk
    -10.598287f, // 87 LOW - Glass Wire (provisional)
    -12.362588f, // 88 LOW - Graphite Comb (provisional)
    -12.35256f, // 89 LOW - Lava Bloom (provisional)
    -10.629258f, // 90 LOW - Mercury Filament (provisional)
    -9.568705f, // 91 LOW - Opal Needle (provisional)
    -9.575168f, // 92 DROP - Cobalt Tesk (provisional)
    -8.461574f, // 93 DROP - Ferro Hinge (provisional)
    -8.981293f, // 94 DROP - Flint Orbit (provisional)
    -8.364389f, // 95 DROP - Frost Spiral (provisional)
    -9.349669f, // 96 DROP - Jade Valve (provisional)
    -10.706586f, // 97 DROP - Lava Column (provisional)
    -10.459929f, // 98 DROP - Neon Shell (provisional)
    -9.761017f, // 99 DROP - Nickel Arc (provisional)
    -9.293875f, // 100 DROP - Obsidian Engine (provisional)
    -10.059873f, // 101 DROP - Onyx Lattice (provisional)
    -10.630599f, // 102 DROP - Pearl Thread (provisional)
    -9.901416f, // 103 DROP - Quartz Coil (provisional)
    -8.140797f, // 104 DROP - Rust Furnace (provisional)
    -8.813831f, // 105 DROP - Slate Shard (provisional)
    -8.878806f, // 106 DROP - Steel Anchor (provisional)
    -10.061261f, // 107 DROP - Sulfur Current (provisional)
    -12.790109f, // 108 REESE - Amber Comb (provisional)
    -12.16573f, // 109 REESE - Ferro Lens (provisional)
    -12.040124f, // 110 REESE - Jade Arc (provisional)
    -12.587522f, // 111 REESE - Slate Spring (provisional)
    -11.465451f, // 112 PULSE - Cobalt Rail (provisional)
    -12.284191f, // 113 PULSE - Copper Valve (provisional)
    -10.869735f, // 114 PULSE - Neon Anchor (provisional)
    -13.26444f, // 115 PULSE - Steel Comb (provisional)
    -12.774079f, // 116 FOLD - Ferro Pulse (provisional)
    -13.510552f, // 117 FOLD - Mercury Prism (provisional)
    -13.727798f, // 118 FOLD - Saffron Spiral (provisional)
    -13.120441f, // 119 FOLD - Zinc Column (provisional)
    -12.270842f, // 120 SYNC - Cobalt Thread (provisional)
    -12.977358f, // 121 SYNC - Neon Comb (provisional)
    -13.094134f, // 122 SYNC - Nickel Hinge (provisional)
    -13.636189f, // 123 SYNC - Umber Arc (provisional)
    -10.314672f, // 124 VOWEL - Cobalt Anchor (provisional)
    -11.789479f, // 125 VOWEL - Copper Current (provisional)
    -10.464049f, // 126 VOWEL - Ember Prism (provisional)
    -10.22364f, // 127 VOWEL - Ferro Spring (provisional)
    -11.907317f, // 128 VOWEL - Ivory Comb (provisional)
    -12.273226f, // 129 VOWEL - Jade Hinge (provisional)
    -12.020767f, // 130 VOWEL - Nickel Lens (provisional)
    -12.136652f, // 131 VOWEL - Opal Column (provisional)
    -10.82973f, // 132 VOWEL - Steel Lattice (provisional)
    -12.866591f, // 133 THROAT - Basalt Spring (provisional)
    -11.1332f, // 134 THROAT - Ember Reed (provisional)
    -11.205401f, // 135 THROAT - Nickel Needle (provisional)
    -11.592194f, // 136 THROAT - Obsidian Shell (provisional)
    -12.784092f, // 137 THROAT - Quartz Pulse (provisional)
    -13.21248f, // 138 TZFM - Basalt Wire (provisional)
    -13.002544f, // 139 TZFM - Cobalt Comb (provisional)
    -12.219257f, // 140 TZFM - Ember Spiral (provisional)
    -13.286078f, // 141 TZFM - Glass Rail (provisional)
    -13.650205f, // 142 TZFM - Graphite Valve (provisional)
    -13.433318f, // 143 TZFM - Indigo Column (provisional)
    -12.772074f, // 144 TZFM - Ivory Halo (provisional)
    -13.562187f, // 145 TZFM - Jade Needle (provisional)
    -11.430786f, // 146 TZFM - Nickel Pulse (provisional)
    -12.137964f, // 147 TZFM - Obsidian Thread (provisional)
    -13.34266f, // 148 TZFM - Steel Prism (provisional)
    -13.429261f, // 149 TZFM - Sulfur Spring (provisional)
    -12.06464f, // 150 TZFM - Umber Flare (provisional)
    -13.146534f, // 151 METAL - Crystal Rail (provisional)
    -13.794679f, // 152 METAL - Ember Valve (provisional)
    -13.934575f, // 153 METAL - Ferro Column (provisional)
    -12.41719f, // 154 METAL - Flint Halo (provisional)
    -11.194856f, // 155 METAL - Glass Shell (provisional)
    -11.464513f, // 156 METAL - Ivory Lattice (provisional)
    -13.964914f, // 157 METAL - Jade Pulse (provisional)
    -12.078921f, // 158 METAL - Obsidian Anchor (provisional)
    -13.066691f, // 159 METAL - Quartz Spring (provisional)
    -12.321151f, // 160 ROBOT - Amber Valve (provisional)
    -13.483346f, // 161 ROBOT - Cobalt Halo (provisional)
    -12.197289f, // 162 ROBOT - Copper Needle (provisional)
    -11.414535f, // 163 ROBOT - Ember Arc (provisional)
    -12.565088f, // 164 ROBOT - Glass Thread (provisional)
    -12.50138f, // 165 ROBOT - Graphite Coil (provisional)
    -11.57925f, // 166 ROBOT - Lava Anchor (provisional)
    -12.957129f, // 167 ROBOT - Quartz Wire (provisional)
    -11.673575f, // 168 ROBOT - Umber Lens (provisional)
    -13.855135f, // 169 DIGITAL - Amber Arc (provisional)
    -11.80923f, // 170 DIGITAL - Crystal Thread (provisional)
    -12.038595f, // 171 DIGITAL - Flint Loop (provisional)
    -11.869433f, // 172 DIGITAL - Frost Shard (provisional)
    -13.706569f, // 173 DIGITAL - Pearl Spiral (provisional)
    -10.542082f, // 174 SLIDE - Ember Current (provisional)
    -11.475501f, // 175 SLIDE - Frost Spring (provisional)
    -12.223966f, // 176 SLIDE - Graphite Flare (provisional)
    -11.485046f, // 177 SLIDE - Jade Wire (provisional)
    -7.850314f, // 178 KNOCK - Basalt Hive (provisional)
    -8.479527f, // 179 KNOCK - Ember Flare (provisional)
    -9.27349f, // 180 KNOCK - Flint Reed (provisional)
    -9.980918f, // 181 KNOCK - Glass Comb (provisional)
    -8.251312f, // 182 KNOCK - Graphite Hinge (provisional)
    -8.453027f, // 183 KNOCK - Mercury Lens (provisional)
    -8.369793f, // 184 KNOCK - Neon Valve (provisional)
    -8.312793f, // 185 KNOCK - Onyx Needle (provisional)
    -9.556791f, // 186 KNOCK - Opal Shell (provisional)
    -9.856116f, // 187 KNOCK - Pearl Arc (provisional)
    -7.875133f, // 188 KNOCK - Rust Lattice (provisional)
    -10.195484f, // 189 KNOCK - Saffron Pulse (provisional)
    -7.908334f, // 190 KNOCK - Slate Thread (provisional)
    -9.974644f, // 191 KNOCK - Sulfur Furnace (provisional)
    -12.095835f, // 192 GRAIN - Amber Flare (provisional)
    -13.454206f, // 193 GRAIN - Copper Wire (provisional)
    -10.976623f, // 194 GRAIN - Crystal Comb (provisional)
    -11.897413f, // 195 GRAIN - Ferro Orbit (provisional)
    -13.256772f, // 196 GRAIN - Jade Column (provisional)
    -12.822054f, // 197 GRAIN - Lava Halo (provisional)
    -12.258752f, // 198 GRAIN - Mercury Needle (provisional)
    -11.633182f, // 199 GRAIN - Obsidian Lattice (provisional)
    -12.717776f, // 200 GRAIN - Opal Thread (provisional)
    -12.362725f, // 201 GRAIN - Pearl Coil (provisional)
    -13.312751f, // 202 GRAIN - Rust Loop (provisional)
    -12.37547f, // 203 GRAIN - Slate Anchor (provisional)
    -13.459438f, // 204 GRAIN - Sulfur Hive (provisional)
    -13.451472f, // 205 GRAIN - Tin Prism (provisional)
    -11.691253f, // 206 GRAIN - Umber Spring (provisional)
    -12.236787f, // 207 DRONE - Amber Hinge (provisional)
    -11.716115f, // 208 DRONE - Cobalt Spiral (provisional)
    -11.632414f, // 209 DRONE - Ferro Rail (provisional)
    -11.784799f, // 210 DRONE - Flint Valve (provisional)
    -10.781647f, // 211 DRONE - Frost Column (provisional)
    -11.545185f, // 212 DRONE - Glass Halo (provisional)
    -10.360782f, // 213 DRONE - Lava Lattice (provisional)
    -10.594243f, // 214 DRONE - Mercury Pulse (provisional)
    -12.673215f, // 215 DRONE - Mica Thread (provisional)
    -11.557528f, // 216 DRONE - Neon Coil (provisional)
    -10.428015f, // 217 DRONE - Nickel Furnace (provisional)
    -10.670291f, // 218 DRONE - Onyx Shard (provisional)
    -12.277046f, // 219 DRONE - Pearl Current (provisional)
    -12.650447f, // 220 DRONE - Saffron Spring (provisional)
    -10.223233f, // 221 DRONE - Sulfur Tesk (provisional)
    -11.563878f, // 222 DRONE - Tin Reed (provisional)
    -12.434947f, // 223 STEP - Basalt Rail (provisional)
    -10.212855f, // 224 STEP - Ember Needle (provisional)
    -12.239151f, // 225 STEP - Neon Current (provisional)
    -10.481597f, // 226 STEP - Sulfur Orbit (provisional)
    -12.1376f, // 227 CHOP - Amber Needle
    -11.458789f, // 228 CHOP - Ember Pulse (provisional)
    -11.250718f, // 229 CHOP - Flint Coil (provisional)
    -11.278109f, // 230 CHOP - Glass Loop (provisional)
    -8.587541f, // 231 CHOP - Indigo Anchor (provisional)
    -10.637469f, // 232 CHOP - Ivory Current (provisional)
    -11.337572f, // 233 CHOP - Lava Prism (provisional)
    -10.518328f, // 234 CHOP - Mercury Spring (provisional)
    -9.358833f, // 235 CHOP - Mica Circuit (provisional)
    -9.848762f, // 236 CHOP - Neon Flare (provisional)
    -11.40551f, // 237 CHOP - Obsidian Reed (provisional)
    -9.127567f, // 238 CHOP - Pearl Hinge (provisional)
    -10.099436f, // 239 CHOP - Saffron Bloom (provisional)
    -8.529331f, // 240 CHOP - Steel Lens (provisional)
    -11.119127f, // 241 CHOP - Tin Valve (provisional)
    -10.097005f, // 242 CHOP - Zinc Halo (provisional)
    -10.980039f, // 243 MORPH - Cobalt Coil (provisional)
    -10.902668f, // 244 MORPH - Ember Shard (provisional)
    -12.653768f, // 245 MORPH - Neon Hinge (provisional)
    -13.07306f, // 246 MORPH - Onyx Bloom (provisional)
    -10.587189f, // 247 MORPH - Quartz Rail (provisional)
    -12.300434f, // 248 MORPH - Saffron Column (provisional)
    -13.076379f, // 249 MORPH - Steel Needle (provisional)
    -9.681207f, // 250 ODD - Amber Shard (provisional)
    -10.901289f, // 251 ODD - Cobalt Current (provisional)
    -12.354872f, // 252 ODD - Crystal Prism (provisional)
    -10.353011f, // 253 ODD - Ember Spring (provisional)
    -11.172875f, // 254 ODD - Frost Tesk (provisional)
    -11.664312f, // 255 ODD - Glass Reed (provisional)
    -9.587582f, // 256 ODD - Neon Lens (provisional)
    -11.570737f, // 257 ODD - Quartz Shell (provisional)
    -12.179167f, // 258 ODD - Rust Arc (provisional)
    -11.52647f, // 259 ODD - Zinc Loop (provisional)
    -10.82027f, // 260 LEAD - Mica Halo (provisional)
    -10.53657f, // 261 LEAD - Neon Needle (provisional)
    -11.919207f, // 262 LEAD - Obsidian Arc (provisional)
    -11.071187f, // 263 LEAD - Pearl Pulse (provisional)
    -11.767186f, // 264 KEY - Amber Wire (provisional)
    -11.823771f, // 265 KEY - Basalt Comb (provisional)
    -11.999007f, // 266 KEY - Cobalt Hinge (provisional)
    -10.821732f, // 267 KEY - Ember Bloom (provisional)
    -11.839489f, // 268 KEY - Glass Valve (provisional)
    -11.16401f, // 269 KEY - Graphite Column (provisional)
    -11.93103f, // 270 KEY - Jade Shell (provisional)
    -10.125211f, // 271 KEY - Mica Lattice (provisional)
    -11.425152f, // 272 KEY - Nickel Thread (provisional)
    -11.782917f, // 273 KEY - Opal Loop (provisional)
    -11.335908f, // 274 KEY - Saffron Hive (provisional)
    -9.569825f, // 275 KEY - Sulfur Circuit (provisional)
    -10.619691f, // 276 PLUCK - Frost Shell (provisional)
    -10.020395f, // 277 PLUCK - Graphite Engine (provisional)
    -9.904508f, // 278 PLUCK - Ivory Pulse (provisional)
    -10.064023f, // 279 PLUCK - Mica Loop (provisional)
    -10.725744f, // 280 PLUCK - Nickel Anchor (provisional)
    -9.404891f, // 281 PLUCK - Opal Prism (provisional)
    -10.194604f, // 282 PLUCK - Saffron Tesk (provisional)
    -8.904763f, // 283 PLUCK - Slate Reed (provisional)
    -10.259668f, // 284 PLUCK - Steel Wire (provisional)
    -11.271309f, // 285 PLUCK - Sulfur Comb (provisional)
    -12.458409f, // 286 PAD - Basalt Halo (provisional)
    -10.457221f, // 287 PAD - Cobalt Needle (provisional)
    -12.659204f, // 288 PAD - Ferro Lattice (provisional)
    -11.387111f, // 289 PAD - Glass Coil (provisional)
    -11.933942f, // 290 PAD - Indigo Loop (provisional)
    -11.694627f, // 291 PAD - Ivory Shard (provisional)
    -12.828698f, // 292 PAD - Lava Current (provisional)
    -10.866561f, // 293 PAD - Mica Prism (provisional)
    -10.800817f, // 294 PAD - Neon Spring (provisional)
    -10.450069f, // 295 PAD - Nickel Circuit (provisional)
    -11.371337f, // 296 PAD - Onyx Tesk (provisional)
    -10.498328f, // 297 PAD - Quartz Comb (provisional)
    -12.437388f, // 298 PAD - Rust Hinge (provisional)
    -10.722363f, // 299 PAD - Slate Spiral (provisional)
    -11.627029f, // 300 PAD - Steel Bloom (provisional)
    -12.031875f, // 301 PAD - Sulfur Filament (provisional)
};
// clang-format on

// clang-format off
const std::array<float, numInteractions + numMotionRecipes> motionVoiceGainsDb {
    -16.0833f, -16.6081f, -15.1803f, -15.0051f, -14.0571f, -16.1877f, -15.5566f, -16.2496f, // 356-363
    -15.6841f, -16.0957f, -15.3476f, -16.3955f,                                             // 364-367
    -17.4095f, -13.1762f, -16.4193f, -18.7206f, -15.931f, -16.996f, -15.3981f, -16.6152f,   // 368-375
    -16.6958f, -13.2032f, -16.8638f, -18.2167f, -16.2841f, -14.6527f, -15.9244f, -16.2787f, // 376-383
    -16.4055f, -17.6188f, -16.1145f, -15.1034f, -14.7909f, -16.7254f, -14.1161f, -17.2346f, // 384-391
};
// clang-format on

// Fixed output gains of the curation pass, by factory index. Rows marked provisional hold mid-range
// placeholders (distinct, as the finished set must be) until the loudness tool has measured the sounds.
// clang-format off
const std::array<CuratedGain, numCuratedGains> curatedGainsDb {{
    { 7, -13.143069f },
    { 8, -14.251809f },
    { 15, -9.594199f },
    { 16, -10.8224f },
    { 20, -12.204079f },
    { 24, -15.669027f },
    { 25, -7.4442f },
    { 26, -17.71744f },
    { 28, -17.07446f },
    { 32, -11.00f }, // provisional
    { 34, -13.18848f },
    { 36, -11.01f }, // provisional
    { 39, -11.02f }, // provisional
    { 41, -11.517333f },
    { 42, -11.03f }, // provisional
    { 43, -11.04f }, // provisional
    { 45, -11.05f }, // provisional
    { 47, -12.98445f },
    { 52, -11.06f }, // provisional
    { 58, -11.51435f },
    { 66, -11.07f }, // provisional
    { 67, -11.08f }, // provisional
    { 68, -11.09f }, // provisional
    { 69, -11.10f }, // provisional
    { 70, -11.11f }, // provisional
    { 72, -11.12f }, // provisional
    { 73, -11.13f }, // provisional
    { 74, -11.14f }, // provisional
    { 76, -11.15f }, // provisional
    { 79, -11.16f }, // provisional
    { 80, -11.17f }, // provisional
    { 84, -11.18f }, // provisional
    { 86, -11.19f }, // provisional
    { 87, -18.551435f },
    { 88, -11.20f }, // provisional
    { 89, -11.21f }, // provisional
    { 90, -11.22f }, // provisional
    { 91, -18.715578f },
    { 92, -11.23f }, // provisional
    { 93, -11.24f }, // provisional
    { 94, -11.25f }, // provisional
    { 95, -11.26f }, // provisional
    { 96, -11.27f }, // provisional
    { 97, -11.28f }, // provisional
    { 98, -11.29f }, // provisional
    { 100, -11.30f }, // provisional
    { 101, -11.31f }, // provisional
    { 102, -11.32f }, // provisional
    { 103, -11.33f }, // provisional
    { 104, -11.34f }, // provisional
    { 105, -11.35f }, // provisional
    { 106, -11.36f }, // provisional
    { 107, -11.37f }, // provisional
    { 108, -11.38f }, // provisional
    { 109, -11.39f }, // provisional
    { 110, -11.40f }, // provisional
    { 112, -10.1165f },
    { 113, -11.41f }, // provisional
    { 115, -11.42f }, // provisional
    { 116, -11.43f }, // provisional
    { 117, -11.44f }, // provisional
    { 118, -11.45f }, // provisional
    { 119, -13.805021f },
    { 125, -11.46f }, // provisional
    { 126, -11.47f }, // provisional
    { 128, -10.530184f },
    { 131, -11.48f }, // provisional
    { 133, -11.49f }, // provisional
    { 134, -11.50f }, // provisional
    { 135, -11.51f }, // provisional
    { 137, -11.52f }, // provisional
    { 140, -11.53f }, // provisional
    { 141, -11.54f }, // provisional
    { 143, -11.55f }, // provisional
    { 145, -13.196434f },
    { 146, -11.56f }, // provisional
    { 159, -11.57f }, // provisional
    { 160, -1.95111f },
    { 161, -4.465057f },
    { 162, -11.58f }, // provisional
    { 164, -11.59f }, // provisional
    { 165, -2.33469f },
    { 167, -13.687558f },
    { 168, -11.60f }, // provisional
    { 169, -11.61f }, // provisional
    { 178, -11.62f }, // provisional
    { 179, -11.63f }, // provisional
    { 180, -11.64f }, // provisional
    { 181, -11.65f }, // provisional
    { 182, -2.84147f },
    { 183, -11.66f }, // provisional
    { 184, -11.67f }, // provisional
    { 185, -11.68f }, // provisional
    { 186, -11.69f }, // provisional
    { 187, -11.70f }, // provisional
    { 188, -11.71f }, // provisional
    { 189, -11.72f }, // provisional
    { 190, -11.73f }, // provisional
    { 191, -11.74f }, // provisional
    { 193, -11.75f }, // provisional
    { 194, -11.76f }, // provisional
    { 195, -11.77f }, // provisional
    { 197, -11.78f }, // provisional
    { 198, -11.79f }, // provisional
    { 200, -11.80f }, // provisional
    { 201, -11.81f }, // provisional
    { 202, -11.82f }, // provisional
    { 203, -11.83f }, // provisional
    { 204, -11.84f }, // provisional
    { 205, -10.8301f },
    { 206, -11.85f }, // provisional
    { 209, -11.86f }, // provisional
    { 210, -11.87f }, // provisional
    { 211, -11.88f }, // provisional
    { 212, -11.89f }, // provisional
    { 213, -11.90f }, // provisional
    { 215, -9.998447f },
    { 216, -11.91f }, // provisional
    { 217, -11.92f }, // provisional
    { 218, -14.832696f },
    { 219, -11.93f }, // provisional
    { 220, -11.94f }, // provisional
    { 221, -11.95f }, // provisional
    { 222, -11.96f }, // provisional
    { 225, -10.658f },
    { 229, -11.97f }, // provisional
    { 230, -11.98f }, // provisional
    { 233, -11.99f }, // provisional
    { 241, -12.00f }, // provisional
    { 252, -11.200223f },
    { 264, -12.01f }, // provisional
    { 265, -12.02f }, // provisional
    { 268, -12.03f }, // provisional
    { 275, -12.04f }, // provisional
    { 276, -12.05f }, // provisional
    { 277, -12.06f }, // provisional
    { 278, -12.07f }, // provisional
    { 279, -12.08f }, // provisional
    { 280, -12.09f }, // provisional
    { 281, -12.10f }, // provisional
    { 282, -12.11f }, // provisional
    { 284, -12.12f }, // provisional
    { 285, -12.13f }, // provisional
    { 286, -12.14f }, // provisional
    { 288, -12.15f }, // provisional
    { 290, -12.16f }, // provisional
    { 292, -12.17f }, // provisional
    { 295, -12.18f }, // provisional
    { 296, -12.19f }, // provisional
    { 298, -12.20f }, // provisional
    { 300, -12.21f }, // provisional
    { 302, -6.4723f },
    { 305, -12.22f }, // provisional
    { 306, -12.23f }, // provisional
    { 307, -12.24f }, // provisional
    { 308, -12.25f }, // provisional
    { 310, -12.26f }, // provisional
    { 311, -12.27f }, // provisional
    { 313, -12.28f }, // provisional
    { 315, -12.29f }, // provisional
    { 318, -12.30f }, // provisional
    { 322, -12.31f }, // provisional
    { 324, -12.32f }, // provisional
    { 325, -12.33f }, // provisional
    { 329, -8.686705f },
    { 330, -14.4227f },
    { 333, -8.663904f },
    { 334, -12.34f }, // provisional
    { 335, -12.35f }, // provisional
    { 336, -12.36f }, // provisional
    { 340, -12.37f }, // provisional
    { 347, -12.38f }, // provisional
    { 349, -12.39f }, // provisional
    { 350, -12.40f }, // provisional
    { 351, -12.41f }, // provisional
    { 352, -12.42f }, // provisional
    { 353, -12.43f }, // provisional
    { 355, -12.44f }, // provisional
    { 356, -12.45f }, // provisional
    { 357, -12.46f }, // provisional
    { 358, -12.47f }, // provisional
    { 359, -10.046843f },
    { 360, -6.4923f },
    { 365, -12.2479f },
    { 366, -6.324721f },
    { 367, -10.175126f },
    { 371, -4.6961f },
    { 373, -12.630823f },
    { 375, -15.103377f },
    { 376, -13.207551f },
    { 377, -6.877393f },
    { 380, -12.48f }, // provisional
    { 381, -12.49f }, // provisional
    { 382, -12.50f }, // provisional
    { 383, -12.51f }, // provisional
    { 385, -9.692764f },
}};
// clang-format on
} // namespace tesk
