#include "epub/view/cepub_zoomtodialog.h"

#include <charconv>
#include <string>

#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/toolbars/creader_viewcombohelper.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "epub/module/epub_resources.h"
#include "platform/system/win_constants.h"

namespace cepub_zoomtodialog_detail {

constexpr int kCombo = 1004;
// The list's four names come first, then the zoom steps.
constexpr int32_t kNameKinds[] = {2, 3, 4, 7};
constexpr int kNameCount = 4;

CKL_WideString ComboText(HWND combo, int index) {
  const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
  return CKL_WideString(text.c_str());
}

CKL_WideString WindowText(HWND window) {
  char16_t text[260] = {};
  ::GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), 260);
  return CKL_WideString(text);
}

}  // namespace cepub_zoomtodialog_detail

using namespace cepub_zoomtodialog_detail;

CEPUB_ZoomToDialog::CEPUB_ZoomToDialog(CReader_App* app, double zoom, FwWnd* parent)
    : app_(app), parent_(parent), zoom_(zoom) {}

INT_PTR CEPUB_ZoomToDialog::DoModal() {
  CEPUB_PackScope scope;
  CReader_ResourcePack* pack = scope.pack();
  const DLGTEMPLATE* bound =
      pack ? pack->InitModalDialog(this, kEpubDialogZoomTo, parent_) : nullptr;
  if (!bound) return -1;
  const INT_PTR result = FwDialog::DoModal();
  pack->FreeResource(const_cast<DLGTEMPLATE*>(bound));
  return result;
}

BOOL CEPUB_ZoomToDialog::OnInitDialog() {
  FwDialog::OnInitDialog();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (CReader_DialogThemer* themer = ui ? ui->GetThemer() : nullptr) themer->Apply(m_hWnd);
  if (app_) {
    CEPUB_PackScope scope;
    if (scope.pack()) app_->TranslateWindow(scope.pack(), m_hWnd, kEpubDialogZoomTo);
  }
  HWND combo = ::GetDlgItem(m_hWnd, kCombo);
  CReader_ViewComboHelper::FillCombo(combo, true);
  CKL_WideString current = CReader_ViewComboHelper::FormatPercent(zoom_);
  if (app_) app_->LocalizeDecimalSeparator(current, 0);
  const LRESULT found =
      ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(static_cast<const char16_t*>(current)));
  if (found != CB_ERR)
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  else
    ::SetWindowTextW(combo, current);
  return TRUE;
}

bool CEPUB_ZoomToDialog::ReadTypedZoom(const CKL_WideString& text, int32_t* kind, double* zoom) {
  const CKL_WideString number =
      CReader_ViewComboHelper::ParseZoomText(text, CReader_ViewComboHelper::kParseDialog);
  if (!number.IsEmpty()) {
    const std::string digits = static_cast<const char*>(number.UTF8Encode());
    double percent = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), percent);
    *kind = 1;
    *zoom = percent * 0.01;
    return true;
  }
  static const struct {
    const char16_t* name;
    int32_t kind;
  } kNames[] = {{u"Actual Size", 2}, {u"Fit Page", 3}, {u"Fit Width", 4}, {u"Fit Visible", 7}};
  for (const auto& name : kNames) {
    if (text == name.name) {
      *kind = name.kind;
      return true;
    }
  }
  return false;
}

void CEPUB_ZoomToDialog::OnOK() {
  HWND combo = ::GetDlgItem(m_hWnd, kCombo);
  CKL_WideString typed = WindowText(combo);
  const LRESULT selected = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
  // A list entry counts while the box still shows its text; anything else
  // was typed.
  if (selected != CB_ERR && ComboText(combo, static_cast<int>(selected)) == typed) {
    if (selected < kNameCount) {
      zoomKind_ = kNameKinds[selected];
    } else {
      const int step = static_cast<int>(selected) - kNameCount;
      if (step >= CReader_ViewComboHelper::kZoomCount) return;
      zoomKind_ = 1;
      zoom_ = CReader_ViewComboHelper::kZoomTable[step];
    }
    EndDialog(IDOK);
    return;
  }
  if (app_) app_->LocalizeDecimalSeparator(typed, 1);
  int32_t kind = 1;
  double zoom = zoom_;
  if (!ReadTypedZoom(typed, &kind, &zoom)) {
    CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
    const CKL_WideString message = EPUB_LoadString(app_, kEpubTextInvalidInput);
    if (ui) ui->MessageBox(message, MB_ICONWARNING, CKL_WideString(), nullptr, 0, m_hWnd);
    return;
  }
  zoomKind_ = kind;
  zoom_ = zoom;
  EndDialog(IDOK);
}
