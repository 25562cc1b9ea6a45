#include "app/core/layout/creader_compactrendertask.h"

#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_steprenderer.h"

CReader_CompactRenderTask::CReader_CompactRenderTask(const KL_RECT& rect)
    : renderer_(std::make_unique<CPDF_StepRenderer>()), rect_(rect) {}

CReader_CompactRenderTask::~CReader_CompactRenderTask() {
  renderer_.reset();
  context_.reset();
  annots_.reset();
  device_.reset();
  bitmap_.reset();
  sectionDevice_.reset();
}

int32_t CReader_CompactRenderTask::State() const { return renderer_->GetState(); }
