// An interpreter of random scripts against a model of a list box: items,
// their data, the selection, the focus item and the anchor, in single,
// multiple and extended selection, sorted or not. Steps are LB_* messages,
// keys and clicks through the input path; after every step the list must
// answer as the model says, and a content stamp seen again must come with
// the items it came with before. It is the libFuzzer target
// plat_controls_list_fuzzer and, through PlatListScript, the property test
// and seed replay of the test suite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/system/clock.h"
#include "platform/system/win_time.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/win.h"

namespace plat_list_script {

constexpr char16_t kParentClass[] = u"ListScriptParent";

using Script = plat_fuzz::ScriptBytes;

char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

int Compare(const std::u16string& a, const std::u16string& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return Fold(a[i]) < Fold(b[i]) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool Prefix(const std::u16string& s, const std::u16string& p) {
  return p.size() <= s.size() && Compare(s.substr(0, p.size()), p) == 0;
}

enum class Mode { kSingle, kMultiple, kExtended };

struct Model {
  Mode mode = Mode::kSingle;
  bool sorted = false;
  std::vector<std::u16string> text;
  std::vector<ULONG_PTR> data;
  std::vector<bool> sel;
  int cur = -1, caret = 0, anchor = 0;

  int Count() const { return static_cast<int>(text.size()); }
  bool Multi() const { return mode != Mode::kSingle; }

  int Insert(int at, const std::u16string& s) {
    if (sorted && at == -2) {
      // Bisection, as the list does: items inserted out of order by
      // position leave the order it finds.
      int lo = 0, hi = Count();
      while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (Compare(s, text[static_cast<size_t>(mid)]) < 0) {
          hi = mid;
        } else {
          lo = mid + 1;
        }
      }
      at = lo;
    } else if (at < 0 || at > Count()) {
      at = Count();
    }
    text.insert(text.begin() + at, s);
    data.insert(data.begin() + at, 0);
    sel.insert(sel.begin() + at, false);
    if (cur >= at) ++cur;
    if (caret >= at && Count() > 1) ++caret;
    if (anchor >= at && Count() > 1) ++anchor;
    return at;
  }
  void Delete(int i) {
    text.erase(text.begin() + i);
    data.erase(data.begin() + i);
    sel.erase(sel.begin() + i);
    if (cur == i)
      cur = -1;
    else if (cur > i)
      --cur;
    if (caret > i || caret >= Count()) caret = std::max(0, caret - 1);
    if (anchor > i || anchor >= Count()) anchor = std::max(0, anchor - 1);
  }
  void Reset() {
    text.clear();
    data.clear();
    sel.clear();
    cur = -1;
    caret = anchor = 0;
  }
  void OnlySelect(int i) {
    for (int k = 0; k < Count(); ++k) sel[static_cast<size_t>(k)] = k == i;
  }
  // The user moved to item i (keys).
  void Move(int i) {
    if (Count() == 0) return;
    i = std::clamp(i, 0, Count() - 1);
    if (mode == Mode::kSingle) cur = i;
    if (mode == Mode::kExtended) {
      OnlySelect(i);
      anchor = i;
    }
    caret = i;
  }
  void Click(int i) {
    if (mode == Mode::kSingle) cur = i;
    if (mode == Mode::kMultiple) sel[static_cast<size_t>(i)] = !sel[static_cast<size_t>(i)];
    if (mode == Mode::kExtended) {
      OnlySelect(i);
      anchor = i;
    }
    caret = i;
  }
};

std::u16string Word(Script& s) {
  static const char16_t kLetters[] = u"abcAB";
  std::u16string w;
  const int n = 1 + s.Byte() % 3;
  for (int i = 0; i < n; ++i) w += kLetters[s.Byte() % 5];
  return w;
}

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

std::string Check(const Model& m, HWND list) {
  std::string v;
  char line[200];
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  if (count != m.Count()) {
    std::snprintf(line, sizeof line, "count %ld, model %d; ", static_cast<long>(count), m.Count());
    return line;
  }
  for (int i = 0; i < m.Count(); ++i) {
    char16_t buffer[16] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    const auto data =
        static_cast<ULONG_PTR>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    const bool selected = SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
    const bool model_sel =
        m.Multi() ? static_cast<bool>(m.sel[static_cast<size_t>(i)]) : i == m.cur;
    if (buffer != m.text[static_cast<size_t>(i)] || data != m.data[static_cast<size_t>(i)] ||
        selected != model_sel) {
      std::snprintf(line, sizeof line, "item %d: \"%s\" data %lu sel %d, model \"%s\" %lu %d; ", i,
                    Narrow(buffer).c_str(), static_cast<unsigned long>(data), selected,
                    Narrow(m.text[static_cast<size_t>(i)]).c_str(),
                    static_cast<unsigned long>(m.data[static_cast<size_t>(i)]), model_sel);
      v += line;
    }
  }
  const LRESULT cur = SendMessageW(list, LB_GETCURSEL, 0, 0);
  const LRESULT want = m.Multi() ? (m.Count() ? m.caret : LB_ERR) : (m.cur >= 0 ? m.cur : LB_ERR);
  if (cur != want) {
    std::snprintf(line, sizeof line, "cursel %ld, model %ld; ", static_cast<long>(cur),
                  static_cast<long>(want));
    v += line;
  }
  if (m.Count()) {
    const LRESULT caret = SendMessageW(list, LB_GETCARETINDEX, 0, 0);
    if (caret != m.caret) {
      std::snprintf(line, sizeof line, "caret %ld, model %d; ", static_cast<long>(caret), m.caret);
      v += line;
    }
    const LRESULT anchor = SendMessageW(list, LB_GETANCHORINDEX, 0, 0);
    if (m.mode == Mode::kExtended && anchor != m.anchor) {
      std::snprintf(line, sizeof line, "anchor %ld, model %d; ", static_cast<long>(anchor),
                    m.anchor);
      v += line;
    }
  }
  if (GetCapture()) v += "capture left behind; ";
  return v;
}

// What each content stamp seen stood for: a stamp seen again means the
// list holds what it held then, so that a caller may skip reading it back.
using Stamps = std::map<uint64_t, std::pair<std::vector<std::u16string>, std::vector<ULONG_PTR>>>;

std::string CheckStamp(const Model& m, HWND list, Stamps& seen) {
  const uint64_t stamp = plat::ListContentStamp(list);
  if (!stamp) return "no content stamp; ";
  const auto [at, fresh] = seen.try_emplace(stamp, m.text, m.data);
  if (!fresh && (at->second.first != m.text || at->second.second != m.data))
    return "stamp " + std::to_string(stamp) + " seen again with other items; ";
  return {};
}

void Pointer(POINT pt, bool down) {
  plat::LayerInputSink().Pointer(pt, down ? MK_LBUTTON : 0, 0, false, GetTickCount());
  plat_fuzz::PumpMessages();
}

}  // namespace plat_list_script

