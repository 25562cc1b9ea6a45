#include "pdf/page/cpdf_cidfont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H
#include FT_GLYPH_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <set>
#include <vector>

#include "base/ckl_charmap.h"
#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_pagemodule.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/page/cpdf_cid2unicodemap.h"
#include "pdf/page/cpdf_cmap.h"
#include "pdf/page/cpdf_cmapcache.h"
#include "pdf/page/cpdf_fontglobals.h"
#include "pdf/page/fonttables/cpdf_verticalsubstitution.h"
#include "pdf/page/fonttables/pdf_builtincmap.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"

namespace cidfont_detail {

// The code page of each coding (UCS-2 and UTF-16 are answered directly).
constexpr KL_INT32 kCodingCodePages[] = {0, 936, 950, 932, 949, 1200, 0};

KL_INT32 CodePageOfCharset(KL_INT32 charset) {
  switch (charset) {
    case PDF_CHARSET_GB1:
      return 936;
    case PDF_CHARSET_CNS1:
      return 950;
    case PDF_CHARSET_JAPAN1:
      return 932;
    case PDF_CHARSET_KOREA1:
      return 949;
    default:
      return 0;
  }
}

// The Japan1 vertical adjustments: CID ranges sharing one matrix.
struct VertAdjust {
  KL_UINT16 first;
  KL_UINT16 last;
  KL_BYTE matrix[6];
};

constexpr VertAdjust kJapan1VertAdjust[] = {
    {97, 97, {129, 0, 0, 127, 55, 0}},       {7887, 7887, {127, 0, 0, 127, 76, 89}},
    {7888, 7888, {127, 0, 0, 127, 79, 94}},  {7889, 7898, {0, 129, 127, 0, 17, 127}},
    {7899, 7899, {0, 129, 127, 0, 17, 104}}, {7900, 7900, {0, 129, 127, 0, 17, 127}},
    {7901, 7901, {0, 129, 127, 0, 17, 104}}, {7902, 7904, {0, 129, 127, 0, 17, 127}},
    {7905, 7905, {0, 129, 127, 0, 17, 114}}, {7906, 7914, {0, 129, 127, 0, 17, 127}},
    {7915, 7915, {0, 129, 127, 0, 17, 114}}, {7916, 7917, {0, 129, 127, 0, 17, 127}},
    {7918, 7939, {127, 0, 0, 127, 18, 25}},  {8720, 8720, {0, 129, 127, 0, 19, 102}},
    {8721, 8721, {0, 129, 127, 0, 13, 127}}, {8722, 8722, {0, 129, 127, 0, 19, 108}},
    {8723, 8727, {0, 129, 127, 0, 19, 102}}, {8728, 8729, {0, 129, 127, 0, 19, 114}},
    {8730, 8730, {0, 129, 127, 0, 38, 108}}, {8731, 8731, {0, 129, 127, 0, 13, 108}},
    {8732, 8735, {0, 129, 127, 0, 19, 108}}, {8736, 8745, {0, 129, 127, 0, 19, 102}},
    {8746, 8747, {0, 129, 127, 0, 19, 114}}, {8748, 8778, {0, 129, 127, 0, 19, 102}},
    {8779, 8779, {0, 129, 127, 0, 19, 114}}, {8780, 8780, {0, 129, 127, 0, 19, 108}},
    {8781, 8781, {0, 129, 127, 0, 19, 114}}, {8782, 8782, {0, 129, 127, 0, 13, 114}},
    {8783, 8783, {0, 129, 127, 0, 19, 108}}, {8784, 8784, {0, 129, 127, 0, 13, 114}},
    {8785, 8810, {0, 129, 127, 0, 19, 108}}, {8811, 8811, {0, 129, 127, 0, 19, 114}},
    {8812, 8812, {0, 129, 127, 0, 19, 102}}, {8813, 8813, {0, 129, 127, 0, 19, 114}},
    {8814, 8814, {0, 129, 127, 0, 76, 102}}, {8815, 8815, {0, 129, 127, 0, 13, 121}},
    {8816, 8816, {0, 129, 127, 0, 19, 114}}, {8817, 8817, {0, 129, 127, 0, 19, 127}},
    {8818, 8818, {0, 129, 127, 0, 19, 114}}, {8819, 8819, {0, 129, 127, 0, 218, 108}},
};

CPDF_CMapCache* CMapCache() {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CPDF_PageModule* module = registry ? registry->GetPageModule() : nullptr;
  CPDF_FontGlobals* globals = module ? module->GetFontGlobals() : nullptr;
  return globals ? globals->GetCMapCache() : nullptr;
}

// W (five = false) or W2 (five = true) as flat tuples.
void ReadMetrics(const CPDF_Array* array, bool five, std::vector<KL_INT32>& out) {
  out.clear();
  if (!array) return;
  const KL_INT32 values = five ? 3 : 1;
  const KL_INT32 count = array->GetCount();
  for (KL_INT32 i = 0; i < count;) {
    const KL_INT32 first = array->GetInteger(i);
    if (i + 1 >= count) break;
    if (const CPDF_Array* list = array->GetArray(i + 1)) {
      for (KL_INT32 j = 0; j + values <= list->GetCount(); j += values) {
        const KL_INT32 cid = first + j / values;
        out.push_back(cid);
        out.push_back(cid);
        for (KL_INT32 v = 0; v < values; ++v) out.push_back(list->GetInteger(j + v));
      }
      i += 2;
      continue;
    }
    if (i + 2 + values > count) break;
    out.push_back(first);
    out.push_back(array->GetInteger(i + 1));
    for (KL_INT32 v = 0; v < values; ++v) out.push_back(array->GetInteger(i + 2 + v));
    i += 2 + values;
  }
}

// The width entries (first, last, width) as disjoint ranges in CID order
// where an earlier entry wins over a later one that overlaps it, so that a
// width is found by bisection: text measuring asks for every character at
// every candidate size, and the W array of a CJK font has hundreds of
// entries. Entries already in order, the usual case, are kept as they are.
std::vector<CPDF_CIDFont::WidthRange> ResolveWidths(const std::vector<KL_INT32>& entries) {
  using Range = CPDF_CIDFont::WidthRange;
  std::vector<Range> ranges;
  ranges.reserve(entries.size() / 3);
  // Where each run of entries in order after the first starts.
  std::vector<size_t> breaks;
  for (size_t i = 0; i + 2 < entries.size(); i += 3) {
    const Range range{entries[i], entries[i + 1], entries[i + 2]};
    if (range.first > range.last) continue;
    if (!ranges.empty() && range.first <= ranges.back().last) breaks.push_back(ranges.size());
    ranges.push_back(range);
  }
  if (breaks.empty()) return ranges;

  // Runs that do not overlap one another, as the rows of a CJK font
  // (each in order, not with each other), only need merging.
  const auto by_first = [](const Range& a, const Range& b) { return a.first < b.first; };
  std::vector<Range> merged = ranges;
  if (breaks.size() < 8) {
    for (size_t b = 0; b < breaks.size(); ++b) {
      const size_t end = b + 1 < breaks.size() ? breaks[b + 1] : merged.size();
      std::inplace_merge(merged.begin(), merged.begin() + static_cast<ptrdiff_t>(breaks[b]),
                         merged.begin() + static_cast<ptrdiff_t>(end), by_first);
    }
  } else {
    std::sort(merged.begin(), merged.end(), by_first);
  }
  bool disjoint = true;
  for (size_t i = 1; i < merged.size() && disjoint; ++i)
    disjoint = merged[i].first > merged[i - 1].last;
  if (disjoint) return merged;

  // A sweep over the range ends: between two consecutive ends the entry
  // of lowest index among those open decides the width.
  struct Edge {
    KL_INT64 at;
    bool opens;
    size_t index;
  };
  std::vector<Edge> edges;
  edges.reserve(ranges.size() * 2);
  for (size_t i = 0; i < ranges.size(); ++i) {
    edges.push_back({ranges[i].first, true, i});
    edges.push_back({KL_INT64{ranges[i].last} + 1, false, i});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.at < b.at; });
  std::set<size_t> open;
  std::vector<Range> resolved;
  for (size_t e = 0; e < edges.size();) {
    const KL_INT64 at = edges[e].at;
    for (; e < edges.size() && edges[e].at == at; ++e) {
      if (edges[e].opens) {
        open.insert(edges[e].index);
      } else {
        open.erase(edges[e].index);
      }
    }
    if (open.empty() || e == edges.size()) continue;
    const KL_INT32 first = static_cast<KL_INT32>(at);
    const KL_INT32 last = static_cast<KL_INT32>(edges[e].at - 1);
    const KL_INT32 width = ranges[*open.begin()].width;
    if (!resolved.empty() && resolved.back().last + KL_INT64{1} == first &&
        resolved.back().width == width) {
      resolved.back().last = last;
    } else {
      resolved.push_back({first, last, width});
    }
  }
  return resolved;
}

}  // namespace cidfont_detail

