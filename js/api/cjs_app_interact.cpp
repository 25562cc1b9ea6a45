// The app methods that ask the user and reach the desktop: alert, response,
// the pop-up menus, and the methods for documents, files, mail, web
// addresses, menu items and the beep. What needs the application goes
// through the script host; menus are the platform's.
#include <algorithm>
#include <memory>
#include <vector>

#include "js/api/cjs_app.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_datevalue.h"
#include "js/api/cjs_document.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/ijs_scripthost.h"
#include "js/api/jsmodule_resources.h"
#include "js/engine/js_engine.h"
#include "pdf/document/pdf_filepath.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"

// An entry of app.popUpMenu: a name, and child entries when it opens a
// sub-menu.
class CJS_MenuItem {
 public:
  CKL_WideString name;
  bool hasEntries = false;
  std::vector<std::unique_ptr<CJS_MenuItem>> children;
  HMENU menu = nullptr;
};

struct CJS_MenuItemEx;

// A menu of app.popUpMenuEx.
struct CJS_MenuEx {
  std::vector<std::unique_ptr<CJS_MenuItemEx>> entries;
  HMENU menu = nullptr;
};

struct CJS_MenuItemEx {
  CKL_WideString cName;
  CKL_WideString cReturn;
  std::unique_ptr<CJS_MenuEx> child;
  bool bMarked = false;
  bool bEnabled = true;
};

