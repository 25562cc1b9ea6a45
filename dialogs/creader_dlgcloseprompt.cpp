#include "dialogs/creader_dlgcloseprompt.h"

#include "app/core/config/creader_preferences.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace close_prompt {

constexpr const char16_t* kQuestionText = u"关闭客户端还是关闭当前阅读的图书？";
constexpr const char16_t* kAlwaysText = u"总是关闭客户端";
constexpr const char16_t* kOk = u"LoginDlg\\tv_ok.png";
constexpr const char16_t* kOkHot = u"LoginDlg\\tv_ok_hot.png";
constexpr const char16_t* kDisabled = u"LoginDlg\\tv_but_disable.png";

}  // namespace close_prompt

CReader_DlgClosePrompt::CReader_DlgClosePrompt(FwWnd* parent, CReader_Preferences* preferences)
    : CReader_StoreDialog(kTemplateId, parent), preferences_(preferences) {}

BOOL CReader_DlgClosePrompt::OnInitDialog() {
  CReader_StoreDialog::OnInitDialog();
  if (!font_) font_ = MakeFont(21, FW_BOLD);
  ResizeWithoutMoving(464, 300);
  AttachButton(close_client_, kCloseClient, 68, 212, 154, 37, close_prompt::kOk,
               close_prompt::kOkHot);
  close_client_.SetCaption(u"关闭客户端", font_);
  AttachButton(close_book_, kCloseBook, 242, 212, 154, 37, close_prompt::kOk, close_prompt::kOkHot);
  close_book_.SetCaption(u"关闭当前阅读", font_);
  AttachCloseButton(close_box_, kCloseBox);
  const struct {
    CReader_TextEdit* text;
    int id;
    const char16_t* words;
    RECT place;  // left, top, width, height
  } texts[] = {{&question_, kQuestion, close_prompt::kQuestionText, {60, 105, 360, 65}},
               {&label_, kAlwaysLabel, close_prompt::kAlwaysText, {90, 178, 330, 20}}};
  for (const auto& t : texts) {
    if (!t.text->SubclassDlgItem(t.id, this)) continue;
    t.text->SetTextColor(kTextColor);
    ::SendMessageW(t.text->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    ::SetWindowTextW(t.text->m_hWnd, t.words);
    PlaceControl(t.id, t.place.left, t.place.top, t.place.right, t.place.bottom);
  }
  PlaceControl(kAlways, 70, 182, 15, 12);
  return TRUE;
}

void CReader_DlgClosePrompt::CloseActiveBook() {
  // The document frame closes itself as its own close button would (a
  // PDF frame reports its reading progress first).
  auto* frame = FwDynamicDowncast<FwFrameWnd>(m_pParentWnd);
  FwFrameWnd* active = frame ? frame->GetActiveFrame() : nullptr;
  if (active && active != frame && active->m_hWnd) ::SendMessageW(active->m_hWnd, WM_CLOSE, 0, 0);
}

BOOL CReader_DlgClosePrompt::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CReader_StoreDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kCloseClient:
      if (preferences_) preferences_->bPromptClose = ticked_ ? 0 : 1;
      EndDialog(IDOK);
      return TRUE;
    case kCloseBook:
      CloseActiveBook();
      EndDialog(IDCANCEL);
      return TRUE;
    case kCloseBox:
      EndDialog(IDCANCEL);
      return TRUE;
    case kAlways:
      ticked_ = ticked_ ? 0 : 1;
      if (close_book_.m_hWnd) {
        ::SetFocus(close_book_.m_hWnd);
        if (ticked_)
          close_book_.SetImages(close_prompt::kDisabled, close_prompt::kDisabled, u"");
        else
          close_book_.SetImages(close_prompt::kOk, close_prompt::kOkHot, u"");
        ::EnableWindow(close_book_.m_hWnd, ticked_ ? FALSE : TRUE);
      }
      return TRUE;
    default:
      return CReader_StoreDialog::OnCommand(wParam, lParam);
  }
}

void CReader_DlgClosePrompt::OnLButtonDown(UINT flags, POINT point) {
  ::SetCapture(m_hWnd);
  CReader_StoreDialog::OnLButtonDown(flags, point);
}

void CReader_DlgClosePrompt::OnLButtonUp(UINT flags, POINT point) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CReader_StoreDialog::OnLButtonUp(flags, point);
}