float PDF_VertAdjustValue(KL_BYTE v) {
  return v >= 128 ? (static_cast<float>(v) - 255) / 127 : static_cast<float>(v) / 127;
}

CPDF_CIDFont::CPDF_CIDFont() {
  font_type_ = kCIDFont;
  for (int c = 0; c < 256; ++c) {
    for (auto& side : boxes_[c]) side.store(0, std::memory_order_relaxed);
    box_known_[c].store(false, std::memory_order_relaxed);
  }
}

CPDF_CIDFont::~CPDF_CIDFont() = default;

bool CPDF_CIDFont::IsVertical() const { return cmap_ && cmap_->IsVertical(); }

KL_DWORD CPDF_CIDFont::NextCode(const CKL_ByteStringView& bytes, KL_INT32& position) const {
  return cmap_ ? cmap_->NextCode(bytes, position) : CPDF_Font::NextCode(bytes, position);
}

KL_INT32 CPDF_CIDFont::CountChars(const CKL_ByteStringView& bytes) const {
  return cmap_ ? cmap_->CountChars(bytes) : bytes.GetLength();
}

KL_INT32 CPDF_CIDFont::WriteCode(char* buffer, KL_DWORD code) const {
  return cmap_ ? cmap_->AppendChar(buffer, code) : CPDF_Font::WriteCode(buffer, code);
}

