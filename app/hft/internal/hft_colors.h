// What the rows of the pattern entries (categories 110 and 111) name: the
// pattern a handle is, and the tiling or shading pattern it is when it is
// of that kind (null otherwise), for hft_calls::OnObject.
#ifndef APP_HFT_INTERNAL_HFT_COLORS_H_
#define APP_HFT_INTERNAL_HFT_COLORS_H_

#include "app/hft/internal/hft_objects.h"
#include "app/hft/reader_plugin_abi.h"
#include "pdf/page/render/cpdf_pattern.h"

namespace hft_colors {

inline CPDF_Pattern* PatternOf(HFT_PDFPattern pattern) {
  return hft_objects::Host<CPDF_Pattern>(pattern);
}
inline CPDF_TilingPattern* Tiling(HFT_PDFPattern pattern) {
  CPDF_Pattern* p = PatternOf(pattern);
  return p && p->GetPatternType() == CPDF_Pattern::kTiling ? static_cast<CPDF_TilingPattern*>(p)
                                                           : nullptr;
}
inline CPDF_ShadingPattern* Shading(HFT_PDFPattern pattern) {
  CPDF_Pattern* p = PatternOf(pattern);
  return p && p->GetPatternType() == CPDF_Pattern::kShading ? static_cast<CPDF_ShadingPattern*>(p)
                                                            : nullptr;
}

}  // namespace hft_colors

#endif  // APP_HFT_INTERNAL_HFT_COLORS_H_
