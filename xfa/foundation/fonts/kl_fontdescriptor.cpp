#include "xfa/foundation/fonts/kl_fontdescriptor.h"

#include "xfa/foundation/base/kl_codepage.h"

namespace xfa_fontmatch {

constexpr KL_UINT32 kStyleBits =
    KL_FONTSTYLE_FIXEDPITCH | KL_FONTSTYLE_SERIF | KL_FONTSTYLE_SYMBOLIC | KL_FONTSTYLE_SCRIPT;

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// Face names compare with A-Z folded, up to the end of the shorter
// (descriptor names end within their 32 units).
bool SameName(const char16_t* a, const char16_t* b) {
  for (int i = 0; i < 32; ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

bool HasRangeBit(const KL_FontDescriptor& d, KL_UINT32 bit) {
  if (bit >= 128) return true;
  return (d.unicode_bits[bit / 32] >> (bit % 32)) & 1;
}

KL_INT32 Score(KL_UINT32 face, KL_UINT32 asked) {
  const KL_UINT32 differ = face ^ asked;
  KL_INT32 score = 0;
  if (!(differ & KL_FONTSTYLE_SYMBOLIC)) score += 64;
  if (!(differ & KL_FONTSTYLE_FIXEDPITCH)) score += 32;
  if (!(differ & KL_FONTSTYLE_SERIF)) score += 16;
  if (!(differ & KL_FONTSTYLE_SCRIPT)) score += 8;
  return score;
}

}  // namespace xfa_fontmatch

const KL_FontDescriptor* KL_MatchFontDefault(const KL_FontMatchRequest& request,
                                             const KL_FontDescriptor* descriptors, KL_INT32 count,
                                             void* /*user_data*/) {
  const KL_FontDescriptor* best = nullptr;
  KL_INT32 best_score = 0;
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_FontDescriptor& d = descriptors[i];
    if ((d.styles & KL_FONTSTYLE_ITALIC) && (d.styles & KL_FONTSTYLE_BOLD)) continue;
    if (request.face_name) {
      if (!xfa_fontmatch::SameName(d.face_name, request.face_name)) continue;
      if (d.charset == KL_SYMBOL_CHARSET) return &d;
    }
    if (d.charset == KL_SYMBOL_CHARSET) continue;
    if (request.code_page == 0xFFFF) {
      if (!xfa_fontmatch::HasRangeBit(d, request.range_bit)) continue;
    } else if (KL_GetCodePageFromCharset(d.charset) != request.code_page) {
      continue;
    }
    if (request.exact) {
      if ((d.styles & xfa_fontmatch::kStyleBits) == (request.styles & xfa_fontmatch::kStyleBits))
        return &d;
      continue;
    }
    if (request.face_name) return &d;
    const KL_INT32 score = xfa_fontmatch::Score(d.styles, request.styles);
    if (score > best_score) {
      best_score = score;
      best = &d;
    }
  }
  return request.exact ? nullptr : best;
}