KL_INT32 CPDF_CIDFont::CodeLength(KL_DWORD code) const { return cmap_ ? cmap_->CharSize(code) : 1; }

KL_UINT16 CPDF_CIDFont::CIDFromCode(KL_DWORD code) const {
  return cmap_ ? cmap_->CIDFromCode(code) : static_cast<KL_UINT16>(code);
}

bool CPDF_CIDFont::HasUnicodeMapping() const {
  if (!cmap_) return false;
  if (cmap_->IsPredefined() && cid_to_unicode_ && cid_to_unicode_->IsLoaded()) return true;
  return cmap_->GetCoding() != CPDF_CMap::kCodingNone;
}

char16_t CPDF_CIDFont::CodeToUnicode(KL_DWORD code) const {
  const KL_INT32 coding = cmap_ ? cmap_->GetCoding() : CPDF_CMap::kCodingNone;
  const bool mapped = cid_to_unicode_ && cid_to_unicode_->IsLoaded();
  if (coding == CPDF_CMap::kCodingUCS2 || coding == CPDF_CMap::kCodingUTF16) {
    return static_cast<char16_t>(code);
  }
  if (coding == CPDF_CMap::kCodingIdentity) {
    return mapped ? cid_to_unicode_->UnicodeFromCID(code) : 0;
  }
  if (cmap_ && cmap_->IsPredefined() && mapped) {
    return cid_to_unicode_->UnicodeFromCID(CIDFromCode(code));
  }
  char bytes[2];
  int length = 0;
  if (code > 255) bytes[length++] = static_cast<char>(code >> 8);
  bytes[length++] = static_cast<char>(code);
  const CKL_CharMap* map = CKL_CharMap::GetDefaultMapper(cidfont_detail::kCodingCodePages[coding]);
  const CKL_WideString text = CKL_CharMap::GetWideString(map, CKL_ByteStringView(bytes, length));
  return text.GetLength() == 1 ? text[0] : 0;
}

