#include "forms/creader_accessiblebase.h"

#include "app/objects/document/creader_page.h"
#include "forms/creader_widget.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace forms {

HRESULT CReader_AccessibleBase::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(riid, IID_IAccessible) || IsEqualIID(riid, IID_IDispatch) ||
      IsEqualIID(riid, IID_IUnknown)) {
    *out = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CReader_AccessibleBase::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

ULONG CReader_AccessibleBase::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT CReader_AccessibleBase::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
HRESULT CReader_AccessibleBase::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                       EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

CReader_AnnotAccessible::~CReader_AnnotAccessible() {
  for (CReader_AccessibleBase* child : children_) {
    if (!child) continue;
    child->Disconnect();
    child->Release();
  }
}

bool CReader_AnnotAccessible::IsPageViewValid() const {
  CReader_Page* page = widget_ ? widget_->GetOwnerPage() : nullptr;
  return page && page_view_ && page->HasPageView(page_view_);
}

}  // namespace forms
