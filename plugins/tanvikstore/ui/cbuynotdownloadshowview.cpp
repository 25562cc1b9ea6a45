#include "plugins/tanvikstore/ui/cbuynotdownloadshowview.h"

#include <algorithm>
#include <set>

#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_gdi.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/win/win_message.h"
#include "plugins/tanvikstore/entry/store_account.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/net/store_download.h"
#include "plugins/tanvikstore/ui/cbuynotdownloadview.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace cbuynotdownloadshowview {

constexpr char16_t kEmptyNotice[] = u"您账户中还没有任何电子书，去在线书城逛逛吧。";
constexpr UINT kReaderSignInMessage = 1067;
constexpr UINT kItemId = 4039;

std::u16string Text(const CKL_WideString& text) {
  const char16_t* characters = static_cast<const char16_t*>(text);
  return characters ? std::u16string(characters, static_cast<size_t>(text.GetLength()))
                    : std::u16string();
}

std::u16string Trim(const std::u16string& text) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  size_t start = 0, end = text.size();
  while (start < end && blank(text[start])) ++start;
  while (end > start && blank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

}  // namespace cbuynotdownloadshowview

CBuyNotDownLoadShowView::CBuyNotDownLoadShowView() = default;

CBuyNotDownLoadShowView::~CBuyNotDownLoadShowView() {
  // A list thread still on its way calls this page back: the manager waits
  // for it. The window goes first, so that what the thread still sends is
  // not handled by a page on its way out.
  if (m_hWnd) DestroyWindow();
  manager_.Stop();
  ClearItems();
}

int CBuyNotDownLoadShowView::GetPageCursor() {
  const int page = page_.load();
  if (page <= 1) return 1;
  std::lock_guard<std::mutex> lock(cursor_mutex_);
  const size_t index = static_cast<size_t>(page - 1);
  const unsigned cursor = index < cursors_.size() ? cursors_[index] : 0;
  return std::max(1, static_cast<int>(cursor));
}

void CBuyNotDownLoadShowView::SetNextPageCursor(int value) {
  std::lock_guard<std::mutex> lock(cursor_mutex_);
  if (value <= 0) {
    more_ = false;
    return;
  }
  more_ = true;
  const size_t index = static_cast<size_t>(page_.load());
  if (cursors_.size() <= index) cursors_.resize(index + 1);
  cursors_[index] = static_cast<unsigned>(value);
}

bool CBuyNotDownLoadShowView::MorePages() const {
  std::lock_guard<std::mutex> lock(cursor_mutex_);
  return more_;
}

int CBuyNotDownLoadShowView::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreView::OnCreate(cs) == -1) return -1;
  manager_.Start(m_hWnd, true);
  notice_.CreateEx(0, nullptr, u"", 0x50000301, RECT{10, 10, 150, 30}, m_hWnd, 7000);
  notice_.SetText(cbuynotdownloadshowview::kEmptyNotice, 0x50000300);
  notice_.SetBackground(RGB(0xE7, 0xED, 0xF4), true);
  notice_.SetTextColor(RGB(0, 0, 0));
  notice_.SetOwner(m_hWnd, 7000);
  notice_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(Store_GetFont(20, false, false)), 0);
  notice_.DisableHandCursor();
  notice_.ShowWindow(SW_HIDE);
  loading_picture_.Create(u"", 0x50000301, RECT{10, 10, 70, 70}, this, 7000);
  loading_picture_.ShowWindow(SW_HIDE);
  return 0;
}

void CBuyNotDownLoadShowView::HideLoading() {
  if (!loading_picture_.m_hWnd) return;
  loading_picture_.ShowWindow(SW_HIDE);
  loading_picture_.StopAnimation();
}

void CBuyNotDownLoadShowView::OnSize(UINT type, int cx, int cy) {
  CStoreView::OnSize(type, cx, cy);
  if (notice_.m_hWnd) notice_.MoveWindow(cx / 2 - 155, (cy - 40) / 2 - 50, 310, 18);
  if (loading_picture_.m_hWnd) loading_picture_.MoveWindow(cx / 2 - 30, (cy - 40) / 2 - 30, 60, 60);
}

