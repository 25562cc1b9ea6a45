#include "forms/creader_buttonfiller.h"

#include <memory>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_baseannot.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_fieldundoitems.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_widget.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "widgets/cpwl_button.h"

namespace buttonfiller_detail {

constexpr uint32_t kKeyReturn = 13;
constexpr uint32_t kKeySpace = 32;
constexpr int32_t kHighlightInvert = 1;
constexpr int32_t kHighlightOutline = 2;
constexpr int32_t kHighlightPush = 3;
constexpr int32_t kFlagsNotShown = 1 | 2 | 32;  // Invisible, Hidden, NoView.

struct GdiObjectDeleter {
  void operator()(void* object) const {
    if (object) DeleteObject(static_cast<HGDIOBJ>(object));
  }
};
using GdiObject = std::unique_ptr<void, GdiObjectDeleter>;

}  // namespace buttonfiller_detail

namespace bfd = buttonfiller_detail;

// ---- CReader_ButtonFiller --------------------------------------------------

int32_t CReader_ButtonFiller::GetAppearanceMode() const {
  CReader_Widget* widget = GetAnnot();
  if (widget->GetHighlightMode() != bfd::kHighlightPush) return kAppearanceNormal;
  if (pressed_ && widget->IsAppearanceValid(kAppearanceDown)) return kAppearanceDown;
  if (mouse_over_ && widget->IsAppearanceValid(kAppearanceRollover)) return kAppearanceRollover;
  return kAppearanceNormal;
}

void CReader_ButtonFiller::OnDraw(CReader_PageView*, HDC, CReader_Annot*, CKL_RenderDevice* device,
                                  const CKL_Matrix& matrix, const KL_RECT&, uint32_t) {
  CReader_Widget* widget = GetAnnot();
  if (widget->GetFlags() & bfd::kFlagsNotShown) return;
  widget->DrawAppearance(device, matrix, GetAppearanceMode(), nullptr);
}

void CReader_ButtonFiller::OnDrawInactive(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                          CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                          const KL_RECT& clip, uint32_t flags) {
  CReader_ButtonFiller::OnDraw(page_view, dc, annot, device, matrix, clip, flags);
}

void CReader_ButtonFiller::OnMouseEnter(CReader_PageView* page_view, CReader_Annot*) {
  mouse_over_ = 1;
  RepaintViewBBox(page_view, false);
}

void CReader_ButtonFiller::OnMouseExit(CReader_PageView* page_view, CReader_Annot*) {
  mouse_over_ = 0;
  EndTimer();
  GetAnnot()->HideTooltip();
  CReader_Document* doc = GetAnnot()->GetDocument();
  if (!doc || doc->GetFocusAnnot() != GetAnnot()) SetFocused(0);
  RepaintViewBBox(page_view, false);
}

int32_t CReader_ButtonFiller::OnLButtonDown(CReader_PageView* page_view, CReader_Annot*, uint32_t,
                                            const POINT&) {
  pressed_ = 1;
  SetFocused(1);
  RepaintViewBBox(page_view, true);
  return 1;
}

int32_t CReader_ButtonFiller::OnLButtonUp(CReader_PageView* page_view, CReader_Annot*, uint32_t,
                                          const POINT&) {
  pressed_ = 0;
  RepaintViewBBox(page_view, true);
  return 1;
}

int32_t CReader_ButtonFiller::OnMouseMove(CReader_PageView*, CReader_Annot*, uint32_t,
                                          const POINT& point) {
  if (CReader_AnnotHandlerMgr* mgr = Reader_GetAnnotHandlerMgr(GetApp())) {
    HCURSOR cursor = mgr->GetCursor(0);
    if (cursor && cursor != GetCursor()) SetCursor(cursor);
  }
  RestartTooltip(point);
  return 1;
}

void CReader_ButtonFiller::RepaintViewBBox(CReader_PageView* page_view, bool erase) {
  if (!page_view) return;
  HWND window = page_view->GetWindowHandle();
  if (!window) return;
  KL_RECT box = GetViewBBox(page_view, GetAnnot());
  RECT rect{box.left, box.top, box.right, box.bottom};
  InvalidateRect(window, &rect, erase ? TRUE : FALSE);
}

