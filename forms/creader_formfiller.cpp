#include "forms/creader_formfiller.h"

#include <map>
#include <mutex>
#include <new>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_buttonfiller.h"
#include "forms/creader_choicefillers.h"
#include "forms/creader_fieldfiller.h"
#include "forms/creader_textfieldfiller.h"
#include "forms/creader_widget.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_pageobject.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"

namespace formfiller_detail {

// Annotation flags that keep a widget from being drawn.
constexpr int32_t kHiddenFlags = 1 | 2 | 32;
constexpr uint32_t kFieldReadOnly = 1;
constexpr uint32_t kFieldMultiline = 0x1000;
constexpr uint32_t kFieldDoNotScroll = 0x800000;
// Fill forms, annotate, modify: any one lets the user fill a field.
constexpr uint32_t kFillPermissions[] = {256, 32, 8};
constexpr int32_t kOverflowMarkerSize = 15;

CReader_Widget* AsWidget(CReader_Annot* annot) {
  if (!annot || annot->GetSubtype() != "Widget") return nullptr;
  return dynamic_cast<CReader_Widget*>(annot);
}

CReader_Document* DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

CReader_FieldFiller* NewFiller(CReader_App* app, CReader_Widget* widget) {
  switch (widget->GetFieldType()) {
    case kWidgetTypeTextField:
      return new (std::nothrow) CReader_TextFieldFiller(app, widget);
    case kWidgetTypePushButton:
      return new (std::nothrow) CReader_PushButtonFiller(app, widget);
    case kWidgetTypeCheckBox:
      return new (std::nothrow) CReader_CheckBoxFiller(app, widget);
    case kWidgetTypeRadioButton:
      return new (std::nothrow) CReader_RadioButtonFiller(app, widget);
    case kWidgetTypeComboBox:
      return new (std::nothrow) CReader_ComboBoxFiller(app, widget);
    case kWidgetTypeListBox:
      return new (std::nothrow) CReader_ListBoxFiller(app, widget);
    default:
      // Signature fields and unknown types never have one.
      return nullptr;
  }
}

RECT ToRECT(const KL_RECT& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

bool PointIn(const KL_RECT& rect, const POINT& point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// The hooks the form filler installed, by thread.
struct HookTable {
  std::mutex lock;
  std::map<DWORD, HHOOK> hooks;
};

HookTable& Hooks() {
  static HookTable* table = new HookTable;
  return *table;
}

HHOOK CurrentHook() {
  HookTable& table = Hooks();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.hooks.find(GetCurrentThreadId());
  return it == table.hooks.end() ? nullptr : it->second;
}

MSG& LastInput() {
  static MSG message{};
  return message;
}

bool IsKeyMessage(UINT message) { return message >= 0x100 && message <= 0x108; }
bool IsMouseMessage(UINT message) { return message >= 0x200 && message <= 0x209; }

// The next hook is always called: another module's hook on the thread (the
// property box's, which turns Tab and mnemonics into panel messages) must
// still see its keys while a field has the focus.
LRESULT HookProc(int code, WPARAM w_param, LPARAM l_param) {
  if (code == HC_ACTION) {
    const MSG* message = reinterpret_cast<const MSG*>(l_param);
    if (message && (IsKeyMessage(message->message) || IsMouseMessage(message->message)))
      LastInput() = *message;
  }
  LRESULT result = CallNextHookEx(CurrentHook(), code, w_param, l_param);
  return code == HC_ACTION ? 0 : result;
}

// A hook still installed on the thread (after a kill-focus that kept the
// focus) is reused, so that the next successful kill-focus leaves none.
void InstallHook() {
  if (CurrentHook()) return;
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &HookProc, nullptr, GetCurrentThreadId());
  if (!hook) return;
  HookTable& table = Hooks();
  std::lock_guard<std::mutex> guard(table.lock);
  table.hooks[GetCurrentThreadId()] = hook;
}

void RemoveHook() {
  HHOOK hook = nullptr;
  {
    HookTable& table = Hooks();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.hooks.find(GetCurrentThreadId());
    if (it == table.hooks.end()) return;
    hook = it->second;
    table.hooks.erase(it);
  }
  UnhookWindowsHookEx(hook);
}

}  // namespace formfiller_detail

using formfiller_detail::AsWidget;
using formfiller_detail::DocumentOf;

const MSG& Reader_GetLastInputMessage() { return formfiller_detail::LastInput(); }
void Reader_SetLastInputMessage(const MSG& message) { formfiller_detail::LastInput() = message; }
HHOOK Reader_GetFormFillerHook() { return formfiller_detail::CurrentHook(); }

CReader_FormFiller::CReader_FormFiller(CReader_App* app) : app_(app) {
  fillers_.InitHashTable(CKL_MapPtrToPtr::kDefaultTableSize);
}

CReader_FormFiller::~CReader_FormFiller() {
  KL_POSITION position = fillers_.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    fillers_.GetNextAssoc(position, key, value);
    delete static_cast<CReader_FieldFiller*>(value);
  }
  fillers_.RemoveAll();
}