void CBuyNotDownLoadShowView::OnDraw(FwDC* dc) {
  HDC target = dc->GetSafeHdc();
  RECT client{};
  GetClientRect(&client);
  CStoreBuffer buffer(target, client.right, client.bottom);
  if (CStorePicture* texture = Store_LoadPngResource(u"PNG", 1102))
    texture->Tile(buffer.Dc(), client, POINT{0, 0});
  LayoutItems(false);
  Store_PaintTouchButtons(m_hWnd, target, buffer.Dc());
  buffer.CopyTo(target);
}

void CBuyNotDownLoadShowView::Repaint() {
  if (!m_hWnd) return;
  Invalidate(FALSE);
  UpdateWindow();
}

bool CBuyNotDownLoadShowView::Matches(const CBuyNotDownCWnd& item) const {
  if (search_.empty()) return true;
  const CBuyBookInfo book = item.GetBook();
  return book.book_name.find(search_) != std::u16string::npos ||
         book.author.find(search_) != std::u16string::npos;
}

void CBuyNotDownLoadShowView::LayoutItems(bool apply_search) {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  int x = kBuyMargin;
  int y = kBuyMargin - offset_;
  for (auto& item : items_) {
    const bool place = apply_search ? Matches(*item) : item->IsWindowVisible() != FALSE;
    if (!place) continue;
    if (x + kBuyItemWidth > client.right - kBuyMargin) {
      x = kBuyMargin;
      y += kBuyPitchY;
    }
    item->SetPosition(y);
    item->MoveWindow(x, y, kBuyItemWidth, kBuyItemHeight);
    item->ShowWindow(SW_SHOW);
    x += kBuyPitchX;
  }
}

int CBuyNotDownLoadShowView::ComputeRows() {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  int rows = 1;
  int x = kBuyMargin;
  for (auto& item : items_) {
    if (!item->IsWindowVisible()) continue;
    if (x + kBuyItemWidth > client.right - kBuyMargin) {
      x = kBuyMargin;
      ++rows;
    }
    x += kBuyPitchX;
  }
  rows_ = rows;
  content_height_ = rows * kBuyPitchY + kBuyMargin;
  return content_height_;
}

void CBuyNotDownLoadShowView::RequestVisibleCovers() {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  bool queued = false;
  for (auto& item : items_) {
    const int top = item->GetPosition();
    if (top <= -150 || top >= client.bottom) continue;
    const CBuyBookInfo book = item->GetBook();
    if (Store_PathExists(book.cut_cover_path)) continue;
    manager_.EnqueueCover(book.product, book.cover_url, book.cover_path, 1, book.cut_cover_path,
                          false);
    queued = true;
  }
  if (queued) manager_.SignalCoverQueue();
}

void CBuyNotDownLoadShowView::ClearItems() {
  for (auto& item : items_)
    if (item->m_hWnd) item->DestroyWindow();
  items_.clear();
  item_count_ = 0;
}

void CBuyNotDownLoadShowView::HideAll() {
  if (frame_) {
    frame_->Toolbar().ShowButtons(SW_HIDE, 15);
    frame_->Toolbar().SetCounts(false, frame_->Toolbar().Total(), frame_->Toolbar().Downloaded());
  }
  if (notice_.m_hWnd) notice_.ShowWindow(SW_HIDE);
  for (auto& item : items_) item->ShowWindow(SW_HIDE);
}

void CBuyNotDownLoadShowView::UpdateFrameScroll(bool reset) {
  if (frame_) frame_->UpdateScroll(reset);
}

