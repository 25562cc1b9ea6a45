#include "dialogs/ccustomskinsdlg.h"

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_skinlist.h"
#include "app/core/config/reader_language.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

CCustomSkinsDlg::CCustomSkinsDlg(CReader_SkinList* skins, FwWnd* parent)
    : FwDialog(kTemplateId, parent), skins_(skins) {}

BOOL CCustomSkinsDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  if (!skins_) skins_ = Reader_GetSkinList();
  list_.SubclassDlgItem(kSkinList, this);
  if (!skins_) return FALSE;

  skins_->Refresh();
  const std::u16string current = skins_->GetName(skins_->GetCurrent());
  for (int i = 0; i < skins_->GetCount(); ++i) {
    const std::u16string name = skins_->GetName(i);
    list_.AddString(name.c_str());
  }
  selected_ = skins_->FindByName(current);
  SetSkinLabel(selected_);
  list_.SetCurSel(selected_);

  HWND preview = ::GetDlgItem(m_hWnd, kPreview);
  if (preview) {
    const LONG style = ::GetWindowLongW(preview, GWL_STYLE);
    ::SetWindowLongW(preview, GWL_STYLE, (style & ~SS_TYPEMASK) | SS_OWNERDRAW);
  }
  if (skins_->GetCount() < 2) ::EnableWindow(::GetDlgItem(m_hWnd, kDelete), FALSE);
  tabbed_ = Reader_ChromeIsTabbedToolbarMode();
  return TRUE;
}

void CCustomSkinsDlg::SetSkinLabel(int index) {
  skin_label_ = skins_ ? CKL_WideString(skins_->GetName(index).c_str()) : CKL_WideString();
  SetDlgItemText(kSkinLabel, skin_label_);
}

BOOL CCustomSkinsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kSkinList && code == LBN_SELCHANGE) {
    OnSelectionChange();
    return TRUE;
  }
  if (id == kDelete && code == BN_CLICKED) {
    OnDelete();
    return TRUE;
  }
  if (id == kApply && code == BN_CLICKED) {
    OnApply();
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CCustomSkinsDlg::OnSelectionChange() {
  const int previous = selected_;
  selected_ = list_.GetCurSel();
  if (!skins_ || selected_ < 0 || selected_ >= skins_->GetCount() || selected_ == previous) return;
  SetSkinLabel(selected_);
  RepaintPreview();
}

void CCustomSkinsDlg::RepaintPreview() {
  HWND preview = ::GetDlgItem(m_hWnd, kPreview);
  if (!preview) return;
  ::InvalidateRect(preview, nullptr, TRUE);
  ::UpdateWindow(preview);
}

void CCustomSkinsDlg::OnDelete() {
  if (!skins_ || list_.GetCount() < 2) return;
  if (selected_ == 0) {
    CKL_WideString text;
    Reader_LoadString(text, kCannotDeleteDefault);
    Reader_DialogMessage(m_hWnd, text, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (selected_ < 0) return;
  CKL_WideString question;
  Reader_LoadString(question, kConfirmDelete);
  if (Reader_DialogMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;

  const int current = skins_->GetCurrent();
  const int deleted = selected_;
  // The list drops the entry even when its folder could not be removed
  // completely, so the row goes in either case and the two stay aligned.
  (void)skins_->DeleteSkin(deleted);
  list_.DeleteString(static_cast<UINT>(deleted));
  if (deleted < current) skins_->Apply(current - 1);
  if (deleted == list_.GetCount()) selected_ = deleted - 1;
  list_.SetCurSel(selected_);
  SetSkinLabel(selected_);
  if (deleted == current) skins_->Apply(selected_);
  RepaintPreview();
  if (list_.GetCount() < 2) ::EnableWindow(::GetDlgItem(m_hWnd, kDelete), FALSE);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CCustomSkinsDlg::OnApply() {
  if (!skins_) return;
  if (list_.GetCount() <= 1) {
    ::EnableWindow(::GetDlgItem(m_hWnd, kApply), FALSE);
    return;
  }
  if (selected_ >= 0 && selected_ < skins_->GetCount() && selected_ != skins_->GetCurrent()) {
    skins_->Apply(selected_);
    RepaintPreview();
  }
  if (skins_->IsSkinIncomplete() || skins_->IsSkinMissing()) {
    CKL_WideString text;
    Reader_LoadString(text, kSkinDamaged);
    if (Reader_DialogMessage(m_hWnd, text, MB_OKCANCEL | MB_ICONINFORMATION) == IDOK) return;
  }
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CCustomSkinsDlg::OnOK() {
  OnApply();
  EndDialog(IDOK);
}

void CCustomSkinsDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (id == kPreview && item && skins_ && selected_ >= 0) {
    DrawPreview(*item);
    return;
  }
  FwDialog::OnDrawItem(id, item);
}

void CCustomSkinsDlg::DrawPreview(const DRAWITEMSTRUCT& item) {
  ++preview_paints_;
  const RECT& rect = item.rcItem;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  // Drawn off screen first so the thumbnail never flickers over white.
  HDC memory = ::CreateCompatibleDC(item.hDC);
  HBITMAP bitmap = ::CreateCompatibleBitmap(item.hDC, width, height);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  const RECT local{0, 0, width, height};
  HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  ::FillRect(memory, &local, white);
  ::DeleteObject(white);
  skins_->DrawThumbnail(memory, selected_, local, tabbed_ != 0);
  ::BitBlt(item.hDC, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
}

void CCustomSkinsDlg::OnPaint() {
  HWND preview = ::GetDlgItem(m_hWnd, kPreview);
  if (preview)
    ::RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  FwDialog::OnPaint();
}
