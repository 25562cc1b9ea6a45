#include "dialogs/creader_dlgclosebookstore.h"

#include "app/chrome/creader_styles.h"
#include "app/core/config/creader_preferences.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"

namespace close_bookstore {

constexpr const char16_t* kQuestion = u"正在阅读的书尚未关闭，您确定要关闭Tanvik图书吗？";
constexpr const char16_t* kLabel = u"下次不再提示我";

bool Inside(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

}  // namespace close_bookstore

CReader_DlgCloseBookstore::CReader_DlgCloseBookstore(CReader_Preferences* preferences,
                                                     FwWnd* parent)
    : FwDialog(kTemplateId, parent), preferences_(preferences) {
  font_ =
      ::CreateFontW(21, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, u"微软雅黑");
}

CReader_DlgCloseBookstore::~CReader_DlgCloseBookstore() {
  if (font_) ::DeleteObject(font_);
}

BOOL CReader_DlgCloseBookstore::OnInitDialog() {
  FwDialog::OnInitDialog();
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, kWidth, kHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const struct {
    dialogs::CReader_ImageButton* button;
    int id;
    RECT place;  // left, top, width, height
    const char16_t* normal;
    const char16_t* hover;
  } buttons[] = {
      {&ok_,
       IDOK,
       {68, 212, 153, 38},
       u"LoginDlg\\tv_about_ok.png",
       u"LoginDlg\\tv_about_ok_hot.png"},
      {&cancel_,
       IDCANCEL,
       {241, 212, 153, 38},
       u"LoginDlg\\tv_feedback_cancel.png",
       u"LoginDlg\\tv_feedback_cancel_hot.png"},
      {&close_,
       kCloseBox,
       {431, 15, 14, 14},
       u"LoginDlg\\tv_Login_close.png",
       u"LoginDlg\\tv_Login_close_hot.png"},
  };
  for (const auto& b : buttons) {
    if (!b.button->SubclassDlgItem(b.id, this)) continue;
    ::SetWindowPos(b.button->m_hWnd, nullptr, b.place.left, b.place.top, b.place.right,
                   b.place.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    b.button->SetImages(b.normal, b.hover, CKL_WideString());
  }
  check_ = kCheckRect;
  return TRUE;
}

BOOL CReader_DlgCloseBookstore::OnEraseBkgnd(HDC dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HBRUSH brush = KitVisualManager::GetInstance()
                     ? KitVisualManager::GetInstance()->GetDialogBackgroundBrush()
                     : nullptr;
  ::FillRect(dc, &client, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
  return TRUE;
}

void CReader_DlgCloseBookstore::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (auto* skin = FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance())) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    skin->DrawLoginDlgImage(dc, client, u"LoginDlg\\tv_msgbox_bg.png");
    const RECT box{check_.left, check_.top + 5, check_.left + 16, check_.top + 21};
    skin->DrawLoginDlgImage(
        dc, box, checked_ ? u"LoginDlg\\tv_CheckBut_Checked.png" : u"LoginDlg\\tv_CheckBut.png");
  }
  HGDIOBJ old_font = font_ ? ::SelectObject(dc, font_) : nullptr;
  const int mode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF colour = ::SetTextColor(dc, kTextColor);
  RECT question{check_.left - 70, check_.top - 40, check_.right - 70, check_.bottom - 40};
  ::DrawTextW(dc, close_bookstore::kQuestion, -1, &question, DT_SINGLELINE | DT_VCENTER);
  RECT label{check_.left + 20, check_.top, check_.right, check_.bottom};
  ::DrawTextW(dc, close_bookstore::kLabel, -1, &label, DT_SINGLELINE | DT_VCENTER);
  ::SetTextColor(dc, colour);
  ::SetBkMode(dc, mode);
  if (old_font) ::SelectObject(dc, old_font);
  ::EndPaint(m_hWnd, &paint);
}

void CReader_DlgCloseBookstore::Toggle() {
  checked_ = !checked_;
  const RECT box{check_.left, check_.top + 5, check_.left + 16, check_.top + 21};
  ::InvalidateRect(m_hWnd, &box, TRUE);
}

void CReader_DlgCloseBookstore::OnLButtonDown(UINT flags, POINT point) {
  ::SetCapture(m_hWnd);
  if (close_bookstore::Inside(check_, point)) pressed_ = true;
  FwDialog::OnLButtonDown(flags, point);
}

void CReader_DlgCloseBookstore::OnLButtonUp(UINT flags, POINT point) {
  ::ReleaseCapture();
  // A press that leaves the check rectangle before the release is no
  // click on the box.
  if (pressed_ && close_bookstore::Inside(check_, point)) Toggle();
  pressed_ = false;
  FwDialog::OnLButtonUp(flags, point);
}

void CReader_DlgCloseBookstore::OnLButtonDblClk(UINT flags, POINT point) {
  if (close_bookstore::Inside(check_, point)) Toggle();
  FwDialog::OnLButtonDblClk(flags, point);
}

BOOL CReader_DlgCloseBookstore::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCloseBox && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CReader_DlgCloseBookstore::OnOK() {
  if (preferences_) preferences_->bPromptCloseTabs = checked_ ? 0 : 1;
  FwDialog::OnOK();
}
