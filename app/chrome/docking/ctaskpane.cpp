#include "app/chrome/docking/ctaskpane.h"

#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/docking/creader_taskpageprovider.h"
#include "app/core/config/reader_language.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CTaskPane, CKL_DockingControlBar);
READER_RUNTIME_CLASS(CTaskMiniFrameWnd, CReader_MultiMiniFrameWnd);

namespace ctaskpane {

// The page menu's button shows only with a choice of pages.
bool HasPageChoice() {
  IReader_ChromeHost* host = Reader_GetChromeHost();
  return host && host->GetTaskPageCount() >= 2;
}

void ShowPane(CTaskPane& pane) {
  if (pane.m_hWnd && !pane.IsWindowVisible()) pane.ShowControlBar(TRUE, FALSE, FALSE);
}

}  // namespace ctaskpane

BOOL CReader_TaskMenuCaptionButton::GetTooltip(std::u16string& text) const {
  CKL_WideString loaded;
  Reader_LoadString(loaded, kReaderStringTasksList);
  text = static_cast<const char16_t*>(loaded);
  return TRUE;
}

CTaskPane::CTaskPane() = default;

CTaskPane::~CTaskPane() = default;

KitMiniFrame* CTaskPane::CreateDefaultMiniFrame(const RECT& rect) {
  m_pMiniFrameRTC = &CTaskMiniFrameWnd::kClass;
  return KitDockingPane::CreateDefaultMiniFrame(rect);
}

void CTaskPane::SetCaptionButtons() {
  CKL_DockingControlBar::SetCaptionButtons();
  if (ctaskpane::HasPageChoice()) AddCaptionButton(new CReader_TaskMenuCaptionButton);
}

void CTaskPane::OnPressButtons(UINT hit) {
  if (hit != kReaderHitTaskMenu) {
    CKL_DockingControlBar::OnPressButtons(hit);
    return;
  }
  KitCaptionButton* button = FindCaptionButton(hit);
  if (!button) return;
  button->m_bPushed = TRUE;
  RedrawCaption();
  ShowPageMenu(button, this);
  if (!m_hWnd) return;
  button->m_bPushed = FALSE;
  RedrawCaption();
}

void CTaskPane::ShowPageMenu(KitCaptionButton* button, FwWnd* owner) {
  IReader_ChromeHost* host = Reader_GetChromeHost();
  if (!button || !host || !m_hWnd) return;
  if (page_menu_.empty()) {
    for (const auto& page : pages_)
      page_menu_.push_back(CReader_TaskPageMenuEntry{page->name, page->commandId, page->menuTitle,
                                                     page->menuTooltip});
  }
  FwWnd* holder = owner && owner->m_hWnd ? owner : this;
  RECT window{};
  holder->GetWindowRect(&window);
  const RECT screen{window.left + button->m_rect.left, window.top + button->m_rect.top,
                    window.left + button->m_rect.right, window.top + button->m_rect.bottom};
  int offset = GetCaptionHeight();
  if (KitMiniFrame* mini = GetParentMiniFrame()) offset = mini->GetCaptionHeight() + 2;
  const HWND self = m_hWnd;
  const int command =
      host->TrackTaskPageMenu(page_menu_, POINT{screen.left, screen.bottom - offset}, m_hWnd);
  if (command != 0 && ::IsWindow(self)) SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
}

BOOL CTaskPane::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CKL_DockingControlBar::OnCommand(wParam, lParam)) return TRUE;
  // The frame handles the page commands.
  if (m_pDockSite && m_pDockSite->m_hWnd) {
    m_pDockSite->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

void CTaskPane::AddProviderPage(CReader_TaskPageProvider* provider, int command_id) {
  if (!provider) return;
  HWND window = provider->CreatePageWindow(m_hWnd);
  AddPage(window, provider->GetName(), provider->GetCaption(), provider->GetTitle(),
          provider->GetTooltip(), command_id, provider);
}

void CTaskPane::AddPage(HWND window, const CKL_ByteString& name, const CKL_WideString& caption,
                        const CKL_WideString& menu_title, const CKL_WideString& menu_tooltip,
                        int command_id, CReader_TaskPageProvider* provider) {
  auto page = std::make_unique<CReader_TaskPage>();
  page->window = window;
  page->name = name;
  page->caption = caption;
  page->menuTitle = menu_title;
  page->menuTooltip = menu_tooltip;
  page->commandId = command_id;
  page->provider = provider;
  page->pane = this;
  if (window && ::IsWindow(window)) ::ShowWindow(window, SW_HIDE);
  pages_.push_back(std::move(page));
  page_menu_.clear();
}

const CReader_TaskPage* CTaskPane::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return pages_[static_cast<size_t>(index)].get();
}

int CTaskPane::FindPage(const CKL_ByteString& name) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (pages_[static_cast<size_t>(i)]->name == name) return i;
  return -1;
}

CKL_ByteString CTaskPane::GetActivePageName() const {
  const CReader_TaskPage* page = GetPage(active_);
  return page ? page->name : CKL_ByteString();
}

