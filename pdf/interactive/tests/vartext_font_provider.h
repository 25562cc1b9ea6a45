// A variable text provider over real fonts: FreeType advances through
// CKL_Font of Liberation Sans (font 0) and Noto Sans CJK JP (font 1), read
// from the Debian packages fonts-liberation2 and fonts-noto-cjk. Needs the
// graphics engine running (KL_InitGraphicsEngine).
#ifndef PDF_INTERACTIVE_TESTS_VARTEXT_FONT_PROVIDER_H_
#define PDF_INTERACTIVE_TESTS_VARTEXT_FONT_PROVIDER_H_

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "base/kl_memory.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/interactive/ipdf_variabletextprovider.h"

class VarTextFontProvider : public IPDF_VariableTextProvider {
 public:
  static constexpr const char* kLatinPath =
      "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
  static constexpr const char* kCjkPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

  // False when a font file is missing or cannot be opened.
  bool Load() { return Open(kLatinPath, 0) && Open(kCjkPath, 1); }

  KL_INT32 GetCharWidth(KL_INT32 font_index, KL_WORD character, KL_INT32 style) override {
    if (font_index < 0 || font_index > 1) return 0;
    auto key = std::make_pair(font_index, character);
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    const KL_UINT32 glyph = GlyphOf(font_index, character);
    const KL_INT32 width = glyph ? fonts_[font_index].font->GetGlyphWidth(glyph) : 0;
    widths_.emplace(key, width);
    return width;
  }
  KL_INT32 GetTypeAscent(KL_INT32 font_index) override {
    return font_index == 0 || font_index == 1 ? fonts_[font_index].font->GetAscent() : 0;
  }
  KL_INT32 GetTypeDescent(KL_INT32 font_index) override {
    return font_index == 0 || font_index == 1 ? fonts_[font_index].font->GetDescent() : 0;
  }
  KL_INT32 GetCharFontIndex(KL_WORD character, KL_INT32 charset,
                            KL_INT32 preferred_index) override {
    if ((preferred_index == 0 || preferred_index == 1) && GlyphOf(preferred_index, character))
      return preferred_index;
    if (GlyphOf(0, character)) return 0;
    if (GlyphOf(1, character)) return 1;
    return -1;
  }
  KL_BOOL IsLatinChar(KL_WORD character) override { return GlyphOf(0, character) != 0; }
  KL_INT32 GetDefaultFontIndex() override { return 0; }

 private:
  struct LoadedFont {
    std::string data;  // the program; lives as long as the font
    std::unique_ptr<CKL_Font> font;
  };

  bool Open(const char* path, int index) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    LoadedFont& slot = fonts_[index];
    slot.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    slot.font.reset(new CKL_Font);
    return slot.font && slot.font->LoadEmbedded(reinterpret_cast<const uint8_t*>(slot.data.data()),
                                                static_cast<KL_UINT32>(slot.data.size()));
  }

  KL_UINT32 GlyphOf(KL_INT32 font_index, KL_WORD character) {
    KL_ScopedLock lock(KL_GetFreeTypeLock());
    return FT_Get_Char_Index(fonts_[font_index].font->GetFace(), character);
  }

  LoadedFont fonts_[2];
  std::map<std::pair<KL_INT32, KL_WORD>, KL_INT32> widths_;
};

#endif  // PDF_INTERACTIVE_TESTS_VARTEXT_FONT_PROVIDER_H_
