#include "xfa/widgets/graphics/ckl_graphicsrecorder.h"

#include "base/ckl_xmlelement.h"

CKL_GraphicsRecorder::CKL_GraphicsRecorder() = default;

CKL_GraphicsRecorder::~CKL_GraphicsRecorder() {
  EnterRecordMode(nullptr);
  recording_.reset();
}

KL_INT32 CKL_GraphicsRecorder::CreateRecorder(const CKL_RectF& page_rect) {
  if (recording_ || GetMode() != kModeNone) return KL_GRAPHICS_WRONG_STATE;
  recording_ = std::make_unique<CKL_XMLElement>("metafile");
  EnterRecordMode(recording_.get());
  page_rect_ = page_rect;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_GraphicsRecorder::GetPageRect(CKL_RectF& rect) const {
  if (GetMode() != kModeRecord) return KL_GRAPHICS_WRONG_STATE;
  rect = page_rect_;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_GraphicsRecorder::SetPageRect(const CKL_RectF& rect) {
  if (GetMode() != kModeRecord) return KL_GRAPHICS_WRONG_STATE;
  page_rect_ = rect;
  return KL_GRAPHICS_OK;
}
