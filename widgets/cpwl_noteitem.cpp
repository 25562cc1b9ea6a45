#include "widgets/cpwl_noteitem.h"

#include <cmath>
#include <cstdio>

#include "widgets/cpwl_label.h"
#include "widgets/cpwl_scrollbar.h"
#include "widgets/pwl_appstream.h"
#include "widgets/pwl_drawing.h"
#include "widgets/pwl_icons.h"
#include "widgets/pwl_replyformat.h"

namespace note_item_detail {

constexpr KL_FLOAT kEpsilon = 0.0001f;
constexpr KL_DWORD kContentsStyle = PWL_STYLE_CHILD | PWL_STYLE_BACKGROUND | PWL_STYLE_VISIBLE;
constexpr KL_DWORD kEditStyle = PWL_STYLE_CHILD | PWL_STYLE_VISIBLE | PWL_EDIT_OVERFLOW |
                                PWL_EDIT_SPELLCHECK | PWL_EDIT_UNDO | PWL_EDIT_AUTOWRAP |
                                PWL_EDIT_MULTILINE;
constexpr KL_DWORD kReplyStyle = PWL_STYLE_CHILD | PWL_STYLE_BACKGROUND | PWL_STYLE_VISIBLE;
constexpr KL_DWORD kSubjectStyle =
    PWL_STYLE_CHILD | PWL_STYLE_VISIBLE | PWL_EDIT_LEFT | PWL_EDIT_TOP;
constexpr KL_DWORD kDateStyle = PWL_STYLE_CHILD | PWL_STYLE_VISIBLE | PWL_EDIT_RIGHT | PWL_EDIT_TOP;

KL_FLOAT Width(const CKL_FloatRect& r) { return r.right - r.left; }
KL_FLOAT Height(const CKL_FloatRect& r) { return r.top - r.bottom; }

// Moves the child and shows it only when it fits inside the client area.
void PlaceInside(CPWL_Wnd* child, const CKL_FloatRect& rect, const CKL_FloatRect& client) {
  child->Move(rect, true, false);
  // A part squeezed out of a narrow note comes out reversed.
  CKL_FloatRect shown = rect;
  shown.Normalize();
  child->SetVisible(PWL_ContainsRect(client, shown));
}

}  // namespace note_item_detail

CPWL_Color PWL_NoteContrastColor(const CPWL_Color& background) {
  return CPWL_Color(PWL_COLORTYPE_GRAY, PWL_IsDarkColor(background) ? 1.0f : 0.0f);
}

void PWL_DrawStateMark(KL_INT32 kind, const CKL_FloatRect& rect, KL_INT32 transparency,
                       CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  struct Mark {
    KL_INT32 icon;
    CPWL_Color fill;
    CPWL_Color stroke;
  };
  static const Mark kMarks[] = {
      {PWL_ICON_CHECKMARK, CPWL_Color(PWL_COLORTYPE_RGB, 0, 1, 0),
       CPWL_Color(PWL_COLORTYPE_RGB, 0, 150.0f / 255, 0)},
      {PWL_ICON_CROSS, CPWL_Color(PWL_COLORTYPE_RGB, 1, 0, 0),
       CPWL_Color(PWL_COLORTYPE_RGB, 150.0f / 255, 0, 0)},
      {PWL_ICON_PROHIBITED, CPWL_Color(PWL_COLORTYPE_RGB, 1, 0, 0),
       CPWL_Color(PWL_COLORTYPE_RGB, 150.0f / 255, 0, 0)},
      {PWL_ICON_CHECKMARK, CPWL_Color(PWL_COLORTYPE_GRAY, 0.75f),
       CPWL_Color(PWL_COLORTYPE_GRAY, 0.5f)},
  };
  if (kind < 1 || kind > 4 || !device) return;
  const Mark& mark = kMarks[kind - 1];
  PWL_DrawIcon(device, user_to_device, mark.icon, rect, mark.fill, mark.stroke, transparency);
}

CPWL_NoteItem* PWL_ToNoteItem(CPWL_Wnd* widget) {
  if (!widget || widget->GetClassName() != "CPWL_NoteItem") return nullptr;
  return static_cast<CPWL_NoteItem*>(widget);
}

// --- State mark ----------------------------------------------------------------------

