// Hostile PRINTDLGW records through PrintDlgW: DEVNAMES blocks of any size
// with offsets past the block and names without terminators, DEVMODE
// blocks of any size and dmSize, page numbers in every order, and every
// form (print, setup, default printer). Dialogs get a canned answer: OK,
// then Cancel if the dialog stays. A call must fail with a PDERR_* or
// CDERR_* code, be cancelled, or answer well-formed blocks; nothing may
// read or write outside the blocks (their exact sizes, so the sanitiser
// sees any stray access). It is the libFuzzer target
// plat_print_dialog_fuzzer and, through PlatPrintDialogInput, the seed
// replay of the test suite.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/print/internal/print_tables.h"
#include "platform/print/print_api.h"
#include "platform/print/print_dialog_api.h"
#include "platform/print/printer_backend.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"
#include "platform/win/win_seams.h"

namespace plat_print_dialog_fuzz {

// Two queues, one the default.
class TwoPrinters : public plat::PrinterBackend {
 public:
  bool ListPrinters(std::vector<plat::PrinterFacts>* out) override {
    plat::PrinterFacts a, b;
    a.name = "Fuzz";
    a.is_default = true;
    b.name = "Other printer with a name longer than thirty-one characters";
    *out = {a, b};
    return true;
  }
  bool Capabilities(const std::string& name, plat::PrinterCaps* out) override {
    if (name != "Fuzz" && name.rfind("Other", 0) != 0) return false;
    plat::PrinterCaps c;
    for (const char* pwg : {"iso_a4_210x297mm", "na_letter_8.5x11in"}) {
      plat::PrinterMedia m;
      m.pwg = pwg;
      plat::print::ParsePwgSize(pwg, &m.width, &m.length);
      m.left = m.right = m.top = m.bottom = 400;
      c.media.push_back(m);
    }
    c.default_media = "iso_a4_210x297mm";
    c.sources = {"auto", "tray-1"};
    c.resolutions = {150, 300};
    c.color = c.duplex = true;
    *out = c;
    return true;
  }
  bool Defaults(const std::string&, bool user, plat::PrinterOptions* out) override {
    out->clear();
    return !user;
  }
};

// The canned answer of the fuzzer process, given when a dialog's loop is
// about to block: OK, then Cancel for a form that stayed (it refused the
// pages). A message box is answered OK. (The test replay answers through
// the test session instead.)
void AnswerWhenBlocked(HWND window, int) {
  static std::map<HWND, int> pressed;
  if (!window || !IsWindow(window)) return;
  int& count = pressed[window];
  const int id = count++ == 0 ? IDOK : IDCANCEL;
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
  if (!IsWindow(window)) pressed.erase(window);
}

HGLOBAL Block(const uint8_t* bytes, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!h) return nullptr;
  if (size) std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  return h;
}

// Reads `n` bytes of the input, fewer at its end.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  size_t Take(size_t n, const uint8_t** out) {
    n = std::min(n, size - at);
    *out = data + at;
    at += n;
    return n;
  }
  unsigned Word() {
    const uint8_t* p;
    const size_t n = Take(2, &p);
    return n == 2 ? p[0] | p[1] << 8 : n == 1 ? p[0] : 0;
  }
};

std::string CheckResult(const PRINTDLGW& pd, BOOL ok) {
  const DWORD error = CommDlgExtendedError();
  if (!ok) {
    if (error == 0 || (error >= 0x1000 && error <= 0x100C) || error <= 0x000C || error == 0xFFFF)
      return "";
    return "unexpected error " + std::to_string(error);
  }
  if (!pd.hDevMode || !pd.hDevNames) return "succeeded without blocks";
  const SIZE_T names_size = GlobalSize(pd.hDevNames);
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
  std::string result;
  if (!names || names_size < sizeof(DEVNAMES)) result = "short DEVNAMES";
  for (WORD offset :
       {names ? names->wDriverOffset : WORD{0}, names ? names->wDeviceOffset : WORD{0},
        names ? names->wOutputOffset : WORD{0}}) {
    if (!result.empty()) break;
    const auto* chars = reinterpret_cast<const char16_t*>(names);
    size_t k = offset;
    while ((k + 1) * 2 <= names_size && chars[k]) ++k;
    if ((k + 1) * 2 > names_size) result = "DEVNAMES name runs past its block";
  }
  if (names) GlobalUnlock(pd.hDevNames);
  const SIZE_T mode_size = GlobalSize(pd.hDevMode);
  const auto* mode = static_cast<const DEVMODEW*>(GlobalLock(pd.hDevMode));
  if (result.empty() && (!mode || mode_size < sizeof(DEVMODEW) ||
                         size_t{mode->dmSize} + mode->dmDriverExtra != mode_size))
    result = "DEVMODE does not fill its block";
  if (mode) GlobalUnlock(pd.hDevMode);
  return result;
}

}  // namespace plat_print_dialog_fuzz

// Input: a flags byte, a DEVNAMES block (a size word, then its bytes), a
// DEVMODE block (likewise), then four page words.
std::string PlatPrintDialogInput(const uint8_t* data, size_t size) {
  using namespace plat_print_dialog_fuzz;
  static const auto backend = std::make_shared<TwoPrinters>();
  plat::InitPrinting();
  plat::SetPrinterBackend(backend);
  Reader r{data, size};
  const uint8_t* p;
  const uint8_t flags = r.Take(1, &p) ? p[0] : 0;
  PRINTDLGW pd{};
  pd.lStructSize = sizeof pd;
  if (flags & 0x01) pd.Flags |= PD_RETURNDEFAULT;
  if (flags & 0x02) pd.Flags |= PD_PRINTSETUP;
  if (flags & 0x04) pd.Flags |= PD_RETURNDC;
  if (flags & 0x08) pd.Flags |= PD_USEDEVMODECOPIESANDCOLLATE;
  if (flags & 0x10) pd.Flags |= PD_PAGENUMS;
  if (flags & 0x20) pd.Flags |= PD_NOWARNING | PD_COLLATE | PD_PRINTTOFILE;
  const size_t names_size = r.Word() % 600;
  const size_t names_got = r.Take(names_size, &p);
  if (flags & 0x40) pd.hDevNames = Block(p, names_got);
  const size_t mode_size = r.Word() % 1400;
  const size_t mode_got = r.Take(mode_size, &p);
  if (flags & 0x80) pd.hDevMode = Block(p, mode_got);
  pd.nFromPage = static_cast<WORD>(r.Word());
  pd.nToPage = static_cast<WORD>(r.Word());
  pd.nMinPage = static_cast<WORD>(r.Word());
  pd.nMaxPage = static_cast<WORD>(r.Word());
  pd.nCopies = static_cast<WORD>(r.Word());

  const BOOL ok = PrintDlgW(&pd);
  std::string result = CheckResult(pd, ok);
  if (pd.hDC) DeleteDC(pd.hDC);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  plat::SetPrinterBackend(nullptr);
  return result;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool answering = [] {
    plat::SetNestedBlockHandler(plat_print_dialog_fuzz::AnswerWhenBlocked);
    return true;
  }();
  (void)answering;
  const std::string fault = PlatPrintDialogInput(data, size);
  if (!fault.empty()) __builtin_trap();
  return 0;
}
#endif