// Fillers.

CReader_FieldFiller* CReader_FormFiller::GetFiller(CReader_Annot* annot, bool create) {
  CReader_Widget* widget = AsWidget(annot);
  if (!widget) return nullptr;
  void* value = nullptr;
  if (fillers_.Lookup(widget, value)) return static_cast<CReader_FieldFiller*>(value);
  if (!create) return nullptr;
  CReader_FieldFiller* filler = formfiller_detail::NewFiller(app_, widget);
  if (filler && !fillers_.SetAt(widget, filler)) {
    delete filler;
    return nullptr;
  }
  return filler;
}

void CReader_FormFiller::RemoveFiller(CReader_Annot* annot) {
  void* value = nullptr;
  if (!annot || !fillers_.Lookup(annot, value)) return;
  fillers_.RemoveKey(annot);
  delete static_cast<CReader_FieldFiller*>(value);
}

CReader_PageView* CReader_FormFiller::CurrentPageView(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  return view ? view->GetPageView(page->GetIndex()) : nullptr;
}

bool CReader_FormFiller::MayFill(CReader_Widget* widget) {
  if (widget->GetFieldType() == kWidgetTypePushButton) return true;
  CReader_Document* document = DocumentOf(widget);
  if (!document) return false;
  for (uint32_t bits : formfiller_detail::kFillPermissions) {
    if (document->CheckPermission(bits)) return true;
  }
  return false;
}

// Widget events.

KL_RECT CReader_FormFiller::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  if (CReader_FieldFiller* filler = GetFiller(annot, false))
    return filler->GetViewBBox(page_view, annot);
  KL_RECT rect{};
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!core || !page_view) return rect;
  page_view->PageRectToDevice(core->GetRect(), &rect);
  return CReader_FieldFiller::InflateViewBox(rect);
}

void CReader_FormFiller::OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                const KL_RECT& clip, uint32_t flags) {
  if (!annot || (annot->GetFlags() & formfiller_detail::kHiddenFlags)) return;
  CReader_FieldFiller* filler = GetFiller(annot, false);
  // Widgets and appearances draw on the render device; the focus box,
  // highlight and marker on the device context.
  if (filler && filler->IsFocused()) {
    if (device) filler->OnDraw(page_view, dc, annot, device, matrix, clip, flags);
    CReader_Document* document = DocumentOf(annot);
    if (dc && document && document->GetFocusAnnot() == annot) {
      KL_RECT focus = filler->GetDeviceFocusRect(page_view);
      if (!focus.IsEmpty()) {
        RECT rect = formfiller_detail::ToRECT(focus);
        DrawFocusRect(dc, &rect);
      }
    }
    return;
  }
  CReader_Widget* widget = AsWidget(annot);
  if (filler && device) {
    filler->OnDrawInactive(page_view, dc, annot, device, matrix, clip, flags);
  } else if (!filler && widget && device) {
    widget->DrawAppearance(device, matrix, 0, nullptr);
  }
  if (!widget || !page_view) return;
  if ((widget->GetFieldFlags() & formfiller_detail::kFieldReadOnly) || !MayFill(widget)) return;
  if (dc) widget->DrawHighlight(page_view, dc);
  if (widget->GetFieldType() == kWidgetTypeTextField) DrawOverflowMarker(page_view, dc, widget);
}

