// The page of the books bought but not downloaded: a 40-pixel toolbar
// ("全部下载"/"全部暂停", refresh, "上一页", "下一页" and the line
// "共%d本图书 当前页已下载%d本") over the grid, whose vertical scroll bar
// the frame owns: the grid never scrolls itself, it draws its items
// shifted by the frame's offset. 5009 from the content area goes to the
// grid unchanged.
#ifndef PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNLOADVIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNLOADVIEW_H_

#include <array>

#include "plugins/tanvikstore/ui/cbuynotdownloadshowview.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"

inline constexpr UINT kBuyDownloadAllId = 5034;
inline constexpr UINT kBuyRefreshId = 4085;
inline constexpr UINT kBuyPreviousId = 5004;
inline constexpr UINT kBuyNextId = 5005;

class CBuyNotDownLoad_ViewToolbar : public CStoreView {
 public:
  enum Button { kDownloadAll = 0, kRefresh = 1, kPrevious = 2, kNext = 3 };
  // flags: 2 download all, 1 refresh, 4 previous page, 8 next page.
  void ShowButtons(int show_command, int flags);
  void SetCounts(bool show, int total, int downloaded);
  void AddDownloaded(int count);
  CTouchButton& ButtonAt(Button button) { return buttons_[button]; }
  bool CountsShown() const { return show_counts_; }
  int Total() const { return total_; }
  int Downloaded() const { return downloaded_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDraw(FwDC* dc) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  std::array<CTouchButton, 4> buttons_;
  bool show_counts_ = false;
  int total_ = 0;
  int downloaded_ = 0;
};

class CBuyNotDownLoadView : public CStoreView {
 public:
  static constexpr int kToolbarHeight = 40;
  static constexpr int kLine = 40;

  CBuyNotDownLoadView() { grid_.SetFrame(this); }
  void UpdateScroll(bool reset);
  void UpdateScrollBar();
  CBuyNotDownLoad_ViewToolbar& Toolbar() { return toolbar_; }
  CBuyNotDownLoadShowView& Grid() { return grid_; }
  int ContentHeight() const { return content_height_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDraw(FwDC* dc) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;

 private:
  int ClientHeight();
  // The largest offset: a line past the last row.
  int ScrollLimit();
  void ScrollTo(int offset, bool set_bar);

  CBuyNotDownLoad_ViewToolbar toolbar_;
  CBuyNotDownLoadShowView grid_;
  int content_height_ = 0;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CBUYNOTDOWNLOADVIEW_H_
