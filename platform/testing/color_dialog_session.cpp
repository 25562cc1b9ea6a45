#include "platform/testing/commdlg_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/commdlg/color_model.h"

namespace plat::test {
namespace {

void ClickMiddle(UiSession& ui, HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  ui.Click(control, {r.right / 2, r.bottom / 2});
}

bool IsColorDialog(HWND hwnd) {
  return GetDlgItem(hwnd, COLOR_RED) && GetDlgItem(hwnd, COLOR_GREEN) &&
         GetDlgItem(hwnd, COLOR_BLUE);
}

// Replaces an edit's text as a user would: a click into it, everything
// selected, the new text typed.
void TypeInto(UiSession& ui, HWND edit, const std::u16string& text) {
  ClickMiddle(ui, edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  ui.Type(text);
}

std::u16string Digits(int v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

void AnswerColorDialog(UiSession& ui, COLORREF color) {
  WindowMatch match;
  match.class_name = u"#32770";
  match.predicate = IsColorDialog;
  ui.OnModal(match, ColorDialogAnswer(color));
}

UiSession::ModalAction ColorDialogAnswer(COLORREF color) {
  return [color](UiSession& s, HWND dialog) {
    HWND red = GetDlgItem(dialog, COLOR_RED);
    HWND mix = GetDlgItem(dialog, COLOR_MIX);
    if (!IsWindowVisible(red) && mix && IsWindowEnabled(mix)) ClickMiddle(s, mix);
    if (IsWindowVisible(red)) {
      TypeInto(s, red, Digits(color & 0xFF));
      TypeInto(s, GetDlgItem(dialog, COLOR_GREEN), Digits((color >> 8) & 0xFF));
      TypeInto(s, GetDlgItem(dialog, COLOR_BLUE), Digits((color >> 16) & 0xFF));
    } else {
      using commdlg::kBasicColors;
      const auto* at = std::find(std::begin(kBasicColors), std::end(kBasicColors), color);
      HWND box = GetDlgItem(dialog, COLOR_BOX1);
      if (at == std::end(kBasicColors) || !box) {
        ADD_FAILURE() << "the colour dialog cannot be fully opened and has no basic colour 0x"
                      << std::hex << color;
        EndDialog(dialog, IDCANCEL);
        return;
      }
      const int index = static_cast<int>(at - std::begin(kBasicColors));
      RECT r{};
      GetClientRect(box, &r);
      const int w = r.right / commdlg::kBasicColorColumns, h = r.bottom / commdlg::kBasicColorRows;
      s.Click(box, {(index % commdlg::kBasicColorColumns) * w + w / 2,
                    (index / commdlg::kBasicColorColumns) * h + h / 2});
    }
    ClickMiddle(s, GetDlgItem(dialog, IDOK));
  };
}

}  // namespace plat::test
