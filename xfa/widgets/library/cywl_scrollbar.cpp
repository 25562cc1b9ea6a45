#include "xfa/widgets/library/cywl_scrollbar.h"

#include <algorithm>

#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

namespace {
constexpr KL_UINT32 kRepeatMs = 200;
// Theme part ids of the bar's pieces, in Part order.
constexpr KL_INT32 kThemeParts[] = {4, 6, 5, 7, 8};
}  // namespace

CYWL_ScrollBar::CYWL_ScrollBar(CYWL_Widget* outer) : CYWL_Widget(outer), timer_(this) {}

CYWL_ScrollBar::CYWL_ScrollBar(const CYWL_WidgetProperties& properties, CYWL_Widget* outer)
    : CYWL_Widget(properties, outer), timer_(this) {}

CYWL_ScrollBar::~CYWL_ScrollBar() { StopTimer(); }

KL_INT32 CYWL_ScrollBar::GetClassName(CKL_WideString& out) const {
  out = u"YWL_SCROLLBAR";
  return 0;
}

KL_INT32 CYWL_ScrollBar::GetRange(KL_FLOAT& min, KL_FLOAT& max) const {
  min = range_min_;
  max = range_max_;
  return 0;
}

KL_INT32 CYWL_ScrollBar::SetRange(KL_FLOAT min, KL_FLOAT max) {
  range_min_ = min;
  range_max_ = max;
  return 0;
}

KL_INT32 CYWL_ScrollBar::SetPageSize(KL_FLOAT size) {
  page_size_ = size;
  return 0;
}

KL_INT32 CYWL_ScrollBar::SetStepSize(KL_FLOAT size) {
  step_size_ = size;
  return 0;
}

KL_INT32 CYWL_ScrollBar::SetPos(KL_FLOAT pos) {
  pos_ = pos;
  return 0;
}

KL_INT32 CYWL_ScrollBar::SetTrackPos(KL_FLOAT pos) {
  track_pos_ = pos;
  LayoutThumbAndTracks();
  return 0;
}

KL_INT32 CYWL_ScrollBar::DoScroll(KL_INT32 code, KL_FLOAT pos) {
  if (code < YWL_SCROLL_MIN || code > YWL_SCROLL_ENDSCROLL) return 0;
  CYWL_EvtScroll event;
  event.source = this;
  event.code = code;
  event.pos = code >= YWL_SCROLL_POS ? pos : pos_;
  DispatchEvent(&event);
  return 1;
}

KL_INT32 CYWL_ScrollBar::GetWidgetRect(CKL_RectF& rect, bool autosize) {
  if (!autosize) return CYWL_Widget::GetWidgetRect(rect, false);
  auto* width = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_SCROLLBAR_WIDTH));
  if (!width) return -1;
  KL_FLOAT w = *width;
  rect = IsVertical() ? CKL_RectF{0, 0, w, 3 * w} : CKL_RectF{0, 0, 3 * w, w};
  InflateByFrame(rect);
  return 0;
}

KL_INT32 CYWL_ScrollBar::Update() {
  if (IsLocked()) return -1;
  properties_->theme = ResolveThemeProvider();
  Layout();
  return 0;
}

const CKL_RectF* CYWL_ScrollBar::PartRect(Part part) const {
  switch (part) {
    case kMinButton:
      return &min_button_rect_;
    case kThumb:
      return &thumb_rect_;
    case kMaxButton:
      return &max_button_rect_;
    case kMinTrack:
      return &min_track_rect_;
    default:
      return &max_track_rect_;
  }
}

void CYWL_ScrollBar::Layout() {
  client_rect_ = GetClientRect();
  const CKL_RectF& c = client_rect_;
  bool vertical = IsVertical();
  KL_FLOAT length = vertical ? c.height : c.width;
  button_length_ = vertical ? c.width : c.height;
  too_small_ = length < 2 * button_length_;
  if (too_small_) button_length_ = length / 2;
  if (vertical) {
    min_button_rect_ = {c.left, c.top, c.width, button_length_};
    max_button_rect_ = {c.left, c.top + c.height - button_length_, c.width, button_length_};
  } else {
    min_button_rect_ = {c.left, c.top, button_length_, c.height};
    max_button_rect_ = {c.left + c.width - button_length_, c.top, button_length_, c.height};
  }
  LayoutThumbAndTracks();
}

