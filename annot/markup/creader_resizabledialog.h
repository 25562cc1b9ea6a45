// A dialog whose controls follow the window's edges while it is resized. The
// window cannot be made smaller than it was when it was created; a size grip
// sits in the bottom-right corner.
#ifndef ANNOT_MARKUP_CREADER_RESIZABLEDIALOG_H_
#define ANNOT_MARKUP_CREADER_RESIZABLEDIALOG_H_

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

  CReader_ResizableDialog(UINT template_id, FwWnd* parent);
  ~CReader_ResizableDialog() override;

  // Registers a control with its current rectangle. The horizontal code is
  // `left_code` while the left edge is dragged (the cursor left of the
  // client centre), else `right_code`; the vertical code likewise. False
  // for an id the dialog has no control of.
  bool AddAnchor(UINT control_id, int left_code, int right_code, int top_code, int bottom_code);
  // The window's size when it was created: the smallest it can become.
  SIZE GetMinimumSize() const { return minimum_; }

 protected:
  // Records the client rectangle, adds the size grip and the minimum size.
  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* info) override;
  void OnWindowPosChanging(WINDOWPOS* pos) override;
  // Erases around the visible registered controls, so they do not flicker.
  BOOL OnEraseBkgnd(HDC dc) override;

 private:
  struct Anchor {
    HWND control;
    RECT rect;  // in client coordinates of the first size
    int codes[4];
  };
  static void Place(int code, LONG& near_edge, LONG& far_edge, int old_extent, int new_extent);

  std::vector<Anchor> anchors_;
  SIZE first_client_{0, 0};
  SIZE minimum_{0, 0};
  HWND grip_ = nullptr;
};

#endif  // ANNOT_MARKUP_CREADER_RESIZABLEDIALOG_H_
