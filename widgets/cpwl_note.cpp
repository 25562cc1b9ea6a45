#include "widgets/cpwl_note.h"

#include <cmath>

#include "widgets/cpwl_label.h"
#include "widgets/pwl_appstream.h"
#include "widgets/pwl_drawing.h"
#include "widgets/pwl_icons.h"

namespace note_detail {

constexpr KL_DWORD kPartStyle = PWL_STYLE_CHILD | PWL_STYLE_VISIBLE;
constexpr KL_DWORD kLabelStyle = PWL_STYLE_CHILD | PWL_STYLE_VISIBLE | PWL_EDIT_LEFT | PWL_EDIT_TOP;
constexpr KL_FLOAT kWheelStep = 30.0f;
constexpr KL_FLOAT kSmallStep = 13.0f;
constexpr KL_INT32 kMaxRelayoutPasses = 3;

KL_FLOAT Width(const CKL_FloatRect& r) { return r.right - r.left; }
KL_FLOAT Height(const CKL_FloatRect& r) { return r.top - r.bottom; }

void PlaceInside(CPWL_Wnd* child, const CKL_FloatRect& rect, const CKL_FloatRect& client) {
  child->Move(rect, true, false);
  // A part squeezed out of a narrow note comes out reversed.
  CKL_FloatRect shown = rect;
  shown.Normalize();
  child->SetVisible(PWL_ContainsRect(client, shown));
}

bool SameInfo(const CPWL_ScrollInfo& a, const CPWL_ScrollInfo& b) {
  return a.content_min == b.content_min && a.content_max == b.content_max &&
         a.plate_width == b.plate_width && a.big_step == b.big_step && a.small_step == b.small_step;
}

bool Hits(const CPWL_Wnd* part, const CKL_PointF& point) {
  return part && part->HitTestWindow(part->ParentToChild(point));
}

KL_UINT32 Argb(const CPWL_Color& color, const CPWL_Wnd* widget) {
  return PWL_ColorToARGB(color, widget->GetTransparency());
}

}  // namespace note_detail

// --- Title bar and frame parts -------------------------------------------------------------

void CPWL_Note_Options::SetTextColor(const CPWL_Color& color) {
  CPWL_Wnd::SetTextColor(color);
  if (label_) label_->SetTextColor(color);
}

void CPWL_Note_Options::CreateChildren(const CPWL_CreateParam& param) {
  CPWL_CreateParam label = param;
  label.parent = this;
  label.style = PWL_STYLE_CHILD | PWL_STYLE_VISIBLE | PWL_EDIT_LEFT | PWL_EDIT_VCENTER;
  label_ = new CPWL_Label();
  label_->Create(label);
}

void CPWL_Note_Options::LayoutChildren() {
  if (!label_) return;
  CKL_FloatRect c = GetClientRect();
  if (note_detail::Width(c) > 15) {
    c.right -= 15;
    label_->Move(c, true, false);
    label_->SetVisible(true);
  } else {
    label_->Move(CKL_FloatRect(), true, false);
    label_->SetVisible(false);
  }
}

void CPWL_Note_Options::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  CPWL_Wnd::DrawOwn(device, user_to_device);
  const CKL_FloatRect c = GetClientRect();
  const KL_FLOAT x0 = c.right - 7.5f;
  const KL_FLOAT y0 = (c.top + c.bottom) / 2;
  const CKL_PointF triangle[3] = {{x0 - 2, y0 + 1}, {x0 + 2, y0 + 1}, {x0, y0 - 1.5f}};
  PWL_DrawFillArea(device, user_to_device, triangle, 3, note_detail::Argb(GetTextColor(), this));
}

void CPWL_Note_Options::SetText(const CKL_WideString& text) {
  if (label_) label_->SetText(text);
}

CKL_FloatRect CPWL_Note_Options::GetContentRect() const {
  if (!label_) return CKL_FloatRect();
  CKL_FloatRect r = label_->GetContentRect();
  r.right += 15;
  return r;
}

void CPWL_Note_Icon::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  PWL_DrawIcon(device, user_to_device, icon_type_, GetClientRect(), GetBackgroundColor(),
               CPWL_Color(PWL_COLORTYPE_GRAY, 0), GetTransparency());
}

bool CPWL_Note_CloseBox::OnLButtonDown(const CKL_PointF& point) {
  SetBorderStyle(PWL_BORDER_INSET);
  InvalidateRect(nullptr);
  box_pressed_ = 1;
  return CPWL_Button::OnLButtonDown(point);
}

