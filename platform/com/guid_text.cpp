// Identifier text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" both ways.
#include <cstring>

#include "platform/com/internal/guid_text.h"
#include "platform/com/ole_api.h"
#include "platform/system/win_file.h"

namespace {

constexpr int kTextLength = 38;  // without the terminator

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool ReadHex(const OLECHAR* text, int digits, uint64_t* out) {
  uint64_t v = 0;
  for (int i = 0; i < digits; ++i) {
    const int d = HexValue(text[i]);
    if (d < 0) return false;
    v = v << 4 | static_cast<uint64_t>(d);
  }
  *out = v;
  return true;
}

HRESULT AllocText(REFGUID guid, LPOLESTR* out) {
  if (!out) return E_INVALIDARG;
  *out = static_cast<LPOLESTR>(CoTaskMemAlloc((kTextLength + 1) * sizeof(OLECHAR)));
  if (!*out) return E_OUTOFMEMORY;
  StringFromGUID2(guid, *out, kTextLength + 1);
  return S_OK;
}

}  // namespace

namespace plat::com_internal {

bool ParseGuid(const OLECHAR* text, GUID* out) {
  if (!text) return false;
  for (int i = 0; i < kTextLength; ++i)
    if (!text[i]) return false;
  if (text[kTextLength] != 0 || text[0] != u'{' || text[37] != u'}') return false;
  if (text[9] != u'-' || text[14] != u'-' || text[19] != u'-' || text[24] != u'-') return false;
  uint64_t v;
  GUID g;
  if (!ReadHex(text + 1, 8, &v)) return false;
  g.Data1 = static_cast<DWORD>(v);
  if (!ReadHex(text + 10, 4, &v)) return false;
  g.Data2 = static_cast<WORD>(v);
  if (!ReadHex(text + 15, 4, &v)) return false;
  g.Data3 = static_cast<WORD>(v);
  static constexpr int kBytes[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text + kBytes[i], 2, &v)) return false;
    g.Data4[i] = static_cast<BYTE>(v);
  }
  *out = g;
  return true;
}

}  // namespace plat::com_internal

extern "C" {

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size) {
  if (!buffer || size < kTextLength + 1) return 0;
  static constexpr char kHex[] = "0123456789ABCDEF";
  OLECHAR* p = buffer;
  auto put = [&p](uint64_t v, int digits) {
    for (int i = digits - 1; i >= 0; --i) *p++ = static_cast<OLECHAR>(kHex[(v >> (4 * i)) & 0xF]);
  };
  *p++ = u'{';
  put(guid.Data1, 8);
  *p++ = u'-';
  put(guid.Data2, 4);
  *p++ = u'-';
  put(guid.Data3, 4);
  *p++ = u'-';
  put(guid.Data4[0], 2);
  put(guid.Data4[1], 2);
  *p++ = u'-';
  for (int i = 2; i < 8; ++i) put(guid.Data4[i], 2);
  *p++ = u'}';
  *p = 0;
  return kTextLength + 1;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) { return AllocText(clsid, text); }

HRESULT StringFromIID(REFIID iid, LPOLESTR* text) { return AllocText(iid, text); }

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) {
  if (!iid) return E_INVALIDARG;
  if (!text) {
    *iid = IID_NULL;
    return S_OK;
  }
  return plat::com_internal::ParseGuid(text, iid) ? S_OK : E_INVALIDARG;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (!clsid) return E_INVALIDARG;
  if (!text) {
    *clsid = CLSID_NULL;
    return S_OK;
  }
  if (plat::com_internal::ParseGuid(text, clsid)) return S_OK;
  return SUCCEEDED(CLSIDFromProgID(text, clsid)) ? S_OK : CO_E_CLASSSTRING;
}

}  // extern "C"
