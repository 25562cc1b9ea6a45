#include "bookstore/creader_dlgabout.h"

#include "app/chrome/creader_styles.h"
#include "app/core/config/reader_language.h"
#include "app/core/config/reader_version.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace dlg_about {

constexpr COLORREF kBand = 0x848182;
constexpr const char16_t* kNotice[] = {u"Kelst Reader 版权所有 © 2016-2026 Kelst",
                                       u"保留所有权利。"};

}  // namespace dlg_about

CReader_DlgAbout::CReader_DlgAbout(FwWnd* parent) : CReader_StoreDialog(kTemplateId, parent) {}

CKL_WideString CReader_DlgAbout::ShownVersion(const CKL_WideString& file_version) {
  int last = -1;
  for (int at = file_version.Find(u'.'); at >= 0; at = file_version.Find(u'.', at + 1)) last = at;
  return last < 0 ? file_version : file_version.Left(last);
}

BOOL CReader_DlgAbout::OnInitDialog() {
  CReader_StoreDialog::OnInitDialog();
  if (!version_font_) version_font_ = MakeFont(24, FW_BOLD);
  if (!notice_font_) notice_font_ = MakeFont(21, FW_BOLD);
  ResizeWithoutMoving(460, 300);
  AttachButton(ok_, kOk, 153, 212, 153, 38, u"LoginDlg\\tv_about_ok.png",
               u"LoginDlg\\tv_about_ok_hot.png");
  AttachButton(close_, bookstore::kStoreCloseButton, 431, 15, 14, 14,
               u"LoginDlg\\tv_Login_close.png", u"LoginDlg\\tv_Login_close_hot.png");
  version_ = ShownVersion(Reader_GetVersionString());
  if (credits_.SubclassDlgItem(kCredits, this)) {
    PlaceControl(kCredits, 50, 255, 394, 33);
    credits_.SetTextHeight(3, 14);
    credits_.SetSpeed(0, 0);
    credits_.SetColor(0, dlg_about::kBand);
    credits_.SetColor(4, 0xEEEEEE);
    CKL_WideString text;
    Reader_LoadString(text, kCreditsString);
    credits_.SetCredits(text, u'|');
    credits_.StartScrolling();
  }
  return TRUE;
}

BOOL CReader_DlgAbout::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == kOk || id == bookstore::kStoreCloseButton)) {
    EndDialog(IDOK);
    return TRUE;
  }
  return CReader_StoreDialog::OnCommand(wParam, lParam);
}

void CReader_DlgAbout::DrawImages(HDC dc, CReaderStyle& style, const RECT& client) {
  (void)client;
  const RECT band{16, 255, 444, 288};
  HBRUSH brush = ::CreateSolidBrush(dlg_about::kBand);
  ::FillRect(dc, &band, brush);
  ::DeleteObject(brush);
  style.DrawLoginDlgImage(dc, RECT{21, 259, 45, 284}, u"LoginDlg\\about_notice.png");
}

void CReader_DlgAbout::DrawTexts(HDC dc, const RECT& client) {
  DrawStoreText(dc, version_font_, 0x084EDA, u"版本:  " + version_,
                RECT{client.left + 175, client.top + 70, client.left + 275, client.top + 105},
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  DrawStoreText(dc, notice_font_, 0x9A9A9A, dlg_about::kNotice[0],
                RECT{client.left, client.bottom - 184, client.right, client.bottom - 146},
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  DrawStoreText(dc, notice_font_, 0x9A9A9A, dlg_about::kNotice[1],
                RECT{client.left, client.bottom - 146, client.right, client.bottom - 108},
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
