#include "pdf/page/cpdf_type3font.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ckl_rect.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_colorspace_imp.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_type3char.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"

namespace type3font_detail {

// Font dictionaries whose Type 3 fonts are loading on this thread. Loading
// measures glyphs, whose procedures may select the very font being loaded,
// which is not in the document's cache yet and would load again without
// end.
thread_local std::vector<const CPDF_Dictionary*> g_loading_fonts;

class LoadingFont {
 public:
  explicit LoadingFont(const CPDF_Dictionary* dict) { g_loading_fonts.push_back(dict); }
  ~LoadingFont() { g_loading_fonts.pop_back(); }
  LoadingFont(const LoadingFont&) = delete;
  LoadingFont& operator=(const LoadingFont&) = delete;
};

}  // namespace type3font_detail

CPDF_Type3Char::CPDF_Type3Char() = default;

CPDF_Type3Char::~CPDF_Type3Char() { delete bitmap_; }

CPDF_Type3Font::CPDF_Type3Font() { font_type_ = kType3; }

CPDF_Type3Font::~CPDF_Type3Font() = default;

bool CPDF_Type3Font::LoadFontDict() {
  auto& loading = type3font_detail::g_loading_fonts;
  // A procedure selecting the font that is loading gets no font there.
  if (std::find(loading.begin(), loading.end(), font_dict_) != loading.end()) return false;
  type3font_detail::LoadingFont guard(font_dict_);
  resources_ = font_dict_->GetDict("Resources");
  KL_FLOAT xscale = 1;
  KL_FLOAT yscale = 1;
  if (font_dict_->GetArray("FontMatrix")) {
    font_matrix_ = font_dict_->GetMatrix("FontMatrix");
    xscale = font_matrix_.a;
    yscale = font_matrix_.d;
  }
  // Metrics beyond the integer range saturate: a hostile matrix or box must
  // not make them undefined.
  if (font_dict_->GetArray("FontBBox")) {
    const CKL_FloatRect box = font_dict_->GetRect("FontBBox");
    font_bbox_.left = colorspace_imp::TruncateToInt(box.left * xscale * 1000);
    font_bbox_.bottom = colorspace_imp::TruncateToInt(box.bottom * yscale * 1000);
    font_bbox_.right = colorspace_imp::TruncateToInt(box.right * xscale * 1000);
    font_bbox_.top = colorspace_imp::TruncateToInt(box.top * yscale * 1000);
  }
  const KL_INT32 first = font_dict_->GetInteger("FirstChar");
  const CPDF_Array* widths = font_dict_->GetArray("Widths");
  if (widths && first >= 0 && first < 256) {
    const KL_INT32 count = std::min(widths->GetCount(), 256 - first);
    for (KL_INT32 i = 0; i < count; ++i)
      char_widths_[first + i] = KL_Round(widths->GetNumber(i) * xscale * 1000);
  }
  char_procs_ = font_dict_->GetDict("CharProcs");
  LoadPDFEncoding(font_dict_->GetValue("Encoding"), base_encoding_, char_names_, false, false,
                  base_font_, flags_);
  had_differences_ = char_names_ != nullptr;
  if (char_names_) {
    for (KL_DWORD c = 0; c < 256; ++c) {
      const char* name = GetCharName(c);
      if (!name) continue;
      KL_UINT32 unicode = PDF_UnicodeFromGlyphName(name);
      if (!unicode) unicode = PDF_UnicodeFromGlyphNameBase(name);
      unicodes_[c] = static_cast<KL_UINT16>(unicode);
    }
    ReadNameTexts();
    // A name without text leaves the code standing for itself.
    for (KL_DWORD c = 0; c < 256; ++c) {
      if (!unicodes_[c] && !GetCodeText(c) && GetCharName(c))
        unicodes_[c] = static_cast<KL_UINT16>(c);
    }
  }
  // The names stay: procedures are found by them whenever a glyph loads.
  CheckFontMetrics();
  return true;
}

CPDF_Type3Char* CPDF_Type3Font::LoadChar(KL_DWORD code, KL_INT32 level) {
  if (level > kMaxLevel || code > 255) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (auto it = chars_.find(code); it != chars_.end()) return it->second.get();
  // A procedure that shows its own glyph meets the code again while it is
  // parsed: that inner use draws nothing and keeps nothing.
  if (loading_.count(code)) return nullptr;
  const char* name = GetCharName(code);
  CPDF_Stream* procedure = name && char_procs_ ? char_procs_->GetStream(name) : nullptr;
  if (!procedure) return nullptr;
  auto record = std::make_unique<CPDF_Type3Char>();
  record->form_ = std::make_unique<CPDF_FormXObject>(
      document_, resources_ ? resources_ : page_resources_, procedure);
  loading_.insert(code);
  record->form_->ParseAll(nullptr, nullptr, record.get(), nullptr, level + 1);
  loading_.erase(code);
  const KL_FLOAT x_unit = std::hypot(font_matrix_.a, font_matrix_.b);
  record->width_ =
      colorspace_imp::TruncateToInt(x_unit * static_cast<KL_FLOAT>(record->width_) + 0.5f);
  CKL_FloatRect box(record->bbox_.left * 0.001f, record->bbox_.right * 0.001f,
                    record->bbox_.bottom * 0.001f, record->bbox_.top * 0.001f);
  if (box.left >= box.right || box.bottom >= box.top) box = record->form_->CalcBoundingBox();
  box.Transform(font_matrix_);
  record->bbox_.left = KL_Round(box.left * 1000);
  record->bbox_.top = KL_Round(box.top * 1000);
  record->bbox_.right = KL_Round(box.right * 1000);
  record->bbox_.bottom = KL_Round(box.bottom * 1000);
  if (record->form_->CountObjects() == 0) record->form_.reset();
  CPDF_Type3Char* result = record.get();
  chars_[code] = std::move(record);
  return result;
}

KL_INT32 CPDF_Type3Font::CodeAdvance(KL_DWORD code, KL_INT32 level) {
  if (code > 255) return 0;
  if (char_widths_[code]) return char_widths_[code];
  const CPDF_Type3Char* record = LoadChar(code, level);
  return record ? record->width_ : 0;
}

void CPDF_Type3Font::CodeBox(KL_DWORD code, PDF_FontRect& rect, KL_INT32 level) {
  rect = PDF_FontRect();
  const CPDF_Type3Char* record = LoadChar(code, level);
  if (!record) return;
  rect.left = record->bbox_.left;
  rect.top = record->bbox_.top;
  rect.right = record->bbox_.right;
  rect.bottom = record->bbox_.bottom;
}
