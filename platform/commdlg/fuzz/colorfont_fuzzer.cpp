// Hostile records for the colour and font dialogs: any record size, any
// flags, replacement templates in memory of any bytes (exactly as long as
// given, so a read past them shows under the sanitiser), unterminated face
// and style names, reversed or absurd size limits, then any text in any
// control, clicks anywhere and OK. The dialog must fail with an extended
// error or run and end; a success reports no error. The libFuzzer target
// plat_commdlg_colorfont_fuzzer and, through PlatColorFontFuzzOne, the seed
// replay of the test suite.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/clock.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win.h"

namespace plat_colorfont_fuzz {

// Reads the input front to back; past its end every read is zero.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
  uint32_t Dword() { return Word() | (static_cast<uint32_t>(Word()) << 16); }
  std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> out;
    while (n-- > 0 && at_ < size_) out.push_back(data_[at_++]);
    return out;
  }
  std::u16string Text(size_t n) {
    std::u16string out;
    for (size_t i = 0; i < n && at_ + 1 < size_; ++i) out.push_back(Word());
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The controls a typed text may go to: the edits and combo boxes of both
// dialogs.
constexpr int kControls[] = {COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE,
                             cmb1,      cmb2,      cmb3,      cmb4,      cmb5};
constexpr int kButtons[] = {COLOR_MIX, COLOR_ADD, pshHelp, chx1, chx2, psh3};

struct Script {
  std::vector<std::pair<int, std::u16string>> texts;
  std::vector<int> buttons;
  std::vector<POINT> clicks;
  bool press_ok = false;
  int idles = 0;
  bool acted = false;
};

// The window the script acts on: the active one, else the thread's dialog
// made last, the innermost (a replacement template can make a dialog that
// never becomes active or that is disabled, which then waited forever).
HWND Target() {
  if (HWND active = GetActiveWindow()) return active;
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) -> BOOL {
        WCHAR name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::u16string_view(name) == u"#32770") *reinterpret_cast<HWND*>(param) = window;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void OnIdle(Script& s) {
  HWND active = Target();
  if (!active) return;
  if (++s.idles > 8) {  // whatever runs, it ends
    plat::EndNestedLoop(active, IDCANCEL);
    return;
  }
  if (s.acted) {
    // A message box of the OK checks, or a dialog that refused OK.
    plat::EndNestedLoop(active, IDCANCEL);
    return;
  }
  s.acted = true;
  for (const auto& [id, text] : s.texts) {
    SetDlgItemTextW(active, id, text.c_str());
    SendMessageW(active, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(active, id)));
  }
  for (int id : s.buttons)
    SendMessageW(active, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(active, id)));
  for (POINT p : s.clicks) {
    SendMessageW(active, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(active, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.y, p.x));
    SendMessageW(active, WM_LBUTTONUP, 0, MAKELPARAM(p.y, p.x));
  }
  LOGFONTW now{};
  SendMessageW(active, WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(&now));
  if (s.press_ok)
    SendMessageW(active, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(active, IDOK)));
  else
    PostMessageW(active, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

UINT_PTR Hook(HWND, UINT, WPARAM, LPARAM) { return 0; }

}  // namespace plat_colorfont_fuzz

