// Automation values: BSTR and VARIANT with their memory rules and
// conversions, and calls by name and dispatch id through IDispatch.
#ifndef PLATFORM_COM_OLEAUTO_API_H_
#define PLATFORM_COM_OLEAUTO_API_H_

#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "platform/com/com_base.h"

// Variant types. Built: VT_EMPTY, VT_NULL, the integer types, VT_R4, VT_R8,
// VT_BOOL, VT_ERROR, VT_BSTR, VT_DISPATCH, VT_UNKNOWN, each also with
// VT_BYREF, and VT_BYREF | VT_VARIANT. The others are named for callers'
// tables and answer DISP_E_BADVARTYPE.
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_CY = 6;
inline constexpr VARTYPE VT_DATE = 7;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_ERROR = 10;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_VARIANT = 12;
inline constexpr VARTYPE VT_UNKNOWN = 13;
inline constexpr VARTYPE VT_DECIMAL = 14;
inline constexpr VARTYPE VT_I1 = 16;
inline constexpr VARTYPE VT_UI1 = 17;
inline constexpr VARTYPE VT_UI2 = 18;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_I8 = 20;
inline constexpr VARTYPE VT_UI8 = 21;
inline constexpr VARTYPE VT_INT = 22;
inline constexpr VARTYPE VT_UINT = 23;
inline constexpr VARTYPE VT_VOID = 24;
inline constexpr VARTYPE VT_HRESULT = 25;
inline constexpr VARTYPE VT_RECORD = 36;
inline constexpr VARTYPE VT_ARRAY = 0x2000;
inline constexpr VARTYPE VT_BYREF = 0x4000;
inline constexpr VARTYPE VT_TYPEMASK = 0x0FFF;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// VariantChangeType flags.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;
inline constexpr USHORT VARIANT_NOUSEROVERRIDE = 0x04;
inline constexpr USHORT VARIANT_LOCALBOOL = 0x10;

// Invoke kinds and the reserved dispatch ids.
inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr DISPID DISPID_NEWENUM = -4;

// 24 bytes: the type word, three reserved words, a 16-byte value area.
struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    CHAR cVal;
    USHORT uiVal;
    ULONG ulVal;
    ULONGLONG ullVal;
    INT intVal;
    UINT uintVal;
    BYTE* pbVal;
    SHORT* piVal;
    LONG* plVal;
    LONGLONG* pllVal;
    FLOAT* pfltVal;
    DOUBLE* pdblVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    VARIANT* pvarVal;
    PVOID byref;
    CHAR* pcVal;
    USHORT* puiVal;
    ULONG* pulVal;
    ULONGLONG* pullVal;
    INT* pintVal;
    UINT* puintVal;
    struct {
      PVOID pvRecord;
      PVOID pRecInfo;
    } brecVal;
  };
};
typedef VARIANT* LPVARIANT;
typedef VARIANT* LPVARIANTARG;

// Arguments of an Invoke, in reverse order, 24 bytes.
struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

// An exception an Invoke reports with DISP_E_EXCEPTION, 64 bytes. Its
// strings are the caller's to free.
struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  PVOID pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

static_assert(sizeof(VARIANT) == 24 && offsetof(VARIANT, llVal) == 8);
static_assert(sizeof(DISPPARAMS) == 24 && sizeof(EXCEPINFO) == 64);

