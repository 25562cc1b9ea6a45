// What the rows of the rendering entries (categories 92 to 98) name: the
// render settings an options handle is, for hft_calls::GetField and
// SetField.
#ifndef APP_HFT_INTERNAL_HFT_RENDER_H_
#define APP_HFT_INTERNAL_HFT_RENDER_H_

#include "app/hft/internal/hft_objects.h"
#include "app/hft/reader_plugin_abi.h"
#include "pdf/page/render/cpdf_rendersettings.h"

namespace hft_render {

inline CPDF_RenderSettings* Options(HFT_RenderOptions options) {
  return hft_objects::Host<CPDF_RenderSettings>(options);
}

}  // namespace hft_render

#endif  // APP_HFT_INTERNAL_HFT_RENDER_H_
