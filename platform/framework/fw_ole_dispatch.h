// Driving automation objects and connecting event sinks. Every call
// answers its HRESULT (or a BOOL) and throws nothing.
#ifndef PLATFORM_FRAMEWORK_FW_OLE_DISPATCH_H_
#define PLATFORM_FRAMEWORK_FW_OLE_DISPATCH_H_

#include <initializer_list>

#include "platform/com/oleauto_api.h"

// Connects `sink` to the source's connection point for `iid`. Without
// add_ref the reference the source takes on the sink is given back at
// once, so an object that sinks the events of something it owns does not
// keep itself alive; FwConnectionUnadvise must then be called with the same
// flag. FALSE when the source has no such point or refuses.
BOOL FwConnectionAdvise(IUnknown* source, REFIID iid, IUnknown* sink, BOOL add_ref, DWORD* cookie);
BOOL FwConnectionUnadvise(IUnknown* source, REFIID iid, IUnknown* sink, BOOL add_ref, DWORD cookie);

// A held IDispatch and calls on it by dispatch id.
class FwOleDispatchDriver {
 public:
  FwOleDispatchDriver() = default;
  // Attaches with auto release.
  explicit FwOleDispatchDriver(IDispatch* dispatch, BOOL auto_release = TRUE)
      : m_lpDispatch(dispatch), m_bAutoRelease(auto_release) {}
  FwOleDispatchDriver(const FwOleDispatchDriver&) = delete;
  FwOleDispatchDriver& operator=(const FwOleDispatchDriver&) = delete;
  virtual ~FwOleDispatchDriver() { ReleaseDispatch(); }

  // Makes an object of the class (a braced class id or a ProgID) and holds
  // its IDispatch with auto release; FALSE when the class is not
  // registered or has no IDispatch.
  BOOL CreateDispatch(REFCLSID clsid);
  BOOL CreateDispatch(LPCWSTR prog_id);
  // Releases what is held, then holds `dispatch` (its reference taken over).
  void AttachDispatch(IDispatch* dispatch, BOOL auto_release = TRUE);
  // Hands the pointer over without releasing it.
  IDispatch* DetachDispatch();
  // Releases the pointer when auto release is on; holds nothing after.
  void ReleaseDispatch();

  // A call with the arguments in natural order; the result converted to
  // result_type into *result (VT_EMPTY or null: discarded). E_POINTER when
  // nothing is held.
  HRESULT InvokeHelper(DISPID id, WORD flags, VARTYPE result_type, VARIANT* result,
                       std::initializer_list<plat::Variant> args = {});
  HRESULT GetProperty(DISPID id, VARTYPE type, VARIANT* value);
  HRESULT SetProperty(DISPID id, const plat::Variant& value);

  IDispatch* m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;
};

#endif  // PLATFORM_FRAMEWORK_FW_OLE_DISPATCH_H_
