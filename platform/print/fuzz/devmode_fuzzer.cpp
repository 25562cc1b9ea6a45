// Hostile DEVMODE records (any dmSize, dmDriverExtra, fields, private
// blocks, names without terminators) through DocumentPropertiesW,
// CreateDCW and ResetDCW on one in-process printer, and hostile PWG media
// names and resolution texts through their parsers. Every call must fail
// cleanly or answer a record the layer would hand out; nothing may read or
// write outside the memory the caller vouches for (dmSize + dmDriverExtra
// bytes, as Win32 reads them). PASSTHROUGH framing with hostile counts
// takes only bytes that are there. It is the libFuzzer target
// plat_print_devmode_fuzzer and, through PlatPrintDevmodeInput, the seed
// replay of the test suite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/print/internal/print_tables.h"
#include "platform/print/print_api.h"
#include "platform/print/printer_backend.h"

namespace plat_print_fuzz {

// One queue with a paper outside the table, trays, duplex and custom sizes.
class OnePrinter : public plat::PrinterBackend {
 public:
  bool ListPrinters(std::vector<plat::PrinterFacts>* out) override {
    plat::PrinterFacts f;
    f.name = "Fuzz";
    f.is_default = true;
    plat::PrinterFacts ps;
    ps.name = "FuzzPs";
    *out = {f, ps};
    return true;
  }
  bool Capabilities(const std::string& name, plat::PrinterCaps* out) override {
    if (name != "Fuzz" && name != "FuzzPs") return false;
    plat::PrinterCaps c;
    for (const char* pwg : {"iso_a4_210x297mm", "na_letter_8.5x11in", "oe_photo-l_3.5x5in"}) {
      plat::PrinterMedia m;
      m.pwg = pwg;
      plat::print::ParsePwgSize(pwg, &m.width, &m.length);
      m.left = m.right = m.top = m.bottom = 400;
      c.media.push_back(m);
    }
    c.default_media = "iso_a4_210x297mm";
    c.sources = {"auto", "tray-1", "envelope"};
    c.resolutions = {75, 150, 300, 600};
    c.color = c.duplex = true;
    c.custom_min_width = c.custom_min_length = 2500;
    c.custom_max_width = c.custom_max_length = 50000;
    c.postscript_level = name == "FuzzPs" ? 3 : 0;
    *out = c;
    return true;
  }
  bool Defaults(const std::string&, bool user, plat::PrinterOptions* out) override {
    out->clear();
    return !user;
  }
};

std::string Check(const std::vector<uint8_t>& out, LONG answer) {
  if (answer != IDOK) return "";
  const auto* dm = reinterpret_cast<const DEVMODEW*>(out.data());
  if (dm->dmSize != sizeof(DEVMODEW))
    return "answered a record of size " + std::to_string(dm->dmSize);
  if (dm->dmCopies < 1) return "answered no copies";
  if (dm->dmDeviceName[CCHDEVICENAME - 1] != 0 || dm->dmFormName[CCHFORMNAME - 1] != 0)
    return "answered a name without its terminator";
  return "";
}

// The input as PASSTHROUGH data on a PostScript page, whole and cut
// short: the count it starts with is taken only when the bytes are there.
std::string PassThroughFraming(const uint8_t* data, size_t size) {
  HDC dc = CreateDCW(u"winspool", u"FuzzPs", nullptr, nullptr);
  if (!dc) return "no PostScript printer DC";
  DOCINFOW doc{sizeof(DOCINFOW), u"Fuzz", u"/dev/null", nullptr, 0};
  std::string result;
  if (StartDocW(dc, &doc) > 0 && StartPage(dc) > 0) {
    const int whole = static_cast<int>(std::min<size_t>(size, 70000));
    for (int in_size : {whole, whole - 1, 1, 0}) {
      if (in_size < 0) continue;
      // A copy of exactly in_size bytes, so a read past it is caught.
      std::vector<char> in(data, data + in_size);
      const int answer =
          ExtEscape(dc, PASSTHROUGH, in_size, in.empty() ? nullptr : in.data(), 0, nullptr);
      const int count =
          in_size >= 2 ? (static_cast<uint8_t>(in[0]) | static_cast<uint8_t>(in[1]) << 8) : -1;
      const bool fits = count >= 0 && count <= in_size - 2;
      if (fits ? answer != count : answer > 0)
        result = "PASSTHROUGH answered " + std::to_string(answer);
    }
    EndPage(dc);
    EndDoc(dc);
  }
  DeleteDC(dc);
  return result;
}

}  // namespace plat_print_fuzz

std::string PlatPrintDevmodeInput(const uint8_t* data, size_t size) {
  using namespace plat_print_fuzz;
  static const auto backend = std::make_shared<OnePrinter>();
  plat::InitPrinting();
  plat::SetPrinterBackend(backend);
  std::string result;
  // The parsers take the input as text.
  const std::string text(reinterpret_cast<const char*>(data), size);
  int a = 0, b = 0;
  plat::print::ParsePwgSize(text, &a, &b);
  plat::print::ParseResolution(text, &a, &b);

  // The record: the input, then zeros, in a buffer as large as any dmSize
  // and dmDriverExtra can claim, so what the caller vouches for exists.
  std::vector<uint8_t> in(2 * 65536 + 16, 0);
  std::memcpy(in.data(), data, std::min(size, in.size()));
  const auto* dm = reinterpret_cast<const DEVMODEW*>(in.data());
  WCHAR name[] = u"Fuzz";
  const LONG need = DocumentPropertiesW(nullptr, nullptr, name, nullptr, nullptr, 0);
  std::vector<uint8_t> out(static_cast<size_t>(need > 0 ? need : 0) + 64, 0xEE);
  const LONG answer =
      DocumentPropertiesW(nullptr, nullptr, name, reinterpret_cast<DEVMODEW*>(out.data()),
                          const_cast<DEVMODEW*>(dm), DM_IN_BUFFER | DM_OUT_BUFFER);
  result = Check(out, answer);
  for (size_t k = static_cast<size_t>(need); result.empty() && k < out.size(); ++k)
    if (out[k] != 0xEE) result = "wrote past the record";
  if (answer == IDOK && result.empty()) {
    // What the layer handed out is taken back.
    std::vector<uint8_t> again(out.size(), 0);
    if (DocumentPropertiesW(nullptr, nullptr, name, reinterpret_cast<DEVMODEW*>(again.data()),
                            reinterpret_cast<DEVMODEW*>(out.data()),
                            DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
      result = "refused its own record";
  }
  HDC dc = CreateDCW(u"winspool", u"Fuzz", nullptr, dm);
  if (dc) {
    if (GetDeviceCaps(dc, HORZRES) < 1 || GetDeviceCaps(dc, LOGPIXELSX) < 1)
      result = "a DC without a printable area";
    ResetDCW(dc, dm);
    DeleteDC(dc);
  }
  if (result.empty()) result = PassThroughFraming(data, size);
  plat::SetPrinterBackend(nullptr);
  return result;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string violation = PlatPrintDevmodeInput(data, size);
  if (!violation.empty()) __builtin_trap();
  return 0;
}
#endif
