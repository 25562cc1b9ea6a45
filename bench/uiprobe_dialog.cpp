#include "bench/uiprobe_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "app/chrome/bars/creader_storemessagebox.h"
#include "base/ckl_widestring.h"
#include "bench/uiprobe_answer.h"
#include "dialogs/creader_skinradiobutton.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_wnd.h"
#include "platform/system/win_constants.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace uiprobe_dialog {

constexpr int kDialogStepMissing = 4, kDialogShotFailed = 5;

// Each step verb with the number of words it takes at least and at most.
struct StepForm {
  const char* verb;
  size_t least, most;
};
constexpr StepForm kSteps[] = {
    {"click", 1, 1}, {"rclick", 1, 1}, {"dblclick", 1, 1}, {"clickat", 2, 3}, {"move", 2, 2},
    {"key", 1, 1},   {"type", 1, 1},   {"text", 2, 2},     {"pick", 2, 2},    {"check", 1, 2},
    {"dump", 0, 1},  {"pixel", 3, 3},  {"shot", 1, 1},     {"advance", 1, 1}, {"close", 1, 1},
    {"end", 0, 0},   {"rect", 0, 2},   {"clickitem", 2, 2}};

const StepForm* FormOf(const std::string& verb) {
  for (const StepForm& form : kSteps)
    if (verb == form.verb) return &form;
  return nullptr;
}

bool IsNumber(const std::string& word) {
  if (word.empty()) return false;
  size_t start = word[0] == '-' ? 1 : 0;
  if (start == word.size()) return false;
  for (size_t k = start; k < word.size(); ++k)
    if (word[k] < '0' || word[k] > '9') return false;
  return true;
}

std::u16string Wide(const std::string& text) {
  return std::u16string(CKL_WideString::FromUTF8(text.c_str()));
}

std::string Narrow(const std::u16string& text) {
  return std::string(static_cast<const char*>(CKL_WideString(text.c_str()).UTF8Encode()));
}

std::u16string ClassOf(HWND hwnd) {
  char16_t buffer[64] = {};
  GetClassNameW(hwnd, reinterpret_cast<LPWSTR>(buffer), 64);
  return buffer;
}

std::u16string TextOf(HWND hwnd) {
  char16_t buffer[1024] = {};
  GetWindowTextW(hwnd, reinterpret_cast<LPWSTR>(buffer), 1024);
  return buffer;
}

std::u16string WithoutMnemonic(const std::u16string& text) {
  std::u16string plain;
  for (char16_t c : text)
    if (c != u'&') plain += c;
  return plain;
}