KL_INT32 CPDF_CIDFont::UnicodeToCode(KL_DWORD unicode) const {
  const KL_INT32 coding = cmap_ ? cmap_->GetCoding() : CPDF_CMap::kCodingNone;
  switch (coding) {
    case CPDF_CMap::kCodingNone:
      return 0;
    case CPDF_CMap::kCodingUCS2:
    case CPDF_CMap::kCodingUTF16:
      return static_cast<KL_INT32>(unicode);
    case CPDF_CMap::kCodingIdentity:
      if (!cid_to_unicode_ || !cid_to_unicode_->IsLoaded()) return 0;
      // A value without CID gets CID 0 here, as every other miss does.
      return std::max(cid_to_unicode_->CIDFromUnicode(unicode), 0);
    default: {
      // Edit fields ask this of every character they measure: one conversion
      // into a buffer that holds any code page's bytes of one unit.
      const KL_INT32 code_page = cidfont_detail::kCodingCodePages[coding];
      const char16_t unit = static_cast<char16_t>(unicode);
      char bytes[8];
      const int length = KL_WideToMultiByte(code_page, CKL_WideStringView(&unit, 1), bytes,
                                            static_cast<int>(sizeof(bytes)));
      if (length == 1) return static_cast<KL_BYTE>(bytes[0]);
      if (length == 2)
        return (static_cast<KL_BYTE>(bytes[0]) << 8) | static_cast<KL_BYTE>(bytes[1]);
      return 0;
    }
  }
}

KL_INT32 CPDF_CIDFont::CIDWidth(KL_UINT16 cid) const {
  const auto after =
      std::upper_bound(widths_.begin(), widths_.end(), KL_INT32{cid},
                       [](KL_INT32 value, const WidthRange& range) { return value < range.first; });
  if (after == widths_.begin() || cid > std::prev(after)->last) return default_width_;
  return std::prev(after)->width;
}

KL_INT32 CPDF_CIDFont::CodeAdvance(KL_DWORD code, KL_INT32 /*level*/) {
  if (!fixed_widths_.empty() && code < 128) return fixed_widths_[code];
  return CIDWidth(CIDFromCode(code));
}

KL_INT32 CPDF_CIDFont::GetVertWidth(KL_UINT16 cid) const {
  for (size_t i = 0; i + 4 < vert_metrics_.size(); i += 5) {
    if (cid >= vert_metrics_[i] && cid <= vert_metrics_[i + 1]) return vert_metrics_[i + 2];
  }
  return default_w1y_;
}

void CPDF_CIDFont::GetVertOrigin(KL_UINT16 cid, KL_INT16& vx, KL_INT16& vy) const {
  for (size_t i = 0; i + 4 < vert_metrics_.size(); i += 5) {
    if (cid >= vert_metrics_[i] && cid <= vert_metrics_[i + 1]) {
      vx = static_cast<KL_INT16>(vert_metrics_[i + 3]);
      vy = static_cast<KL_INT16>(vert_metrics_[i + 4]);
      return;
    }
  }
  vx = static_cast<KL_INT16>(CIDWidth(cid) / 2);
  vy = default_vy_;
}

const KL_BYTE* CPDF_CIDFont::GetVertAdjust(KL_UINT16 cid) const {
  if (font_file_ || charset_ != PDF_CHARSET_JAPAN1) return nullptr;
  const auto& table = cidfont_detail::kJapan1VertAdjust;
  auto it = std::lower_bound(
      std::begin(table), std::end(table), cid,
      [](const cidfont_detail::VertAdjust& entry, KL_UINT16 value) { return entry.last < value; });
  if (it == std::end(table) || cid < it->first) return nullptr;
  return it->matrix;
}

