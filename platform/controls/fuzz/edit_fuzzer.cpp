// An interpreter of random scripts against a model of an edit control's
// text and selection, single- or multi-line (wrapped or not): EM_SETSEL,
// EM_REPLACESEL, WM_SETTEXT, typed characters, Backspace, Delete, arrows,
// Home and End, copy and paste, clicks; texts with CR, LF, lone surrogates
// and very long lines. After every step the text and selection must be the
// model's and the line index must tile the text. It is the libFuzzer
// target plat_controls_edit_fuzzer and, through PlatEditScript, the
// property test and seed replay of the test suite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/system/clock.h"
#include "platform/system/win_time.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/win.h"

namespace plat_edit_script {

constexpr char16_t kParentClass[] = u"EditScriptParent";

using Script = plat_fuzz::ScriptBytes;

std::u16string Text(Script& s) {
  static const char16_t kUnits[] = {u'a',   u'b',   u' ',  u'\r', u'\n',
                                    0xD800, 0xDC00, u'\t', u'W',  u'.'};
  std::u16string t;
  const uint8_t kind = s.Byte();
  const int n = kind % 16 == 0 ? 600 + s.Byte() * 4 : kind % 12;  // now and then a long line
  for (int i = 0; i < n; ++i) t += kUnits[s.Byte() % 10];
  return t;
}

struct Model {
  bool multi = false;
  std::u16string text;
  int anchor = 0, caret = 0;
  int Start() const { return std::min(anchor, caret); }
  int End() const { return std::max(anchor, caret); }
  int Size() const { return static_cast<int>(text.size()); }
  void Replace(std::u16string with) {
    if (!multi) {
      const size_t stop = with.find_first_of(u"\r\n");
      if (stop != std::u16string::npos) with.resize(stop);
    }
    text.replace(static_cast<size_t>(Start()), static_cast<size_t>(End() - Start()), with);
    anchor = caret = Start() + static_cast<int>(with.size());
  }
  int StepLeft(int i) const {
    if (i >= 2 && text[static_cast<size_t>(i) - 1] == u'\n' &&
        text[static_cast<size_t>(i) - 2] == u'\r')
      return i - 2;
    return std::max(0, i - 1);
  }
  int StepRight(int i) const {
    if (i + 1 < Size() && text[static_cast<size_t>(i)] == u'\r' &&
        text[static_cast<size_t>(i) + 1] == u'\n')
      return i + 2;
    return std::min(Size(), i + 1);
  }
};

std::u16string WindowText(HWND edit) {
  const int n = GetWindowTextLengthW(edit);
  std::u16string s(static_cast<size_t>(n) + 1, u'\0');
  s.resize(static_cast<size_t>(GetWindowTextW(edit, s.data(), n + 1)));
  return s;
}

std::string Check(const Model& m, HWND edit) {
  std::string v;
  const std::u16string text = WindowText(edit);
  if (text != m.text) {
    v += "text of " + std::to_string(text.size()) + " units, model " +
         std::to_string(m.text.size()) + "; ";
    return v;
  }
  DWORD a = 0, b = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  if (static_cast<int>(a) != m.Start() || static_cast<int>(b) != m.End()) {
    v += "selection " + std::to_string(a) + "-" + std::to_string(b) + ", model " +
         std::to_string(m.Start()) + "-" + std::to_string(m.End()) + "; ";
  }
  // The lines tile the text: each starts where the last ended, or after a
  // CR LF; together they are the whole text.
  const int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  if (lines < 1) return v + "no lines; ";
  if (!m.multi && lines != 1) return v + "a single line has " + std::to_string(lines) + " lines; ";
  int at = 0;
  for (int i = 0; i < lines; ++i) {
    const int start = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(i), 0));
    if (start != at &&
        !(start == at + 2 && m.text.compare(static_cast<size_t>(at), 2, u"\r\n") == 0)) {
      return v + "line " + std::to_string(i) + " starts at " + std::to_string(start) +
             ", expected " + std::to_string(at) + "; ";
    }
    const int length =
        static_cast<int>(SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    if (SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0) != i && length > 0) {
      return v + "line of char " + std::to_string(start) + " is not " + std::to_string(i) + "; ";
    }
    at = start + length;
    if (at > m.Size()) return v + "line " + std::to_string(i) + " runs past the text; ";
  }
  if (at != m.Size())
    v += "the lines end at " + std::to_string(at) + " of " + std::to_string(m.Size()) + "; ";
  if (SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(lines), 0) != -1)
    v += "a line past the last; ";
  return v;
}

void Pointer(POINT pt, bool down) {
  plat::LayerInputSink().Pointer(pt, down ? MK_LBUTTON : 0, 0, false, GetTickCount());
  plat_fuzz::PumpMessages();
}

}  // namespace plat_edit_script

using namespace plat_edit_script;