void CTaskPane::SetTitleText(const CKL_WideString& caption) {
  SetCaption(caption);
  if (KitMiniFrame* mini = GetParentMiniFrame()) {
    mini->SetWindowTextW(caption);
    mini->SendMessage(WM_NCPAINT, 1, 0);
  }
}

int CTaskPane::ActivatePage(int index) {
  if (index < 0 || index >= GetPageCount()) return 0;
  if (index == active_) {
    ctaskpane::ShowPane(*this);
    return 1;
  }
  CReader_TaskPage* page = pages_[static_cast<size_t>(index)].get();
  if (!page->provider) {
    // The active index keeps naming the same page, or none.
    pages_.erase(pages_.begin() + index);
    if (active_ > index) --active_;
    page_menu_.clear();
    return 0;
  }
  page->provider->OnPageActivating(m_hWnd);
  if (!page->window || !::IsWindow(page->window))
    page->window = page->provider->CreatePageWindow(m_hWnd);
  // A provider that makes no window leaves the pane empty.
  HWND window = page->window && ::IsWindow(page->window) ? page->window : nullptr;
  if (window) ::ShowWindow(window, SW_SHOW);
  if (const CReader_TaskPage* previous = GetPage(active_))
    if (previous->window && previous->window != window && ::IsWindow(previous->window))
      ::ShowWindow(previous->window, SW_HIDE);
  if (window) ::SetParent(window, m_hWnd);
  SetPanel(window, CKL_WideString(), page->caption, page->name, kReaderTabLocationPanelStrip,
           nullptr, nullptr);
  RECT client{};
  GetClientRect(&client);
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  SendMessage(WM_PAINT, 0, 0);
  SetTitleText(page->caption);
  active_ = index;
  ctaskpane::ShowPane(*this);
  return 1;
}

int CTaskPane::ActivatePageByName(const CKL_ByteString& name) {
  if (pages_.empty()) PopulatePages();
  const int index = FindPage(name);
  return index < 0 ? 0 : ActivatePage(index);
}

int CTaskPane::RemovePage(const CKL_ByteString& name) {
  const int index = FindPage(name);
  if (index < 0) return 0;
  if (index == active_) {
    // The provider still owns the window: it must not stay visible behind
    // the next page.
    HWND window = pages_[static_cast<size_t>(index)]->window;
    if (window && ::IsWindow(window)) ::ShowWindow(window, SW_HIDE);
  }
  pages_.erase(pages_.begin() + index);
  page_menu_.clear();
  const int count = GetPageCount();
  if (count == 0) {
    active_ = -1;
    if (m_hWnd) ShowControlBar(FALSE, FALSE, FALSE);
    return 1;
  }
  if (active_ >= index) {
    // The page before the removed one, the last one when the first went.
    const int next = ((active_ - 1) % count + count) % count;
    active_ = active_ == index ? -1 : active_ - 1;
    ActivatePage(next);
  }
  return 1;
}

int CTaskPane::PopulatePages() {
  IReader_ChromeHost* host = Reader_GetChromeHost();
  const int count = host ? host->GetTaskPageCount() : 0;
  for (int i = 0; i < count; ++i) {
    int command_id = 0;
    CReader_TaskPageProvider* provider = host->GetTaskPageAt(i, &command_id);
    if (provider && FindPage(provider->GetName()) < 0) AddProviderPage(provider, command_id);
  }
  // Providers register after the pane was made: the page-menu button
  // comes with them.
  if (m_hWnd) {
    SetCaptionButtons();
    LayoutCaptionButtons();
    RedrawCaption();
  }
  return pages_.empty() ? 0 : 1;
}

void CTaskPane::RefreshPageTexts() {
  for (const auto& page : pages_) {
    if (!page->provider) continue;
    page->caption = page->provider->GetCaption();
    page->menuTitle = page->provider->GetTitle();
    page->menuTooltip = page->provider->GetTooltip();
  }
  if (const CReader_TaskPage* active = GetPage(active_)) SetTitleText(active->caption);
  page_menu_.clear();
}

void CTaskMiniFrameWnd::SetCaptionButtons() {
  RemoveCaptionButtons();
  auto* pane = FwDynamicDowncast<KitDockingPane>(GetFirstBar());
  if (!pane || pane->CanBeClosed()) MakeCaptionButton(kKitHitFrameClose);
  if (ctaskpane::HasPageChoice())
    buttons_.insert(buttons_.begin(), std::make_unique<CReader_TaskMenuCaptionButton>());
  LayoutCaptionButtons();
  if (m_hWnd) SendMessage(WM_NCPAINT, 1, 0);
}

void CTaskMiniFrameWnd::OnPressButtons(UINT hit) {
  auto* pane = FwDynamicDowncast<CTaskPane>(GetFirstBar());
  KitCaptionButton* button = FindCaptionButton(hit);
  if (!pane || hit != kReaderHitTaskMenu || !button) {
    CReader_MultiMiniFrameWnd::OnPressButtons(hit);
    return;
  }
  const HWND self = m_hWnd;
  button->m_bPushed = TRUE;
  SendMessage(WM_NCPAINT, 1, 0);
  pane->ShowPageMenu(button, this);
  if (!::IsWindow(self)) return;
  button->m_bPushed = FALSE;
  SendMessage(WM_NCPAINT, 1, 0);
}
