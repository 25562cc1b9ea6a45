#include "media/pages/creader_imagesettingpage.h"

#include <algorithm>
#include <cstdio>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "media/core/media_dialogs.h"
#include "media/core/media_document.h"
#include "media/core/media_imageform.h"
#include "media/core/media_strings.h"
#include "media/screen/creader_mediaundoitem.h"
#include "media/screen/creader_screenannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_iconfit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

namespace image_setting_page {

constexpr char16_t kSection[] = u"ImageTool";

std::vector<CReader_ScreenAnnot*> Screens(const std::vector<CReader_Annot*>& annots) {
  std::vector<CReader_ScreenAnnot*> out;
  for (CReader_Annot* annot : annots)
    if (CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot)) out.push_back(screen);
  return out;
}

// A new icon-fit dictionary of the placement; null when memory runs out.
CPDF_Dictionary* MakeIconFit(const Media_ImagePlacement& placement) {
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  CPDF_IconFit fit(dict);
  fit.SetProportionalScale(placement.proportional);
  fit.SetFittingBounds(placement.fit_bounds);
  fit.SetScaleMethod(placement.scale_method);
  fit.SetIconPosition(placement.x / 100.0f, placement.y / 100.0f);
  return dict;
}

}  // namespace image_setting_page

namespace isp = image_setting_page;

CReader_ImageSettingPage::CReader_ImageSettingPage(CReader_App* app)
    : CReader_MediaPage(app, kTemplateId) {}

CKL_WideString CReader_ImageSettingPage::GetTitle() { return Text(kMediaStringSettings); }

int32_t CReader_ImageSettingPage::AppliesTo(int32_t kind, CReader_PropertySource* source) {
  if (kind != 0 || !source || source->CountSelected() <= 0) return 0;
  std::vector<CKL_WideString> kinds;
  source->GetKinds(&kinds);
  return !kinds.empty() &&
                 std::all_of(kinds.begin(), kinds.end(),
                             [](const CKL_WideString& name) { return name == u"Screen Image"; })
             ? 1
             : 0;
}

BOOL CReader_ImageSettingPage::OnInitDialog() {
  CReader_MediaPage::OnInitDialog();
  slider_.SubclassDlgItem(kOpacitySlider, this);
  slider_.SetApp(app_);
  slider_.SetRange(0, 100);
  slider_.SetPos(100);
  opacity_ = 100;
  path_ = CKL_WideString();
  FillList(kRotationList, kMediaStringRotations);
  ::SendDlgItemMessageW(m_hWnd, kRotationList, CB_SETCURSEL, 0, 0);
  ::SetDlgItemTextW(m_hWnd, kPathEdit, u"");
  ShowOpacity(false);
  return TRUE;
}

void CReader_ImageSettingPage::ShowOpacity(bool empty) {
  char text[16] = "";
  if (!empty) std::snprintf(text, sizeof(text), "%d", static_cast<int>(opacity_));
  ::SetDlgItemTextW(m_hWnd, kPercentEdit, CKL_WideString::FromLocal(text));
  if (empty) ::SendDlgItemMessageW(m_hWnd, kPercentEdit, EM_SETMODIFY, FALSE, 0);
}