namespace cjs_app_interact {

// Sub-menus deeper than this add no entries: a script's array or object
// that holds itself, or one nested very deep, must not exhaust the stack.
constexpr int kMaxMenuDepth = 32;
// Entries past this many are not added: a list that holds itself twice
// doubles at every level, and 32 levels of that would never finish.
constexpr size_t kMaxMenuEntries = 10000;
constexpr UINT kMenuAtPosition = 100;
struct InteractScope {
  CJS_ScriptContext* context = nullptr;
  IJS_ScriptHost* host = nullptr;
  CJS_ScriptRuntime* runtime = nullptr;
};

bool InteractScopeOf(CJS_ContextKey* key, InteractScope& scope) {
  scope.context = JSApi_ObjectFromKey(key);
  if (!scope.context) return false;
  scope.host = scope.context->GetHost();
  scope.runtime = scope.context->GetRuntime();
  return scope.host && scope.runtime;
}

// The named property of a plain object; type none when absent.
CJS_TypedValue PropertyOf(Dobject* object, const char16_t* name) {
  JSValue* value = object ? JSEngine_GetProperty(object, name) : nullptr;
  return value ? JSApi_TypedValueFromEngine(value) : CJS_TypedValue();
}

bool Present(const CJS_TypedValue& value) {
  return value.GetType() != kJSApiTypeNone && value.GetType() != kJSApiTypeUndefined;
}

void ReadText(Dobject* object, const char16_t* name, CKL_WideString& text) {
  CJS_TypedValue value = PropertyOf(object, name);
  if (Present(value)) text = value.ToWideString();
}

template <class T, class Read>
void ReadValue(Dobject* object, const char16_t* name, T& out, Read read) {
  CJS_TypedValue value = PropertyOf(object, name);
  if (Present(value)) out = read(value);
}

// A boolean reads "true" or "false" (by its integer), anything else its text.
CKL_WideString AlertText(const CJS_TypedValue& value) {
  if (value.GetType() == kJSApiTypeBoolean)
    return value.ToInteger() ? CKL_WideString(u"true") : CKL_WideString(u"false");
  return value.ToWideString();
}

// Sets the runtime's busy flag for the length of a modal hand-off, so that
// no timer script of the runtime runs meanwhile.
class BusyScope {
 public:
  explicit BusyScope(CJS_ScriptRuntime* runtime) : runtime_(runtime) { runtime_->SetBusy(true); }
  ~BusyScope() { runtime_->SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  CJS_ScriptRuntime* runtime_;
};

MENUITEMINFOW EntryInfo(const CKL_WideString& name, UINT id) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_ID | MIIM_DATA | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
  info.fType = name == CKL_WideString(u"-") ? MFT_SEPARATOR : MFT_STRING;
  info.wID = id;
  info.dwItemData = id;
  info.dwTypeData = const_cast<LPWSTR>(static_cast<const char16_t*>(name));
  info.cch = static_cast<UINT>(name.GetLength());
  return info;
}

// Builds the entries of `entry` from a list of values; `depth` counts the
// sub-menus above, `room` the entries the whole menu may still add.
void BuildMenu(CJS_MenuItem& entry, const std::vector<CJS_TypedValue>& values, int depth,
               size_t& room) {
  if (depth > kMaxMenuDepth) return;
  for (const CJS_TypedValue& value : values) {
    if (room == 0) break;
    if (value.GetType() != kJSApiTypeObject) {
      --room;
      auto child = std::make_unique<CJS_MenuItem>();
      child->name = value.ToWideString();
      entry.children.push_back(std::move(child));
      continue;
    }
    CJS_ArrayValue array;
    if (!value.ConvertToArray(array) || array.GetLength() == 0) break;
    std::vector<CJS_TypedValue> sub_list;
    CKL_WideString name;
    bool named = false;
    // The name and as many entries as the whole menu holds: an Array whose
    // length a script set by hand would otherwise keep this loop running
    // through billions of holes.
    const uint32_t length =
        std::min<uint32_t>(array.GetLength(), static_cast<uint32_t>(kMaxMenuEntries) + 1);
    for (uint32_t i = 0; i < length; ++i) {
      CJS_TypedValue element;
      array.GetElement(i, element);
      // A hole of a sparse array has no value at all: it reads as undefined.
      const char16_t* type_name =
          element.GetValue() ? JSEngine_GetValueTypeName(element.GetValue()) : nullptr;
      const std::u16string_view kind = type_name ? type_name : u"undefined";
      if (kind == u"undefined") continue;
      if (kind == u"object") {
        sub_list.push_back(element);
      } else if (i == 0) {
        name = element.ToWideString();
        named = true;
      } else {
        sub_list.push_back(CJS_TypedValue::FromWideString(element.ToWideString()));
      }
    }
    if (!named) continue;
    --room;
    auto child = std::make_unique<CJS_MenuItem>();
    child->name = name;
    BuildMenu(*child, sub_list, depth + 1, room);
    entry.children.push_back(std::move(child));
  }
  if (!entry.children.empty()) entry.hasEntries = true;
}

// Fills `menu` with the entry's children; identifiers count up from 1 in
// the order of insertion and index `records`.
void FillMenu(CJS_MenuItem& entry, HMENU menu, std::vector<CJS_MenuItem*>& records) {
  for (auto& child : entry.children) {
    records.push_back(child.get());
    MENUITEMINFOW info = EntryInfo(child->name, static_cast<UINT>(records.size()));
    if (child->hasEntries) {
      child->menu = CreatePopupMenu();
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = child->menu;
      InsertMenuItemW(menu, kMenuAtPosition, TRUE, &info);
      FillMenu(*child, child->menu, records);
    } else {
      InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    }
  }
}

void ReadMenuItemEx(CJS_MenuItemEx& entry, Dobject* object, int depth, size_t& room) {
  if (!object) return;
  ReadText(object, u"cName", entry.cName);
  ReadValue(object, u"bMarked", entry.bMarked, [](const CJS_TypedValue& v) { return v.ToBool(); });
  ReadValue(object, u"bEnabled", entry.bEnabled,
            [](const CJS_TypedValue& v) { return v.ToBool(); });
  ReadText(object, u"cReturn", entry.cReturn);
  CJS_TypedValue sub = PropertyOf(object, u"oSubMenu");
  if (sub.GetType() != kJSApiTypeObject || depth >= kMaxMenuDepth) return;
  entry.child = std::make_unique<CJS_MenuEx>();
  CJS_ArrayValue array;
  if (sub.ConvertToArray(array) && array.GetLength() > 0) {
    const uint32_t length = array.GetLength();
    for (uint32_t i = 0; i < length && room > 0; ++i) {
      CJS_TypedValue element;
      array.GetElement(i, element);
      --room;
      auto child = std::make_unique<CJS_MenuItemEx>();
      ReadMenuItemEx(*child, element.ToPlainObject(), depth + 1, room);
      entry.child->entries.push_back(std::move(child));
    }
  } else if (room > 0) {
    --room;
    auto child = std::make_unique<CJS_MenuItemEx>();
    ReadMenuItemEx(*child, sub.ToPlainObject(), depth + 1, room);
    entry.child->entries.push_back(std::move(child));
  }
}

void FillMenuEx(CJS_MenuEx& menu, HMENU handle, std::vector<CJS_MenuItemEx*>& records) {
  UINT index = 0;
  for (auto& entry : menu.entries) {
    records.push_back(entry.get());
    MENUITEMINFOW info = EntryInfo(entry->cName, static_cast<UINT>(records.size()));
    if (entry->bMarked) info.fState |= MFS_CHECKED;
    if (!entry->bEnabled) info.fState |= MFS_DISABLED | MFS_GRAYED;
    if (entry->child) {
      entry->child->menu = CreatePopupMenu();
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = entry->child->menu;
      InsertMenuItemW(handle, index, TRUE, &info);
      FillMenuEx(*entry->child, entry->child->menu, records);
    } else {
      InsertMenuItemW(handle, static_cast<UINT>(GetMenuItemCount(handle)), TRUE, &info);
    }
    ++index;
  }
}

// A sub-menu set on an entry belongs to its parent: destroying the root
// destroys the tree.
struct MenuHolder {
  HMENU menu = CreatePopupMenu();
  ~MenuHolder() {
    if (menu) DestroyMenu(menu);
  }
};

}  // namespace cjs_app_interact

