// CPWL_ScrollBar: the vertical scroll bar of widgets with PWL_STYLE_VSCROLL,
// made of an up button, a down button and a thumb (CPWL_SBButton), with its
// own scroll model. The owner sends the content extent and position
// (messages 2 and 3); the bar answers with message 4.
#ifndef WIDGETS_CPWL_SCROLLBAR_H_
#define WIDGETS_CPWL_SCROLLBAR_H_

#include "widgets/cpwl_wnd.h"

// Sent by the owner with message 2; content coordinates run upwards.
struct CPWL_ScrollInfo {
  KL_FLOAT content_min = 0;
  KL_FLOAT content_max = 0;
  KL_FLOAT plate_width = 0;
  KL_FLOAT big_step = 0;
  KL_FLOAT small_step = 0;
};

// The bar's model; positions run downwards from 0 to the range maximum.
struct CPWL_ScrollData {
  KL_FLOAT range_min = 0;
  KL_FLOAT range_max = 0;
  KL_FLOAT client_width = 0;
  KL_FLOAT position = 0;
  KL_FLOAT big_step = 10;
  KL_FLOAT small_step = 1;

  void SetRange(KL_FLOAT min, KL_FLOAT max);
  bool In(KL_FLOAT x) const;
  bool SetPos(KL_FLOAT x);
  void SubSmall();
  void AddSmall();
  void SubBig();
  void AddBig();
};

constexpr KL_INT32 PWL_SBBUTTON_UP = 0;
constexpr KL_INT32 PWL_SBBUTTON_DOWN = 1;
constexpr KL_INT32 PWL_SBBUTTON_THUMB = 2;
constexpr KL_FLOAT PWL_SCROLLBAR_WIDTH = 12.0f;
constexpr KL_FLOAT PWL_SCROLLBAR_BUTTON_HEIGHT = 9.0f;

class CPWL_SBButton : public CPWL_Wnd {
 public:
  CPWL_SBButton(KL_INT32 orientation, KL_INT32 kind) : orientation_(orientation), kind_(kind) {}
  CKL_ByteString GetClassName() const override { return "CPWL_SBButton"; }
  bool OnLButtonDown(const CKL_PointF& point) override;
  bool OnLButtonUp(const CKL_PointF& point) override;
  bool OnMouseMove(const CKL_PointF& point) override;
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;
  void OnCreate(CPWL_CreateParam& param) override { param.cursor_kind = 0; }
  KL_INT32 GetKind() const { return kind_; }

 private:
  KL_INT32 orientation_;
  KL_INT32 kind_;
};

class CPWL_ScrollBar : public CPWL_Wnd {
 public:
  explicit CPWL_ScrollBar(KL_INT32 orientation = 1) : orientation_(orientation) {}
  void OnTimer() override;
  CKL_ByteString GetClassName() const override { return "CPWL_ScrollBar"; }
  bool OnLButtonDown(const CKL_PointF& point) override;
  bool OnLButtonUp(const CKL_PointF& point) override;
  void OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) override;
  void CreateChildren(const CPWL_CreateParam& param) override;
  void LayoutChildren() override;
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;
  void OnCreate(CPWL_CreateParam& param) override { param.cursor_kind = 0; }

  // 12 while visible, else 0.
  KL_FLOAT GetScrollBarWidth() const { return IsVisible() ? PWL_SCROLLBAR_WIDTH : 0; }
  const CPWL_ScrollData& GetScrollData() const { return data_; }
  CPWL_SBButton* GetButton(KL_INT32 kind) const;
  CKL_FloatRect GetThumbArea() const;

 private:
  KL_FLOAT PositionToTrack(KL_FLOAT position) const;
  KL_FLOAT TrackToPosition(KL_FLOAT y) const;
  void MoveThumb(bool refresh);
  void NotifyScroll();
  void SetScrollRange(KL_FLOAT min, KL_FLOAT max, KL_FLOAT client_width);

  KL_INT32 orientation_;
  CPWL_ScrollInfo info_;
  CPWL_SBButton* up_ = nullptr;
  CPWL_SBButton* down_ = nullptr;
  CPWL_SBButton* thumb_ = nullptr;
  CPWL_ScrollData data_;
  bool dragging_ = false;
  bool repeat_up_ = false;
  KL_FLOAT press_y_ = 0;
  KL_FLOAT press_thumb_top_ = 0;
};

#endif  // WIDGETS_CPWL_SCROLLBAR_H_
