#include "plugins/tanvikstore/ui/cbuynotdownloadview.h"

#include <algorithm>

#include "platform/framework/fw_gdi.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_scrollbar.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace cbuynotdownloadview {

CStorePicture* Png(int number) { return Store_LoadPngResource(u"PNG", number); }

struct ButtonRow {
  const char16_t* caption;
  UINT id;
  int normal;
  int hover;
};
constexpr ButtonRow kButtons[] = {
    {u"全部下载", kBuyDownloadAllId, 1129, 1130},
    {nullptr, kBuyRefreshId, 1151, 1152},
    {u"上一页", kBuyPreviousId, 1154, 1155},
    {u"下一页", kBuyNextId, 1154, 1155},
};

SIZE ImageSize(const CTouchButton& button) {
  CStorePicture* image = button.Image(CTouchButton::kNormal);
  return image ? SIZE{image->Width(), image->Height()} : SIZE{0, 0};
}

void PaintBackground(FwWnd& window, FwDC* dc, const char16_t* counts) {
  HDC target = dc->GetSafeHdc();
  RECT client{};
  window.GetClientRect(&client);
  CStoreBuffer buffer(target, client.right, client.bottom);
  if (CStorePicture* texture = Png(1102)) texture->Tile(buffer.Dc(), client, POINT{0, 0});
  if (counts) {
    HGDIOBJ old = SelectObject(buffer.Dc(), Store_GetFont(20, false, false));
    SetBkMode(buffer.Dc(), TRANSPARENT);
    SetTextColor(buffer.Dc(), RGB(0x4C, 0x52, 0x5B));
    DrawTextW(buffer.Dc(), counts, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(buffer.Dc(), old);
  }
  Store_PaintTouchButtons(window.m_hWnd, target, buffer.Dc());
  buffer.CopyTo(target);
}

}  // namespace cbuynotdownloadview

// ---- CBuyNotDownLoad_ViewToolbar

int CBuyNotDownLoad_ViewToolbar::OnCreate(CREATESTRUCTW* cs) {
  using namespace cbuynotdownloadview;
  if (CStoreView::OnCreate(cs) == -1) return -1;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const ButtonRow& row = kButtons[i];
    CTouchButton& button = buttons_[i];
    button.SetImages(Png(row.normal), Png(row.hover));
    button.SetImage(Png(1102), CTouchButton::kBackground);
    if (row.caption) {
      button.SetTextFont(18, false);
      button.SetTextColors(RGB(0x62, 0x62, 0x62), RGB(0x62, 0x62, 0x62));
    }
    const SIZE size = ImageSize(button);
    button.Create(row.caption ? row.caption : u"", WS_CHILD, RECT{0, 0, size.cx, size.cy}, this,
                  row.id);
  }
  return 0;
}

void CBuyNotDownLoad_ViewToolbar::OnSize(UINT type, int cx, int cy) {
  using namespace cbuynotdownloadview;
  CStoreView::OnSize(type, cx, cy);
  auto place = [&](Button which, int x, int dy) {
    CTouchButton& button = buttons_[which];
    if (!button.m_hWnd) return;
    const SIZE size = ImageSize(button);
    button.MoveWindow(x, (cy - size.cy) / 2 + dy, size.cx, size.cy);
  };
  const SIZE refresh = ImageSize(buttons_[kRefresh]);
  const SIZE next = ImageSize(buttons_[kNext]);
  const SIZE previous = ImageSize(buttons_[kPrevious]);
  place(kRefresh, 15, 0);
  place(kDownloadAll, 15 + refresh.cx + 15, 1);
  place(kNext, cx - 15 - next.cx, 0);
  place(kPrevious, cx - 15 - next.cx - 15 - previous.cx, 0);
}

void CBuyNotDownLoad_ViewToolbar::ShowButtons(int show_command, int flags) {
  const std::pair<int, Button> bits[] = {
      {2, kDownloadAll}, {1, kRefresh}, {4, kPrevious}, {8, kNext}};
  for (const auto& [bit, which] : bits)
    if ((flags & bit) && buttons_[which].m_hWnd) buttons_[which].ShowWindow(show_command);
}

void CBuyNotDownLoad_ViewToolbar::SetCounts(bool show, int total, int downloaded) {
  show_counts_ = show;
  total_ = total;
  downloaded_ = downloaded;
  if (m_hWnd) Invalidate(FALSE);
}

void CBuyNotDownLoad_ViewToolbar::AddDownloaded(int count) {
  downloaded_ += count;
  if (m_hWnd) Invalidate(FALSE);
}

void CBuyNotDownLoad_ViewToolbar::OnDraw(FwDC* dc) {
  std::u16string counts;
  if (show_counts_) Store_FormatWide(counts, u"共%d本图书 当前页已下载%d本", total_, downloaded_);
  cbuynotdownloadview::PaintBackground(*this, dc, show_counts_ ? counts.c_str() : nullptr);
}

