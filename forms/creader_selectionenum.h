// The enumerator of a combo or list box's selected options, as child ids.
#ifndef FORMS_CREADER_SELECTIONENUM_H_
#define FORMS_CREADER_SELECTIONENUM_H_

#include <cstdint>

#include "platform/com/oleacc_api.h"

namespace forms {

class CReader_FieldAccessible;

class CReader_SelectionEnum final : public IEnumVARIANT {
 public:
  // One reference, owned by the caller. The field object's own enumerator
  // borrows the field; a clone keeps a reference on it, since no one else
  // cuts its link.
  static CReader_SelectionEnum* Create(CReader_FieldAccessible* field, bool hold_field);

  CReader_SelectionEnum(const CReader_SelectionEnum&) = delete;
  CReader_SelectionEnum& operator=(const CReader_SelectionEnum&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override;

  void Disconnect() { field_ = nullptr; }

 private:
  CReader_SelectionEnum(CReader_FieldAccessible* field, bool hold_field);
  ~CReader_SelectionEnum();

  // Selected options of the field, 0 once disconnected.
  int32_t CountSelected() const;

  LONG refs_ = 0;
  CReader_FieldAccessible* field_;
  bool holds_field_;
  int32_t position_ = 0;
};

}  // namespace forms

#endif  // FORMS_CREADER_SELECTIONENUM_H_