void CReader_FormFiller::DrawOverflowMarker(CReader_PageView* page_view, HDC dc,
                                            CReader_Widget* widget) {
  const uint32_t field_flags = static_cast<uint32_t>(widget->GetFieldFlags());
  if (!dc || !(field_flags & formfiller_detail::kFieldMultiline) ||
      (field_flags & formfiller_detail::kFieldDoNotScroll))
    return;
  CPDF_Annotation* core = widget->GetCoreAnnot();
  CReader_Page* page = widget->GetOwnerPage();
  CPDF_Page* core_page = page ? page->GetCorePage() : nullptr;
  CPDF_FormXObject* form = core && core_page ? core->GetAPForm(core_page, 0) : nullptr;
  CPDF_Array* bbox = form && form->form_dict_ ? form->form_dict_->GetArray("BBox") : nullptr;
  if (!bbox || bbox->GetCount() < 4) return;
  const float left = bbox->GetNumber(0), bottom = bbox->GetNumber(1);
  const float right = bbox->GetNumber(2), top = bbox->GetNumber(3);
  if (!(left < right && bottom < top)) return;
  bool overflow = false;
  for (KL_POSITION position = form->GetFirstObjectPosition(); position && !overflow;) {
    CPDF_PageObject* object = form->GetNextObject(position);
    overflow =
        object && object->GetType() == CPDF_PageObject::kText && object->GetBBox().top < bottom;
  }
  if (!overflow) return;
  KL_RECT device{};
  page_view->PageRectToDevice(core->GetRect(), &device);
  RECT square{device.right - formfiller_detail::kOverflowMarkerSize,
              device.bottom - formfiller_detail::kOverflowMarkerSize, device.right, device.bottom};
  FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  auto* white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RECT across{square.left + 2, square.top + 6, square.right - 2, square.bottom - 6};
  RECT down{square.left + 6, square.top + 2, square.right - 6, square.bottom - 2};
  FillRect(dc, &across, white);
  FillRect(dc, &down, white);
}

void CReader_FormFiller::OnCreated(CReader_Annot* annot) {
  if (CReader_FieldFiller* filler = GetFiller(annot, false)) filler->OnCreated(annot);
}

void CReader_FormFiller::OnLoad(CReader_Annot* annot) {
  if (CReader_FieldFiller* filler = GetFiller(annot, false)) filler->OnLoad(annot);
}

void CReader_FormFiller::OnRelease(CReader_Annot* annot) {
  if (CReader_FieldFiller* filler = GetFiller(annot, false)) filler->OnRelease(annot);
  RemoveFiller(annot);
}

void CReader_FormFiller::OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) {
  CReader_Widget* widget = AsWidget(annot);
  if (!widget) return;
  bool reset = false, gone = false;
  RunMouseTrigger(widget, page_view, kFillerTriggerCursorEnter, reset, gone);
  if (gone) return;
  if (CReader_FieldFiller* filler = GetFiller(annot, true)) filler->OnMouseEnter(page_view, annot);
}

void CReader_FormFiller::OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) {
  CReader_Widget* widget = AsWidget(annot);
  if (!widget) return;
  bool reset = false, gone = false;
  RunMouseTrigger(widget, page_view, kFillerTriggerCursorExit, reset, gone);
  if (gone) return;
  if (CReader_FieldFiller* filler = GetFiller(annot, false)) filler->OnMouseExit(page_view, annot);
}

int32_t CReader_FormFiller::OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                          uint32_t flags, const POINT& point) {
  CReader_Widget* widget = AsWidget(annot);
  if (!widget) return 0;
  bool reset = false, gone = false;
  RunMouseTrigger(widget, page_view, kFillerTriggerButtonDown, reset, gone);
  if (gone) return 1;
  if (CReader_Document* document = DocumentOf(annot)) document->ClearAnnotSelection();
  CReader_FieldFiller* filler = GetFiller(annot, false);
  return filler ? filler->OnLButtonDown(page_view, annot, flags, point) : 0;
}

int32_t CReader_FormFiller::OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                        uint32_t flags, const POINT& point) {
  CReader_Widget* widget = AsWidget(annot);
  CReader_Document* document = DocumentOf(annot);
  if (!widget || !document) return 0;
  CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
  const int32_t type = widget->GetFieldType();
  const bool button = type == kWidgetTypePushButton || type == kWidgetTypeCheckBox ||
                      type == kWidgetTypeRadioButton;
  if (!button || formfiller_detail::PointIn(GetViewBBox(page_view, annot), point))
    document->SetFocusAnnot(annot);
  // A focus script may have closed the document on the way.
  if (page_view && !IsValidView(app_, document, view, page_view, annot)) return 1;
  CReader_FieldFiller* filler = GetFiller(annot, false);
  int32_t result = filler ? filler->OnLButtonUp(page_view, annot, flags, point) : 0;
  if (document->GetFocusAnnot() != annot) return result;
  bool reset = false, gone = false;
  RunButtonUp(widget, page_view, reset, gone);
  if (gone) return 1;
  RunXFAEvent(widget, page_view, kFillerXFAClick, reset, gone);
  if (gone) return 1;
  return result;
}

int32_t CReader_FormFiller::OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot,
                                            uint32_t flags, const POINT& point) {
  CReader_FieldFiller* filler = GetFiller(annot, false);
  return filler ? filler->OnLButtonDblClk(page_view, annot, flags, point) : 0;
}