// The accessors of Win32's V_ macros, over a pointer to the variant.
inline auto& V_VT(VARIANT* v) { return v->vt; }
inline const auto& V_VT(const VARIANT* v) { return v->vt; }
inline auto& V_UI1(VARIANT* v) { return v->bVal; }
inline const auto& V_UI1(const VARIANT* v) { return v->bVal; }
inline auto& V_I1(VARIANT* v) { return v->cVal; }
inline const auto& V_I1(const VARIANT* v) { return v->cVal; }
inline auto& V_I2(VARIANT* v) { return v->iVal; }
inline const auto& V_I2(const VARIANT* v) { return v->iVal; }
inline auto& V_UI2(VARIANT* v) { return v->uiVal; }
inline const auto& V_UI2(const VARIANT* v) { return v->uiVal; }
inline auto& V_I4(VARIANT* v) { return v->lVal; }
inline const auto& V_I4(const VARIANT* v) { return v->lVal; }
inline auto& V_UI4(VARIANT* v) { return v->ulVal; }
inline const auto& V_UI4(const VARIANT* v) { return v->ulVal; }
inline auto& V_I8(VARIANT* v) { return v->llVal; }
inline const auto& V_I8(const VARIANT* v) { return v->llVal; }
inline auto& V_UI8(VARIANT* v) { return v->ullVal; }
inline const auto& V_UI8(const VARIANT* v) { return v->ullVal; }
inline auto& V_INT(VARIANT* v) { return v->intVal; }
inline const auto& V_INT(const VARIANT* v) { return v->intVal; }
inline auto& V_UINT(VARIANT* v) { return v->uintVal; }
inline const auto& V_UINT(const VARIANT* v) { return v->uintVal; }
inline auto& V_R4(VARIANT* v) { return v->fltVal; }
inline const auto& V_R4(const VARIANT* v) { return v->fltVal; }
inline auto& V_R8(VARIANT* v) { return v->dblVal; }
inline const auto& V_R8(const VARIANT* v) { return v->dblVal; }
inline auto& V_BOOL(VARIANT* v) { return v->boolVal; }
inline const auto& V_BOOL(const VARIANT* v) { return v->boolVal; }
inline auto& V_ERROR(VARIANT* v) { return v->scode; }
inline const auto& V_ERROR(const VARIANT* v) { return v->scode; }
inline auto& V_BSTR(VARIANT* v) { return v->bstrVal; }
inline const auto& V_BSTR(const VARIANT* v) { return v->bstrVal; }
inline auto& V_UNKNOWN(VARIANT* v) { return v->punkVal; }
inline const auto& V_UNKNOWN(const VARIANT* v) { return v->punkVal; }
inline auto& V_DISPATCH(VARIANT* v) { return v->pdispVal; }
inline const auto& V_DISPATCH(const VARIANT* v) { return v->pdispVal; }
inline auto& V_BYREF(VARIANT* v) { return v->byref; }
inline const auto& V_BYREF(const VARIANT* v) { return v->byref; }
inline auto& V_UI1REF(VARIANT* v) { return v->pbVal; }
inline const auto& V_UI1REF(const VARIANT* v) { return v->pbVal; }
inline auto& V_I2REF(VARIANT* v) { return v->piVal; }
inline const auto& V_I2REF(const VARIANT* v) { return v->piVal; }
inline auto& V_I4REF(VARIANT* v) { return v->plVal; }
inline const auto& V_I4REF(const VARIANT* v) { return v->plVal; }
inline auto& V_R4REF(VARIANT* v) { return v->pfltVal; }
inline const auto& V_R4REF(const VARIANT* v) { return v->pfltVal; }
inline auto& V_R8REF(VARIANT* v) { return v->pdblVal; }
inline const auto& V_R8REF(const VARIANT* v) { return v->pdblVal; }
inline auto& V_BOOLREF(VARIANT* v) { return v->pboolVal; }
inline const auto& V_BOOLREF(const VARIANT* v) { return v->pboolVal; }
inline auto& V_BSTRREF(VARIANT* v) { return v->pbstrVal; }
inline const auto& V_BSTRREF(const VARIANT* v) { return v->pbstrVal; }
inline auto& V_DISPATCHREF(VARIANT* v) { return v->ppdispVal; }
inline const auto& V_DISPATCHREF(const VARIANT* v) { return v->ppdispVal; }
inline auto& V_UNKNOWNREF(VARIANT* v) { return v->ppunkVal; }
inline const auto& V_UNKNOWNREF(const VARIANT* v) { return v->ppunkVal; }
inline auto& V_VARIANTREF(VARIANT* v) { return v->pvarVal; }
inline const auto& V_VARIANTREF(const VARIANT* v) { return v->pvarVal; }
inline bool V_ISBYREF(const VARIANT* v) { return (v->vt & VT_BYREF) != 0; }

