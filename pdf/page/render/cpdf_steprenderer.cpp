#include "pdf/page/render/cpdf_steprenderer.h"

#include <new>

#include "base/ikl_pausecheck.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/page/cpdf_pageobject.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"

CPDF_StepRenderer::CPDF_StepRenderer() = default;

CPDF_StepRenderer::~CPDF_StepRenderer() {
  if (status_) {
    status_.reset();
    if (device_) device_->RestoreState(false);
  }
}

void CPDF_StepRenderer::Begin(CPDF_RenderLayerList* context, CKL_RenderDevice* device,
                              const CPDF_RenderSettings* options, IKL_PauseCheck* pause) {
  if (state_ != kReady) {
    state_ = kFailed;
    return;
  }
  context_ = context;
  device_ = device;
  options_ = options;
  if (!context || !device) {
    state_ = kFailed;
    return;
  }
  state_ = kToBeContinued;
  layer_index_ = 0;
  objects_visited_ = 0;
  node_ = nullptr;
  last_tail_ = nullptr;
  budget_.Reset();
  Step(pause);
}

void CPDF_StepRenderer::EndLayer() {
  if (status_) {
    status_.reset();
    device_->RestoreState(false);
  }
  node_ = nullptr;
  last_tail_ = nullptr;
  ++layer_index_;
}

void CPDF_StepRenderer::Step(IKL_PauseCheck* pause) {
  if (state_ != kToBeContinued) return;
  while (layer_index_ < context_->CountLayers()) {
    const CPDF_RenderLayerList::Layer& layer = context_->GetLayer(layer_index_);
    CPDF_PageObjectList* list = layer.list;
    if (!list) {
      EndLayer();
      continue;
    }
    if (!node_) {
      if (list->GetLastObjectPosition() == last_tail_ &&
          list->GetParseState() == CPDF_PageObjectList::kParsing) {
        list->ResumeParse(pause);
        if (list->GetParseState() == CPDF_PageObjectList::kParsing) return;
      }
      const KL_POSITION tail = list->GetLastObjectPosition();
      if (tail == last_tail_) {
        if (list->GetParseState() == CPDF_PageObjectList::kParsing) return;
        EndLayer();
        continue;
      }
      if (last_tail_) {
        node_ = last_tail_;
        list->GetNextObject(node_);
      } else {
        node_ = list->GetFirstObjectPosition();
      }
      last_tail_ = tail;
    }
    if (!status_) {
      status_.reset(new (std::nothrow) CPDF_RenderStatus);
      if (!status_) {
        state_ = kFailed;
        return;
      }
      status_->SetBudget(&budget_);
      status_->Initialize(0, context_, device_, nullptr, nullptr, nullptr, nullptr, options_,
                          list->transparency_);
      node_ = list->GetFirstObjectPosition();
      objects_visited_ = 0;
      device_->SaveState();
      CKL_Matrix inverse;
      inverse.SetReverse(layer.matrix);
      clip_box_ = CKL_FloatRect(device_->GetClipBox());
      clip_box_.Transform(inverse);
    }
    KL_INT32 countdown = PDF_GetRenderStepLimit();
    while (node_) {
      KL_POSITION current = node_;
      CPDF_PageObject* object = list->GetObjectAt(current);
      if (object->left_ <= clip_box_.right && object->right_ >= clip_box_.left &&
          object->bottom_ <= clip_box_.top && object->top_ >= clip_box_.bottom) {
        if (status_->ContinueSingleObject(object, &layer.matrix, pause)) return;
        if (object->GetType() == CPDF_PageObject::kShading ||
            object->GetType() == CPDF_PageObject::kForm) {
          countdown = 0;
        } else {
          --countdown;
        }
      }
      ++objects_visited_;
      list->GetNextObject(node_);
      if (status_->IsStopped()) {
        // The budget is spent: the draw ends as at a stop object.
        EndLayer();
        layer_index_ = context_->CountLayers();
        break;
      }
      if (countdown <= 0) {
        if (pause && pause->ShouldPause()) return;
        countdown = PDF_GetRenderStepLimit();
      }
    }
    if (layer_index_ >= context_->CountLayers()) break;
    if (list->GetParseState() == CPDF_PageObjectList::kParsing) return;
    EndLayer();
  }
  state_ = kDone;
}

void CPDF_StepRenderer::Reset() {
  if (status_) {
    status_.reset();
    if (device_) device_->RestoreState(false);
  }
  state_ = kReady;
  layer_index_ = 0;
  objects_visited_ = 0;
  node_ = nullptr;
  last_tail_ = nullptr;
}

KL_INT32 CPDF_StepRenderer::EstimateProgress() const {
  if (!context_ || context_->CountLayers() == 0) return 0;
  KL_INT64 total = 0;
  KL_INT64 done = 0;
  for (KL_INT32 i = 0; i < context_->CountLayers(); ++i) {
    const CPDF_PageObjectList* list = context_->GetLayer(i).list;
    const KL_INT32 count = list ? list->CountObjects() : 0;
    total += count;
    if (i < layer_index_) done += count;
  }
  if (layer_index_ < context_->CountLayers()) done += objects_visited_;
  if (total == 0) return 0;
  if (done > total) done = total;
  return static_cast<KL_INT32>(done * 100 / total);
}