bool CPWL_Note_CloseBox::OnLButtonUp(const CKL_PointF& point) {
  box_pressed_ = 0;
  SetBorderStyle(PWL_BORDER_BEVELED);
  InvalidateRect(nullptr);
  return CPWL_Button::OnLButtonUp(point);
}

void CPWL_Note_CloseBox::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  CPWL_Wnd::DrawOwn(device, user_to_device);
  CKL_FloatRect c = PWL_DeflateRect(GetClientRect(), 2.0f);
  if (box_pressed_) {
    c.left += 0.5f;
    c.right += 0.5f;
    c.top -= 0.5f;
    c.bottom -= 0.5f;
  }
  const KL_UINT32 argb = note_detail::Argb(GetTextColor(), this);
  PWL_DrawStrokeLine(device, user_to_device, {c.left, c.bottom}, {c.right, c.top}, argb, 1.0f);
  PWL_DrawStrokeLine(device, user_to_device, {c.left, c.top}, {c.right, c.bottom}, argb, 1.0f);
}

void CPWL_Note_LeftGrip::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  const CKL_FloatRect c = GetClientRect();
  const KL_UINT32 argb = note_detail::Argb(GetTextColor(), this);
  const KL_FLOAT mid_x = (c.left + c.right) / 2;
  const KL_FLOAT mid_y = (c.top + c.bottom) / 2;
  PWL_DrawStrokeLine(device, user_to_device, {c.left, c.top}, {c.right, c.bottom}, argb, 1.0f);
  PWL_DrawStrokeLine(device, user_to_device, {c.left, mid_y}, {mid_x, c.bottom}, argb, 1.0f);
}

void CPWL_Note_RightGrip::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  const CKL_FloatRect c = GetClientRect();
  const KL_UINT32 argb = note_detail::Argb(GetTextColor(), this);
  const KL_FLOAT mid_x = (c.left + c.right) / 2;
  const KL_FLOAT mid_y = (c.top + c.bottom) / 2;
  PWL_DrawStrokeLine(device, user_to_device, {c.right, c.top}, {c.left, c.bottom}, argb, 1.0f);
  PWL_DrawStrokeLine(device, user_to_device, {c.right, mid_y}, {mid_x, c.bottom}, argb, 1.0f);
}

// --- Note ------------------------------------------------------------------------------------

void CPWL_Note::CreateChildren(const CPWL_CreateParam& param) {
  CPWL_NoteItem::CreateChildren(param);
  const CPWL_Color contrast = PWL_NoteContrastColor(GetBackgroundColor());

  CPWL_CreateParam author = param;
  author.parent = this;
  author.style = note_detail::kLabelStyle;
  author.text_color = contrast;
  author_ = new CPWL_Label();
  author_->Create(author);

  CPWL_CreateParam close = param;
  close.parent = this;
  close.style = PWL_STYLE_CHILD | PWL_STYLE_BORDER | PWL_STYLE_VISIBLE;
  close.border_style = PWL_BORDER_BEVELED;
  close.border_width = 2;
  close.text_color = contrast;
  close_box_ = new CPWL_Note_CloseBox();
  close_box_->Create(close);

  CPWL_CreateParam icon = param;
  icon.parent = this;
  icon.style = note_detail::kPartStyle;
  icon_ = new CPWL_Note_Icon();
  icon_->Create(icon);

  CPWL_CreateParam options = param;
  options.parent = this;
  options.style = note_detail::kPartStyle;
  options.text_color = contrast;
  options_ = new CPWL_Note_Options();
  options_->Create(options);

  CPWL_CreateParam left = param;
  left.parent = this;
  left.style = note_detail::kPartStyle;
  left.cursor_kind = PWL_CURSOR_NESW;
  left.text_color = contrast;
  left_grip_ = new CPWL_Note_LeftGrip();
  left_grip_->Create(left);

  CPWL_CreateParam right = left;
  right.cursor_kind = PWL_CURSOR_NWSE;
  right_grip_ = new CPWL_Note_RightGrip();
  right_grip_->Create(right);

  CPWL_CreateParam bar = param;
  bar.parent = this;
  bar.style = PWL_STYLE_CHILD | PWL_STYLE_BACKGROUND | PWL_STYLE_VISIBLE;
  bar.background_color = CPWL_Color(PWL_COLORTYPE_RGB, 240.0f / 255, 240.0f / 255, 240.0f / 255);
  scroll_bar_ = new CPWL_ScrollBar(1);
  scroll_bar_->Create(bar);
}

