#include "pdf/page/render/cpdf_renderlayerlist.h"

#include <cstring>
#include <new>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/content/cpdf_contentinterpreter.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderstatus.h"

CPDF_RenderLayerList::CPDF_RenderLayerList() = default;
CPDF_RenderLayerList::~CPDF_RenderLayerList() = default;

void CPDF_RenderLayerList::BindDocument(CPDF_Document* document, CPDF_PageRenderCache* cache,
                                        CPDF_Dictionary* page_resources, KL_INT32 flag) {
  document_ = document;
  page_cache_ = cache;
  page_resources_ = page_resources;
  flag_ = flag;
}

void CPDF_RenderLayerList::BindPage(CPDF_Page* page, KL_INT32 flag) {
  document_ = page->document_;
  page_resources_ = page->page_resources_ ? page->page_resources_ : page->resources_;
  page_cache_ = page->GetRenderCache();
  flag_ = flag;
}

void CPDF_RenderLayerList::AddLayer(CPDF_PageObjectList* list, const CKL_Matrix* matrix) {
  Layer layer;
  layer.list = list;
  if (matrix) layer.matrix = *matrix;
  try {
    layers_.push_back(layer);
  } catch (const std::bad_alloc&) {
  }
}

void CPDF_RenderLayerList::Draw(CKL_RenderDevice* device, const CPDF_RenderSettings* options,
                                const CKL_Matrix* matrix) {
  DrawLayers(device, nullptr, options, matrix);
}

void CPDF_RenderLayerList::RenderQuick(CKL_RenderDevice* device) {
  DrawLayers(device, nullptr, nullptr, nullptr);
}

void CPDF_RenderLayerList::RenderObjectToBitmap(CKL_Bitmap* bitmap, CPDF_PageObject* object,
                                                const CPDF_RenderSettings* options,
                                                const CKL_Matrix* matrix) {
  if (!bitmap || !object) return;
  CKL_BitmapDevice device;
  if (!device.Attach(bitmap, 0, false, nullptr, false)) return;
  if (background_drawer_) {
    background_drawer_->OnDrawBackground(&device, matrix);
  } else {
    KL_RECT rect;
    rect.right = bitmap->GetWidth();
    rect.bottom = bitmap->GetHeight();
    device.FillRect(rect, 0xFFFFFFFF);
  }
  CPDF_RenderStatus status;
  status.Initialize(0, this, &device, matrix, nullptr, nullptr, nullptr, options, 0);
  status.RenderSingleObject(object, matrix);
}

void CPDF_RenderLayerList::DrawLayer(CKL_RenderDevice* device, CPDF_PageObjectList* list,
                                     const CKL_Matrix* matrix, const CPDF_RenderSettings* options) {
  AddLayer(list, matrix);
  Draw(device, options, nullptr);
}

void CPDF_RenderLayerList::DrawContentString(CKL_RenderDevice* device, const char* text,
                                             KL_INT32 length, const CKL_Matrix* matrix) {
  if (!text || length == 0) return;
  const size_t size = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  if (size == 0 || size > 0xFFFFFFFFu) return;
  CPDF_PageObjectList list;
  list.document_ = document_;
  list.page_resources_ = page_resources_;
  list.resources_ = page_resources_;
  {
    CPDF_ContentInterpreter interpreter;
    interpreter.Initialize(document_, page_resources_, nullptr, &list, page_resources_, nullptr,
                           nullptr, nullptr, 0);
    interpreter.Parse(reinterpret_cast<const KL_BYTE*>(text), static_cast<KL_UINT32>(size), 0);
  }
  const size_t index = layers_.size();
  AddLayer(&list, matrix);
  if (layers_.size() == index + 1) {
    Draw(device, nullptr, nullptr);
    layers_.erase(layers_.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void CPDF_RenderLayerList::GetBackground(CKL_Bitmap* bitmap, const CPDF_PageObject* stop_object,
                                         const CPDF_RenderStatus* status,
                                         const CKL_Matrix* matrix) {
  CKL_BitmapDevice device;
  if (!device.Attach(bitmap, 0, false, nullptr, false)) return;
  if (background_drawer_) {
    background_drawer_->OnDrawBackground(&device, matrix);
  } else {
    KL_RECT rect;
    rect.right = bitmap->GetWidth();
    rect.bottom = bitmap->GetHeight();
    device.FillRect(rect, 0xFFFFFFFF);
  }
  DrawLayers(&device, stop_object, status ? &status->GetOptions() : nullptr, matrix,
             status ? status->GetBudget() : nullptr);
}

void CPDF_RenderLayerList::DrawLayers(CKL_RenderDevice* device, const CPDF_PageObject* stop_object,
                                      const CPDF_RenderSettings* options, const CKL_Matrix* matrix,
                                      CPDF_RenderBudget* budget) {
  if (!device) return;
  CPDF_RenderBudget own_budget;
  if (!budget) budget = &own_budget;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const Layer& layer = layers_[i];
    device->SaveState();
    bool stopped = false;
    {
      CPDF_RenderStatus status;
      status.SetBudget(budget);
      status.Initialize(0, this, device, matrix, stop_object, nullptr, nullptr, options,
                        layer.list ? layer.list->transparency_ : 0);
      CKL_Matrix object_matrix = layer.matrix;
      if (matrix) object_matrix.Concat(*matrix);
      status.StartAtSavedState();
      status.RenderObjectList(layer.list, &object_matrix);
      stopped = status.IsStopped();
    }
    device->RestoreState(false);
    if (stopped) return;
  }
}
