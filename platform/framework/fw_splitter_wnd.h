// Split windows: a grid of panes (views or any child window) with split
// bars between them, split boxes and shared scroll bars.
//
// A static splitter has a fixed grid whose panes the owner creates with
// CreateView. A dynamic one (at most 2 x 2) starts with one pane and
// grows or shrinks as the user drags a split box or a bar; new panes are
// views of pane (0, 0)'s run-time class made through the creation
// context given to Create. Pane ids are FW_IDW_PANE_FIRST + 16 * row +
// column and follow their position when rows or columns are deleted.
//
// With WS_HSCROLL each column has a horizontal scroll bar under it
// (0xEA00 + column), with WS_VSCROLL each row a vertical one on the
// right (0xEA10 + row); the views of a column or row share it and its
// scroll messages go to every one of them.
#ifndef PLATFORM_FRAMEWORK_FW_SPLITTER_WND_H_
#define PLATFORM_FRAMEWORK_FW_SPLITTER_WND_H_

#include <vector>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_ids.h"

class FwDC;

inline constexpr DWORD SPLS_DYNAMIC_SPLIT = 0x0001;
inline constexpr UINT FW_IDW_SIZE_BOX = 0xEA20;

// The splitter's sizes in pixels. The bar thickness matches the system's
// scroll bars.
struct FwSplitterMetrics {
  int scroll_bar;  // thickness of the shared scroll bars
  int split_gap;   // the bar between two panes
  int split_box;   // length of a split box at a scroll bar's end
};
inline constexpr FwSplitterMetrics kFwSplitterMetrics{16, 6, 7};

class FwSplitterWnd : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // HitTest's answers.
  enum HitCode : int {
    kNoHit = 0,
    kVertSplitBox = 1,    // on the vertical scroll bar: drags out a row
    kHorzSplitBox = 2,    // on the horizontal scroll bar: drags out a column
    kRowBar = 101,        // + row: the bar below that row
    kColumnBar = 201,     // + column: the bar right of that column
    kIntersection = 301,  // + 16 * row + column: where two bars cross
  };
  // OnDrawSplitter's kinds.
  enum DrawKind { kSplitBox, kSplitBar, kSplitIntersection, kBorder };

  struct RowColInfo {
    int ideal = 0;
    int minimum = 0;
    int current = 0;  // after the last layout
  };

  FwSplitterWnd() = default;
  ~FwSplitterWnd() override = default;

  // A dynamic splitter of up to max_rows x max_columns (each 1 or 2),
  // with pane (0, 0) made from context->new_view_class.
  BOOL Create(FwWnd* parent, int max_rows, int max_columns, SIZE min_pane, FwCreateContext* context,
              DWORD style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT,
              UINT id = FW_IDW_PANE_FIRST);
  // A fixed grid of rows x columns (1..16 each); the caller makes the panes.
  BOOL CreateStatic(FwWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                    UINT id = FW_IDW_PANE_FIRST);
  // Makes pane (row, column) from view_class; a non-zero size gives the
  // ideal width of the column and height of the row.
  virtual BOOL CreateView(int row, int column, const FwRuntimeClass* view_class, SIZE size,
                          FwCreateContext* context);
  virtual void DeleteView(int row, int column);

  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  int GetMaxRowCount() const { return max_rows_; }
  int GetMaxColumnCount() const { return max_columns_; }
  void GetRowInfo(int row, int& current, int& minimum) const;
  void SetRowInfo(int row, int ideal, int minimum);
  void GetColumnInfo(int column, int& current, int& minimum) const;
  void SetColumnInfo(int column, int ideal, int minimum);

  // Borrowed; null for an empty or out-of-range cell.
  FwWnd* GetPane(int row, int column) const;
  BOOL IsChildPane(FwWnd* wnd, int* row, int* column) const;
  static int IdFromRowCol(int row, int column) {
    return static_cast<int>(FW_IDW_PANE_FIRST) + 16 * row + column;
  }

  // Lays out panes, bars and scroll bars over the client area.
  virtual void RecalcLayout();

  // Dynamic only: FALSE at the maximum or when the space is too small.
  virtual BOOL SplitRow(int height_before);
  virtual BOOL SplitColumn(int width_before);
  virtual void DeleteRow(int row);
  virtual void DeleteColumn(int column);

  // The parent frame's active view when it is a pane, else the pane with
  // the focus; null when neither.
  virtual FwWnd* GetActivePane(int* row = nullptr, int* column = nullptr);
  virtual void SetActivePane(int row, int column, FwWnd* wnd = nullptr);
  virtual BOOL CanActivateNext(BOOL previous = FALSE);
  virtual void ActivateNext(BOOL previous = FALSE);

  // The shared scroll bar of a pane's column (SB_HORZ) or row (SB_VERT),
  // or null. Borrowed.
  FwWnd* GetScrollBarFor(const FwWnd* pane, int bar) const;

  virtual int HitTest(POINT point) const;
  // A null dc only invalidates rect.
  virtual void OnDrawSplitter(FwDC* dc, DrawKind kind, const RECT& rect);
  virtual void OnInvertTracker(const RECT& rect);
  // Makes a shared bar (or the size box) as a child with the given id.
  virtual BOOL CreateScrollBarCtrl(DWORD style, UINT id);

  // Geometry of the last layout, in client coordinates; empty when the
  // part does not exist.
  RECT GetPaneRect(int row, int column) const;
  RECT GetRowBarRect(int row) const;        // below row
  RECT GetColumnBarRect(int column) const;  // right of column
  RECT GetSplitBoxRect(BOOL vertical) const;

  BOOL IsTracking() const { return tracking_ != kNoHit; }

  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnCaptureChanged(FwWnd* wnd) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;

 protected:
  BOOL IsDynamic() const { return (style_ & SPLS_DYNAMIC_SPLIT) != 0; }
  // The area the panes and split bars share.
  RECT InsideRect() const;

 private:
  BOOL CreateCommon(FwWnd* parent, DWORD style, UINT id);
  void MakeScrollBars();
  FwWnd* MakeViewLike(int row, int column);
  RECT TrackerRect(POINT point) const;
  void StopTracking(BOOL apply);

  DWORD style_ = 0;
  int max_rows_ = 1, max_columns_ = 1;
  SIZE min_pane_{0, 0};
  std::vector<RowColInfo> rows_, columns_;
  FwCreateContext context_{};
  // A drag of a split box or bar.
  int tracking_ = kNoHit;
  RECT tracker_{};
  BOOL tracker_shown_ = FALSE;
  HWND focus_before_ = nullptr;
};

#endif  // PLATFORM_FRAMEWORK_FW_SPLITTER_WND_H_
