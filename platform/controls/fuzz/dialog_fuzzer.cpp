// Hostile dialog templates through CreateDialogIndirectParamW: any
// standard or extended template (styles, fonts, classes by ordinal or by
// name, titles, creation data), a dialog procedure whose answers the input
// picks (it may destroy its own dialog from a command), then keys and
// characters through IsDialogMessageW, focus moves, item texts, clicks,
// the passing of time and DestroyWindow on items and the dialog itself.
// A template is handed over only when it parses within its own bytes, as
// callers with a sized block check it; the buffer is exactly that long, so
// a read past it shows under the sanitiser. The libFuzzer target
// plat_controls_dialog_fuzzer and, through PlatControlsDialogFuzzOne, the
// seed replay of the test suite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/clock.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/win.h"

namespace plat_dialog_fuzz {

constexpr char16_t kOwnerClass[] = u"DialogFuzzOwner";
constexpr int kMaxActions = 64;

// Reads the input front to back; past its end every read is zero.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
  bool Done() const { return at_ >= size_; }
  std::vector<uint8_t> Bytes(size_t n) {
    const size_t take = std::min(n, size_ - std::min(at_, size_));
    std::vector<uint8_t> out(data_ + at_, data_ + at_ + take);
    at_ += take;
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// What the dialog procedure answers; one dialog runs at a time.
struct ProcSetup {
  INT_PTR init_answer = TRUE;
  bool destroy_on_command = false;
  bool handle_keys = false;
  int commands = 0;
};
ProcSetup g_proc;

INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return g_proc.init_answer;
    case WM_COMMAND:
      // A dialog may go away from inside its own command.
      if (++g_proc.commands < 64 && g_proc.destroy_on_command &&
          (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        DestroyWindow(dialog);
        return TRUE;
      }
      return FALSE;
    case WM_GETDLGCODE:
      if (g_proc.handle_keys) {
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, DLGC_WANTALLKEYS);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void Pump() { plat_fuzz::PumpMessages(2'000); }

// A key or character through the dialog's keyboard interface, as a message
// loop hands it over; what the dialog does not take is dispatched.
void Key(HWND dialog, UINT message, WPARAM key) {
  HWND target = GetFocus();
  if (!target || (target != dialog && !IsChild(dialog, target))) target = dialog;
  MSG msg{target, message, key, 1, 0, {0, 0}};
  if (!IsDialogMessageW(dialog, &msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  Pump();
}

// The ids the template names, and a few it does not.
WORD PickId(const plat::DialogTemplate& t, uint8_t pick) {
  static constexpr WORD kOthers[] = {IDOK, IDCANCEL, 0, 0xFFFF};
  const size_t n = t.items.size() + std::size(kOthers);
  const size_t k = pick % n;
  return k < t.items.size() ? static_cast<WORD>(t.items[k].id) : kOthers[k - t.items.size()];
}

}  // namespace plat_dialog_fuzz

int PlatControlsDialogFuzzOne(const uint8_t* data, size_t size) {
  using namespace plat_dialog_fuzz;
  Reader in(data, size);
  const uint8_t mode = in.Byte();
  std::vector<uint8_t> bytes = in.Bytes(in.Word());
  plat::DialogTemplate parsed;
  if (!plat::ParseDialogTemplate(plat::ResourceBytes(bytes.data(), bytes.size()), &parsed))
    return 0;
  // Exactly as long as the template, on the heap where a read past it shows.
  std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.size()]);
  std::memcpy(block.get(), bytes.data(), bytes.size());

  plat_fuzz::ScriptSession session(kOwnerClass, DefWindowProcW);
  plat::RegisterSystemControls();
  INITCOMMONCONTROLSEX common{sizeof common, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&common);
  HWND owner = nullptr;
  if (mode & 0x01) {
    owner = CreateWindowExW(0, kOwnerClass, u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                            480, nullptr, nullptr, nullptr, nullptr);
  }
  // A key may open a menu (Alt+Space) or a message box: whatever nested
  // loop would wait for input ends instead.
  plat::SetNestedBlockHandler([](HWND window, int) {
    if (!EndMenu()) plat::EndNestedLoop(window, IDCANCEL);
  });
  g_proc = ProcSetup{};
  g_proc.init_answer = (mode & 0x02) ? FALSE : TRUE;
  g_proc.destroy_on_command = (mode & 0x04) != 0;
  g_proc.handle_keys = (mode & 0x08) != 0;

  HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(block.get()),
                                           owner, Proc, in.Byte());
  Pump();
  for (int step = 0; step < kMaxActions && !in.Done() && IsWindow(dialog); ++step) {
    const uint8_t op = in.Byte();
    const uint8_t arg = in.Byte();
    switch (op % 10) {
      case 0:
        Key(dialog, WM_KEYDOWN, arg);
        Key(dialog, WM_KEYUP, arg);
        break;
      case 1:
        Key(dialog, WM_CHAR, arg);
        break;
      case 2:
        // Alt with a mnemonic.
        Key(dialog, WM_SYSCHAR, arg);
        break;
      case 3:
        if (HWND item = GetDlgItem(dialog, PickId(parsed, arg))) SetFocus(item);
        Pump();
        break;
      case 4: {
        std::u16string text(arg % 12, static_cast<char16_t>(u'a' + arg % 26));
        if (arg & 0x80) text += u"&x\t";
        SetDlgItemTextW(dialog, PickId(parsed, arg), text.c_str());
        break;
      }
      case 5:
        SendDlgItemMessageW(dialog, PickId(parsed, arg), BM_CLICK, 0, 0);
        Pump();
        break;
      case 6:
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(PickId(parsed, arg), BN_CLICKED), 0);
        Pump();
        break;
      case 7:
        if (HWND item = GetDlgItem(dialog, PickId(parsed, arg))) DestroyWindow(item);
        Pump();
        break;
      case 8:
        for (int t = 0; t < (arg % 8) + 1; ++t) {
          session.clock().Advance(50);
          Pump();
        }
        break;
      default:
        if (arg & 1) DestroyWindow(dialog);
        Pump();
        break;
    }
  }
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner) DestroyWindow(owner);
  Pump();
  plat::SetNestedBlockHandler(nullptr);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatControlsDialogFuzzOne(data, size);
}
#endif
