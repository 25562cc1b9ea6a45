#include "media/screen/cma_addimagedlg.h"

#include <cstdio>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "media/core/media_strings.h"
#include "media/screen/cma_imageplacementdlg.h"
#include "media/screen/media_dialogtext.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/devices/kl_winbitmap.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/win/win.h"

namespace {

constexpr char16_t kSection[] = u"ImageTool";
constexpr char16_t kImagePathKey[] = u"ImageDefPath";
constexpr char16_t kOpacityKey[] = u"Opacity";
constexpr char16_t kRotateKey[] = u"Rotate";
constexpr char16_t kTooLarge[] =
    u"Sorry, the size of the image file is too large, please select a small one.";
constexpr int32_t kQuarterTurn = 90;

bool IsOpacityTrackCode(UINT code) { return code <= SB_THUMBTRACK; }

CKL_WideString Decimal(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%d", value);
  return CKL_WideString::FromLocal(text);
}

}  // namespace

SIZE CMA_AddImageDlg::FitPreview(int32_t box_width, int32_t box_height, int32_t width,
                                 int32_t height) {
  if (width <= 0 || height <= 0 || box_width <= 0 || box_height <= 0) return SIZE{0, 0};
  int64_t drawn_height = box_height < height ? box_height : height;
  int64_t drawn_width = static_cast<int64_t>(width) * drawn_height / height;
  if (drawn_width > box_width) {
    drawn_width = box_width;
    drawn_height = static_cast<int64_t>(height) * box_width / width;
  }
  return SIZE{static_cast<LONG>(drawn_width), static_cast<LONG>(drawn_height)};
}

CMA_AddImageDlg::CMA_AddImageDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

CMA_AddImageDlg::~CMA_AddImageDlg() = default;

INT_PTR CMA_AddImageDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

void CMA_AddImageDlg::DoDataExchange(FwDataExchange* dx) {
  DDX_Text(dx, kPathId, path);
  int value = opacity;
  DDX_Text(dx, kOpacityId, value);
  DDV_MinMaxInt(dx, value, 0, 100);
  opacity = value;
}

BOOL CMA_AddImageDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  CReader_SettingsStore* settings = app_ ? app_->GetSettingsStore() : nullptr;
  opacity = settings ? static_cast<int32_t>(settings->ReadInt(kSection, kOpacityKey, 100)) : 100;
  ::SendMessageW(Item(kOpacitySliderId), TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  ::SendMessageW(Item(kOpacitySliderId), TBM_SETPOS, TRUE, opacity);
  HWND rotations = Item(kRotationListId);
  ::SendMessageW(rotations, CB_RESETCONTENT, 0, 0);
  Media_AddListLines(rotations, Media_LoadString(app_, kMediaStringRotations), false);
  rotation = settings ? static_cast<int32_t>(settings->ReadInt(kSection, kRotateKey, 0)) : 0;
  const CKL_WideString text = Decimal(rotation);
  ::SendMessageW(rotations, CB_SETCURSEL,
                 static_cast<WPARAM>(
                     ::SendMessageW(rotations, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)))),
                 0);
  path = settings ? settings->ReadString(kSection, kImagePathKey, u"") : CKL_WideString();
  EnableOK();
  UpdateData(FALSE);
  return TRUE;
}

void CMA_AddImageDlg::EnableOK() {
  ::EnableWindow(Item(IDOK), !path.IsEmpty() && Media_FileExists(path));
}