void CBuyNotDownLoadShowView::Reload(bool reset_page) {
  if (loading_.exchange(1) == 1) return;
  if (reset_page) {
    page_ = 1;
    std::lock_guard<std::mutex> lock(cursor_mutex_);
    more_ = false;
    cursors_.clear();
  }
  ClearItems();
  HideAll();
  if (Store_IsSignedIn()) {
    search_.clear();
    if (loading_picture_.m_hWnd) {
      loading_picture_.ShowWindow(SW_SHOW);
      loading_picture_.LoadFromResource(1110, u"GIF");
      loading_picture_.SetBackgroundColour(RGB(0xE3, 0xEA, 0xF0));
      loading_picture_.StartAnimation();
    }
    if (manager_.StartPurchasedList(this) == -1) loading_.exchange(0);
  } else {
    loading_.exchange(0);
    Store_HostSignIn(0);
  }
}

void CBuyNotDownLoadShowView::Refresh() {
  Reload(true);
  SetIdle(false);
}

void CBuyNotDownLoadShowView::ChangePage(bool previous) {
  // A page change while a page loads would move the cursor under the
  // list thread's feet.
  if (loading_.load()) return;
  if (previous) {
    if (page_.load() <= 1) return;
    --page_;
    manager_.GetPurchasedList().clear();
  } else {
    if (!MorePages()) return;
    ++page_;
  }
  Reload(false);
  SetIdle(false);
}

void CBuyNotDownLoadShowView::MarkQueued(const std::deque<int32_t>& products) {
  std::set<int32_t> seen;
  for (auto& item : items_) {
    const int32_t product = item->GetBook().product;
    if (std::find(products.begin(), products.end(), product) == products.end()) continue;
    item->SetQueued(seen.insert(product).second);
  }
}

void CBuyNotDownLoadShowView::ToggleDownloadAll() {
  if (idle_) {
    idle_ = false;
    if (frame_) {
      CTouchButton& button = frame_->Toolbar().ButtonAt(CBuyNotDownLoad_ViewToolbar::kDownloadAll);
      button.SetWindowText(u"全部暂停");
      button.SetTextFont(18, false);
      button.SetTextColors(RGB(0x62, 0x62, 0x62), RGB(0x62, 0x62, 0x62));
      button.Invalidate(FALSE);
    }
    std::vector<CBuyBookInfo> visible;
    std::set<int32_t> seen;
    for (auto& item : items_) {
      if (!item->IsWindowVisible()) continue;
      visible.push_back(item->GetBook());
      item->SetQueued(seen.insert(item->GetBook().product).second);
    }
    manager_.DownloadAll(visible);
  } else {
    SetIdle(true);
    for (auto& item : items_)
      if (item->IsWindowVisible()) item->UpdateState();
  }
  Repaint();
}

void CBuyNotDownLoadShowView::SetIdle(bool stop_queue) {
  if (stop_queue) manager_.SetDownloadsEnabled(false);
  if (idle_) return;
  idle_ = true;
  if (frame_) {
    CTouchButton& button = frame_->Toolbar().ButtonAt(CBuyNotDownLoad_ViewToolbar::kDownloadAll);
    button.SetWindowText(u"全部下载");
    button.Invalidate(FALSE);
  }
}

void CBuyNotDownLoadShowView::HideToolbarIfEmpty() {
  if (!items_.empty()) return;
  if (frame_) frame_->Toolbar().ShowButtons(SW_HIDE, 3);
  if (m_hWnd) {
    UpdateWindow();
    Invalidate(FALSE);
  }
}

void CBuyNotDownLoadShowView::AddItems(bool new_page) {
  const std::deque<int32_t> queued = manager_.GetQueuedBooks();
  std::vector<CBuyBookInfo>& list = manager_.GetPurchasedList();
  int downloaded = 0;
  size_t walked = 0;
  for (; walked < list.size() && items_.size() < kBuyItemsPerPage; ++walked) {
    const CBuyBookInfo& book = list[walked];
    if (Store_PathExists(book.base_path)) {
      ++downloaded;
      continue;
    }
    auto item = std::make_unique<CBuyNotDownCWnd>();
    item->CreateEx(0, nullptr, u"", WS_CHILD, RECT{0, 0, 150, 150}, m_hWnd,
                   cbuynotdownloadshowview::kItemId);
    item->SetOwner(m_hWnd);
    item->SetBook(book);
    items_.push_back(std::move(item));
  }
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(walked));
  item_count_ = static_cast<int>(items_.size());
  if (!queued.empty()) MarkQueued(queued);
  if (total_.load() >= 1) {
    if (frame_) {
      if (new_page)
        frame_->Toolbar().SetCounts(true, total_.load(), downloaded);
      else if (downloaded)
        frame_->Toolbar().AddDownloaded(downloaded);
    }
  } else if (notice_.m_hWnd) {
    notice_.ShowWindow(SW_SHOW);
  }
}

