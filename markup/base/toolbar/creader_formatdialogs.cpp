#include "markup/base/toolbar/creader_formatdialogs.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/toolbar/creader_previewfontprovider.h"
#include "markup/base/toolbar/reader_toolbarpack.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace formatdialogs_detail {

// template, edit, OK, Cancel, minimum, maximum, decimals, range message,
// digits only, preview box.
constexpr CReader_FormatValueDialog::Layout kCharSpacing{26048, 26051, 26054, 26055, 0.0f,
                                                         32.0f, 1,     1,     false, 26053};
constexpr CReader_FormatValueDialog::Layout kHorzScale{26056,  26058, 26061, 26062, 0.0f,
                                                       999.0f, 0,     1,     true,  26060};
constexpr CReader_FormatValueDialog::Layout kLineLeading{26063,  26065, 26066, 26067, 0.0f,
                                                         999.0f, 1,     0,     false, 0};

}  // namespace formatdialogs_detail

using namespace formatdialogs_detail;

CReader_FormatValueDialog::CReader_FormatValueDialog(CReader_App* app, FwWnd* parent,
                                                     const Layout& layout)
    : app_(app), layout_(layout) {
  CReader_ToolbarPackScope scope;
  template_ = scope.CopyDialogTemplate(layout_.template_id);
  if (template_.empty()) return;
  InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), parent);
  SetTemplateSource(GetModuleHandleW(nullptr), layout_.template_id);
}

CReader_FormatValueDialog::~CReader_FormatValueDialog() = default;

INT_PTR CReader_FormatValueDialog::DoModal() {
  if (template_.empty()) return 0;
  return FwDialog::DoModal();
}

BOOL CReader_FormatValueDialog::OnInitDialog() {
  FwDialog::OnInitDialog();
  if (app_) {
    CReader_ToolbarPackScope scope;
    if (scope.pack()) app_->TranslateWindow(scope.pack(), m_hWnd, layout_.template_id);
    CReader_UIManager* ui = app_->GetUIManager();
    if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  }
  edit_.SubclassDlgItem(layout_.edit_id, this);
  edit_.SetApp(app_);
  edit_.SetRange(layout_.minimum, layout_.maximum);
  edit_.SetDecimal(layout_.decimal);
  edit_.SetShowMessage(layout_.show_message);
  if (layout_.digits_only && edit_.m_hWnd) {
    const LONG_PTR style = ::GetWindowLongPtrW(edit_.m_hWnd, GWL_STYLE);
    ::SetWindowLongPtrW(edit_.m_hWnd, GWL_STYLE, style | ES_NUMBER);
  }
  edit_.SetValue(InitialValue());
  if (layout_.preview_id) {
    fonts_ = std::make_unique<CReader_PreviewFontProvider>();
    BuildPreview(fonts_.get(), edit_.GetValue());
  }
  return TRUE;
}

void CReader_FormatValueDialog::OnPaint() {
  FwDialog::OnPaint();
  if (!fonts_ || !app_) return;
  // The sample shows only over an open document's view.
  IReader_Document* document = app_->GetActiveDocument();
  if (!document || !document->GetCurrentView()) return;
  DrawPreview(::GetDlgItem(m_hWnd, static_cast<int>(layout_.preview_id)), *fonts_);
}

BOOL CReader_FormatValueDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == layout_.ok_id || id == IDOK) {
    TakeValue(edit_.GetValue());
    EndDialog(IDOK);
    return TRUE;
  }
  if (id == layout_.cancel_id || id == IDCANCEL) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

BOOL CReader_FormatValueDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                          LRESULT* result) {
  if (message == markup::kRangeEditChanged) {
    if (layout_.preview_id) {
      UpdatePreview(edit_.GetValue());
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      if (HWND box = ::GetDlgItem(m_hWnd, static_cast<int>(layout_.preview_id)))
        ::InvalidateRect(box, nullptr, TRUE);
    }
    *result = 0;
    return TRUE;
  }
  return FwDialog::OnMessage(message, wParam, lParam, result);
}

CReader_CharSpacingDialog::CReader_CharSpacingDialog(CReader_App* app, FwWnd* parent)
    : CReader_FormatValueDialog(app, parent, kCharSpacing) {}

CReader_HorzScaleDialog::CReader_HorzScaleDialog(CReader_App* app, FwWnd* parent)
    : CReader_FormatValueDialog(app, parent, kHorzScale) {}

CReader_LineLeadingDialog::CReader_LineLeadingDialog(CReader_App* app, FwWnd* parent)
    : CReader_FormatValueDialog(app, parent, kLineLeading) {}

CReader_CharSpacingDialog::~CReader_CharSpacingDialog() = default;

void CReader_CharSpacingDialog::BuildPreview(CReader_PreviewFontProvider* fonts, float value) {
  sample_ = std::make_unique<CReader_PreviewSample>(fonts, value, 100);
  anchor_ = std::make_unique<CReader_PreviewSample>(fonts, 0.0f, 100);
  zero_spacing_width_ = anchor_->GetWidth();
  anchor_->SetSpacing(value);
  if (!sample_->IsValid()) sample_.reset();
}

void CReader_CharSpacingDialog::UpdatePreview(float value) {
  if (sample_) sample_->SetSpacing(value);
  if (anchor_) anchor_->SetSpacing(value);
}

void CReader_CharSpacingDialog::DrawPreview(HWND box, const CReader_PreviewFontProvider& fonts) {
  if (!sample_) return;
  // Wider spacing grows the sample to the right of where the plain one
  // starts.
  Reader_DrawFormatPreview(box, fonts, sample_->GetFontSize(), sample_->GetSpacing(),
                           sample_->GetScale(), zero_spacing_width_);
}

CReader_HorzScaleDialog::~CReader_HorzScaleDialog() = default;

void CReader_HorzScaleDialog::BuildPreview(CReader_PreviewFontProvider* fonts, float value) {
  sample_ = std::make_unique<CReader_PreviewSample>(fonts, 0.0f, static_cast<int32_t>(value));
  if (!sample_->IsValid()) sample_.reset();
}

void CReader_HorzScaleDialog::UpdatePreview(float value) {
  if (sample_) sample_->SetScale(static_cast<int32_t>(value));
}

void CReader_HorzScaleDialog::DrawPreview(HWND box, const CReader_PreviewFontProvider& fonts) {
  if (!sample_) return;
  Reader_DrawFormatPreview(box, fonts, sample_->GetFontSize(), sample_->GetSpacing(),
                           sample_->GetScale(), sample_->GetWidth());
}