extern "C" {

// Strings. A BSTR points just past a 32-bit byte length; its UTF-16 text
// (which may hold zeros) is followed by a 16-bit zero. Every SysAlloc*
// returns an owned string (release with SysFreeString), or null when out of
// memory or above 0x7FFFFFFF bytes. A null BSTR is the empty string in every
// comparison and conversion. No freed string is cached, so a double free or
// a use after free shows in the sanitizer build.
BSTR SysAllocString(const OLECHAR* text);  // null: null
// Null text: `length` zeroed units.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// `bytes` bytes (odd counts kept) and two zero bytes after them.
BSTR SysAllocStringByteLen(LPCSTR data, UINT bytes);
// Replace *target with a copy; the old string is freed only on success.
INT SysReAllocString(BSTR* target, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);  // null ignored
UINT SysStringLen(BSTR text);   // units, 0 for null
UINT SysStringByteLen(BSTR text);

// Variants. An unknown or unbuilt type makes each answer DISP_E_BADVARTYPE
// and change nothing.
void VariantInit(VARIANTARG* v);
// Frees what the variant owns (the string, the interface reference;
// nothing for VT_BYREF). The type is VT_EMPTY before the release, so a
// Release that reaches the same variant again finds it empty.
HRESULT VariantClear(VARIANTARG* v);
// dest cleared first; strings copied with their byte length, interfaces
// AddRef'd, by-reference pointers copied as they are; dest == src does
// nothing.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src);
// As VariantCopy, one level of VT_BYREF dereferenced (a by-reference
// variant pointing at another by-reference variant: E_INVALIDARG).
HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src);
// Converts through a temporary: dest may be src, and a failure leaves dest
// as it was. The plain form uses LOCALE_USER_DEFAULT.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID lcid, USHORT flags,
                            VARTYPE vt);

}  // extern "C"

namespace plat {

// Owning holder of a BSTR.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(const OLECHAR* text) : s_(SysAllocString(text)) {}
  Bstr(const OLECHAR* text, UINT length) : s_(SysAllocStringLen(text, length)) {}
  Bstr(const Bstr& other)
      : s_(other.s_ ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(other.s_),
                                            SysStringByteLen(other.s_))
                    : nullptr) {}
  Bstr(Bstr&& other) noexcept : s_(other.Detach()) {}
  Bstr& operator=(Bstr other) noexcept {
    std::swap(s_, other.s_);
    return *this;
  }
  ~Bstr() { SysFreeString(s_); }

  // Takes over an owned string.
  void Attach(BSTR s) {
    SysFreeString(s_);
    s_ = s;
  }
  [[nodiscard]] BSTR Detach() {
    BSTR s = s_;
    s_ = nullptr;
    return s;
  }
  // The freed slot, for calls that return an owned BSTR through BSTR*.
  BSTR* Put() {
    Attach(nullptr);
    return &s_;
  }
  BSTR Get() const { return s_; }
  UINT Length() const { return SysStringLen(s_); }
  std::u16string_view View() const { return {s_ ? s_ : u"", SysStringLen(s_)}; }

 private:
  BSTR s_ = nullptr;
};

// Owning holder of a VARIANT: copies go through VariantCopy, destruction
// through VariantClear. The factories give a value of one type.
class Variant {
 public:
  Variant() { VariantInit(&v_); }
  Variant(const Variant& other) : Variant() { VariantCopy(&v_, &other.v_); }
  Variant(Variant&& other) noexcept : v_(other.Detach()) {}
  Variant& operator=(const Variant& other) {
    VariantCopy(&v_, &other.v_);
    return *this;
  }
  Variant& operator=(Variant&& other) noexcept {
    if (this != &other) {
      VariantClear(&v_);
      v_ = other.Detach();
    }
    return *this;
  }
  ~Variant() { VariantClear(&v_); }

  static Variant I2(SHORT value);
  static Variant I4(LONG value);
  static Variant R4(FLOAT value);
  static Variant R8(DOUBLE value);
  static Variant Bool(bool value);
  static Variant Str(const OLECHAR* text);
  // AddRef's the object (null allowed).
  static Variant Dispatch(IDispatch* object);
  static Variant Unknown(IUnknown* object);
  // By reference: the pointer is borrowed and must outlive the variant.
  static Variant ByRef(VARTYPE vt, void* target);