void CBuyNotDownLoadShowView::OnListProgress(int code, int value) {
  using namespace cbuynotdownloadshowview;
  total_ = value;
  HideLoading();
  switch (code) {
    case 0: {
      const size_t before = items_.size();
      AddItems(false);
      LayoutItems(true);
      if (before < 100) RequestVisibleCovers();
      UpdateFrameScroll(false);
      return;
    }
    case 2: {
      const size_t pages = static_cast<size_t>(std::max(value, 0)) / kBuyItemsPerPage + 1;
      {
        std::lock_guard<std::mutex> lock(cursor_mutex_);
        if (cursors_.size() < pages) cursors_.resize(pages);
      }
      AddItems(true);
      LayoutItems(true);
      RequestVisibleCovers();
      UpdateFrameScroll(true);
      return;
    }
    case static_cast<int>(-1):
      if (value != 1) {
        std::u16string text;
        CMessageBoxDlg::RunFromAnyThread(m_hWnd,
                                         Store_FormatWide(text, u"服务器返回错误码：%d", value), 0);
      } else if (loading_.load()) {
        PostMessageW(Store_HostGetMainFrameWindow(), kReaderSignInMessage, 1, 0);
      }
      loading_.exchange(0);
      return;
    case -3:
      loading_.exchange(0);
      return;
    default:
      break;
  }
  loading_.exchange(0);
  int flags = 1;
  if (total_.load() >= 1) flags |= 2;
  if (search_.empty()) {
    if (page_.load() >= 2) flags |= 4;
    if (MorePages()) flags |= 8;
  }
  if (!items_.empty()) {
    if (frame_) frame_->Toolbar().ShowButtons(SW_SHOW, flags);
    UpdateFrameScroll(false);
  } else {
    HideToolbarIfEmpty();
  }
  Repaint();
}

template <typename Visit>
void CBuyNotDownLoadShowView::ForProduct(int product, bool visible_only, Visit visit) {
  for (auto& item : items_)
    if (item->GetBook().product == product && (!visible_only || item->IsWindowVisible()))
      visit(*item);
}

void CBuyNotDownLoadShowView::OnDownloadEvent(int product, int code) {
  switch (code) {
    case 0:
      HideLoading();
      break;
    case 1:
      ForProduct(product, true, [](CBuyNotDownCWnd& item) { item.SetRunning(false); });
      break;
    case 2:
      SetIdle(true);
      for (auto& item : items_)
        if (item->IsWindowVisible()) item->UpdateState();
      break;
    case -1:
      SetIdle(false);
      HideToolbarIfEmpty();
      break;
    case -2:
      ForProduct(product, false, [](CBuyNotDownCWnd& item) { item.LoadCoverIfReady(); });
      HideToolbarIfEmpty();
      break;
    default:
      break;
  }
}

void CBuyNotDownLoadShowView::OnBookComplete(int product) {
  const size_t before = items_.size();
  std::erase_if(items_, [product](const std::unique_ptr<CBuyNotDownCWnd>& item) {
    if (item->GetBook().product != product) return false;
    if (item->m_hWnd) item->DestroyWindow();
    return true;
  });
  const int removed = static_cast<int>(before - items_.size());
  item_count_ = static_cast<int>(items_.size());
  if (removed && frame_) frame_->Toolbar().AddDownloaded(removed);
  // The shelf takes the finished book through the content area.
  if (frame_) {
    if (FwWnd* content = frame_->GetParent())
      SendMessageW(content->m_hWnd, kStoreBookDownloaded, static_cast<WPARAM>(product), 0);
  }
  UpdateFrameScroll(false);
  if (items_.empty()) HideToolbarIfEmpty();
  Repaint();
}

