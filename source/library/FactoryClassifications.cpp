/*
 * Defines the two browser tables declared in FactoryCatalogue.h: the order in which categories are
 * listed, and one category-and-tags row per factory index. Rows are positional, so row n
 * classifies factory index n, and the trailing number on each row is only a reading aid that must
 * stay in step with that position. A row names its category by the exact string used in
 * factoryCategoryOrder, so renaming a category means editing both tables. Adding a sound means
 * raising numFactorySounds and appending a row. Extra initialisers fail to compile, while missing
 * ones leave trailing rows with null category and tag pointers.
 */
#include "FactoryCatalogue.h"

namespace tesk
{
// Entries are in browser listing order, not the order in which rows first use them: the six bass
// sub-categories come first, though row 0 already uses "Bass / Sub & 808" and row 1 uses "Leads".
// The count must equal numFactoryCategories. A shorter list still compiles but leaves null
// pointers at the end.
const std::array<const char*, numFactoryCategories> factoryCategoryOrder {
    "Bass / Heavy", "Bass / Sub & 808", "Bass / Reese", "Bass / Growl & Vowel", "Bass / Motion", "Bass / Plucked",
    "Leads", "Plucks", "Keys", "Pads", "Sequences", "Atmospheres & Textures", "FX", "Experimental",
};

// clang-format off
const std::array<FactoryClassification, numFactorySounds> factoryClassifications {{
    { "Bass / Sub & 808", "Sub; Sync" }, // 0
    { "Leads", "Lead; Sync" }, // 1
    { "Leads", "Lead; Fold; Sync" }, // 2
    { "Leads", "Lead; Sync" }, // 3
    { "Experimental", "Experimental; FM; Ring; Sync" }, // 4
    { "Bass / Motion", "Motion; Fold; Sync" }, // 5
    { "Bass / Sub & 808", "Sub; Sync" }, // 6
    { "Bass / Motion", "Motion; Sync" }, // 7
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 8
    { "Bass / Plucked", "Plucked; Sync" }, // 9
    { "Bass / Motion", "Motion; Sync" }, // 10
    { "Bass / Heavy", "Heavy; Sync" }, // 11
    { "Bass / Heavy", "Heavy; FM; Ring; Sync" }, // 12
    { "Bass / Sub & 808", "Sub; Fold; Sync" }, // 13
    { "Bass / Heavy", "Heavy; Sync" }, // 14
    { "Bass / Plucked", "Plucked; Sync" }, // 15
    { "Bass / Growl & Vowel", "Growl; Talking; Sync" }, // 16
    { "Bass / Motion", "Motion; Fold; Sync" }, // 17
    { "Bass / Motion", "Motion; Sync" }, // 18
    { "Bass / Motion", "Motion; Fold; Sync" }, // 19
    { "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 20
    { "Bass / Motion", "Motion; Sync" }, // 21
    { "Bass / Motion", "Motion; Fold; Sync" }, // 22
    { "Bass / Motion", "Motion; Sync" }, // 23
    { "Bass / Motion", "Motion; Sync" }, // 24
    { "Bass / Plucked", "Plucked; Sync" }, // 25
    { "Leads", "Lead; Sync" }, // 26
    { "Leads", "Lead; Sync" }, // 27
    { "Leads", "Lead; Sync" }, // 28
    { "Leads", "Lead; Sync" }, // 29
    { "Leads", "Lead; Fold; Sync" }, // 30
    { "Leads", "Lead; Sync" }, // 31
    { "Leads", "Lead; Sync" }, // 32
    { "Leads", "Lead; Sync" }, // 33
    { "Leads", "Lead; Ring; Sync" }, // 34
    { "Leads", "Lead; Sync" }, // 35
    { "Plucks", "Plucked; Sync" }, // 36
    { "Keys", "Keys; Sync" }, // 37
    { "Plucks", "Plucked; Sync" }, // 38
    { "Plucks", "Plucked; Sync" }, // 39
    { "Plucks", "Plucked; Ring; Sync" }, // 40
    { "Keys", "Keys; Sync" }, // 41
    { "Plucks", "Plucked; Sync" }, // 42
    { "Plucks", "Plucked; Fold; Sync" }, // 43
    { "Plucks", "Plucked; Sync" }, // 44
    { "Plucks", "Plucked; Vowel; Sync" }, // 45
    { "Keys", "Keys; Sync" }, // 46
    { "Keys", "Keys; Sync" }, // 47
    { "Keys", "Keys; Sync" }, // 48
    { "Keys", "Keys; Sync" }, // 49
    { "Keys", "Keys; Sync" }, // 50
    { "Keys", "Keys; Sync" }, // 51
    { "Keys", "Keys; Vowel; Sync" }, // 52
    { "Keys", "Keys; Fold; Sync" }, // 53
    { "Pads", "Pad; Sync" }, // 54
    { "Pads", "Pad; Sync" }, // 55
    { "Pads", "Pad; Sync" }, // 56
    { "Pads", "Pad; Sync" }, // 57
    { "Pads", "Pad; Sync" }, // 58
    { "Pads", "Pad; Sync" }, // 59
    { "Pads", "Pad; Sync" }, // 60
    { "Pads", "Pad; Sync" }, // 61
    { "Experimental", "Experimental; Sync" }, // 62
    { "Experimental", "Experimental; FM; Ring; Sync" }, // 63
    { "Experimental", "Experimental; Sync" }, // 64
    { "Keys", "Keys; Bell; Ring; Sync" }, // 65
    { "Bass / Sub & 808", "Sub; Sync" }, // 66
    { "Bass / Sub & 808", "Sub; 808; Sync" }, // 67
    { "Bass / Reese", "Reese; Sync" }, // 68
    { "Bass / Growl & Vowel", "Growl; Sync" }, // 69
    { "Bass / Growl & Vowel", "Growl; Vowel; Talking; Sync" }, // 70
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 71
    { "Bass / Heavy", "Heavy; Ring; Sync" }, // 72
    { "Bass / Plucked", "Plucked; Sync" }, // 73
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 74
    { "Bass / Motion", "Motion; Sync" }, // 75
    { "Bass / Heavy", "Heavy; Noise; Sync" }, // 76
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 77
    { "Sequences", "Sequence; Sync" }, // 78
    { "Sequences", "Sequence; Fold; Sync" }, // 79
    { "Bass / Sub & 808", "Sub; Glide; Fold; Sync" }, // 80
    { "Sequences", "Sequence; Sync" }, // 81
    { "FX", "Percussive; Fold; Sync" }, // 82
    { "Sequences", "Sequence; Sync" }, // 83
    { "Bass / Motion", "Motion; Sync" }, // 84
    { "Bass / Motion", "Motion; Fold; Sync" }, // 85
    { "Bass / Sub & 808", "Sub; Sync" }, // 86
    { "Bass / Sub & 808", "Sub; Fold; Sync" }, // 87
    { "Bass / Sub & 808", "Sub; Fold; Sync" }, // 88
    { "Bass / Sub & 808", "Sub; Fold; Sync" }, // 89
    { "Bass / Sub & 808", "Sub; Fold; Sync" }, // 90
    { "Bass / Sub & 808", "Sub; Fold; Sync" }, // 91
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 92
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 93
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 94
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 95
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 96
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 97
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 98
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 99
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 100
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 101
    { "Bass / Sub & 808", "Sub; 808; Sync" }, // 102
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 103
    { "Bass / Sub & 808", "Sub; 808; Sync" }, // 104
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 105
    { "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 106
    { "Bass / Sub & 808", "Sub; 808; Sync" }, // 107
    { "Bass / Reese", "Reese; Sync" }, // 108
    { "Bass / Reese", "Reese; Sync" }, // 109
    { "Bass / Reese", "Reese; Sync" }, // 110
    { "Bass / Reese", "Reese; Sync" }, // 111
    { "Bass / Motion", "Motion; Vowel; Sync" }, // 112
    { "Bass / Motion", "Motion; Sync" }, // 113
    { "Bass / Motion", "Motion; Sync" }, // 114
    { "Bass / Motion", "Motion; Sync" }, // 115
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 116
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 117
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 118
    { "Bass / Motion", "Motion; Fold; Sync" }, // 119
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 120
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 121
    { "Bass / Heavy", "Heavy; Sync" }, // 122
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 123
    { "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 124
    { "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 125
    { "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 126
    { "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 127
    { "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 128
    { "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 129
    { "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 130
    { "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 131
    { "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 132
    { "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 133
    { "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 134
    { "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 135
    { "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 136
    { "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 137
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 138
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 139
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 140
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 141
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 142
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 143
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 144
    { "Keys", "Keys; FM; Sync" }, // 145
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 146
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 147
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 148
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 149
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 150
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 151
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 152
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 153
    { "Bass / Heavy", "Heavy; Ring; Fold; Sync" }, // 154
    { "Bass / Heavy", "Heavy; Ring; Fold; Sync" }, // 155
    { "Bass / Heavy", "Heavy; Ring; Fold; Sync" }, // 156
    { "Bass / Heavy", "Heavy; Ring; Sync" }, // 157
    { "Bass / Heavy", "Heavy; Ring; Fold; Sync" }, // 158
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 159
    { "Bass / Heavy", "Heavy; Ring; Sync" }, // 160
    { "Bass / Plucked", "Plucked; Ring; Sync" }, // 161
    { "Bass / Heavy", "Heavy; Ring; Sync" }, // 162
    { "Bass / Heavy", "Heavy; Ring; Sync" }, // 163
    { "Bass / Heavy", "Heavy; Ring; Sync" }, // 164
    { "Bass / Heavy", "Heavy; Ring; Sync" }, // 165
    { "Bass / Heavy", "Heavy; Ring; Sync" }, // 166
    { "Keys", "Keys; Ring; Sync" }, // 167
    { "Bass / Heavy", "Heavy; Ring; Sync" }, // 168
    { "Bass / Heavy", "Heavy; Digital; Fold; Sync" }, // 169
    { "Bass / Heavy", "Heavy; Digital; Fold; Sync" }, // 170
    { "Bass / Heavy", "Heavy; Digital; Fold; Sync" }, // 171
    { "Bass / Heavy", "Heavy; Digital; Fold; Sync" }, // 172
    { "Bass / Heavy", "Heavy; Digital; Fold; Sync" }, // 173
    { "Bass / Motion", "Motion; Glide; Sync" }, // 174
    { "Bass / Motion", "Motion; Glide; Fold; Sync" }, // 175
    { "Bass / Motion", "Motion; Glide; Fold; Sync" }, // 176
    { "Bass / Motion", "Motion; Glide; Fold; Sync" }, // 177
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 178
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 179
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 180
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 181
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 182
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 183
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 184
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 185
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 186
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 187
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 188
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 189
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 190
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 191
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 192
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 193
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 194
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 195
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 196
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 197
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 198
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 199
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 200
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 201
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 202
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 203
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 204
    { "FX", "Percussive; Noise; Sync" }, // 205
    { "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 206
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 207
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 208
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 209
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 210
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 211
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 212
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 213
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 214
    { "Atmospheres & Textures", "Texture; Drone; Sync; Unison" }, // 215
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 216
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 217
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 218
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 219
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 220
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 221
    { "Atmospheres & Textures", "Texture; Drone; Sync" }, // 222
    { "Sequences", "Sequence; Pitch; Fold; Sync" }, // 223
    { "Sequences", "Sequence; Pitch; Fold; Sync" }, // 224
    { "Sequences", "Sequence; Pitch; Sync" }, // 225
    { "Sequences", "Sequence; Pitch; Fold; Sync" }, // 226
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 227
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 228
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 229
    { "Sequences", "Sequence; Gate; Sync" }, // 230
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 231
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 232
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 233
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 234
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 235
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 236
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 237
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 238
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 239
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 240
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 241
    { "Sequences", "Sequence; Gate; Fold; Sync" }, // 242
    { "Sequences", "Sequence; Morph; Fold; Sync" }, // 243
    { "Sequences", "Sequence; Morph; Fold; Sync" }, // 244
    { "Sequences", "Sequence; Morph; Fold; Sync" }, // 245
    { "Sequences", "Sequence; Morph; Fold; Sync" }, // 246
    { "Sequences", "Sequence; Morph; Sync" }, // 247
    { "Sequences", "Sequence; Morph; Fold; Sync" }, // 248
    { "Sequences", "Sequence; Morph; Fold; Sync" }, // 249
    { "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 250
    { "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 251
    { "Sequences", "Sequence; Odd Rhythm; Sync" }, // 252
    { "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 253
    { "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 254
    { "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 255
    { "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 256
    { "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 257
    { "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 258
    { "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 259
    { "Leads", "Lead; Sync" }, // 260
    { "Leads", "Lead; Sync" }, // 261
    { "Leads", "Lead; Sync" }, // 262
    { "Leads", "Lead; Sync" }, // 263
    { "Keys", "Keys; Sync" }, // 264
    { "Keys", "Keys; Sync" }, // 265
    { "Keys", "Keys; Sync" }, // 266
    { "Keys", "Keys; Sync" }, // 267
    { "Keys", "Keys; Sync" }, // 268
    { "Keys", "Keys; Sync" }, // 269
    { "Keys", "Keys; Sync" }, // 270
    { "Keys", "Keys; Sync" }, // 271
    { "Keys", "Keys; Sync" }, // 272
    { "Keys", "Keys; Sync" }, // 273
    { "Keys", "Keys; Sync" }, // 274
    { "Keys", "Keys; Sync" }, // 275
    { "Plucks", "Plucked; Fold; Sync" }, // 276
    { "Plucks", "Plucked; Fold; Sync" }, // 277
    { "Plucks", "Plucked; Fold; Sync" }, // 278
    { "Plucks", "Plucked; Fold; Sync" }, // 279
    { "Plucks", "Plucked; Fold; Sync" }, // 280
    { "Plucks", "Plucked; Fold; Sync" }, // 281
    { "Plucks", "Plucked; Fold; Sync" }, // 282
    { "Plucks", "Plucked; Fold; Sync" }, // 283
    { "Plucks", "Plucked; Fold; Sync" }, // 284
    { "Plucks", "Plucked; Fold; Sync" }, // 285
    { "Pads", "Pad; Sync" }, // 286
    { "Pads", "Pad; Sync" }, // 287
    { "Pads", "Pad; Sync" }, // 288
    { "Pads", "Pad; Sync" }, // 289
    { "Pads", "Pad; Sync" }, // 290
    { "Pads", "Pad; Sync" }, // 291
    { "Pads", "Pad; Sync" }, // 292
    { "Pads", "Pad; Sync" }, // 293
    { "Pads", "Pad; Sync" }, // 294
    { "Pads", "Pad; Sync" }, // 295
    { "Pads", "Pad; Sync" }, // 296
    { "Pads", "Pad; Sync" }, // 297
    { "Pads", "Pad; Sync" }, // 298
    { "Pads", "Pad; Sync" }, // 299
    { "Pads", "Pad; Sync" }, // 300
    { "Pads", "Pad; Sync" }, // 301
    { "Bass / Plucked", "Plucked; Morph; Sync" }, // 302
    { "Bass / Motion", "Motion; Morph; Sync" }, // 303
    { "Bass / Motion", "Motion; Morph; Sync" }, // 304
    { "Bass / Motion", "Motion; Morph; Fold; Sync" }, // 305
    { "Bass / Motion", "Motion; Morph; FM; Sync" }, // 306
    { "Bass / Motion", "Motion; Morph; Sync" }, // 307
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 308
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 309
    { "Bass / Heavy", "Heavy; FM; Fold; Sync" }, // 310
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 311
    { "Bass / Growl & Vowel", "Growl; FM; Sync" }, // 312
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 313
    { "Plucks", "Plucked; Sync" }, // 314
    { "Plucks", "Plucked; FM; Sync" }, // 315
    { "Plucks", "Plucked; Sync" }, // 316
    { "Plucks", "Plucked; Fold; Sync" }, // 317
    { "Plucks", "Plucked; Sync" }, // 318
    { "Plucks", "Plucked; Ring; Sync" }, // 319
    { "Keys", "Keys; Bell; FM; Sync" }, // 320
    { "Keys", "Keys; Bell; Sync" }, // 321
    { "Keys", "Keys; Bell; Ring; Sync" }, // 322
    { "Keys", "Keys; Bell; FM; Sync" }, // 323
    { "Keys", "Keys; Bell; Sync" }, // 324
    { "Keys", "Keys; Bell; Sync" }, // 325
    { "Leads", "Lead; Sync" }, // 326
    { "Leads", "Lead; Sync" }, // 327
    { "Leads", "Lead; FM; Fold; Sync" }, // 328
    { "Leads", "Lead; Sync" }, // 329
    { "Keys", "Keys; Morph; Sync" }, // 330
    { "Leads", "Lead; Sync" }, // 331
    { "Pads", "Pad; Sync" }, // 332
    { "Pads", "Pad; Sync; Unison" }, // 333
    { "Pads", "Pad; FM; Sync" }, // 334
    { "Pads", "Pad; Ring; Sync" }, // 335
    { "Pads", "Pad; Sync" }, // 336
    { "Pads", "Pad; Fold; Sync" }, // 337
    { "Sequences", "Sequence; Sync" }, // 338
    { "Sequences", "Sequence; Fold; Sync" }, // 339
    { "Sequences", "Sequence; Sync" }, // 340
    { "Sequences", "Sequence; FM; Sync" }, // 341
    { "Sequences", "Sequence; Sync" }, // 342
    { "Sequences", "Sequence; Sync" }, // 343
    { "Atmospheres & Textures", "Texture; FM; Sync" }, // 344
    { "Atmospheres & Textures", "Texture; Sync" }, // 345
    { "Atmospheres & Textures", "Texture; Ring; Sync" }, // 346
    { "Atmospheres & Textures", "Texture; Fold; Sync" }, // 347
    { "Atmospheres & Textures", "Texture; FM; Fold; Sync" }, // 348
    { "Atmospheres & Textures", "Texture; Ring; Sync" }, // 349
    { "Bass / Reese", "Reese; Sync; Unison" }, // 350
    { "Bass / Reese", "Reese; Sync; Unison" }, // 351
    { "Bass / Reese", "Reese; Sync; Unison" }, // 352
    { "Bass / Reese", "Reese; Sync; Unison" }, // 353
    { "Bass / Reese", "Reese; Sync; Unison" }, // 354
    { "Bass / Reese", "Reese; Sync; Unison" }, // 355
    { "Bass / Reese", "Reese; Sync; Unison" }, // 356
    { "Bass / Reese", "Reese; Sync; Unison" }, // 357
    { "Bass / Reese", "Reese; Sync; Unison" }, // 358
    { "Bass / Sub & 808", "Sub; Reese; Sync" }, // 359
    { "Bass / Plucked", "Plucked; Sync" }, // 360
    { "Bass / Heavy", "Heavy; Sync" }, // 361
    { "Bass / Heavy", "Heavy; Sync" }, // 362
    { "Bass / Heavy", "Heavy; Sync" }, // 363
    { "Bass / Motion", "Motion; Sync" }, // 364
    { "Keys", "Keys; Bell; Sync" }, // 365
    { "Pads", "Pad; Sync; Unison" }, // 366
    { "Atmospheres & Textures", "Texture; Sync" }, // 367
    { "Bass / Motion", "Motion; Sync" }, // 368
    { "Bass / Motion", "Motion; Fold; Sync" }, // 369
    { "Bass / Motion", "Motion; Sync" }, // 370
    { "Bass / Motion", "Motion; Sync; Unison" }, // 371
    { "Bass / Motion", "Motion; Fold; Sync" }, // 372
    { "Sequences", "Sequence; Vowel; Sync" }, // 373
    { "Bass / Growl & Vowel", "Growl; Talking; FM; Sync" }, // 374
    { "Bass / Motion", "Motion; Sync" }, // 375
    { "Leads", "Lead; Sync" }, // 376
    { "Leads", "Lead; Sync" }, // 377
    { "Leads", "Lead; Sync" }, // 378
    { "Leads", "Lead; Fold; Sync" }, // 379
    { "Plucks", "Plucked; Sync" }, // 380
    { "Plucks", "Plucked; Fold; Sync" }, // 381
    { "Plucks", "Plucked; FM; Sync" }, // 382
    { "Keys", "Keys; Sync" }, // 383
    { "Pads", "Pad; Sync; Unison" }, // 384
    { "Pads", "Pad; Sync; Unison" }, // 385
    { "Pads", "Pad; Sync" }, // 386
    { "Pads", "Pad; Sync; Unison" }, // 387
    { "Sequences", "Sequence; Fold; Sync" }, // 388
    { "Sequences", "Sequence; Fold; Sync" }, // 389
    { "Sequences", "Sequence; Sync" }, // 390
    { "Sequences", "Sequence; Fold; Sync" }, // 391
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 392
    { "Bass / Heavy", "Heavy; FM; Sync" }, // 393
    { "Bass / Heavy", "Heavy; Sync" }, // 394
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 395
    { "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 396
    { "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 397
    { "Bass / Growl & Vowel", "Growl; Talking; Sync" }, // 398
    { "Bass / Heavy", "Heavy; FM; Ring; Sync" }, // 399
    { "Bass / Motion", "Motion; Ring; Sync" }, // 400
    { "Bass / Heavy", "Heavy; FM; Fold; Sync" }, // 401
    { "Bass / Heavy", "Heavy; Ring; Sync" }, // 402
    { "Bass / Reese", "Reese; Vowel; Fold; Sync" }, // 403
    { "Bass / Motion", "Motion; Sync" }, // 404
    { "Bass / Reese", "Reese; Sync; Unison" }, // 405
    { "Bass / Motion", "Motion; Fold; Sync" }, // 406
    { "Bass / Motion", "Motion; Fold; Sync" }, // 407
    { "Bass / Motion", "Motion; Fold; Sync" }, // 408
    { "Bass / Heavy", "Heavy; Fold; Sync" }, // 409
    { "Bass / Plucked", "Plucked; FM; Sync" }, // 410
    { "Bass / Plucked", "Plucked; Fold; Sync" }, // 411
    { "Bass / Sub & 808", "Sub; Fold; Sync" }, // 412
    { "Bass / Sub & 808", "Sub; Sync" }, // 413
    { "Bass / Sub & 808", "Sub; Vowel; Sync" }, // 414
    { "Bass / Heavy", "Heavy; Sync" }, // 415
    { "Bass / Heavy", "Heavy; Ring; Fold; Sync" }, // 416
    { "Bass / Motion", "Motion; Sync" }, // 417
    { "Bass / Heavy", "Heavy; Metallic; FM; Distorted" }, // 418
    { "Bass / Heavy", "Heavy; Sync; Distorted; Delay" }, // 419
    { "Bass / Heavy", "Heavy; Filtered; Distorted; Mono" }, // 420
    { "Bass / Heavy", "Heavy; Metallic; Distorted; Motion" }, // 421
    { "Bass / Heavy", "Heavy; Wide; Chorus; Filtered" }, // 422
    { "Bass / Heavy", "Heavy; Percussive; Distorted; Mono" }, // 423
    { "Bass / Reese", "Reese; Motion; Phaser; Filtered" }, // 424
    { "Bass / Reese", "Reese; Dark; Chorus; Wide" }, // 425
    { "Bass / Growl & Vowel", "Growl; Vowel; Filtered; Distorted" }, // 426
    { "Bass / Growl & Vowel", "Vowel; Growl; Motion; Distorted" }, // 427
    { "Bass / Motion", "Motion; Rhythmic; Flanger; Filtered" }, // 428
    { "Bass / Motion", "Motion; Phaser; Glide; Mono" }, // 429
    { "Bass / Motion", "Motion; Rhythmic; Distorted; Filtered" }, // 430
    { "Bass / Plucked", "Plucked; Percussive; Filtered; Delay" }, // 431
    { "Leads", "Lead; Sync; Delay; Filtered" }, // 432
    { "Leads", "Lead; Metallic; Flanger; FM" }, // 433
    { "Leads", "Lead; Bright; Delay; Filtered" }, // 434
    { "Plucks", "Plucked; Filtered; Reverb; Bright" }, // 435
    { "Plucks", "Plucked; Fold; Delay; Distorted" }, // 436
    { "Keys", "Keys; FM; Chorus; Reverb" }, // 437
    { "Keys", "Keys; Phaser; Filtered; Sync" }, // 438
    { "Pads", "Pad; Evolving; Chorus; Reverb" }, // 439
    { "Pads", "Pad; Dark; Phaser; Delay" }, // 440
    { "Pads", "Pad; Evolving; Filtered; Reverb" }, // 441
    { "Pads", "Pad; Atmospheric; Delay; Reverb" }, // 442
    { "Sequences", "Sequence; Rhythmic; Filtered; Delay" }, // 443
    { "Sequences", "Sequence; Pitch; Delay; Filtered" }, // 444
    { "Sequences", "Sequence; Odd Rhythm; Flanger; Delay" }, // 445
    { "Atmospheres & Textures", "Atmospheric; Evolving; Phaser; Reverb" }, // 446
    { "FX", "Percussive; Noise; Filtered; Reverb" }, // 447
}};
// clang-format on
} // namespace tesk