void CPWL_Note::PlaceChildren() {
  if (placing_ || !contents_ || !author_ || !close_box_ || !icon_ || !options_ || !left_grip_ ||
      !right_grip_ || !scroll_bar_ || !subject_ || !date_ || !state_mark_)
    return;
  placing_ = 1;
  using note_detail::PlaceInside;
  const CKL_FloatRect c = GetClientRect();

  const CKL_FloatRect icon(c.left, c.left + 14, c.top - 16, c.top - 2);
  PlaceInside(icon_, icon, c);

  const CKL_FloatRect close(c.right - 15, c.right - 1, c.top - 15, c.top - 1);
  PlaceInside(close_box_, close, c);

  const CKL_FloatRect date_content = date_->GetContentRect();
  CKL_FloatRect date;
  date.right = close.left - 2;
  date.left = std::fmax(date.right - note_detail::Width(date_content) - 1, icon.right + 1);
  date.top = c.top - 2;
  date.bottom = date.top - note_detail::Height(date_content);
  PlaceInside(date_, date, c);

  const CKL_FloatRect subject_content = subject_->GetContentRect();
  CKL_FloatRect subject;
  subject.left = icon.right + 2;
  subject.right = std::fmin(subject.left + note_detail::Width(subject_content) + 1, date.left - 1);
  subject.top = c.top - 2;
  subject.bottom = subject.top - note_detail::Height(subject_content);
  PlaceInside(subject_, subject, c);

  const CKL_FloatRect options_content = options_->GetContentRect();
  CKL_FloatRect options;
  options.right = c.right;
  options.left = std::fmax(c.right - note_detail::Width(options_content), icon.right + 1);
  options.top = subject.bottom - 4;
  options.bottom = options.top - note_detail::Height(options_content);
  PlaceInside(options_, options, c);

  if (state_mark_->GetKind() != 0) {
    const CKL_FloatRect mark(c.left, c.left + 14, icon.bottom - 4 - 14, icon.bottom - 4);
    PlaceInside(state_mark_, mark, c);
  } else {
    state_mark_->SetVisible(false);
  }

  const CKL_FloatRect author_content = author_->GetContentRect();
  CKL_FloatRect author;
  author.left = subject.left;
  author.right = std::fmin(author.left + note_detail::Width(author_content) + 1, options.left - 1);
  author.top = subject.bottom - 4;
  author.bottom = author.top - note_detail::Height(author_content);
  PlaceInside(author_, author, c);

  PlaceInside(left_grip_, CKL_FloatRect(c.left, c.left + 7, c.bottom, c.bottom + 7), c);
  PlaceInside(right_grip_, CKL_FloatRect(c.right - 7, c.right, c.bottom, c.bottom + 7), c);

  const KL_FLOAT bar_width = scroll_bar_->IsVisible() ? 12.0f : 0.0f;
  const CKL_FloatRect contents(c.left + 3, c.right - 3 - bar_width, c.bottom + 14,
                               author.bottom - 3);
  contents_->Move(contents, false, false);
  scroll_bar_->Move(CKL_FloatRect(c.right - 15, c.right - 3, contents.bottom, contents.top), true,
                    false);
  placing_ = 0;
}

void CPWL_Note::LayoutChildren() {
  if (!contents_ || !scroll_bar_) return;
  PlaceChildren();
  contents_->OnNotify(this, PWL_NOTIFY_RESETITEMS, 0, 0);
  UpdateScrollBar();
  contents_->OnNotify(this, PWL_NOTIFY_RESETITEMS, 0, 0);
  OnNotify(this, PWL_NOTIFY_ITEMCHANGED, 0, 0);
  // Puts the caret again so that it follows the text to its new place.
  CPWL_Wnd* focused = GetFocused();
  if (focused && focused->GetClassName() == "CPWL_Edit") {
    auto* edit = static_cast<CPWL_EditBase*>(focused);
    edit->SetCaretIndex(edit->GetCaretIndex());
  }
}

