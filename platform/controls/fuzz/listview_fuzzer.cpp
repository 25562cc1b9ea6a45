// An interpreter of random scripts against a list view with its header:
// columns and rows inserted and deleted at any index, sub-items beyond the
// columns, states on every row, finds, sorts with comparisons that
// misbehave (or change the rows), hit tests, label edits, clicks and keys,
// and a parent that forbids changes or deletes rows from its
// notifications. After every step the control's answers must agree with
// each other. It is the libFuzzer target plat_listview_fuzzer and, through
// PlatListViewScript, the property test and seed replay of the test suite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/clock.h"
#include "platform/system/win_time.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/win.h"

namespace plat_listview_script {

constexpr char16_t kParentClass[] = u"ListViewScriptParent";
constexpr int kListId = 77;

using Script = plat_fuzz::ScriptBytes;

// What the parent answers, set by the script.
struct ParentAnswers {
  bool forbid_changing = false;
  int delete_on_changed = 0;  // rows the parent still deletes from LVN_ITEMCHANGED
  int delete_columns = 0;     // columns it still deletes from HDN_ITEMCHANGINGW
  LRESULT delete_all = FALSE;
  bool accept_label = true;
  int compare_mode = 0;  // 0 by value, 1 random, 2 always 1, 3 deletes a row while sorting
  uint32_t random = 1;
  HWND list = nullptr;
};
ParentAnswers& Answers() {
  static ParentAnswers a;
  return a;
}

uint32_t NextRandom() {
  uint32_t& x = Answers().random;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NOTIFY) return DefWindowProcW(hwnd, message, wParam, lParam);
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  ParentAnswers& a = Answers();
  switch (hdr->code) {
    case LVN_ITEMCHANGING:
      return a.forbid_changing;
    case LVN_ITEMCHANGED:
      if (a.delete_on_changed > 0 && a.list) {
        --a.delete_on_changed;
        SendMessageW(a.list, LVM_DELETEITEM, 0, 0);
      }
      return 0;
    case LVN_DELETEALLITEMS:
      return a.delete_all;
    case HDN_ITEMCHANGINGW:
      if (a.delete_columns > 0 && a.list) {
        --a.delete_columns;
        SendMessageW(a.list, LVM_DELETECOLUMN, 0, 0);
      }
      return 0;
    case LVN_ENDLABELEDITW:
      return a.accept_label;
    case LVN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
      if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
        const char16_t text[] = u"callback text";
        const int n = std::min(info->item.cchTextMax - 1, 13);
        std::copy_n(text, n, info->item.pszText);
        info->item.pszText[n] = 0;
      }
      if (info->item.mask & LVIF_IMAGE) info->item.iImage = static_cast<int>(NextRandom() % 3);
      return 0;
    }
  }
  return 0;
}

int Compare(LPARAM a, LPARAM b, LPARAM) {
  ParentAnswers& s = Answers();
  switch (s.compare_mode) {
    case 0:
      return a < b ? -1 : a > b ? 1 : 0;
    case 1:
      return static_cast<int>(NextRandom() % 3) - 1;
    case 2:
      return 1;
    default:
      if (s.list && NextRandom() % 4 == 0) SendMessageW(s.list, LVM_DELETEITEM, 0, 0);
      return a < b ? -1 : 1;
  }
}

std::u16string Word(Script& s) {
  std::u16string w;
  const int n = s.Byte() % 6;
  for (int i = 0; i < n; ++i) w.push_back(static_cast<char16_t>(u'a' + s.Byte() % 4));
  return w;
}

