#include "forms/creader_selectionenum.h"

#include "forms/creader_fieldaccessible.h"
#include "forms/creader_widget.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace forms {

CReader_SelectionEnum* CReader_SelectionEnum::Create(CReader_FieldAccessible* field,
                                                     bool hold_field) {
  auto* object = new CReader_SelectionEnum(field, hold_field);
  object->AddRef();
  return object;
}

CReader_SelectionEnum::CReader_SelectionEnum(CReader_FieldAccessible* field, bool hold_field)
    : field_(field), holds_field_(hold_field) {
  if (holds_field_ && field_) field_->AddRef();
}

CReader_SelectionEnum::~CReader_SelectionEnum() {
  if (holds_field_ && field_) field_->Release();
}

HRESULT CReader_SelectionEnum::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(riid, IID_IEnumVARIANT) || IsEqualIID(riid, IID_IUnknown)) {
    *out = static_cast<IEnumVARIANT*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CReader_SelectionEnum::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

ULONG CReader_SelectionEnum::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

int32_t CReader_SelectionEnum::CountSelected() const {
  CReader_Widget* widget = field_ && field_->IsChoice() ? field_->GetWidget() : nullptr;
  return widget ? widget->CountSelectedItems() : 0;
}

HRESULT CReader_SelectionEnum::Next(ULONG count, VARIANT* items, ULONG* fetched) {
  if (!items) return E_INVALIDARG;
  const int64_t end = static_cast<int64_t>(position_) + count;
  if (CountSelected() < end) {
    if (fetched) *fetched = 0;
    return S_FALSE;
  }
  CReader_Widget* widget = field_->GetWidget();
  for (ULONG n = 0; n < count; ++n) {
    VariantInit(&items[n]);
    items[n].vt = VT_I4;
    items[n].lVal = widget->GetSelectedIndex(position_ + static_cast<int32_t>(n)) + 1;
  }
  position_ = static_cast<int32_t>(end);
  if (fetched) *fetched = count;
  return S_OK;
}

HRESULT CReader_SelectionEnum::Skip(ULONG count) {
  const int64_t end = static_cast<int64_t>(position_) + count;
  if (end >= CountSelected()) return S_FALSE;
  position_ = static_cast<int32_t>(end);
  return S_OK;
}

HRESULT CReader_SelectionEnum::Reset() {
  position_ = 0;
  return S_OK;
}

HRESULT CReader_SelectionEnum::Clone(IEnumVARIANT** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!field_) return E_FAIL;
  *out = Create(field_, true);
  return S_OK;
}

}  // namespace forms
