// The widget's drawing: appearance validity and sharing, the grey outline of
// a check box or radio button without a usable appearance, the form
// highlight, and the tooltip.
#include <algorithm>

#include "annot/annots/reader_devicebox.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/ireader_formsservice.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "widgets/tooltip/creader_annottooltip.h"

namespace creader_widget_draw_detail {

// The outline drawn for a check box or radio button whose state has no
// appearance.
constexpr uint32_t kMissingStateOutline = 0xFFAAAAAA;
// Filling forms, modifying annotations, modifying the document.
constexpr uint32_t kHighlightPermissions = 256 | 32 | 8;

}  // namespace creader_widget_draw_detail

// A pixel under the highlight is read as ink over white paper, the share of
// paper being its smallest channel over 255, and only that share takes the
// highlight colour. White becomes the highlight, black and anti-aliased
// black-on-white come out as a darkening by the colour would give them, and
// coloured text keeps its colour: ANDing or multiplying by a yellow
// highlight turns blue ink black.
uint32_t CReader_Widget::HighlightPixel(uint32_t pixel, uint32_t color) {
  const int channel[3] = {static_cast<int>((pixel >> 16) & 0xFF),
                          static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
  const int tint[3] = {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                       static_cast<int>((color >> 16) & 0xFF)};
  const int paper = std::min({channel[0], channel[1], channel[2]});
  uint32_t out = pixel & 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const int value = channel[i] - (paper * (255 - tint[i]) + 127) / 255;
    out |= static_cast<uint32_t>(std::clamp(value, 0, 255)) << (16 - 8 * i);
  }
  return out;
}

using namespace creader_widget_draw_detail;

bool CReader_Widget::IsAppearanceValid(int32_t mode) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Dictionary* ap = dict ? dict->GetDict("AP") : nullptr;
  if (!ap) return false;
  const char* key = mode == kAppearanceDown ? "D" : mode == kAppearanceRollover ? "R" : "N";
  if (!ap->HasKey(key)) key = "N";
  CPDF_Object* entry = ap->GetValue(key);
  if (!entry) return false;
  const int32_t type = GetFieldType();
  if (type < kWidgetTypePushButton || type > kWidgetTypeSignature) return true;
  if (type == kWidgetTypeCheckBox || type == kWidgetTypeRadioButton) {
    if (!entry->IsDictionary()) return false;
    CPDF_Object* state = entry->AsDictionary()->GetValue(GetAppearanceState());
    return state && state->IsStream();
  }
  return entry->IsStream();
}

bool CReader_Widget::IsAppearanceShared(uint32_t objnum) {
  return form_ && form_->GetAppearanceRefs().IsShared(form_->GetCoreForm(), objnum);
}

int32_t CReader_Widget::HasAppearance() {
  const int32_t kind = document_ ? document_->GetXFAKind() : 0;
  if (kind != 0 && kind != 2) return 1;
  return CReader_BaseAnnot::HasAppearance();
}

int32_t CReader_Widget::DrawAppearance(CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                       int32_t mode, const CPDF_RenderSettings* settings) {
  const int32_t type = GetFieldType();
  if ((type == kWidgetTypeCheckBox || type == kWidgetTypeRadioButton) &&
      mode == kAppearanceNormal && !IsAppearanceValid(kAppearanceNormal)) {
    if (!device) return 1;
    const CKL_FloatRect rect = GetRect();
    CKL_PathData path;
    path.AppendRect(rect.left, rect.bottom, rect.right, rect.top);
    CKL_GraphStateData graph_state;
    device->DrawPath(&path, &matrix, &graph_state, 0, kMissingStateOutline, 0);
    return 1;
  }
  return CReader_BaseAnnot::DrawAppearance(device, matrix, mode, settings);
}

void CReader_Widget::DrawHighlight(CReader_PageView* page_view, HDC dc) {
  if (!page_view || !dc || !forms_service_ || !forms_service_->IsHighlightOn()) return;
  if (!document_ || (document_->GetPermissions() & kHighlightPermissions) == 0) return;
  const COLORREF color =
      IsRequired() ? forms_service_->GetRequiredColor() : forms_service_->GetHighlightColor();
  KL_RECT rect = Reader_PageRectToDeviceBox(page_view, GetRect());
  // Only what the device context shows is darkened: a widget far larger
  // than the window needs no bitmap of its own size.
  RECT clip{};
  if (GetClipBox(dc, &clip) != ERROR)
    rect.Intersect(KL_RECT{clip.left, clip.top, clip.right, clip.bottom});
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  const BITMAPINFO info = plat::TopDown32BitmapInfo(width, height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
    uint32_t* pixels = static_cast<uint32_t*>(bits);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) pixels[i] = HighlightPixel(pixels[i], color);
    BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
}

void CReader_Widget::ShowTooltip(HWND owner, const POINT& point, const CKL_WideString& text) {
  CKL_WideString shown = text;
  if (shown.IsEmpty()) shown = GetAlternateName();
  const int32_t type = GetFieldType();
  if (shown.IsEmpty() && type != kWidgetTypeCheckBox && type != kWidgetTypeRadioButton)
    shown = GetNormalCaption();
  if (shown.IsEmpty() || tooltip_) return;
  void* app = forms_service_ ? static_cast<void*>(forms_service_->GetApp()) : nullptr;
  tooltip_ = Reader_CreateAnnotTooltip(app, owner);
  if (!tooltip_) return;
  tooltip_->SetContents(shown);
  tooltip_->SetPosition(POINT{point.x, point.y + 20});
  tooltip_->Show(1);
}

void CReader_Widget::HideTooltip() {
  if (!tooltip_) return;
  Reader_DestroyAnnotTooltip(tooltip_);
  tooltip_ = nullptr;
}
