// The dialog template check: every template of a module created hidden and
// looked over for the faults a translator or a layout change brings in.
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win.h"

namespace plat::test {
namespace {

struct Named {
  bool is_id = true;
  uint32_t id = 0;
  std::u16string name;
};

BOOL CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
  auto* out = reinterpret_cast<std::vector<Named>*>(param);
  if (IS_INTRESOURCE(name)) {
    out->push_back({true, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)), {}});
  } else {
    out->push_back({false, 0, name});
  }
  return TRUE;
}

std::string NarrowLabel(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

INT_PTR Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

LPCWSTR OrdinalClass(uint16_t ordinal) {
  static const char16_t* const kNames[] = {u"Button",  u"Edit",      u"Static",
                                           u"ListBox", u"ScrollBar", u"ComboBox"};
  return ordinal >= 0x80 && ordinal <= 0x85 ? kNames[ordinal - 0x80] : nullptr;
}

std::u16string ClassOf(const DialogItem& item) {
  if (!item.window_class.is_ordinal) return item.window_class.text;
  LPCWSTR name = OrdinalClass(item.window_class.ordinal);
  return name ? name : u"";
}

bool ClassExists(HMODULE module, const std::u16string& name) {
  if (name.empty()) return false;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  return GetClassInfoExW(module, name.c_str(), &wc) || GetClassInfoExW(nullptr, name.c_str(), &wc);
}

// The mnemonic of a label, lower-cased; 0 without one ("&&" is a plain &).
char16_t MnemonicOf(const std::u16string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    const char16_t c = text[i + 1];
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
  }
  return 0;
}

// Whether a control's text fits the room its kind gives it.
bool TextFits(HWND control, const std::u16string& cls, DWORD style, const std::u16string& text) {
  RECT client{};
  GetClientRect(control, &client);
  int room = client.right;
  bool wraps = false;
  if (cls == u"Button") {
    const DWORD kind = style & BS_TYPEMASK;
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
        kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
      room -= 13 + 4;  // the box or dot and its gap
    } else if (kind == BS_GROUPBOX) {
      room -= 2 * 8;  // the frame's corners around the caption
    } else if (kind == BS_OWNERDRAW) {
      return true;
    }
    wraps = (style & BS_MULTILINE) != 0;
  } else if (cls == u"Static") {
    const DWORD kind = style & SS_TYPEMASK;
    if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_SIMPLE &&
        kind != SS_LEFTNOWORDWRAP) {
      return true;
    }
    if (style & SS_ELLIPSISMASK) return true;
    wraps = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
  } else {
    return true;
  }
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT r{0, 0, room, 0};
  DrawTextW(dc, text.c_str(), -1, &r,
            DT_CALCRECT | DT_EXPANDTABS | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return r.right <= room && r.bottom <= client.bottom;
}

// A copy of the template's bytes that creates hidden and survives a
// missing class, so the other findings of that dialog are still reported.
std::vector<uint8_t> HiddenCopy(const uint8_t* bytes, size_t size, bool extended) {
  std::vector<uint8_t> copy(bytes, bytes + size);
  copy.resize(size + 8, 0);  // parsing never needs it; keeps reads inside
  const size_t at = extended ? 12 : 0;
  DWORD style = 0;
  std::memcpy(&style, copy.data() + at, sizeof style);
  style = (style & ~static_cast<DWORD>(WS_VISIBLE)) | DS_NOFAILCREATE;
  std::memcpy(copy.data() + at, &style, sizeof style);
  return copy;
}

void CheckOne(HMODULE module, const Named& name, std::ostringstream& out) {
  const std::string label = name.is_id ? std::to_string(name.id) : NarrowLabel(name.name);
  LPCWSTR rname = name.is_id ? static_cast<LPCWSTR>(MAKEINTRESOURCEW(static_cast<WORD>(name.id)))
                             : name.name.c_str();
  HRSRC found = FindResourceW(module, rname, RT_DIALOG);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const auto* bytes = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
  const size_t size = found ? SizeofResource(module, found) : 0;
  DialogTemplate t;
  if (!bytes || !ParseDialogTemplate(ResourceBytes(bytes, size), &t)) {
    out << label << ": the template does not parse\n";
    return;
  }
  for (const DialogItem& item : t.items) {
    const std::u16string cls = ClassOf(item);
    if (!ClassExists(module, cls)) {
      out << label << ": control " << static_cast<int16_t>(item.id) << " has class \""
          << (cls.empty() ? "#" + std::to_string(item.window_class.ordinal) : NarrowLabel(cls))
          << "\", which does not exist\n";
    }
  }
  const std::vector<uint8_t> copy = HiddenCopy(bytes, size, t.extended);
  if (name.is_id) SetDialogTemplateSource(module, name.id);
  // A child template (the additions below a file dialog's own controls)
  // exists only inside a parent: a hidden one stands in.
  HWND host = (t.style & WS_CHILD) ? CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 800, 600,
                                                     nullptr, nullptr, nullptr, nullptr)
                                   : nullptr;
  HWND dialog = CreateDialogIndirectParamW(
      module, reinterpret_cast<const DLGTEMPLATE*>(copy.data()), host, Quiet, 0);
  if (!dialog) {
    out << label << ": the dialog cannot be created\n";
    if (host) DestroyWindow(host);
    return;
  }
  RECT client{};
  GetClientRect(dialog, &client);
  std::map<uint32_t, int> ids;
  std::map<char16_t, int> mnemonics;
  // Controls stand in template order; items of a missing class made none.
  HWND next = GetWindow(dialog, GW_CHILD);
  for (const DialogItem& item : t.items) {
    const int shown_id = static_cast<int16_t>(item.id);
    const uint32_t id = item.id & 0xFFFF;
    if (id != 0xFFFF && ++ids[id] == 2)
      out << label << ": control id " << shown_id << " used twice\n";
    if (!ClassExists(module, ClassOf(item))) continue;
    HWND control = next;
    if (next) next = GetWindow(next, GW_HWNDNEXT);
    if (!control) continue;
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    if (r.left < client.left || r.top < client.top || r.right > client.right ||
        r.bottom > client.bottom) {
      out << label << ": control " << shown_id << " lies outside the client area\n";
    }
    if (item.title.is_ordinal || item.title.text.empty()) continue;
    const std::u16string cls = ClassOf(item);
    if (!TextFits(control, cls, item.style, item.title.text)) {
      out << label << ": the text of control " << shown_id << " (\"" << NarrowLabel(item.title.text)
          << "\") is wider than the control\n";
    }
    const bool prefixed = !(cls == u"Static" && (item.style & SS_NOPREFIX));
    const char16_t m = prefixed ? MnemonicOf(item.title.text) : 0;
    if (m && ++mnemonics[m] == 2) {
      out << label << ": mnemonic '" << NarrowLabel(std::u16string(1, m)) << "' used twice\n";
    }
  }
  DestroyWindow(dialog);
  if (host) DestroyWindow(host);
}

}  // namespace

std::string CheckDialogTemplates(HMODULE module) {
  RegisterSystemControls();
  std::vector<Named> names;
  EnumResourceNamesW(module, RT_DIALOG, CollectName, reinterpret_cast<LONG_PTR>(&names));
  std::ostringstream out;
  for (const Named& n : names) CheckOne(module, n, out);
  return out.str();
}

}  // namespace plat::test
