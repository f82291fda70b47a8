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
} // namespace tesk
