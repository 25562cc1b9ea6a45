#include "forms/creader_fieldfiller.h"

#include <algorithm>
#include <cstdint>

#include "annot/actions/creader_fieldeventdata.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_baseannot.h"
#include "annot/annots/reader_devicebox.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_widget.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "widgets/cpwl_editengine.h"

namespace fieldfiller {

// Annotation flags under which nothing of the control is drawn.
constexpr int32_t kHiddenFlags = 1 | 2 | 32;
constexpr int32_t kFieldFlagReadOnly = 1;

// 0x00BBGGRR as a widget colour.
CPWL_Color RGBColor(uint32_t color) {
  return CPWL_Color(PWL_COLORTYPE_RGB, static_cast<KL_FLOAT>(color & 0xFF) / 255.0f,
                    static_cast<KL_FLOAT>((color >> 8) & 0xFF) / 255.0f,
                    static_cast<KL_FLOAT>((color >> 16) & 0xFF) / 255.0f);
}

bool SameDevicePoint(const POINT& point, int32_t x, int32_t y) {
  return point.x == x && point.y == y;
}

// The document whose undo history an edit of the control uses.
IReader_Document* UndoDocument(CReader_Widget* widget) {
  CReader_Page* page = widget->GetOwnerPage();
  return page ? page->GetDocument() : nullptr;
}

}  // namespace fieldfiller

int32_t Reader_NormalizedRotation(int32_t rotate) {
  int32_t r = rotate % 360;
  return r < 0 ? r + 360 : r;
}

CReader_FieldFiller::CReader_FieldFiller(CReader_App* app, CReader_Widget* widget)
    : app_(app), widget_(widget) {
  widgets_.InitHashTable(CKL_MapPtrToPtr::kDefaultTableSize);
}

CReader_FieldFiller::~CReader_FieldFiller() {
  EndTimer();
  DestroyAllWidgets();
}

// --- Geometry ------------------------------------------------------------------

CKL_Matrix CReader_FieldFiller::GetWidgetMatrix() const {
  CKL_FloatRect rect = widget_->GetRect();
  float w = rect.right - rect.left;
  float h = rect.top - rect.bottom;
  switch (Reader_NormalizedRotation(widget_->GetRotate())) {
    case 90:
      return CKL_Matrix(0, 1, -1, 0, rect.left + w, rect.bottom);
    case 180:
      return CKL_Matrix(-1, 0, 0, -1, rect.left + w, rect.bottom + h);
    case 270:
      return CKL_Matrix(0, -1, 1, 0, rect.left, rect.bottom + h);
    default:
      return CKL_Matrix(1, 0, 0, 1, rect.left, rect.bottom);
  }
}

CKL_FloatRect CReader_FieldFiller::GetWidgetRect() const {
  CKL_FloatRect rect = widget_->GetRect();
  float w = rect.right - rect.left;
  float h = rect.top - rect.bottom;
  int32_t r = Reader_NormalizedRotation(widget_->GetRotate());
  if (r == 90 || r == 270) return CKL_FloatRect(0, h, 0, w);
  return CKL_FloatRect(0, w, 0, h);
}

CKL_PointF CReader_FieldFiller::WidgetPoint(CReader_PageView* page_view, const POINT& point) const {
  float x = 0;
  float y = 0;
  page_view->DeviceToPage(point.x, point.y, &x, &y);
  CKL_Matrix inverse;
  inverse.SetReverse(GetWidgetMatrix());
  inverse.TransformPoint(x, y);
  return CKL_PointF{x, y};
}

KL_RECT CReader_FieldFiller::GetViewBBox(CReader_PageView* page_view, CReader_Annot* /*annot*/) {
  CKL_FloatRect rect = widget_->GetRect();
  if (CPWL_Wnd* wnd = GetWidget(page_view, false)) {
    CKL_FloatRect window = wnd->GetWindowRect();
    window.Transform(GetWidgetMatrix());
    rect.Union(window);
  }
  KL_RECT box;
  page_view->PageRectToDevice(rect, &box);
  box.Normalize();
  KL_RECT focus = GetDeviceFocusRect(page_view);
  if (!focus.IsEmpty()) box.Union(focus);
  return InflateViewBox(box);
}

