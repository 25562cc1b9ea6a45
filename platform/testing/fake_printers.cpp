#include "platform/testing/fake_printers.h"

#include <algorithm>
#include <mutex>

#include <gtest/gtest.h>

#include "platform/print/internal/print_tables.h"
#include "platform/print/print_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "print_ids.h"

namespace plat::test {

class FakePrinters::Backend : public PrinterBackend {
 public:
  struct Printer {
    std::string name;
    FakePrinterOptions o;
  };

  bool ListPrinters(std::vector<PrinterFacts>* out) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (!reachable) return false;
    out->clear();
    for (const Printer& p : printers) {
      PrinterFacts f;
      f.name = p.name;
      f.make_and_model = p.o.make_and_model;
      f.device_uri = p.o.port;
      f.info = p.o.info;
      f.location = p.o.location;
      f.remote = p.o.remote;
      f.shared = p.o.shared;
      f.is_default = p.o.is_default;
      f.accepting = p.o.accepting;
      f.state = p.o.state;
      f.reasons = p.o.reasons;
      out->push_back(std::move(f));
    }
    return true;
  }

  bool Capabilities(const std::string& name, PrinterCaps* out) override {
    std::lock_guard<std::mutex> lock(mutex);
    const Printer* p = Find(name);
    if (!reachable || !p) return false;
    PrinterCaps c;
    for (const FakePaper& paper : p->o.papers) {
      PrinterMedia m;
      m.pwg = paper.pwg;
      plat::print::ParsePwgSize(paper.pwg, &m.width, &m.length);
      m.left = paper.left;
      m.bottom = paper.bottom;
      m.right = paper.right;
      m.top = paper.top;
      c.media.push_back(m);
    }
    c.default_media = p->o.default_paper;
    c.sources = p->o.trays;
    c.default_source = p->o.trays.empty() ? "" : p->o.trays.front();
    c.resolutions = p->o.resolutions;
    c.color = p->o.color;
    c.duplex = p->o.duplex;
    c.collate = p->o.collate;
    c.max_copies = p->o.max_copies;
    c.postscript_level = p->o.postscript_level;
    *out = std::move(c);
    return true;
  }

  bool Defaults(const std::string& name, bool user, PrinterOptions* out) override {
    std::lock_guard<std::mutex> lock(mutex);
    const Printer* p = Find(name);
    if (!reachable || !p || (user && !p->o.has_user_options)) return false;
    *out = user ? p->o.user_options : p->o.defaults;
    return true;
  }

  int StartJob(const std::string& printer, const std::string& title, const PrinterOptions& options,
               const std::string& format) override {
    std::lock_guard<std::mutex> lock(mutex);
    const Printer* p = Find(printer);
    if (!reachable || !p || !p->o.accepting || p->o.refuse_jobs) return 0;
    FakeJob job;
    job.id = next_job++;
    job.printer = printer;
    job.title = title;
    job.options = options;
    job.format = format;
    jobs.push_back(job);
    return job.id;
  }

  bool WriteJob(int id, const void* data, size_t size) override {
    std::lock_guard<std::mutex> lock(mutex);
    FakeJob* job = FindJob(id);
    if (!job || job->state != 4) return false;
    const Printer* p = Find(job->printer);
    if (p && size > p->o.fail_after_bytes - std::min(job->bytes.size(), p->o.fail_after_bytes))
      return false;
    if (p && p->o.fail_after_pages >= 0 &&
        static_cast<int>(job->pages.size()) >= p->o.fail_after_pages)
      return false;
    job->bytes.append(static_cast<const char*>(data), size);
    return true;
  }

  bool FinishJob(int id) override {
    std::lock_guard<std::mutex> lock(mutex);
    FakeJob* job = FindJob(id);
    if (!job || job->state != 4) return false;
    SetJobState(*job, 9, "job-completed-successfully");
    return true;
  }

