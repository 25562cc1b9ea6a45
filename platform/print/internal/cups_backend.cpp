#include "platform/print/internal/cups_backend.h"

#ifdef PAGORY_HAVE_CUPS

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/print/internal/cups_library.h"
#include "platform/print/internal/print_tables.h"

namespace plat::print {
namespace {

// Borrowed: valid for the process; only a backend made after the library
// opened calls it.
const CupsLibrary& CupsApi() { return *LoadCupsLibrary(); }

// Every request gives up after this long.
constexpr int kTimeoutMs = 5000;

// A connection of its own to the scheduler, closed when it goes.
struct Connection {
  http_t* http = nullptr;
  Connection() {
    http = CupsApi().httpConnect2(CupsApi().cupsServer(), CupsApi().ippPort(), nullptr, AF_UNSPEC,
                                  CupsApi().cupsEncryption(), 1, kTimeoutMs, nullptr);
    if (http) CupsApi().httpSetTimeout(http, kTimeoutMs / 1000.0, nullptr, nullptr);
  }
  ~Connection() {
    if (http) CupsApi().httpClose(http);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
};

// The destinations, freed when this goes.
struct Dests {
  cups_dest_t* dests = nullptr;
  int count = 0;
  ~Dests() { CupsApi().cupsFreeDests(count, dests); }
  cups_dest_t* Find(const std::string& name) {
    const size_t slash = name.find('/');
    const std::string queue = name.substr(0, slash);
    const std::string instance = slash == std::string::npos ? "" : name.substr(slash + 1);
    return CupsApi().cupsGetDest(queue.c_str(), instance.empty() ? nullptr : instance.c_str(),
                                 count, dests);
  }
};

std::string Option(const cups_dest_t* d, const char* name) {
  const char* v = CupsApi().cupsGetOption(name, d->num_options, d->options);
  return v ? v : "";
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= text.size() && !text.empty()) {
    const size_t comma = text.find(',', at);
    out.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return out;
}

std::string Name(const cups_dest_t* d) {
  return d->instance ? std::string(d->name) + "/" + d->instance : std::string(d->name);
}

// The URI without user name or password.
std::string WithoutCredentials(const std::string& uri) {
  const size_t scheme = uri.find("://");
  if (scheme == std::string::npos) return uri;
  const size_t host = scheme + 3;
  const size_t at = uri.find('@', host);
  const size_t slash = uri.find('/', host);
  if (at == std::string::npos || (slash != std::string::npos && at > slash)) return uri;
  return uri.substr(0, host) + uri.substr(at + 1);
}

bool Has(ipp_attribute_t* attr, const char* value) {
  for (int k = 0; attr && k < CupsApi().ippGetCount(attr); ++k) {
    const char* v = CupsApi().ippGetString(attr, k, nullptr);
    if (v && std::strcmp(v, value) == 0) return true;
  }
  return false;
}

// What a queue's PPD says: the PostScript level (0 for a queue that
// filters, as it takes PDF; the *LanguageLevel otherwise, 2 unless 3 or
// more) and whether it prints colour (*ColorDevice).
struct PpdFacts {
  int postscript_level = 0;
  bool color_device = false;
  // The *DefaultColorModel choice is a colour one (in any case: "color",
  // "RGB", "CMYK"), which the scheduler may not have understood.
  bool default_color = false;
};

PpdFacts ReadPpd(http_t* http, const char* queue) {
  PpdFacts facts;
  const char* file = CupsApi().cupsGetPPD2(http, queue);
  if (!file) return facts;
  std::ifstream in(file);
  std::string line;
  int level = 2;
  bool filters = false;
  while (std::getline(in, line)) {
    if (line.rfind("*cupsFilter", 0) == 0) filters = true;
    if (line.rfind("*LanguageLevel:", 0) == 0) {
      const size_t quote = line.find('"');
      if (quote != std::string::npos && std::atoi(line.c_str() + quote + 1) >= 3) level = 3;
    }
    if (line.rfind("*ColorDevice:", 0) == 0) {
      std::string value = line.substr(13);
      value.erase(0, value.find_first_not_of(" \t"));
      facts.color_device = strncasecmp(value.c_str(), "true", 4) == 0;
    }
    if (line.rfind("*DefaultColorModel:", 0) == 0) {
      std::string value = line.substr(19);
      value.erase(0, value.find_first_not_of(" \t"));
      value.erase(value.find_last_not_of(" \t\r") + 1);
      for (const char* model : {"color", "rgb", "cmyk", "rgba", "cmy"})
        if (strcasecmp(value.c_str(), model) == 0) facts.default_color = true;
    }
  }
  in.close();
  std::remove(file);
  facts.postscript_level = filters ? 0 : level;
  return facts;
}

class CupsBackend : public PrinterBackend {
 public:
  bool ListPrinters(std::vector<PrinterFacts>* out) override {
    Connection c;
    if (!c.http) return false;
    Dests d;
    d.count = CupsApi().cupsGetDests2(c.http, &d.dests);
    if (d.count == 0 && CupsApi().cupsLastError() >= IPP_STATUS_ERROR_INTERNAL) return false;
    out->clear();
    for (int k = 0; k < d.count; ++k) {
      const cups_dest_t* dest = &d.dests[k];
      PrinterFacts f;
      f.name = Name(dest);
      f.make_and_model = Option(dest, "printer-make-and-model");
      f.device_uri = WithoutCredentials(Option(dest, "device-uri"));
      f.info = Option(dest, "printer-info");
      f.location = Option(dest, "printer-location");
      const int type = std::atoi(Option(dest, "printer-type").c_str());
      f.remote = (type & CUPS_PRINTER_REMOTE) != 0;
      f.shared = Option(dest, "printer-is-shared") == "true";
      f.is_default = dest->is_default != 0;
      f.accepting = Option(dest, "printer-is-accepting-jobs") != "false";
      const std::string state = Option(dest, "printer-state");
      f.state = state.empty() ? 3 : std::atoi(state.c_str());
      for (const std::string& r : Split(Option(dest, "printer-state-reasons")))
        if (!r.empty() && r != "none") f.reasons.push_back(r);
      out->push_back(std::move(f));
    }
    return true;
  }