void CYWL_ScrollBar::LayoutThumbAndTracks() {
  const CKL_RectF& c = client_rect_;
  bool vertical = IsVertical();
  KL_FLOAT length = vertical ? c.height : c.width;
  KL_FLOAT start = vertical ? c.top : c.left;
  // Offset and length of the thumb along the bar.
  KL_FLOAT offset = 0, thumb = 0;
  if (!too_small_) {
    KL_FLOAT range = range_max_ - range_min_;
    if (range < 0) {
      offset = length;
    } else {
      KL_FLOAT track = length - 2 * button_length_;
      if (track < button_length_) track = 0;
      KL_FLOAT t = track + range > 0 ? track * track / (track + range) : 0;
      t = std::max(t, 5.0f);
      track_pos_ = std::clamp(track_pos_, range_min_, range_max_);
      if (range == 0) {
        offset = button_length_;
      } else {
        offset = button_length_ + std::max(track - t, 0.0f) * (track_pos_ - range_min_) / range;
        thumb = t;
      }
    }
  }
  if (too_small_) {
    thumb_rect_ = {vertical ? c.left : start, vertical ? start : c.top, 0, 0};
  } else if (vertical) {
    thumb_rect_ = {c.left, start + offset, c.width, thumb};
  } else {
    thumb_rect_ = {start + offset, c.top, thumb, c.height};
  }
  if (too_small_) {
    min_track_rect_ = {};
    max_track_rect_ = {};
    return;
  }
  if (vertical) {
    KL_FLOAT centre = thumb_rect_.top + thumb_rect_.height / 2;
    min_track_rect_ = {c.left, c.top, c.width, centre - c.top};
    max_track_rect_ = {c.left, centre, c.width, c.top + c.height - centre};
  } else {
    KL_FLOAT centre = thumb_rect_.left + thumb_rect_.width / 2;
    min_track_rect_ = {c.left, c.top, centre - c.left, c.height};
    max_track_rect_ = {centre, c.top, c.left + c.width - centre, c.height};
  }
}

KL_INT32 CYWL_ScrollBar::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!graphics || !theme) return -1;
  graphics->SaveGraphState();
  if (matrix) graphics->ConcatMatrix(matrix);
  if (HasBorder()) DrawBorder(graphics, theme);
  if (HasEdge()) DrawEdge(graphics, theme);
  static constexpr Part kOrder[] = {kMinTrack, kMaxTrack, kMinButton, kMaxButton, kThumb};
  for (Part part : kOrder) {
    const CKL_RectF& rect = *PartRect(part);
    if (YWL_RectIsEmpty(rect)) continue;
    CYWL_ThemeBackground params;
    params.widget = this;
    params.graphics = graphics;
    params.part = kThemeParts[part];
    params.states = IsEnabled() ? part_states_[part] : 3;
    params.rect = rect;
    theme->DrawBackground(&params);
  }
  graphics->RestoreGraphState();
  return 0;
}

void CYWL_ScrollBar::RepaintPart(Part part) {
  CKL_RectF rect = *PartRect(part);
  if (part == kThumb) rect = YWL_RectInflate(rect, 1, 1);
  Repaint(rect);
}

KL_FLOAT CYWL_ScrollBar::DraggedTrackPos(KL_FLOAT x, KL_FLOAT y) const {
  KL_FLOAT d, free_length;
  if (IsVertical()) {
    d = y - down_y_;
    free_length = max_button_rect_.top - (min_button_rect_.top + min_button_rect_.height) -
                  thumb_rect_.height;
  } else {
    d = x - down_x_;
    free_length = max_button_rect_.left - (min_button_rect_.left + min_button_rect_.width) -
                  thumb_rect_.width;
  }
  // A bar exactly as long as its buttons and thumb leaves nothing to drag.
  if (free_length <= 0) return track_pos_;
  KL_FLOAT pos = range_min_ + (range_max_ - range_min_) * d / free_length + track_pos_at_down_;
  return std::clamp(pos, std::min(range_min_, range_max_), std::max(range_min_, range_max_));
}