KL_INT32 CPDF_CIDFont::GetGlyphIndex(KL_UINT32 value, bool* vertical) {
  if (vertical) *vertical = false;
  const FT_Face face = font_.GetFace();
  if (!face) return 0;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  KL_UINT32 index = FT_Get_Char_Index(face, value);
  if (value == 0x2502 || index == 0 || !IsVertical()) return static_cast<KL_INT32>(index);
  std::call_once(vertical_forms_once_, [&] {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_GSUB, 0, nullptr, &length) != 0 || length == 0) return;
    std::vector<KL_BYTE> table(length);
    if (FT_Load_Sfnt_Table(face, TTAG_GSUB, 0, table.data(), &length) != 0) return;
    auto forms = std::make_unique<CPDF_VerticalSubstitution>();
    if (forms->Load(table.data(), static_cast<KL_UINT32>(length)))
      vertical_forms_ = std::move(forms);
  });
  KL_UINT32 substitute = 0;
  if (vertical_forms_ && vertical_forms_->FindVertical(index, &substitute)) {
    index = substitute;
    if (vertical) *vertical = true;
  }
  return static_cast<KL_INT32>(index);
}

KL_INT32 CPDF_CIDFont::CodeToGlyph(KL_DWORD code, bool* vertical) {
  if (vertical) *vertical = false;
  const FT_Face face = font_.GetFace();
  if (!font_file_ && !cid_to_gid_) {
    const KL_UINT16 cid = CIDFromCode(code);
    KL_UINT32 unicode = 0;
    if (cid != 0 && cid_to_unicode_ && cid_to_unicode_->IsLoaded()) {
      unicode = cid_to_unicode_->UnicodeFromCID(cid);
    } else {
      unicode = CodeToUnicode(code);
    }
    if (unicode == 0) {
      if (code == 0) return -1;
      unicode = code;
    }
    if (charset_ == PDF_CHARSET_JAPAN1) {
      if (unicode == 0x5C) {
        unicode = 0x2F;
      } else if (unicode == 0xA5) {
        unicode = 0x5C;
      }
    }
    if (!face) return static_cast<KL_INT32>(unicode);
    KL_UINT32 value = unicode;
    {
      KL_ScopedLock lock(KL_GetFreeTypeLock());
      if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        bool found = false;
        for (int i = 0; i < face->num_charmaps && !found; ++i) {
          const KL_UINT32 charcode =
              PDF_CharCodeFromUnicode(static_cast<KL_UINT32>(face->charmaps[i]->encoding), unicode);
          if (charcode) {
            FT_Set_Charmap(face, face->charmaps[i]);
            value = charcode;
            found = true;
          }
        }
        if (!found) {
          if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
          value = code;
        }
      }
      if (!face->charmap) return static_cast<KL_INT32>(value);
    }
    const KL_INT32 index = GetGlyphIndex(value, vertical);
    return index == 0 ? -1 : index;
  }
  if (!face) return -1;
  const KL_UINT16 cid = CIDFromCode(code);
  if (type0_) {
    if (sfnt_cid_glyphs_.empty()) return cid;
    if (cid == 0) return 0;
    const KL_UINT16 glyph = cid < sfnt_cid_glyphs_.size() ? sfnt_cid_glyphs_[cid] : 0;
    return glyph == 0 ? -1 : glyph;
  }
  if (cid_to_gid_) {
    // A map shorter than the font's CIDs leaves the CIDs past its end
    // where an identity map would put them.
    const KL_UINT32 offset = 2u * cid;
    if (offset + 1 >= cid_to_gid_->GetSize()) return cid;
    const KL_BYTE* data = cid_to_gid_->GetData();
    return (data[offset] << 8) | data[offset + 1];
  }
  if (font_file_ && cmap_ && !cmap_->HasCIDTable()) return cid;
  FT_CharMap charmap = nullptr;
  {
    KL_ScopedLock lock(KL_GetFreeTypeLock());
    charmap = face->charmap;
  }
  if (!cmap_ || cmap_->GetCoding() == CPDF_CMap::kCodingNone || !charmap) {
    return static_cast<KL_INT32>(code);
  }
  if (charmap->encoding == FT_ENCODING_UNICODE) {
    const CKL_WideString text = GetUnicodeForCode(code);
    if (text.IsEmpty()) return -1;
    return GetGlyphIndex(text[0], vertical);
  }
  return GetGlyphIndex(code, vertical);
}

