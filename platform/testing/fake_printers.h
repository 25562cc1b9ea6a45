// Fake printers for tests: an RAII object that installs a printer backend
// holding the printers a test adds (no printers at first) and restores the
// default backend at the end.
#ifndef PLATFORM_TESTING_FAKE_PRINTERS_H_
#define PLATFORM_TESTING_FAKE_PRINTERS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/fake_printer_backend.h"
#include "platform/testing/ui_session.h"

namespace plat::test {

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
  std::shared_ptr<FakePrinterBackend> backend_;
};

// Answers the next print-to-file prompt: types the path and presses OK; an
// empty path presses Cancel.
void AnswerPrintToFile(UiSession& ui, const std::u16string& path);

}  // namespace plat::test

#endif  // PLATFORM_TESTING_FAKE_PRINTERS_H_
