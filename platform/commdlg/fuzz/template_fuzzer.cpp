// Hostile records for the file dialog: child templates in memory
// (OFN_ENABLETEMPLATEHANDLE) of any bytes, filter lists of any pairs,
// file and custom-filter buffers of any size and content (unterminated
// included), and CDM_* requests with any sizes once the dialog runs. Every
// buffer is allocated exactly as long as declared, so a read or write past
// it shows under the sanitiser. The dialog must fail with an extended
// error or run and end. The libFuzzer target plat_commdlg_template_fuzzer
// and, through PlatCommdlgFuzzOne, the seed replay of the test suite.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/clock.h"
#include "platform/system/win_kernel.h"
#include "platform/win/fuzz/fuzz_script.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win.h"

namespace plat_commdlg_fuzz {

// Reads the input front to back; past its end every read is zero.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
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

// What the dialog is asked while it runs, then how it ends.
struct Requests {
  std::vector<std::pair<UINT, uint16_t>> cdm;  // message, buffer size
  std::u16string typed;
  bool press_ok = false;
  int idles = 0;
};

HWND FindFileDialog() {
  HWND active = GetActiveWindow();
  return active && GetDlgItem(active, lst2) ? active : nullptr;
}

void OnIdle(Requests& r) {
  HWND active = GetActiveWindow();
  if (!active) return;
  if (++r.idles > 8) {  // whatever runs, it ends
    plat::EndNestedLoop(active, IDCANCEL);
    return;
  }
  HWND dialog = FindFileDialog();
  if (!dialog) {
    // A message box of the OK checks.
    plat::EndNestedLoop(active, IDNO);
    return;
  }
  for (const auto& [message, size] : r.cdm) {
    std::unique_ptr<char16_t[]> buffer(size ? new char16_t[size] : nullptr);
    const LPARAM out = reinterpret_cast<LPARAM>(buffer.get());
    switch (message) {
      case CDM_SETCONTROLTEXT:
      case CDM_HIDECONTROL:
        // The size picks a control id; the text is the typed one.
        SendMessageW(dialog, message, size % 0x500, reinterpret_cast<LPARAM>(r.typed.c_str()));
        break;
      case CDM_SETDEFEXT:
        SendMessageW(dialog, message, 0, reinterpret_cast<LPARAM>(r.typed.c_str()));
        break;
      case CDM_GETFOLDERIDLIST:
        // Sizes in bytes.
        SendMessageW(dialog, message, size * 2u, out);
        break;
      default:
        SendMessageW(dialog, message, size, out);
    }
  }
  r.cdm.clear();
  if (r.press_ok) {
    r.press_ok = false;
    SetDlgItemTextW(dialog, cmb13, r.typed.c_str());
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return;
  }
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

UINT_PTR Hook(HWND, UINT, WPARAM, LPARAM) { return 0; }

}  // namespace plat_commdlg_fuzz

int PlatCommdlgFuzzOne(const uint8_t* data, size_t size) {
  using namespace plat_commdlg_fuzz;
  if (size > 1 << 16) return 0;
  Reader in(data, size);
  plat::VirtualClock clock;
  plat::SetClock(&clock);
  plat::HeadlessBackend backend;
  plat::SetBackend(&backend);
  // The dialog moves the current directory with its folder.
  char cwd[4096] = {};
  const bool had_cwd = getcwd(cwd, sizeof cwd) != nullptr;

  const uint8_t mode = in.Byte();
  static const DWORD kFlags[] = {OFN_ALLOWMULTISELECT, OFN_FILEMUSTEXIST,   OFN_CREATEPROMPT,
                                 OFN_OVERWRITEPROMPT,  OFN_FORCESHOWHIDDEN, OFN_NOCHANGEDIR};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = (mode & 0x80) ? in.Word() : sizeof ofn;
  ofn.Flags = OFN_EXPLORER;
  const uint8_t flag_bits = in.Byte();
  for (size_t i = 0; i < std::size(kFlags); ++i)
    if (flag_bits & (1u << i)) ofn.Flags |= kFlags[i];

  // The file buffer: exactly nMaxFile characters, its text maybe without
  // a terminator.
  const uint16_t max_file = in.Byte();
  std::u16string start = in.Text(in.Byte());
  std::unique_ptr<char16_t[]> file(max_file ? new char16_t[max_file] : nullptr);
  for (size_t i = 0; i < max_file; ++i) file[i] = i < start.size() ? start[i] : u'\0';
  ofn.lpstrFile = file.get();
  ofn.nMaxFile = max_file;

  // The filter pairs: any strings, closed by the double NUL the contract
  // asks for.
  std::u16string filter = in.Text(in.Byte());
  filter.append(2, u'\0');
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = in.Byte() % 6;

  // The custom filter: a buffer of nMaxCustFilter characters, any content.
  const uint16_t max_custom = in.Byte() % 40;
  std::u16string custom_text = in.Text(max_custom);
  std::unique_ptr<char16_t[]> custom(max_custom ? new char16_t[max_custom] : nullptr);
  for (size_t i = 0; i < max_custom; ++i) custom[i] = i < custom_text.size() ? custom_text[i] : 0;
  if (mode & 0x01) {
    ofn.lpstrCustomFilter = custom.get();
    ofn.nMaxCustFilter = max_custom;
  }

  // The child template: a block exactly as long as the bytes given.
  HGLOBAL block = nullptr;
  if (mode & 0x02) {
    const std::vector<uint8_t> bytes = in.Bytes(in.Word() % 2048);
    block = GlobalAlloc(GMEM_FIXED, bytes.size());
    if (block && !bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    if (block) GlobalUnlock(block);
    ofn.Flags |= OFN_ENABLETEMPLATEHANDLE;
    ofn.hInstance = static_cast<HINSTANCE>(block);
  }
  if (mode & 0x04) {
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = Hook;
  }
  ofn.lpstrInitialDir = u"/";

  Requests requests;
  const uint8_t count = in.Byte() % 8;
  for (uint8_t i = 0; i < count; ++i) {
    const UINT message = CDM_FIRST + in.Byte() % 7;
    requests.cdm.emplace_back(message, in.Word() % 600);
  }
  requests.typed = in.Text(in.Byte() % 64);
  requests.press_ok = (mode & 0x08) != 0;
  const int observer = plat::AddIdleObserver([&requests] { OnIdle(requests); });

  const BOOL chosen = (mode & 0x10) ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  const DWORD error = CommDlgExtendedError();
  plat::RemoveIdleObserver(observer);
  if (block) GlobalFree(block);
  plat_fuzz::EndScriptSession();
  if (had_cwd && chdir(cwd) != 0) __builtin_trap();
  // A success names a file; a failure says why or is a cancel.
  if (chosen && error != 0) __builtin_trap();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatCommdlgFuzzOne(data, size);
}
#endif