using cjs_app_interact::InteractScope;
using cjs_app_interact::InteractScopeOf;

// ---- device-independent paths ----------------------------------------------

CKL_WideString JSApi_DIPathFromDOSPath(const CKL_WideString& path) {
  const bool windows_form =
      (path.GetLength() >= 2 && path[1] == u':' &&
       ((path[0] >= u'a' && path[0] <= u'z') || (path[0] >= u'A' && path[0] <= u'Z'))) ||
      (path.GetLength() >= 2 && path[0] == u'\\' && path[1] == u'\\');
  return windows_form ? PDF_WindowsPathToFileSpec(path) : path;
}

CKL_WideString JSApi_DOSPathFromDIPath(const CKL_WideString& path) {
  CKL_WideString trimmed = path;
  trimmed.TrimLeft();
  trimmed.TrimRight();
  return trimmed;
}

// ---- alert ------------------------------------------------------------------

bool CJS_AppImpl::alert(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                        CJS_TypedValue& result, CKL_WideString&) {
  InteractScope scope;
  if (!InteractScopeOf(key, scope) || arguments.GetSize() == 0) return false;
  CKL_WideString message;
  CKL_WideString title;
  int32_t icon = 0;
  int32_t button_set = 0;
  const CKL_WideString default_title = scope.context->MessageText(kJSMsgAlertTitle);
  const CJS_TypedValue first = arguments.GetAt(0);
  if (arguments.GetSize() == 1 && first.GetType() == kJSApiTypeObject) {
    if (Dobject* object = first.ToPlainObject()) {
      cjs_app_interact::ReadText(object, u"cMsg", message);
      cjs_app_interact::ReadText(object, u"cTitle", title);
      auto integer = [](const CJS_TypedValue& v) { return v.ToInteger(); };
      cjs_app_interact::ReadValue(object, u"nIcon", icon, integer);
      cjs_app_interact::ReadValue(object, u"nType", button_set, integer);
    }
    if (message.IsEmpty()) {
      CJS_ArrayValue array;
      CJS_DateValue date;
      if (first.ConvertToArray(array)) {
        const uint32_t length = array.GetLength();
        // A longer Array (its length set by hand) would keep the joining
        // loop running until memory ran out; no message box shows so much.
        if (length > kCJS_MaxWalkedArrayLength) return false;
        for (uint32_t i = 0; i < length; ++i) {
          CJS_TypedValue element;
          array.GetElement(i, element);
          if (i > 0) message += u",  ";
          message += element.ToString();
        }
      } else if (first.ConvertToDate(date)) {
        message = date.ToWideString();
      }
    }
    if (title.IsEmpty()) title = default_title;
  } else {
    message = cjs_app_interact::AlertText(first);
    title = default_title;
    if (arguments.GetSize() >= 2) icon = arguments.GetAt(1).ToInteger();
    if (arguments.GetSize() >= 3) button_set = arguments.GetAt(2).ToInteger();
    if (arguments.GetSize() >= 4) title = arguments.GetAt(3).ToWideString();
  }
  int32_t code = 0;
  {
    cjs_app_interact::BusyScope busy(scope.runtime);
    code =
        JSApi_ShowAlertDialogEntry(key, JSApi_GetViewWindow(key), message, title, button_set, icon);
  }
  // A message that could not be shown was not refused.
  result.SetInt(code == 0 ? 1 : code);
  return true;
}

