#include "forms/creader_fieldfiller.h"

#include "annot/framework/actions/creader_fieldeventdata.h"
#include "forms/creader_widget.h"

int32_t Reader_NormalizedRotation(int32_t rotate) {
  int32_t r = rotate % 360;
  return r < 0 ? r + 360 : r;
}

CReader_FieldFiller::CReader_FieldFiller(CReader_App* app, CReader_Widget* widget)
    : app_(app), widget_(widget) {
  widgets_.InitHashTable(CKL_MapPtrToPtr::kDefaultTableSize);
}

CReader_FieldFiller::~CReader_FieldFiller() { DestroyAllWidgets(); }

KL_RECT CReader_FieldFiller::GetViewBBox(CReader_PageView*, CReader_Annot*) { return KL_RECT(); }
void CReader_FieldFiller::OnDraw(CReader_PageView*, HDC, CReader_Annot*, CKL_RenderDevice*,
                                 const CKL_Matrix&, const KL_RECT&, uint32_t) {}
void CReader_FieldFiller::OnCreated(CReader_Annot*) {}
void CReader_FieldFiller::OnLoad(CReader_Annot*) {}
void CReader_FieldFiller::OnRelease(CReader_Annot*) {}
void CReader_FieldFiller::OnMouseEnter(CReader_PageView*, CReader_Annot*) {}
void CReader_FieldFiller::OnMouseExit(CReader_PageView*, CReader_Annot*) {}
int32_t CReader_FieldFiller::OnLButtonDown(CReader_PageView*, CReader_Annot*, uint32_t,
                                           const POINT&) {
  return 0;
}
int32_t CReader_FieldFiller::OnLButtonUp(CReader_PageView*, CReader_Annot*, uint32_t,
                                         const POINT&) {
  return 0;
}
int32_t CReader_FieldFiller::OnLButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t,
                                             const POINT&) {
  return 0;
}
int32_t CReader_FieldFiller::OnMouseMove(CReader_PageView*, CReader_Annot*, uint32_t,
                                         const POINT&) {
  return 0;
}
int32_t CReader_FieldFiller::OnMouseWheel(CReader_PageView*, CReader_Annot*, uint32_t, int32_t,
                                          const POINT&) {
  return 0;
}
int32_t CReader_FieldFiller::OnRButtonDown(CReader_PageView*, CReader_Annot*, uint32_t,
                                           const POINT&) {
  return 0;
}
int32_t CReader_FieldFiller::OnRButtonUp(CReader_PageView*, CReader_Annot*, uint32_t,
                                         const POINT&) {
  return 0;
}
int32_t CReader_FieldFiller::OnRButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t,
                                             const POINT&) {
  return 0;
}
void CReader_FieldFiller::OnSelected(CReader_Annot*) {}
void CReader_FieldFiller::OnDeselected(CReader_Annot*) {}
int32_t CReader_FieldFiller::OnSetFocus(CReader_Annot*) { return 1; }
int32_t CReader_FieldFiller::OnKillFocus(CReader_Annot*) { return 1; }
void CReader_FieldFiller::OnDrawInactive(CReader_PageView*, HDC, CReader_Annot*, CKL_RenderDevice*,
                                         const CKL_Matrix&, const KL_RECT&, uint32_t) {}
int32_t CReader_FieldFiller::OnKeyDown(CReader_Annot*, uint32_t, uint32_t) { return 0; }
int32_t CReader_FieldFiller::OnChar(CReader_Annot*, uint32_t, uint32_t) { return 0; }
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
void CReader_FieldFiller::OnAfterSelChange(bool&) {}
int32_t CReader_FieldFiller::IsValueChanged(CReader_PageView*) { return 0; }
void CReader_FieldFiller::StoreValue(CReader_PageView*) {}
void CReader_FieldFiller::Reserved(intptr_t, intptr_t) {}
int32_t CReader_FieldFiller::IsWidgetFull(CReader_PageView*) { return 0; }
void CReader_FieldFiller::MakeCreateParam(CPWL_CreateParam& param) {
  param.rect = GetWidgetRect();
  param.provider = Provider();
}
KL_RECT CReader_FieldFiller::GetDeviceFocusRect(CReader_PageView*) { return KL_RECT(); }

CPWL_Wnd* CReader_FieldFiller::GetWidget(CReader_PageView* page_view, bool) {
  return static_cast<CPWL_Wnd*>(widgets_.GetValueAt(page_view));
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

CReader_PageView* CReader_FieldFiller::FindPageView() { return nullptr; }
int32_t CReader_FieldFiller::CommitValue(CReader_PageView*) { return 1; }
void CReader_FieldFiller::EndEditing(CReader_PageView* page_view, bool destroy) {
  focused_ = 0;
  if (destroy) DestroyWidget(page_view);
}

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

CKL_Matrix CReader_FieldFiller::GetRootToDeviceMatrix(void*) { return CKL_Matrix(); }
CKL_WideString CReader_FieldFiller::LoadMenuItemText(CPWL_Wnd*, KL_INT32) {
  return CKL_WideString();
}
bool CReader_FieldFiller::CanUndo(CPWL_EditEngine*) { return false; }
bool CReader_FieldFiller::CanRedo(CPWL_EditEngine*) { return false; }
bool CReader_FieldFiller::Undo(CPWL_EditEngine*) { return false; }
bool CReader_FieldFiller::Redo(CPWL_EditEngine*) { return false; }
void CReader_FieldFiller::OnTimer() {}
CPWL_SystemHandle* CReader_FieldFiller::GetSystemHandle() const { return nullptr; }

CKL_PointF CReader_FieldFiller::WidgetPoint(CReader_PageView*, const POINT& point) const {
  return CKL_PointF{static_cast<float>(point.x), static_cast<float>(point.y)};
}
void CReader_FieldFiller::InvalidateViewBBox(CReader_PageView*) {}