  bool Capabilities(const std::string& name, PrinterCaps* out) override {
    Connection c;
    if (!c.http) return false;
    Dests d;
    d.count = CupsApi().cupsGetDests2(c.http, &d.dests);
    cups_dest_t* dest = d.Find(name);
    if (!dest) return false;
    const std::string stamp = Option(dest, "printer-config-change-time");
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = cache_.find(name);
      if (it != cache_.end() && it->second.first == stamp && !stamp.empty()) {
        *out = it->second.second;
        return true;
      }
    }
    cups_dinfo_t* info = CupsApi().cupsCopyDestInfo(c.http, dest);
    if (!info) return false;
    PrinterCaps caps;
    const int media = CupsApi().cupsGetDestMediaCount(c.http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
    for (int k = 0; k < media; ++k) {
      cups_size_t size{};
      if (!CupsApi().cupsGetDestMediaByIndex(c.http, dest, info, k, CUPS_MEDIA_FLAGS_DEFAULT,
                                             &size))
        continue;
      // One paper per size: the bordered entry, not its borderless twin.
      bool seen = false;
      for (PrinterMedia& m : caps.media)
        if (m.width == size.width && m.length == size.length) {
          seen = true;
          if (!m.left && !m.right && !m.top && !m.bottom)
            m = {size.media, size.width, size.length, size.left, size.bottom, size.right, size.top};
        }
      if (!seen)
        caps.media.push_back(
            {size.media, size.width, size.length, size.left, size.bottom, size.right, size.top});
    }
    cups_size_t def{};
    if (CupsApi().cupsGetDestMediaDefault(c.http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &def))
      caps.default_media = def.media;
    ipp_attribute_t* a = CupsApi().cupsFindDestSupported(c.http, dest, info, "sides");
    caps.duplex = Has(a, "two-sided-long-edge");
    const PpdFacts ppd = ReadPpd(c.http, dest->name);
    a = CupsApi().cupsFindDestSupported(c.http, dest, info, "print-color-mode");
    // A PPD whose ColorModel choices are written in lower case ("color",
    // as the generic PDF queue's) gives the scheduler no colour mode to
    // offer: its *ColorDevice still tells, or the queue printed gray.
    caps.color = Has(a, "color") || ppd.color_device;
    a = CupsApi().cupsFindDestSupported(c.http, dest, info, "multiple-document-handling");
    caps.collate = !a || Has(a, "separate-documents-collated-copies");
    a = CupsApi().cupsFindDestSupported(c.http, dest, info, "copies");
    if (a) {
      int upper = 1;
      CupsApi().ippGetRange(a, 0, &upper);
      caps.max_copies = upper > 0 ? upper : 1;
    }
    a = CupsApi().cupsFindDestSupported(c.http, dest, info, "printer-resolution");
    for (int k = 0; a && k < CupsApi().ippGetCount(a); ++k) {
      int y = 0;
      ipp_res_t units;
      int x = CupsApi().ippGetResolution(a, k, &y, &units);
      if (units == IPP_RES_PER_CM) x = (x * 254 + 50) / 100;
      if (x > 0) caps.resolutions.push_back(x);
    }
    a = CupsApi().cupsFindDestSupported(c.http, dest, info, "media-source");
    for (int k = 0; a && k < CupsApi().ippGetCount(a); ++k)
      if (const char* v = CupsApi().ippGetString(a, k, nullptr)) caps.sources.push_back(v);
    a = CupsApi().cupsFindDestDefault(c.http, dest, info, "media-source");
    if (a && CupsApi().ippGetString(a, 0, nullptr))
      caps.default_source = CupsApi().ippGetString(a, 0, nullptr);
    caps.postscript_level = ppd.postscript_level;
    CupsApi().cupsFreeDestInfo(info);
    std::lock_guard<std::mutex> lock(mutex_);
    cache_[name] = {stamp, caps};
    *out = std::move(caps);
    return true;
  }

