// The test session's answers to the print dialogs: each registers a
// one-shot responder that drives the real dialog through its controls and
// presses OK (or Cancel) as a user would. An answer the dialog refuses (a
// printer or paper it does not list, a disabled or hidden control) fails
// the test, naming the control and printing the window tree, and cancels
// the dialog.
#ifndef PLATFORM_TESTING_PRINT_DIALOG_SESSION_H_
#define PLATFORM_TESTING_PRINT_DIALOG_SESSION_H_

#include <optional>
#include <string>

#include "platform/testing/ui_session.h"

namespace plat::test {

// Empty or unset fields leave the dialog's own choice.
struct PrinterPropertiesAnswer {
  std::u16string paper;   // a name of the paper list
  std::u16string source;  // a name of the tray list
  short orientation = 0;  // DMORIENT_*
  int copies = 0;
  std::optional<bool> collate;
  short duplex = 0;  // DMDUP_*
  std::optional<bool> color;
  int resolution = 0;  // dpi
  bool cancel = false;
};

struct PrintDialogAnswer {
  enum class Range { kKeep, kAll, kSelection, kPages };
  std::u16string printer;
  int copies = 0;
  std::optional<bool> collate;
  Range range = Range::kKeep;
  int from = 0, to = 0;  // with kPages
  std::optional<bool> to_file;
  // Answered in the properties dialog "Properties..." opens first.
  std::optional<PrinterPropertiesAnswer> properties;
  bool cancel = false;
};

struct PrintSetupAnswer {
  std::u16string printer;
  std::u16string paper;
  std::u16string source;
  short orientation = 0;  // DMORIENT_*
  bool cancel = false;
};

void AnswerPrintDialog(UiSession& ui, const PrintDialogAnswer& answer);
// The short form: that printer, everything else as the dialog offers it.
void AnswerPrintDialog(UiSession& ui, const std::u16string& printer);
void AnswerPrintSetup(UiSession& ui, const PrintSetupAnswer& answer);
void AnswerPrinterProperties(UiSession& ui, const PrinterPropertiesAnswer& answer);
// The same answers as dialog actions, for Steps after checks of one's own.
UiSession::ModalAction PrintDialogAction(const PrintDialogAnswer& answer);
UiSession::ModalAction PrintSetupAction(const PrintSetupAnswer& answer);
UiSession::ModalAction PrinterPropertiesAction(const PrinterPropertiesAnswer& answer);
// The framework's modeless "Printing" dialog: presses its Cancel once the
// page after cancel_after_page is announced (a negative value never
// cancels). The watch ends when the dialog is gone.
void AnswerPrinting(UiSession& ui, int cancel_after_page);

}  // namespace plat::test

#endif  // PLATFORM_TESTING_PRINT_DIALOG_SESSION_H_