// The answers that must agree whatever the script did.
std::string Check(HWND list, bool single) {
  std::string v;
  char line[160];
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  int walked = 0;
  for (int k = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_ALL));
       k >= 0 && walked <= count; k = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, k, 0)))
    ++walked;
  if (walked != count) {
    std::snprintf(line, sizeof line, "walk %d of %d rows; ", walked, count);
    v += line;
  }
  int selected = 0, focused = 0;
  for (int k = 0; k < count; ++k) {
    const auto state = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, k, 0xFFFF));
    if (state & LVIS_SELECTED) ++selected;
    if (state & LVIS_FOCUSED) ++focused;
  }
  if (selected != SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)) v += "selected count; ";
  if (focused > 1) v += "focus on several rows; ";
  if (single && selected > 1) v += "several rows selected in single selection; ";
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  if (columns > 0 &&
      !SendMessageW(list, LVM_GETCOLUMNW, columns - 1, reinterpret_cast<LPARAM>(&column)))
    v += "last column missing; ";
  if (SendMessageW(list, LVM_GETCOLUMNW, columns, reinterpret_cast<LPARAM>(&column)))
    v += "more columns than header items; ";
  const int mark = static_cast<int>(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0));
  if (mark < -1 || mark >= std::max(count, 1)) v += "selection mark out of range; ";
  return v;
}

void Pointer(HWND list, POINT client, UINT buttons) {
  POINT pt = client;
  ClientToScreen(list, &pt);
  plat::LayerInputSink().Pointer(pt, buttons, 0, false, GetTickCount());
  plat_fuzz::PumpMessages();
}

void Key(UINT vk, bool down, const std::u16string& text = u"") {
  plat::LayerInputSink().Key(vk, 0, false, down, false, text, GetTickCount());
  plat_fuzz::PumpMessages();
}

}  // namespace plat_listview_script

using namespace plat_listview_script;