  bool Defaults(const std::string& name, bool user, PrinterOptions* out) override {
    static const char* const kKeywords[] = {"media",
                                            "sides",
                                            "print-color-mode",
                                            "copies",
                                            "multiple-document-handling",
                                            "media-source",
                                            "orientation-requested"};
    Connection c;
    if (!c.http) return false;
    Dests d;
    d.count = CupsApi().cupsGetDests2(c.http, &d.dests);
    cups_dest_t* dest = d.Find(name);
    if (!dest) return false;
    out->clear();
    if (user) {
      // The user's own settings are the lines lpoptions keeps for the
      // destination in ~/.cups/lpoptions (the destination's options also
      // carry the queue's defaults, so they cannot tell).
      const char* home = getenv("HOME");
      if (!home) return false;
      std::ifstream in(std::string(home) + "/.cups/lpoptions");
      std::string line;
      while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string kind = line.substr(0, space);
        if (kind != "Dest" && kind != "Default") continue;
        const size_t end = line.find(' ', space + 1);
        if (line.substr(space + 1,
                        end == std::string::npos ? std::string::npos : end - space - 1) != name)
          continue;
        cups_option_t* options = nullptr;
        const int n = end == std::string::npos
                          ? 0
                          : CupsApi().cupsParseOptions(line.c_str() + end + 1, 0, &options);
        for (const char* k : kKeywords)
          if (const char* v = CupsApi().cupsGetOption(k, n, options)) out->push_back({k, v});
        CupsApi().cupsFreeOptions(n, options);
      }
      return !out->empty();
    }
    cups_dinfo_t* info = CupsApi().cupsCopyDestInfo(c.http, dest);
    if (!info) return false;
    char text[256];
    // A PPD whose colour models are written in lower case ("color", as the
    // generic PDF queue's) leaves the scheduler answering "monochrome" as
    // the default; the PPD's own default tells.
    const bool ppd_color = ReadPpd(c.http, dest->name).default_color;
    for (const char* k : kKeywords) {
      if (ppd_color && std::strcmp(k, "print-color-mode") == 0) {
        out->push_back({k, "color"});
        continue;
      }
      ipp_attribute_t* a = CupsApi().cupsFindDestDefault(c.http, dest, info, k);
      if (a && CupsApi().ippAttributeString(a, text, sizeof text) > 0) out->push_back({k, text});
    }
    CupsApi().cupsFreeDestInfo(info);
    return true;
  }

