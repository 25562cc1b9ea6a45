#include "platform/print/internal/file_printer.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/print/internal/print_tables.h"

namespace plat::print {
namespace {

constexpr const char* kFilePapers[] = {"na_letter_8.5x11in", "na_legal_8.5x14in",
                                       "iso_a3_297x420mm", "iso_a4_210x297mm", "iso_a5_148x210mm"};

// The system's paper (libpaper's /etc/papersize): Letter where it says so,
// else A4.
std::string SystemPaper() {
  std::ifstream in("/etc/papersize");
  std::string line;
  while (std::getline(in, line)) {
    line.erase(
        std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
        line.end());
    if (line.empty() || line[0] == '#') continue;
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return line == "letter" ? kFilePapers[0] : kFilePapers[3];
  }
  return kFilePapers[3];
}

PrinterCaps FileCaps() {
  PrinterCaps caps;
  for (const char* pwg : kFilePapers) {
    PrinterMedia media;
    media.pwg = pwg;
    ParsePwgSize(pwg, &media.width, &media.length);
    caps.media.push_back(media);  // a file has no unprintable border
  }
  caps.default_media = SystemPaper();
  caps.resolutions = {300, 600};
  caps.default_resolution = 300;
  caps.color = true;
  return caps;
}

class FilePrinterBackend final : public PrinterBackend {
 public:
  explicit FilePrinterBackend(std::shared_ptr<PrinterBackend> scheduler)
      : scheduler_(std::move(scheduler)) {}

  bool ListPrinters(std::vector<PrinterFacts>* out) override {
    std::vector<PrinterFacts> all;
    if (!scheduler_ || !scheduler_->ListPrinters(&all)) all.clear();
    PrinterFacts file;
    file.name = kFilePrinterName;
    file.make_and_model = "PDF and PostScript files";
    file.device_uri = "FILE:";
    // A machine with a printer keeps printing on it: where the scheduler
    // names no default its first printer is the default, as on a desktop
    // that always has one; the file printer is the default only alone.
    if (std::none_of(all.begin(), all.end(), [](const PrinterFacts& f) { return f.is_default; }) &&
        !all.empty())
      all.front().is_default = true;
    file.is_default = all.empty();
    all.push_back(std::move(file));
    *out = std::move(all);
    return true;
  }
  bool Capabilities(const std::string& name, PrinterCaps* out) override {
    if (IsFilePrinter(name)) {
      *out = FileCaps();
      return true;
    }
    return scheduler_ && scheduler_->Capabilities(name, out);
  }
  bool Defaults(const std::string& name, bool user, PrinterOptions* out) override {
    if (IsFilePrinter(name)) return false;
    return scheduler_ && scheduler_->Defaults(name, user, out);
  }
  // The file printer's jobs never reach these: the DC writes them to their
  // file itself.
  int StartJob(const std::string& printer, const std::string& title, const PrinterOptions& options,
               const std::string& format) override {
    if (IsFilePrinter(printer) || !scheduler_) return 0;
    return scheduler_->StartJob(printer, title, options, format);
  }
  bool WriteJob(int id, const void* data, size_t size) override {
    return scheduler_ && scheduler_->WriteJob(id, data, size);
  }
  bool FinishJob(int id) override { return scheduler_ && scheduler_->FinishJob(id); }
  void CancelJob(int id) override {
    if (scheduler_) scheduler_->CancelJob(id);
  }
  bool KeepsPages() const override { return scheduler_ && scheduler_->KeepsPages(); }
  void OnPage(int id, const PrintedPage& page) override {
    if (scheduler_) scheduler_->OnPage(id, page);
  }
  void OnFileJob(int id, const std::string& printer, const std::string& title,
                 const std::string& path, const std::string& format) override {
    if (scheduler_) scheduler_->OnFileJob(id, printer, title, path, format);
  }
  void OnFileJobEnd(int id, bool printed) override {
    if (scheduler_) scheduler_->OnFileJobEnd(id, printed);
  }
  bool GetJob(const std::string& printer, int id, JobFacts* out) override {
    return !IsFilePrinter(printer) && scheduler_ && scheduler_->GetJob(printer, id, out);
  }

 private:
  std::shared_ptr<PrinterBackend> scheduler_;
};

}  // namespace

bool IsFilePrinter(const std::string& name) { return name == kFilePrinterName; }

bool IsPostScriptFileName(const std::u16string& path) {
  auto ends_with = [&](std::u16string_view end) {
    if (path.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i) {
      char16_t c = path[path.size() - end.size() + i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      if (c != end[i]) return false;
    }
    return true;
  };
  return ends_with(u".ps") || ends_with(u".eps");
}

std::shared_ptr<PrinterBackend> WithFilePrinter(std::shared_ptr<PrinterBackend> scheduler) {
  return std::make_shared<FilePrinterBackend>(std::move(scheduler));
}

}  // namespace plat::print
