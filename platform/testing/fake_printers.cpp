#include "platform/testing/fake_printers.h"

#include <algorithm>
#include <mutex>

#include <gtest/gtest.h>

#include "platform/print/print_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "print_ids.h"

namespace plat::test {

FakePrinters::FakePrinters(UiSession&) : backend_(std::make_shared<FakePrinterBackend>()) {
  // As the program does at start-up, so CreateDCW of a printer works first.
  InitPrinting();
  SetPrinterBackend(backend_);
}

FakePrinters::~FakePrinters() {
  for (const FakeJob& job : Jobs())
    if (job.state == 4) ADD_FAILURE() << "print job " << job.id << " still open";
  SetPrinterBackend(nullptr);
}

std::vector<FakeJob> FakePrinters::Jobs() const { return backend_->Jobs(); }

void FakePrinters::Cancel(int id) { backend_->CancelJob(id); }

void FakePrinters::Add(const std::string& name, FakePrinterOptions options) {
  backend_->Add(name, std::move(options));
}

void FakePrinters::Remove(const std::string& name) {
  std::lock_guard<std::mutex> lock(backend_->mutex);
  auto& v = backend_->printers;
  v.erase(std::remove_if(v.begin(), v.end(),
                         [&](const FakePrinterBackend::Printer& p) { return p.name == name; }),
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
