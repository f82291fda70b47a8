/*
 * Holds the constant parameter data and the pure lookups over it. The specs rows give each
 * parameter its id, name, range and default, while skewCentres and discreteParam decide how each
 * host range is shaped. The modulationTargets table and routeTarget turn a route slot's four
 * destination values into one parameter index. Every lookup is a linear scan of a small constant
 * array that keeps no state and allocates nothing, so the order of calls never changes an answer.
 * A parameter's index is its row position in specs, and the other tables and slot helpers hold raw
 * indices that must move with any change in row order.
 */
#include "ParameterTable.h"

#include <cmath>
#include <algorithm>
#include <cstring>

namespace tesk
{
// clang-format off
const std::array<ParamSpec, numParams> specs {{
    { "aScan", "A scan", 0, 1, 0 }, // 0
    { "aBend", "A bend", -1, 1, 0 }, // 1
    { "aAsym", "A asymmetry", -0.9f, 0.9f, 0 }, // 2
    { "aSync", "A hard sync", 1, 8, 1 }, // 3
    { "aFold", "A wavefold", 0, 6, 0 }, // 4
    { "aPD", "A phase distortion", -1, 1, 0 }, // 5
    { "aTune", "A semitones", -24, 24, 0 }, // 6
    { "aLevel", "A level", 0, 1, 0.8f }, // 7
    { "bScan", "B scan", 0, 1, 0 }, // 8
    { "bBend", "B bend", -1, 1, 0 }, // 9
    { "bAsym", "B asymmetry", -0.9f, 0.9f, 0 }, // 10
    { "bSync", "B hard sync", 1, 8, 1 }, // 11
    { "bFold", "B wavefold", 0, 6, 0 }, // 12
    { "bPD", "B phase distortion", -1, 1, 0 }, // 13
    { "bTune", "B semitones", -24, 24, 0 }, // 14
    { "bLevel", "B level", 0, 1, 0 }, // 15
    { "route", "Route: 0 B>A / 1 A>B", 0, 1, 0 }, // 16
    { "pm", "Phase modulation (cycles)", 0, 4, 0 }, // 17
    { "fm", "Linear FM index", 0, 8, 0 }, // 18
    { "ring", "Ring mix", 0, 1, 0 }, // 19
    { "sub", "Sub sine", 0, 1, 0 }, // 20
    { "noise", "White noise", 0, 1, 0 }, // 21
    { "attack", "Amp attack (s)", 0.001f, 2, 0.005f }, // 22
    { "decay", "Amp decay (s)", 0.005f, 3, 0.25f }, // 23
    { "sustain", "Amp sustain", 0, 1, 0.8f }, // 24
    { "release", "Amp release (s)", 0.005f, 4, 0.15f }, // 25
    { "modAttack", "Mod attack (s)", 0.001f, 2, 0.005f }, // 26
    { "modDecay", "Mod decay (s)", 0.005f, 3, 0.4f }, // 27
    { "modSustain", "Mod sustain", 0, 1, 0 }, // 28
    { "modRelease", "Mod release (s)", 0.005f, 4, 0.2f }, // 29
    { "lfoRate", "LFO rate (Hz)", 0.05f, 20, 2 }, // 30
    { "src1", "Mod 1 source", 0, 14, 1 }, // 31
    { "dst1", "Mod 1 destination", 0, 23, 0 }, // 32
    { "depth1", "Mod 1 depth", -1, 1, 0 }, // 33
    { "src2", "Mod 2 source", 0, 14, 2 }, // 34
    { "dst2", "Mod 2 destination", 0, 23, 1 }, // 35
    { "depth2", "Mod 2 depth", -1, 1, 0 }, // 36
    { "src3", "Mod 3 source", 0, 14, 0 }, // 37
    { "dst3", "Mod 3 destination", 0, 23, 0 }, // 38
    { "depth3", "Mod 3 depth", -1, 1, 0 }, // 39
    { "src4", "Mod 4 source", 0, 14, 0 }, // 40
    { "dst4", "Mod 4 destination", 0, 23, 0 }, // 41
    { "depth4", "Mod 4 depth", -1, 1, 0 }, // 42
    { "gain", "Output dB", -36, 0, -12 }, // 43
    { "lfo2Rate", "LFO 2 rate (Hz)", 0.05f, 20, 0.7f }, // 44
    { "lfo3Rate", "LFO 3 rate (Hz)", 0.05f, 20, 4 }, // 45
    { "lfo1Clock", "LFO 1 clock", 0, 9, 0 }, // 46
    { "lfo2Clock", "LFO 2 clock", 0, 9, 0 }, // 47
    { "lfo3Clock", "LFO 3 clock", 0, 9, 0 }, // 48
    { "macro1", "Macro 1", 0, 1, 0 }, // 49
    { "macro2", "Macro 2", 0, 1, 0 }, // 50
    { "src5", "Mod 5 source", 0, 14, 0 }, // 51
    { "dst5", "Mod 5 destination", 0, 23, 0 }, // 52
    { "depth5", "Mod 5 depth", -1, 1, 0 }, // 53
    { "src6", "Mod 6 source", 0, 14, 0 }, // 54
    { "dst6", "Mod 6 destination", 0, 23, 0 }, // 55
    { "depth6", "Mod 6 depth", -1, 1, 0 }, // 56
    { "src7", "Mod 7 source", 0, 14, 0 }, // 57
    { "dst7", "Mod 7 destination", 0, 23, 0 }, // 58
    { "depth7", "Mod 7 depth", -1, 1, 0 }, // 59
    { "src8", "Mod 8 source", 0, 14, 0 }, // 60
    { "dst8", "Mod 8 destination", 0, 23, 0 }, // 61
    { "depth8", "Mod 8 depth", -1, 1, 0 }, // 62
    { "src9", "Mod 9 source", 0, 14, 0 }, // 63
    { "dst9", "Mod 9 destination", 0, 23, 0 }, // 64
    { "depth9", "Mod 9 depth", -1, 1, 0 }, // 65
    { "src10", "Mod 10 source", 0, 14, 0 }, // 66
    { "dst10", "Mod 10 destination", 0, 23, 0 }, // 67
    { "depth10", "Mod 10 depth", -1, 1, 0 }, // 68
    { "src11", "Mod 11 source", 0, 14, 0 }, // 69
    { "dst11", "Mod 11 destination", 0, 23, 0 }, // 70
    { "depth11", "Mod 11 depth", -1, 1, 0 }, // 71
    { "src12", "Mod 12 source", 0, 14, 0 }, // 72
    { "dst12", "Mod 12 destination", 0, 23, 0 }, // 73
    { "depth12", "Mod 12 depth", -1, 1, 0 }, // 74
    { "voiceMode", "Voice mode", 0, 2, 0 }, // 75
    { "glide", "Glide seconds", 0, 2, 0 }, // 76
    { "envRetrigger", "Legato envelope retrigger", 0, 1, 0 }, // 77
    { "lfoRetrigger", "Legato LFO retrigger", 0, 1, 0 }, // 78
    { "lfo1Mode", "LFO 1 playback", 0, 3, 0 }, // 79
    { "lfo2Mode", "LFO 2 playback", 0, 3, 0 }, // 80
    { "lfo3Mode", "LFO 3 playback", 0, 3, 0 }, // 81
    { "lfo1Phase", "LFO 1 start phase", 0, 1, 0 }, // 82
    { "lfo2Phase", "LFO 2 start phase", 0, 1, 0 }, // 83
    { "lfo3Phase", "LFO 3 start phase", 0, 1, 0 }, // 84
    { "mod2Attack", "Envelope 2 attack", 0.001f, 2, 0.005f }, // 85
    { "mod2Decay", "Envelope 2 decay", 0.005f, 3, 0.15f }, // 86
    { "mod2Sustain", "Envelope 2 sustain", 0, 1, 0 }, // 87
    { "mod2Release", "Envelope 2 release", 0.005f, 4, 0.15f }, // 88
    { "seqSteps", "Sequence steps", 1, 32, 16 }, // 89
    { "seqClock", "Sequence clock", 0, 8, 6 }, // 90
    { "seqSmooth", "Sequence smoothing seconds", 0, 0.5f, 0 }, // 91
    { "seqQuant", "Sequence quantization", 0, 2, 0 }, // 92
    { "seqMode", "Sequence playback", 0, 1, 0 }, // 93
    { "unisonVoices", "Reese voices", 0, 2, 0 }, // 94
    { "unisonDetune", "Reese detune cents", 0, 50, 12 }, // 95
    { "unisonSpread", "Reese stereo spread", 0, 1, 0 }, // 96
    { "cScan", "C scan", 0, 1, 2.0f / 3.0f }, // 97
    { "cBend", "C bend", -1, 1, 0 }, // 98
    { "cAsym", "C asymmetry", -0.9f, 0.9f, 0 }, // 99
    { "cSync", "C hard sync", 1, 8, 1 }, // 100
    { "cFold", "C wavefold", 0, 6, 0 }, // 101
    { "cPD", "C phase distortion", -1, 1, 0 }, // 102
    { "cTune", "C semitones", -24, 24, 0 }, // 103
    { "cLevel", "C level", 0, 1, 0.25f }, // 104
    { "cEnabled", "C enabled", 0, 1, 0 }, // 105
    { "dScan", "D scan", 0, 1, 1 }, // 106
    { "dBend", "D bend", -1, 1, 0 }, // 107
    { "dAsym", "D asymmetry", -0.9f, 0.9f, 0 }, // 108
    { "dSync", "D hard sync", 1, 8, 1 }, // 109
    { "dFold", "D wavefold", 0, 6, 0 }, // 110
    { "dPD", "D phase distortion", -1, 1, 0 }, // 111
    { "dTune", "D semitones", -24, 24, 0 }, // 112
    { "dLevel", "D level", 0, 1, 0.25f }, // 113
    { "dEnabled", "D enabled", 0, 1, 0 }, // 114
    { "eScan", "E scan", 0, 1, 1.0f / 3.0f }, // 115
    { "eBend", "E bend", -1, 1, 0 }, // 116
    { "eAsym", "E asymmetry", -0.9f, 0.9f, 0 }, // 117
    { "eSync", "E hard sync", 1, 8, 1 }, // 118
    { "eFold", "E wavefold", 0, 6, 0 }, // 119
    { "ePD", "E phase distortion", -1, 1, 0 }, // 120
    { "eTune", "E semitones", -24, 24, 0 }, // 121
    { "eLevel", "E level", 0, 1, 0.25f }, // 122
    { "eEnabled", "E enabled", 0, 1, 0 }, // 123
    { "fScan", "F scan", 0, 1, 0 }, // 124
    { "fBend", "F bend", -1, 1, 0 }, // 125
    { "fAsym", "F asymmetry", -0.9f, 0.9f, 0 }, // 126
    { "fSync", "F hard sync", 1, 8, 1 }, // 127
    { "fFold", "F wavefold", 0, 6, 0 }, // 128
    { "fPD", "F phase distortion", -1, 1, 0 }, // 129
    { "fTune", "F semitones", -24, 24, 0 }, // 130
    { "fLevel", "F level", 0, 1, 0.25f }, // 131
    { "fEnabled", "F enabled", 0, 1, 0 }, // 132
    { "extDst1", "Mod 1 C-F destination", 0, 32, 0 }, // 133
    { "extDst2", "Mod 2 C-F destination", 0, 32, 0 }, // 134
    { "extDst3", "Mod 3 C-F destination", 0, 32, 0 }, // 135
    { "extDst4", "Mod 4 C-F destination", 0, 32, 0 }, // 136
    { "extDst5", "Mod 5 C-F destination", 0, 32, 0 }, // 137
    { "extDst6", "Mod 6 C-F destination", 0, 32, 0 }, // 138
    { "extDst7", "Mod 7 C-F destination", 0, 32, 0 }, // 139
    { "extDst8", "Mod 8 C-F destination", 0, 32, 0 }, // 140
    { "extDst9", "Mod 9 C-F destination", 0, 32, 0 }, // 141
    { "extDst10", "Mod 10 C-F destination", 0, 32, 0 }, // 142
    { "extDst11", "Mod 11 C-F destination", 0, 32, 0 }, // 143
    { "extDst12", "Mod 12 C-F destination", 0, 32, 0 }, // 144
    { "aModSource", "Extra source to A", 0, 4, 0 }, // 145
    { "bModSource", "Extra source to B", 0, 4, 0 }, // 146
    { "aExtraPM", "A extra PM", 0, 4, 0 }, // 147
    { "aExtraFM", "A extra FM", 0, 8, 0 }, // 148
    { "bExtraPM", "B extra PM", 0, 4, 0 }, // 149
    { "bExtraFM", "B extra FM", 0, 8, 0 }, // 150
    { "depthDst1", "Mod 1 interaction destination", 0, 4, 0 }, // 151
    { "depthDst2", "Mod 2 interaction destination", 0, 4, 0 }, // 152
    { "depthDst3", "Mod 3 interaction destination", 0, 4, 0 }, // 153
    { "depthDst4", "Mod 4 interaction destination", 0, 4, 0 }, // 154
    { "depthDst5", "Mod 5 interaction destination", 0, 4, 0 }, // 155
    { "depthDst6", "Mod 6 interaction destination", 0, 4, 0 }, // 156
    { "depthDst7", "Mod 7 interaction destination", 0, 4, 0 }, // 157
    { "depthDst8", "Mod 8 interaction destination", 0, 4, 0 }, // 158
    { "depthDst9", "Mod 9 interaction destination", 0, 4, 0 }, // 159
    { "depthDst10", "Mod 10 interaction destination", 0, 4, 0 }, // 160
    { "depthDst11", "Mod 11 interaction destination", 0, 4, 0 }, // 161
    { "depthDst12", "Mod 12 interaction destination", 0, 4, 0 }, // 162
    { "mute1", "Mod 1 mute", 0, 1, 0 }, // 163
    { "mute2", "Mod 2 mute", 0, 1, 0 }, // 164
    { "mute3", "Mod 3 mute", 0, 1, 0 }, // 165
    { "mute4", "Mod 4 mute", 0, 1, 0 }, // 166
    { "mute5", "Mod 5 mute", 0, 1, 0 }, // 167
    { "mute6", "Mod 6 mute", 0, 1, 0 }, // 168
    { "mute7", "Mod 7 mute", 0, 1, 0 }, // 169
    { "mute8", "Mod 8 mute", 0, 1, 0 }, // 170
    { "mute9", "Mod 9 mute", 0, 1, 0 }, // 171
    { "mute10", "Mod 10 mute", 0, 1, 0 }, // 172
    { "mute11", "Mod 11 mute", 0, 1, 0 }, // 173
    { "mute12", "Mod 12 mute", 0, 1, 0 }, // 174
    { "seqDirection", "Sequence direction", 0, 3, 0 }, // 175
    { "seqSwing", "Sequence swing", 0, 0.75f, 0 }, // 176
    { "seqGate1", "Sequence step 1 gate", 0, 1, 1 }, // 177
    { "seqGate2", "Sequence step 2 gate", 0, 1, 1 }, // 178
    { "seqGate3", "Sequence step 3 gate", 0, 1, 1 }, // 179
    { "seqGate4", "Sequence step 4 gate", 0, 1, 1 }, // 180
    { "seqGate5", "Sequence step 5 gate", 0, 1, 1 }, // 181
    { "seqGate6", "Sequence step 6 gate", 0, 1, 1 }, // 182
    { "seqGate7", "Sequence step 7 gate", 0, 1, 1 }, // 183
    { "seqGate8", "Sequence step 8 gate", 0, 1, 1 }, // 184
    { "seqGate9", "Sequence step 9 gate", 0, 1, 1 }, // 185
    { "seqGate10", "Sequence step 10 gate", 0, 1, 1 }, // 186
    { "seqGate11", "Sequence step 11 gate", 0, 1, 1 }, // 187
    { "seqGate12", "Sequence step 12 gate", 0, 1, 1 }, // 188
    { "seqGate13", "Sequence step 13 gate", 0, 1, 1 }, // 189
    { "seqGate14", "Sequence step 14 gate", 0, 1, 1 }, // 190
    { "seqGate15", "Sequence step 15 gate", 0, 1, 1 }, // 191
    { "seqGate16", "Sequence step 16 gate", 0, 1, 1 }, // 192
    { "seqGate17", "Sequence step 17 gate", 0, 1, 1 }, // 193
    { "seqGate18", "Sequence step 18 gate", 0, 1, 1 }, // 194
    { "seqGate19", "Sequence step 19 gate", 0, 1, 1 }, // 195
    { "seqGate20", "Sequence step 20 gate", 0, 1, 1 }, // 196
    { "seqGate21", "Sequence step 21 gate", 0, 1, 1 }, // 197
    { "seqGate22", "Sequence step 22 gate", 0, 1, 1 }, // 198
    { "seqGate23", "Sequence step 23 gate", 0, 1, 1 }, // 199
    { "seqGate24", "Sequence step 24 gate", 0, 1, 1 }, // 200
    { "seqGate25", "Sequence step 25 gate", 0, 1, 1 }, // 201
    { "seqGate26", "Sequence step 26 gate", 0, 1, 1 }, // 202
    { "seqGate27", "Sequence step 27 gate", 0, 1, 1 }, // 203
    { "seqGate28", "Sequence step 28 gate", 0, 1, 1 }, // 204
    { "seqGate29", "Sequence step 29 gate", 0, 1, 1 }, // 205
    { "seqGate30", "Sequence step 30 gate", 0, 1, 1 }, // 206
    { "seqGate31", "Sequence step 31 gate", 0, 1, 1 }, // 207
    { "seqGate32", "Sequence step 32 gate", 0, 1, 1 }, // 208
    { "seqChance1", "Sequence step 1 probability", 0, 1, 1 }, // 209
    { "seqChance2", "Sequence step 2 probability", 0, 1, 1 }, // 210
    { "seqChance3", "Sequence step 3 probability", 0, 1, 1 }, // 211
    { "seqChance4", "Sequence step 4 probability", 0, 1, 1 }, // 212
    { "seqChance5", "Sequence step 5 probability", 0, 1, 1 }, // 213
    { "seqChance6", "Sequence step 6 probability", 0, 1, 1 }, // 214
    { "seqChance7", "Sequence step 7 probability", 0, 1, 1 }, // 215
    { "seqChance8", "Sequence step 8 probability", 0, 1, 1 }, // 216
    { "seqChance9", "Sequence step 9 probability", 0, 1, 1 }, // 217
    { "seqChance10", "Sequence step 10 probability", 0, 1, 1 }, // 218
    { "seqChance11", "Sequence step 11 probability", 0, 1, 1 }, // 219
    { "seqChance12", "Sequence step 12 probability", 0, 1, 1 }, // 220
    { "seqChance13", "Sequence step 13 probability", 0, 1, 1 }, // 221
    { "seqChance14", "Sequence step 14 probability", 0, 1, 1 }, // 222
    { "seqChance15", "Sequence step 15 probability", 0, 1, 1 }, // 223
    { "seqChance16", "Sequence step 16 probability", 0, 1, 1 }, // 224
    { "seqChance17", "Sequence step 17 probability", 0, 1, 1 }, // 225
    { "seqChance18", "Sequence step 18 probability", 0, 1, 1 }, // 226
    { "seqChance19", "Sequence step 19 probability", 0, 1, 1 }, // 227
    { "seqChance20", "Sequence step 20 probability", 0, 1, 1 }, // 228
    { "seqChance21", "Sequence step 21 probability", 0, 1, 1 }, // 229
    { "seqChance22", "Sequence step 22 probability", 0, 1, 1 }, // 230
    { "seqChance23", "Sequence step 23 probability", 0, 1, 1 }, // 231
    { "seqChance24", "Sequence step 24 probability", 0, 1, 1 }, // 232
    { "seqChance25", "Sequence step 25 probability", 0, 1, 1 }, // 233
    { "seqChance26", "Sequence step 26 probability", 0, 1, 1 }, // 234
    { "seqChance27", "Sequence step 27 probability", 0, 1, 1 }, // 235
    { "seqChance28", "Sequence step 28 probability", 0, 1, 1 }, // 236
    { "seqChance29", "Sequence step 29 probability", 0, 1, 1 }, // 237
    { "seqChance30", "Sequence step 30 probability", 0, 1, 1 }, // 238
    { "seqChance31", "Sequence step 31 probability", 0, 1, 1 }, // 239
    { "seqChance32", "Sequence step 32 probability", 0, 1, 1 }, // 240
    { "seqTie1", "Sequence step 1 tie", 0, 1, 0 }, // 241
    { "seqTie2", "Sequence step 2 tie", 0, 1, 0 }, // 242
    { "seqTie3", "Sequence step 3 tie", 0, 1, 0 }, // 243
    { "seqTie4", "Sequence step 4 tie", 0, 1, 0 }, // 244
    { "seqTie5", "Sequence step 5 tie", 0, 1, 0 }, // 245
    { "seqTie6", "Sequence step 6 tie", 0, 1, 0 }, // 246
    { "seqTie7", "Sequence step 7 tie", 0, 1, 0 }, // 247
    { "seqTie8", "Sequence step 8 tie", 0, 1, 0 }, // 248
    { "seqTie9", "Sequence step 9 tie", 0, 1, 0 }, // 249
    { "seqTie10", "Sequence step 10 tie", 0, 1, 0 }, // 250
    { "seqTie11", "Sequence step 11 tie", 0, 1, 0 }, // 251
    { "seqTie12", "Sequence step 12 tie", 0, 1, 0 }, // 252
    { "seqTie13", "Sequence step 13 tie", 0, 1, 0 }, // 253
    { "seqTie14", "Sequence step 14 tie", 0, 1, 0 }, // 254
    { "seqTie15", "Sequence step 15 tie", 0, 1, 0 }, // 255
    { "seqTie16", "Sequence step 16 tie", 0, 1, 0 }, // 256
    { "seqTie17", "Sequence step 17 tie", 0, 1, 0 }, // 257
    { "seqTie18", "Sequence step 18 tie", 0, 1, 0 }, // 258
    { "seqTie19", "Sequence step 19 tie", 0, 1, 0 }, // 259
    { "seqTie20", "Sequence step 20 tie", 0, 1, 0 }, // 260
    { "seqTie21", "Sequence step 21 tie", 0, 1, 0 }, // 261
    { "seqTie22", "Sequence step 22 tie", 0, 1, 0 }, // 262
    { "seqTie23", "Sequence step 23 tie", 0, 1, 0 }, // 263
    { "seqTie24", "Sequence step 24 tie", 0, 1, 0 }, // 264
    { "seqTie25", "Sequence step 25 tie", 0, 1, 0 }, // 265
    { "seqTie26", "Sequence step 26 tie", 0, 1, 0 }, // 266
    { "seqTie27", "Sequence step 27 tie", 0, 1, 0 }, // 267
    { "seqTie28", "Sequence step 28 tie", 0, 1, 0 }, // 268
    { "seqTie29", "Sequence step 29 tie", 0, 1, 0 }, // 269
    { "seqTie30", "Sequence step 30 tie", 0, 1, 0 }, // 270
    { "seqTie31", "Sequence step 31 tie", 0, 1, 0 }, // 271
    { "seqTie32", "Sequence step 32 tie", 0, 1, 0 }, // 272
    { "env1AttackCurve", "Env1 attack curve", -1, 1, 0 }, // 273
    { "env1DecayCurve", "Env1 decay curve", -1, 1, 0 }, // 274
    { "env1ReleaseCurve", "Env1 release curve", -1, 1, 0 }, // 275
    { "env2AttackCurve", "Env2 attack curve", -1, 1, 0 }, // 276
    { "env2DecayCurve", "Env2 decay curve", -1, 1, 0 }, // 277
    { "env2ReleaseCurve", "Env2 release curve", -1, 1, 0 }, // 278
    { "ampAttackCurve", "Amp attack curve", -1, 1, 0 }, // 279
    { "ampDecayCurve", "Amp decay curve", -1, 1, 0 }, // 280
    { "ampReleaseCurve", "Amp release curve", -1, 1, 0 }, // 281
    { "env1Loop", "Env1 loop", 0, 1, 0 }, // 282
    { "env1LoopStart", "Env1 loop start", 0, 0.99f, 0 }, // 283
    { "env1LoopEnd", "Env1 loop end", 0.01f, 1, 1 }, // 284
    { "env2Loop", "Env2 loop", 0, 1, 0 }, // 285
    { "env2LoopStart", "Env2 loop start", 0, 0.99f, 0 }, // 286
    { "env2LoopEnd", "Env2 loop end", 0.01f, 1, 1 }, // 287
    { "filter1On", "Filter 1 enable", 0, 1, 0 }, // 288
    { "filter1Type", "Filter 1 type", 0, 5, 0 }, // 289
    { "filter1Cutoff", "Filter 1 cutoff Hz", 20, 20000, 1000 }, // 290
    { "filter1Res", "Filter 1 resonance", 0, 1, 0 }, // 291
    { "filter1Drive", "Filter 1 drive dB", 0, 24, 0 }, // 292
    { "filter1Mix", "Filter 1 mix", 0, 1, 1 }, // 293
    { "filter1Key", "Filter 1 key tracking", 0, 1, 0 }, // 294
    { "filter2On", "Filter 2 enable", 0, 1, 0 }, // 295
    { "filter2Type", "Filter 2 type", 0, 5, 0 }, // 296
    { "filter2Cutoff", "Filter 2 cutoff Hz", 20, 20000, 1000 }, // 297
    { "filter2Res", "Filter 2 resonance", 0, 1, 0 }, // 298
    { "filter2Drive", "Filter 2 drive dB", 0, 24, 0 }, // 299
    { "filter2Mix", "Filter 2 mix", 0, 1, 1 }, // 300
    { "filter2Key", "Filter 2 key tracking", 0, 1, 0 }, // 301
    { "filterRouting", "Filter routing", 0, 1, 0 }, // 302
    { "distOn", "Distortion enable", 0, 1, 0 }, // 303
    { "distMode", "Distortion mode", 0, 2, 0 }, // 304
    { "distDrive", "Distortion drive dB", 0, 36, 6 }, // 305
    { "distTone", "Distortion tone Hz", 200, 18000, 8000 }, // 306
    { "distMix", "Distortion mix", 0, 1, 0.5f }, // 307
    { "modFxOn", "Mod FX enable", 0, 1, 0 }, // 308
    { "modFxMode", "Mod FX mode", 0, 2, 0 }, // 309
    { "modFxRate", "Mod FX rate Hz", 0.05f, 10, 0.5f }, // 310
    { "modFxClock", "Mod FX clock", 0, 9, 0 }, // 311
    { "modFxDepth", "Mod FX depth", 0, 1, 0.5f }, // 312
    { "modFxFeedback", "Mod FX feedback", -0.85f, 0.85f, 0.15f }, // 313
    { "modFxStereo", "Mod FX stereo phase", 0, 1, 0.5f }, // 314
    { "modFxMix", "Mod FX mix", 0, 1, 0.35f }, // 315
    { "delayOn", "Delay enable", 0, 1, 0 }, // 316
    { "delayClock", "Delay clock", 0, 9, 0 }, // 317
    { "delayTime", "Delay time seconds", 0.001f, 4, 0.375f }, // 318
    { "delayFeedback", "Delay feedback", 0, 0.85f, 0.35f }, // 319
    { "delayPing", "Delay ping pong", 0, 1, 0 }, // 320
    { "delayLow", "Delay low cut Hz", 20, 2000, 100 }, // 321
    { "delayHigh", "Delay high cut Hz", 1000, 20000, 8000 }, // 322
    { "delayMix", "Delay mix", 0, 1, 0.25f }, // 323
    { "verbOn", "Reverb enable", 0, 1, 0 }, // 324
    { "verbSize", "Reverb size", 0, 1, 0.5f }, // 325
    { "verbDecay", "Reverb decay seconds", 0.2f, 12, 2.5f }, // 326
    { "verbPre", "Reverb pre-delay ms", 0, 200, 20 }, // 327
    { "verbDamp", "Reverb damping", 0, 1, 0.5f }, // 328
    { "verbWidth", "Reverb width", 0, 1, 1 }, // 329
    { "verbMix", "Reverb mix", 0, 1, 0.25f }, // 330
    { "fxDst1", "Mod 1 Filter FX destination", 0, 20, 0 }, // 331
    { "fxDst2", "Mod 2 Filter FX destination", 0, 20, 0 }, // 332
    { "fxDst3", "Mod 3 Filter FX destination", 0, 20, 0 }, // 333
    { "fxDst4", "Mod 4 Filter FX destination", 0, 20, 0 }, // 334
    { "fxDst5", "Mod 5 Filter FX destination", 0, 20, 0 }, // 335
    { "fxDst6", "Mod 6 Filter FX destination", 0, 20, 0 }, // 336
    { "fxDst7", "Mod 7 Filter FX destination", 0, 20, 0 }, // 337
    { "fxDst8", "Mod 8 Filter FX destination", 0, 20, 0 }, // 338
    { "fxDst9", "Mod 9 Filter FX destination", 0, 20, 0 }, // 339
    { "fxDst10", "Mod 10 Filter FX destination", 0, 20, 0 }, // 340
    { "fxDst11", "Mod 11 Filter FX destination", 0, 20, 0 }, // 341
    { "fxDst12", "Mod 12 Filter FX destination", 0, 20, 0 }, // 342
}};

// Fifteen parameters whose host range is skewed. Each centre lies inside its row's min and max, as
// a skew centre must: 2000 Hz sits within the cutoff range of 20 to 20000, and 0.2 s sits within
// the attack range of 0.001 to 2. Rows that are not listed keep a linear range. If an index
// appeared twice, skewCentreOf would return only its first row.
const std::array<SkewCentre, 15> skewCentres {{
    { 22, 0.2f }, { 23, 0.2f }, { 25, 0.2f },       // amp attack, decay, release
    { 26, 0.2f }, { 27, 0.2f }, { 29, 0.2f },       // mod envelope 1 attack, decay, release
    { 30, 2.0f }, { 44, 2.0f }, { 45, 2.0f },       // LFO rates
    { 290, 2000.0f }, { 297, 2000.0f },             // filter cutoffs
    { 306, 2000.0f },                               // distortion tone
    { 310, 1.0f },                                  // modulation effect rate
    { 321, 200.0f }, { 322, 2000.0f },              // delay low and high cut
}};

// Flat list of the 80 parameters a route can reach, in four blocks that routeTarget indexes by
// offset. Positions 0-23 serve the A/B destination and are not in index order, so destination 15
// is parameter 6, A semitones. Positions 24-55 serve C-F destinations 1-32 at 23 plus the value,
// and 56-59 serve interaction destinations 1-4. Positions 60-79 serve filter-FX destinations 1-20
// at 59 plus the value. Changing a block's order or size shifts every later block and changes what
// an existing destination value selects.
const std::array<Param, 80> modulationTargets {{
    // destination 0-23
    0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 17, 18, 19, 6, 14, 7, 15, 20, 21, 30, 44, 45,
    // C-F destination 1-32: the first eight rows of oscillators C, D, E, F
    97, 98, 99, 100, 101, 102, 103, 104,
    106, 107, 108, 109, 110, 111, 112, 113,
    115, 116, 117, 118, 119, 120, 121, 122,
    124, 125, 126, 127, 128, 129, 130, 131,
    // interaction destination 1-4
    147, 148, 149, 150,
    // filter-FX destination 1-20
    290, 291, 292, 293, 297, 298, 299, 300, 305, 306, 307, 310, 312, 315, 318, 319, 323, 325, 326, 330,
}};
// clang-format on

std::optional<float> skewCentreOf (int param) noexcept
{
    // Linear scan of the fifteen rows. An index outside the table, negative ones included, finds
    // no row and gives nothing, so the layout leaves that range unskewed.
    for (const auto& row : skewCentres)
        if (row.param == param)
            return row.centre;
    return std::nullopt;
}

// True only when the index exactly equals one of the twelve source indices in slotParams. The
// destination and depth rows beside each source answer false here.
bool sourceParam (int param) noexcept
{
    for (auto p : slotParams)
        if (p == param)
            return true;
    return false;
}

namespace
{
// Inclusive span of parameter indices, so {16, 16} covers only parameter 16 and {46, 48} covers
// 46, 47 and 48.
struct IndexRange
{
    int first;
    int last;
};

// Stepped parameters other than the route sources and destinations.
constexpr IndexRange steppedRanges[] {
    { 16, 16 },   { 46, 48 },   { 75, 75 },   { 77, 81 },   { 89, 90 },   { 92, 94 },   { 105, 105 },
    { 114, 114 }, { 123, 123 }, { 132, 146 }, { 151, 175 }, { 241, 272 }, { 282, 282 }, { 285, 285 },
    { 288, 289 }, { 295, 296 }, { 302, 304 }, { 308, 309 }, { 311, 311 }, { 316, 317 }, { 320, 320 },
    { 324, 324 }, { 331, 342 },
};
} // namespace

// Answers by membership. A parameter is discrete if it is a route source, the destination directly
// after a source, or inside a steppedRanges span. Depth rows sit two after their source and match
// none of these, so they stay continuous. For example, 35 is the destination of slot 2 because 34
// is a source, while 36, its depth, falls through to false.
bool discreteParam (int param) noexcept
{
    // An index outside 0 to numParams - 1 is not a parameter and answers false before any table is
    // searched.
    if (param < 0 || param >= numParams)
        return false;
    // sourceParam (param - 1) catches each destination, which sits one row after its source in
    // specs (31 then 32, 72 then 73). For param 0 it asks about -1, which matches no source.
    if (sourceParam (param) || sourceParam (param - 1))
        return true;
    // The rest of the stepped rows are switches, modes, clocks, counts, mutes, ties and the extra
    // destination selectors. A new stepped row is only whole-valued in the host once its index
    // falls inside one of these spans.
    for (const auto& r : steppedRanges)
        if (param >= r.first && param <= r.last)
            return true;
    // Any row not caught above gets interval 0 in the host range, for example 33, slot 1's depth,
    // or 91, sequence smoothing.
    return false;
}

// Resolves a route's target by precedence. A filter-FX value of 1 or more wins, then an
// interaction value, then a C-F value; only when all three are below 1 does the A/B destination
// decide. Each value passes through whole, which clamps it from -1 up to its block's highest
// number and then truncates, so 3.7 becomes 3, -0.5 becomes 0 and 500 becomes the block's top.
// Example: fx 0, depth 2.4 and ext 9 give depth 2 and return 148, A extra FM, and the C-F value is
// ignored.
Param routeTarget (float destination, float extDestination, float depthDestination, float fxDestination) noexcept
{
    // Truncation toward zero after limiting (a huge float has no int); a non-finite value selects nothing.
    auto whole = [] (float v, int hi) { return std::isfinite (v) ? (int) std::clamp (v, -1.0f, (float) hi) : 0; };

    // Filter-FX values 1-20 map to table positions 60-79. A value of 3.7 truncates to 3, giving
    // position 62, parameter 292 (filter 1 drive). A value of 0, or any non-finite value, skips
    // this block.
    if (const int fx = whole (fxDestination, 20); fx >= 1)
        return modulationTargets[(size_t) (59 + fx)];
    // Interaction values 1-4 give parameters 147-150 by arithmetic. These are the same values the
    // table holds at positions 56-59, so that block is never read here.
    if (const int depth = whole (depthDestination, 4); depth >= 1)
        return 146 + depth;
    // C-F values 1-32 map to positions 24-55. A value of 9 gives position 32, parameter 106, the
    // scan of oscillator D, because each oscillator contributes eight rows and its enable row is
    // left out.
    if (const int ext = whole (extDestination, 32); ext >= 1)
        return modulationTargets[(size_t) (23 + ext)];
    // The A/B destination is the fallback and always selects a parameter. Clamping to at least 0
    // turns -1 (from any value at or below -1) into position 0, parameter 0. A value such as 30
    // clamps to 23 and gives parameter 45.
    const int dst = std::max (0, whole (destination, 23));
    return modulationTargets[(size_t) dst];
}

// Reads one route slot's four destination values from a full value array and resolves them as the
// overload above does. The slot must be 1 to 12, because slot - 1 indexes slotParams directly.
Param routeTarget (const std::array<float, numParams>& values, int slot) noexcept
{
    // The destination row follows the source row in every slot, so first + 1 reaches it without a
    // separate helper.
    const auto first = (size_t) slotParams[(size_t) (slot - 1)];
    // For slot 5 the source is 51, so the destination is read at 52, the C-F value at 137, the
    // interaction value at 155 and the filter-FX value at 335.
    return routeTarget (values[first + 1],
                        values[(size_t) slotExtDestination (slot)],
                        values[(size_t) slotDepthDestination (slot)],
                        values[(size_t) slotFxDestination (slot)]);
}

// Builds the array and copies each row's default in index order, so element i equals
// specs[i].defaultValue. For example, element 43 (output gain) is -12 and element 89 (sequence
// steps) is 16.
std::array<float, numParams> defaultParameterValues() noexcept
{
    std::array<float, numParams> values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = specs[i].defaultValue;
    return values;
}

// Compares the id exactly and case-sensitively against each row in index order, making up to
// numParams string compares. It returns the first matching row, or -1 when no row has that id.
Param paramIndex (const char* id) noexcept
{
    // A null id is refused here because strcmp must not be given a null pointer.
    if (id == nullptr)
        return -1;
    for (int i = 0; i < numParams; ++i)
        if (std::strcmp (specs[(size_t) i].id, id) == 0)
            return i;
    return -1;
}
} // namespace tesk
