// A printer for tests and harnesses: printer DCs over in-memory page
// surfaces that answer the PostScript escapes as configured and collect the
// PASSTHROUGH bytes of each page, written out framed as a PostScript file
// (a header, the page size, the transformation from device pixels with the
// origin at the top left onto the paper, the page's bytes, showpage).
#ifndef PDF_DEVICES_TESTING_FILE_PRINTER_H_
#define PDF_DEVICES_TESTING_FILE_PRINTER_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/system/win_fwd.h"

namespace devices_testing {

struct FilePrinterConfig {
  // The PostScript the printer takes: 3 (every PostScript escape; the
  // feature setting answers 3), 2 (POSTSCRIPT_DATA and PASSTHROUGH only), 0
  // (none: QUERYESCSUPPORT answers 0 for them).
  int ps_level = 3;
  int dpi = 150;
  // The paper in points (US letter by default).
  int paper_width_pt = 612;
  int paper_height_pt = 792;
  // PASSTHROUGH answers failure and keeps nothing.
  bool fail_passthrough = false;
  // The DC's technology: DT_RASPRINTER, or DT_PLOTTER for a plotter record.
  bool plotter = false;
};

// Installs itself as the platform's printer DC provider for its lifetime
// (one at a time); CreateDCW with any driver but "DISPLAY" makes a page DC.
class FilePrinter {
 public:
  explicit FilePrinter(const FilePrinterConfig& config = FilePrinterConfig());
  ~FilePrinter();
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Returns an owned printer DC over a new white page; delete with DeleteDC
  // (the page stays with the printer). Null when the page cannot be made.
  HDC CreateDC();
  // The PostScript bytes the page of hdc received; empty for another DC.
  std::string PageBytes(HDC hdc) const;
  // The sizes of the PASSTHROUGH pieces the page of hdc received, in order.
  std::vector<int> PieceSizes(HDC hdc) const;
  // Borrowed: the page surface of hdc, or null.
  plat::Surface* PageSurface(HDC hdc) const;
  // The framed PostScript file of the page of hdc.
  std::string Framed(HDC hdc) const;
  bool WriteFramed(HDC hdc, const std::string& path) const;

  const FilePrinterConfig& config() const { return config_; }
  int page_width() const;
  int page_height() const;

 private:
  struct Page {
    std::unique_ptr<plat::Surface> surface;
    std::string bytes;
    std::vector<int> pieces;
  };
  static HDC Create(const char16_t* driver, const char16_t* device, const char16_t* output,
                    const void* devmode);
  static int Escape(HDC dc, int escape, int in_size, const char* in, int out_size, char* out);

  FilePrinterConfig config_;
  std::map<HDC, Page> pages_;
};

}  // namespace devices_testing

#endif  // PDF_DEVICES_TESTING_FILE_PRINTER_H_