BOOL CBuyNotDownLoad_ViewToolbar::OnCommand(WPARAM wParam, LPARAM lParam) {
  auto* frame = dynamic_cast<CBuyNotDownLoadView*>(GetParent());
  if (!frame) return CStoreView::OnCommand(wParam, lParam);
  CBuyNotDownLoadShowView& grid = frame->Grid();
  switch (LOWORD(wParam)) {
    case kBuyDownloadAllId:
      grid.ToggleDownloadAll();
      return TRUE;
    case kBuyRefreshId:
      grid.Refresh();
      return TRUE;
    case kBuyPreviousId:
      grid.ChangePage(true);
      return TRUE;
    case kBuyNextId:
      grid.ChangePage(false);
      return TRUE;
    default:
      return CStoreView::OnCommand(wParam, lParam);
  }
}

// ---- CBuyNotDownLoadView

int CBuyNotDownLoadView::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreView::OnCreate(cs) == -1) return -1;
  toolbar_.CreateChild(m_hWnd, 5023, RECT{0, 0, cs->cx, kToolbarHeight});
  grid_.CreateChild(m_hWnd, 5022,
                    RECT{0, kToolbarHeight, cs->cx, std::max(cs->cy, kToolbarHeight)});
  return 0;
}

int CBuyNotDownLoadView::ClientHeight() {
  RECT client{};
  GetClientRect(&client);
  return client.bottom;
}

void CBuyNotDownLoadView::OnSize(UINT type, int cx, int cy) {
  CStoreView::OnSize(type, cx, cy);
  if (toolbar_.m_hWnd) toolbar_.MoveWindow(0, 0, cx, kToolbarHeight);
  if (grid_.m_hWnd) grid_.MoveWindow(0, kToolbarHeight, cx, cy - kToolbarHeight);
  content_height_ = grid_.ComputeRows() + kToolbarHeight;
  if (content_height_ < cy) grid_.SetScrollOffset(0);
  UpdateScrollBar();
}

void CBuyNotDownLoadView::UpdateScroll(bool reset) {
  if (reset) grid_.SetScrollOffset(0);
  content_height_ = grid_.ComputeRows() + kToolbarHeight;
  const int overflow = content_height_ - ClientHeight();
  if (!reset && overflow > 0 && overflow < grid_.ScrollOffset()) grid_.SetScrollOffset(overflow);
  UpdateScrollBar();
}

void CBuyNotDownLoadView::UpdateScrollBar() {
  if (!m_hWnd) return;
  RECT client{};
  GetClientRect(&client);
  if (content_height_ < client.bottom) {
    ShowScrollBar(m_hWnd, SB_VERT, FALSE);
  } else {
    ShowScrollBar(m_hWnd, SB_VERT, TRUE);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = content_height_;
    info.nPage = static_cast<UINT>(client.bottom + 1);
    info.nPos = grid_.ScrollOffset();
    SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
  }
  Invalidate(FALSE);
  UpdateWindow();
  if (grid_.m_hWnd) grid_.Invalidate(FALSE);
}

void CBuyNotDownLoadView::ScrollTo(int offset, bool set_bar) {
  if (set_bar) SetScrollPos(m_hWnd, SB_VERT, offset, TRUE);
  grid_.SetScrollOffset(offset);
  if (!set_bar) UpdateScrollBar();
  Invalidate(FALSE);
  UpdateWindow();
  grid_.Invalidate(FALSE);
  grid_.RequestVisibleCovers();
}

int CBuyNotDownLoadView::ScrollLimit() {
  return std::max(content_height_ - ClientHeight() + kLine, 0);
}

void CBuyNotDownLoadView::OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  int offset = grid_.ScrollOffset();
  if (code == SB_LINEUP) offset = std::max(offset - kLine, 0);
  if (code == SB_LINEDOWN) offset = std::min(offset + kLine, ScrollLimit());
  if (code == SB_THUMBTRACK) offset = static_cast<int>(pos);
  ScrollTo(offset, true);
  CStoreView::OnVScroll(code, pos, scroll_bar);
}

BOOL CBuyNotDownLoadView::OnMouseWheel(UINT flags, short delta, POINT screen) {
  if (content_height_ > ClientHeight())
    ScrollTo(std::clamp(grid_.ScrollOffset() - delta, 0, ScrollLimit()), false);
  return CStoreView::OnMouseWheel(flags, delta, screen);
}

BOOL CBuyNotDownLoadView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != kStorePurchasedMessage)
    return CStoreView::OnMessage(message, wParam, lParam, result);
  *result = grid_.m_hWnd ? SendMessageW(grid_.m_hWnd, kStorePurchasedMessage, wParam, lParam) : 0;
  return TRUE;
}

void CBuyNotDownLoadView::OnDraw(FwDC* dc) {
  cbuynotdownloadview::PaintBackground(*this, dc, nullptr);
}