bool CYWL_ScrollBar::ScrollStep() {
  if (part_states_[kMinButton] == 2) {
    DoScroll(YWL_SCROLL_STEPBACKWARD, pos_);
    return true;
  }
  if (part_states_[kMaxButton] == 2) {
    DoScroll(YWL_SCROLL_STEPFORWARD, pos_);
    return true;
  }
  bool min_track = part_states_[kMinTrack] == 2;
  if (min_track || part_states_[kMaxTrack] == 2) {
    DoScroll(min_track ? YWL_SCROLL_PAGEBACKWARD : YWL_SCROLL_PAGEFORWARD, pos_);
    return !YWL_RectContains(thumb_rect_, down_x_, down_y_);
  }
  return false;
}

IYWL_TimerMgr* CYWL_ScrollBar::TimerMgr() const {
  CYWL_App* app = GetOwnerApp() ? GetOwnerApp() : XFA_GetYWLApp();
  IYWL_HostAdapter* host = app ? app->GetHostAdapter() : nullptr;
  return host ? host->GetTimerMgr() : nullptr;
}

void CYWL_ScrollBar::StartTimer() {
  IYWL_TimerMgr* timers = TimerMgr();
  if (!timers) return;
  void* handle = nullptr;
  if (timers->Start(&timer_, kRepeatMs, &handle) == 0) timer_handle_ = handle;
}

void CYWL_ScrollBar::StopTimer() {
  if (!timer_handle_) return;
  if (IYWL_TimerMgr* timers = TimerMgr()) timers->Stop(timer_handle_);
  timer_handle_ = nullptr;
}

KL_INT32 CYWL_ScrollBar::RepeatTimer::Run(void*) {
  bar_->StopTimer();
  if (bar_->ScrollStep()) bar_->StartTimer();
  return 1;
}

void CYWL_ScrollBar::OnMouse(CYWL_MsgMouse* mouse) {
  static constexpr Part kOrder[] = {kMinButton, kThumb, kMaxButton, kMinTrack, kMaxTrack};
  KL_FLOAT x = mouse->x, y = mouse->y;
  switch (mouse->command) {
    case YWL_MOUSE_LBUTTONDOWN: {
      mouse_down_ = true;
      SetCapture(this, true);
      track_pos_at_down_ = track_pos_;
      down_x_ = x;
      down_y_ = y;
      Part pressed = kMaxTrack;
      for (Part part : kOrder) {
        if (YWL_RectContains(*PartRect(part), x, y)) {
          pressed = part;
          break;
        }
      }
      if (YWL_RectContains(*PartRect(pressed), x, y) && part_states_[pressed] != 2) {
        part_states_[pressed] = 2;
        RepaintPart(pressed);
      }
      if (ScrollStep()) StartTimer();
      break;
    }
    case YWL_MOUSE_LBUTTONUP:
      mouse_down_ = false;
      SetCapture(this, false);
      for (Part part : kOrder) {
        KL_INT32 state = YWL_RectContains(*PartRect(part), x, y) ? 1 : 0;
        if (state == part_states_[part]) continue;
        part_states_[part] = state;
        DoScroll(YWL_SCROLL_ENDSCROLL, pos_);
        RepaintPart(part);
      }
      StopTimer();
      break;
    case YWL_MOUSE_MOVE:
      for (Part part : kOrder) {
        if (!mouse_down_) {
          KL_INT32 state = YWL_RectContains(*PartRect(part), x, y) ? 1 : 0;
          if (state == part_states_[part]) continue;
          part_states_[part] = state;
          properties_->states |= YWL_SCROLLBAR_HOVERED;
          RepaintPart(part);
        } else if (part_states_[kThumb] == 2) {
          track_pos_ = DraggedTrackPos(x, y);
          DoScroll(YWL_SCROLL_TRACKPOS, track_pos_);
        }
      }
      break;
    case YWL_MOUSE_LEAVE:
      for (Part part : kOrder) {
        if (part_states_[part] == 0) continue;
        part_states_[part] = 0;
        properties_->states &= ~YWL_SCROLLBAR_HOVERED;
        RepaintPart(part);
      }
      break;
    case YWL_MOUSE_HOVER:
      for (Part part : kOrder) {
        if (part_states_[part] == 1) continue;
        part_states_[part] = 1;
        RepaintPart(part);
      }
      break;
    default:
      break;
  }
}

KL_INT32 CYWL_ScrollBar::ProcessMessage(CYWL_Note* message) {
  if (message && message->GetClassID() == YWL_CLASSID_MSGMOUSE) {
    OnMouse(static_cast<CYWL_MsgMouse*>(message));
    return 1;
  }
  return CYWL_Widget::ProcessMessage(message);
}