KL_RECT CReader_FieldFiller::InflateViewBox(const KL_RECT& box) {
  return Reader_GrowDeviceBox(box, 1);
}

KL_RECT CReader_FieldFiller::GetDeviceFocusRect(CReader_PageView* page_view) {
  CPWL_Wnd* wnd = GetWidget(page_view, false);
  if (!wnd) return KL_RECT();
  CKL_FloatRect focus = wnd->GetFocusRect();
  if (focus.left >= focus.right || focus.bottom >= focus.top) return KL_RECT();
  focus.Transform(GetWidgetMatrix());
  KL_RECT device;
  page_view->PageRectToDevice(focus, &device);
  device.Normalize();
  return device;
}

void CReader_FieldFiller::InvalidateViewBBox(CReader_PageView* page_view) {
  if (!page_view) return;
  HWND window = page_view->GetWindowHandle();
  if (!window) return;
  KL_RECT box = GetViewBBox(page_view, widget_);
  RECT rect{box.left, box.top, box.right, box.bottom};
  InvalidateRect(window, &rect, TRUE);
}

CReader_PageView* CReader_FieldFiller::FindPageView() {
  CReader_Document* document = widget_->GetDocument();
  CReader_Page* page = widget_->GetOwnerPage();
  if (!document || !page) return nullptr;
  CReader_DocView* view = document->GetCurrentView();
  return view ? view->GetPageView(page->GetIndex()) : nullptr;
}

// --- Drawing -------------------------------------------------------------------

void CReader_FieldFiller::OnDraw(CReader_PageView* page_view, HDC /*dc*/, CReader_Annot* annot,
                                 CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                 const KL_RECT& /*clip*/, uint32_t /*flags*/) {
  if (CPWL_Wnd* wnd = GetWidget(page_view, false)) {
    CKL_Matrix widget_to_device = GetWidgetMatrix();
    widget_to_device.Concat(matrix);
    wnd->DrawAppearance(device, &widget_to_device);
    return;
  }
  if (annot->GetFlags() & fieldfiller::kHiddenFlags) return;
  widget_->DrawAppearance(device, matrix, kAppearanceNormal, nullptr);
}

void CReader_FieldFiller::OnDrawInactive(CReader_PageView* /*page_view*/, HDC /*dc*/,
                                         CReader_Annot* /*annot*/, CKL_RenderDevice* device,
                                         const CKL_Matrix& matrix, const KL_RECT& /*clip*/,
                                         uint32_t /*flags*/) {
  widget_->DrawAppearance(device, matrix, kAppearanceNormal, nullptr);
}

// --- Annotation events ---------------------------------------------------------

void CReader_FieldFiller::OnCreated(CReader_Annot*) {}
void CReader_FieldFiller::OnLoad(CReader_Annot*) {}
void CReader_FieldFiller::OnRelease(CReader_Annot*) {}
void CReader_FieldFiller::OnMouseEnter(CReader_PageView*, CReader_Annot*) {}

void CReader_FieldFiller::OnMouseExit(CReader_PageView*, CReader_Annot*) {
  EndTimer();
  widget_->HideTooltip();
}

int32_t CReader_FieldFiller::OnLButtonDown(CReader_PageView* page_view, CReader_Annot*, uint32_t,
                                           const POINT& point) {
  CPWL_Wnd* wnd = GetWidget(page_view, true);
  if (!wnd) return 0;
  focused_ = 1;
  InvalidateViewBBox(page_view);
  wnd->OnLButtonDown(WidgetPoint(page_view, point));
  return 1;
}