void CPWL_Note_StateMark::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  PWL_DrawStateMark(kind_, GetClientRect(), GetTransparency(), device, user_to_device);
}

// --- Note edit ------------------------------------------------------------------------

KL_FLOAT CPWL_Note_Edit::ContentHeight() const {
  return note_item_detail::Height(GetContentRect());
}

void CPWL_Note_Edit::OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) {
  using note_item_detail::kEpsilon;
  if (notifying_ && message == PWL_NOTIFY_SETSCROLLINFO && w == 1 && l) {
    const CPWL_ScrollInfo* info = reinterpret_cast<const CPWL_ScrollInfo*>(l);
    if (std::fabs(info->content_max - last_max_) >= kEpsilon ||
        std::fabs(info->content_min - last_min_) >= kEpsilon) {
      // The text grew or shrank: the list above re-measures this edit.
      height_stale_ = 1;
      last_min_ = info->content_min;
      last_max_ = info->content_max;
      if (CPWL_Wnd* parent = GetParentWindow())
        parent->OnNotify(this, PWL_NOTIFY_ITEMCHANGED, 0, 0);
      return;
    }
  }
  CPWL_Edit::OnNotify(child, message, w, l);
  if (notifying_ && message == PWL_NOTIFY_SETCARET && w) {
    const CPWL_CaretInfo* info = reinterpret_cast<const CPWL_CaretInfo*>(w);
    CPWL_CaretInfo up{true, ChildToParent(info->head), ChildToParent(info->foot)};
    if (CPWL_Wnd* parent = GetParentWindow())
      parent->OnNotify(this, PWL_NOTIFY_SETCARET, reinterpret_cast<KL_INTPTR>(&up), 0);
  }
}

void CPWL_Note_Edit::LayoutChildren() {
  CPWL_Edit::LayoutChildren();
  cached_height_ = ContentHeight();
}

KL_FLOAT CPWL_Note_Edit::GetItemHeight(KL_FLOAT width_limit) {
  if (width_limit <= 0) return 0;
  if (!height_stale_) return cached_height_;
  height_stale_ = 0;
  // Measured at the width offered, with every report switched off so the
  // measuring move does not ripple through the list.
  notifying_ = 0;
  SetRefreshEnabled(false);
  EnableRefresh(false);
  if (engine_) engine_->EnableNotify(false);
  Move(CKL_FloatRect(0, width_limit, 0, 0), true, false);
  const KL_FLOAT height = ContentHeight();
  if (engine_) engine_->EnableNotify(true);
  EnableRefresh(true);
  SetRefreshEnabled(true);
  notifying_ = 1;
  return height;
}

void CPWL_Note_Edit::OnSetFocus() {
  notifying_ = 0;
  CPWL_Edit::OnSetFocus();
  notifying_ = 1;
  SetSpellCheckEnabled(true);
}

void CPWL_Note_Edit::OnKillFocus() {
  SetSpellCheckEnabled(false);
  CPWL_Wnd* parent = GetParentWindow();
  if (CPWL_NoteItem* item = PWL_ToNoteItem(parent ? parent->GetParentWindow() : nullptr)) {
    if (CPWL_NoteNotify* notify = item->GetNoteNotify()) notify->OnSetContents(item->GetAccess());
  }
  CPWL_Edit::OnKillFocus();
}

void CPWL_Note_Edit::SetText(const CKL_WideString& text) {
  CPWL_Edit::SetText(text);
  cached_height_ = ContentHeight();
}

// --- Contents -------------------------------------------------------------------------

void CPWL_Note_Contents::CreateChildren(const CPWL_CreateParam& param) {
  CPWL_CreateParam edit_param = param;
  edit_param.parent = this;
  edit_param.style = note_item_detail::kEditStyle;
  edit_param.rect = CKL_FloatRect();
  edit_ = new CPWL_Note_Edit();
  edit_->EnableNotify(false);
  edit_->Create(edit_param);
  edit_->EnableNotify(true);
}

bool CPWL_Note_Contents::OnLButtonDown(const CKL_PointF& point) {
  const bool taken = CPWL_Wnd::OnLButtonDown(point);
  if (!taken && edit_ && !edit_->IsFocused()) edit_->SetFocus();
  return true;
}