std::vector<HWND> Descendants(HWND root) {
  std::vector<HWND> out;
  EnumChildWindows(
      root,
      [](HWND child, LPARAM param) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out;
}

// How many parents lie between a window and the dialog.
int DepthBelow(HWND dialog, HWND window) {
  int depth = 0;
  for (HWND at = window; at && at != dialog; at = GetParent(at)) ++depth;
  return depth;
}

// The control an ID names among the dialog's descendants, visible ones
// first (pages behind other tabs come last), and of those the one nearest
// the dialog (a control's own child, such as an edit's gutter, yields to a
// dialog control of the same id); a word that is no number is a button's
// text.
HWND FindControl(HWND dialog, const std::string& id) {
  const std::vector<HWND> all = Descendants(dialog);
  const bool number = IsNumber(id);
  const int wanted = number ? std::atoi(id.c_str()) : 0;
  const std::u16string text = Wide(id);
  for (int pass = 0; pass < 2; ++pass) {
    HWND best = nullptr;
    int best_depth = 0;
    for (HWND child : all) {
      if ((IsWindowVisible(child) != FALSE) != (pass == 0)) continue;
      if (number ? GetDlgCtrlID(child) == wanted
                 : ClassOf(child) == u"Button" &&
                       (TextOf(child) == text || WithoutMnemonic(TextOf(child)) == text)) {
        const int depth = DepthBelow(dialog, child);
        if (!best || depth < best_depth) {
          best = child;
          best_depth = depth;
        }
      }
    }
    if (best) return best;
  }
  // The store's message box answers the system box's ids (1, 2, 6, 7 ...)
  // through its own buttons.
  if (number && plat::GetDialogTemplateSource(dialog).id == CReader_StoreMessageBox::kTemplateId)
    if (const int button = CReader_StoreMessageBox::ButtonForAnswer(dialog, wanted))
      return GetDlgItem(dialog, button);
  return nullptr;
}

POINT Centre(HWND control) {
  RECT rect{};
  GetClientRect(control, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::string StepText(const std::vector<std::string>& step) {
  std::string out;
  for (const std::string& word : step) out += (out.empty() ? "" : " ") + word;
  return out;
}

int Fail(const std::vector<std::string>& step, const char* why, int rc = kDialogStepMissing) {
  std::fprintf(stderr, "uiprobe: dialog step \"%s\": %s\n", StepText(step).c_str(), why);
  std::fflush(stdout);
  std::fflush(stderr);
  return rc;
}

// "#N" or an item's text among texts; -1 when none.
int ItemIndex(const std::vector<std::u16string>& texts, const std::string& item) {
  if (item.size() > 1 && item[0] == '#' && IsNumber(item.substr(1))) {
    const int n = std::atoi(item.c_str() + 1);
    return n >= 0 && n < static_cast<int>(texts.size()) ? n : -1;
  }
  const std::u16string wanted = Wide(item);
  for (size_t k = 0; k < texts.size(); ++k)
    if (texts[k] == wanted) return static_cast<int>(k);
  return -1;
}

std::vector<std::u16string> ListTexts(HWND control, bool combo) {
  std::vector<std::u16string> out;
  const LRESULT count = SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  for (LRESULT k = 0; k < count; ++k) {
    const LRESULT length =
        SendMessageW(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(k), 0);
    std::u16string text(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
    SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(k),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    out.push_back(text);
  }
  return out;
}

std::vector<std::u16string> TabTexts(HWND control) {
  std::vector<std::u16string> out;
  const LRESULT count = SendMessageW(control, TCM_GETITEMCOUNT, 0, 0);
  for (LRESULT k = 0; k < count; ++k) {
    char16_t buffer[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 256;
    SendMessageW(control, TCM_GETITEMW, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&item));
    out.push_back(buffer);
  }
  return out;
}

std::u16string ListViewText(HWND control, int index) {
  char16_t buffer[256] = {};
  LVITEMW item{};
  item.iSubItem = 0;
  item.pszText = buffer;
  item.cchTextMax = 256;
  SendMessageW(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&item));
  return buffer;
}

UINT ListViewState(HWND control, int index, UINT mask) {
  return static_cast<UINT>(
      SendMessageW(control, LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
}

struct TreeEntry {
  HTREEITEM item;
  int depth;
  std::u16string text;
  UINT state;
};

HTREEITEM TreeNext(HWND tree, HTREEITEM item, UINT code) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

TreeEntry TreeRead(HWND tree, HTREEITEM item, int depth) {
  char16_t buffer[256] = {};
  TVITEMW data{};
  data.mask = TVIF_TEXT | TVIF_STATE;
  data.hItem = item;
  data.stateMask = 0xFFFFFFFFu;
  data.pszText = buffer;
  data.cchTextMax = 256;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  return TreeEntry{item, depth, buffer, data.state};
}

void TreeWalk(HWND tree, HTREEITEM first, int depth, std::vector<TreeEntry>* out) {
  for (HTREEITEM item = first; item; item = TreeNext(tree, item, TVGN_NEXT)) {
    out->push_back(TreeRead(tree, item, depth));
    TreeWalk(tree, TreeNext(tree, item, TVGN_CHILD), depth + 1, out);
  }
}

// A tree item by its path "a/b/c" of texts (or "#N" per level).
HTREEITEM TreeFind(HWND tree, const std::string& path) {
  HTREEITEM level = TreeNext(tree, nullptr, TVGN_ROOT);
  HTREEITEM found = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    std::vector<std::u16string> texts;
    std::vector<HTREEITEM> items;
    for (HTREEITEM item = level; item; item = TreeNext(tree, item, TVGN_NEXT)) {
      items.push_back(item);
      texts.push_back(TreeRead(tree, item, 0).text);
    }
    const int index = ItemIndex(texts, part);
    if (index < 0) return nullptr;
    found = items[static_cast<size_t>(index)];
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(found));
    level = TreeNext(tree, found, TVGN_CHILD);
    start = end + 1;
  }
  return found;
}

bool IsCheckable(HWND control) {
  if (ClassOf(control) != u"Button") return false;
  const LONG type = GetWindowLongW(control, GWL_STYLE) & 0x0F;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
         type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
}

int CheckedOf(HWND control) {
  if (IsCheckable(control)) return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  if (auto* radio = FwDynamicDowncast<CReader_SkinRadioButton>(FwWnd::FromHandlePermanent(control)))
    return radio->IsChecked() ? 1 : 0;
  return 0;
}

std::string Quoted(const std::u16string& text) { return "\"" + Narrow(text) + "\""; }

void DumpControl(HWND control) {
  const std::u16string cls = ClassOf(control);
  std::printf("ctrl %d %s %s visible=%d enabled=%d checked=%d focused=%d\n", GetDlgCtrlID(control),
              Narrow(cls).c_str(), Quoted(TextOf(control)).c_str(),
              IsWindowVisible(control) ? 1 : 0, IsWindowEnabled(control) ? 1 : 0,
              CheckedOf(control), GetFocus() == control ? 1 : 0);
  if (cls == u"ListBox" || cls == u"ComboBox") {
    const bool combo = cls == u"ComboBox";
    const std::vector<std::u16string> texts = ListTexts(control, combo);
    const LRESULT current = SendMessageW(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
    for (size_t k = 0; k < texts.size(); ++k) {
      const bool selected =
          combo ? current == static_cast<LRESULT>(k)
                : SendMessageW(control, LB_GETSEL, k, 0) > 0 || current == static_cast<LRESULT>(k);
      std::printf("  item %zu %s selected=%d\n", k, Quoted(texts[k]).c_str(), selected ? 1 : 0);
    }
  } else if (cls == u"SysTabControl32") {
    const std::vector<std::u16string> texts = TabTexts(control);
    const LRESULT current = SendMessageW(control, TCM_GETCURSEL, 0, 0);
    for (size_t k = 0; k < texts.size(); ++k)
      std::printf("  tab %zu %s selected=%d\n", k, Quoted(texts[k]).c_str(),
                  current == static_cast<LRESULT>(k) ? 1 : 0);
  } else if (cls == u"SysListView32") {
    const LRESULT count = SendMessageW(control, LVM_GETITEMCOUNT, 0, 0);
    for (int k = 0; k < count; ++k) {
      const UINT state = ListViewState(control, k, LVIS_SELECTED | LVIS_STATEIMAGEMASK);
      std::printf("  item %d %s selected=%d checked=%d\n", k,
                  Quoted(ListViewText(control, k)).c_str(), (state & LVIS_SELECTED) ? 1 : 0,
                  ((state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? 1 : 0);
    }
  } else if (cls == u"SysTreeView32") {
    std::vector<TreeEntry> entries;
    TreeWalk(control, TreeNext(control, nullptr, TVGN_ROOT), 0, &entries);
    for (const TreeEntry& entry : entries)
      std::printf("  item %*s%s selected=%d checked=%d\n", entry.depth * 2, "",
                  Quoted(entry.text).c_str(), (entry.state & TVIS_SELECTED) ? 1 : 0,
                  ((entry.state & TVIS_STATEIMAGEMASK) >> 12) == 2 ? 1 : 0);
  }
}

int Pick(plat::test::UiSession& ui, HWND control, const std::vector<std::string>& step) {
  const std::u16string cls = ClassOf(control);
  const std::string& item = step[2];
  if (cls == u"ListBox" || cls == u"ComboBox") {
    const bool combo = cls == u"ComboBox";
    const int index = ItemIndex(ListTexts(control, combo), item);
    if (index < 0) return Fail(step, "no such item");
    SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(control), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(control), combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
  } else if (cls == u"SysTabControl32") {
    // A tab is picked as the user picks it: a press on it.
    const int index = ItemIndex(TabTexts(control), item);
    if (index < 0) return Fail(step, "no such tab");
    RECT rect{};
    SendMessageW(control, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&rect));
    ui.Click(control, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
  } else if (cls == u"SysListView32") {
    std::vector<std::u16string> texts;
    const LRESULT count = SendMessageW(control, LVM_GETITEMCOUNT, 0, 0);
    for (int k = 0; k < count; ++k) texts.push_back(ListViewText(control, k));
    const int index = ItemIndex(texts, item);
    if (index < 0) return Fail(step, "no such item");
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(control, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&state));
  } else if (cls == u"SysTreeView32") {
    HTREEITEM found = TreeFind(control, item);
    if (!found) return Fail(step, "no such item");
    SendMessageW(control, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(found));
  } else {
    return Fail(step, "the control has no items");
  }
  ui.RunUntilIdle();
  return 0;
}

// The centre of an item's check box: the run of points left of its text
// that the tree itself reports as the state icon; false when it has none.
bool TreeCheckBoxCentre(HWND tree, HTREEITEM item, POINT* centre) {
  RECT text{};
  std::memcpy(&text, &item, sizeof item);
  if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text))) return false;
  const int y = (text.top + text.bottom) / 2;
  int right = -1, left = -1;
  for (int x = text.left - 1; x >= 0; --x) {
    TVHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    const bool on_box = hit.hItem == item && (hit.flags & TVHT_ONITEMSTATEICON);
    if (on_box) {
      if (right < 0) right = x;
      left = x;
    } else if (right >= 0) {
      break;
    }
  }
  if (right < 0) return false;
  *centre = POINT{(left + right) / 2, y};
  return true;
}

int CheckItem(plat::test::UiSession& ui, HWND control, const std::vector<std::string>& step) {
  const std::u16string cls = ClassOf(control);
  if (cls == u"SysListView32") {
    std::vector<std::u16string> texts;
    const LRESULT count = SendMessageW(control, LVM_GETITEMCOUNT, 0, 0);
    for (int k = 0; k < count; ++k) texts.push_back(ListViewText(control, k));
    const int index = ItemIndex(texts, step[2]);
    if (index < 0) return Fail(step, "no such item");
    const bool checked = ((ListViewState(control, index, LVIS_STATEIMAGEMASK) >> 12) == 2);
    LVITEMW state{};
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = (checked ? 1u : 2u) << 12;
    SendMessageW(control, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&state));
  } else if (cls == u"SysTreeView32") {
    // The user's click on the item's check box, so that the dialog hears
    // of it as it would (its click and check-rule handlers run).
    HTREEITEM found = TreeFind(control, step[2]);
    if (!found) return Fail(step, "no such item");
    SendMessageW(control, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(found));
    ui.RunUntilIdle();
    POINT box{};
    if (!TreeCheckBoxCentre(control, found, &box)) return Fail(step, "the item has no check box");
    ui.Click(control, box);
  } else {
    return Fail(step, "the control has no checkable items");
  }
  ui.RunUntilIdle();
  return 0;
}

// "rect ID: L T R B", the control's rectangle (or its tree item's text)
// in the dialog's client coordinates (those of "clickat"); without ID
// "rect: L T R B", the dialog's own window rectangle on the screen.
int PrintRect(HWND dialog, HWND control, const std::vector<std::string>& step) {
  RECT rect{};
  if (control && step.size() > 2) {
    HTREEITEM found = ClassOf(control) == u"SysTreeView32" ? TreeFind(control, step[2]) : nullptr;
    if (!found) return Fail(step, "no such tree item");
    std::memcpy(&rect, &found, sizeof found);
    if (!SendMessageW(control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)))
      return Fail(step, "the item is not shown");
    MapWindowPoints(control, dialog, reinterpret_cast<POINT*>(&rect), 2);
  } else {
    GetWindowRect(control ? control : dialog, &rect);
    if (control) MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  }
  std::printf("rect%s%s: %d %d %d %d\n", control ? " " : "", control ? step[1].c_str() : "",
              static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
              static_cast<int>(rect.bottom));
  return 0;
}

