#include "bench/uiprobe_access.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/com/oleacc_api.h"
#include "platform/com/oleauto_api.h"
#include "platform/system/win_constants.h"

namespace uiprobe_access {

constexpr int kMissing = 4;

VARIANT Id(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

std::string Take(BSTR text) {
  std::string out;
  if (text) {
    CKL_ByteString bytes = CKL_WideString(text, static_cast<int>(SysStringLen(text))).UTF8Encode();
    out.assign(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
    SysFreeString(text);
  }
  return out;
}

std::string Name(IAccessible* object) {
  BSTR name = nullptr;
  object->get_accName(Id(CHILDID_SELF), &name);
  return Take(name);
}

IAccessible* AccessibleOf(IDispatch* dispatch) {
  IAccessible* object = nullptr;
  if (dispatch) dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
  if (dispatch) dispatch->Release();
  return object;
}

// Visits the annotation objects of every page object; visit answers true
// to stop. False when there is no page window object.
bool ForEachAnnotObject(CReader_App* app, const std::function<bool(IAccessible*)>& visit) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  HWND window = view ? view->GetPageWindowHandle() : nullptr;
  IAccessible* client = nullptr;
  if (!window ||
      FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&client))) ||
      !client)
    return false;
  LONG pages = 0;
  client->get_accChildCount(&pages);
  bool stop = false;
  for (LONG p = 1; p <= pages && !stop; ++p) {
    IDispatch* dispatch = nullptr;
    client->get_accChild(Id(p), &dispatch);
    IAccessible* page = AccessibleOf(dispatch);
    if (!page) continue;
    LONG annots = 0;
    page->get_accChildCount(&annots);
    for (LONG a = 1; a <= annots && !stop; ++a) {
      IDispatch* child = nullptr;
      page->get_accChild(Id(a), &child);
      if (IAccessible* object = AccessibleOf(child)) {
        stop = visit(object);
        object->Release();
      }
    }
    page->Release();
  }
  client->Release();
  return true;
}

LONG Long(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*query)(VARIANT, VARIANT*)) {
  VARIANT out;
  VariantInit(&out);
  (object->*query)(Id(CHILDID_SELF), &out);
  const LONG value = out.vt == VT_I4 ? out.lVal : 0;
  VariantClear(&out);
  return value;
}

void PrintField(IAccessible* field) {
  BSTR value = nullptr, description = nullptr, action = nullptr;
  field->get_accValue(Id(CHILDID_SELF), &value);
  field->get_accDescription(Id(CHILDID_SELF), &description);
  const HRESULT action_hr = field->get_accDefaultAction(Id(CHILDID_SELF), &action);
  LONG left = 0, top = 0, width = 0, height = 0;
  field->accLocation(&left, &top, &width, &height, Id(CHILDID_SELF));
  const std::string name = Name(field);
  std::printf(
      "field %s role %ld state 0x%lx value \"%s\" desc \"%s\" action 0x%lx \"%s\" loc %ld "
      "%ld %ld %ld\n",
      name.c_str(), static_cast<long>(Long(field, &IAccessible::get_accRole)),
      static_cast<unsigned long>(Long(field, &IAccessible::get_accState)), Take(value).c_str(),
      Take(description).c_str(), static_cast<unsigned long>(static_cast<uint32_t>(action_hr)),
      Take(action).c_str(), static_cast<long>(left), static_cast<long>(top),
      static_cast<long>(width), static_cast<long>(height));
  LONG options = 0;
  field->get_accChildCount(&options);
  for (LONG n = 1; n <= options; ++n) {
    IDispatch* dispatch = nullptr;
    field->get_accChild(Id(n), &dispatch);
    IAccessible* option = AccessibleOf(dispatch);
    if (!option) continue;
    BSTR export_value = nullptr;
    option->get_accValue(Id(CHILDID_SELF), &export_value);
    std::printf("option %ld \"%s\" \"%s\" state 0x%lx\n", static_cast<long>(n),
                Name(option).c_str(), Take(export_value).c_str(),
                static_cast<unsigned long>(Long(option, &IAccessible::get_accState)));
    option->Release();
  }
}

}  // namespace uiprobe_access

bool UiProbe_IsAccessCommand(const std::string& word) {
  return word == "accfields" || word == "accdo";
}

bool UiProbe_AccessCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                           CReader_App* app, int* rc) {
  using namespace uiprobe_access;
  if (cmd == "accfields") {
    if (!ForEachAnnotObject(app, [](IAccessible* object) {
          PrintField(object);
          return false;
        }))
      *rc = kMissing;
    return true;
  }
  if (cmd != "accdo") return false;
  if (i + 1 >= words.size()) {
    *rc = 2;
    return true;
  }
  const std::string name = words[i++];
  const std::string op = words[i++];
  std::string text;
  LONG flags = 0, child = 0;
  if (op == "value" && i < words.size()) {
    text = words[i++];
  } else if (op == "select" && i + 1 < words.size()) {
    flags = std::atol(words[i++].c_str());
    child = std::atol(words[i++].c_str());
  } else if (op != "default") {
    *rc = 2;
    return true;
  }
  bool found = false;
  ForEachAnnotObject(app, [&](IAccessible* object) {
    if (Name(object) != name) return false;
    found = true;
    HRESULT hr = S_OK;
    if (op == "default") {
      hr = object->accDoDefaultAction(Id(CHILDID_SELF));
    } else if (op == "value") {
      CKL_WideString wide = CKL_WideString::FromUTF8(text.c_str());
      BSTR value = SysAllocStringLen(wide, static_cast<UINT>(wide.GetLength()));
      hr = object->put_accValue(Id(CHILDID_SELF), value);
      SysFreeString(value);
    } else {
      hr = object->accSelect(flags, Id(child));
    }
    std::printf("accdo: 0x%lx\n", static_cast<unsigned long>(static_cast<uint32_t>(hr)));
    return true;
  });
  if (!found) *rc = kMissing;
  return true;
}
