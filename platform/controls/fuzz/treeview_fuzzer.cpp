// An interpreter of random message scripts against a tree view and a model
// of its items: inserts at every kind of position (under live, deleted and
// made-up parents), deletes, text changes and sorts, with expansion,
// selection, label edits, hit tests, keys, mouse input, scrolling, style
// changes and the clock mixed in. After every step the tree's items, their
// order and texts must match the model, the caret must be a live item and
// every handle the tree answers must be live. It is the libFuzzer target
// plat_treeview_fuzzer and, through PlatTreeViewScript, the property test
// and seed replay of the test suite. The seeds in tests/data/tree_seeds are
// written by hand in the interpreter's terms: a style byte, then per step an
// operation byte, its argument and the bytes that operation reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/system/clock.h"
#include "platform/system/win_time.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/win.h"

namespace plat_tree_script {

constexpr char16_t kParentClass[] = u"TreeScriptParent";

using Script = plat_fuzz::ScriptBytes;

char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

int Compare(const std::u16string& a, const std::u16string& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return Fold(a[i]) < Fold(b[i]) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The items by handle; 0 is the root.
struct Model {
  struct Node {
    uintptr_t parent = 0;
    std::u16string text;
    std::vector<uintptr_t> kids;
  };
  std::unordered_map<uintptr_t, Node> nodes{{0, Node{}}};
  std::vector<uintptr_t> dead;

  size_t Count() const { return nodes.size() - 1; }
  bool Live(uintptr_t h) const { return h && nodes.count(h); }

  void Insert(uintptr_t h, uintptr_t parent, HTREEITEM after, const std::u16string& text) {
    auto& kids = nodes[parent].kids;
    size_t at = kids.size();
    if (after == TVI_FIRST) {
      at = 0;
    } else if (after == TVI_SORT) {
      at = 0;
      while (at < kids.size() && Compare(nodes[kids[at]].text, text) <= 0) ++at;
    } else {
      const auto where = std::find(kids.begin(), kids.end(), reinterpret_cast<uintptr_t>(after));
      if (where != kids.end()) at = static_cast<size_t>(where - kids.begin()) + 1;
    }
    kids.insert(kids.begin() + static_cast<ptrdiff_t>(at), h);
    nodes[h] = Node{parent, text, {}};
  }

  void Delete(uintptr_t h) {
    const std::vector<uintptr_t> kids = nodes[h].kids;
    for (uintptr_t k : kids) Delete(k);
    auto& siblings = nodes[nodes[h].parent].kids;
    siblings.erase(std::find(siblings.begin(), siblings.end(), h));
    nodes.erase(h);
    dead.push_back(h);
  }

  void Sort(uintptr_t parent, bool recurse) {
    auto& kids = nodes[parent].kids;
    std::stable_sort(kids.begin(), kids.end(), [&](uintptr_t a, uintptr_t b) {
      return Compare(nodes[a].text, nodes[b].text) < 0;
    });
    if (recurse)
      for (uintptr_t k : kids) Sort(k, true);
  }

  // Any live item, a deleted one, a made-up one or none.
  uintptr_t Pick(uint8_t b) const {
    const uint8_t kind = b % 8;
    if (kind == 6 && !dead.empty()) return dead[b % dead.size()];
    if (kind == 7) return 0xDEAD0000u + b;
    if (Count() == 0) return 0;
    size_t k = b % Count();
    for (const auto& [h, node] : nodes) {
      if (h && k-- == 0) return h;
    }
    return 0;
  }
};

std::u16string Word(Script& s) {
  static const char16_t kLetters[] = u"abAB ";
  std::u16string w;
  const int n = s.Byte() % 4;
  for (int i = 0; i < n; ++i) w += kLetters[s.Byte() % 5];
  return w;
}

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

HTREEITEM Next(HWND tree, UINT code, uintptr_t h) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, code, static_cast<LPARAM>(h)));
}

std::u16string TextOf(HWND tree, uintptr_t h) {
  char16_t buffer[32] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = reinterpret_cast<HTREEITEM>(h);
  tv.pszText = buffer;
  tv.cchTextMax = 32;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv))) return u"<fail>";
  return buffer;
}

