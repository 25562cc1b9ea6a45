// A dialog whose controls follow the window's edges while it is resized. The
// window cannot be made smaller than it was when it was created; a size grip
// sits in the bottom-right corner.
#ifndef SCRIPTING_MODULE_CREADER_RESIZABLEDIALOG_H_
#define SCRIPTING_MODULE_CREADER_RESIZABLEDIALOG_H_

#include <vector>

#include "platform/framework/fw_dialog.h"

class CReader_ResizableDialog : public FwDialog {
 public:
  // How an edge pair of a control follows the window.
  enum AnchorCode : int {
    kAnchorStay = 0,     // the control keeps its place
    kAnchorStretch = 1,  // its far edge follows (it grows)
    kAnchorMove = 2,     // both edges follow (it moves)
    kAnchorCentre = 3,   // it stays centred
    kAnchorScale = 4,    // both edges scale with the window
  };
  static constexpr UINT kSizeGripId = 50;
  // Drag codes: which half of the window the cursor is in while it resizes.
  enum DragCode : int { kDragLeft = 1, kDragTop = 2, kDragRight = 4, kDragBottom = 8 };
  // Rule flag bits, given to AddAnchor as `flag_bits` 1 and 2.
  static constexpr int kRuleNoErase = 1 << 16;  // excluded from background erasing
  static constexpr int kRuleRepaint = 1 << 17;  // repaints itself and what it left
  struct Rule {
    UINT id;
    int flags;  // modes in bits 0-3, 4-7, 8-11, 12-15, then the flag bits
    RECT rect;  // in client coordinates, as last laid out
    double ratios[4];
  };

  CReader_ResizableDialog(UINT template_id, FwWnd* parent);
  ~CReader_ResizableDialog() override;

  // Registers a control with its current rectangle. The horizontal code is
  // `left_code` while the left edge is dragged (the cursor left of the
  // client centre), else `right_code`; the vertical code likewise. False
  // for an id the dialog has no control of.
  // The control is kept out of the background erase.
  bool AddAnchor(UINT control_id, int left_code, int right_code, int top_code, int bottom_code);
  // The same with the flag bits (1: no erase, 2: repaint on moving) and
  // four ratios that are kept for the rule. A rule of the same id is
  // replaced.
  bool AddAnchor(UINT control_id, int left_code, int right_code, int top_code, int bottom_code,
                 int flag_bits, double x_ratio, double width_ratio, double y_ratio,
                 double height_ratio);
  const std::vector<Rule>& GetRules() const { return rules_; }
  // The window's size when it was created: the smallest it can become.
  SIZE GetMinimumSize() const { return minimum_; }

 protected:
  // Records the client rectangle, adds the size grip and the minimum size.
  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* info) override;
  void OnWindowPosChanging(WINDOWPOS* pos) override;
  // Places one control for a resize; `batch` is the deferred move.
  void LayoutChild(Rule& rule, int drag_code, const RECT& now, const RECT& previous,
                   const RECT& initial, HDWP& batch);
  // Erases around the visible registered controls, so they do not flicker.
  BOOL OnEraseBkgnd(HDC dc) override;

 private:
  static void Place(int code, LONG& near_edge, LONG& far_edge, int old_extent, int new_extent);

  std::vector<Rule> rules_;
  RECT initial_client_{};
  RECT previous_client_{};
  SIZE minimum_{0, 0};
  HWND grip_ = nullptr;
};

#endif  // SCRIPTING_MODULE_CREADER_RESIZABLEDIALOG_H_