int32_t CReader_FieldFiller::OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                         uint32_t, const POINT& point) {
  CPWL_Wnd* wnd = GetWidget(page_view, false);
  if (!wnd) return 0;
  CReader_Document* document = widget_->GetDocument();
  if (!document || document->GetFocusAnnot() != annot) EndEditing(page_view, false);
  wnd->OnLButtonUp(WidgetPoint(page_view, point));
  return 1;
}

int32_t CReader_FieldFiller::OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot*, uint32_t,
                                             const POINT& point) {
  CPWL_Wnd* wnd = GetWidget(page_view, false);
  if (!wnd) return 0;
  wnd->OnLButtonDblClk(WidgetPoint(page_view, point));
  return 1;
}

int32_t CReader_FieldFiller::OnMouseMove(CReader_PageView* page_view, CReader_Annot*, uint32_t,
                                         const POINT& point) {
  // A move of zero pixels (the window system repeats the last position) does
  // not restart the tooltip's wait.
  if (!fieldfiller::SameDevicePoint(point, last_mouse_x_, last_mouse_y_)) {
    EndTimer();
    widget_->HideTooltip();
    BeginTimer(kTooltipDelayMs);
    last_mouse_x_ = point.x;
    last_mouse_y_ = point.y;
  }
  CPWL_Wnd* wnd = GetWidget(page_view, true);
  if (!wnd) return 0;
  wnd->OnMouseMove(WidgetPoint(page_view, point));
  return 1;
}

int32_t CReader_FieldFiller::OnMouseWheel(CReader_PageView* page_view, CReader_Annot*, uint32_t,
                                          int32_t delta, const POINT& point) {
  EndTimer();
  widget_->HideTooltip();
  if (!focused_) return 0;
  CPWL_Wnd* wnd = GetWidget(page_view, true);
  if (!wnd) return 0;
  int32_t result =
      wnd->OnMouseWheel(static_cast<KL_INT16>(delta), WidgetPoint(page_view, point)) ? 1 : 0;
  if (result) BeginTimer(kTooltipDelayMs);
  return result;
}

int32_t CReader_FieldFiller::OnRButtonDown(CReader_PageView* page_view, CReader_Annot*, uint32_t,
                                           const POINT& point) {
  CPWL_Wnd* wnd = GetWidget(page_view, true);
  if (!wnd) return 0;
  wnd->OnRButtonDown(WidgetPoint(page_view, point));
  return 1;
}

int32_t CReader_FieldFiller::OnRButtonUp(CReader_PageView* page_view, CReader_Annot*, uint32_t,
                                         const POINT& point) {
  CPWL_Wnd* wnd = GetWidget(page_view, false);
  if (!wnd) return 0;
  wnd->OnRButtonUp(WidgetPoint(page_view, point));
  return 1;
}

int32_t CReader_FieldFiller::OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot*, uint32_t,
                                             const POINT& point) {
  CPWL_Wnd* wnd = GetWidget(page_view, false);
  if (!wnd) return 0;
  wnd->OnRButtonDblClk(WidgetPoint(page_view, point));
  return 1;
}

void CReader_FieldFiller::OnSelected(CReader_Annot*) {}
void CReader_FieldFiller::OnDeselected(CReader_Annot*) {}

// --- Focus and editing ---------------------------------------------------------

int32_t CReader_FieldFiller::OnSetFocus(CReader_Annot* annot) {
  CReader_PageView* page_view = FindPageView();
  if (page_view) {
    if (CPWL_Wnd* wnd = GetWidget(page_view, true)) wnd->SetFocus();
  }
  focused_ = 1;
  InvalidateViewBBox(page_view);
  if (CReader_Document* document = widget_->GetDocument())
    document->SetSelection(CKL_ByteString("FormFiller"), annot);
  return 1;
}