void CPWL_Note_Contents::OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) {
  switch (message) {
    case PWL_NOTIFY_SCROLLWINDOW:
      if (l) {
        SetScrollPos(CKL_PointF{0, *reinterpret_cast<const KL_FLOAT*>(l)});
        ReapplyOffsets();
        InvalidateRect(nullptr);
      }
      return;
    case PWL_NOTIFY_RESETITEMS:
      if (edit_) edit_->EnableNotify(false);
      RelayoutFrom(0);
      for (KL_INT32 i = 1; i < CountChildren(); ++i) {
        if (CPWL_NoteItem* item = PWL_ToNoteItem(GetChild(i)))
          item->OnNotify(this, PWL_NOTIFY_RESETITEMS, 0, 0);
      }
      RelayoutFrom(0);
      if (edit_) edit_->EnableNotify(true);
      return;
    case PWL_NOTIFY_SETCARET:
      if (w) {
        const CPWL_CaretInfo* info = reinterpret_cast<const CPWL_CaretInfo*>(w);
        CPWL_CaretInfo up{true, ChildToParent(info->head), ChildToParent(info->foot)};
        if (CPWL_Wnd* parent = GetParentWindow())
          parent->OnNotify(this, PWL_NOTIFY_SETCARET, reinterpret_cast<KL_INTPTR>(&up), 0);
      }
      return;
    case PWL_NOTIFY_ITEMCHANGED: {
      KL_INT32 index = IndexOfChild(child);
      if (index < 0) index = 0;
      RelayoutFrom(index);
      for (KL_INT32 i = index + 1; i < CountChildren(); ++i) {
        if (CPWL_Wnd* item = GetChild(i)) item->OnNotify(this, PWL_NOTIFY_RESETITEMS, 0, 0);
      }
      if (CPWL_Wnd* parent = GetParentWindow())
        parent->OnNotify(this, PWL_NOTIFY_ITEMCHANGED, 0, 0);
      return;
    }
    default:
      CPWL_ListContainer::OnNotify(child, message, w, l);
      return;
  }
}

CPWL_NoteItemAccess* CPWL_Note_Contents::GetHitItem(const CKL_PointF& point) {
  const CKL_PointF local = ParentToChild(point);
  for (KL_INT32 i = 0; i < CountChildren(); ++i) {
    CPWL_NoteItem* item = PWL_ToNoteItem(GetChild(i));
    if (!item) continue;
    if (CPWL_NoteItemAccess* hit = item->GetHitItem(local)) return hit;
  }
  return nullptr;
}

void CPWL_Note_Contents::SetText(const CKL_WideString& text) {
  if (!edit_) return;
  edit_->EnableNotify(false);
  edit_->SetText(text);
  edit_->EnableNotify(true);
  OnNotify(edit_, PWL_NOTIFY_ITEMCHANGED, 0, 0);
}

CKL_WideString CPWL_Note_Contents::GetText() { return edit_ ? edit_->GetText() : CKL_WideString(); }

CPWL_NoteItem* CPWL_Note_Contents::CreateSubItem() {
  if (!edit_) return nullptr;
  CPWL_CreateParam param = GetCreateParam();
  param.parent = this;
  param.style = note_item_detail::kReplyStyle;
  param.rect = CKL_FloatRect();
  param.child_matrix = CKL_Matrix();
  auto* item = new CPWL_NoteItem();
  item->Create(param);
  if (CPWL_NoteNotify* notify = item->GetNoteNotify()) notify->OnItemCreate(item->GetAccess());
  item->ResetSubjectName(IndexOfChild(item));
  CPWL_SystemHandle* host = GetSystemHandle();
  const SYSTEMTIME now = host ? host->GetLocalTime() : SYSTEMTIME{};
  item->SetDateTime(now, CKL_WideString());
  item->SetContents(CKL_WideString());
  OnNotify(item, PWL_NOTIFY_ITEMCHANGED, 0, 0);
  return item;
}

KL_INT32 CPWL_Note_Contents::CountSubItems() const { return CountChildren() - 1; }

CPWL_NoteItem* CPWL_Note_Contents::GetSubItems(KL_INT32 index) const {
  if (index < 0) return nullptr;
  return PWL_ToNoteItem(GetChild(index + 1));
}