int PlatColorFontFuzzOne(const uint8_t* data, size_t size) {
  using namespace plat_colorfont_fuzz;
  if (size > 1 << 16) return 0;
  Reader in(data, size);
  plat::VirtualClock clock;
  plat::SetClock(&clock);
  plat::HeadlessBackend backend;
  plat::SetBackend(&backend);

  const uint8_t mode = in.Byte();
  const bool font = mode & 0x01;
  const DWORD size_field = (mode & 0x02) ? in.Word() : 0;
  DWORD flags = in.Dword();
  // The replacement template: a block exactly as long as the bytes given,
  // fixed or moveable.
  HGLOBAL block = nullptr;
  if (mode & 0x04) {
    const std::vector<uint8_t> bytes = in.Bytes(in.Word() % 2048);
    block = GlobalAlloc((mode & 0x20) ? GMEM_MOVEABLE : GMEM_FIXED, bytes.size());
    if (block && !bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    if (block) GlobalUnlock(block);
  }
  const WORD template_id = in.Word();

  Script script;
  const uint8_t count = in.Byte() % 8;
  for (uint8_t i = 0; i < count; ++i) {
    const int id = kControls[in.Byte() % std::size(kControls)];
    script.texts.emplace_back(id, in.Text(in.Byte() % 24));
  }
  const uint8_t buttons = in.Byte();
  for (size_t i = 0; i < std::size(kButtons); ++i)
    if (buttons & (1u << i)) script.buttons.push_back(kButtons[i]);
  const uint8_t clicks = in.Byte() % 4;
  for (uint8_t i = 0; i < clicks; ++i)
    script.clicks.push_back({static_cast<SHORT>(in.Word()), static_cast<SHORT>(in.Word())});
  script.press_ok = (mode & 0x10) != 0;
  const int observer = plat::AddIdleObserver([&script] { OnIdle(script); });

  BOOL chosen = FALSE;
  if (!font) {
    COLORREF custom[16];
    for (COLORREF& c : custom) c = in.Dword();
    CHOOSECOLORW cc{};
    cc.lStructSize = size_field ? size_field : sizeof cc;
    cc.rgbResult = in.Dword();
    cc.lpCustColors = (mode & 0x40) ? nullptr : custom;
    cc.Flags = flags & ~static_cast<DWORD>(CC_ENABLEHOOK | CC_ENABLETEMPLATEHANDLE);
    if (block) {
      cc.Flags |= CC_ENABLETEMPLATEHANDLE;
      cc.hInstance = reinterpret_cast<HWND>(block);
    } else if (cc.Flags & CC_ENABLETEMPLATE) {
      cc.hInstance = reinterpret_cast<HWND>(GetModuleHandleW(u"user32.dll"));
      cc.lpTemplateName = MAKEINTRESOURCEW(template_id);
    }
    if (mode & 0x08) {
      cc.Flags |= CC_ENABLEHOOK;
      cc.lpfnHook = Hook;
    }
    chosen = ChooseColorW(&cc);
  } else {
    LOGFONTW lf;
    const std::vector<uint8_t> raw = in.Bytes(sizeof lf);
    std::memset(&lf, 0, sizeof lf);
    if (!raw.empty()) std::memcpy(&lf, raw.data(), raw.size());
    WCHAR style[LF_FACESIZE];
    for (WCHAR& c : style) c = in.Word();  // maybe unterminated
    CHOOSEFONTW cf{};
    cf.lStructSize = size_field ? size_field : sizeof cf;
    cf.lpLogFont = (mode & 0x40) ? nullptr : &lf;
    cf.lpszStyle = style;
    cf.nSizeMin = static_cast<INT>(in.Dword());
    cf.nSizeMax = static_cast<INT>(in.Dword());
    cf.rgbColors = in.Dword();
    cf.Flags = flags & ~static_cast<DWORD>(CF_ENABLEHOOK | CF_ENABLETEMPLATEHANDLE);
    if (block) {
      cf.Flags |= CF_ENABLETEMPLATEHANDLE;
      cf.hInstance = static_cast<HINSTANCE>(block);
    } else if (cf.Flags & CF_ENABLETEMPLATE) {
      cf.hInstance = GetModuleHandleW(u"user32.dll");
      cf.lpTemplateName = MAKEINTRESOURCEW(template_id);
    }
    if (mode & 0x08) {
      cf.Flags |= CF_ENABLEHOOK;
      cf.lpfnHook = Hook;
    }
    chosen = ChooseFontW(&cf);
  }
  const DWORD error = CommDlgExtendedError();
  plat::RemoveIdleObserver(observer);
  if (block) GlobalFree(block);
  plat_fuzz::EndScriptSession();
  if (chosen && error != 0) __builtin_trap();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatColorFontFuzzOne(data, size);
}
#endif
