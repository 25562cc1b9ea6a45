#include "platform/testing/fake_printer_backend.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/print/internal/print_tables.h"

namespace plat::test {

bool FakePrinterBackend::ListPrinters(std::vector<PrinterFacts>* out) {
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

bool FakePrinterBackend::Capabilities(const std::string& name, PrinterCaps* out) {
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

bool FakePrinterBackend::Defaults(const std::string& name, bool user, PrinterOptions* out) {
  std::lock_guard<std::mutex> lock(mutex);
  const Printer* p = Find(name);
  if (!reachable || !p || (user && !p->o.has_user_options)) return false;
  *out = user ? p->o.user_options : p->o.defaults;
  return true;
}

int FakePrinterBackend::StartJob(const std::string& printer, const std::string& title,
                                 const PrinterOptions& options, const std::string& format) {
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

bool FakePrinterBackend::WriteJob(int id, const void* data, size_t size) {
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

bool FakePrinterBackend::FinishJob(int id) {
  std::lock_guard<std::mutex> lock(mutex);
  FakeJob* job = FindJob(id);
  if (!job || job->state != 4) return false;
  SetJobState(*job, 9, "job-completed-successfully");
  return true;
}

void FakePrinterBackend::CancelJob(int id) {
  std::lock_guard<std::mutex> lock(mutex);
  if (FakeJob* job = FindJob(id)) SetJobState(*job, 7, "job-canceled-by-user");
}

void FakePrinterBackend::OnPage(int id, const PrintedPage& page) {
  std::lock_guard<std::mutex> lock(mutex);
  FakeJob* job = FindJob(id);
  if (!job || job->state != 4) return;
  const Printer* p = Find(job->printer);
  // The queue's switches do not reach a job written to a file.
  if (p && job->output.empty() && p->o.cancel_after_pages >= 0 &&
      static_cast<int>(job->pages.size()) >= p->o.cancel_after_pages) {
    SetJobState(*job, 7, "job-canceled-by-user");
    return;
  }
  FakePage f;
  f.width = page.width;
  f.height = page.height;
  if (page.pixels) f.Keep(page.pixels, page.stride);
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

void FakePrinterBackend::OnFileJob(int id, const std::string& printer, const std::string& title,
                                   const std::string& path, const std::string& format) {
  std::lock_guard<std::mutex> lock(mutex);
  FakeJob job;
  job.id = id;
  job.printer = printer;
  job.title = title;
  job.output = path;
  job.format = format;
  jobs.push_back(std::move(job));
}

void FakePrinterBackend::OnFileJobEnd(int id, bool printed) {
  std::string bytes;
  if (printed) {
    std::string path;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (FakeJob* job = FindJob(id)) path = job->output;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::lock_guard<std::mutex> lock(mutex);
  FakeJob* job = FindJob(id);
  if (!job) return;
  job->bytes = std::move(bytes);
  if (printed)
    SetJobState(*job, 9, "job-completed-successfully");
  else
    SetJobState(*job, 7, "job-canceled-by-user");
}

void FakePrinterBackend::SetJobState(FakeJob& job, int state, const char* reason) {
  job.state = state;
  job.reasons = {reason};
  job.history.push_back(state);
}

bool FakePrinterBackend::GetJob(const std::string& printer, int id, JobFacts* out) {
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

FakeJob* FakePrinterBackend::FindJob(int id) {
  for (FakeJob& j : jobs)
    if (j.id == id) return &j;
  return nullptr;
}

FakePrinterBackend::Printer* FakePrinterBackend::Find(const std::string& name) {
  for (Printer& p : printers)
    if (p.name == name) return &p;
  return nullptr;
}

void FakePrinterBackend::Add(const std::string& name, FakePrinterOptions options) {
  std::lock_guard<std::mutex> lock(mutex);
  if (options.is_default)
    for (auto& p : printers) p.o.is_default = false;
  printers.push_back({name, std::move(options)});
}

std::vector<FakeJob> FakePrinterBackend::Jobs() const {
  std::lock_guard<std::mutex> lock(mutex);
  return jobs;
}

void FakePage::Keep(const uint32_t* pixels, ptrdiff_t stride) {
  rows.assign(static_cast<size_t>(std::max(height, 0)), Row{});
  data.clear();
  std::vector<uint32_t> runs;
  for (int y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(pixels) + y * stride);
    runs.clear();
    for (int x = 0; x < width;) {
      const uint32_t colour = row[x] & 0xFFFFFF;
      int end = x + 1;
      // Long runs (white paper) are passed eight pixels at a time.
      auto same8 = [&](const uint32_t* p) {
        uint32_t differ = 0;
        for (int k = 0; k < 8; ++k) differ |= (p[k] & 0xFFFFFF) ^ colour;
        return differ == 0;
      };
      while (end + 8 <= width && same8(row + end)) end += 8;
      while (end < width && (row[end] & 0xFFFFFF) == colour) ++end;
      runs.push_back(static_cast<uint32_t>(end));
      runs.push_back(colour);
      x = end;
    }
    Row& kept = rows[static_cast<size_t>(y)];
    kept.first = static_cast<uint32_t>(data.size());
    // A row of runs shorter than two pixels is kept as it stands.
    kept.raw = runs.size() > static_cast<size_t>(width);
    if (kept.raw) {
      for (int x = 0; x < width; ++x) data.push_back(row[x] & 0xFFFFFF);
      kept.count = static_cast<uint32_t>(width);
    } else {
      data.insert(data.end(), runs.begin(), runs.end());
      kept.count = static_cast<uint32_t>(runs.size());
    }
  }
  data.shrink_to_fit();
}

uint32_t FakePage::At(int x, int y) const {
  if (x < 0 || x >= width || y < 0 || static_cast<size_t>(y) >= rows.size()) return 0;
  const Row& row = rows[static_cast<size_t>(y)];
  const uint32_t* entries = data.data() + row.first;
  if (row.raw) return entries[x];
  // The first run that ends past x.
  size_t lo = 0, hi = row.count / 2;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (entries[2 * mid] <= static_cast<uint32_t>(x))
      lo = mid + 1;
    else
      hi = mid;
  }
  return entries[2 * lo + 1];
}

std::vector<uint32_t> FakePage::Pixels() const {
  std::vector<uint32_t> out;
  if (rows.empty()) return out;
  out.reserve(static_cast<size_t>(width) * rows.size());
  for (const Row& row : rows) {
    const uint32_t* entries = data.data() + row.first;
    if (row.raw) {
      out.insert(out.end(), entries, entries + row.count);
      continue;
    }
    uint32_t x = 0;
    for (uint32_t k = 0; k < row.count; k += 2) {
      out.insert(out.end(), entries[k] - x, entries[k + 1]);
      x = entries[k];
    }
  }
  return out;
}

size_t FakePage::KeptBytes() const {
  return rows.capacity() * sizeof(Row) + data.capacity() * sizeof(uint32_t);
}

std::string FakeJob::Option(const std::string& name) const {
  for (const PrinterOption& o : options)
    if (o.name == name) return o.value;
  return {};
}

}  // namespace plat::test
