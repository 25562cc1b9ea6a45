// A frame edge's dock bar: a window along one edge that holds rows of
// docked kit bars and lays them out in the frame's RecalcLayout. Docked
// bars stay children of the frame, so one deferred-position batch moves
// the dock bars and every bar.
#ifndef PLATFORM_KIT_KIT_DOCK_BAR_H_
#define PLATFORM_KIT_KIT_DOCK_BAR_H_

#include <vector>

#include "platform/framework/fw_control_bar.h"

class KitControlBar;

// The dock bars' control ids.
inline constexpr UINT kKitDockBarTop = 59419, kKitDockBarLeft = 59420, kKitDockBarRight = 59421,
                      kKitDockBarBottom = 59422;

class KitDockBar : public FwControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The dock bar of one edge (CBRS_ALIGN_* bit) with its id, a child of
  // frame below its other children.
  BOOL CreateDockBar(FwWnd* frame, DWORD alignment, UINT id);
  BOOL IsHorizontalDock() const { return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }

  // Puts bar in row (a new last row for -1 or a row past the end), before
  // `before` when that bar is in the row, else at the row's end. A bar
  // docked before is moved.
  void DockBar(KitControlBar* bar, int row, KitControlBar* before = nullptr);
  // Puts bar alone in a new row at index (clamped to the rows there are),
  // moving the rows from index on one further out.
  void DockBarInNewRow(KitControlBar* bar, int index);
  // Takes bar out; rows left empty go.
  void RemoveBar(KitControlBar* bar);
  // The row of bar, or -1.
  int RowOf(const KitControlBar* bar) const;
  // The row that holds the point (frame client coordinates) along the
  // dock's thickness, or -1.
  int RowAt(POINT frame_point) const;
  const std::vector<std::vector<KitControlBar*>>& Rows() const { return rows_; }

 protected:
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam) override;
  // The background through the current look.
  BOOL OnEraseBkgnd(HDC dc) override;
  void PostNcDestroy() override;

 private:
  // Makes bar one of this dock bar's: its alignment, on top of the dock
  // bars, placed.
  void Adopt(KitControlBar* bar);

  std::vector<std::vector<KitControlBar*>> rows_;
  // The extent (across the edge) of each row in the last layout, from the
  // dock bar's own origin.
  std::vector<std::pair<LONG, LONG>> row_spans_;
};

#endif  // PLATFORM_KIT_KIT_DOCK_BAR_H_
