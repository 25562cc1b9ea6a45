#include "media/pages/cma_tabsheetdlg.h"

#include <algorithm>

#include "media/core/media_strings.h"
#include "media/pages/cma_renditionpage.h"
#include "platform/win/win.h"

CMA_TabSheetDlg::CMA_TabSheetDlg(const CKL_WideString& caption, CReader_App* app, FwWnd* parent)
    : caption_(caption), app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

CMA_TabSheetDlg::~CMA_TabSheetDlg() = default;

void CMA_TabSheetDlg::AddPage(const CKL_WideString& title, CMA_RenditionPage* page) {
  if (page) pages_.push_back({title, page});
}

INT_PTR CMA_TabSheetDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CMA_TabSheetDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  if (!caption_.IsEmpty()) ::SetWindowTextW(m_hWnd, caption_);
  HWND tab = ::GetDlgItem(m_hWnd, kTabControl);
  int32_t width = 0, height = 0, tab_height = 0;
  for (size_t i = 0; i < pages_.size(); ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(pages_[i].title));
    ::SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    CMA_RenditionPage* page = pages_[i].page;
    if (!page->CreatePageWindow(this)) continue;
    RECT rect{};
    ::GetWindowRect(page->m_hWnd, &rect);
    width = std::max<int32_t>(width, rect.right - rect.left);
    height = std::max<int32_t>(height, rect.bottom - rect.top);
    RECT tab_item{};
    if (::SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(&tab_item)))
      tab_height = std::max<int32_t>(tab_height, tab_item.bottom - tab_item.top);
  }
  HWND ok = ::GetDlgItem(m_hWnd, IDOK);
  HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
  RECT ok_rect{}, cancel_rect{};
  ::GetWindowRect(ok, &ok_rect);
  ::GetWindowRect(cancel, &cancel_rect);
  const int32_t ok_height = ok_rect.bottom - ok_rect.top;
  // The client area holds the tab row, the largest page and the button
  // row, with 15-pixel margins.
  const int32_t client_width = width + 30;
  const int32_t client_height = tab_height + height + ok_height + 16 + 30;
  RECT window{}, client{};
  ::GetWindowRect(m_hWnd, &window);
  ::GetClientRect(m_hWnd, &client);
  const int32_t frame_x = (window.right - window.left) - (client.right - client.left);
  const int32_t frame_y = (window.bottom - window.top) - (client.bottom - client.top);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, client_width + frame_x, client_height + frame_y,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::MoveWindow(tab, 15 - 3, 15 - 3, width + 6, tab_height + height + 6, TRUE);
  for (const Page& record : pages_)
    if (record.page->m_hWnd)
      ::SetWindowPos(record.page->m_hWnd, HWND_TOP, 15, tab_height + 15, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE);
  // Cancel's right and bottom edges 15 pixels inside the client area, OK
  // beside it as in the template.
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&ok_rect), 2);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&cancel_rect), 2);
  const int32_t dx = (client_width - 15) - cancel_rect.right;
  const int32_t dy = (client_height - 15) - cancel_rect.bottom;
  for (auto [button, rect] : {std::pair{ok, ok_rect}, std::pair{cancel, cancel_rect}})
    ::SetWindowPos(button, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(current_), 0);
  ShowPage(current_);
  return TRUE;
}

void CMA_TabSheetDlg::ShowPage(int32_t index) {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (HWND window = pages_[i].page->m_hWnd)
      ::ShowWindow(window, static_cast<int32_t>(i) == index ? SW_SHOW : SW_HIDE);
  current_ = index;
  if (index >= 0 && index < static_cast<int32_t>(pages_.size()))
    pages_[static_cast<size_t>(index)].page->OnSetActive();
}

BOOL CMA_TabSheetDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kTabControl && header->code == TCN_SELCHANGE) {
    const LRESULT index = ::SendDlgItemMessageW(m_hWnd, kTabControl, TCM_GETCURSEL, 0, 0);
    if (index >= 0) {
      // Leaving a page reads (and corrects) its fields.
      if (current_ >= 0 && current_ < static_cast<int32_t>(pages_.size()))
        pages_[static_cast<size_t>(current_)].page->OnKillActive();
      ShowPage(static_cast<int32_t>(index));
    }
    *result = 0;
    return TRUE;
  }
  return FwDialog::OnNotify(wParam, lParam, result);
}

void CMA_TabSheetDlg::OnOK() {
  for (size_t i = 0; i < pages_.size(); ++i) {
    CMA_RenditionPage* page = pages_[i].page;
    if (!page->m_hWnd || page->OnKillActive()) continue;
    ::SendDlgItemMessageW(m_hWnd, kTabControl, TCM_SETCURSEL, i, 0);
    ShowPage(static_cast<int32_t>(i));
    return;
  }
  FwDialog::OnOK();
}