void CReader_ButtonFiller::RestartTooltip(const POINT& point) {
  if (point.x == tooltip_x_ && point.y == tooltip_y_) return;
  EndTimer();
  GetAnnot()->HideTooltip();
  BeginTimer(kTooltipDelayMs);
  tooltip_x_ = point.x;
  tooltip_y_ = point.y;
}

// ---- CReader_PushButtonFiller ----------------------------------------------

bool CReader_PushButtonFiller::GetHighlightRects(CReader_PageView* page_view, KL_RECT& outer,
                                                 KL_RECT& inner) const {
  if (!page_view) return false;
  CReader_Widget* widget = GetAnnot();
  CKL_FloatRect rect = widget->GetRect();
  page_view->PageRectToDevice(rect, &outer);
  float width = static_cast<float>(widget->GetBorderWidth());
  CKL_FloatRect deflated(rect.left + width, rect.right - width, rect.bottom + width,
                         rect.top - width);
  page_view->PageRectToDevice(deflated, &inner);
  outer.Normalize();
  inner.Normalize();
  return true;
}

void CReader_PushButtonFiller::OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                      CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                      const KL_RECT& clip, uint32_t flags) {
  CReader_ButtonFiller::OnDraw(page_view, dc, annot, device, matrix, clip, flags);
  if (!IsPressed() || !dc) return;
  KL_RECT outer;
  KL_RECT inner;
  if (!GetHighlightRects(page_view, outer, inner)) return;
  switch (GetAnnot()->GetHighlightMode()) {
    case bfd::kHighlightInvert: {
      bfd::GdiObject brush(CreateSolidBrush(kInvertPatternColor));
      if (!brush) return;
      HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(brush.get()));
      PatBlt(dc, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
             PATINVERT);
      SelectObject(dc, old);
      break;
    }
    case bfd::kHighlightOutline: {
      bfd::GdiObject ring(CreateRectRgn(outer.left, outer.top, outer.right, outer.bottom));
      bfd::GdiObject hole(CreateRectRgn(inner.left, inner.top, inner.right, inner.bottom));
      if (!ring || !hole) return;
      CombineRgn(static_cast<HRGN>(ring.get()), static_cast<HRGN>(ring.get()),
                 static_cast<HRGN>(hole.get()), RGN_XOR);
      InvertRgn(dc, static_cast<HRGN>(ring.get()));
      break;
    }
    default:
      break;
  }
}

int32_t CReader_PushButtonFiller::OnChar(CReader_Annot* annot, uint32_t character, uint32_t flags) {
  if (character != bfd::kKeyReturn) return CReader_ButtonFiller::OnChar(annot, character, flags);
  CReader_FormFiller* manager = Reader_GetFormFiller(GetApp());
  if (!manager) return 1;
  bool reset = false;
  bool gone = false;
  manager->RunButtonUp(GetAnnot(), FindPageView(), reset, gone);
  return gone ? 0 : 1;
}

CPWL_Wnd* CReader_PushButtonFiller::NewWidget(const CPWL_CreateParam& param, CReader_PageView*) {
  auto button = std::make_unique<CPWL_PushButton>();
  button->Create(param);
  return button.release();
}

// ---- Check boxes and radio buttons -----------------------------------------

bool CReader_CheckableFiller::WidgetChecked(CPWL_Wnd* wnd) {
  if (auto* check = dynamic_cast<CPWL_CheckBox*>(wnd)) return check->IsChecked();
  if (auto* radio = dynamic_cast<CPWL_RadioButton*>(wnd)) return radio->IsChecked();
  return false;
}

void CReader_CheckableFiller::SetWidgetChecked(CPWL_Wnd* wnd, bool checked) {
  if (auto* check = dynamic_cast<CPWL_CheckBox*>(wnd)) check->SetCheck(checked);
  if (auto* radio = dynamic_cast<CPWL_RadioButton*>(wnd)) radio->SetCheck(checked);
}

