// Pictures for packs: PNG files as DIBs without file header, and PNG sizes.
#ifndef PLATFORM_RESOURCES_RESCOMP_RES_IMAGE_H_
#define PLATFORM_RESOURCES_RESCOMP_RES_IMAGE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

// A BITMAPINFOHEADER, colour table and bottom-up rows: 4 bpp with a
// 16-colour table for palette PNGs of up to 16 colours without
// transparency, 32 bpp (alpha in the fourth byte) for PNGs with alpha,
// 24 bpp otherwise. False with *error set when the file is not a PNG.
bool PngToDib(const std::vector<uint8_t>& png, std::vector<uint8_t>* dib, std::string* error);

// Width and height from the PNG header; false when it is not a PNG.
bool PngSize(const std::vector<uint8_t>& png, uint32_t* width, uint32_t* height);

}  // namespace rescomp

#endif  // PLATFORM_RESOURCES_RESCOMP_RES_IMAGE_H_
