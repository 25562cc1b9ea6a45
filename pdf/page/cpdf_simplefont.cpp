#include "pdf/page/cpdf_simplefont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/kl_glyphlist.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"

namespace simplefont_detail {

// The encoding code of a name; 0 for an unknown name.
KL_INT32 EncodingOfName(const CKL_ByteString& name, bool truetype) {
  if (name == "WinAnsiEncoding") return PDF_ENCODING_WINANSI;
  if (name == "MacRomanEncoding") return PDF_ENCODING_MACROMAN;
  if (name == "MacExpertEncoding") return truetype ? PDF_ENCODING_WINANSI : PDF_ENCODING_MACEXPERT;
  if (name == "PDFDocEncoding") return PDF_ENCODING_PDFDOC;
  return 0;
}

void ApplyEncodingName(const CKL_ByteString& name, KL_INT32& base_encoding, bool truetype,
                       const CKL_ByteString& base_font, KL_DWORD flags) {
  if (base_encoding == PDF_ENCODING_SYMBOL || base_encoding == PDF_ENCODING_ZAPFDINGBATS) return;
  if (truetype && (flags & CPDF_Font::kFlagSymbolic) && base_font == "Symbol") return;
  if (const KL_INT32 code = EncodingOfName(name, truetype)) base_encoding = code;
}

KL_INT16 ClampToInt16(KL_INT32 value) {
  return static_cast<KL_INT16>(std::clamp<KL_INT32>(value, -32768, 32767));
}

// The width table holds 16 bits a code beside the "not yet known" mark
// 0xFFFF. A width is kept as its 16-bit two's complement, saturated, so that
// the negative widths some files give (overstruck or backward-running text)
// keep their sign instead of turning into advances of some 65 em.
KL_UINT16 StoredWidth(KL_INT32 width) {
  return static_cast<KL_UINT16>(static_cast<KL_INT16>(std::clamp<KL_INT32>(width, -32767, 32767)));
}

KL_INT32 ReadWidth(KL_UINT16 stored) { return static_cast<KL_INT16>(stored); }

}  // namespace simplefont_detail

void LoadPDFEncoding(const CPDF_Object* encoding, KL_INT32& base_encoding,
                     std::unique_ptr<CKL_ByteString[]>& char_names, bool embedded, bool truetype,
                     const CKL_ByteString& base_font, KL_DWORD flags) {
  using namespace simplefont_detail;
  if (!encoding) {
    if (truetype && base_font == "Symbol") {
      base_encoding = PDF_ENCODING_MS_SYMBOL;
    } else if (!embedded && base_encoding == 0) {
      base_encoding = PDF_ENCODING_STANDARD;
    }
    return;
  }
  if (encoding->IsName()) {
    ApplyEncodingName(encoding->GetString(), base_encoding, truetype, base_font, flags);
    return;
  }
  const CPDF_Dictionary* dict = encoding->AsDictionary();
  if (!dict) return;
  if (dict->HasKey("BaseEncoding")) {
    ApplyEncodingName(dict->GetString("BaseEncoding"), base_encoding, truetype, base_font, flags);
  }
  if ((!embedded || truetype) && base_encoding == 0) base_encoding = PDF_ENCODING_STANDARD;
  const CPDF_Array* differences = dict->GetArray("Differences");
  if (!differences) return;
  char_names.reset(new (std::nothrow) CKL_ByteString[256]);
  if (!char_names) return;
  KL_INT64 current = 0;
  for (KL_INT32 i = 0; i < differences->GetCount(); ++i) {
    const CPDF_Object* item = differences->GetValue(i);
    if (!item) continue;
    if (item->IsNumber()) {
      current = item->GetInteger();
      continue;
    }
    if (!item->IsName()) continue;
    // Names at codes outside the table (a negative start, or past 255)
    // are dropped.
    if (current >= 0 && current <= 255) char_names[current] = item->GetString();
    ++current;
  }
}

