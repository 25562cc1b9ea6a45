// The grid of the books bought but not downloaded: one item window per
// bought book whose file is not on the disk yet, at most 600 per page, in
// rows of 122 x 200 cells at a pitch of 132 x 210. It has the list thread
// fetch the account's books page by page, lays the items out under the
// frame's scroll offset, filters them by a search text, asks for the
// covers on screen first, and drives the download manager; the workers
// report back by messages handled here on the UI thread.
#ifndef PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNLOADSHOWVIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNLOADSHOWVIEW_H_

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plugins/tanvikstore/net/cdownloadmanager.h"
#include "plugins/tanvikstore/net/store_purchased.h"
#include "plugins/tanvikstore/ui/cbuynotdowncwnd.h"
#include "plugins/tanvikstore/ui/cklstatic.h"
#include "plugins/tanvikstore/ui/cpictureex.h"
#include "plugins/tanvikstore/ui/cstoreview.h"

class CBuyNotDownLoadView;

inline constexpr int kBuyItemWidth = 122;
inline constexpr int kBuyItemHeight = 200;
inline constexpr int kBuyPitchX = 132;
inline constexpr int kBuyPitchY = 210;
inline constexpr int kBuyMargin = 15;
inline constexpr size_t kBuyItemsPerPage = 600;

class CBuyNotDownLoadShowView : public CStoreView, public IStore_PurchasedPage {
 public:
  CBuyNotDownLoadShowView();
  ~CBuyNotDownLoadShowView() override;

  void SetFrame(CBuyNotDownLoadView* frame) { frame_ = frame; }

  void Reload(bool reset_page);
  void Refresh();
  void ChangePage(bool previous);
  void ToggleDownloadAll();
  void SetIdle(bool stop_queue);
  int ComputeRows();
  void RequestVisibleCovers();
  void SetScrollOffset(int offset) { offset_ = offset; }
  int ScrollOffset() const { return offset_; }
  void ApplySearch(const std::u16string& text);
  void LayoutItems(bool apply_search);
  void HideToolbarIfEmpty();

  // IStore_PurchasedPage, called by the list thread too.
  HWND PageWindow() override { return m_hWnd; }
  int GetPageCursor() override;
  void SetNextPageCursor(int page) override;
  int PageTotal() override { return total_.load(); }
  int ItemCount() override { return item_count_.load(); }

  // For tests.
  const std::vector<std::unique_ptr<CBuyNotDownCWnd>>& Items() const { return items_; }
  CDownloadManager& Manager() { return manager_; }
  CKLStatic& Notice() { return notice_; }
  store::CPictureEx& LoadingPicture() { return loading_picture_; }
  bool Loading() const { return loading_.load() != 0; }
  bool Idle() const { return idle_; }
  int Page() const { return page_.load(); }
  bool MorePages() const;
  int Rows() const { return rows_; }
  const std::u16string& SearchText() const { return search_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDraw(FwDC* dc) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void OnListProgress(int code, int value);
  void OnDownloadEvent(int product, int code);
  void OnBookComplete(int product);
  void OnPurchasedCommand(WPARAM code, LPARAM parameter);
  void AddItems(bool new_page);
  void ClearItems();
  void HideAll();
  void MarkQueued(const std::deque<int32_t>& products);
  bool Matches(const CBuyNotDownCWnd& item) const;
  template <typename Visit>
  void ForProduct(int product, bool visible_only, Visit visit);
  void UpdateFrameScroll(bool reset);
  void Repaint();
  void HideLoading();

  // Hidden except while a list loads.
  store::CPictureEx loading_picture_;
  CBuyNotDownLoadView* frame_ = nullptr;
  std::atomic<int> total_{1};
  mutable std::mutex cursor_mutex_;  // the list thread reads and sets the cursors
  std::vector<unsigned> cursors_;
  std::atomic<int> page_{1};
  bool more_ = false;
  std::u16string search_;
  CDownloadManager manager_;
  std::vector<std::unique_ptr<CBuyNotDownCWnd>> items_;
  std::atomic<int> item_count_{0};
  int content_height_ = 0;
  int offset_ = 0;
  bool idle_ = true;
  int signin_ = -1;
  int rows_ = 0;
  CKLStatic notice_;
  std::atomic<int> loading_{0};
};

#endif  // PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNLOADSHOWVIEW_H_