// ---- response ---------------------------------------------------------------

bool CJS_AppImpl::response(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                           CJS_TypedValue& result, CKL_WideString&) {
  InteractScope scope;
  result.SetNull();
  if (!InteractScopeOf(key, scope)) return true;
  CKL_WideString question;
  CKL_WideString title(u"Kelst Orvane");
  CKL_WideString default_answer;
  CKL_WideString label;
  bool password = false;
  const int32_t count = arguments.GetSize();
  if (count >= 1 && arguments.GetAt(0).GetType() == kJSApiTypeObject) {
    if (Dobject* object = arguments.GetAt(0).ToPlainObject()) {
      cjs_app_interact::ReadText(object, u"cQuestion", question);
      cjs_app_interact::ReadText(object, u"cTitle", title);
      cjs_app_interact::ReadText(object, u"cDefault", default_answer);
      cjs_app_interact::ReadText(object, u"cLabel", label);
      cjs_app_interact::ReadValue(object, u"bPassword", password,
                                  [](const CJS_TypedValue& v) { return v.ToBool(); });
    }
  } else if (count >= 1 && count <= 5) {
    question = arguments.GetAt(0).ToWideString();
    if (count >= 2) title = arguments.GetAt(1).ToWideString();
    if (count >= 3) default_answer = arguments.GetAt(2).ToWideString();
    if (count >= 4) password = arguments.GetAt(3).ToBool();
    if (count >= 5) label = arguments.GetAt(4).ToWideString();
  }
  CKL_WideString answer;
  if (!scope.host->ShowResponseDialog(JSApi_GetViewWindow(key), question, title, default_answer,
                                      label, password, answer))
    return true;
  // The answer box holds at most 249 characters.
  constexpr int kMaxAnswer = 249;
  if (answer.GetLength() > kMaxAnswer) answer = answer.Left(kMaxAnswer);
  result.SetWideString(answer);
  return true;
}

// ---- pop-up menus -----------------------------------------------------------

bool CJS_AppImpl::popUpMenu(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                            CJS_TypedValue& result, CKL_WideString&) {
  InteractScope scope;
  if (!InteractScopeOf(key, scope)) return false;
  CJS_MenuItem root;
  root.hasEntries = true;
  std::vector<CJS_TypedValue> values;
  for (int32_t i = 0; i < arguments.GetSize(); ++i) values.push_back(arguments.GetAt(i));
  size_t room = cjs_app_interact::kMaxMenuEntries;
  cjs_app_interact::BuildMenu(root, values, 0, room);
  cjs_app_interact::MenuHolder holder;
  if (!holder.menu) return false;
  std::vector<CJS_MenuItem*> records;
  cjs_app_interact::FillMenu(root, holder.menu, records);
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return false;
  menu_ = &root;
  const uint32_t chosen = scope.host->TrackPopupMenu(holder.menu, cursor.x, cursor.y);
  menu_ = nullptr;
  if (chosen >= 1 && chosen <= records.size()) result.SetWideString(records[chosen - 1]->name);
  return true;
}