bool CPWL_Note::UpdateScrollBar() {
  if (!contents_ || !scroll_bar_) return false;
  const bool overflow = note_detail::Height(contents_->GetContentArea()) >
                        note_detail::Height(contents_->GetClientRect());
  if (overflow == scroll_bar_->IsVisible()) return false;
  scroll_bar_->SetVisible(overflow);
  scroll_bar_->InvalidateRect(nullptr);
  const CKL_FloatRect c = GetClientRect();
  CKL_FloatRect rect = contents_->GetWindowRect();
  rect.right = c.right - 3 - (overflow ? 12.0f : 0.0f);
  contents_->Move(rect, true, true);
  contents_->SetScrollPos(CKL_PointF{0, 0});
  contents_->InvalidateRect(nullptr);
  return true;
}

void CPWL_Note::ScrollContentsTo(KL_FLOAT y) {
  contents_->OnNotify(this, PWL_NOTIFY_SCROLLWINDOW, 1, reinterpret_cast<KL_INTPTR>(&y));
  KL_FLOAT now = contents_->GetScrollPos().y;
  scroll_bar_->OnNotify(this, PWL_NOTIFY_SETSCROLLPOS, 1, reinterpret_cast<KL_INTPTR>(&now));
}

void CPWL_Note::OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) {
  switch (message) {
    case PWL_NOTIFY_SETSCROLLPOS:
      if (scroll_bar_) scroll_bar_->OnNotify(child, message, w, l);
      return;
    case PWL_NOTIFY_SCROLLWINDOW:
      if (contents_) contents_->OnNotify(child, message, w, l);
      return;
    case PWL_NOTIFY_SETCARET:
      if (IsValid() && contents_ && scroll_bar_ && w) {
        const CPWL_CaretInfo* info = reinterpret_cast<const CPWL_CaretInfo*>(w);
        const CKL_FloatRect r = contents_->GetClientRect();
        if (info->head.y > r.top) {
          ScrollContentsTo(contents_->ClientToContent(info->head).y);
        } else if (info->foot.y < r.bottom) {
          ScrollContentsTo(contents_->ClientToContent(info->foot).y + note_detail::Height(r));
        }
        return;
      }
      CPWL_NoteItem::OnNotify(child, message, w, l);
      return;
    case PWL_NOTIFY_ITEMCHANGED: {
      if (!contents_ || !scroll_bar_) return;
      const CKL_FloatRect content = contents_->GetContentArea();
      const CKL_FloatRect client = contents_->GetClientRect();
      CPWL_ScrollInfo info;
      info.content_min = content.bottom;
      info.content_max = content.top;
      info.plate_width = note_detail::Height(client);
      info.big_step = note_detail::Height(client);
      info.small_step = note_detail::kSmallStep;
      if (note_detail::SameInfo(info, last_info_)) return;
      if (l < note_detail::kMaxRelayoutPasses && UpdateScrollBar()) {
        contents_->OnNotify(this, PWL_NOTIFY_RESETITEMS, 0, 0);
        OnNotify(this, PWL_NOTIFY_ITEMCHANGED, 0, l + 1);
      } else {
        if (scroll_bar_->IsVisible()) {
          scroll_bar_->OnNotify(this, PWL_NOTIFY_SETSCROLLINFO, 1,
                                reinterpret_cast<KL_INTPTR>(&info));
          last_info_ = info;
        }
        const KL_FLOAT scroll_y = contents_->GetScrollPos().y;
        KL_FLOAT y = std::fmin(scroll_y, info.content_max);
        y = std::fmax(y, info.content_min + info.plate_width);
        y = std::fmax(y, info.content_min);
        if (y != scroll_y) {
          scroll_bar_->OnNotify(this, PWL_NOTIFY_SETSCROLLPOS, 1, reinterpret_cast<KL_INTPTR>(&y));
          scroll_bar_->InvalidateRect(nullptr);
          contents_->OnNotify(this, PWL_NOTIFY_SCROLLWINDOW, 1, reinterpret_cast<KL_INTPTR>(&y));
        }
      }
      contents_->InvalidateRect(nullptr);
      return;
    }
    default:
      CPWL_NoteItem::OnNotify(child, message, w, l);
      return;
  }
}

