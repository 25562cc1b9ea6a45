// CPWL_ListContainer: stacks its children vertically inside the client
// rectangle and scrolls them as one content area (content coordinates:
// y upwards from the top edge, children at negative y).
#ifndef WIDGETS_CPWL_LISTCONTAINER_H_
#define WIDGETS_CPWL_LISTCONTAINER_H_

#include "widgets/cpwl_wnd.h"

class CPWL_ListContainer : public CPWL_Wnd {
 public:
  void LayoutChildren() override { LayOutItems(false, 0); }
  // Draws, clipped to the client rectangle, the children that meet it.
  void DrawChildren(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;

  void SetItemGap(KL_FLOAT gap) { item_gap_ = gap; }
  void SetTopGap(KL_FLOAT gap) { top_gap_ = gap; }
  void SetBottomGap(KL_FLOAT gap) { bottom_gap_ = gap; }
  // Clamped to the content rectangle; no re-layout, no repaint.
  void SetScrollPos(const CKL_PointF& point);
  CKL_PointF GetScrollPos() const { return scroll_pos_; }
  CKL_FloatRect GetContentArea() const { return content_; }
  void ReapplyOffsets() { LayOutItems(false, 0); }
  void RelayoutFrom(KL_INT32 start);
  KL_FLOAT MeasureHeight(KL_FLOAT width);
  KL_INT32 IndexOfChild(const CPWL_Wnd* child) const;
  CKL_PointF ClientToContent(const CKL_PointF& point) const;

 private:
  void LayOutItems(bool move, KL_INT32 start);

  CKL_FloatRect content_;
  CKL_PointF scroll_pos_;
  KL_FLOAT item_gap_ = 0;
  KL_FLOAT top_gap_ = 0;
  KL_FLOAT bottom_gap_ = 0;
};

#endif  // WIDGETS_CPWL_LISTCONTAINER_H_
