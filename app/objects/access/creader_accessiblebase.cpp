#include "app/objects/access/creader_accessible.h"

#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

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
HRESULT CReader_AccessibleBase::get_accHelp(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::get_accHelpTopic(BSTR*, VARIANT, LONG*) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::get_accRole(VARIANT, VARIANT* role) {
  if (HRESULT hr = Check(role); hr != S_OK) return hr;
  return AnswerNumber(role, role_);
}

HRESULT CReader_AccessibleBase::get_accState(VARIANT, VARIANT* state) {
  if (HRESULT hr = Check(state); hr != S_OK) return hr;
  return AnswerNumber(state, STATE_SYSTEM_READONLY | State());
}

HRESULT CReader_AccessibleBase::get_accName(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::get_accValue(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::get_accKeyboardShortcut(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::get_accFocus(VARIANT*) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::get_accSelection(VARIANT*) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::get_accDefaultAction(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::accSelect(LONG, VARIANT) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::accNavigate(LONG, VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::accDoDefaultAction(VARIANT) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT CReader_AccessibleBase::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT CReader_AccessibleBase::Check(const void* out) const {
  if (!target_) return CO_E_OBJNOTCONNECTED;
  if (!out) return E_INVALIDARG;
  return S_OK;
}

HRESULT CReader_AccessibleBase::AnswerNumber(VARIANT* out, LONG value) {
  out->vt = VT_I4;
  out->lVal = value;
  return S_OK;
}

HRESULT CReader_AccessibleBase::AnswerText(BSTR* out, const CKL_WideString& text) {
  *out = SysAllocStringLen(text, static_cast<UINT>(text.GetLength()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

void Reader_SetAccessibleVariant(VARIANT* out, IUnknown* object) {
  IDispatch* dispatch = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    return;
  out->vt = VT_DISPATCH;
  out->pdispVal = dispatch;
}

void* CReader_AccessibleBase::operator new(size_t size) noexcept { return KL_Alloc(size, 0); }

void CReader_AccessibleBase::operator delete(void* block) noexcept { KL_Free(block); }

CReader_DocumentAccessible* Reader_CreateDocumentAccessible(IReader_PageWindow* window) {
  auto* object = new CReader_DocumentAccessible(window);
  if (!object) return nullptr;
  object->AddRef();
  return object;
}

CReader_PageAccessible* Reader_CreatePageAccessible(CReader_PageView* page_view) {
  auto* object = new CReader_PageAccessible(page_view);
  if (!object) return nullptr;
  object->AddRef();
  return object;
}