  int StartJob(const std::string& printer, const std::string& title, const PrinterOptions& options,
               const std::string& format) override {
    auto job = std::make_unique<Job>();
    if (!job->connection.http) return 0;
    job->dests.count = CupsApi().cupsGetDests2(job->connection.http, &job->dests.dests);
    job->dest = job->dests.Find(printer);
    if (!job->dest) return 0;
    job->info = CupsApi().cupsCopyDestInfo(job->connection.http, job->dest);
    if (!job->info) return 0;
    int num = 0;
    cups_option_t* opts = nullptr;
    for (const PrinterOption& o : options)
      num = CupsApi().cupsAddOption(o.name.c_str(), o.value.c_str(), num, &opts);
    int id = 0;
    const ipp_status_t created = CupsApi().cupsCreateDestJob(
        job->connection.http, job->dest, job->info, &id, title.c_str(), num, opts);
    if (created > IPP_STATUS_OK_CONFLICTING || id <= 0) {
      CupsApi().cupsFreeOptions(num, opts);
      return 0;
    }
    const http_status_t started =
        CupsApi().cupsStartDestDocument(job->connection.http, job->dest, job->info, id,
                                        title.c_str(), format.c_str(), 0, nullptr, 1);
    CupsApi().cupsFreeOptions(num, opts);
    if (started != HTTP_STATUS_CONTINUE) {
      CupsApi().cupsCancelDestJob(job->connection.http, job->dest, id);
      return 0;
    }
    job->id = id;
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_[id] = std::move(job);
    return id;
  }

  bool WriteJob(int id, const void* data, size_t size) override {
    Job* job = FindJob(id);
    return job &&
           CupsApi().cupsWriteRequestData(job->connection.http, static_cast<const char*>(data),
                                          size) == HTTP_STATUS_CONTINUE;
  }

  bool FinishJob(int id) override {
    std::unique_ptr<Job> job = TakeJob(id);
    return job && CupsApi().cupsFinishDestDocument(job->connection.http, job->dest, job->info) <=
                      IPP_STATUS_OK_CONFLICTING;
  }

  void CancelJob(int id) override {
    std::unique_ptr<Job> job = TakeJob(id);
    Connection c;
    if (!c.http) return;
    Dests d;
    d.count = CupsApi().cupsGetDests2(c.http, &d.dests);
    if (d.count > 0) CupsApi().cupsCancelDestJob(c.http, job ? job->dest : &d.dests[0], id);
  }

  bool GetJob(const std::string& printer, int id, JobFacts* out) override {
    Connection c;
    if (!c.http) return false;
    cups_job_t* jobs = nullptr;
    const size_t slash = printer.find('/');
    const std::string queue = printer.substr(0, slash);
    const int n = CupsApi().cupsGetJobs2(c.http, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    bool found = false;
    for (int k = 0; k < n; ++k) {
      if (jobs[k].id != id) continue;
      out->id = id;
      out->printer = printer;
      out->title = jobs[k].title ? jobs[k].title : "";
      out->user = jobs[k].user ? jobs[k].user : "";
      out->state = static_cast<int>(jobs[k].state);
      out->size = static_cast<int64_t>(jobs[k].size) * 1024;
      out->submitted = static_cast<int64_t>(jobs[k].creation_time);
      out->priority = jobs[k].priority;
      // Our own upload still running shows as held, incoming.
      if (jobs[k].state == IPP_JSTATE_HELD && FindJob(id)) out->reasons = {"job-incoming"};
      found = true;
    }
    CupsApi().cupsFreeJobs(n, jobs);
    return found;
  }

 private:
  struct Job {
    int id = 0;
    Connection connection;  // each upload has a connection of its own
    Dests dests;
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
    ~Job() {
      if (info) CupsApi().cupsFreeDestInfo(info);
    }
  };

  Job* FindJob(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = jobs_.find(id);
    return it == jobs_.end() ? nullptr : it->second.get();
  }
  std::unique_ptr<Job> TakeJob(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = jobs_.find(id);
    if (it == jobs_.end()) return nullptr;
    std::unique_ptr<Job> job = std::move(it->second);
    jobs_.erase(it);
    return job;
  }

  std::mutex mutex_;
  std::map<std::string, std::pair<std::string, PrinterCaps>> cache_;
  std::map<int, std::unique_ptr<Job>> jobs_;
};

}  // namespace

std::shared_ptr<PrinterBackend> MakeCupsBackend() {
  // Without the library there are no printers, as in a build without it.
  return LoadCupsLibrary() ? std::make_shared<CupsBackend>() : nullptr;
}

}  // namespace plat::print

#else  // !PAGORY_HAVE_CUPS

namespace plat::print {
std::shared_ptr<PrinterBackend> MakeCupsBackend() { return nullptr; }
}  // namespace plat::print

#endif
