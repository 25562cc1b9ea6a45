// CYWL_ScrollBar: the scroll bar that list boxes and edits hold as a part of
// themselves. It lays out two arrow buttons, a thumb and two tracks, takes
// the mouse with auto-repeat through the host's timers, and tells its outer
// widget what the user asked for as scroll events; the outer widget sets the
// position back.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_SCROLLBAR_H_
#define XFA_WIDGETS_LIBRARY_CYWL_SCROLLBAR_H_

#include "xfa/widgets/library/cywl_app.h"
#include "xfa/widgets/library/cywl_widget.h"

class CYWL_MsgMouse;

constexpr KL_UINT32 YWL_SCROLLBAR_VERTICAL = 0x1;
constexpr KL_UINT32 YWL_SCROLLBAR_HOVERED = 0x40;

// Scroll codes.
constexpr KL_INT32 YWL_SCROLL_MIN = 2;
constexpr KL_INT32 YWL_SCROLL_MAX = 3;
constexpr KL_INT32 YWL_SCROLL_PAGEBACKWARD = 4;
constexpr KL_INT32 YWL_SCROLL_PAGEFORWARD = 5;
constexpr KL_INT32 YWL_SCROLL_STEPBACKWARD = 6;
constexpr KL_INT32 YWL_SCROLL_STEPFORWARD = 7;
constexpr KL_INT32 YWL_SCROLL_POS = 8;
constexpr KL_INT32 YWL_SCROLL_TRACKPOS = 9;
constexpr KL_INT32 YWL_SCROLL_ENDSCROLL = 10;

class CYWL_ScrollBar : public CYWL_Widget {
 public:
  explicit CYWL_ScrollBar(CYWL_Widget* outer = nullptr);
  CYWL_ScrollBar(const CYWL_WidgetProperties& properties, CYWL_Widget* outer);
  ~CYWL_ScrollBar() override;

  KL_INT32 GetClassName(CKL_WideString& out) const override;
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_SCROLLBAR; }
  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  KL_INT32 GetWidgetRect(CKL_RectF& rect, bool autosize) override;
  KL_INT32 Update() override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;

  virtual bool IsVertical() const { return properties_->styles_ex & YWL_SCROLLBAR_VERTICAL; }
  virtual KL_INT32 GetRange(KL_FLOAT& min, KL_FLOAT& max) const;
  virtual KL_INT32 SetRange(KL_FLOAT min, KL_FLOAT max);
  virtual KL_FLOAT GetPageSize() const { return page_size_; }
  virtual KL_INT32 SetPageSize(KL_FLOAT size);
  virtual KL_FLOAT GetStepSize() const { return step_size_; }
  virtual KL_INT32 SetStepSize(KL_FLOAT size);
  virtual KL_FLOAT GetPos() const { return pos_; }
  virtual KL_INT32 SetPos(KL_FLOAT pos);
  virtual KL_FLOAT GetTrackPos() const { return track_pos_; }
  // Also moves the thumb and the tracks.
  virtual KL_INT32 SetTrackPos(KL_FLOAT pos);
  // 1 when an event went out; 0 for codes outside 2-10.
  virtual KL_INT32 DoScroll(KL_INT32 code, KL_FLOAT pos);

  enum Part { kMinButton = 0, kThumb, kMaxButton, kMinTrack, kMaxTrack, kPartCount };
  const CKL_RectF& GetPartRect(Part part) const { return *PartRect(part); }
  KL_INT32 GetPartState(Part part) const { return part_states_[part]; }
  bool IsTooSmall() const { return too_small_; }
  KL_FLOAT GetButtonLength() const { return button_length_; }
  bool IsTimerRunning() const { return timer_handle_ != nullptr; }

 private:
  class RepeatTimer : public IYWL_Timer {
   public:
    explicit RepeatTimer(CYWL_ScrollBar* bar) : bar_(bar) {}
    KL_INT32 Run(void* handle) override;

   private:
    CYWL_ScrollBar* bar_;
  };

  const CKL_RectF* PartRect(Part part) const;
  void Layout();
  void LayoutThumbAndTracks();
  void OnMouse(CYWL_MsgMouse* mouse);
  void RepaintPart(Part part);
  // True when the step asks to go on.
  bool ScrollStep();
  KL_FLOAT DraggedTrackPos(KL_FLOAT x, KL_FLOAT y) const;
  IYWL_TimerMgr* TimerMgr() const;
  void StartTimer();
  void StopTimer();

  RepeatTimer timer_;
  void* timer_handle_ = nullptr;
  KL_FLOAT range_min_ = 0;
  KL_FLOAT range_max_ = -1;
  KL_FLOAT page_size_ = 0;
  KL_FLOAT step_size_ = 0;
  KL_FLOAT pos_ = 0;
  KL_FLOAT track_pos_ = 0;
  KL_INT32 part_states_[kPartCount] = {};
  KL_FLOAT track_pos_at_down_ = 0;
  KL_FLOAT down_x_ = 0;
  KL_FLOAT down_y_ = 0;
  bool mouse_down_ = false;
  KL_FLOAT button_length_ = 0;
  bool too_small_ = false;
  CKL_RectF client_rect_;
  CKL_RectF thumb_rect_;
  CKL_RectF min_button_rect_;
  CKL_RectF max_button_rect_;
  CKL_RectF min_track_rect_;
  CKL_RectF max_track_rect_;
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_SCROLLBAR_H_
