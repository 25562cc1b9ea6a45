// The base of the form field accessibility objects: the reference count,
// the IUnknown and IDispatch sides, and an annotation shown in a page view
// with its child objects.
#ifndef FORMS_CREADER_ACCESSIBLEBASE_H_
#define FORMS_CREADER_ACCESSIBLEBASE_H_

#include <vector>

#include "platform/com/oleacc_api.h"

class CReader_PageView;
class CReader_Widget;

namespace forms {

// The reference count and the IUnknown and IDispatch sides shared by the
// objects here; there is no type information, so the four IDispatch
// operations answer E_NOTIMPL.
class CReader_AccessibleBase : public IAccessible {
 public:
  CReader_AccessibleBase(const CReader_AccessibleBase&) = delete;
  CReader_AccessibleBase& operator=(const CReader_AccessibleBase&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* arg_error) override;

  // The owner's last word before it releases its reference.
  virtual void Disconnect() {}

 protected:
  CReader_AccessibleBase() = default;
  virtual ~CReader_AccessibleBase() = default;

 private:
  LONG refs_ = 0;
};

// An annotation shown in a page view, with its child objects.
class CReader_AnnotAccessible : public CReader_AccessibleBase {
 protected:
  CReader_AnnotAccessible(CReader_Widget* widget, CReader_PageView* page_view)
      : widget_(widget), page_view_(page_view) {}
  // Disconnects and releases the children.
  ~CReader_AnnotAccessible() override;

  // The page-view test of the annotation's page: false once the page view
  // no longer shows it or the widget is gone.
  bool IsPageViewValid() const;

  CReader_Widget* widget_;
  CReader_PageView* page_view_;
  // One reference each; null for a child not made yet.
  std::vector<CReader_AccessibleBase*> children_;
};

}  // namespace forms

#endif  // FORMS_CREADER_ACCESSIBLEBASE_H_