bool CReader_CheckableFiller::Toggle(CReader_PageView* page_view) {
  CPWL_Wnd* wnd = GetWidget(page_view, true);
  if (!wnd) return false;
  SetWidgetChecked(wnd, ToggledState(WidgetChecked(wnd)));
  return true;
}

int32_t CReader_CheckableFiller::OnKeyDown(CReader_Annot* annot, uint32_t key_code,
                                           uint32_t flags) {
  if (key_code == bfd::kKeyReturn || key_code == bfd::kKeySpace) return 1;
  return CReader_ButtonFiller::OnKeyDown(annot, key_code, flags);
}

int32_t CReader_CheckableFiller::OnChar(CReader_Annot* annot, uint32_t character, uint32_t flags) {
  if (character != bfd::kKeyReturn && character != bfd::kKeySpace)
    return CReader_ButtonFiller::OnChar(annot, character, flags);
  if (CReader_FormFiller* manager = Reader_GetFormFiller(GetApp())) {
    bool reset = false;
    bool gone = false;
    manager->RunButtonUp(GetAnnot(), FindPageView(), reset, gone);
    if (reset || gone) return 1;
  }
  // The widget toggles on every character it is given; handing it Return or
  // Space as well would toggle twice, leave nothing to commit and lose the
  // key. The one toggle here stands for it.
  CReader_PageView* page_view = FindPageView();
  Toggle(page_view);
  CommitValue(page_view);
  return 1;
}

int32_t CReader_CheckableFiller::OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                             uint32_t flags, const POINT& point) {
  CReader_ButtonFiller::OnLButtonUp(page_view, annot, flags, point);
  if (!IsFocused()) return 1;
  Toggle(page_view);
  return CommitValue(page_view) ? 1 : 0;
}

int32_t CReader_CheckableFiller::IsValueChanged(CReader_PageView* page_view) {
  CPWL_Wnd* wnd = GetWidget(page_view, false);
  if (!wnd) return 0;
  return GetAnnot()->IsChecked() != WidgetChecked(wnd) ? 1 : 0;
}

void CReader_CheckableFiller::StoreValue(CReader_PageView* page_view) {
  CPWL_Wnd* wnd = GetWidget(page_view, false);
  if (!wnd) return;
  CReader_Widget* widget = GetAnnot();
  bool old_checked = widget->IsChecked();
  bool new_checked = WidgetChecked(wnd);
  CPDF_Dictionary* previous = nullptr;
  if (new_checked) {
    if (CPDF_Field* field = widget->GetFormField()) {
      for (KL_INT32 i = 0; i < field->CountControls(); ++i) {
        CPDF_FormControl* control = field->GetControl(i);
        if (control && control->IsChecked()) {
          previous = control->GetWidget();
          break;
        }
      }
    }
  }
  widget->SetCheck(new_checked, false);
  widget->UpdateField();
  CReader_Page* page = widget->GetOwnerPage();
  CReader_Document* doc = widget->GetDocument();
  if (doc) doc->SetChangeMark();
  if (CReader_UndoManager* undo = Reader_GetUndoManager(GetApp())) {
    undo->AddItem(doc,
                  new CReader_CheckUndoItem(GetApp(), page, widget->GetAnnotDict(),
                                            old_checked ? 1 : 0, previous, new_checked ? 1 : 0),
                  0);
  }
}

namespace buttonfiller_detail {

template <typename Button>
CPWL_Wnd* MakeCheckable(const CPWL_CreateParam& param, bool checked) {
  auto button = std::make_unique<Button>();
  button->Create(param);
  button->SetCheck(checked);
  return button.release();
}

}  // namespace buttonfiller_detail

CPWL_Wnd* CReader_CheckBoxFiller::NewWidget(const CPWL_CreateParam& param, CReader_PageView*) {
  return bfd::MakeCheckable<CPWL_CheckBox>(param, GetAnnot()->IsChecked());
}

CPWL_Wnd* CReader_RadioButtonFiller::NewWidget(const CPWL_CreateParam& param, CReader_PageView*) {
  return bfd::MakeCheckable<CPWL_RadioButton>(param, GetAnnot()->IsChecked());
}