void CPDF_CIDFont::LoadBox(KL_DWORD code, KL_INT32 box[4]) {
  box[0] = box[1] = box[2] = box[3] = 0;
  bool vertical = false;
  const KL_INT32 glyph = CodeToGlyph(code, &vertical);
  const FT_Face face = font_.GetFace();
  if (face && glyph >= 0) {
    KL_ScopedLock lock(KL_GetFreeTypeLock());
    if (FT_IS_TRICKY(face)) {
      FT_Glyph image = nullptr;
      if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH) ==
              0 &&
          FT_Get_Glyph(face->glyph, &image) == 0) {
        FT_BBox cbox;
        FT_Glyph_Get_CBox(image, FT_GLYPH_BBOX_PIXELS, &cbox);
        FT_Done_Glyph(image);
        const int xppem = face->size ? face->size->metrics.x_ppem : 0;
        const int yppem = face->size ? face->size->metrics.y_ppem : 0;
        if (xppem && yppem) {
          box[0] = static_cast<KL_INT32>(cbox.xMin * 1000 / xppem);
          box[1] = static_cast<KL_INT32>(cbox.yMax * 1000 / yppem);
          box[2] = static_cast<KL_INT32>(cbox.xMax * 1000 / xppem);
          box[3] = static_cast<KL_INT32>(cbox.yMin * 1000 / yppem);
        } else {
          box[0] = static_cast<KL_INT32>(cbox.xMin);
          box[1] = static_cast<KL_INT32>(cbox.yMax);
          box[2] = static_cast<KL_INT32>(cbox.xMax);
          box[3] = static_cast<KL_INT32>(cbox.yMin);
        }
        box[1] = std::min<KL_INT32>(box[1], face->ascender);
        box[3] = std::max<KL_INT32>(box[3], face->descender);
      }
    } else if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph),
                             FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
      const FT_Glyph_Metrics& m = face->glyph->metrics;
      box[0] = ScaleToThousandths(m.horiBearingX);
      box[1] = ScaleToThousandths(m.horiBearingY + m.horiBearingY / 64);
      box[2] = ScaleToThousandths(m.horiBearingX + m.width);
      box[3] = ScaleToThousandths(m.horiBearingY - m.height);
    }
  }
  if (vertical) return;
  const KL_BYTE* adjust = GetVertAdjust(CIDFromCode(code));
  if (!adjust) return;
  const float a = PDF_VertAdjustValue(adjust[0]), b = PDF_VertAdjustValue(adjust[1]);
  const float c = PDF_VertAdjustValue(adjust[2]), d = PDF_VertAdjustValue(adjust[3]);
  const float e = PDF_VertAdjustValue(adjust[4]) * 1000, f = PDF_VertAdjustValue(adjust[5]) * 1000;
  float xs[4], ys[4];
  const float px[4] = {float(box[0]), float(box[2]), float(box[0]), float(box[2])};
  const float py[4] = {float(box[1]), float(box[1]), float(box[3]), float(box[3])};
  for (int i = 0; i < 4; ++i) {
    xs[i] = a * px[i] + c * py[i] + e;
    ys[i] = b * px[i] + d * py[i] + f;
  }
  box[0] = static_cast<KL_INT32>(*std::min_element(xs, xs + 4));
  box[2] = static_cast<KL_INT32>(*std::max_element(xs, xs + 4));
  box[3] = static_cast<KL_INT32>(*std::min_element(ys, ys + 4));
  box[1] = static_cast<KL_INT32>(*std::max_element(ys, ys + 4));
}

