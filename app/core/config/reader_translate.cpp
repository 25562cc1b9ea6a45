// Lookups in a language document and the translation of dialogs, menus
// and menu-bar models from it.
#include <string>
#include <vector>

#include "app/core/config/creader_resourcemodule.h"
#include "app/core/config/reader_language.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_xmlelement.h"
#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace translate_detail {

constexpr char kAllAttributes[] = "All Attrib";
constexpr char16_t kSeparator[] = u"|||";

CKL_WideString Decimal(KL_UINT32 n) { return CKL_WideString::FromUTF8(std::to_string(n).c_str()); }

// The child element whose "id" equals key without regard to case.
const CKL_XMLElement* FindChild(const CKL_XMLElement* parent, const CKL_WideString& key) {
  const KL_INT32 count = parent->CountChildren();
  for (KL_INT32 i = 0; i < count; ++i) {
    const CKL_XMLElement* child = parent->GetElement(i);
    if (child && child->GetAttrString("id").CompareNoCase(key) == 0) return child;
  }
  return nullptr;
}

CKL_WideString Value(const CKL_XMLElement* item, const char* attribute) {
  if (std::string(attribute) == kAllAttributes) {
    static const char* const kNames[] = {"text", "left", "top", "width", "height"};
    bool all = true;
    for (const char* name : kNames) all = all && item->HasAttr(name);
    if (all) {
      CKL_WideString joined;
      for (const char* name : kNames) {
        joined += Reader_UnescapeText(item->GetAttrString(name));
        joined += kSeparator;
      }
      return joined;
    }
  }
  return Reader_UnescapeText(item->GetAttrString("text"));
}

// The children first; when none has the key, each child's subtree in
// document order, the first non-empty answer winning. The parser bounds
// the nesting, so the recursion is bounded too.
CKL_WideString FindNested(const CKL_XMLElement* item, const CKL_WideString& key,
                          const char* attribute) {
  if (const CKL_XMLElement* child = FindChild(item, key)) return Value(child, attribute);
  const KL_INT32 count = item->CountChildren();
  for (KL_INT32 i = 0; i < count; ++i) {
    const CKL_XMLElement* child = item->GetElement(i);
    if (!child) continue;
    CKL_WideString found = FindNested(child, key, attribute);
    if (!found.IsEmpty()) return found;
  }
  return {};
}

struct DialogWalk {
  const CKL_XMLElement* root;
  CKL_WideString key;
};

BOOL TranslateChild(HWND hwnd, LPARAM param) {
  const auto* walk = reinterpret_cast<const DialogWalk*>(param);
  Reader_TranslateWindow(walk->root, hwnd, walk->key);
  return TRUE;
}

BOOL TranslateDialogFrom(const CKL_XMLElement* root, HWND hwnd, LPCWSTR id) {
  DialogWalk walk{root, Reader_ResourceKey(id)};
  Reader_TranslateWindow(root, hwnd, walk.key);
  return EnumChildWindows(hwnd, TranslateChild, reinterpret_cast<LPARAM>(&walk));
}

CKL_WideString MenuText(HMENU menu, int position) {
  char16_t buffer[1025] = {};
  const int length = GetMenuStringW(menu, static_cast<UINT>(position), buffer, 1025, MF_BYPOSITION);
  return CKL_WideString(buffer, length > 0 ? length : 0);
}

void SetMenuText(HMENU menu, UINT item, BOOL by_position, const CKL_WideString& text) {
  std::u16string copy(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING;
  info.dwTypeData = copy.data();
  SetMenuItemInfoW(menu, item, by_position, &info);
}

bool KeyedByOwnText(const CKL_WideString& menu_key) {
  return menu_key == CKL_WideString(u"128") || menu_key == CKL_WideString(u"129");
}

bool UnkeyedPopup(KL_UINT32 id) {
  return (id >= 5056 && id <= 5104) || (id >= 65536 && id <= 65584);
}

CKL_WideString EscapeTabs(const CKL_WideString& text) {
  CKL_WideString escaped;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == u'\t')
      escaped += u"\\t";
    else
      escaped += text[i];
  }
  return escaped;
}

// always_by_position: module menus key every pop-up by its position.
void TranslateItems(const CKL_XMLElement* root, HMENU menu, const CKL_WideString& menu_key,
                    const CKL_WideString& parent_key, bool always_by_position) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    const HMENU sub = info.hSubMenu;
    if (!sub && (info.wID == 0 || (info.fType & MFT_SEPARATOR))) continue;
    CKL_WideString key;
    if (!sub) {
      key = Decimal(info.wID);
    } else if (!always_by_position && KeyedByOwnText(menu_key)) {
      if (!UnkeyedPopup(info.wID)) key = EscapeTabs(MenuText(menu, i));
    } else {
      key = parent_key + u"|" + Decimal(static_cast<KL_UINT32>(i));
    }
    if (!key.IsEmpty()) {
      const CKL_WideString text = Reader_LookupTranslation(root, "Menus", menu_key, key, "text");
      if (!text.IsEmpty()) SetMenuText(menu, static_cast<UINT>(i), TRUE, text);
    }
    if (sub) TranslateItems(root, sub, menu_key, key, always_by_position);
  }
}

