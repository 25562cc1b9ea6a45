// The windows of the Comments panel: the container that holds the tool
// strip above the list window, and the list window that lays the tree out,
// paints it double-buffered through the item drawer, scrolls it and turns
// clicks and keys into calls of the drawer.
#ifndef MARKUP_BASE_PANELS_CREADER_ANNOTLISTWND_H_
#define MARKUP_BASE_PANELS_CREADER_ANNOTLISTWND_H_

#include <cstdint>
#include <memory>

#include "platform/framework/fw_wnd.h"

class CReader_AnnotListBitmaps;
class CReader_App;
class CReader_AnnotListView;

// Elapsed layout time after which the progress bar is shown.
inline constexpr uint32_t kAnnotListProgressDelay = 3000;
// The lowest bottom a row of the list is laid out to: rows past it stack
// there. It keeps every position, height and their sums inside 32 bits
// (a row measures at most about 2^20 pixels), far beyond any list shown.
inline constexpr int32_t kAnnotListMaxHeight = 1 << 29;

class CReader_AnnotListToolStrip : public FwWnd {
 public:
  CReader_AnnotListToolStrip(CReader_AnnotListView* view, CReader_App* app)
      : view_(view), app_(app) {}
  BOOL OnEraseBkgnd(HDC dc) override;

 private:
  CReader_AnnotListView* view_;
  CReader_App* app_;
};

class CReader_AnnotListWnd : public FwWnd {
 public:
  CReader_AnnotListWnd(CReader_AnnotListView* view, CReader_App* app) : view_(view), app_(app) {}
  ~CReader_AnnotListWnd() override;

  // Lays the tree out, paints it and sets the scroll bar.
  void Layout();
  int32_t GetClientHeight() const;
  int32_t GetLastWidth() const { return last_width_; }
  void SetLastWidth(int32_t width) { last_width_ = width; }

  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  // Gives the bitmap back to where it came from.
  void ReleaseBack();

  CReader_AnnotListView* view_;
  CReader_App* app_;
  int32_t last_width_ = 0;
  bool in_layout_ = false;
  // The bitmap layouts draw in, kept while the window's size stays, and
  // the panel's kept bitmaps it was taken from (null: made here).
  HBITMAP back_ = nullptr;
  SIZE back_size_{};
  CReader_AnnotListBitmaps* back_bitmaps_ = nullptr;
};

class CReader_AnnotListContainer : public FwWnd {
 public:
  CReader_AnnotListContainer(CReader_AnnotListView* view, CReader_App* app);
  ~CReader_AnnotListContainer() override;

  CReader_AnnotListToolStrip* GetToolStrip() const { return strip_.get(); }
  CReader_AnnotListWnd* GetList() const { return list_.get(); }
  // Places the strip and the list in the client area.
  void Place();

  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  CReader_AnnotListView* view_;
  CReader_App* app_;
  std::unique_ptr<CReader_AnnotListToolStrip> strip_;
  std::unique_ptr<CReader_AnnotListWnd> list_;
};

// Sends the arrow keys and "P" back to the window as key-down messages, so
// the frame's accelerators do not take them; true when the message was
// taken.
bool Reader_AnnotListKeepKeys(FwWnd* window, MSG* msg);

#endif  // MARKUP_BASE_PANELS_CREADER_ANNOTLISTWND_H_
