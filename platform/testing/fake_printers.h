// Fake printers for tests: an RAII object that installs a printer backend
// holding the printers a test adds (no printers at first) and restores the
// default backend at the end.
#ifndef PLATFORM_TESTING_FAKE_PRINTERS_H_
#define PLATFORM_TESTING_FAKE_PRINTERS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/printer_backend.h"
#include "platform/testing/ui_session.h"

namespace plat::test {

struct FakePaper {
  std::string pwg;                               // the size is read from the name
  int left = 0, bottom = 0, right = 0, top = 0;  // margins, hundredths of a millimetre
};

struct FakePrinterOptions {
  std::string make_and_model = "Fake Printer";
  std::string port = "file:///dev/null";
  std::string info;
  std::string location;
  std::vector<FakePaper> papers = {{"iso_a4_210x297mm", 423, 423, 423, 423},
                                   {"na_letter_8.5x11in", 423, 423, 423, 423}};
  std::string default_paper = "iso_a4_210x297mm";
  std::vector<std::string> trays = {"auto"};
  std::vector<int> resolutions = {300, 600};
  bool color = true;
  bool duplex = false;
  bool collate = true;
  int max_copies = 999;
  int postscript_level = 0;  // 0, 2 or 3
  // Failure switches. A job's writes fail once it would hold more bytes
  // than fail_after_bytes, or once it holds fail_after_pages pages, as when
  // the scheduler drops the upload mid-job. A job is cancelled from outside
  // when its page after cancel_after_pages arrives. refuse_jobs: the queue
  // says it accepts jobs but refuses each one.
  size_t fail_after_bytes = SIZE_MAX;
  int fail_after_pages = -1;
  int cancel_after_pages = -1;
  bool refuse_jobs = false;
  bool remote = false;
  bool shared = false;
  bool is_default = false;
  bool accepting = true;
  int state = 3;  // IPP printer-state
  std::vector<std::string> reasons;
  // The queue-wide defaults and the user's own settings (absent when
  // has_user_options is false), as IPP options.
  PrinterOptions defaults;
  bool has_user_options = false;
  PrinterOptions user_options;
};

// A page as the DC handed it to the printer.
struct FakePage {
  int width = 0, height = 0;     // the printable area in pixels
  std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first; a PostScript page's GDI drawing
  std::string media;             // PWG media name
  int paper_width = 0, paper_length = 0;  // hundredths of a millimetre, as turned
  bool landscape = false;
  int dpi_x = 0, dpi_y = 0;
  int offset_x = 0, offset_y = 0;
  std::string passthrough;  // the page's PostScript escapes' bytes, in order

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A job a fake printer received.
struct FakeJob {
  int id = 0;
  std::string printer;
  std::string title;
  PrinterOptions options;
  std::string format;
  std::string bytes;
  int state = 4;  // IPP job-state: held while the upload runs, 9 when finished
  std::vector<std::string> reasons = {"job-incoming"};
  std::vector<FakePage> pages;
  // IPP job-states the job went through, the first 4 (held while the upload
  // runs).
  std::vector<int> history = {4};

  std::string Option(const std::string& name) const;
};

class FakePrinters {
 public:
  explicit FakePrinters(UiSession& ui);
  ~FakePrinters();
  FakePrinters(const FakePrinters&) = delete;
  FakePrinters& operator=(const FakePrinters&) = delete;

  void Add(const std::string& name, FakePrinterOptions options = {});
  void Remove(const std::string& name);
  void SetState(const std::string& name, int state, std::vector<std::string> reasons,
                bool accepting = true);
  void SetDefault(const std::string& name);
  void SetUserOptions(const std::string& name, PrinterOptions options);
  // No scheduler answers while this is false.
  void SetReachable(bool reachable);
  // Jobs, in the order they started.
  std::vector<FakeJob> Jobs() const;
  // Cancels a job as `cancel ID` would.
  void Cancel(int id);

 private:
  class Backend;
  std::shared_ptr<Backend> backend_;
};

// Answers the next print-to-file prompt: types the path and presses OK; an
// empty path presses Cancel.
void AnswerPrintToFile(UiSession& ui, const std::u16string& path);

}  // namespace plat::test

#endif  // PLATFORM_TESTING_FAKE_PRINTERS_H_