void CPDF_CIDFont::CodeBox(KL_DWORD code, PDF_FontRect& rect, KL_INT32 /*level*/) {
  KL_INT32 box[4];
  if (code < 256 && box_known_[code].load(std::memory_order_acquire)) {
    for (int i = 0; i < 4; ++i) box[i] = boxes_[code][i].load(std::memory_order_relaxed);
  } else {
    LoadBox(code, box);
    if (code < 256) {
      for (int i = 0; i < 4; ++i) {
        boxes_[code][i].store(static_cast<KL_INT16>(std::clamp(box[i], -32768, 32767)),
                              std::memory_order_relaxed);
      }
      box_known_[code].store(true, std::memory_order_release);
    }
  }
  rect.left = box[0];
  rect.top = box[1];
  rect.right = box[2];
  rect.bottom = box[3];
}

void CPDF_CIDFont::SelectEmbeddedCharmap() {
  const FT_Face face = font_.GetFace();
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  if (type0_) {
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    return;
  }
  FT_Encoding encoding = FT_ENCODING_UNICODE;
  switch (cmap_->GetCoding()) {
    case CPDF_CMap::kCodingGB:
      encoding = FT_ENCODING_GB2312;
      break;
    case CPDF_CMap::kCodingBig5:
      encoding = FT_ENCODING_BIG5;
      break;
    case CPDF_CMap::kCodingShiftJIS:
      encoding = FT_ENCODING_SJIS;
      break;
    case CPDF_CMap::kCodingKorean:
      encoding = FT_ENCODING_JOHAB;
      break;
    default:
      break;
  }
  if (FT_Select_Charmap(face, encoding) != 0 && FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 &&
      face->num_charmaps > 0) {
    FT_Set_Charmap(face, face->charmaps[0]);
  }
}

void CPDF_CIDFont::LoadSfntCIDGlyphs() {
  // A bare CID-keyed CFF takes CIDs as glyph indices, but once wrapped in
  // OpenType the same face takes glyph numbers, so the CIDs go through its
  // charset here.
  const FT_Face face = font_.GetFace();
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  FT_Bool cid_keyed = 0;
  if (!FT_IS_SFNT(face) || FT_Get_CID_Is_Internally_CID_Keyed(face, &cid_keyed) != 0 || !cid_keyed)
    return;
  const FT_Long count = std::min<FT_Long>(face->num_glyphs, 65536);
  std::vector<KL_UINT16> glyphs;
  for (FT_Long gid = 1; gid < count; ++gid) {
    FT_UInt cid = 0;
    if (FT_Get_CID_From_Glyph_Index(face, static_cast<FT_UInt>(gid), &cid) != 0 || cid == 0 ||
        cid > 0xFFFF) {
      continue;
    }
    if (cid >= glyphs.size()) glyphs.resize(cid + 1, 0);
    if (glyphs[cid] == 0) glyphs[cid] = static_cast<KL_UINT16>(gid);
  }
  sfnt_cid_glyphs_ = std::move(glyphs);
}

bool CPDF_CIDFont::LoadCJKTrueType() {
  if (const CPDF_Dictionary* descriptor = font_dict_->GetDict("FontDescriptor")) {
    LoadFontDescriptor(descriptor);
  }
  charset_ = PDF_CHARSET_GB1;
  type0_ = false;
  if (CPDF_CMapCache* cache = cidfont_detail::CMapCache()) {
    cmap_ = cache->GetPredefinedCMap("GBK-EUC-H", false);
    cid_to_unicode_ = cache->GetCID2UnicodeMap(PDF_CHARSET_GB1, false);
  }
  if (!font_file_) {
    font_.LoadSubst(base_font_, true, flags_, stem_v_ * 5, italic_angle_, 936, false);
  }
  CheckFontMetrics();
  default_width_ = 1000;
  fixed_widths_.assign(128, 0);
  for (int c = 32; c <= 126; ++c) fixed_widths_[c] = 500;
  return true;
}

