// The split window of a document child frame: up to 2 x 2 panes, each a
// CPDFView, with the kit's scroll bars. Beside the kit's splitter it keeps
// a shared horizontal bar under the panes of a simple split, hands scroll
// messages to the panes of the bar's column or row, and runs the
// four-pane split, whose panes move together.
#ifndef SHELL_DOCUMENT_CPDFSPLITTERWND_H_
#define SHELL_DOCUMENT_CPDFSPLITTERWND_H_

#include <cstdint>
#include <functional>

#include "platform/kit/kit_splitter_wnd.h"
#include "shell/document/cpdfview.h"

class CPDFChildFrame;
class KitScrollBar;

// The scroll bars ShowScrollBars shows or hides.
inline constexpr int kSplitBarsHorz = 0, kSplitBarsVert = 1, kSplitBarsBoth = 3;
// The first ids of the column (horizontal) and row (vertical) bars.
inline constexpr UINT kSplitHorzBarFirstId = 0xEA00;
inline constexpr UINT kSplitVertBarFirstId = 0xEA10;

class CPDFSplitterWnd : public KitSplitterWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CPDFSplitterWnd() = default;
  ~CPDFSplitterWnd() override;

  // The four-pane split: four linked panes of one document.
  bool IsFourPaneSplit() const { return four_pane_; }
  void SetFourPaneFlag(bool on) { four_pane_ = on; }

  // Borrowed: the pane's view, null when the cell is empty or no CPDFView.
  CPDFView* GetPaneView(int row, int column) const;
  // Only while the window is 1 x 1: the first page window shows or hides
  // its own bars (kSplitBars*) and the window lays itself out again.
  void ShowScrollBars(int kind, bool show);
  // Every row and column but those of pane leaves; false when pane is none
  // of ours.
  bool KeepOnlyPane(FwWnd* pane);
  // Borrowed: the horizontal bar the panes of a simple split share, or null.
  KitScrollBar* GetSharedHorzBar() const;

  // Four-pane synchronisation: every pane but origin applies the change
  // with its echo notifications off. Nothing while the split is off.
  void SyncPanes(CPDFView* origin, CPDFPaneSync kind, const CPDFPaneSyncArgs& args);
  // Linked scrolling: a horizontal scroll goes to the other pane of the
  // column, a vertical one to the other pane of the row.
  void SyncScroll(CPDFView* origin, int bar, UINT code, UINT pos);
  // The pane views in row-major order.
  void ForEachPane(const std::function<void(int row, int column, CPDFView* view)>& fn) const;

  // Overrides of the kit's splitter.
  BOOL CreateScrollBarCtrl(DWORD style, UINT id) override;
  BOOL CreateView(int row, int column, const FwRuntimeClass* view_class, SIZE size,
                  FwCreateContext* context) override;
  BOOL SplitRow(int height_before) override;
  BOOL SplitColumn(int width_before) override;
  void DeleteRow(int row) override;
  void DeleteColumn(int column) override;
  void RecalcLayout() override;
  int HitTest(POINT point) const override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;

 private:
  CPDFChildFrame* Frame() const;
  // After every split or removal.
  void AfterGridChange();
  void MakeSharedBar();
  void DropSharedBar();
  bool WantsSharedBar() const;
  // The panes a bar's messages go to: its column (horizontal bars) or row.
  void ScrollPanesOf(FwWnd* bar, int kind, UINT code, UINT pos);

  bool four_pane_ = false;
  bool syncing_ = false;
  KitScrollBar* shared_bar_ = nullptr;  // deletes itself with its window
  HWND shared_hwnd_ = nullptr;
};

#endif  // SHELL_DOCUMENT_CPDFSPLITTERWND_H_