// A click at the centre of a tree item's text, found by its path.
int ClickItem(plat::test::UiSession& ui, HWND control, const std::vector<std::string>& step) {
  if (ClassOf(control) != u"SysTreeView32") return Fail(step, "the control is no tree");
  HTREEITEM found = TreeFind(control, step[2]);
  if (!found) return Fail(step, "no such item");
  ui.RunUntilIdle();
  RECT rect{};
  std::memcpy(&rect, &found, sizeof found);
  if (!SendMessageW(control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)))
    return Fail(step, "the item is not shown");
  ui.Click(control, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
  return 0;
}

}  // namespace uiprobe_dialog

bool UiProbe_ParseDialogScript(const std::vector<std::string>& words, size_t& i,
                               UiProbe_DialogScript* script) {
  using namespace uiprobe_dialog;
  if (i >= words.size()) return false;
  script->match = words[i++];
  script->steps.clear();
  while (i < words.size()) {
    const StepForm* form = FormOf(words[i]);
    if (!form) {
      std::fprintf(stderr, "uiprobe: dialog: unknown step %s\n", words[i].c_str());
      return false;
    }
    std::vector<std::string> step{words[i++]};
    for (size_t n = 0; n < form->most && i < words.size(); ++n) {
      // Optional words end where the next step begins; "dump" and "rect"
      // take only a number.
      const bool optional = n >= form->least;
      const bool number_only = step[0] == "dump" || (step[0] == "rect" && n == 0);
      if (optional && (FormOf(words[i]) || (number_only && !IsNumber(words[i])) ||
                       (step[0] == "clickat" && words[i] != "right")))
        break;
      step.push_back(words[i++]);
    }
    if (step.size() < form->least + 1) {
      std::fprintf(stderr, "uiprobe: dialog: %s needs %zu words\n", step[0].c_str(), form->least);
      return false;
    }
    script->steps.push_back(step);
    if (step[0] == "end" || step[0] == "close") return true;
  }
  std::fprintf(stderr, "uiprobe: dialog: the script has no end or close step\n");
  return false;
}