void CReader_ImageSettingPage::Update() {
  document_ = ActiveDocument();
  Media_CollectSelectedScreens(document_, kMediaKindImage, collected_);
  path_ = CKL_WideString();
  preview_ = nullptr;
  const std::vector<CReader_ScreenAnnot*> screens = isp::Screens(collected_);
  if (!m_hWnd) return;
  ::SetDlgItemTextW(m_hWnd, kPathEdit, u"");
  if (screens.size() == 1) {
    CReader_ScreenAnnot* screen = screens[0];
    preview_ = screen->GetIcon();
    opacity_ = screen->GetOpacity();
    slider_.SetPos(opacity_);
    ShowOpacity(false);
    ::SendDlgItemMessageW(m_hWnd, kRotationList, CB_SETCURSEL,
                          static_cast<WPARAM>((screen->GetRotation() % 360) / 90), 0);
    // Absent entries read as the icon fit's defaults.
    const CPDF_IconFit fit(screen->GetIconFit());
    placement_.fit_bounds = fit.GetFittingBounds();
    placement_.proportional = fit.IsProportionalScale();
    placement_.scale_method = fit.GetScaleMethod();
    float x = 0.5f, y = 0.5f;
    fit.GetIconPosition(x, y);
    placement_.x = static_cast<int32_t>(x * 100 + 0.5f);
    placement_.y = static_cast<int32_t>(y * 100 + 0.5f);
  } else {
    ShowOpacity(true);
    ::SendDlgItemMessageW(m_hWnd, kRotationList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    slider_.SetPos(100);
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReader_ImageSettingPage::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  CPDF_Document* pdf = document_ ? document_->GetPDFDocument() : nullptr;
  if (!preview_ && pdf && !path_.IsEmpty()) preview_ = Media_CreateImageForm(pdf, path_);
  HWND frame = ::GetDlgItem(m_hWnd, kPreview);
  if (preview_ && pdf && frame) {
    RECT rect{};
    ::GetWindowRect(frame, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rect), 2);
    Media_DrawFormImage(pdf, preview_, dc, rect.left + 1, rect.top + 1, rect.right - 1,
                        rect.bottom - 1, false);
  }
  ::EndPaint(m_hWnd, &paint);
}

BOOL CReader_ImageSettingPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kBrowseButton && code == BN_CLICKED) {
    OnBrowse();
    return TRUE;
  }
  if (id == kAdvancedButton && code == BN_CLICKED) {
    OnAdvanced();
    return TRUE;
  }
  if (id == kRotationList && code == CBN_SELCHANGE) {
    OnRotate();
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return CReader_MediaPage::OnCommand(wParam, lParam);
}

void CReader_ImageSettingPage::OnBrowse() {
  const CKL_WideString filter = [&] {
    CKL_WideString joined;
    for (const CKL_WideString& piece : Media_SplitLines(Text(kMediaStringImageFilter)))
      joined += piece;
    return joined.Left(std::min(joined.GetLength(), 1023));
  }();
  const CKL_WideString chosen = Media_BrowseMediaFile(app_, filter, this);
  if (!chosen.IsEmpty()) {
    path_ = chosen;
    ::SetDlgItemTextW(m_hWnd, kPathEdit, path_);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  preview_ = nullptr;
  // A file chosen earlier for this selection is applied again.
  if (path_.IsEmpty()) return;
  ApplyToCollected(Text(kMediaStringChangeImage), [&](CReader_BaseAnnot* annot) {
    CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
    if (!screen) return static_cast<CReader_UndoItem*>(nullptr);
    CPDF_Object* old = screen->GetIcon();
    screen->SetImage(path_);
    auto* item = new CReader_MediaObjectUndoItem(annot, Text(kMediaStringChangeImage));
    item->Set(annot->GetAnnotDict()->GetDict("MK"), "I", old, screen->GetIcon(), true);
    return static_cast<CReader_UndoItem*>(item);
  });
  // The new icon is the preview, so painting makes no second form.
  if (!collected_.empty())
    if (CReader_ScreenAnnot* first = Media_AsScreenAnnot(collected_[0]))
      preview_ = first->GetIcon();
  if (CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr)
    store->WriteString(isp::kSection, u"ImageDefPath", path_);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReader_ImageSettingPage::OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  if (!scroll_bar || scroll_bar->m_hWnd != slider_.m_hWnd) {
    CReader_MediaPage::OnHScroll(code, pos, scroll_bar);
    return;
  }
  if (code > TB_THUMBTRACK) return;
  opacity_ = slider_.GetPos();
  ShowOpacity(false);
  // Live: the step is recorded when the slider loses the focus.
  for (CReader_ScreenAnnot* screen : isp::Screens(collected_)) {
    screen->SetOpacity(opacity_);
    Refresh(screen);
  }
  if (document_ && !collected_.empty()) document_->SetChangeMark();
  WriteSetting(isp::kSection, u"Opacity", static_cast<uint32_t>(opacity_));
}

BOOL CReader_ImageSettingPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT* result) {
  if (message == CReader_FocusSlider::kGainedFocus) {
    snapshot_.clear();
    for (CReader_ScreenAnnot* screen : isp::Screens(collected_))
      snapshot_.push_back(screen->GetOpacity());
    *result = 0;
    return TRUE;
  }
  if (message == CReader_FocusSlider::kLostFocus) {
    const std::vector<CReader_ScreenAnnot*> screens = isp::Screens(collected_);
    CReader_UndoManager* undo = Reader_GetUndoManager(app_);
    const bool group = undo && document_ && collected_.size() > 1;
    const CKL_WideString caption = Text(kMediaStringChangeImageOpacity);
    if (group) undo->BeginGroup(document_, caption, 1);
    for (size_t i = 0; i < screens.size() && i < snapshot_.size(); ++i) {
      if (snapshot_[i] == opacity_) continue;
      auto* item = new CReader_MediaNumberUndoItem(screens[i], caption);
      item->Set(screens[i]->GetAnnotDict(), "CA", snapshot_[i] / 100.0f, opacity_ / 100.0f, true);
      PushItem(item);
    }
    if (group) undo->EndGroup(document_);
    *result = 0;
    return TRUE;
  }
  return CReader_MediaPage::OnMessage(message, wParam, lParam, result);
}