// The tree's children lists against the model's, recursively.
std::string CheckKids(const Model& m, HWND tree, uintptr_t parent) {
  const auto& want = m.nodes.at(parent).kids;
  size_t k = 0;
  for (HTREEITEM i = parent ? Next(tree, TVGN_CHILD, parent) : Next(tree, TVGN_ROOT, 0); i;
       i = Next(tree, TVGN_NEXT, reinterpret_cast<uintptr_t>(i)), ++k) {
    const auto h = reinterpret_cast<uintptr_t>(i);
    if (k >= want.size() || want[k] != h)
      return "child " + std::to_string(k) + " of " + std::to_string(parent) + " differs; ";
    if (TextOf(tree, h) != m.nodes.at(h).text)
      return "text of " + std::to_string(h) + " \"" + Narrow(TextOf(tree, h)) + "\", model \"" +
             Narrow(m.nodes.at(h).text) + "\"; ";
    if (reinterpret_cast<uintptr_t>(Next(tree, TVGN_PARENT, h)) != parent)
      return "parent of " + std::to_string(h) + " differs; ";
    const std::string below = CheckKids(m, tree, h);
    if (!below.empty()) return below;
    if (k > 100'000) return "sibling loop; ";
  }
  if (k != want.size()) return "children of " + std::to_string(parent) + " missing; ";
  return "";
}

std::string Check(const Model& m, HWND tree) {
  const auto count = static_cast<size_t>(SendMessageW(tree, TVM_GETCOUNT, 0, 0));
  if (count != m.Count())
    return "count " + std::to_string(count) + ", model " + std::to_string(m.Count()) + "; ";
  std::string v = CheckKids(m, tree, 0);
  for (UINT code : {TVGN_CARET, TVGN_DROPHILITE, TVGN_FIRSTVISIBLE, TVGN_LASTVISIBLE}) {
    const auto h = reinterpret_cast<uintptr_t>(Next(tree, code, 0));
    if (h && !m.Live(h)) v += "GETNEXTITEM " + std::to_string(code) + " answered a dead item; ";
  }
  const auto caret = reinterpret_cast<uintptr_t>(Next(tree, TVGN_CARET, 0));
  if (caret && !(SendMessageW(tree, TVM_GETITEMSTATE, caret, TVIS_SELECTED) & TVIS_SELECTED))
    v += "caret not selected; ";
  const HWND edit = reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0));
  if (edit && !IsWindow(edit)) v += "dead editor; ";
  return v;
}

void Pointer(POINT pt, UINT buttons, int wheel = 0) {
  plat::LayerInputSink().Pointer(pt, buttons, wheel, false, GetTickCount());
  plat_fuzz::PumpMessages();
}

}  // namespace plat_tree_script

using namespace plat_tree_script;