bool CPWL_Note::OnMouseWheel(KL_INT16 delta, const CKL_PointF&) {
  if (!contents_ || !scroll_bar_) return false;
  const CKL_FloatRect k = contents_->GetContentArea();
  const CKL_FloatRect r = contents_->GetClientRect();
  if (!(note_detail::Height(k) > note_detail::Height(r))) return false;
  const KL_FLOAT scroll_y = contents_->GetScrollPos().y;
  KL_FLOAT y = scroll_y + (delta > 0 ? note_detail::kWheelStep : -note_detail::kWheelStep);
  y = std::fmin(y, k.top);
  y = std::fmax(y, k.bottom + note_detail::Height(r));
  y = std::fmax(y, k.bottom);
  if (y == scroll_y) return false;
  contents_->OnNotify(this, PWL_NOTIFY_RESETITEMS, 0, 0);
  contents_->OnNotify(this, PWL_NOTIFY_SCROLLWINDOW, 1, reinterpret_cast<KL_INTPTR>(&y));
  scroll_bar_->OnNotify(this, PWL_NOTIFY_SETSCROLLPOS, 1, reinterpret_cast<KL_INTPTR>(&y));
  return true;
}

bool CPWL_Note::OnLButtonDown(const CKL_PointF& point) {
  CPWL_NoteNotify* notify = GetNoteNotify();
  if (note_detail::Hits(options_, point) && notify) {
    KL_INT32 x = 0, y = 0;
    ToDevicePoint(point, x, y);
    if (CPWL_SystemHandle* host = GetSystemHandle()) host->ClientToScreen(GetAttachedHWnd(), x, y);
    KillFocus();
    notify->OnPopupMenu(x, y);
    return true;
  }
  return CPWL_Wnd::OnLButtonDown(point);
}

KL_INT32 CPWL_Note::NoteHitTest(const CKL_PointF& point) const {
  using note_detail::Hits;
  if (Hits(subject_, point) || Hits(date_, point) || Hits(author_, point) || Hits(icon_, point))
    return PWL_NOTEHIT_TITLE;
  if (Hits(contents_, point) || Hits(scroll_bar_, point)) return PWL_NOTEHIT_TEXT;
  if (Hits(close_box_, point)) return PWL_NOTEHIT_CLOSE;
  if (Hits(left_grip_, point)) return PWL_NOTEHIT_LEFTGRIP;
  if (Hits(right_grip_, point)) return PWL_NOTEHIT_RIGHTGRIP;
  if (Hits(options_, point)) return PWL_NOTEHIT_OPTIONS;
  return PWL_NOTEHIT_TITLE;
}

void CPWL_Note::SetBkColor(const CPWL_Color& color) {
  CPWL_NoteItem::SetBkColor(color);
  const CPWL_Color contrast = PWL_NoteContrastColor(color);
  CPWL_Wnd* parts[] = {close_box_, author_, options_, left_grip_, right_grip_};
  for (CPWL_Wnd* part : parts) {
    if (part) part->SetTextColor(contrast);
  }
}

void CPWL_Note::SetSubjectName(const CKL_WideString& text) {
  CPWL_NoteItem::SetSubjectName(text);
  PlaceChildren();
}

void CPWL_Note::SetAuthorName(const CKL_WideString& text) {
  if (author_) author_->SetText(text);
  PlaceChildren();
  if (CPWL_NoteNotify* notify = GetNoteNotify()) notify->OnSetAuthorName(GetAccess());
}

CKL_WideString CPWL_Note::GetAuthorName() {
  return author_ ? author_->GetText() : CKL_WideString();
}

CPWL_NoteItemAccess* CPWL_Note::CreateNoteItem() {
  CPWL_NoteItem* reply = contents_ ? contents_->CreateSubItem() : nullptr;
  return reply ? reply->GetAccess() : nullptr;
}

void CPWL_Note::SetOptionsText(const CKL_WideString& text) {
  if (options_) options_->SetText(text);
  PlaceChildren();
}

void CPWL_Note::SetIconType(KL_INT32 type) {
  if (icon_) icon_->SetIconType(type);
}

void CPWL_Note::EnableModify(bool enable) {
  if (contents_) contents_->EnableModify(enable);
}

void CPWL_Note::EnableRead(bool enable) {
  if (contents_) contents_->EnableRead(enable);
}

CKL_FloatRect CPWL_Note::GetDateRect() const {
  return date_ ? date_->GetWindowRect() : CKL_FloatRect();
}

CKL_FloatRect CPWL_Note::GetCaptionRect() const {
  const CKL_FloatRect c = GetClientRect();
  if (!contents_) return c;
  const KL_FLOAT bottom = std::fmin(std::fmax(contents_->GetWindowRect().top, c.bottom), c.top);
  return CKL_FloatRect(c.left, c.right, bottom, c.top);
}

bool CPWL_Note::IsNoteItemOf(const CPWL_NoteItemAccess* item) { return FindItem(item) != nullptr; }