CPDF_SimpleFont::CPDF_SimpleFont() {
  for (int c = 0; c < 256; ++c) {
    unicodes_[c] = 0;
    glyphs_[c] = kNoGlyph;
    ext_glyphs_[c] = kNoGlyph;
    widths_[c].store(kUnknownWidth, std::memory_order_relaxed);
    for (auto& side : boxes_[c]) side.store(0, std::memory_order_relaxed);
    box_known_[c].store(false, std::memory_order_relaxed);
  }
}

CPDF_SimpleFont::~CPDF_SimpleFont() = default;

bool CPDF_SimpleFont::HasUnicodeMapping() const {
  return base_encoding_ != 0 && base_encoding_ != PDF_ENCODING_SYMBOL &&
         base_encoding_ != PDF_ENCODING_ZAPFDINGBATS;
}

KL_INT32 CPDF_SimpleFont::CodeToGlyph(KL_DWORD code, bool* vertical) {
  if (vertical) *vertical = false;
  if (code > 255 || glyphs_[code] == kNoGlyph) return -1;
  return glyphs_[code];
}

char16_t CPDF_SimpleFont::CodeToUnicode(KL_DWORD code) const {
  return code > 255 ? 0 : static_cast<char16_t>(unicodes_[code]);
}

KL_INT32 CPDF_SimpleFont::UnicodeToCode(KL_DWORD unicode) const {
  if (unicode > 0xFFFF) return -1;
  if (table_lent_.load(std::memory_order_acquire)) {
    // A plug-in may be writing the table: read it as it is now.
    for (KL_INT32 c = 0; c < 256; ++c) {
      if (unicodes_[c] == unicode) return c;
    }
    return -1;
  }
  std::call_once(reverse_once_, [this] {
    for (KL_UINT32 c = 0; c < 256; ++c) reverse_[c] = (KL_UINT32{unicodes_[c]} << 8) | c;
    std::sort(reverse_.begin(), reverse_.end());
    low_codes_.fill(-1);
    for (KL_INT32 c = 255; c >= 0; --c) {
      if (unicodes_[c] < 256) low_codes_[unicodes_[c]] = static_cast<KL_INT16>(c);
    }
  });
  if (unicode < 256) return low_codes_[unicode];
  const auto found = std::lower_bound(reverse_.begin(), reverse_.end(), unicode << 8);
  if (found == reverse_.end() || (*found >> 8) != unicode) return -1;
  return static_cast<KL_INT32>(*found & 0xFF);
}

KL_INT32 CPDF_SimpleFont::CodeAdvance(KL_DWORD code, KL_INT32 /*level*/) {
  if (code > 255) return 0;
  if (GetWidth(code) == kUnknownWidth) LoadCharMetrics(code);
  const KL_UINT16 width = GetWidth(code);
  return width == kUnknownWidth ? 0 : simplefont_detail::ReadWidth(width);
}

void CPDF_SimpleFont::CodeBox(KL_DWORD code, PDF_FontRect& rect, KL_INT32 /*level*/) {
  rect = PDF_FontRect();
  if (code > 255) return;
  if (!box_known_[code].load(std::memory_order_acquire)) LoadCharMetrics(code);
  rect.left = boxes_[code][0].load(std::memory_order_relaxed);
  rect.top = boxes_[code][1].load(std::memory_order_relaxed);
  rect.right = boxes_[code][2].load(std::memory_order_relaxed);
  rect.bottom = boxes_[code][3].load(std::memory_order_relaxed);
}