std::string PlatListViewScript(const uint8_t* data, size_t size) {
  plat_fuzz::ScriptSession session(kParentClass, ParentProc);
  plat::RegisterSystemControls();
  Answers() = ParentAnswers{};
  Script s{data, size};
  const uint8_t setup = s.Byte();
  const bool single = setup & 1;
  const DWORD style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS |
                      (single ? LVS_SINGLESEL : 0) | ((setup & 2) ? LVS_SORTASCENDING : 0) |
                      ((setup & 4) ? LVS_NOSORTHEADER : 0) | ((setup & 8) ? LVS_OWNERDRAWFIXED : 0);
  HWND parent = CreateWindowExW(0, kParentClass, u"Script", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
  HWND list =
      CreateWindowExW(0, u"SysListView32", u"", style, 10, 10, 300, 200, parent,
                      reinterpret_cast<HMENU>(static_cast<intptr_t>(kListId)), nullptr, nullptr);
  Answers().list = list;
  HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32, 2, 1);
  ImageList_SetImageCount(small, 2);
  if (setup & 16)
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
  else
    ImageList_Destroy(small);
  plat_fuzz::PumpMessages();
  std::string result;
  for (int step = 0; !s.Done() && result.empty() && IsWindow(list); ++step) {
    // Inserts weigh more, so that scripts build rows to work on.
    uint8_t op = s.Byte() % 25;
    if (op >= 22) op = 2;
    const int arg = static_cast<int>(s.Byte());
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const int index = arg % (count + 3) - 1;  // -1 ... count + 1
    switch (op) {
      case 0: {
        std::u16string text = Word(s);
        LVCOLUMNW c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        c.pszText = text.data();
        c.cx = s.Byte() - 20;
        c.fmt = arg % 3;
        SendMessageW(list, LVM_INSERTCOLUMNW, arg % 6, reinterpret_cast<LPARAM>(&c));
        break;
      }
      case 1:
        SendMessageW(list, LVM_DELETECOLUMN, arg % 6 - 1, 0);
        break;
      case 2: {
        std::u16string text = Word(s);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE | LVIF_IMAGE;
        item.iItem = index;
        item.pszText = (arg & 64) ? LPSTR_TEXTCALLBACKW : text.data();
        item.lParam = s.Byte();
        item.state = s.Byte();
        item.stateMask = 0xFFFF;
        item.iImage = (arg & 32) ? I_IMAGECALLBACK : arg % 3;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        break;
      }
      case 3:
        SendMessageW(list, LVM_DELETEITEM, index, 0);
        break;
      case 4:
        Answers().delete_all = arg & 1;
        if (arg % 8 == 0) SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
        break;
      case 5: {
        std::u16string text = Word(s);
        LVITEMW item{};
        item.iSubItem = s.Byte() % 8;
        item.pszText = text.data();
        SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
        break;
      }
      case 6: {
        LVITEMW item{};
        item.state = s.Byte() | (static_cast<UINT>(s.Byte() & 0x3F) << 8);
        item.stateMask = s.Byte() | 0x0F00 | ((arg & 1) ? 0xF000 : 0);
        SendMessageW(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
        break;
      }
      case 7: {
        std::u16string text = Word(s);
        LVFINDINFOW find{};
        find.flags = (arg & 1) ? LVFI_PARAM : LVFI_STRING;
        if (arg & 2) find.flags |= LVFI_PARTIAL;
        if (arg & 4) find.flags |= LVFI_WRAP;
        find.psz = text.c_str();
        find.lParam = s.Byte();
        const int found = static_cast<int>(
            SendMessageW(list, LVM_FINDITEMW, index, reinterpret_cast<LPARAM>(&find)));
        if (found >= 0 && (arg & 1)) {
          LVITEMW item{};
          item.mask = LVIF_PARAM;
          item.iItem = found;
          SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
          if (item.lParam != find.lParam) result = "find by item data found another row; ";
        }
        if (found < -1 || found >= std::max(count, 1)) result = "find out of range; ";
        break;
      }
      case 8:
        Answers().compare_mode = arg % 4;
        SendMessageW(list, (arg & 4) ? LVM_SORTITEMSEX : LVM_SORTITEMS, 0,
                     reinterpret_cast<LPARAM>(&Compare));
        break;
      case 9: {
        LVHITTESTINFO hit{};
        hit.pt = POINT{static_cast<int>(s.Byte()) * 2 - 60, static_cast<int>(s.Byte()) - 30};
        const int found = static_cast<int>(SendMessageW(
            list, (arg & 1) ? LVM_SUBITEMHITTEST : LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (found < -1 || found >= std::max(count, 1)) result = "hit test out of range; ";
        break;
      }
      case 10: {
        RECT rc{arg % 5, s.Byte() % 8 - 1, 0, 0};
        SendMessageW(list, (arg & 8) ? LVM_GETSUBITEMRECT : LVM_GETITEMRECT, index,
                     reinterpret_cast<LPARAM>(&rc));
        break;
      }
      case 11: {
        Answers().accept_label = arg & 1;
        HWND edit = reinterpret_cast<HWND>(SendMessageW(list, LVM_EDITLABELW, index, 0));
        if (edit && (arg & 2)) {
          Key('A', true, u"a");
          Key('A', false);
        }
        if (edit && (arg & 4)) Key((arg & 8) ? VK_ESCAPE : VK_RETURN, true);
        if (arg & 16) SendMessageW(list, LVM_EDITLABELW, static_cast<WPARAM>(-1), 0);
        break;
      }
      case 12: {
        const POINT pt{static_cast<int>(s.Byte()), static_cast<int>(s.Byte())};
        const UINT button = (arg & 1) ? MK_RBUTTON : MK_LBUTTON;
        // A right click on the label editor opens its context menu, a
        // modal loop no one here would answer.
        if (button == MK_RBUTTON) SendMessageW(list, LVM_EDITLABELW, static_cast<WPARAM>(-1), 0);
        if (arg & 2) Key(VK_CONTROL, true);
        if (arg & 4) Key(VK_SHIFT, true);
        Pointer(list, pt, 0);
        Pointer(list, pt, button);
        if (arg & 8) Pointer(list, POINT{pt.x + 20, pt.y + 15}, button);  // a drag
        Pointer(list, pt, 0);
        if (arg & 2) Key(VK_CONTROL, false);
        if (arg & 4) Key(VK_SHIFT, false);
        break;
      }
      case 13: {
        static const UINT kKeys[] = {VK_UP,   VK_DOWN,  VK_HOME,   VK_END,  VK_PRIOR,
                                     VK_NEXT, VK_SPACE, VK_RETURN, VK_LEFT, VK_RIGHT,
                                     VK_F2,   'A',      'B'};
        SetFocus(list);
        const UINT vk = kKeys[arg % 13];
        const std::u16string text = vk == 'A'        ? u"a"
                                    : vk == 'B'      ? u"b"
                                    : vk == VK_SPACE ? u" "
                                                     : u"";
        if (s.Byte() & 1) Key(VK_SHIFT, true);
        Key(vk, true, text);
        Key(vk, false);
        Key(VK_SHIFT, false);
        session.clock().Advance(static_cast<uint64_t>(s.Byte()) * 10);
        break;
      }
      case 14:
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                     static_cast<LPARAM>(s.Byte()) | ((arg & 1) ? LVS_EX_DOUBLEBUFFER : 0));
        break;
      case 15:
        SendMessageW(list, LVM_SETCOLUMNWIDTH, arg % 5 - 1,
                     (arg & 8)    ? LVSCW_AUTOSIZE_USEHEADER
                     : (arg & 16) ? LVSCW_AUTOSIZE
                                  : s.Byte());
        break;
      case 16:
        if (arg & 1)
          SendMessageW(list, LVM_ENSUREVISIBLE, index, arg & 2);
        else
          SendMessageW(list, LVM_SCROLL, static_cast<int>(s.Byte()) - 128,
                       static_cast<int>(s.Byte()) - 128);
        break;
      case 17: {
        const int next = static_cast<int>(
            SendMessageW(list, LVM_GETNEXTITEM, index, s.Byte() | (s.Byte() << 8)));
        if (next < -1 || next >= std::max(count, 1)) result = "next item out of range; ";
        break;
      }
      case 18:
        Answers().forbid_changing = arg & 1;
        Answers().delete_on_changed = (arg & 2) ? 2 : 0;
        Answers().delete_columns = (arg & 4) ? 1 : 0;
        break;
      case 19: {
        // Styles that may change under a running control.
        LONG current = GetWindowLongW(list, GWL_STYLE);
        current ^= (arg & 1) ? LVS_NOCOLUMNHEADER : 0;
        current ^= (arg & 2) ? LVS_NOSORTHEADER : 0;
        if (arg & 4) current = (current & ~LVS_TYPEMASK) | (arg >> 3) % 4;
        SetWindowLongW(list, GWL_STYLE, current);
        break;
      }
      case 20: {
        UpdateWindow(list);
        HDC screen = GetDC(list);
        HDC mem = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, 300, 200);
        HGDIOBJ old = SelectObject(mem, bmp);
        SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), 0);
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(list, screen);
        break;
      }
      case 21: {
        WCHAR buffer[4];
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
        item.iItem = index;
        item.iSubItem = s.Byte() % 8 - 1;
        item.pszText = buffer;
        item.cchTextMax = arg % 5;
        item.stateMask = 0xFFFF;
        SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        SendMessageW(list, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
        break;
      }
    }
    plat_fuzz::PumpMessages();
    if (result.empty() && IsWindow(list)) result = Check(list, single);
    if (!result.empty())
      result = "step " + std::to_string(step) + " op " + std::to_string(op) + ": " + result;
  }
  if (GetCapture()) ReleaseCapture();
  Answers().list = nullptr;
  DestroyWindow(parent);
  plat_fuzz::PumpMessages();
  return result;
}

int PlatListViewFuzzOne(const uint8_t* data, size_t size) {
  return plat_fuzz::TrapOnViolation(PlatListViewScript(data, size));
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatListViewFuzzOne(data, size);
}
#endif
