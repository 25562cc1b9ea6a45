// The seam between the print calls and whatever holds the printers: the
// CUPS scheduler, or the tests' fake printers. Names are UTF-8 here; the
// calls convert at this boundary.
#ifndef PLATFORM_PRINT_PRINTER_BACKEND_H_
#define PLATFORM_PRINT_PRINTER_BACKEND_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// A destination and what the scheduler says of it now.
struct PrinterFacts {
  std::string name;  // "queue" or "queue/instance"
  std::string make_and_model;
  std::string device_uri;  // without credentials
  std::string info;
  std::string location;
  bool remote = false;
  bool shared = false;
  bool is_default = false;
  bool accepting = true;
  int state = 3;                     // IPP printer-state: 3 idle, 4 processing, 5 stopped
  std::vector<std::string> reasons;  // printer-state-reasons, with severity suffixes
  int active_jobs = 0;
};

// A paper as the queue offers it: a PWG media name, its size and margins
// in hundredths of a millimetre.
struct PrinterMedia {
  std::string pwg;
  int width = 0;
  int length = 0;
  int left = 0, bottom = 0, right = 0, top = 0;
};

struct PrinterCaps {
  std::vector<PrinterMedia> media;  // in the queue's order, bordered entries only
  std::string default_media;
  std::vector<std::string> sources;  // media-source keywords
  std::string default_source;
  std::vector<int> resolutions;  // dpi, square resolutions
  int default_resolution = 300;
  bool color = false;
  bool duplex = false;
  bool collate = true;
  int max_copies = 999;
  // Custom sizes in hundredths of a millimetre; 0 when none are taken.
  int custom_min_width = 0, custom_min_length = 0;
  int custom_max_width = 0, custom_max_length = 0;
  int postscript_level = 0;  // 0: the queue takes PDF
};

// Settings as IPP keywords and values ("media", "sides", "print-color-mode",
// "printer-resolution", "copies", "multiple-document-handling",
// "media-source", "orientation-requested").
struct PrinterOption {
  std::string name;
  std::string value;
};
using PrinterOptions = std::vector<PrinterOption>;

// A job as the scheduler tells of it.
struct JobFacts {
  int id = 0;
  std::string printer;
  std::string title;
  std::string user;
  int state = 3;  // IPP job-state: 3 pending ... 9 completed
  std::vector<std::string> reasons;
  int pages_printed = 0;
  int64_t size = 0;       // bytes
  int64_t submitted = 0;  // seconds since 1970, UTC
  int position = 0;
  int priority = 1;
};

// A page as it left the DC, for backends that keep pages (the tests' fake
// printers). `pixels` are the printable area's pixels (0xRRGGBB in the low three bytes), top row
// first; the paper is in the page's orientation.
struct PrintedPage {
  int width = 0, height = 0;  // pixels
  ptrdiff_t stride = 0;       // bytes from row to row
  const uint32_t* pixels = nullptr;
  std::string media;                      // the PWG media name
  int paper_width = 0, paper_length = 0;  // hundredths of a millimetre, as turned
  bool landscape = false;
  int dpi_x = 0, dpi_y = 0;
  int offset_x = 0, offset_y = 0;  // the printable area on the paper, in pixels
  // PostScript the page took through the escapes, in call order.
  std::string passthrough;
};

class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  // False when no scheduler answers (the calls then fail with
  // ERROR_SERVICE_NOT_ACTIVE).
  virtual bool ListPrinters(std::vector<PrinterFacts>* out) = 0;
  virtual bool Capabilities(const std::string& name, PrinterCaps* out) = 0;
  // The queue-wide defaults (user = false) or the user's own settings for
  // the destination (user = true; false when the user has none).
  virtual bool Defaults(const std::string& name, bool user, PrinterOptions* out) = 0;

  // Jobs. StartJob answers the job's id, 0 when the queue refuses it;
  // `format` is "application/pdf" or "application/postscript". The bytes
  // stream in as pages end.
  virtual int StartJob(const std::string& printer, const std::string& title,
                       const PrinterOptions& options, const std::string& format) {
    (void)printer, (void)title, (void)options, (void)format;
    return 0;
  }
  virtual bool WriteJob(int id, const void* data, size_t size) {
    (void)id, (void)data, (void)size;
    return false;
  }
  virtual bool FinishJob(int id) {
    (void)id;
    return false;
  }
  virtual void CancelJob(int id) { (void)id; }
  // A page of the job has been written. Only a backend answering true to
  // KeepsPages gets its pages (keeping a PostScript page's drawing costs a
  // second raster); the scheduler does not need them.
  virtual bool KeepsPages() const { return false; }
  virtual void OnPage(int id, const PrintedPage& page) { (void)id, (void)page; }
  // A job the DC writes to a file (`path`) instead of the queue, told to a
  // backend that keeps pages so its job list holds every job; the pages
  // follow through OnPage and the end through OnFileJobEnd (printed, or
  // abandoned and the file removed).
  virtual void OnFileJob(int id, const std::string& printer, const std::string& title,
                         const std::string& path, const std::string& format) {
    (void)id, (void)printer, (void)title, (void)path, (void)format;
  }
  virtual void OnFileJobEnd(int id, bool printed) { (void)id, (void)printed; }
  virtual bool GetJob(const std::string& printer, int id, JobFacts* out) {
    (void)printer, (void)id, (void)out;
    return false;
  }
};

// Replaces the backend (null restores the default one). The default one,
// made on first use, lists the CUPS scheduler's printers, when this build
// has the scheduler's library, followed by a printer of our own, "Print to
// File", that writes each job to a PDF or PostScript file the user names;
// with no scheduler answering it lists that printer alone, as the default
// (else the scheduler's default, or its first printer). A backend given
// here stands in for the whole list.
void SetPrinterBackend(std::shared_ptr<PrinterBackend> backend);
std::shared_ptr<PrinterBackend> CurrentPrinterBackend();

}  // namespace plat

#endif  // PLATFORM_PRINT_PRINTER_BACKEND_H_