int32_t CReader_FormFiller::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                        uint32_t flags, const POINT& point) {
  CReader_FieldFiller* filler = GetFiller(annot, true);
  return filler ? filler->OnMouseMove(page_view, annot, flags, point) : 0;
}

int32_t CReader_FormFiller::OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot,
                                         uint32_t flags, int32_t delta, const POINT& point) {
  CReader_FieldFiller* filler = GetFiller(annot, false);
  return filler ? filler->OnMouseWheel(page_view, annot, flags, delta, point) : 0;
}

int32_t CReader_FormFiller::OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                          uint32_t flags, const POINT& point) {
  CReader_FieldFiller* filler = GetFiller(annot, false);
  return filler ? filler->OnRButtonDown(page_view, annot, flags, point) : 0;
}

int32_t CReader_FormFiller::OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                        uint32_t flags, const POINT& point) {
  CReader_FieldFiller* filler = GetFiller(annot, false);
  return filler ? filler->OnRButtonUp(page_view, annot, flags, point) : 0;
}

int32_t CReader_FormFiller::OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot,
                                            uint32_t flags, const POINT& point) {
  CReader_FieldFiller* filler = GetFiller(annot, false);
  return filler ? filler->OnRButtonDblClk(page_view, annot, flags, point) : 0;
}

void CReader_FormFiller::OnSelected(CReader_Annot* annot) {
  if (CReader_FieldFiller* filler = GetFiller(annot, false)) filler->OnSelected(annot);
}

void CReader_FormFiller::OnDeselected(CReader_Annot* annot) {
  if (CReader_FieldFiller* filler = GetFiller(annot, false)) filler->OnDeselected(annot);
}

// Focus.

int32_t CReader_FormFiller::OnSetFocus(CReader_Annot* annot) {
  formfiller_detail::InstallHook();
  CReader_Widget* widget = AsWidget(annot);
  CReader_Document* document = DocumentOf(annot);
  if (!widget || !document) return 1;
  // A refused focus leaves no field focused on this path, so the hook goes
  // unless another field took the focus meanwhile.
  auto refuse = [this]() {
    ReleaseHookIfUnfocused();
    return 0;
  };
  if (!busy_ && widget->HasTriggerAction(kFillerTriggerFocus) && GetFiller(annot, true)) {
    CReader_Annot* before = document->GetFocusAnnot();
    bool gone = false;
    RunFocus(widget, CurrentPageView(annot), gone);
    if (gone) return refuse();
    if (document->GetFocusAnnot() != before) return refuse();
  }
  CReader_FieldFiller* filler = GetFiller(annot, true);
  if (!filler) return 1;
  if (!filler->OnSetFocus(annot)) return refuse();
  if (CReader_Page* page = widget->GetOwnerPage()) page->InvalidateAnnot(nullptr, annot);
  return 1;
}

int32_t CReader_FormFiller::OnKillFocus(CReader_Annot* annot) {
  CReader_Widget* widget = AsWidget(annot);
  CReader_FieldFiller* filler = widget ? GetFiller(annot, false) : nullptr;
  if (filler) {
    CReader_Document* document = DocumentOf(annot);
    CReader_PageView* page_view = CurrentPageView(annot);
    CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
    if (!filler->OnKillFocus(annot)) return 0;
    // The commit's scripts may have closed the document: the focus is gone
    // with it.
    if (page_view && !IsValidView(app_, document, view, page_view, annot)) {
      ReleaseHookIfUnfocused();
      return 1;
    }
    if (CReader_Page* page = widget->GetOwnerPage()) page->InvalidateAnnot(nullptr, annot);
    CReader_Annot* before = document ? document->GetFocusAnnot() : nullptr;
    bool gone = false;
    RunBlur(widget, page_view, gone);
    if (gone) {
      ReleaseHookIfUnfocused();
      return 0;
    }
    if (document && document->GetFocusAnnot() != before) return 0;
  }
  formfiller_detail::RemoveHook();
  return 1;
}

void CReader_FormFiller::ReleaseHookIfUnfocused() {
  KL_POSITION position = fillers_.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    fillers_.GetNextAssoc(position, key, value);
    if (static_cast<CReader_FieldFiller*>(value)->IsFocused()) return;
  }
  formfiller_detail::RemoveHook();
}

// Undo.

void CReader_FormFiller::OnBeforeUndo(IReader_Document* document) {
  if (!document) return;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (undo && undo->IsSecondaryActive(document)) return;
  CReader_Annot* focus = document->GetFocusAnnot();
  CReader_FieldFiller* filler = GetFiller(focus, false);
  if (!filler) return;
  filler->EndEditing(CurrentPageView(focus), true);
  document->SetFocusAnnot(nullptr);
}

