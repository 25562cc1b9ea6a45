// The printer properties dialog (DocumentPropertiesW with DM_IN_PROMPT and
// the print dialogs' "Properties..." buttons): paper, tray, orientation,
// copies, collation, both sides, colour and resolution of one queue.
#include <string>

#include "platform/controls/win_dialog.h"
#include "platform/print/internal/dialog_parts.h"
#include "platform/print/internal/queues.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "print_ids.h"

namespace plat::print {
namespace {

struct PropertiesState {
  const Queue* q;
  JobSettings* settings;
};

void InitProperties(HWND dialog, const PropertiesState& st) {
  const Queue& q = *st.q;
  const JobSettings& s = *st.settings;
  SetWindowTextW(dialog, FormatText(DialogText(IDS_PD_PROPERTIES_TITLE), {Utf16(q.name)}).c_str());
  FillCombo(dialog, IDC_PP_PAPER, PaperNames(q), PaperIndex(q, s));
  FillCombo(dialog, IDC_PP_SOURCE, BinNames(q), BinIndex(q, s));
  EnableWindow(GetDlgItem(dialog, IDC_PP_SOURCE), !q.bins.empty());
  CheckRadioButton(dialog, IDC_PP_PORTRAIT, IDC_PP_LANDSCAPE,
                   s.orientation == DMORIENT_LANDSCAPE ? IDC_PP_LANDSCAPE : IDC_PP_PORTRAIT);
  SetCopies(dialog, IDC_PP_COPIES, IDC_PP_COPIES_SPIN, q.caps.max_copies, s.copies);
  const bool many = q.caps.max_copies > 1;
  EnableWindow(GetDlgItem(dialog, IDC_PP_COPIES), many);
  EnableWindow(GetDlgItem(dialog, IDC_PP_COPIES_SPIN), many);
  CheckDlgButton(dialog, IDC_PP_COLLATE, q.caps.collate && s.collate ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(dialog, IDC_PP_COLLATE), q.caps.collate);
  FillCombo(dialog, IDC_PP_DUPLEX,
            {DialogText(IDS_PD_DUPLEX_NONE), DialogText(IDS_PD_DUPLEX_LONG),
             DialogText(IDS_PD_DUPLEX_SHORT)},
            q.caps.duplex ? s.duplex - DMDUP_SIMPLEX : 0);
  EnableWindow(GetDlgItem(dialog, IDC_PP_DUPLEX), q.caps.duplex);
  CheckRadioButton(dialog, IDC_PP_COLOR, IDC_PP_MONOCHROME,
                   q.caps.color && s.color ? IDC_PP_COLOR : IDC_PP_MONOCHROME);
  EnableWindow(GetDlgItem(dialog, IDC_PP_COLOR), q.caps.color);
  EnableWindow(GetDlgItem(dialog, IDC_PP_MONOCHROME), q.caps.color);
  std::vector<std::u16string> resolutions;
  int current = -1;
  for (size_t k = 0; k < q.caps.resolutions.size(); ++k) {
    const int dpi = q.caps.resolutions[k];
    resolutions.push_back(FormatText(DialogText(IDS_PD_RESOLUTION), {Utf16(std::to_string(dpi))}));
    if (dpi == s.x_dpi) current = static_cast<int>(k);
  }
  FillCombo(dialog, IDC_PP_RESOLUTION, resolutions, current);
  EnableWindow(GetDlgItem(dialog, IDC_PP_RESOLUTION), !resolutions.empty());
}

void ReadProperties(HWND dialog, const PropertiesState& st) {
  const Queue& q = *st.q;
  JobSettings& s = *st.settings;
  UsePaperAt(q, ComboIndex(dialog, IDC_PP_PAPER), &s);
  UseBinAt(q, ComboIndex(dialog, IDC_PP_SOURCE), &s);
  s.orientation =
      IsDlgButtonChecked(dialog, IDC_PP_LANDSCAPE) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  s.copies = static_cast<short>(GetCopies(dialog, IDC_PP_COPIES, q.caps.max_copies));
  s.collate = q.caps.collate && IsDlgButtonChecked(dialog, IDC_PP_COLLATE) == BST_CHECKED;
  if (q.caps.duplex) {
    const int duplex = ComboIndex(dialog, IDC_PP_DUPLEX);
    if (duplex >= 0) s.duplex = static_cast<short>(DMDUP_SIMPLEX + duplex);
  }
  s.color = q.caps.color && IsDlgButtonChecked(dialog, IDC_PP_COLOR) == BST_CHECKED;
  const int resolution = ComboIndex(dialog, IDC_PP_RESOLUTION);
  if (resolution >= 0 && static_cast<size_t>(resolution) < q.caps.resolutions.size()) {
    const int dpi = q.caps.resolutions[static_cast<size_t>(resolution)];
    if (dpi != s.x_dpi) s.resolution_asked = true;
    s.x_dpi = s.y_dpi = dpi;
  }
  Validate(q, &s);
}

INT_PTR PropertiesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    InitProperties(dialog, *reinterpret_cast<PropertiesState*>(lParam));
    return TRUE;
  }
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  auto* st = reinterpret_cast<PropertiesState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (LOWORD(wParam) == IDOK && st) {
    ReadProperties(dialog, *st);
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR RunPropertiesDialog(HWND owner, const Queue& q, JobSettings* settings) {
  JobSettings edited = *settings;
  PropertiesState st{&q, &edited};
  const INT_PTR answer =
      DialogBoxParamW(GetModuleHandleW(u"user32.dll"), MAKEINTRESOURCEW(IDD_PRINTER_PROPERTIES),
                      owner, PropertiesProc, reinterpret_cast<LPARAM>(&st));
  if (answer != IDOK) return IDCANCEL;
  *settings = edited;
  return IDOK;
}

}  // namespace plat::print