std::string PlatEditScript(const uint8_t* data, size_t size) {
  plat_fuzz::ScriptSession session(kParentClass, DefWindowProcW);
  plat::RegisterSystemControls();
  Script s{data, size};
  Model m;
  const uint8_t setup = s.Byte();
  m.multi = (setup & 1) != 0;
  const DWORD style =
      m.multi ? (ES_MULTILINE | ((setup & 2) ? ES_AUTOHSCROLL | WS_HSCROLL : 0) | WS_VSCROLL)
              : ES_AUTOHSCROLL;
  HWND parent = CreateWindowExW(0, kParentClass, u"Script", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
  HWND edit =
      CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 200, 120,
                      parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(3)), nullptr, nullptr);
  SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
  SetFocus(edit);
  plat_fuzz::PumpMessages();
  std::string result;
  for (int step = 0; !s.Done() && result.empty(); ++step) {
    const uint8_t op = s.Byte() % 10;
    const int n = m.Size();
    switch (op) {
      case 0: {
        int a = s.Byte() % (n + 3) - 1, b = s.Byte() % (n + 3) - 1;
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(a), b);
        if (a == -1) {
          m.anchor = m.caret;
        } else {
          if (b < 0 || b > n) b = n;
          m.anchor = std::clamp(a, 0, n);
          m.caret = b;
        }
        break;
      }
      case 1: {
        const std::u16string t = Text(s);
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(t.c_str()));
        m.Replace(t);
        break;
      }
      case 2: {
        const std::u16string t = Text(s);
        SetWindowTextW(edit, t.c_str());
        m.text = t;
        m.anchor = m.caret = 0;
        break;
      }
      case 3: {
        static const char16_t kTyped[] = {u'x', u'Y', u' ', 0xD83D, 0xDE00, u'7'};
        const char16_t c = kTyped[s.Byte() % 6];
        SendMessageW(edit, WM_CHAR, c, 1);
        m.Replace(std::u16string(1, c));
        break;
      }
      case 4:
        SendMessageW(edit, WM_CHAR, 8, 1);  // Backspace
        if (m.Start() != m.End()) {
          m.Replace(u"");
        } else if (m.caret > 0) {
          m.anchor = m.caret;
          m.caret = m.StepLeft(m.caret);
          m.Replace(u"");
        }
        break;
      case 5:
        SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 1);
        if (m.Start() != m.End()) {
          m.Replace(u"");
        } else if (m.caret < n) {
          m.anchor = m.caret;
          m.caret = m.StepRight(m.caret);
          m.Replace(u"");
        }
        break;
      case 6: {
        const bool left = s.Byte() & 1;
        SendMessageW(edit, WM_KEYDOWN, left ? VK_LEFT : VK_RIGHT, 1);
        if (m.Start() != m.End()) {
          m.anchor = m.caret = left ? m.Start() : m.End();
        } else {
          m.anchor = m.caret = left ? m.StepLeft(m.caret) : m.StepRight(m.caret);
        }
        break;
      }
      case 7: {
        // Home and End go to the caret's line ends, which the line index
        // (checked on its own) gives.
        const bool home = s.Byte() & 1;
        const int line =
            static_cast<int>(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(m.caret), 0));
        const int start =
            static_cast<int>(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
        const int length =
            static_cast<int>(SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
        SendMessageW(edit, WM_KEYDOWN, home ? VK_HOME : VK_END, 1);
        m.anchor = m.caret = home ? start : start + length;
        break;
      }
      case 8: {
        // Copy, then paste over the selection end.
        const std::u16string copied =
            m.text.substr(static_cast<size_t>(m.Start()), static_cast<size_t>(m.End() - m.Start()));
        SendMessageW(edit, WM_COPY, 0, 0);
        if (copied.empty()) break;  // nothing copied: the clipboard keeps an older text
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(m.End()), m.End());
        m.anchor = m.caret = m.End();
        SendMessageW(edit, WM_PASTE, 0, 0);
        m.Replace(copied);
        break;
      }
      case 9: {
        // Inside the text area: a click on a scroll bar moves no caret.
        RECT r{};
        GetClientRect(edit, &r);
        POINT p{s.Byte() % std::max<LONG>(r.right, 1), s.Byte() % std::max<LONG>(r.bottom, 1)};
        ClientToScreen(edit, &p);
        Pointer(p, false);
        Pointer(p, true);
        Pointer(p, false);
        session.clock().Advance(1000);
        DWORD a = 0, b = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        if (a != b || static_cast<int>(a) > n) {
          result = "a click left a selection " + std::to_string(a) + "-" + std::to_string(b) + "; ";
        }
        m.anchor = m.caret = static_cast<int>(a);
        break;
      }
    }
    result += Check(m, edit);
    if (!result.empty())
      result = "step " + std::to_string(step) + " (op " + std::to_string(op) + "): " + result;
  }
  DestroyWindow(parent);
  plat_fuzz::PumpMessages();
  return result;
}

int PlatEditFuzzOne(const uint8_t* data, size_t size) {
  return plat_fuzz::TrapOnViolation(PlatEditScript(data, size));
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatEditFuzzOne(data, size);
}
#endif