void CPWL_Note_Contents::DeleteSubItem(CPWL_NoteItemAccess* access) {
  KL_INT32 index = -1;
  for (KL_INT32 i = 1; i < CountChildren(); ++i) {
    CPWL_NoteItem* item = PWL_ToNoteItem(GetChild(i));
    if (item && item->GetAccess() == access) {
      index = i;
      break;
    }
  }
  if (index < 0) return;
  CPWL_Wnd* item = GetChild(index);
  item->KillFocus();
  item->Destroy();
  delete item;
  for (KL_INT32 i = index; i < CountChildren(); ++i) {
    if (CPWL_NoteItem* later = PWL_ToNoteItem(GetChild(i))) later->ResetSubjectName(i);
  }
  OnNotify(edit_, PWL_NOTIFY_ITEMCHANGED, 0, 0);
}

void CPWL_Note_Contents::EnableModify(bool enable) {
  if (edit_) {
    if (enable)
      edit_->RemoveFlag(PWL_STYLE_READONLY);
    else
      edit_->AddFlag(PWL_STYLE_READONLY);
  }
  for (KL_INT32 i = 1; i < CountChildren(); ++i) {
    CPWL_NoteItem* item = PWL_ToNoteItem(GetChild(i));
    if (item && item->GetContentsWindow()) item->GetContentsWindow()->EnableModify(enable);
  }
}

void CPWL_Note_Contents::EnableRead(bool enable) {
  if (edit_) {
    if (enable)
      edit_->RemoveFlag(PWL_EDIT_NOCOPY);
    else
      edit_->AddFlag(PWL_EDIT_NOCOPY);
  }
  for (KL_INT32 i = 1; i < CountChildren(); ++i) {
    CPWL_NoteItem* item = PWL_ToNoteItem(GetChild(i));
    if (item && item->GetContentsWindow()) item->GetContentsWindow()->EnableRead(enable);
  }
}

void CPWL_Note_Contents::SetEditFocus(bool at_end) {
  if (!edit_) return;
  if (!edit_->IsFocused()) edit_->SetFocus();
  edit_->SetCaretIndex(at_end ? edit_->GetText().GetLength() : 0);
}

// --- Item -------------------------------------------------------------------------------

CPWL_NoteItem::CPWL_NoteItem() = default;

CPWL_NoteItem::~CPWL_NoteItem() = default;

void CPWL_NoteItem::CreateChildren(const CPWL_CreateParam& param) {
  const CPWL_Color contrast = PWL_NoteContrastColor(GetBackgroundColor());

  CPWL_CreateParam contents = param;
  contents.parent = this;
  contents.background_color =
      CPWL_Color(PWL_COLORTYPE_RGB, 240.0f / 255, 240.0f / 255, 240.0f / 255);
  contents.style = note_item_detail::kContentsStyle;
  contents_ = new CPWL_Note_Contents();
  contents_->SetItemGap(4.0f);
  contents_->SetTopGap(4.0f);
  contents_->SetBottomGap(4.0f);
  contents_->Create(contents);

  CPWL_CreateParam mark = param;
  mark.parent = this;
  mark.style = PWL_STYLE_CHILD | PWL_STYLE_VISIBLE;
  state_mark_ = new CPWL_Note_StateMark();
  state_mark_->Create(mark);

  CPWL_CreateParam subject = param;
  subject.parent = this;
  subject.style = note_item_detail::kSubjectStyle;
  subject.text_color = contrast;
  subject_ = new CPWL_Label();
  subject_->Create(subject);

  CPWL_CreateParam date = param;
  date.parent = this;
  date.style = note_item_detail::kDateStyle;
  date.text_color = contrast;
  date_ = new CPWL_Label();
  date_->Create(date);
}