int32_t CReader_FieldFiller::OnKillFocus(CReader_Annot* /*annot*/) {
  if (focused_) {
    CReader_PageView* page_view = FindPageView();
    if (page_view) {
      CommitValue(page_view);
      if (CPWL_Wnd* wnd = GetWidget(page_view, false)) wnd->KillFocus();
    }
    const int32_t type = widget_->GetFieldType();
    const bool destroy = type == kWidgetTypePushButton || type == kWidgetTypeCheckBox ||
                         type == kWidgetTypeRadioButton;
    EndEditing(page_view, destroy);
  }
  if (CReader_Document* document = widget_->GetDocument()) document->ClearSelection(1);
  return 1;
}

void CReader_FieldFiller::EndEditing(CReader_PageView* page_view, bool destroy) {
  focused_ = 0;
  InvalidateViewBBox(page_view);
  if (destroy && page_view) DestroyWidget(page_view);
}

int32_t CReader_FieldFiller::CommitValue(CReader_PageView* page_view) {
  if (!IsValueChanged(page_view)) return 1;
  CReader_FormFiller* filler = Reader_GetFormFiller(app_);
  if (!filler) return 1;
  int32_t rc = 1;
  bool gone = false;
  filler->RunKeystrokeCommit(widget_, page_view, rc, gone);
  if (gone) return 1;
  if (!rc) {
    ResetWidget(page_view, false);
    return 1;
  }
  rc = 1;
  filler->RunValidate(widget_, page_view, rc, gone);
  if (gone) return 1;
  if (!rc) {
    ResetWidget(page_view, false);
    return 1;
  }
  StoreValue(page_view);
  filler->RunCalculate(widget_, page_view, gone);
  if (!gone) filler->RunFormat(widget_, page_view, gone);
  return 1;
}

int32_t CReader_FieldFiller::OnKeyDown(CReader_Annot*, uint32_t key_code, uint32_t) {
  if (!focused_) return 0;
  CReader_PageView* page_view = FindPageView();
  CPWL_Wnd* wnd = page_view ? GetWidget(page_view, false) : nullptr;
  if (!wnd) return 0;
  return wnd->OnKeyDown(static_cast<KL_WORD>(key_code)) ? 1 : 0;
}

int32_t CReader_FieldFiller::OnChar(CReader_Annot*, uint32_t character, uint32_t) {
  if (!focused_) return 0;
  CReader_PageView* page_view = FindPageView();
  CPWL_Wnd* wnd = page_view ? GetWidget(page_view, false) : nullptr;
  if (!wnd) return 0;
  return wnd->OnChar(static_cast<KL_WORD>(character)) ? 1 : 0;
}

// --- Neutral operations the subclasses fill in ---------------------------------

int32_t CReader_FieldFiller::CanSelectAll(IReader_Document*) { return 0; }
int32_t CReader_FieldFiller::CanDelete(IReader_Document*) { return 0; }
int32_t CReader_FieldFiller::CanCopy(IReader_Document*) { return 0; }
int32_t CReader_FieldFiller::CanCut(IReader_Document*) { return 0; }
int32_t CReader_FieldFiller::CanPaste(IReader_Document*) { return 0; }
void CReader_FieldFiller::SelectAll(IReader_Document*) {}
void CReader_FieldFiller::Delete(IReader_Document*) {}
void CReader_FieldFiller::Copy(IReader_Document*) {}
void CReader_FieldFiller::Cut(IReader_Document*) {}
void CReader_FieldFiller::Paste(IReader_Document*) {}
void CReader_FieldFiller::DeselectAll(IReader_Document*) {}
void CReader_FieldFiller::FillEventData(CReader_PageView*, int32_t, CReader_FieldEventData&) {}
void CReader_FieldFiller::ApplyEventData(CReader_PageView*, int32_t, CReader_FieldEventData&) {}
void CReader_FieldFiller::SaveWidgetState(CReader_PageView*) {}
void CReader_FieldFiller::RestoreWidgetState(CReader_PageView*) {}
CPWL_Wnd* CReader_FieldFiller::ResetWidget(CReader_PageView* page_view, bool) {
  return GetWidget(page_view, false);
}
CPWL_Wnd* CReader_FieldFiller::RebuildWidget(CReader_PageView* page_view, bool restore_value) {
  if (restore_value) SaveWidgetState(page_view);
  DestroyWidget(page_view);
  if (restore_value) RestoreWidgetState(page_view);
  CPWL_Wnd* widget = GetWidget(page_view, !restore_value);
  GetAnnot()->UpdateField();
  return widget;
}
void CReader_FieldFiller::OnAfterSelChange(bool&) {}
int32_t CReader_FieldFiller::IsValueChanged(CReader_PageView*) { return 0; }
void CReader_FieldFiller::StoreValue(CReader_PageView*) {}
void CReader_FieldFiller::Reserved(intptr_t, intptr_t) {}
int32_t CReader_FieldFiller::IsWidgetFull(CReader_PageView*) { return 0; }

