#include "bench/uiprobe_print.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_object.h"
#include "platform/print/print_api.h"
#include "platform/print/printer_backend.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/fake_printer_backend.h"
#include "platform/testing/print_dialog_session.h"
#include "platform/testing/ui_session.h"
#include "print/job/creader_printerlist.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfview.h"

namespace uiprobe_print {

constexpr int kUsage = 2, kMissing = 4, kWriteFailed = 5;
constexpr WPARAM kPrintSetupCommand = 57606;  // the framework's File > Print Setup

// Print Setup dialogs armed with the session's answer.
int g_armed_setups = 0;

std::shared_ptr<plat::test::FakePrinterBackend>& Backend() {
  static std::shared_ptr<plat::test::FakePrinterBackend> backend;
  return backend;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

bool AddFakePrinter(const std::string& spec) {
  std::vector<std::string> parts = Split(spec, ',');
  if (parts.empty() || parts[0].empty()) return false;
  std::string name = parts[0];
  plat::test::FakePrinterOptions o;
  if (const size_t colon = name.find(':'); colon != std::string::npos) {
    if (name.substr(colon + 1) != "default") return false;
    o.is_default = true;
    name.resize(colon);
  }
  int margin = 423;  // hundredths of a millimetre
  for (size_t k = 1; k < parts.size(); ++k) {
    const std::string& p = parts[k];
    const size_t eq = p.find('=');
    const std::string key = p.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : p.substr(eq + 1);
    if (key == "papers" && !value.empty()) {
      o.papers.clear();
      for (const std::string& pwg : Split(value, '+')) o.papers.push_back({pwg, 0, 0, 0, 0});
      o.default_paper = o.papers.front().pwg;
    } else if (key == "margins") {
      margin = static_cast<int>(std::atof(value.c_str()) * 100);
    } else if (key == "dpi") {
      o.resolutions = {std::atoi(value.c_str())};
    } else if (key == "ps") {
      o.postscript_level = std::atoi(value.c_str());
    } else if (key == "nocollate") {
      o.collate = false;
    } else if (key == "outside-cancel") {
      o.cancel_after_pages = std::atoi(value.c_str());
    } else if (key == "paused" && eq == std::string::npos) {
      o.state = 5;  // IPP "stopped"
    } else if (key == "offline" && eq == std::string::npos) {
      o.reasons.push_back("offline-report");
    } else {
      return false;
    }
  }
  for (auto& paper : o.papers) paper.left = paper.right = paper.top = paper.bottom = margin;
  if (!Backend()) {
    plat::InitPrinting();
    Backend() = std::make_shared<plat::test::FakePrinterBackend>();
    plat::SetPrinterBackend(Backend());
  }
  Backend()->Add(name, o);
  return true;
}

std::string Narrow(const CKL_WideString& text) {
  return plat::Utf16ToUtf8(static_cast<const char16_t*>(text));
}

int PrintPrinters() {
  CReader_PrinterList list;
  list.EnumeratePrinters();
  std::vector<CKL_WideString> names;
  list.GetPrinterNames(names);
  for (const CKL_WideString& name : names)
    std::printf("printer %s: %s | %s\n", Narrow(name).c_str(),
                Narrow(list.GetStatusText(name)).c_str(), Narrow(list.GetDriverName(name)).c_str());
  std::printf("default: %s\n", Narrow(Reader_GetProfileDefaultPrinter()).c_str());
  return 0;
}

int PrintJobs(const std::string& folder) {
  if (!Backend()) return 0;
  int n = 0;
  for (const plat::test::FakeJob& job : Backend()->Jobs()) {
    ++n;
    const bool ps = job.format == "application/postscript";
    const std::string path = folder + "/job-" + std::to_string(n) + (ps ? ".ps" : ".pdf");
    std::ofstream out(path, std::ios::binary);
    out << job.bytes;
    if (!out) return kWriteFailed;
    const std::string handling = job.Option("multiple-document-handling");
    const std::string copies = job.Option("copies");
    std::printf(
        "job %d: %s \"%s\" pages %zu copies %s collate %d status %d\n", n, job.printer.c_str(),
        job.title.c_str(), job.pages.size(), copies.empty() ? "1" : copies.c_str(),
        handling.find("uncollated") == std::string::npos && !handling.empty() ? 1 : 0, job.state);
  }
  return 0;
}

}  // namespace uiprobe_print

bool UiProbe_PrintOption(const std::vector<std::string>& words, size_t& i, int* rc) {
  if (words[i] != "--fake-printer") return false;
  if (i + 1 >= words.size() || !uiprobe_print::AddFakePrinter(words[i + 1])) {
    std::fprintf(stderr,
                 "uiprobe: --fake-printer NAME[:default][,papers=...][,margins=MM]"
                 "[,dpi=N][,ps=2|3][,nocollate][,outside-cancel=N][,paused][,offline]\n");
    *rc = uiprobe_print::kUsage;
    return true;
  }
  ++i;
  return true;
}

bool UiProbe_TakeArmedPrintDialog(HWND window) {
  if (uiprobe_print::g_armed_setups <= 0) return false;
  WCHAR caption[64] = {};
  GetWindowTextW(window, caption, 64);
  if (std::u16string(caption) != u"Print Setup") return false;
  --uiprobe_print::g_armed_setups;
  return true;
}

bool UiProbe_PrintSwitchesGiven(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "/p" || a == "/t" || a == "-p" || a == "-t") return true;
  return false;
}

bool UiProbe_IsPrintCommand(const std::string& word) {
  return word == "print" || word == "printers" || word == "jobs" || word == "printsetup";
}

bool UiProbe_PrintListCommand(const std::string& cmd, const std::vector<std::string>& words,
                              size_t& i, int* rc) {
  if (cmd == "printers") {
    *rc = uiprobe_print::PrintPrinters();
    return true;
  }
  if (cmd != "jobs") return false;
  if (i >= words.size()) {
    *rc = uiprobe_print::kUsage;
    return true;
  }
  *rc = uiprobe_print::PrintJobs(words[i++]);
  return true;
}

bool UiProbe_PrintCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                          plat::test::UiSession& ui, int* rc) {
  if (cmd == "printsetup") {
    FwApp* app = FwGetApp();
    HWND main = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    if (i >= words.size() || !main) {
      *rc = i >= words.size() ? uiprobe_print::kUsage : uiprobe_print::kMissing;
      return true;
    }
    plat::test::PrintSetupAnswer answer;
    answer.printer = plat::Utf8ToUtf16(words[i++]);
    plat::test::AnswerPrintSetup(ui, answer);
    ++uiprobe_print::g_armed_setups;
    PostMessageW(main, WM_COMMAND, uiprobe_print::kPrintSetupCommand, 0);
    ui.Settle();
    return true;
  }
  if (cmd != "print") return false;
  int mode = 0;
  if (i < words.size() && (words[i] == "0" || words[i] == "1"))
    mode = std::atoi(words[i++].c_str());
  CPDFView* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  if (!view) {
    *rc = uiprobe_print::kMissing;
    return true;
  }
  view->PrintDocument(mode);
  ui.Settle();
  return true;
}