void CPWL_NoteItem::LayoutChildren() {
  if (!contents_ || !state_mark_ || !subject_ || !date_) return;
  const CKL_FloatRect c = GetClientRect();
  KL_FLOAT mark_right = c.left;
  if (state_mark_->GetKind() != 0) {
    const CKL_FloatRect mark(c.left, c.left + 14, c.top - 14, c.top);
    note_item_detail::PlaceInside(state_mark_, mark, c);
    mark_right = mark.right;
  } else {
    state_mark_->SetVisible(false);
  }

  const CKL_FloatRect subject_content = subject_->GetContentRect();
  CKL_FloatRect subject;
  subject.left = mark_right + 2;
  subject.right = std::fmin(c.right, subject.left + note_item_detail::Width(subject_content) + 1);
  subject.top = c.top;
  subject.bottom = subject.top - note_item_detail::Height(subject_content);

  const CKL_FloatRect date_content = date_->GetContentRect();
  CKL_FloatRect date;
  date.right = c.right - 2;
  date.left = std::fmax(date.right - note_item_detail::Width(date_content) - 1, subject.right);
  date.top = c.top;
  date.bottom = date.top - note_item_detail::Height(date_content);

  const CKL_FloatRect contents(c.left + 1, c.right - 1, c.bottom + 1.5f, date.bottom - 3);

  note_item_detail::PlaceInside(subject_, subject, c);
  note_item_detail::PlaceInside(date_, date, c);
  note_item_detail::PlaceInside(contents_, contents, c);
  SetClipRect(PWL_InflateRect(GetWindowRect(), 1.0f));
}

KL_FLOAT CPWL_NoteItem::GetItemHeight(KL_FLOAT width_limit) {
  if (width_limit <= 0) return 0;
  if (!height_stale_) return cached_height_;
  height_stale_ = 0;
  const KL_FLOAT border = 2.0f * static_cast<KL_FLOAT>(GetBorderWidth());
  KL_FLOAT height = date_ ? note_item_detail::Height(date_->GetContentRect()) : 0;
  if (width_limit > border && contents_) height += contents_->MeasureHeight(width_limit - border);
  cached_height_ = height + border + 4.5f;
  return cached_height_;
}

void CPWL_NoteItem::PassCaretUp(KL_INTPTR record) {
  if (!record) return;
  const CPWL_CaretInfo* info = reinterpret_cast<const CPWL_CaretInfo*>(record);
  CPWL_CaretInfo up{true, ChildToParent(info->head), ChildToParent(info->foot)};
  if (CPWL_Wnd* parent = GetParentWindow())
    parent->OnNotify(this, PWL_NOTIFY_SETCARET, reinterpret_cast<KL_INTPTR>(&up), 0);
}

void CPWL_NoteItem::OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) {
  switch (message) {
    case PWL_NOTIFY_RESETITEMS:
      height_stale_ = 1;
      if (contents_) contents_->OnNotify(this, PWL_NOTIFY_RESETITEMS, 0, 0);
      return;
    case PWL_NOTIFY_SETCARET:
      PassCaretUp(w);
      return;
    case PWL_NOTIFY_ITEMCHANGED:
      height_stale_ = 1;
      if (CPWL_Wnd* parent = GetParentWindow())
        parent->OnNotify(this, PWL_NOTIFY_ITEMCHANGED, 0, 0);
      return;
    default:
      CPWL_Wnd::OnNotify(child, message, w, l);
      return;
  }
}

CPWL_NoteItemAccess* CPWL_NoteItem::GetHitItem(const CKL_PointF& point) {
  const CKL_PointF local = ParentToChild(point);
  if (!HitTestWindow(local)) return nullptr;
  if (contents_) {
    if (CPWL_NoteItemAccess* deeper = contents_->GetHitItem(local)) return deeper;
  }
  return &access_;
}

CPWL_NoteItemAccess* CPWL_NoteItem::GetFocusedItem() {
  CPWL_Wnd* focused = GetFocused();
  if (!focused || focused->GetClassName() != "CPWL_Edit") return nullptr;
  CPWL_Wnd* contents = focused->GetParentWindow();
  CPWL_NoteItem* item = PWL_ToNoteItem(contents ? contents->GetParentWindow() : nullptr);
  return item ? item->GetAccess() : nullptr;
}

void CPWL_NoteItem::ResetSubjectName(KL_INT32 index) {
  CPWL_Wnd* parent = GetParentWindow();
  if (index < 0) {
    index = 0;
    for (KL_INT32 i = 0; parent && i < parent->CountChildren(); ++i) {
      if (parent->GetChild(i) == this) index = i;
    }
  }
  CPWL_NoteItem* note = GetParentNote();
  CKL_WideString text =
      PWL_FormatReplyNumber(note ? note->GetReplyString() : CKL_WideString(), index);
  if (!author_.IsEmpty()) text = text + u" - " + author_;
  SetSubjectName(text);
  LayoutChildren();
}