void CPDF_SimpleFont::LoadCharMetrics(KL_DWORD code) {
  using simplefont_detail::ClampToInt16;
  const FT_Face face = font_.GetFace();
  const KL_UINT16 glyph = glyphs_[code];
  KL_INT32 box[4] = {0, 0, 0, 0};
  if (!face || glyph == kNoGlyph) {
    if (!font_file_ && code != 32) {
      // The space's box is worked out once: a font's metrics check asks for
      // every code's box, and each would otherwise load the space again.
      if (!box_known_[32].load(std::memory_order_acquire)) LoadCharMetrics(32);
      for (int i = 0; i < 4; ++i) box[i] = boxes_[32][i].load(std::memory_order_relaxed);
      if (widths_from_face_ && GetWidth(code) == kUnknownWidth) SetWidth(code, GetWidth(32));
    }
  } else {
    KL_INT32 advance = 0;
    bool loaded = false;
    {
      KL_ScopedLock lock(KL_GetFreeTypeLock());
      if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ==
          0) {
        const FT_Glyph_Metrics& metrics = face->glyph->metrics;
        box[0] = ScaleToThousandths(metrics.horiBearingX);
        box[1] = ScaleToThousandths(metrics.horiBearingY);
        box[2] = ScaleToThousandths(metrics.horiBearingX + metrics.width);
        box[3] = ScaleToThousandths(metrics.horiBearingY - metrics.height);
        advance = ScaleToThousandths(metrics.horiAdvance);
        loaded = true;
      }
    }
    if (loaded && widths_from_face_) {
      const KL_UINT16 stored = GetWidth(code);
      if (stored == kUnknownWidth) {
        SetWidth(code, simplefont_detail::StoredWidth(std::max<KL_INT32>(advance, 0)));
      } else if (advance != 0 && font_type_ != kType3 && !font_file_) {
        // A substitute face drawn at a known width: its box follows.
        const KL_INT32 width = simplefont_detail::ReadWidth(stored);
        box[0] = box[0] * width / advance;
        box[2] = box[2] * width / advance;
      }
    }
  }
  for (int i = 0; i < 4; ++i)
    boxes_[code][i].store(ClampToInt16(box[i]), std::memory_order_relaxed);
  box_known_[code].store(true, std::memory_order_release);
}

bool CPDF_SimpleFont::UsesProgramEncoding() const {
  // A Type 1 program with an encoding of its own places its glyphs by it
  // when the file names none, whatever the flags say.
  if (font_type_ != kType1 || !font_file_ || font_dict_->HasKey("Encoding")) return false;
  const FT_Face face = font_.GetFace();
  if (!face) return false;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  for (int i = 0; i < face->num_charmaps; ++i) {
    if (face->charmaps[i]->encoding == FT_ENCODING_ADOBE_CUSTOM) return true;
  }
  return false;
}

const char* CPDF_SimpleFont::GetCharName(KL_DWORD code) const {
  if (code > 255) return nullptr;
  if (char_names_ && !char_names_[code].IsEmpty())
    return static_cast<const char*>(char_names_[code]);
  return PDF_GlyphNameOfCode(base_encoding_, code);
}

KL_UINT32 CPDF_SimpleFont::CharNameUnicode(KL_DWORD code) const {
  if (code > 255) return 0;
  if (char_names_ && !char_names_[code].IsEmpty())
    return PDF_UnicodeFromGlyphName(char_names_[code]);
  return PDF_UnicodeOfEncodingGlyph(base_encoding_, code);
}

void CPDF_SimpleFont::ReadNameTexts() {
  if (!char_names_) return;
  for (KL_DWORD c = 0; c < 256; ++c) {
    const CKL_ByteString& name = char_names_[c];
    if (name.IsEmpty()) continue;
    const KL_UINT16 now = unicodes_[c];
    // A value the font's program gave (not the name's reading) stays.
    const bool from_name = now == 0 || (now >= 0xD800 && now <= 0xDFFF) ||
                           now == (PDF_UnicodeFromGlyphName(name) & 0xFFFF) ||
                           now == PDF_UnicodeFromGlyphNameBase(name);
    if (!from_name) continue;
    CKL_WideString text;
    KL_GlyphNameToText(name, &text);
    if (text.GetLength() > 1) {
      if (!code_texts_) code_texts_ = std::make_unique<CKL_WideString[]>(256);
      code_texts_[c] = text;
      unicodes_[c] = 0;
    } else {
      unicodes_[c] = text.IsEmpty() ? 0 : static_cast<KL_UINT16>(text[0]);
    }
  }
}

