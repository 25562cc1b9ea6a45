// The fake printers' backend: printers a test (or a harness) adds, and the
// jobs they receive with their bytes and pages. It holds no test
// framework, so a harness process can serve fake printers too.
#ifndef PLATFORM_TESTING_FAKE_PRINTER_BACKEND_H_
#define PLATFORM_TESTING_FAKE_PRINTER_BACKEND_H_

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/print/printer_backend.h"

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

// A page as the DC handed it to the printer. Its pixels are kept row by
// row as runs of one colour (a row of short runs as its pixels), exact but
// small: a page of text keeps a few kilobytes where its raster takes tens
// of megabytes, so a print of hundreds of pages fits a test.
struct FakePage {
  int width = 0, height = 0;              // the printable area in pixels
  std::string media;                      // PWG media name
  int paper_width = 0, paper_length = 0;  // hundredths of a millimetre, as turned
  bool landscape = false;
  int dpi_x = 0, dpi_y = 0;
  int offset_x = 0, offset_y = 0;
  std::string passthrough;  // the page's PostScript escapes' bytes, in order

  // 0xRRGGBB at a pixel of the page (a PostScript page's GDI drawing).
  uint32_t At(int x, int y) const;
  // The whole raster, top row first; empty for a page without pixels.
  std::vector<uint32_t> Pixels() const;
  bool HasPixels() const { return !rows.empty(); }
  // Bytes the page's pixels are kept in.
  size_t KeptBytes() const;

  // Keeps a raster of width x height pixels, stride bytes apart; the top
  // byte of each pixel is dropped.
  void Keep(const uint32_t* pixels, ptrdiff_t stride);

  struct Row {
    uint32_t first = 0;  // index of the row's first entry in `data`
    uint32_t count = 0;  // its entries
    bool raw = false;    // the entries are the row's pixels, else runs
  };
  // A run is two entries: the x just past it, then its colour.
  std::vector<Row> rows;
  std::vector<uint32_t> data;
};

// A job a fake printer received.
struct FakeJob {
  int id = 0;
  std::string printer;
  std::string title;
  std::string output;  // the file of a job printed to one (DOCINFO's output); empty for the queue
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

class FakePrinterBackend : public PrinterBackend {
 public:
  struct Printer {
    std::string name;
    FakePrinterOptions o;
  };

  bool ListPrinters(std::vector<PrinterFacts>* out) override;
  bool Capabilities(const std::string& name, PrinterCaps* out) override;
  bool Defaults(const std::string& name, bool user, PrinterOptions* out) override;
  int StartJob(const std::string& printer, const std::string& title, const PrinterOptions& options,
               const std::string& format) override;
  bool WriteJob(int id, const void* data, size_t size) override;
  bool FinishJob(int id) override;
  void CancelJob(int id) override;
  bool GetJob(const std::string& printer, int id, JobFacts* out) override;
  bool KeepsPages() const override { return true; }
  void OnPage(int id, const PrintedPage& page) override;
  void OnFileJob(int id, const std::string& printer, const std::string& title,
                 const std::string& path, const std::string& format) override;
  void OnFileJobEnd(int id, bool printed) override;

  void Add(const std::string& name, FakePrinterOptions options);
  // Jobs, in the order they started.
  std::vector<FakeJob> Jobs() const;

  // The fields below are guarded by `mutex`.
  FakeJob* FindJob(int id);
  Printer* Find(const std::string& name);

  mutable std::mutex mutex;
  std::vector<Printer> printers;
  std::vector<FakeJob> jobs;
  int next_job = 100;
  bool reachable = true;

 private:
  static void SetJobState(FakeJob& job, int state, const char* reason);
};

}  // namespace plat::test

#endif  // PLATFORM_TESTING_FAKE_PRINTER_BACKEND_H_