std::string PlatTreeViewScript(const uint8_t* data, size_t size) {
  plat_fuzz::ScriptSession session(kParentClass, DefWindowProcW);
  plat::RegisterSystemControls();
  Script s{data, size};
  Model m;
  const DWORD style = TVS_HASBUTTONS | TVS_HASLINES | static_cast<DWORD>(s.Byte() & 0x1F) << 2;
  HWND parent = CreateWindowExW(0, kParentClass, u"Script", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
  HWND tree =
      CreateWindowExW(0, u"SysTreeView32", u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 150, 100,
                      parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(5)), nullptr, nullptr);
  SetActiveWindow(parent);
  SetFocus(tree);
  plat_fuzz::PumpMessages();
  static const UINT kKeys[] = {VK_UP,    VK_DOWN,   VK_LEFT,   VK_RIGHT,    VK_PRIOR,    VK_NEXT,
                               VK_HOME,  VK_END,    VK_ADD,    VK_SUBTRACT, VK_MULTIPLY, VK_BACK,
                               VK_SPACE, VK_RETURN, VK_ESCAPE, VK_F2};
  static const DWORD kStyles[] = {TVS_CHECKBOXES,   TVS_NOSCROLL,    TVS_FULLROWSELECT,
                                  TVS_SINGLEEXPAND, TVS_TRACKSELECT, TVS_NOTOOLTIPS,
                                  TVS_INFOTIP,      TVS_EDITLABELS,  TVS_DISABLEDRAGDROP};
  UINT buttons = 0;
  std::string result;
  for (int step = 0; !s.Done() && result.empty() && step < 300; ++step) {
    const uint8_t op = s.Byte() % 14;
    const uint8_t arg = s.Byte();
    switch (op) {
      case 0:
      case 1: {
        const uintptr_t under = (arg & 1) ? 0 : m.Pick(s.Byte());
        const uint8_t where = s.Byte() % 6;
        HTREEITEM after = where == 0   ? TVI_FIRST
                          : where == 1 ? TVI_LAST
                          : where == 2 ? TVI_SORT
                                       : reinterpret_cast<HTREEITEM>(m.Pick(s.Byte()));
        std::u16string text = Word(s);
        TVINSERTSTRUCTW ins{};
        ins.hParent = under ? reinterpret_cast<HTREEITEM>(under) : TVI_ROOT;
        ins.hInsertAfter = after;
        ins.item.mask = TVIF_TEXT;
        ins.item.pszText = text.data();
        const auto h = static_cast<uintptr_t>(
            SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
        const bool ok = under == 0 || m.Live(under);
        if (ok != (h != 0)) {
          result =
              "insert under " + std::to_string(under) + " answered " + std::to_string(h) + "; ";
        } else if (h) {
          if (m.Live(h) || std::count(m.dead.begin(), m.dead.end(), h))
            result = "handle " + std::to_string(h) + " reused; ";
          else
            m.Insert(h, under, after, text);
        }
        break;
      }
      case 2: {
        const uintptr_t h =
            arg % 16 == 0 ? reinterpret_cast<uintptr_t>(TVI_ROOT) : m.Pick(s.Byte());
        const LRESULT answer = SendMessageW(tree, TVM_DELETEITEM, 0, static_cast<LPARAM>(h));
        if (h == reinterpret_cast<uintptr_t>(TVI_ROOT) || h == 0) {
          const std::vector<uintptr_t> roots = m.nodes[0].kids;
          for (uintptr_t k : roots) m.Delete(k);
        } else if (m.Live(h) != (answer != 0)) {
          result = "delete of " + std::to_string(h) + " answered " + std::to_string(answer) + "; ";
        } else if (answer) {
          m.Delete(h);
        }
        break;
      }
      case 3: {
        const uintptr_t h = m.Pick(arg);
        const LRESULT answer =
            SendMessageW(tree, TVM_EXPAND, s.Byte() % 4 | ((arg & 0x80) ? TVE_COLLAPSERESET : 0),
                         static_cast<LPARAM>(h));
        if (answer && !m.Live(h)) result = "expand of a dead item succeeded; ";
        // Collapse-reset deletes the children.
        if (m.Live(h) && (arg & 0x80) && !Next(tree, TVGN_CHILD, h)) {
          const std::vector<uintptr_t> kids = m.nodes[h].kids;
          for (uintptr_t k : kids) m.Delete(k);
        }
        break;
      }
      case 4: {
        const uintptr_t h = m.Pick(arg);
        const UINT code = (s.Byte() & 1) ? TVGN_CARET
                          : (arg & 2)    ? TVGN_DROPHILITE
                                         : TVGN_FIRSTVISIBLE;
        const LRESULT answer = SendMessageW(tree, TVM_SELECTITEM, code, static_cast<LPARAM>(h));
        if (answer && h && !m.Live(h)) result = "selecting a dead item succeeded; ";
        break;
      }
      case 5: {
        const uintptr_t h = m.Pick(arg);
        const HWND edit =
            reinterpret_cast<HWND>(SendMessageW(tree, TVM_EDITLABELW, 0, static_cast<LPARAM>(h)));
        if (edit && !m.Live(h)) result = "editing a dead item; ";
        if (edit) SendMessageW(edit, WM_CHAR, u'a' + s.Byte() % 3, 0);
        if (s.Byte() & 1) SendMessageW(tree, TVM_ENDEDITLABELNOW, s.Byte() & 1, 0);
        break;
      }
      case 6: {
        TVHITTESTINFO hit{};
        hit.pt = {static_cast<int>(arg) - 40, static_cast<int>(s.Byte()) - 40};
        const auto h = static_cast<uintptr_t>(
            SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (h && !m.Live(h)) result = "hit test answered a dead item; ";
        RECT rc{};
        const uintptr_t probe = m.Pick(s.Byte());
        std::copy_n(reinterpret_cast<const char*>(&probe), sizeof probe,
                    reinterpret_cast<char*>(&rc));
        if (SendMessageW(tree, TVM_GETITEMRECT, arg & 1, reinterpret_cast<LPARAM>(&rc)) &&
            !m.Live(probe))
          result = "rectangle of a dead item; ";
        break;
      }
      case 7: {
        HWND focus = GetFocus();
        if (!focus) focus = tree;
        if (arg & 0x80)
          SendMessageW(focus, WM_CHAR, u"abAB +*-"[arg % 8], 0);
        else
          SendMessageW(focus, WM_KEYDOWN, kKeys[arg % std::size(kKeys)], 0);
        break;
      }
      case 8: {
        // The pointer through the input path: moves, presses and releases.
        POINT at{10 + arg % 170, 10 + s.Byte() % 120};
        const uint8_t what = s.Byte() % 4;
        if (what == 1) buttons ^= MK_LBUTTON;
        // A right click on the label editor opens its modal context menu,
        // which nothing in a script would close: the editor goes first.
        if (what == 2 || (buttons & MK_RBUTTON)) SendMessageW(tree, TVM_ENDEDITLABELNOW, TRUE, 0);
        if (what == 2) buttons ^= MK_RBUTTON;
        Pointer(at, buttons, what == 3 ? (arg & 1 ? 120 : -120) : 0);
        break;
      }
      case 9:
        SendMessageW(tree, arg & 1 ? WM_VSCROLL : WM_HSCROLL, s.Byte() % 9, 0);
        break;
      case 10: {
        const uintptr_t h = m.Pick(arg);
        std::u16string text = Word(s);
        TVITEMW tv{};
        tv.mask = TVIF_TEXT | TVIF_STATE;
        tv.hItem = reinterpret_cast<HTREEITEM>(h);
        tv.pszText = text.data();
        tv.state = (s.Byte() & 1) ? TVIS_BOLD | TVIS_CUT : 0;
        tv.stateMask = TVIS_BOLD | TVIS_CUT;
        const LRESULT answer = SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
        if (m.Live(h) != (answer != 0))
          result = "set item answered " + std::to_string(answer) + "; ";
        if (answer) m.nodes[h].text = text;
        break;
      }
      case 11: {
        const uintptr_t h = (arg & 1) ? 0 : m.Pick(s.Byte());
        const LRESULT answer =
            SendMessageW(tree, TVM_SORTCHILDREN, (arg & 2) != 0,
                         h ? static_cast<LPARAM>(h) : reinterpret_cast<LPARAM>(TVI_ROOT));
        if ((h == 0 || m.Live(h)) != (answer != 0)) result = "sort answered wrongly; ";
        if (answer) m.Sort(h, (arg & 2) != 0);
        break;
      }
      case 12:
        SetWindowLongW(
            tree, GWL_STYLE,
            GetWindowLongW(tree, GWL_STYLE) ^ static_cast<LONG>(kStyles[arg % std::size(kStyles)]));
        break;
      case 13:
        session.clock().Advance(arg * 10u);
        plat_fuzz::PumpMessages();
        break;
    }
    plat_fuzz::PumpMessages();
    if (result.empty()) result = Check(m, tree);
    if (!result.empty())
      result = "step " + std::to_string(step) + " op " + std::to_string(op) + ": " + result;
  }
  SendMessageW(tree, TVM_ENDEDITLABELNOW, TRUE, 0);
  if (buttons) Pointer(POINT{20, 20}, 0);
  DestroyWindow(parent);
  plat_fuzz::PumpMessages();
  return result;
}

int PlatTreeViewFuzzOne(const uint8_t* data, size_t size) {
  return plat_fuzz::TrapOnViolation(PlatTreeViewScript(data, size));
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatTreeViewFuzzOne(data, size);
}
#endif