bool CPDF_CIDFont::LoadGB() {
  if (!font_dict_) return false;
  base_font_ = font_dict_->GetString("BaseFont");
  return LoadCJKTrueType();
}

bool CPDF_CIDFont::LoadFontDict() {
  if (font_dict_->GetString("Subtype") == "TrueType") return LoadCJKTrueType();
  const CPDF_Array* descendants = font_dict_->GetArray("DescendantFonts");
  if (!descendants || descendants->GetCount() != 1) return false;
  const CPDF_Dictionary* cid_dict = descendants->GetDict(0);
  if (!cid_dict) return false;
  base_font_ = cid_dict->GetString("BaseFont");
  if (const CPDF_Dictionary* descriptor = cid_dict->GetDict("FontDescriptor")) {
    LoadFontDescriptor(descriptor);
  }
  const CPDF_Object* encoding = font_dict_->GetValue("Encoding");
  if (!encoding) return false;
  type0_ = cid_dict->GetString("Subtype") == "CIDFontType0";
  CPDF_CMapCache* cache = cidfont_detail::CMapCache();
  if (encoding->IsName()) {
    if (!cache) return false;
    cmap_ = cache->GetPredefinedCMap(encoding->GetString(), font_file_ && type0_);
  } else if (const CPDF_Stream* stream = encoding->AsStream()) {
    owned_cmap_ = std::make_unique<CPDF_CMap>();
    owned_cmap_->LoadEmbeddedStream(cache, stream);
    cmap_ = owned_cmap_.get();
  }
  if (!cmap_) return false;
  charset_ = cmap_->GetCharset();
  if (!charset_) {
    if (const CPDF_Dictionary* info = cid_dict->GetDict("CIDSystemInfo")) {
      charset_ = PDF_CharsetFromOrdering(info->GetString("Ordering"));
    }
  }
  if (charset_ && cache) {
    const bool may_notify =
        !font_file_ && (cmap_->GetCoding() == CPDF_CMap::kCodingIdentity || cid_dict->HasKey("W"));
    cid_to_unicode_ = cache->GetCID2UnicodeMap(charset_, may_notify);
  }
  if (font_.GetFace()) {
    SelectEmbeddedCharmap();
    if (type0_) LoadSfntCIDGlyphs();
  }
  default_width_ = cid_dict->HasKey("DW") ? cid_dict->GetInteger("DW") : 1000;
  {
    std::vector<KL_INT32> entries;
    cidfont_detail::ReadMetrics(cid_dict->GetArray("W"), false, entries);
    widths_ = cidfont_detail::ResolveWidths(entries);
  }
  if (!font_file_) {
    font_.LoadSubst(base_font_, !type0_, flags_, stem_v_ * 5, italic_angle_,
                    cidfont_detail::CodePageOfCharset(charset_), IsVertical());
  }
  const CKL_SubstFont* subst = font_.GetSubstFont();
  if (!type0_ && (font_file_ || (subst && (subst->flags_ & CKL_SubstFont::kFlagExactMatch)))) {
    if (const CPDF_Stream* map = cid_dict->GetStream("CIDToGIDMap")) {
      cid_to_gid_ = std::make_unique<CPDF_StreamAccessor>();
      cid_to_gid_->Load(map);
    }
  }
  CheckFontMetrics();
  if (IsVertical()) {
    cidfont_detail::ReadMetrics(cid_dict->GetArray("W2"), true, vert_metrics_);
    if (const CPDF_Array* dw2 = cid_dict->GetArray("DW2")) {
      if (dw2->GetCount() >= 2) {
        default_vy_ = static_cast<KL_INT16>(dw2->GetInteger(0));
        default_w1y_ = static_cast<KL_INT16>(dw2->GetInteger(1));
      }
    }
  }
  return true;
}