void CReader_FormFiller::OnBeforeRedo(IReader_Document* document) { OnBeforeUndo(document); }

// Page views.

void CReader_FormFiller::OnPageViewClosing(CReader_PageView* page_view) {
  KL_POSITION position = fillers_.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    fillers_.GetNextAssoc(position, key, value);
    static_cast<CReader_FieldFiller*>(value)->DestroyWidget(page_view);
  }
}

// The selection handler.

CReader_FieldFiller* CReader_FormFiller::FocusedFiller(IReader_Document* doc, void* data) {
  auto* annot = static_cast<CReader_Annot*>(data);
  if (!doc || !annot || doc->GetFocusAnnot() != annot) return nullptr;
  return GetFiller(annot, false);
}

CKL_ByteString CReader_FormFiller::GetName() { return CKL_ByteString("FormFiller"); }

int32_t CReader_FormFiller::CanSelectAll(IReader_Document* doc, void* data) {
  CReader_FieldFiller* filler = FocusedFiller(doc, data);
  return filler ? filler->CanSelectAll(doc) : 0;
}

void CReader_FormFiller::SelectAll(IReader_Document* doc, void* data) {
  if (CReader_FieldFiller* filler = FocusedFiller(doc, data)) filler->SelectAll(doc);
}

int32_t CReader_FormFiller::CanDelete(IReader_Document* doc, void* data) {
  CReader_FieldFiller* filler = FocusedFiller(doc, data);
  return filler ? filler->CanDelete(doc) : 0;
}

void CReader_FormFiller::DeleteSelection(IReader_Document* doc, void* data) {
  if (CReader_FieldFiller* filler = FocusedFiller(doc, data)) filler->Delete(doc);
}

int32_t CReader_FormFiller::CanCopy(IReader_Document* doc, void* data) {
  CReader_FieldFiller* filler = FocusedFiller(doc, data);
  return filler ? filler->CanCopy(doc) : 0;
}

void CReader_FormFiller::CopySelection(IReader_Document* doc, void* data) {
  if (CReader_FieldFiller* filler = FocusedFiller(doc, data)) filler->Copy(doc);
}

int32_t CReader_FormFiller::CanCut(IReader_Document* doc, void* data) {
  CReader_FieldFiller* filler = FocusedFiller(doc, data);
  return filler ? filler->CanCut(doc) : 0;
}

void CReader_FormFiller::Cut(IReader_Document* doc, void* data) {
  if (CReader_FieldFiller* filler = FocusedFiller(doc, data)) filler->Cut(doc);
}

int32_t CReader_FormFiller::CanPaste(IReader_Document* doc) {
  CReader_FieldFiller* filler = doc ? GetFiller(doc->GetFocusAnnot(), false) : nullptr;
  return filler ? filler->CanPaste(doc) : 0;
}

void CReader_FormFiller::Paste(IReader_Document* doc) {
  CReader_FieldFiller* filler = doc ? GetFiller(doc->GetFocusAnnot(), false) : nullptr;
  if (filler) filler->Paste(doc);
}

int32_t CReader_FormFiller::SharesPaste(IReader_Document*) { return 0; }

void CReader_FormFiller::OnDeselect(IReader_Document* doc, void* data, int32_t) {
  if (!doc) return;
  doc->ClearAnnotSelection();
  // Only the field this selection stands for loses the focus: a field that
  // took the focus since keeps it.
  if (data && doc->GetFocusAnnot() == data) doc->KillFocus();
}

int32_t CReader_FormFiller::KeyDown(IReader_Document* doc, void* data, uint32_t key,
                                    uint32_t flags) {
  CReader_FieldFiller* filler = FocusedFiller(doc, data);
  return filler ? filler->OnKeyDown(static_cast<CReader_Annot*>(data), key, flags) : 0;
}

int32_t CReader_FormFiller::Char(IReader_Document* doc, void* data, uint32_t ch, uint32_t flags) {
  CReader_FieldFiller* filler = FocusedFiller(doc, data);
  if (!filler) return 0;
  // Tab moves between fields; it never reaches the widget.
  if (ch == '\t') return 1;
  return filler->OnChar(static_cast<CReader_Annot*>(data), ch, flags);
}

void CReader_FormFiller::DeselectAll(IReader_Document* doc, void* data) {
  if (CReader_FieldFiller* filler = FocusedFiller(doc, data)) filler->DeselectAll(doc);
}
