#include "platform/testing/fake_printers.h"

#include <algorithm>
#include <mutex>

#include "platform/print/internal/print_tables.h"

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

  Printer* Find(const std::string& name) {
    for (Printer& p : printers)
      if (p.name == name) return &p;
    return nullptr;
  }

  std::mutex mutex;
  std::vector<Printer> printers;
  bool reachable = true;
};

FakePrinters::FakePrinters(UiSession&) : backend_(std::make_shared<Backend>()) {
  SetPrinterBackend(backend_);
}

FakePrinters::~FakePrinters() { SetPrinterBackend(nullptr); }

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

}  // namespace plat::test