bool CJS_AppImpl::popUpMenuEx(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                              CJS_TypedValue& result, CKL_WideString&) {
  InteractScope scope;
  if (!InteractScopeOf(key, scope)) return false;
  CJS_MenuEx menu;
  size_t room = cjs_app_interact::kMaxMenuEntries;
  for (int32_t i = 0; i < arguments.GetSize() && room > 0; ++i) {
    --room;
    auto entry = std::make_unique<CJS_MenuItemEx>();
    cjs_app_interact::ReadMenuItemEx(*entry, arguments.GetAt(i).ToPlainObject(), 0, room);
    menu.entries.push_back(std::move(entry));
  }
  cjs_app_interact::MenuHolder holder;
  if (!holder.menu) return false;
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return false;
  std::vector<CJS_MenuItemEx*> records;
  cjs_app_interact::FillMenuEx(menu, holder.menu, records);
  const uint32_t chosen = scope.host->TrackPopupMenu(holder.menu, cursor.x, cursor.y);
  if (chosen >= 1 && chosen <= records.size()) {
    const CJS_MenuItemEx* entry = records[chosen - 1];
    result.SetWideString(entry->cReturn.IsEmpty() ? entry->cName : entry->cReturn);
  } else {
    result.SetWideString(u"Undefine");
  }
  return true;
}

// ---- documents, files, mail and menus ----------------------------------------

bool CJS_AppImpl::beep(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue&,
                       CKL_WideString& error) {
  if (arguments.GetSize() != 1) {
    if (CJS_ScriptContext* context = JSApi_ObjectFromKey(key))
      error = context->MessageText(kJSMsgParamCount);
    return false;
  }
  static constexpr UINT kSounds[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONQUESTION,
                                     MB_ICONINFORMATION, MB_OK};
  const int32_t kind = arguments.GetAt(0).ToInteger();
  MessageBeep(kind >= 0 && kind <= 4 ? kSounds[kind] : 0xFFFFFFFFu);
  return true;
}

bool CJS_AppImpl::browseForDoc(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                               CJS_TypedValue& result, CKL_WideString&) {
  InteractScope scope;
  if (!InteractScopeOf(key, scope)) return false;
  if (JSApi_InSecureReadingMode(key)) return true;
  Dobject* options = arguments.GetSize() >= 1 ? arguments.GetAt(0).ToPlainObject() : nullptr;
  if (!options) return false;
  bool save = false;
  CKL_WideString initial_name;
  CKL_WideString fs_init;
  cjs_app_interact::ReadValue(options, u"bSave", save,
                              [](const CJS_TypedValue& v) { return v.ToBool(); });
  cjs_app_interact::ReadText(options, u"cFilenameInit", initial_name);
  cjs_app_interact::ReadText(options, u"cFSInit", fs_init);
  CKL_WideString chosen;
  if (!scope.host->BrowseForDocument(save, initial_name, chosen)) return true;
  Dobject* answer = JSEngine_NewPlainObject();
  if (!answer) return false;
  const CKL_WideString path = JSApi_DIPathFromDOSPath(chosen);
  JSEngine_PutPropertyString(answer, u"cPath", path);
  JSEngine_PutPropertyString(answer, u"cURL", path);
  JSEngine_PutPropertyString(answer, u"cFS",
                             fs_init.IsEmpty() ? u"DOS" : static_cast<const char16_t*>(fs_init));
  result.SetObject(answer);
  return true;
}

bool CJS_AppImpl::execDialog(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue& result,
                             CKL_WideString&) {
  result.SetNull();
  return true;
}

bool CJS_AppImpl::execMenuItem(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                               CJS_TypedValue&, CKL_WideString& error) {
  InteractScope scope;
  if (!InteractScopeOf(key, scope)) return false;
  if (arguments.GetSize() != 1) {
    error = scope.context->MessageText(kJSMsgParamCount);
    return false;
  }
  if (JSApi_InSecureReadingMode(key)) return true;
  scope.host->ExecuteMenuItem(arguments.GetAt(0).ToByteString());
  return true;
}

#define JSAPI_NOTHING_METHOD(name)                                                  \
  bool CJS_AppImpl::name(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, \
                         CKL_WideString&) {                                         \
    return true;                                                                    \
  }
JSAPI_NOTHING_METHOD(findComponent)
JSAPI_NOTHING_METHOD(goBack)
JSAPI_NOTHING_METHOD(goForward)
JSAPI_NOTHING_METHOD(newFDF)
JSAPI_NOTHING_METHOD(openFDF)
#undef JSAPI_NOTHING_METHOD