  void CancelJob(int id) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (FakeJob* job = FindJob(id)) SetJobState(*job, 7, "job-canceled-by-user");
  }

  bool KeepsPages() const override { return true; }

  void OnPage(int id, const PrintedPage& page) override {
    std::lock_guard<std::mutex> lock(mutex);
    FakeJob* job = FindJob(id);
    if (!job || job->state != 4) return;
    const Printer* p = Find(job->printer);
    if (p && p->o.cancel_after_pages >= 0 &&
        static_cast<int>(job->pages.size()) >= p->o.cancel_after_pages) {
      SetJobState(*job, 7, "job-canceled-by-user");
      return;
    }
    FakePage f;
    f.width = page.width;
    f.height = page.height;
    f.pixels.resize(static_cast<size_t>(page.width) * page.height);
    for (int y = 0; y < page.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          reinterpret_cast<const char*>(page.pixels) + y * page.stride);
      for (int x = 0; x < page.width; ++x)
        f.pixels[static_cast<size_t>(y) * page.width + x] = row[x] & 0xFFFFFF;
    }
    f.media = page.media;
    f.paper_width = page.paper_width;
    f.paper_length = page.paper_length;
    f.landscape = page.landscape;
    f.dpi_x = page.dpi_x;
    f.dpi_y = page.dpi_y;
    f.offset_x = page.offset_x;
    f.offset_y = page.offset_y;
    f.passthrough = page.passthrough;
    job->pages.push_back(std::move(f));
  }

  static void SetJobState(FakeJob& job, int state, const char* reason) {
    job.state = state;
    job.reasons = {reason};
    job.history.push_back(state);
  }

  bool GetJob(const std::string& printer, int id, JobFacts* out) override {
    std::lock_guard<std::mutex> lock(mutex);
    FakeJob* job = FindJob(id);
    if (!reachable || !job || job->printer != printer) return false;
    out->id = job->id;
    out->printer = job->printer;
    out->title = job->title;
    out->state = job->state;
    out->reasons = job->reasons;
    out->size = static_cast<int64_t>(job->bytes.size());
    return true;
  }

  FakeJob* FindJob(int id) {
    for (FakeJob& j : jobs)
      if (j.id == id) return &j;
    return nullptr;
  }

  Printer* Find(const std::string& name) {
    for (Printer& p : printers)
      if (p.name == name) return &p;
    return nullptr;
  }

  std::mutex mutex;
  std::vector<Printer> printers;
  std::vector<FakeJob> jobs;
  int next_job = 100;
  bool reachable = true;
};

std::string FakeJob::Option(const std::string& name) const {
  for (const PrinterOption& o : options)
    if (o.name == name) return o.value;
  return {};
}

FakePrinters::FakePrinters(UiSession&) : backend_(std::make_shared<Backend>()) {
  // As the program does at start-up, so CreateDCW of a printer works first.
  InitPrinting();
  SetPrinterBackend(backend_);
}

FakePrinters::~FakePrinters() {
  for (const FakeJob& job : Jobs())
    if (job.state == 4) ADD_FAILURE() << "print job " << job.id << " still open";
  SetPrinterBackend(nullptr);
}

std::vector<FakeJob> FakePrinters::Jobs() const {
  std::lock_guard<std::mutex> lock(backend_->mutex);
  return backend_->jobs;
}

void FakePrinters::Cancel(int id) { backend_->CancelJob(id); }

void FakePrinters::Add(const std::string& name, FakePrinterOptions options) {
  std::lock_guard<std::mutex> lock(backend_->mutex);
  if (options.is_default)
    for (auto& p : backend_->printers) p.o.is_default = false;
  backend_->printers.push_back({name, std::move(options)});
}

void FakePrinters::Remove(const std::string& name) {
  std::lock_guard<std::mutex> lock(backend_->mutex);
  auto& v = backend_->printers;
  v.erase(
      std::remove_if(v.begin(), v.end(), [&](const Backend::Printer& p) { return p.name == name; }),
      v.end());
}

void FakePrinters::SetState(const std::string& name, int state, std::vector<std::string> reasons,
                            bool accepting) {
  std::lock_guard<std::mutex> lock(backend_->mutex);
  if (auto* p = backend_->Find(name)) {
    p->o.state = state;
    p->o.reasons = std::move(reasons);
    p->o.accepting = accepting;
  }
}

void FakePrinters::SetDefault(const std::string& name) {
  std::lock_guard<std::mutex> lock(backend_->mutex);
  for (auto& p : backend_->printers) p.o.is_default = p.name == name;
}

void FakePrinters::SetUserOptions(const std::string& name, PrinterOptions options) {
  std::lock_guard<std::mutex> lock(backend_->mutex);
  if (auto* p = backend_->Find(name)) {
    p->o.has_user_options = true;
    p->o.user_options = std::move(options);
  }
}

void FakePrinters::SetReachable(bool reachable) {
  std::lock_guard<std::mutex> lock(backend_->mutex);
  backend_->reachable = reachable;
}

void AnswerPrintToFile(UiSession& ui, const std::u16string& path) {
  const WindowMatch match = FromTemplate(IDD_PRINT_TO_FILE, GetModuleHandleW(u"user32.dll"));
  if (path.empty()) {
    ui.OnModal(match, PressButton(IDCANCEL));
  } else {
    ui.OnModal(match, Steps({SetItemText(IDC_PRINT_FILE_NAME, path), PressButton(IDOK)}));
  }
}

}  // namespace plat::test