void CPDF_SimpleFont::LoadSubstFont() {
  if (!widths_from_face_ && !(flags_ & kFlagFixedPitch)) {
    KL_UINT16 first = 0;
    bool any = false;
    bool equal = true;
    for (int c = 0; c < 256 && equal; ++c) {
      const KL_UINT16 width = GetWidth(c);
      if (width == 0 || width == kUnknownWidth) continue;
      if (!any) {
        first = width;
        any = true;
      } else if (width != first) {
        equal = false;
      }
    }
    if (any && equal) flags_ |= kFlagFixedPitch;
  }
  const int weight = stem_v_ >= 140 ? stem_v_ * 4 + 140 : stem_v_ * 5;
  font_.LoadSubst(base_font_, font_type_ == kTrueType, flags_, weight, italic_angle_, 0, false);
}

bool CPDF_SimpleFont::LoadCommon() {
  const CPDF_Dictionary* descriptor = font_dict_->GetDict("FontDescriptor");
  if (descriptor) LoadFontDescriptor(descriptor);
  const CPDF_Array* widths = font_dict_->GetArray("Widths");
  widths_from_face_ = !widths;
  if (widths) {
    if (descriptor && descriptor->HasKey("MissingWidth")) {
      const KL_INT32 missing = descriptor->GetInteger("MissingWidth");
      for (int c = 0; c < 256; ++c) SetWidth(c, simplefont_detail::StoredWidth(missing));
    }
    const KL_INT32 first = font_dict_->GetInteger("FirstChar");
    KL_INT64 last = font_dict_->GetInteger("LastChar");
    if (first >= 0 && first <= 255) {
      const KL_INT64 count = widths->GetCount();
      if (last <= 0 || last >= first + count) last = first + count - 1;
      if (last > 255) last = 255;
      for (KL_INT64 c = first; c <= last; ++c) {
        SetWidth(
            static_cast<KL_DWORD>(c),
            simplefont_detail::StoredWidth(widths->GetInteger(static_cast<KL_INT32>(c - first))));
      }
    }
  }
  if (!(flags_ & kFlagSymbolic) && !UsesProgramEncoding()) base_encoding_ = PDF_ENCODING_STANDARD;
  LoadPDFEncoding(font_dict_->GetValue("Encoding"), base_encoding_, char_names_,
                  font_file_ != nullptr, font_type_ == kTrueType, base_font_, flags_);
  had_differences_ = char_names_ != nullptr;
  if (font_file_) {
    if (base_font_.GetLength() > 8 && base_font_[7] == '+') base_font_ = base_font_.Mid(8);
  } else {
    LoadSubstFont();
  }
  BuildGlyphTable();
  // Glyphs are chosen by their whole names above; only the text of a name
  // with a variant suffix, unknown as a whole, comes from its base.
  // The dingbats' glyph names ("a71") are their own list, outside the
  // glyph list.
  const bool dingbats = base_encoding_ == PDF_ENCODING_ZAPFDINGBATS;
  for (KL_DWORD c = 0; c < 256; ++c) {
    if (unicodes_[c]) continue;
    const char* name = GetCharName(c);
    if (!name) continue;
    unicodes_[c] = PDF_UnicodeFromGlyphNameBase(name);
    if (!unicodes_[c] && dingbats) unicodes_[c] = PDF_UnicodeFromDingbatsName(name);
  }
  if (!dingbats) ReadNameTexts();
  char_names_.reset();
  if (flags_ & kFlagAllCap) {
    static constexpr KL_DWORD kLowerRanges[][2] = {{'a', 'z'}, {0xE0, 0xF6}, {0xF8, 0xFD}};
    for (const auto& range : kLowerRanges) {
      for (KL_DWORD c = range[0]; c <= range[1]; ++c) {
        if (glyphs_[c] != kNoGlyph && font_file_) continue;
        glyphs_[c] = glyphs_[c - 32];
        const KL_UINT16 width = GetWidth(c - 32);
        if (width != 0) SetWidth(c, width);
        if (box_known_[c - 32].load(std::memory_order_acquire)) {
          for (int i = 0; i < 4; ++i) {
            boxes_[c][i].store(boxes_[c - 32][i].load(std::memory_order_relaxed),
                               std::memory_order_relaxed);
          }
          box_known_[c].store(true, std::memory_order_release);
        }
      }
    }
  }
  CheckFontMetrics();
  return true;
}
