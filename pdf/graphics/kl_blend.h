// The PDF blend modes in the engine's numbering and their exact integer
// forms. Values are bytes 0-255; every division truncates.
#ifndef PDF_GRAPHICS_KL_BLEND_H_
#define PDF_GRAPHICS_KL_BLEND_H_

#include "base/kl_types.h"

constexpr KL_INT32 KL_BLEND_NORMAL = 0;
constexpr KL_INT32 KL_BLEND_MULTIPLY = 1;
constexpr KL_INT32 KL_BLEND_SCREEN = 2;
constexpr KL_INT32 KL_BLEND_OVERLAY = 3;
constexpr KL_INT32 KL_BLEND_DARKEN = 4;
constexpr KL_INT32 KL_BLEND_LIGHTEN = 5;
constexpr KL_INT32 KL_BLEND_COLORDODGE = 6;
constexpr KL_INT32 KL_BLEND_COLORBURN = 7;
constexpr KL_INT32 KL_BLEND_HARDLIGHT = 8;
constexpr KL_INT32 KL_BLEND_SOFTLIGHT = 9;
constexpr KL_INT32 KL_BLEND_DIFFERENCE = 10;
constexpr KL_INT32 KL_BLEND_EXCLUSION = 11;
// Numbers 12-20 are unassigned; they and everything up to 20 count as
// separable, everything from KL_BLEND_NONSEPARABLE on as non-separable.
constexpr KL_INT32 KL_BLEND_NONSEPARABLE = 21;
constexpr KL_INT32 KL_BLEND_HUE = 21;
constexpr KL_INT32 KL_BLEND_SATURATION = 22;
constexpr KL_INT32 KL_BLEND_COLOR = 23;
constexpr KL_INT32 KL_BLEND_LUMINOSITY = 24;

// 255 x D(i / 255) of the soft-light function's D, as the engine has always
// used it (not recomputed from the formula); every entry is at least its
// index.
inline constexpr KL_BYTE KL_SoftLightTable[256] = {
    0,   3,   7,   11,  15,  18,  22,  25,  29,  32,  35,  38,  41,  44,  47,  50,  53,  55,  58,
    60,  63,  65,  67,  70,  72,  74,  76,  78,  80,  82,  84,  86,  87,  89,  91,  92,  94,  96,
    97,  99,  100, 101, 103, 104, 105, 107, 108, 109, 110, 112, 113, 114, 115, 116, 117, 118, 119,
    120, 121, 122, 123, 124, 125, 126, 128, 129, 130, 131, 132, 133, 134, 135, 135, 136, 137, 138,
    139, 140, 141, 142, 143, 144, 145, 145, 146, 147, 148, 149, 150, 151, 151, 152, 153, 154, 155,
    156, 156, 157, 158, 159, 160, 160, 161, 162, 163, 164, 164, 165, 166, 167, 167, 168, 169, 170,
    170, 171, 172, 173, 173, 174, 175, 176, 176, 177, 178, 179, 179, 180, 181, 181, 182, 183, 183,
    184, 185, 186, 186, 187, 188, 188, 189, 190, 190, 191, 192, 192, 193, 194, 194, 195, 196, 196,
    197, 198, 198, 199, 199, 200, 201, 201, 202, 203, 203, 204, 204, 205, 206, 206, 207, 208, 208,
    209, 209, 210, 211, 211, 212, 212, 213, 214, 214, 215, 215, 216, 217, 217, 218, 218, 219, 220,
    220, 221, 221, 222, 222, 223, 224, 224, 225, 225, 226, 226, 227, 228, 228, 229, 229, 230, 230,
    231, 231, 232, 233, 233, 234, 234, 235, 235, 236, 236, 237, 237, 238, 238, 239, 240, 240, 241,
    241, 242, 242, 243, 243, 244, 244, 245, 245, 246, 246, 247, 247, 248, 248, 249, 249, 250, 250,
    251, 251, 252, 252, 253, 253, 254, 254, 255,
};

// One channel of a separable mode with backdrop b and source s. Normal,
// the unassigned numbers and every number above 11 give s. ColorDodge and
// ColorBurn follow ISO 32000-1: s = 255 dodges to 255, s = 0 burns to 0,
// whatever the backdrop.
KL_INT32 KL_BlendChannel(KL_INT32 mode, KL_INT32 b, KL_INT32 s);

// A non-separable mode (Hue, Saturation, Color, Luminosity) on blue, green,
// red pixels (3 bytes each, blue first); result receives blue, green, red.
void KL_BlendRgb(KL_INT32 mode, const KL_BYTE* src, const KL_BYTE* back, KL_INT32 result[3]);
// The same on cyan, magenta, yellow, black pixels, worked out on the
// inverted colour; result receives C, M, Y and K, K being the backdrop's for
// Hue, Saturation and Color and the source's for Luminosity.
void KL_BlendCmyk(KL_INT32 mode, const KL_BYTE* src, const KL_BYTE* back, KL_INT32 result[4]);

#endif  // PDF_GRAPHICS_KL_BLEND_H_
