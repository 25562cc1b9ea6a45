#include "dialogs/creader_skinradiobutton.h"

#include "app/chrome/creader_styles.h"
#include "dialogs/reader_editmenu.h"
#include "dialogs/reader_listpaint.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win.h"

const FwRuntimeClass CReader_SkinRadioButton::kClass =
    FwRuntimeClassOf<CReader_SkinRadioButton, FwButton>("CReader_SkinRadioButton");

void CReader_SkinRadioButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item) return;
  HDC dc = item->hDC;
  Reader_FillListRect(dc, item->rcItem, RGB(255, 255, 255));
  if (auto* skin = FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance())) {
    const RECT mark{3, 3, 19, 19};
    skin->DrawLoginDlgImage(dc, mark,
                            checked_ ? u"LoginDlg\\radio_hover.png" : u"LoginDlg\\radio.png");
  }
  const CKL_WideString text = Reader_GetEditWindowText(m_hWnd);
  RECT rect = item->rcItem;
  const int mode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF previous = ::SetTextColor(dc, kTextColor);
  ::DrawTextW(dc, static_cast<const char16_t*>(text), text.GetLength(), &rect,
              DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  ::SetTextColor(dc, previous);
  ::SetBkMode(dc, mode);
}

LRESULT CReader_SkinRadioButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  return FwButton::WindowProc(message, wParam, lParam);
}
