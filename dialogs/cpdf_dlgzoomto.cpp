#include "dialogs/cpdf_dlgzoomto.h"

#include <cstdlib>

#include "app/chrome/toolbars/creader_viewcombohelper.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/system/win_constants.h"

namespace {

void Localize(CKL_WideString& text, int32_t parse) {
  if (CReader_App* app = Reader_GetApp()) app->LocalizeDecimalSeparator(text, parse);
}

}  // namespace

CPDF_DlgZoomTo::CPDF_DlgZoomTo(double factor, FwWnd* parent)
    : FwDialog(kTemplateId, parent), factor_(factor) {}

BOOL CPDF_DlgZoomTo::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  HWND combo = ::GetDlgItem(m_hWnd, kCombo);
  CReader_ViewComboHelper::FillCombo(combo, 1);
  CKL_WideString current = CReader_ViewComboHelper::FormatPercent(factor_);
  Localize(current, 0);
  // CB_FINDSTRING matches the start of an entry, ignoring case.
  const LRESULT found =
      SendDlgItemMessage(kCombo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(static_cast<const char16_t*>(current)));
  if (found >= 0) {
    SendDlgItemMessage(kCombo, CB_SETCURSEL, static_cast<WPARAM>(found));
  } else {
    SetDlgItemText(kCombo, current);
  }
  return TRUE;
}

void CPDF_DlgZoomTo::OnOK() {
  static constexpr int32_t kPresetModes[4] = {kActualSize, kFitPage, kFitWidth, kFitVisible};
  CKL_WideString typed;
  GetDlgItemText(kCombo, typed);
  // A list entry counts while the edit field still shows it; once the user
  // typed over it, the typed text is read.
  LRESULT selected = SendDlgItemMessage(kCombo, CB_GETCURSEL);
  if (selected >= 0) {
    char16_t entry[64] = {};
    if (SendDlgItemMessage(kCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected)) >= 64) {
      selected = -1;
    } else {
      SendDlgItemMessage(kCombo, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                         reinterpret_cast<LPARAM>(entry));
      if (!(typed == entry)) selected = -1;
    }
  }
  if (selected >= 0) {
    if (selected < 4) {
      mode_ = kPresetModes[selected];
    } else if (selected - 4 < CReader_ViewComboHelper::kZoomCount) {
      mode_ = kFactor;
      factor_ = CReader_ViewComboHelper::kZoomTable[selected - 4];
    }
    EndDialog(IDOK);
    return;
  }
  CKL_WideString parsed = typed;
  Localize(parsed, 1);
  parsed = CReader_ViewComboHelper::ParseZoomText(parsed, 1);
  if (!parsed.IsEmpty()) {
    mode_ = kFactor;
    const CKL_ByteString digits = parsed.UTF8Encode();
    factor_ = std::strtod(static_cast<const char*>(digits), nullptr) / 100.0;
    EndDialog(IDOK);
    return;
  }
  static const struct {
    const char16_t* name;
    int32_t mode;
  } kNames[] = {{u"Actual Size", kActualSize},
                {u"Fit Page", kFitPage},
                {u"Fit Width", kFitWidth},
                {u"Fit Visible", kFitVisible}};
  for (const auto& name : kNames) {
    if (typed == name.name) {
      mode_ = name.mode;
      EndDialog(IDOK);
      return;
    }
  }
  CKL_WideString message;
  Reader_LoadString(message, kInvalidInput);
  Reader_DialogMessage(m_hWnd, message, MB_ICONINFORMATION);
}