void ResetItems(HMENU menu, const std::vector<plat::MenuItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const plat::MenuItem& item = items[i];
    if (item.popup) {
      SetMenuText(menu, static_cast<UINT>(i), TRUE, CKL_WideString(item.text.c_str()));
      if (HMENU sub = GetSubMenu(menu, static_cast<int>(i))) ResetItems(sub, item.children);
    } else if (item.id != 0 && !item.text.empty()) {
      SetMenuText(menu, item.id, FALSE, CKL_WideString(item.text.c_str()));
    }
  }
}

void TranslateModelItems(const CKL_XMLElement* root, IReader_MenuModelItem* parent,
                         IReader_MenuModel* model, const CKL_WideString& menu_key,
                         const CKL_WideString& parent_key) {
  const int count = parent ? parent->CountSubItems() : model->CountItems();
  for (int i = 0; i < count; ++i) {
    IReader_MenuModelItem* item = parent ? parent->GetSubItem(i) : model->GetItem(i);
    if (!item || item->IsSeparator()) continue;
    const CKL_WideString title = item->GetTitle();
    item->SetButtonText(title);
    const bool popup = item->CountSubItems() > 0;
    CKL_WideString key;
    if (!popup) {
      key = Decimal(item->GetCommandId());
    } else if (KeyedByOwnText(menu_key)) {
      if (!UnkeyedPopup(item->GetCommandId())) key = EscapeTabs(title);
    } else {
      key = parent_key + u"|" + Decimal(static_cast<KL_UINT32>(i));
    }
    if (!key.IsEmpty()) {
      const CKL_WideString text = Reader_LookupTranslation(root, "Menus", menu_key, key, "text");
      if (!text.IsEmpty()) item->SetButtonText(text);
    }
    if (popup) TranslateModelItems(root, item, model, menu_key, key);
  }
}

struct MenuModelHooks {
  Reader_MenuModelSource menu_bar = nullptr;
  Reader_MenuModelSource app_menu = nullptr;
};

MenuModelHooks& Hooks() {
  static MenuModelHooks hooks;
  return hooks;
}

}  // namespace translate_detail

CKL_WideString Reader_UnescapeText(const CKL_WideString& text) {
  CKL_WideString out;
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    if (text[i] != u'\\') {
      out += text[i];
      continue;
    }
    const char16_t next = i + 1 < length ? text[i + 1] : 0;
    if (next == u't' || next == u'n') {
      out += next == u't' ? u'\t' : u'\n';
      ++i;
      continue;
    }
    out += text.Mid(i);
    break;
  }
  return out;
}

CKL_WideString Reader_ResourceKey(LPCWSTR id) {
  if (!id) return translate_detail::Decimal(0);
  if (IS_INTRESOURCE(id))
    return translate_detail::Decimal(static_cast<KL_UINT32>(reinterpret_cast<ULONG_PTR>(id)));
  return CKL_WideString(id);
}

CKL_WideString Reader_LookupTranslation(const CKL_XMLElement* root, const char* section,
                                        const CKL_WideString& key, const CKL_WideString& sub_key,
                                        const char* attribute) {
  using namespace translate_detail;
  if (!root || !section || key.IsEmpty()) return {};
  const CKL_XMLElement* part = root->GetElement("", section, 0);
  if (!part) return {};
  const CKL_XMLElement* item = FindChild(part, key);
  if (!item) return {};
  if (!sub_key.IsEmpty() && sub_key != CKL_WideString(u"0"))
    return FindNested(item, sub_key, attribute);
  return Value(item, attribute);
}