using namespace plat_list_script;

std::string PlatListScript(const uint8_t* data, size_t size) {
  plat_fuzz::ScriptSession session(kParentClass, DefWindowProcW);
  plat::RegisterSystemControls();
  Script s{data, size};
  Model m;
  const uint8_t setup = s.Byte();
  m.mode = static_cast<Mode>(setup % 3);
  m.sorted = (setup & 4) != 0;
  const DWORD mode_style = m.mode == Mode::kMultiple   ? LBS_MULTIPLESEL
                           : m.mode == Mode::kExtended ? LBS_EXTENDEDSEL
                                                       : 0;
  HWND parent = CreateWindowExW(0, kParentClass, u"Script", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
  HWND list = CreateWindowExW(0, u"ListBox", u"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY |
                                  LBS_NOINTEGRALHEIGHT | mode_style | (m.sorted ? LBS_SORT : 0),
                              10, 10, 150, 100, parent,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(5)), nullptr, nullptr);
  plat_fuzz::PumpMessages();
  Stamps stamps;
  std::string result;
  for (int step = 0; !s.Done() && result.empty(); ++step) {
    const uint8_t op = s.Byte() % 13;
    const uint8_t arg = s.Byte();
    const int n = m.Count();
    LRESULT answer = 0, expected = 0;
    bool compare = false;
    switch (op) {
      case 0: {
        const std::u16string w = Word(s);
        answer = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
        expected = m.Insert(m.sorted ? -2 : -1, w);
        compare = true;
        break;
      }
      case 1: {
        const std::u16string w = Word(s);
        const int at = arg % (n + 2) - 1;  // -1 appends
        answer = SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(at),
                              reinterpret_cast<LPARAM>(w.c_str()));
        expected = m.Insert(at, w);
        compare = true;
        break;
      }
      case 2: {
        const int i = arg % (n + 1);
        answer = SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
        if (i < n) {
          m.Delete(i);
          expected = m.Count();
        } else {
          expected = LB_ERR;
        }
        compare = true;
        break;
      }
      case 3:
        if (arg % 8 == 0) {
          SendMessageW(list, LB_RESETCONTENT, 0, 0);
          m.Reset();
        }
        break;
      case 4:
        if (n) {
          const int i = arg % n;
          const ULONG_PTR value = 1000u + s.Byte();
          SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(value));
          m.data[static_cast<size_t>(i)] = value;
        }
        break;
      case 5: {
        const int i = arg % (n + 1) - 1;
        answer = SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        if (m.Multi()) {
          expected = LB_ERR;
        } else if (i == -1) {
          m.cur = -1;
          expected = LB_ERR;
        } else {
          m.cur = m.caret = i;
          expected = i;
        }
        compare = true;
        break;
      }
      case 6: {
        const int i = arg % (n + 1) - 1;
        const bool on = (arg & 0x80) != 0;
        answer = SendMessageW(list, LB_SETSEL, on, i);
        if (!m.Multi()) {
          expected = LB_ERR;
        } else if (i == -1) {
          for (int k = 0; k < n; ++k) m.sel[static_cast<size_t>(k)] = on;
        } else {
          m.sel[static_cast<size_t>(i)] = on;
          if (on) m.caret = m.anchor = i;
        }
        compare = true;
        break;
      }
      case 7: {
        const int first = arg % (n + 1), last = s.Byte() % (n + 1);
        SendMessageW(list, LB_SELITEMRANGEEX, static_cast<WPARAM>(first), last);
        if (m.Multi()) {
          for (int k = std::min(first, last); k <= std::min(std::max(first, last), n - 1); ++k) {
            m.sel[static_cast<size_t>(k)] = first <= last;
          }
        }
        break;
      }
      case 8:
        if (n) {
          const int i = arg % n;
          if (arg & 1) {
            SendMessageW(list, LB_SETANCHORINDEX, static_cast<WPARAM>(i), 0);
            m.anchor = i;
          } else {
            SendMessageW(list, LB_SETCARETINDEX, static_cast<WPARAM>(i), 0);
            m.caret = i;
          }
        }
        break;
      case 9: {
        static const UINT kKeys[] = {VK_DOWN, VK_UP, VK_HOME, VK_END};
        const UINT vk = kKeys[arg % 4];
        SendMessageW(list, WM_KEYDOWN, vk, 0);
        if (n) {
          const int target = vk == VK_DOWN   ? m.caret + 1
                             : vk == VK_UP   ? m.caret - 1
                             : vk == VK_HOME ? 0
                                             : n - 1;
          m.Move(target);
        }
        break;
      }
      case 10: {
        if (!n) break;
        const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
        const int i = std::min(n - 1, top + arg % 5);
        RECT r{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        Pointer(p, false);
        Pointer(p, true);
        Pointer(p, false);
        session.clock().Advance(1000);  // no double clicks
        m.Click(i);
        break;
      }
      case 11: {
        const std::u16string w = Word(s).substr(0, 1 + arg % 2);
        const int start = arg % (n + 1) - 1;
        answer = SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(start),
                              reinterpret_cast<LPARAM>(w.c_str()));
        expected = LB_ERR;
        for (int k = 1; k <= n; ++k) {
          const int i = (start + k) % n;
          if (Prefix(m.text[static_cast<size_t>(i)], w)) {
            expected = i;
            break;
          }
        }
        compare = true;
        break;
      }
      case 12:
        SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
        if (n && m.mode == Mode::kMultiple)
          m.sel[static_cast<size_t>(m.caret)] = !m.sel[static_cast<size_t>(m.caret)];
        if (n && m.mode == Mode::kExtended) {
          m.OnlySelect(m.caret);
          m.anchor = m.caret;
        }
        break;
    }
    if (compare && answer != expected) {
      result = "op " + std::to_string(op) + " answered " + std::to_string(answer) + ", model " +
               std::to_string(expected) + "; ";
    }
    result += Check(m, list);
    result += CheckStamp(m, list, stamps);
    if (!result.empty()) result = "step " + std::to_string(step) + ": " + result;
  }
  DestroyWindow(parent);
  plat_fuzz::PumpMessages();
  return result;
}

int PlatListFuzzOne(const uint8_t* data, size_t size) {
  return plat_fuzz::TrapOnViolation(PlatListScript(data, size));
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatListFuzzOne(data, size);
}
#endif