CPWL_NoteItem* CPWL_NoteItem::GetParentNote() {
  CPWL_NoteItem* root = PWL_ToNoteItem(GetRootWindow());
  return root && root->IsTopItem() ? root : nullptr;
}

CPWL_NoteNotify* CPWL_NoteItem::GetNoteNotify() {
  CPWL_NoteItem* note = GetParentNote();
  return note && note != this ? note->GetNoteNotify() : nullptr;
}

void CPWL_NoteItem::SetBkColor(const CPWL_Color& color) {
  SetBackgroundColor(color);
  const CPWL_Color contrast = PWL_NoteContrastColor(color);
  SetTextColor(contrast);
  if (subject_) subject_->SetTextColor(contrast);
  if (date_) date_->SetTextColor(contrast);
  InvalidateRect(nullptr);
  if (CPWL_NoteNotify* notify = GetNoteNotify()) notify->OnSetBkColor(&access_);
}

void CPWL_NoteItem::SetSubjectName(const CKL_WideString& text) {
  if (subject_) subject_->SetText(text);
  if (CPWL_NoteNotify* notify = GetNoteNotify()) notify->OnSetSubjectName(&access_);
}

void CPWL_NoteItem::SetAuthorName(const CKL_WideString& text) {
  author_ = text;
  ResetSubjectName(-1);
  if (CPWL_NoteNotify* notify = GetNoteNotify()) notify->OnSetAuthorName(&access_);
}

CKL_WideString CPWL_NoteItem::GetAuthorName() { return author_; }

CKL_WideString CPWL_NoteItem::GetSubjectName() {
  return subject_ ? subject_->GetText() : CKL_WideString();
}

void CPWL_NoteItem::SetDateTime(const SYSTEMTIME& time, const CKL_WideString& text) {
  date_time_ = time;
  CKL_WideString shown = text;
  if (shown.IsEmpty()) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%d/%d/%d %02d:%02d:%02d", time.wMonth, time.wDay,
                  time.wYear % 100, time.wHour, time.wMinute, time.wSecond);
    shown = CKL_WideString::FromUTF8(buffer);
  }
  if (date_) {
    const KL_FLOAT before = note_item_detail::Width(date_->GetContentRect());
    date_->SetText(shown);
    if (note_item_detail::Width(date_->GetContentRect()) != before) LayoutChildren();
  }
  if (CPWL_NoteNotify* notify = GetNoteNotify()) notify->OnSetDateTime(&access_);
}

void CPWL_NoteItem::SetContents(const CKL_WideString& text) {
  if (contents_) contents_->SetText(text);
  if (CPWL_NoteNotify* notify = GetNoteNotify()) notify->OnSetContents(&access_);
}

void CPWL_NoteItem::SetStateMark(KL_INT32 kind) {
  if (state_mark_) state_mark_->SetKind(kind);
  LayoutChildren();
  InvalidateRect(nullptr);
}

void CPWL_NoteItem::SetEditFocus(bool at_end) {
  if (contents_) contents_->SetEditFocus(at_end);
}

void CPWL_NoteItem::SetFocus() { SetEditFocus(false); }

CPWL_NoteItem* CPWL_NoteItem::FindItem(const CPWL_NoteItemAccess* item) {
  if (item == &access_) return this;
  if (!contents_) return nullptr;
  for (KL_INT32 i = 1; i < contents_->CountChildren(); ++i) {
    CPWL_NoteItem* reply = PWL_ToNoteItem(contents_->GetChild(i));
    if (!reply) continue;
    if (CPWL_NoteItem* found = reply->FindItem(item)) return found;
  }
  return nullptr;
}

bool CPWL_NoteItem::OnLButtonDown(const CKL_PointF& point) {
  if (contents_ && !contents_->ChildToParent(contents_->GetWindowRect()).Contains(point.x, point.y))
    SetEditFocus(false);
  CPWL_Wnd::OnLButtonDown(point);
  return true;
}