// --- Widgets -------------------------------------------------------------------

void CReader_FieldFiller::MakeCreateParam(CPWL_CreateParam& param) {
  param.rect = GetWidgetRect();
  param.provider = Provider();
  param.system_handle = Reader_GetSystemHandle(app_);

  KL_DWORD style = PWL_STYLE_BORDER | PWL_STYLE_BACKGROUND | PWL_STYLE_VISIBLE;
  if (widget_->GetFieldFlags() & fieldfiller::kFieldFlagReadOnly) style |= PWL_STYLE_READONLY;
  const float font_size = widget_->GetFontSize();
  if (!(font_size > 0)) style |= PWL_STYLE_AUTOFONTSIZE;
  param.style = style;

  uint32_t color = 0;
  param.background_color =
      widget_->GetBackgroundColor(color) ? fieldfiller::RGBColor(color) : CPWL_Color();
  param.border_color = widget_->GetBorderColor(color) ? fieldfiller::RGBColor(color) : CPWL_Color();
  param.text_color = widget_->GetTextColor(color) ? fieldfiller::RGBColor(color)
                                                  : CPWL_Color(PWL_COLORTYPE_GRAY, 0);
  param.font_size = font_size;

  param.border_width = widget_->GetBorderWidth();
  param.border_style = widget_->GetBorderStyle();
  param.dash = CPWL_Dash(3, 0, 0);
  switch (param.border_style) {
    case kBorderDashed:
      param.dash = CPWL_Dash(3, 3, 0);
      break;
    case kBorderBeveled:
    case kBorderInset:
      // "W" comes from the file: the doubled width saturates.
      param.border_width = static_cast<int32_t>(
          std::clamp<int64_t>(int64_t{param.border_width} * 2, INT32_MIN, INT32_MAX));
      break;
    default:
      break;
  }
  param.transparency = 255;
  param.child_matrix = CKL_Matrix();
  param.attached_data = nullptr;
  param.parent = nullptr;
  param.input_route = nullptr;
  param.cursor_kind = 0;
}

CPWL_Wnd* CReader_FieldFiller::GetWidget(CReader_PageView* page_view, bool create) {
  if (!page_view) return nullptr;
  void* value = nullptr;
  if (widgets_.Lookup(page_view, value)) {
    auto* wnd = static_cast<CPWL_Wnd*>(value);
    if (!create) return wnd;
    auto* data = static_cast<CReader_FillerWidgetData*>(wnd->GetAttachedData());
    if (data && data->appearance_age == widget_->GetAppearanceAge()) return wnd;
    // The appearance changed underneath the widget (another widget of the
    // field was committed, a script changed it): rebuild it, keeping what was
    // typed unless the value changed too.
    const bool same_value = data && data->value_age == widget_->GetValueAge();
    return ResetWidget(page_view, same_value);
  }
  if (!create) return nullptr;

  CPWL_CreateParam param;
  MakeCreateParam(param);
  param.attached_window = page_view->GetWindowHandle();
  auto* data = new CReader_FillerWidgetData;
  data->widget = widget_;
  data->page_view = page_view;
  data->appearance_age = widget_->GetAppearanceAge();
  data->value_age = widget_->GetValueAge();
  param.attached_data = data;
  CPWL_Wnd* wnd = NewWidget(param, page_view);
  if (!wnd) {
    delete data;
    return nullptr;
  }
  widgets_.SetAt(page_view, wnd);
  return wnd;
}