void CMA_AddImageDlg::OnBrowse() {
  Media_KeepFocusOn(m_hWnd, kBrowseId);
  const CKL_WideString filter = Media_LoadString(app_, kMediaStringImageFilter);
  CKL_WideString joined;
  for (const CKL_WideString& piece : Media_SplitLines(filter)) joined += piece;
  FwFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                      joined.IsEmpty() ? nullptr : static_cast<const char16_t*>(joined), this);
  if (dialog.DoModal() != IDOK) return;
  path = dialog.GetPathName();
  if (Media_FileSize(path) > kMaxImageBytes) {
    if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
      ui->MessageBox(CKL_WideString(kTooLarge), MB_ICONEXCLAMATION, CKL_WideString(), nullptr, 0,
                     m_hWnd);
    path = CKL_WideString();
  }
  SetDlgItemText(kPathId, static_cast<const char16_t*>(path));
  // The whole dialog with its controls, at once: the preview follows, and
  // OK, enabled after it, draws over the finished background.
  ::RedrawWindow(m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EnableOK();
}

void CMA_AddImageDlg::OnAdvanced() {
  CMA_ImagePlacementDlg placement(app_, this);
  placement.fit_bounds = fit_bounds;
  placement.proportional = proportional;
  placement.scale_method = scale_method;
  placement.horizontal = horizontal;
  placement.vertical = vertical;
  if (placement.DoModal() != IDOK) return;
  fit_bounds = placement.fit_bounds;
  proportional = placement.proportional;
  scale_method = placement.scale_method;
  horizontal = placement.horizontal;
  vertical = placement.vertical;
}

BOOL CMA_AddImageDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kBrowseId && code == BN_CLICKED) {
    OnBrowse();
    return TRUE;
  }
  if (id == kAdvancedId && code == BN_CLICKED) {
    OnAdvanced();
    return TRUE;
  }
  if (id == kRotationListId && code == CBN_SELCHANGE) {
    const LRESULT at = ::SendMessageW(Item(kRotationListId), CB_GETCURSEL, 0, 0);
    if (at >= 0) rotation = static_cast<int32_t>(at) * kQuarterTurn;
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CMA_AddImageDlg::OnHScroll(UINT code, UINT, FwWnd* scroll_bar) {
  HWND slider = scroll_bar ? scroll_bar->m_hWnd : nullptr;
  if (!slider || slider != Item(kOpacitySliderId) || !IsOpacityTrackCode(code)) return;
  opacity = static_cast<int32_t>(::SendMessageW(slider, TBM_GETPOS, 0, 0));
  SetDlgItemInt(kOpacityId, static_cast<UINT>(opacity));
}

void CMA_AddImageDlg::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (dc) DrawPreview(dc);
  ::EndPaint(m_hWnd, &paint);
}

void CMA_AddImageDlg::DrawPreview(HDC dc) {
  preview_.reset();
  preview_rect_ = RECT{};
  if (path.IsEmpty()) return;
  preview_ = KL_LoadBitmapFile(static_cast<const char16_t*>(path));
  if (!preview_) return;
  HWND frame = Item(kPreviewId);
  RECT box{};
  ::GetWindowRect(frame, &box);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&box), 2);
  const int32_t box_width = box.right - box.left;
  const int32_t box_height = box.bottom - box.top;
  const SIZE drawn = FitPreview(box_width, box_height, preview_->GetWidth(), preview_->GetHeight());
  if (drawn.cx <= 0 || drawn.cy <= 0) return;
  const int32_t left = box.left + (box_width - drawn.cx) / 2;
  const int32_t top = box.top + (box_height - drawn.cy) / 2;
  CKL_WindowsDevice device(dc, false);
  device.StretchDIBits(preview_.get(), left, top, drawn.cx, drawn.cy);
  preview_rect_ = RECT{left, top, left + drawn.cx, top + drawn.cy};
}

void CMA_AddImageDlg::OnOK() {
  if (CReader_SettingsStore* settings = app_ ? app_->GetSettingsStore() : nullptr) {
    settings->WriteString(kSection, kImagePathKey, static_cast<const char16_t*>(path));
    settings->WriteInt(kSection, kOpacityKey, static_cast<uint32_t>(opacity));
    settings->WriteInt(kSection, kRotateKey, static_cast<uint32_t>(rotation));
  }
  FwDialog::OnOK();
}
