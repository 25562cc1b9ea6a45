// Calls by member name on a control's dispatch interface, as the player
// kinds make them: one name looked up with the system default locale, then
// invoked.
#ifndef MEDIA_PLAYERS_PLAYER_DISPATCH_H_
#define MEDIA_PLAYERS_PLAYER_DISPATCH_H_

#include <initializer_list>
#include <utility>

#include "platform/com/oleauto_api.h"

// The HRESULT of the lookup or of the call; *result (when not null) gets
// the result converted to result_type.
inline HRESULT Player_CallByName(IDispatch* dispatch, const OLECHAR* name, WORD flags,
                                 std::initializer_list<plat::Variant> args = {},
                                 VARTYPE result_type = VT_EMPTY, VARIANT* result = nullptr) {
  if (!dispatch) return E_POINTER;
  DISPID id = DISPID_UNKNOWN;
  const HRESULT hr = plat::GetDispatchId(dispatch, name, &id);
  if (FAILED(hr)) return hr;
  return plat::InvokeHelper(dispatch, id, flags, args, result_type, result);
}

inline HRESULT Player_Put(IDispatch* dispatch, const OLECHAR* name, plat::Variant value) {
  return Player_CallByName(dispatch, name, DISPATCH_PROPERTYPUT, {std::move(value)});
}

// Whether the control reports type information.
inline bool Player_HasTypeInfo(IDispatch* dispatch) {
  UINT count = 0;
  return dispatch && SUCCEEDED(dispatch->GetTypeInfoCount(&count)) && count != 0;
}

#endif  // MEDIA_PLAYERS_PLAYER_DISPATCH_H_