void Reader_TranslateWindow(const CKL_XMLElement* root, HWND hwnd, const CKL_WideString& key) {
  const int control = GetDlgCtrlID(hwnd);
  const CKL_WideString answer = Reader_LookupTranslation(
      root, "Dialogs", key, translate_detail::Decimal(static_cast<KL_UINT32>(control)),
      translate_detail::kAllAttributes);
  if (answer.IsEmpty()) return;
  std::vector<CKL_WideString> pieces;
  int start = 0;
  for (int at; (at = answer.Find(translate_detail::kSeparator, start)) >= 0; start = at + 3)
    pieces.push_back(answer.Mid(start, at - start));
  if (pieces.empty()) pieces.push_back(answer);
  if (!pieces[0].IsEmpty()) SetWindowTextW(hwnd, pieces[0]);
  if (pieces.size() < 5) return;
  const int left = pieces[1].GetInteger(), top = pieces[2].GetInteger();
  const int width = pieces[3].GetInteger(), height = pieces[4].GetInteger();
  if (left < 0 || top < 0 || width <= 0 || height <= 0) return;
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (left == 0 && top == 0 ? SWP_NOMOVE : 0);
  SetWindowPos(hwnd, nullptr, left, top, width, height, flags);
}

BOOL Reader_TranslateDialog(HWND hwnd, LPCWSTR id) {
  const CKL_XMLElement* root = Reader_GetLanguageDocument();
  if (!root) return 0;
  return translate_detail::TranslateDialogFrom(root, hwnd, id);
}

BOOL Reader_TranslateDialogFromModule(CReader_ResourceModule* resources, HWND hwnd, LPCWSTR id) {
  if (Reader_GetLanguageDocument() || !resources) return Reader_TranslateDialog(hwnd, id);
  HRSRC resource = resources->FindResource(id, RT_DIALOG);
  if (!resource) return 0;
  HGLOBAL data = resources->LoadResource(resource);
  if (!data) return 0;
  const auto* bytes = static_cast<const uint8_t*>(resources->LockResource(data));
  const DWORD size = resources->SizeofResource(resource);
  plat::DialogTemplate parsed;
  const bool ok =
      bytes && size && plat::ParseDialogTemplate(plat::ResourceBytes(bytes, size), &parsed);
  if (ok) {
    if (!parsed.title.empty()) SetWindowTextW(hwnd, parsed.title.c_str());
    for (const plat::DialogItem& item : parsed.items) {
      if (item.title.is_ordinal || item.title.text.empty()) continue;
      SetDlgItemTextW(hwnd, static_cast<int>(item.id), item.title.text.c_str());
    }
  }
  resources->UnlockResource(data);
  resources->FreeResource(data);
  return ok ? TRUE : FALSE;
}

void Reader_ResetMenuTexts(HINSTANCE module, HMENU menu, LPCWSTR id) {
  HRSRC resource = FindResourceW(module, id, RT_MENU);
  if (!resource || !menu) return;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
  const DWORD size = SizeofResource(module, resource);
  plat::MenuTemplate parsed;
  if (!bytes || !plat::ParseMenuTemplate(plat::ResourceBytes(bytes, size), &parsed)) return;
  translate_detail::ResetItems(menu, parsed.items);
}

void Reader_TranslateMenuItems(HMENU menu, const CKL_WideString& menu_key,
                               const CKL_WideString& parent_key) {
  const CKL_XMLElement* root = Reader_GetLanguageDocument();
  if (!root || !menu) return;
  translate_detail::TranslateItems(root, menu, menu_key, parent_key, false);
}

void Reader_TranslateModuleMenuItems(const CKL_XMLElement* root, HMENU menu,
                                     const CKL_WideString& menu_key,
                                     const CKL_WideString& parent_key) {
  if (!root || !menu) return;
  translate_detail::TranslateItems(root, menu, menu_key, parent_key, true);
}

void Reader_TranslateMenu(HINSTANCE module, HMENU menu, LPCWSTR id) {
  Reader_ResetMenuTexts(module, menu, id);
  Reader_TranslateMenuNoReset(module, menu, id);
}

void Reader_TranslateMenuNoReset(HINSTANCE, HMENU menu, LPCWSTR id) {
  if (!Reader_GetLanguageDocument()) return;
  Reader_TranslateMenuItems(menu, Reader_ResourceKey(id), {});
}

void Reader_SetMenuModelHooks(Reader_MenuModelSource menu_bar, Reader_MenuModelSource app_menu) {
  translate_detail::Hooks() = {menu_bar, app_menu};
}

void Reader_TranslateMenuModel(const CKL_XMLElement* root, IReader_MenuModel* model, UINT id) {
  if (!model) return;
  translate_detail::TranslateModelItems(root, nullptr, model, translate_detail::Decimal(id), {});
}

void Reader_TranslateMenuBar(UINT id) {
  if (translate_detail::Hooks().menu_bar)
    Reader_TranslateMenuModel(Reader_GetLanguageDocument(), translate_detail::Hooks().menu_bar(),
                              id);
}

void Reader_TranslateAppMenu(UINT id) {
  if (translate_detail::Hooks().app_menu)
    Reader_TranslateMenuModel(Reader_GetLanguageDocument(), translate_detail::Hooks().app_menu(),
                              id);
}