bool CJS_AppImpl::launchURL(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue&,
                            CKL_WideString&) {
  InteractScope scope;
  if (!InteractScopeOf(key, scope)) return false;
  if (JSApi_InSecureReadingMode(key)) return true;
  const CKL_WideString url =
      arguments.GetSize() >= 1 ? arguments.GetAt(0).ToWideString() : CKL_WideString();
  cjs_app_interact::BusyScope busy(scope.runtime);
  scope.host->LaunchURL(url);
  return true;
}

bool CJS_AppImpl::mailMsg(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue&,
                          CKL_WideString&) {
  InteractScope scope;
  if (!InteractScopeOf(key, scope)) return false;
  if (JSApi_InSecureReadingMode(key)) return true;
  int32_t show_ui = 1;
  CKL_WideString fields[5];  // cTo, cCc, cBcc, cSubject, cMsg
  static constexpr const char16_t* kNames[] = {u"cTo", u"cCc", u"cBcc", u"cSubject", u"cMsg"};
  const int32_t count = arguments.GetSize();
  if (count == 1) {
    if (Dobject* object = arguments.GetAt(0).ToPlainObject()) {
      cjs_app_interact::ReadValue(object, u"bUI", show_ui,
                                  [](const CJS_TypedValue& v) { return v.ToInteger(); });
      for (int i = 0; i < 5; ++i) cjs_app_interact::ReadText(object, kNames[i], fields[i]);
    }
  } else if (count >= 2 && count <= 6) {
    show_ui = arguments.GetAt(0).ToInteger();
    for (int32_t i = 1; i < count; ++i) fields[i - 1] = arguments.GetAt(i).ToWideString();
  }
  cjs_app_interact::BusyScope busy(scope.runtime);
  scope.host->SendMail(fields[0], fields[1], fields[2], fields[3], fields[4], show_ui);
  return true;
}

namespace cjs_app_interact {

bool DocumentResult(const InteractScope& scope, CJS_ContextKey* key, CReader_Document* document,
                    CJS_TypedValue& result) {
  if (!document) return false;
  Dobject* object = JSApi_NewObjectOfClass(key, u"Document");
  auto* impl = JSApi_ImplOf<CJS_DocumentImpl>(object);
  if (!impl) return false;
  impl->SetDocument(document);
  result.SetHostObject(object);
  return true;
}

bool IsAbsolute(const CKL_WideString& path) {
  if (path.IsEmpty()) return false;
  if (path[0] == u'/' || path[0] == u'\\') return true;
  return path.GetLength() >= 2 && path[1] == u':';
}

}  // namespace cjs_app_interact

bool CJS_AppImpl::newDoc(CJS_ContextKey* key, const CJS_ArgumentList&, CJS_TypedValue& result,
                         CKL_WideString&) {
  InteractScope scope;
  if (!InteractScopeOf(key, scope)) return false;
  if (JSApi_InSecureReadingMode(key)) return true;
  return cjs_app_interact::DocumentResult(scope, key, scope.host->NewDocument(), result);
}

bool CJS_AppImpl::openDoc(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                          CJS_TypedValue& result, CKL_WideString&) {
  InteractScope scope;
  if (!InteractScopeOf(key, scope) || arguments.GetSize() == 0) return false;
  CKL_WideString path = JSApi_DOSPathFromDIPath(arguments.GetAt(0).ToWideString());
  if (path.IsEmpty()) return false;
  CReader_Document* current = scope.context->GetCurrentDocument();
  if (!cjs_app_interact::IsAbsolute(path) && current) {
    const CKL_WideString base = scope.host->GetDocumentFilePath(current);
    int cut = base.GetLength();
    while (cut > 0 && base[cut - 1] != u'/' && base[cut - 1] != u'\\') --cut;
    if (cut > 0) path = base.Left(cut) + path;
  }
  return cjs_app_interact::DocumentResult(
      scope, key, scope.host->OpenDocument(path, 0, 1, CKL_WideString()), result);
}
