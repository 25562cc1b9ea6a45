// libFuzzer target over text: a LOGFONTW from the first bytes (extreme
// heights and widths, unterminated face names, any charset, escapement and
// quality), then the rest as UTF-16 through ExtTextOutW, DrawTextW with
// flags from the input, GetTextExtentExPointW, TabbedTextOutW,
// GetGlyphOutlineW and text inside a path bracket.
// Seeds: platform/gdi/tests/data/text_seeds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"

int PlatGdiTextFuzzOne(const uint8_t* data, size_t size) {
  LOGFONTW lf{};
  const size_t head = std::min(size, sizeof lf);
  std::memcpy(&lf, data, head);
  data += head;
  size -= head;
  // Control words: options, DrawText flags, a width limit, a format.
  uint32_t words[4] = {0, 0, 0, 0};
  const size_t wbytes = std::min(size, sizeof words);
  std::memcpy(words, data, wbytes);
  data += wbytes;
  size -= wbytes;
  std::vector<WCHAR> text(size / 2);
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  const int n = static_cast<int>(text.size());

  HDC dc = CreateCompatibleDC(nullptr);
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];  // black and white for the 1-bit target
  } bi{};
  bi.header.biSize = sizeof bi.header;
  bi.header.biWidth = 64;
  bi.header.biHeight = -48;
  bi.header.biPlanes = 1;
  bi.header.biBitCount = (words[3] & 0x100) ? 1 : 32;
  bi.colors[1] = RGBQUAD{255, 255, 255, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&bi), DIB_RGB_COLORS,
                                 &bits, nullptr, 0);
  HGDIOBJ old_bmp = SelectObject(dc, bmp);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old_font = SelectObject(dc, font);
  if (words[3] & 0x200) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1 + (words[3] >> 16 & 0xFF), 1 + (words[3] >> 24), nullptr);
    SetViewportExtEx(dc, 3, -2, nullptr);
  }
  SetBkMode(dc, (words[0] & 0x1000) ? OPAQUE : TRANSPARENT);
  SetTextAlign(dc, words[0] >> 16 & 0x1F);
  SetTextCharacterExtra(dc, static_cast<int8_t>(words[0] >> 24));

  const RECT box{-5, 2, 40, 30};
  std::vector<INT> dx(2 * text.size());
  for (size_t i = 0; i < dx.size(); ++i) dx[i] = static_cast<INT>(i * 3 % 17) - 4;
  ExtTextOutW(dc, 3, 20, words[0] & (ETO_OPAQUE | ETO_CLIPPED | ETO_GLYPH_INDEX | ETO_PDY), &box,
              text.data(), static_cast<UINT>(n), (words[0] & 0x800) ? dx.data() : nullptr);
  RECT r{0, 0, static_cast<LONG>(words[2] & 0x3FF), 40};
  DrawTextW(dc, text.data(), n, &r, words[1]);
  INT fit = 0;
  std::vector<INT> parts(text.size());
  SIZE ext;
  GetTextExtentExPointW(dc, text.data(), n, static_cast<int>(words[2]), &fit, parts.data(), &ext);
  const INT stops[3] = {static_cast<INT>(words[2] % 50), 30, -60};
  TabbedTextOutW(dc, 1, 1, text.data(), n, static_cast<int>(words[3] & 3), stops,
                 static_cast<int>(words[1] & 0xF));
  if (n > 0) {
    GLYPHMETRICS gm;
    MAT2 m{};
    m.eM11.value = 1;
    m.eM22.value = static_cast<short>(words[3] >> 12 & 3);
    m.eM12.fract = static_cast<WORD>(words[2]);
    const UINT format = words[3] & (0x7 | GGO_GLYPH_INDEX | GGO_UNHINTED);
    const DWORD need = GetGlyphOutlineW(dc, text[0], format, &gm, 0, nullptr, &m);
    if (need != GDI_ERROR && need < (1u << 24)) {
      std::vector<uint8_t> buf(need);
      GetGlyphOutlineW(dc, text[0], format, &gm, need, buf.data(), &m);
    }
  }
  if (words[3] & 0x400) {
    BeginPath(dc);
    TextOutW(dc, 2, 2, text.data(), std::min(n, 64));
    EndPath(dc);
    FillPath(dc);
  }
  SelectObject(dc, old_font);
  SelectObject(dc, old_bmp);
  DeleteObject(font);
  DeleteObject(bmp);
  DeleteDC(dc);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatGdiTextFuzzOne(data, size);
}
#endif
