#include "platform/framework/fw_ole_drop_target.h"

#include <cstring>

#include "platform/framework/fw_wnd.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_window.h"

namespace {

FORMATETC GlobalFormat(CLIPFORMAT format) {
  return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

}  // namespace

void FwOleDataObject::Attach(IDataObject* data, BOOL auto_release) {
  Release();
  data_ = data;
  auto_release_ = auto_release != FALSE;
}

IDataObject* FwOleDataObject::Detach() {
  IDataObject* data = data_;
  data_ = nullptr;
  return data;
}

void FwOleDataObject::Release() {
  IDataObject* data = Detach();
  if (data && auto_release_) data->Release();
}

BOOL FwOleDataObject::IsDataAvailable(CLIPFORMAT format) const {
  FORMATETC f = GlobalFormat(format);
  return data_ && data_->QueryGetData(&f) == S_OK;
}

BOOL FwOleDataObject::GetData(CLIPFORMAT format, STGMEDIUM* medium) const {
  if (!data_ || !medium) return FALSE;
  FORMATETC f = GlobalFormat(format);
  return data_->GetData(&f, medium) == S_OK;
}

HGLOBAL FwOleDataObject::GetGlobalData(CLIPFORMAT format) const {
  STGMEDIUM medium{};
  if (!GetData(format, &medium)) return nullptr;
  if (medium.tymed != TYMED_HGLOBAL) {
    ReleaseStgMedium(&medium);
    return nullptr;
  }
  // A medium whose releaser owns the block is copied, so the caller always
  // owns what it gets.
  if (!medium.pUnkForRelease) return medium.hGlobal;
  const SIZE_T size = GlobalSize(medium.hGlobal);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (copy) {
    std::memcpy(GlobalLock(copy), GlobalLock(medium.hGlobal), size);
    GlobalUnlock(medium.hGlobal);
    GlobalUnlock(copy);
  }
  ReleaseStgMedium(&medium);
  return copy;
}

const FwRuntimeClass FwOleDropTarget::kClass =
    FwRuntimeClassOf<FwOleDropTarget, FwCmdTarget>("FwOleDropTarget");

constexpr FwInterfaceEntry kDropTargetInterfaces[] = {
    FwInterfaceOf<&FwOleDropTarget::m_xDropTarget>(IID_IDropTarget),
};
const FwInterfaceMap FwOleDropTarget::kInterfaceMap{&FwCmdTarget::kInterfaceMap,
                                                    kDropTargetInterfaces};

FwOleDropTarget::FwOleDropTarget() = default;

FwOleDropTarget::~FwOleDropTarget() { Revoke(); }

BOOL FwOleDropTarget::Register(FwWnd* wnd) {
  if (!wnd || !wnd->m_hWnd || m_hWnd) return FALSE;
  if (FAILED(RegisterDragDrop(wnd->m_hWnd, &m_xDropTarget))) return FALSE;
  wnd_ = wnd;
  m_hWnd = wnd->m_hWnd;
  return TRUE;
}

void FwOleDropTarget::Revoke() {
  if (!m_hWnd) return;
  // A destroyed window's registration is already gone with it.
  if (IsWindow(m_hWnd)) RevokeDragDrop(m_hWnd);
  m_hWnd = nullptr;
  wnd_ = nullptr;
}

DROPEFFECT FwOleDropTarget::OnDragEnter(FwWnd*, FwOleDataObject*, DWORD, POINT) {
  return DROPEFFECT_NONE;
}

DROPEFFECT FwOleDropTarget::OnDragOver(FwWnd*, FwOleDataObject*, DWORD, POINT) {
  return DROPEFFECT_NONE;
}

void FwOleDropTarget::OnDragLeave(FwWnd*) {}

DROPEFFECT FwOleDropTarget::OnDropEx(FwWnd*, FwOleDataObject*, DROPEFFECT, DROPEFFECT, POINT) {
  return static_cast<DROPEFFECT>(-1);
}

BOOL FwOleDropTarget::OnDrop(FwWnd*, FwOleDataObject*, DROPEFFECT, POINT) { return FALSE; }

POINT FwOleDropTarget::ClientPoint(POINTL screen) const {
  POINT p{screen.x, screen.y};
  if (m_hWnd) ScreenToClient(m_hWnd, &p);
  return p;
}

HRESULT FwOleDropTarget::DropTarget::DragEnter(IDataObject* data, DWORD key_state, POINTL point,
                                               DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  FwOleDropTarget* t = GetOwner();
  if (!t->wnd_) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  if (data) data->AddRef();
  t->data_.Attach(data, TRUE);
  *effect &= t->OnDragEnter(t->wnd_, &t->data_, key_state, t->ClientPoint(point));
  t->last_effect_ = *effect;
  return S_OK;
}

HRESULT FwOleDropTarget::DropTarget::DragOver(DWORD key_state, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  FwOleDropTarget* t = GetOwner();
  if (!t->wnd_ || !t->data_.GetIDataObject()) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  *effect &= t->OnDragOver(t->wnd_, &t->data_, key_state, t->ClientPoint(point));
  t->last_effect_ = *effect;
  return S_OK;
}

HRESULT FwOleDropTarget::DropTarget::DragLeave() {
  FwOleDropTarget* t = GetOwner();
  if (t->wnd_) t->OnDragLeave(t->wnd_);
  t->data_.Release();
  return S_OK;
}

HRESULT FwOleDropTarget::DropTarget::Drop(IDataObject* data, DWORD key_state, POINTL point,
                                          DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  FwOleDropTarget* t = GetOwner();
  const DROPEFFECT offered = *effect;
  *effect = DROPEFFECT_NONE;
  if (!t->wnd_) {
    t->data_.Release();
    return S_OK;
  }
  if (data) data->AddRef();
  t->data_.Attach(data, TRUE);
  const POINT at = t->ClientPoint(point);
  (void)key_state;
  // The effect the target chose while hovering is the drop's default.
  const DROPEFFECT chosen = t->last_effect_ & offered;
  DROPEFFECT done = t->OnDropEx(t->wnd_, &t->data_, chosen, offered, at);
  if (done == static_cast<DROPEFFECT>(-1)) {
    done = chosen != DROPEFFECT_NONE && t->OnDrop(t->wnd_, &t->data_, chosen, at) ? chosen
                                                                                  : DROPEFFECT_NONE;
  }
  *effect = done;
  t->data_.Release();
  return S_OK;
}