bool UiProbe_DialogMatches(const std::string& match, HWND window, HWND* target) {
  if (UiProbe_AnswerMatches(match, window)) {
    if (target) *target = window;
    return true;
  }
  for (HWND child : uiprobe_dialog::Descendants(window)) {
    if (uiprobe_dialog::ClassOf(child) != u"#32770" || !UiProbe_AnswerMatches(match, child))
      continue;
    if (target) *target = child;
    return true;
  }
  return false;
}

HWND UiProbe_FindOpenDialog(const std::string& match) {
  struct Search {
    const std::string* match;
    HWND found;
  } search{&match, nullptr};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (!IsWindowVisible(window)) return TRUE;
        HWND target = nullptr;
        if (!UiProbe_DialogMatches(*s->match, window, &target)) return TRUE;
        s->found = target;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int UiProbe_RunDialogScript(plat::test::UiSession& ui, HWND dialog,
                            const UiProbe_DialogScript& script,
                            const UiProbe_DialogKeyParser& parse_key) {
  using namespace uiprobe_dialog;
  ui.RunUntilIdle();
  for (const std::vector<std::string>& step : script.steps) {
    const std::string& verb = step[0];
    if (verb == "end") return 0;
    const bool needs_control = verb == "click" || verb == "rclick" || verb == "dblclick" ||
                               verb == "text" || verb == "pick" || verb == "check" ||
                               verb == "pixel" || verb == "close" || verb == "clickitem" ||
                               ((verb == "dump" || verb == "rect") && step.size() > 1);
    HWND control = needs_control ? FindControl(dialog, step[1]) : nullptr;
    if (needs_control && !control) return Fail(step, "no such control");
    if (verb == "click" || verb == "close") {
      ui.Click(control, Centre(control));
      if (verb == "close") return 0;
    } else if (verb == "rclick") {
      ui.Click(control, Centre(control), VK_RBUTTON);
    } else if (verb == "dblclick") {
      ui.DoubleClick(control, Centre(control));
    } else if (verb == "clickat" || verb == "move") {
      const POINT at{std::atoi(step[1].c_str()), std::atoi(step[2].c_str())};
      if (verb == "move")
        ui.MoveTo(dialog, at);
      else
        ui.Click(dialog, at, step.size() > 3 ? VK_RBUTTON : VK_LBUTTON);
    } else if (verb == "key") {
      UINT vk = 0, modifiers = 0;
      if (!parse_key(step[1], &vk, &modifiers)) return Fail(step, "unknown key");
      ui.Key(vk, modifiers);
    } else if (verb == "type") {
      ui.Type(Wide(step[1]));
    } else if (verb == "text") {
      SetFocus(control);
      if (ClassOf(control) == u"ComboBox")
        SendMessageW(control, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
      else
        SendMessageW(control, EM_SETSEL, 0, -1);
      ui.RunUntilIdle();
      ui.Type(Wide(step[2]));
    } else if (verb == "pick") {
      if (int rc = Pick(ui, control, step)) return rc;
    } else if (verb == "check") {
      if (step.size() > 2) {
        if (int rc = CheckItem(ui, control, step)) return rc;
      } else {
        ui.Click(control, Centre(control));
      }
    } else if (verb == "dump") {
      if (control) {
        DumpControl(control);
        for (HWND child : Descendants(control)) DumpControl(child);
      } else {
        for (HWND child : Descendants(dialog)) DumpControl(child);
      }
    } else if (verb == "pixel") {
      const int x = std::atoi(step[2].c_str()), y = std::atoi(step[3].c_str());
      const COLORREF c = ui.Pixel(control, POINT{x, y});
      std::printf("pixel %s %d %d: %d %d %d\n", step[1].c_str(), x, y, GetRValue(c), GetGValue(c),
                  GetBValue(c));
    } else if (verb == "shot") {
      if (!plat::test::UiSession::SavePng(ui.Capture(dialog, plat::test::UiSession::kWindow),
                                          step[1]))
        return Fail(step, "the picture could not be written", kDialogShotFailed);
    } else if (verb == "advance") {
      ui.Advance(std::strtoull(step[1].c_str(), nullptr, 10));
    } else if (verb == "rect") {
      if (int rc = PrintRect(dialog, control, step)) return rc;
    } else if (verb == "clickitem") {
      if (int rc = ClickItem(ui, control, step)) return rc;
    }
    ui.RunUntilIdle();
  }
  return 0;
}