void CReader_FieldFiller::DestroyWidget(CReader_PageView* page_view) {
  void* value = nullptr;
  if (!widgets_.Lookup(page_view, value)) return;
  widgets_.RemoveKey(page_view);
  auto* wnd = static_cast<CPWL_Wnd*>(value);
  auto* data = static_cast<CReader_FillerWidgetData*>(wnd->GetAttachedData());
  if (data) data->page_view = nullptr;
  wnd->Destroy();
  delete wnd;
  delete data;
}

void CReader_FieldFiller::DestroyAllWidgets() {
  while (widgets_.GetCount() > 0) {
    KL_POSITION pos = widgets_.GetStartPosition();
    void* key = nullptr;
    void* value = nullptr;
    widgets_.GetNextAssoc(pos, key, value);
    DestroyWidget(static_cast<CReader_PageView*>(key));
  }
}

// --- CPWL_Provider -------------------------------------------------------------

CKL_Matrix CReader_FieldFiller::GetRootToDeviceMatrix(void* attached_data) {
  auto* data = static_cast<CReader_FillerWidgetData*>(attached_data);
  if (!data || !data->page_view) return CKL_Matrix();
  CKL_Matrix matrix = GetWidgetMatrix();
  CKL_Matrix page_to_device;
  if (data->page_view->GetPageMatrix(page_to_device)) matrix.Concat(page_to_device);
  return matrix;
}

CKL_WideString CReader_FieldFiller::LoadMenuItemText(CPWL_Wnd*, KL_INT32 item_index) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  if (!manager) return CKL_WideString();
  return manager->GetEditCommandText(widget_->GetDocument(), item_index);
}

bool CReader_FieldFiller::CanUndo(CPWL_EditEngine* edit) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (!edit || !undo || !edit->CanUndo()) return false;
  return undo->CanUndo(fieldfiller::UndoDocument(widget_)) != 0;
}

bool CReader_FieldFiller::CanRedo(CPWL_EditEngine* edit) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (!edit || !undo || !edit->CanRedo()) return false;
  return undo->CanRedo(fieldfiller::UndoDocument(widget_)) != 0;
}

bool CReader_FieldFiller::Undo(CPWL_EditEngine* edit) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (!edit || !undo || !edit->CanUndo()) return false;
  undo->Undo(fieldfiller::UndoDocument(widget_));
  return true;
}

bool CReader_FieldFiller::Redo(CPWL_EditEngine* edit) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (!edit || !undo || !edit->CanRedo()) return false;
  undo->Redo(fieldfiller::UndoDocument(widget_));
  return true;
}

// --- Tooltip -------------------------------------------------------------------

void CReader_FieldFiller::OnTimer() {
  CReader_PageView* page_view = FindPageView();
  if (!page_view) return;
  DWORD position = GetMessagePos();
  POINT cursor{static_cast<int16_t>(position & 0xFFFF),
               static_cast<int16_t>((position >> 16) & 0xFFFF)};
  HWND window = page_view->GetWindowHandle();
  if (!window || WindowFromPoint(cursor) != window) return;
  POINT client = cursor;
  ScreenToClient(window, &client);
  KL_RECT box = GetViewBBox(page_view, widget_);
  if (client.x < box.left || client.x >= box.right || client.y < box.top || client.y >= box.bottom)
    return;
  CKL_WideString text;
  if (focused_) {
    if (CPWL_Wnd* wnd = GetWidget(page_view, false)) text = wnd->GetText();
  }
  // The timer keeps running: the tooltip is shown again on every tick until
  // the mouse moves, leaves or wheels.
  widget_->ShowTooltip(window, client, text);
}

CPWL_SystemHandle* CReader_FieldFiller::GetSystemHandle() const {
  return Reader_GetSystemHandle(app_);
}