void CReader_ImageSettingPage::OnRotate() {
  const LRESULT entry = SendDlgItemMessage(kRotationList, CB_GETCURSEL);
  if (entry < 0 || !document_) return;
  CReader_DocView* view = document_->GetCurrentView();
  const int32_t quarters = view ? view->GetRotation() : 0;
  const int32_t remembered = static_cast<int32_t>((entry + quarters) * 90);
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  const CKL_WideString caption = Text(kMediaStringRotateImage);
  const bool group = undo && collected_.size() > 1;
  if (group) undo->BeginGroup(document_, caption, 1);
  for (CReader_ScreenAnnot* screen : isp::Screens(collected_)) {
    const int32_t old = screen->GetRotation();
    // An annotation without "P" is on the page that holds it.
    CPDF_Dictionary* page_dict = screen->GetPageDict();
    if (!page_dict && screen->GetOwnerPage()) page_dict = screen->GetOwnerPage()->GetPageDict();
    const int32_t page_rotate = Media_GetPageRotation(page_dict);
    screen->SetRotation(remembered + page_rotate % 360);
    Refresh(screen);
    const int32_t now = screen->GetRotation();
    if (now == old) continue;
    auto* item = new CReader_MediaIntegerUndoItem(screen, caption);
    item->Set(screen->GetAnnotDict()->GetDict("MK"), "R", old, now, true);
    PushItem(item);
    document_->SetChangeMark();
  }
  if (group) undo->EndGroup(document_);
  WriteSetting(isp::kSection, u"Rotate", static_cast<uint32_t>(remembered));
}

void CReader_ImageSettingPage::OnAdvanced() {
  Media_ImagePlacement chosen = placement_;
  if (!Media_ChooseImagePlacement(app_, this, &chosen)) return;
  placement_ = chosen;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  const CKL_WideString caption = Text(kMediaStringChangeImagePlacement);
  const bool group = undo && document_ && collected_.size() > 1;
  if (group) undo->BeginGroup(document_, caption, 1);
  for (CReader_ScreenAnnot* screen : isp::Screens(collected_)) {
    auto* item = new CReader_MediaIconFitUndoItem(screen, caption);
    item->Capture(screen->GetIconFit());
    PushItem(item);
    // Each screen takes over a dictionary of its own.
    screen->SetIconFit(isp::MakeIconFit(placement_));
    Refresh(screen);
  }
  if (group) undo->EndGroup(document_);
  if (document_ && !collected_.empty()) document_->SetChangeMark();
}