  // Takes over a variant the caller owned; the source becomes VT_EMPTY.
  void Attach(VARIANT* v);
  // Hands the value to the caller, who clears it; this becomes VT_EMPTY.
  [[nodiscard]] VARIANT Detach();
  // Cleared, for calls that fill a VARIANT*.
  VARIANT* Put() {
    VariantClear(&v_);
    return &v_;
  }
  VARIANT* Get() { return &v_; }
  const VARIANT* Get() const { return &v_; }
  VARTYPE Type() const { return v_.vt; }
  const VARIANT& operator*() const { return v_; }
  VARIANT* operator->() { return &v_; }
  const VARIANT* operator->() const { return &v_; }

 private:
  VARIANT v_;
};

// ---------------------------------------------------------------------------
// Calls by name and dispatch id (no type libraries).

enum class DispatchKind : BYTE { kMethod = 1, kPropertyGet = 2, kPropertyPut = 4 };

// A member's call: `object` is the pointer handed to DispatchInvoke, `args`
// the arguments in natural order, each already of its declared type (a
// VT_VARIANT parameter as the caller gave it), `result` an empty variant the
// call fills (it is discarded when the caller asked for none).
using DispatchCall = HRESULT (*)(void* object, VARIANT* args, VARIANT* result);

struct DispatchMember {
  const OLECHAR* name;
  DISPID id;
  DispatchKind kind;
  VARTYPE result;  // VT_EMPTY: none
  BYTE param_count;
  VARTYPE params[8];  // VT_VARIANT: any value; by-reference types must match exactly
  DispatchCall call;
};
using DispatchTable = std::span<const DispatchMember>;

// An object's GetIDsOfNames over its table: names compared without case;
// an unknown name DISP_E_UNKNOWNNAME with DISPID_UNKNOWN in its slot, and
// parameter names likewise (none is supported); riid other than IID_NULL
// DISP_E_UNKNOWNINTERFACE.
HRESULT DispatchGetIDsOfNames(DispatchTable table, REFIID riid, LPOLESTR* names, UINT count,
                              DISPID* ids);
// An object's Invoke over its table: an unknown id or a kind the member
// lacks DISP_E_MEMBERNOTFOUND (DISPATCH_METHOD | DISPATCH_PROPERTYGET
// together reaches methods and gets); a wrong count DISP_E_BADPARAMCOUNT;
// a put takes its value as the named argument DISPID_PROPERTYPUT, any other
// named argument DISP_E_NONAMEDARGS; an argument that does not convert
// DISP_E_TYPEMISMATCH with its index in rgvarg in *arg_error. A null result
// discards the call's result.
HRESULT DispatchInvoke(DispatchTable table, void* object, DISPID id, REFIID riid, WORD flags,
                       DISPPARAMS* params, VARIANT* result, UINT* arg_error);
// For GetTypeInfoCount and GetTypeInfo: no type information is given.
inline HRESULT DispatchGetTypeInfoCount(UINT* count) {
  if (!count) return E_INVALIDARG;
  *count = 0;
  return S_OK;
}
inline HRESULT DispatchGetTypeInfo(UINT, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

// The caller's side. One name, LOCALE_SYSTEM_DEFAULT.
HRESULT GetDispatchId(IDispatch* dispatch, const OLECHAR* name, DISPID* id);
// Calls a member with the arguments in natural order (puts name
// DISPID_PROPERTYPUT), frees the exception strings, and converts the result
// to `result_type` into *result, an out value written without being read
// (VT_EMPTY or a null result: discarded; VT_VARIANT: as given). Answers the HRESULT; never throws.
HRESULT InvokeHelper(IDispatch* dispatch, DISPID id, WORD flags, std::span<const VARIANT> args,
                     VARTYPE result_type, VARIANT* result);
HRESULT InvokeHelper(IDispatch* dispatch, DISPID id, WORD flags,
                     std::initializer_list<Variant> args, VARTYPE result_type, VARIANT* result);

// Event connections through IConnectionPointContainer::FindConnectionPoint
// and IConnectionPoint::Advise / Unadvise; errors passed on.
HRESULT ConnectionAdvise(IUnknown* source, REFIID iid, IUnknown* sink, DWORD* cookie);
HRESULT ConnectionUnadvise(IUnknown* source, REFIID iid, DWORD cookie);

}  // namespace plat

#endif  // PLATFORM_COM_OLEAUTO_API_H_