bool CPWL_NoteItem::OnRButtonUp(const CKL_PointF& point) {
  if (contents_ && contents_->ChildToParent(contents_->GetWindowRect()).Contains(point.x, point.y))
    return CPWL_Wnd::OnRButtonUp(point);
  SetEditFocus(false);
  if (CPWL_NoteNotify* notify = GetNoteNotify()) {
    KL_INT32 x = 0, y = 0;
    ToDevicePoint(point, x, y);
    if (CPWL_SystemHandle* host = GetSystemHandle()) host->ClientToScreen(GetAttachedHWnd(), x, y);
    notify->OnPopupMenu(&access_, x, y);
  }
  return true;
}

// --- Access interface ----------------------------------------------------------------------

void CPWL_NoteItem::Access::SetPrivateData(void* data) { item_->private_data_ = data; }
void CPWL_NoteItem::Access::SetBkColor(const CPWL_Color& color) { item_->SetBkColor(color); }
void CPWL_NoteItem::Access::SetSubjectName(const CKL_WideString& text) {
  item_->SetSubjectName(text);
}
void CPWL_NoteItem::Access::SetAuthorName(const CKL_WideString& text) {
  item_->SetAuthorName(text);
}
void CPWL_NoteItem::Access::SetDateTime(const SYSTEMTIME& time, const CKL_WideString& text) {
  item_->SetDateTime(time, text);
}
void CPWL_NoteItem::Access::SetContents(const CKL_WideString& text) { item_->SetContents(text); }
void CPWL_NoteItem::Access::SetStateMark(KL_INT32 kind) { item_->SetStateMark(kind); }
CPWL_NoteItemAccess* CPWL_NoteItem::Access::CreateSubItem() {
  CPWL_NoteItem* reply = item_->contents_ ? item_->contents_->CreateSubItem() : nullptr;
  return reply ? reply->GetAccess() : nullptr;
}
KL_INT32 CPWL_NoteItem::Access::CountSubItems() {
  return item_->contents_ ? item_->contents_->CountSubItems() : 0;
}
CPWL_NoteItemAccess* CPWL_NoteItem::Access::GetSubItems(KL_INT32 index) {
  CPWL_NoteItem* reply = item_->contents_ ? item_->contents_->GetSubItems(index) : nullptr;
  return reply ? reply->GetAccess() : nullptr;
}
void CPWL_NoteItem::Access::DeleteSubItem(CPWL_NoteItemAccess* item) {
  item_->KillFocus();
  if (CPWL_NoteNotify* notify = item_->GetNoteNotify()) notify->OnItemDelete(item);
  if (item_->contents_) item_->contents_->DeleteSubItem(item);
}
void CPWL_NoteItem::Access::SetFocus() { item_->SetEditFocus(false); }
void CPWL_NoteItem::Access::SetEditSel(KL_INT32 start, KL_INT32 end) {
  if (CPWL_Edit* edit = GetEdit()) edit->SetSel(start, end);
}
void CPWL_NoteItem::Access::GetEditSel(KL_INT32& start, KL_INT32& end) {
  start = end = 0;
  if (CPWL_Edit* edit = GetEdit()) edit->GetSel(start, end);
}
CPWL_NoteItemAccess* CPWL_NoteItem::Access::GetParentItem() {
  CPWL_Wnd* contents = item_->GetParentWindow();
  CPWL_NoteItem* parent = PWL_ToNoteItem(contents ? contents->GetParentWindow() : nullptr);
  return parent ? parent->GetAccess() : nullptr;
}
void* CPWL_NoteItem::Access::GetPrivateData() { return item_->private_data_; }
CKL_WideString CPWL_NoteItem::Access::GetAuthorName() { return item_->GetAuthorName(); }
CPWL_Color CPWL_NoteItem::Access::GetBkColor() { return item_->GetBackgroundColor(); }
CKL_WideString CPWL_NoteItem::Access::GetContents() {
  return item_->contents_ ? item_->contents_->GetText() : CKL_WideString();
}
SYSTEMTIME CPWL_NoteItem::Access::GetDateTime() { return item_->date_time_; }
CKL_WideString CPWL_NoteItem::Access::GetSubjectName() { return item_->GetSubjectName(); }
CPWL_Edit* CPWL_NoteItem::Access::GetEdit() {
  return item_->contents_ ? item_->contents_->GetEdit() : nullptr;
}
