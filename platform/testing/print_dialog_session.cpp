#include "platform/testing/print_dialog_session.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/controls/win_dialog.h"
#include "platform/print/print_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win.h"
#include "print_ids.h"

namespace plat::test {
namespace print_session_detail {

HMODULE User32() { return GetModuleHandleW(u"user32.dll"); }

// Fails the test for a control the answer cannot use; true when it can.
bool Usable(UiSession& ui, HWND dialog, int id, const char* what) {
  HWND control = GetDlgItem(dialog, id);
  if (control && IsWindowVisible(control) && IsWindowEnabled(control)) return true;
  ADD_FAILURE() << "the print dialog refuses the answer: " << what << " (control " << id << ") is "
                << (!control                    ? "missing"
                    : !IsWindowVisible(control) ? "hidden"
                                                : "disabled")
                << "; window tree:\n"
                << ui.TreeText();
  return false;
}

bool ChooseText(UiSession& ui, HWND dialog, int id, const std::u16string& text, const char* what) {
  if (!Usable(ui, dialog, id, what)) return false;
  const LRESULT index = SendDlgItemMessageW(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(text.c_str()));
  if (index < 0) {
    ADD_FAILURE() << "the print dialog does not list " << what << " \"" << Utf16ToUtf8(text)
                  << "\"; window tree:\n"
                  << ui.TreeText();
    return false;
  }
  // As the combo box tells its dialog of a choice from its list.
  HWND combo = GetDlgItem(dialog, id);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  ui.RunUntilIdle();
  return true;
}

bool Click(UiSession& ui, HWND dialog, int id, const char* what) {
  if (!Usable(ui, dialog, id, what)) return false;
  PressButton(id)(ui, dialog);
  return true;
}

bool SetCheck(UiSession& ui, HWND dialog, int id, bool on, const char* what) {
  if ((IsDlgButtonChecked(dialog, id) == BST_CHECKED) == on) return true;
  return Click(ui, dialog, id, what);
}

bool SetNumber(UiSession& ui, HWND dialog, int id, int value, const char* what) {
  if (!Usable(ui, dialog, id, what)) return false;
  SetItemText(id, Utf8ToUtf16(std::to_string(value)))(ui, dialog);
  return true;
}

// Presses Cancel or OK unless a refused step already cancelled.
void Finish(UiSession& ui, HWND dialog, bool ok, bool cancel) {
  if (!IsWindow(dialog)) return;
  if (!ok || cancel) {
    PressButton(IDCANCEL)(ui, dialog);
    return;
  }
  PressButton(IDOK)(ui, dialog);
}

bool DoProperties(UiSession& ui, HWND dialog, const PrinterPropertiesAnswer& a) {
  bool ok = true;
  if (!a.paper.empty()) ok = ok && ChooseText(ui, dialog, IDC_PP_PAPER, a.paper, "paper size");
  if (!a.source.empty()) ok = ok && ChooseText(ui, dialog, IDC_PP_SOURCE, a.source, "paper source");
  if (a.orientation)
    ok = ok &&
         Click(ui, dialog, a.orientation == DMORIENT_LANDSCAPE ? IDC_PP_LANDSCAPE : IDC_PP_PORTRAIT,
               "orientation");
  if (a.copies) ok = ok && SetNumber(ui, dialog, IDC_PP_COPIES, a.copies, "copies");
  if (a.collate) ok = ok && SetCheck(ui, dialog, IDC_PP_COLLATE, *a.collate, "collate");
  if (a.duplex) {
    const char16_t* names[] = {u"None", u"Flip on long edge", u"Flip on short edge"};
    const int index = a.duplex - DMDUP_SIMPLEX;
    ok = ok && index >= 0 && index < 3 &&
         ChooseText(ui, dialog, IDC_PP_DUPLEX, names[index], "both sides");
  }
  if (a.color) ok = ok && Click(ui, dialog, *a.color ? IDC_PP_COLOR : IDC_PP_MONOCHROME, "colour");
  if (a.resolution)
    ok = ok && ChooseText(ui, dialog, IDC_PP_RESOLUTION,
                          Utf8ToUtf16(std::to_string(a.resolution) + " dpi"), "resolution");
  return ok;
}

// One watch of the "Printing" dialog at a time, on the test thread.
struct PrintingWatch {
  int cancel_after = -1;
  HHOOK hook = nullptr;
  int idle = 0;
  HWND seen = nullptr;
  bool pressed = false;
};
PrintingWatch*& CurrentWatch() {
  static PrintingWatch* watch = nullptr;
  return watch;
}

bool IsPrintingDialog(HWND hwnd) {
  WCHAR caption[64] = {};
  GetWindowTextW(hwnd, caption, 64);
  WCHAR cls[32] = {};
  GetClassNameW(hwnd, cls, 32);
  return std::u16string(cls) == u"#32770" && std::u16string(caption) == u"Printing";
}

// The page the dialog announces ("Page N"), or 0.
int AnnouncedPage(HWND dialog) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WCHAR text[64] = {};
    GetWindowTextW(c, text, 64);
    const std::u16string t = text;
    if (t.rfind(u"Page ", 0) == 0) return std::atoi(Utf16ToUtf8(t.substr(5)).c_str());
  }
  return 0;
}

