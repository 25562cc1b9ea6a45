// Colour values of the graphics engine and the channels of a pixel.
//
// A colour is a 32-bit ARGB value 0xAARRGGBB. In CMYK contexts the same 32
// bits hold cyan << 24 | magenta << 16 | yellow << 8 | black (full black is
// 255, white 0); a CMYK pixel in memory holds those bytes in the order cyan,
// magenta, yellow, black. Gray levels derived from red, green and blue are
// (R x 30 + G x 59 + B x 11) / 100 in integers.
#ifndef PDF_GRAPHICS_KL_DIBCOLOR_H_
#define PDF_GRAPHICS_KL_DIBCOLOR_H_

#include "base/kl_types.h"

// Splits an ARGB value into its four bytes.
inline void KL_ArgbDecode(KL_UINT32 argb, KL_INT32& a, KL_INT32& r, KL_INT32& g, KL_INT32& b) {
  a = argb >> 24;
  r = argb >> 16 & 0xFF;
  g = argb >> 8 & 0xFF;
  b = argb & 0xFF;
}

// The alpha byte and a Windows COLORREF (red in the low byte, then green,
// then blue) of an ARGB value.
inline void KL_ArgbToColorRef(KL_UINT32 argb, KL_INT32& a, KL_DWORD& colorref) {
  a = argb >> 24;
  colorref = (argb >> 16 & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16;
}

// The ARGB value of an alpha byte and a COLORREF.
inline KL_UINT32 KL_ArgbFromColorRef(KL_INT32 a, KL_DWORD colorref) {
  return static_cast<KL_UINT32>(a & 0xFF) << 24 | (colorref & 0xFF) << 16 | (colorref & 0xFF00) |
         (colorref >> 16 & 0xFF);
}

// Gray level of red, green and blue.
inline KL_BYTE KL_GrayOf(KL_UINT32 r, KL_UINT32 g, KL_UINT32 b) {
  return static_cast<KL_BYTE>((r * 30 + g * 59 + b * 11) / 100);
}

// Channel ids of the channel operations on bitmaps.
constexpr KL_INT32 KL_CHANNEL_RED = 1;
constexpr KL_INT32 KL_CHANNEL_GREEN = 2;
constexpr KL_INT32 KL_CHANNEL_BLUE = 3;
constexpr KL_INT32 KL_CHANNEL_CYAN = 4;
constexpr KL_INT32 KL_CHANNEL_MAGENTA = 5;
constexpr KL_INT32 KL_CHANNEL_YELLOW = 6;
constexpr KL_INT32 KL_CHANNEL_BLACK = 7;
constexpr KL_INT32 KL_CHANNEL_ALPHA = 8;

// Byte offset of a channel inside its pixel: red is the third byte of a
// blue, green, red pixel, cyan the first of a CMYK pixel, alpha the fourth of
// an ARGB pixel. -1 for an id outside 1..8.
constexpr KL_INT32 KL_ChannelOffset(KL_INT32 channel) {
  constexpr KL_INT32 kOffsets[8] = {2, 1, 0, 0, 1, 2, 3, 3};
  return channel >= 1 && channel <= 8 ? kOffsets[channel - 1] : -1;
}

#endif  // PDF_GRAPHICS_KL_DIBCOLOR_H_