void CBuyNotDownLoadShowView::ApplySearch(const std::u16string& text) {
  const std::u16string trimmed = cbuynotdownloadshowview::Trim(text);
  SetIdle(false);
  search_ = trimmed;
  for (auto& item : items_) item->ShowWindow(Matches(*item) ? SW_SHOW : SW_HIDE);
  if (!frame_) return;
  CBuyNotDownLoad_ViewToolbar& toolbar = frame_->Toolbar();
  if (!search_.empty()) {
    toolbar.ShowButtons(SW_HIDE, 12);
  } else {
    toolbar.ShowButtons(page_.load() >= 2 ? SW_SHOW : SW_HIDE, 4);
    toolbar.ShowButtons(MorePages() ? SW_SHOW : SW_HIDE, 8);
  }
}

void CBuyNotDownLoadShowView::OnPurchasedCommand(WPARAM code, LPARAM parameter) {
  const int product = static_cast<int>(parameter);
  switch (code) {
    case kCodePauseBook:
      ForProduct(product, true, [](CBuyNotDownCWnd& item) { item.SetRunning(false); });
      manager_.CancelBook(product);
      break;
    case kCodeSearch: {
      if (signin_ != 1 && signin_ != 2) {
        Store_HostSignIn(0);
        break;
      }
      const auto* text = reinterpret_cast<const CKL_WideString*>(parameter);
      ApplySearch(text ? cbuynotdownloadshowview::Text(*text) : std::u16string());
      UpdateFrameScroll(true);
      LayoutItems(false);
      RequestVisibleCovers();
      break;
    }
    case kCodePurchased:
      Reload(true);
      SetIdle(false);
      UpdateFrameScroll(true);
      break;
    case kBuyItemDownloadId:
      manager_.EnqueueBook(product);
      if (idle_) {
        for (auto& item : items_)
          if (item->GetBook().product == product && item->IsWindowVisible() && !item->Running())
            item->SetQueued(false);
      }
      Repaint();
      break;
    case kCodeAccount: {
      const auto* texts = reinterpret_cast<const CKL_WideStringArray*>(parameter);
      signin_ =
          texts && texts->GetSize() > 1
              ? static_cast<int>(Store_LeadingInteger(cbuynotdownloadshowview::Text((*texts)[1])))
              : 0;
      if (signin_ == 1) {
        if (IsWindowVisible()) Reload(true);
      } else if (signin_ != 2) {
        loading_.exchange(0);
        HideLoading();
        ClearItems();
        HideAll();
        SetIdle(true);
      }
      if (signin_ != 2) UpdateFrameScroll(true);
      break;
    }
    default:
      break;
  }
}

BOOL CBuyNotDownLoadShowView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT* result) {
  switch (message) {
    case kStorePurchasedMessage:
      OnPurchasedCommand(wParam, lParam);
      break;
    case kStoreBookComplete:
      OnBookComplete(static_cast<int>(wParam));
      break;
    case kStoreBookProgress:
      ForProduct(static_cast<int>(wParam), false,
                 [lParam](CBuyNotDownCWnd& item) { item.SetProgress(static_cast<int>(lParam)); });
      break;
    case kStoreDownloadEvent:
      OnDownloadEvent(static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    case kStoreListProgress:
      OnListProgress(static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    case kStoreMessageBoxRequest:
      *result = CMessageBoxDlg::OnWorkerRequest(m_hWnd, lParam);
      return TRUE;
    case WM_ERASEBKGND:
      *result = 1;
      return TRUE;
    default:
      return CStoreView::OnMessage(message, wParam, lParam, result);
  }
  *result = 0;
  return TRUE;
}
