// The operations the font kinds share with every font (categories 99, 101,
// 102, 104 and 105), each at its own index of each kind. A row of
// hft_entries.txt that ends in "= hft_fonts::Op" is that operation;
// scripts/gen-hft-tables.py writes its definition into the builders.
#ifndef APP_HFT_INTERNAL_HFT_FONTS_H_
#define APP_HFT_INTERNAL_HFT_FONTS_H_

#include "app/hft/reader_plugin_abi.h"

namespace hft_fonts {

int32_t CharWidth(HFT_PDFFont font, int32_t code);
HFT_IntRect CharBBox(HFT_PDFFont font, int32_t code);
int32_t Glyph(HFT_PDFFont font, int32_t code);
KL_BOOL UnicodeCompatible(HFT_PDFFont font);
// The kind's own table of 256 UTF-16 values; null for a font that is not
// simple (Type 1, TrueType or Type 3).
uint16_t* EncodingTable(HFT_PDFFont font);
// The code at *position of the string, moving *position past it; 0 without a
// string or position, or with the position outside the string.
int32_t NextChar(HFT_PDFFont font, HFT_ByteString string, int32_t* position);
int32_t CountChars(HFT_PDFFont font, const char* string, int32_t length);
// Writes the code's bytes at buffer (0 and nothing written without one).
int32_t AppendChar(HFT_PDFFont font, char* buffer, int32_t code);
int32_t CharSize(HFT_PDFFont font, int32_t code);
void Destroy(HFT_PDFFont font);

}  // namespace hft_fonts

#endif  // APP_HFT_INTERNAL_HFT_FONTS_H_