void EndWatch() {
  PrintingWatch* w = CurrentWatch();
  if (!w) return;
  if (w->hook) UnhookWindowsHookEx(w->hook);
  RemoveIdleObserver(w->idle);
  CurrentWatch() = nullptr;
  delete w;
}

// Sees each message the print loop's pump takes: the dialog's own or its
// children's (their paints after the page text changed).
LRESULT PrintingHook(int code, WPARAM wParam, LPARAM lParam) {
  PrintingWatch* w = CurrentWatch();
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (w && code == HC_ACTION && msg && msg->hwnd && !w->pressed) {
    HWND root = GetAncestor(msg->hwnd, GA_ROOT);
    if (root && IsPrintingDialog(root)) {
      w->seen = root;
      if (w->cancel_after >= 0 && AnnouncedPage(root) > w->cancel_after) {
        w->pressed = true;
        HWND cancel = GetDlgItem(root, IDCANCEL);
        PostMessageW(root, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(cancel));
      }
    }
  }
  return CallNextHookEx(w ? w->hook : nullptr, code, wParam, lParam);
}

}  // namespace print_session_detail

using namespace print_session_detail;

UiSession::ModalAction PrinterPropertiesAction(const PrinterPropertiesAnswer& answer) {
  return [answer](UiSession& s, HWND dialog) {
    const bool ok = DoProperties(s, dialog, answer);
    Finish(s, dialog, ok, answer.cancel);
  };
}

void AnswerPrinterProperties(UiSession& ui, const PrinterPropertiesAnswer& answer) {
  ui.OnModal(FromTemplate(IDD_PRINTER_PROPERTIES, User32()), PrinterPropertiesAction(answer));
}

UiSession::ModalAction PrintDialogAction(const PrintDialogAnswer& answer) {
  return [answer](UiSession& s, HWND dialog) {
    using Range = PrintDialogAnswer::Range;
    bool ok = true;
    if (!answer.printer.empty())
      ok = ChooseText(s, dialog, IDC_PD_PRINTER, answer.printer, "printer");
    if (ok && answer.properties) {
      AnswerPrinterProperties(s, *answer.properties);
      ok = Click(s, dialog, IDC_PD_PROPERTIES, "Properties...");
    }
    if (answer.copies) ok = ok && SetNumber(s, dialog, IDC_PD_COPIES, answer.copies, "copies");
    if (answer.collate) ok = ok && SetCheck(s, dialog, IDC_PD_COLLATE, *answer.collate, "collate");
    switch (answer.range) {
      case Range::kKeep:
        break;
      case Range::kAll:
        ok = ok && Click(s, dialog, IDC_PD_ALL, "all pages");
        break;
      case Range::kSelection:
        ok = ok && Click(s, dialog, IDC_PD_SELECTION, "selection");
        break;
      case Range::kPages:
        ok = ok && Click(s, dialog, IDC_PD_PAGES, "pages") &&
             SetNumber(s, dialog, IDC_PD_FROM, answer.from, "from page") &&
             SetNumber(s, dialog, IDC_PD_TO, answer.to, "to page");
        break;
    }
    if (answer.to_file)
      ok = ok && SetCheck(s, dialog, IDC_PD_TO_FILE, *answer.to_file, "print to file");
    Finish(s, dialog, ok, answer.cancel);
  };
}

void AnswerPrintDialog(UiSession& ui, const PrintDialogAnswer& answer) {
  ui.OnModal(FromTemplate(IDD_PRINT_DIALOG, User32()), PrintDialogAction(answer));
}

void AnswerPrintDialog(UiSession& ui, const std::u16string& printer) {
  PrintDialogAnswer answer;
  answer.printer = printer;
  AnswerPrintDialog(ui, answer);
}

UiSession::ModalAction PrintSetupAction(const PrintSetupAnswer& answer) {
  return [answer](UiSession& s, HWND dialog) {
    bool ok = true;
    if (!answer.printer.empty())
      ok = ChooseText(s, dialog, IDC_PD_PRINTER, answer.printer, "printer");
    if (!answer.paper.empty())
      ok = ok && ChooseText(s, dialog, IDC_PD_PAPER, answer.paper, "paper size");
    if (!answer.source.empty())
      ok = ok && ChooseText(s, dialog, IDC_PD_SOURCE, answer.source, "paper source");
    if (answer.orientation)
      ok =
          ok && Click(s, dialog,
                      answer.orientation == DMORIENT_LANDSCAPE ? IDC_PD_LANDSCAPE : IDC_PD_PORTRAIT,
                      "orientation");
    Finish(s, dialog, ok, answer.cancel);
  };
}

void AnswerPrintSetup(UiSession& ui, const PrintSetupAnswer& answer) {
  ui.OnModal(FromTemplate(IDD_PRINT_SETUP, User32()), PrintSetupAction(answer));
}

void AnswerPrinting(UiSession&, int cancel_after_page) {
  EndWatch();
  auto* w = new PrintingWatch;
  w->cancel_after = cancel_after_page;
  CurrentWatch() = w;
  w->hook = SetWindowsHookExW(WH_GETMESSAGE, PrintingHook, nullptr, GetCurrentThreadId());
  // The watch ends at the first idle time after the dialog went.
  w->idle = AddIdleObserver([] {
    PrintingWatch* current = CurrentWatch();
    if (current && current->seen && !IsWindow(current->seen)) EndWatch();
  });
}

}  // namespace plat::test
