#include "widgets/cpwl_edit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_xmlelement.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "widgets/cpwl_caret.h"
#include "widgets/cpwl_fillerhooks.h"
#include "widgets/cpwl_fontprovider.h"
#include "widgets/cpwl_scrollbar.h"
#include "widgets/cpwl_systemhandle.h"
#include "widgets/pwl_appstream.h"
#include "widgets/pwl_drawing.h"
#include "widgets/pwl_edittext.h"

namespace edit_detail {

constexpr KL_WORD kKeyEnd = 0x23;
constexpr KL_WORD kKeyHome = 0x24;
constexpr KL_WORD kKeyLeft = 0x25;
constexpr KL_WORD kKeyUp = 0x26;
constexpr KL_WORD kKeyRight = 0x27;
constexpr KL_WORD kKeyDown = 0x28;
constexpr KL_WORD kKeyInsert = 0x2D;
constexpr KL_WORD kKeyDelete = 0x2E;
// The scroll bar strip beside an edit, as wide as the base reserves.
constexpr KL_FLOAT kScrollBarWidth = 12.0f;
constexpr KL_FLOAT kEpsilon = 0.0001f;

bool IsEditKey(KL_WORD key) {
  switch (key) {
    case kKeyEnd:
    case kKeyHome:
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown:
    case kKeyInsert:
    case kKeyDelete:
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
    case 'a':
    case 'c':
    case 'v':
    case 'x':
    case 'z':
      return true;
    default:
      return false;
  }
}

bool IsLatinWordChar(KL_WORD c) {
  return c == 0x27 || c == 0x2D || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0x2AF);
}

bool Contains(const CKL_FloatRect& rect, const CKL_PointF& point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.bottom &&
         point.y <= rect.top;
}

}  // namespace edit_detail

// --- Engine notifications ----------------------------------------------------------

void CPWL_EditBaseNotify::SetScrollInfoY(KL_FLOAT layout_bottom, KL_FLOAT layout_top,
                                         KL_FLOAT content_bottom, KL_FLOAT content_top,
                                         KL_FLOAT small_step, KL_FLOAT big_step) {
  CPWL_ScrollInfo info;
  info.content_min = content_bottom;
  info.content_max = content_top;
  info.plate_width = layout_top - layout_bottom;
  info.small_step = small_step;
  info.big_step = big_step;
  edit_->OnNotify(edit_, PWL_NOTIFY_SETSCROLLINFO, 1, reinterpret_cast<KL_INTPTR>(&info));
  const KL_FLOAT overflow = (content_top - content_bottom) - info.plate_width;
  edit_->SetScrollBarShown(overflow >= edit_detail::kEpsilon);
}

void CPWL_EditBaseNotify::SetScrollPosY(KL_FLOAT y) {
  edit_->OnNotify(edit_, PWL_NOTIFY_SETSCROLLPOS, 1, reinterpret_cast<KL_INTPTR>(&y));
}

void CPWL_EditBaseNotify::SetCaret(bool visible, const CKL_PointF& head, const CKL_PointF& foot,
                                   const CPWL_TextPosition&) {
  CPWL_CaretInfo info{visible, head, foot};
  edit_->OnNotify(edit_, PWL_NOTIFY_SETCARET, reinterpret_cast<KL_INTPTR>(&info), 0);
}

void CPWL_EditBaseNotify::ContentChange(const CKL_FloatRect& rect) {
  if (edit_->IsValid() && edit_->GetEditEventSink())
    edit_->GetEditEventSink()->ContentRectChanged(rect);
}

void CPWL_EditBaseNotify::InvalidateRect(const CKL_FloatRect& rect) {
  edit_->InvalidateRect(&rect);
}

// --- Edit base ---------------------------------------------------------------------

CPWL_EditBase::CPWL_EditBase() : engine_(PWL_NewEditEngine()) {}

CPWL_EditBase::~CPWL_EditBase() { PWL_DeleteEditEngine(engine_); }

void CPWL_EditBase::OnCreate(CPWL_CreateParam& param) { param.cursor_kind = PWL_CURSOR_IBEAM; }

void CPWL_EditBase::CreateChildren(const CPWL_CreateParam& param) {
  if (IsReadOnly() || caret_) return;
  CPWL_CreateParam caret_param = param;
  caret_param.rect = CKL_FloatRect();
  caret_param.parent = this;
  caret_param.style = PWL_STYLE_CHILD | PWL_STYLE_NOREFRESHCLIP;
  caret_param.border_style = 0;
  caret_param.border_width = 0;
  caret_ = new CPWL_Caret();
  caret_->Create(caret_param);
}

void CPWL_EditBase::OnCreated() {
  SetFontSize(GetCreateParam().font_size);
  if (!engine_) return;
  engine_->SetFontProvider(GetFontProvider());
  engine_->SetNotify(&notify_);
  engine_->Initialize();
}

void CPWL_EditBase::LayoutChildren() {
  if (engine_) engine_->SetLayoutRect(GetClientRect(), true);
}

KL_FLOAT CPWL_EditBase::GetFontSize() const { return engine_ ? engine_->GetFontSize() : 0; }

void CPWL_EditBase::SetFontSize(KL_FLOAT size) {
  if (engine_) engine_->SetFontSize(size, true);
}

bool CPWL_EditBase::IsModified() const { return engine_ && engine_->IsModified(); }

void CPWL_EditBase::SetCursor() {
  CPWL_SystemHandle* host = GetSystemHandle();
  if (!host || !IsValid()) return;
  const CKL_Matrix matrix = GetWidgetToDeviceMatrix();
  KL_FLOAT x0 = 0, y0 = 1, x1 = 1, y1 = 1;
  matrix.TransformPoint(x0, y0);
  matrix.TransformPoint(x1, y1);
  host->SetCursor(y0 == y1 ? PWL_CURSOR_IBEAM : PWL_CURSOR_VIBEAM);
}

void CPWL_EditBase::OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) {
  CPWL_Wnd::OnNotify(child, message, w, l);
  switch (message) {
    case PWL_NOTIFY_SETSCROLLINFO:
    case PWL_NOTIFY_SETSCROLLPOS:
      if (w == 1) {
        if (CPWL_ScrollBar* bar = GetVScrollBar()) bar->OnNotify(child, message, 1, l);
      }
      break;
    case PWL_NOTIFY_SCROLLWINDOW:
      if (w == 1 && engine_ && l) {
        const KL_FLOAT y = *reinterpret_cast<const KL_FLOAT*>(l);
        engine_->SetScrollPos(CKL_PointF{engine_->GetScrollPos().x, y});
      }
      break;
    case PWL_NOTIFY_SETCARET:
      if (w) {
        const CPWL_CaretInfo* info = reinterpret_cast<const CPWL_CaretInfo*>(w);
        UpdateCaret(info->visible, info->head, info->foot);
      }
      break;
    default:
      break;
  }
}

void CPWL_EditBase::UpdateCaret(bool visible, CKL_PointF head, CKL_PointF foot) {
  if (!caret_) return;
  if (!IsFocused() || (engine_ && engine_->IsSelected())) visible = false;
  // Keeps the caret inside the box at the end of right-aligned text.
  if (HasFlag(PWL_EDIT_RIGHT)) {
    head.x -= 1.0f;
    foot.x -= 1.0f;
  }
  caret_->SetCaret(visible, head, foot);
}

void CPWL_EditBase::ComputeCaretPoints(CKL_PointF& head, CKL_PointF& foot) {
  CPWL_EditIterator* iterator = engine_ ? engine_->GetIterator() : nullptr;
  if (!iterator) return;
  iterator->MoveToIndex(engine_->GetCaret());
  CPWL_WordInfo word;
  CPWL_LineInfo line;
  if (iterator->ReadWord(word)) {
    const KL_FLOAT x = word.position.x + word.width;
    head = CKL_PointF{x, word.position.y + word.ascent};
    foot = CKL_PointF{x, word.position.y + word.descent};
  } else if (iterator->ReadLine(line)) {
    head = CKL_PointF{line.position.x, line.position.y + line.ascent};
    foot = CKL_PointF{line.position.x, line.position.y + line.descent};
  }
}

void CPWL_EditBase::RefreshCaret(bool visible) {
  CKL_PointF head, foot;
  if (visible) ComputeCaretPoints(head, foot);
  notify_.SetCaret(visible, head, foot, CPWL_TextPosition());
}

void CPWL_EditBase::GetCaretDevicePoint(KL_INT32& x, KL_INT32& y) {
  CKL_PointF head, foot;
  ComputeCaretPoints(head, foot);
  ToDevicePoint(head, x, y);
}

CPDF_Font* CPWL_EditBase::GetFontAtCaret() {
  CPWL_EditIterator* iterator = engine_ ? engine_->GetIterator() : nullptr;
  CPWL_FontProvider* fonts = engine_ ? engine_->GetFontProvider() : nullptr;
  if (!iterator || !fonts) return nullptr;
  iterator->MoveToIndex(engine_->GetCaret());
  KL_INT32 index = 0;
  CPWL_WordInfo word;
  CPWL_SectionInfo section;
  if (iterator->ReadWord(word))
    index = word.font_index;
  else if (HasFlag(PWL_EDIT_RICHTEXT) && iterator->ReadSection(section))
    index = section.char_props.font_index;
  return fonts->FontAt(index);
}

KL_FLOAT CPWL_EditBase::GetFontSizeAtCaret() {
  CPWL_EditIterator* iterator = engine_ ? engine_->GetIterator() : nullptr;
  if (!iterator) return GetFontSize();
  iterator->MoveToIndex(engine_->GetCaret());
  CPWL_WordInfo word;
  CPWL_SectionInfo section;
  if (iterator->ReadWord(word)) return word.font_size;
  if (HasFlag(PWL_EDIT_RICHTEXT) && iterator->ReadSection(section))
    return section.char_props.font_size;
  return GetFontSize();
}

bool CPWL_EditBase::OnKeyDown(KL_WORD key_code) {
  using namespace edit_detail;
  if (mouse_down_) return true;
  CPWL_Wnd::OnKeyDown(key_code);
  const bool shift = IsShiftKeyDown();
  const bool ctrl = IsCtrlKeyDown();
  if (!IsEditKey(key_code)) return !ctrl;
  if (!engine_) return true;
  switch (key_code) {
    case kKeyDelete:
      if (engine_->IsSelected()) {
        if (shift)
          CutToClipboard();
        else
          Clear();
      } else {
        Delete();
      }
      break;
    case kKeyInsert:
      if (shift) PasteFromClipboard();
      break;
    case kKeyLeft:
      engine_->MoveLeft(shift, ctrl);
      break;
    case kKeyRight:
      engine_->MoveRight(shift, ctrl);
      break;
    case kKeyHome:
      engine_->MoveHome(shift, ctrl);
      break;
    case kKeyEnd:
      engine_->MoveEnd(shift, ctrl);
      break;
    case kKeyUp:
      engine_->MoveUp(shift, false);
      break;
    case kKeyDown:
      engine_->MoveDown(shift, false);
      break;
    default:
      break;
  }
  return true;
}

bool CPWL_EditBase::OnChar(KL_WORD character) {
  if (mouse_down_) return true;
  CPWL_Wnd::OnChar(character);
  if (character == 10 || character == 27) return false;
  const bool ctrl = IsCtrlKeyDown();
  const bool alt = IsAltKeyDown();
  if (ctrl && !alt) {
    switch (character) {
      case 1:
        SelectAll();
        return true;
      case 3:
        CopyToClipboard();
        return true;
      case 22:
        PasteFromClipboard();
        return true;
      case 24:
        CutToClipboard();
        return true;
      case 26:
        if (IsShiftKeyDown())
          Redo();
        else
          Undo();
        return true;
      default:
        if (character < 32) return false;
    }
  }
  if (IsReadOnly() || !engine_) return true;
  if (engine_->IsSelected() && character == 8) character = 0;
  Clear();
  if (character == 0) return true;
  if (character == 8) {
    Backspace();
  } else if (character == 13) {
    InsertBreak();
  } else {
    CPWL_SystemHandle* host = GetSystemHandle();
    if (host && host->IsInsertKeyToggled()) Delete();
    InsertChar(character, GetInputCharset());
  }
  return true;
}

bool CPWL_EditBase::OnLButtonDown(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonDown(point);
  if (!HitTestClient(point)) return true;
  if (mouse_down_) InvalidateRect(nullptr);
  mouse_down_ = 1;
  SetCapture();
  if (engine_) engine_->OnMouseDown(point, IsShiftKeyDown(), IsCtrlKeyDown());
  return true;
}

bool CPWL_EditBase::OnMouseMove(const CKL_PointF& point) {
  CPWL_Wnd::OnMouseMove(point);
  if (mouse_down_ && engine_) engine_->OnMouseMove(point, false, false);
  return true;
}

bool CPWL_EditBase::OnLButtonUp(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonUp(point);
  if (mouse_down_) {
    if (HitTestClient(point) && !IsFocused()) SetFocus();
    ReleaseCapture();
    mouse_down_ = 0;
  }
  return true;
}

void CPWL_EditBase::SetText(const CKL_WideString& text) {
  if (engine_) engine_->SetText(text, 1, nullptr, nullptr);
}

CKL_WideString CPWL_EditBase::GetText() { return engine_ ? engine_->GetText() : CKL_WideString(); }

void CPWL_EditBase::InsertChar(KL_WORD character, KL_INT32 charset) {
  if (engine_ && !IsReadOnly()) engine_->InsertChar(character, charset, nullptr);
}
void CPWL_EditBase::InsertBreak() {
  if (engine_ && !IsReadOnly()) engine_->InsertBreak(nullptr, nullptr);
}
void CPWL_EditBase::InsertText(const CKL_WideString& text) {
  if (engine_ && !IsReadOnly()) engine_->InsertText(text, 1, nullptr, nullptr);
}
void CPWL_EditBase::Clear() {
  if (engine_ && !IsReadOnly()) engine_->Clear();
}
void CPWL_EditBase::Delete() {
  if (engine_ && !IsReadOnly()) engine_->Delete();
}
void CPWL_EditBase::Backspace() {
  if (engine_ && !IsReadOnly()) engine_->Backspace();
}
bool CPWL_EditBase::CanUndo() const { return !IsReadOnly() && engine_ && engine_->CanUndo(); }
bool CPWL_EditBase::CanRedo() const { return !IsReadOnly() && engine_ && engine_->CanRedo(); }
void CPWL_EditBase::Undo() {
  if (CanUndo()) engine_->Undo();
}
void CPWL_EditBase::Redo() {
  if (CanRedo()) engine_->Redo();
}
void CPWL_EditBase::SetSel(KL_INT32 start, KL_INT32 end) {
  if (engine_) engine_->SetSel(start, end);
}
void CPWL_EditBase::GetSel(KL_INT32& start, KL_INT32& end) const {
  start = end = -1;
  if (engine_) engine_->GetSel(start, end);
}
void CPWL_EditBase::SelectAll() {
  if (engine_) engine_->SelectAll();
}
KL_INT32 CPWL_EditBase::GetCaretIndex() const { return engine_ ? engine_->GetCaret() : -1; }
void CPWL_EditBase::SetCaretIndex(KL_INT32 index) {
  if (engine_) engine_->SetCaret(index);
}
KL_INT32 CPWL_EditBase::GetWordCount() const { return engine_ ? engine_->GetWordCount() : 0; }
CKL_FloatRect CPWL_EditBase::GetContentRect() const {
  return engine_ ? engine_->GetContentRect() : CKL_FloatRect();
}
void CPWL_EditBase::SetScrollPos(const CKL_PointF& point) {
  if (engine_) engine_->SetScrollPos(point);
}
CKL_PointF CPWL_EditBase::GetScrollPos() const {
  return engine_ ? engine_->GetScrollPos() : CKL_PointF{0, 0};
}
void CPWL_EditBase::EnableRefresh(bool enable) {
  if (engine_) engine_->EnableRefresh(enable);
}

// --- Operation relay ---------------------------------------------------------------

void CPWL_EditOperationRelay::RefreshWords(const CPWL_TextPosition& caret,
                                           const CPWL_TextPosition& old_caret) {
  if (!edit_->HasFlag(PWL_EDIT_SPELLCHECK) || !edit_->GetEngine()) return;
  const CPWL_TextRange a = edit_->LatinWordRange(old_caret);
  const CPWL_TextRange b = edit_->LatinWordRange(caret);
  CPWL_TextRange united;
  united.begin = a.begin < b.begin ? a.begin : b.begin;
  united.end = a.end > b.end ? a.end : b.end;
  edit_->GetEngine()->RefreshRange(united);
}

#define PWL_RELAY_OPERATION(Name)                                                           \
  void CPWL_EditOperationRelay::Name(const CPWL_TextPosition& caret,                        \
                                     const CPWL_TextPosition& old_caret) {                  \
    RefreshWords(caret, old_caret);                                                         \
    if (CPWL_EditEventSink* sink = edit_->GetEditEventSink()) sink->Name(caret, old_caret); \
  }
PWL_RELAY_OPERATION(OnInsertChar)
PWL_RELAY_OPERATION(OnInsertBreak)
PWL_RELAY_OPERATION(OnBackspace)
PWL_RELAY_OPERATION(OnDelete)
PWL_RELAY_OPERATION(OnClear)
PWL_RELAY_OPERATION(OnInsertText)
#undef PWL_RELAY_OPERATION

void CPWL_EditOperationRelay::OnAddUndo(CPWL_EditUndoItem*) {
  if (CPWL_EditEventSink* sink = edit_->GetEditEventSink()) sink->OnAddUndo(edit_);
}

// --- Edit --------------------------------------------------------------------------

void CPWL_Edit::OnCreated() {
  CPWL_EditBase::OnCreated();
  if (CPWL_ScrollBar* bar = GetVScrollBar()) {
    bar->RemoveFlag(PWL_STYLE_AUTOTRANSPARENT);
    bar->SetTransparency(255);
  }
  ApplyStyleBits();
  old_window_rect_ = GetWindowRect();
  if (engine_) {
    engine_->SetOperationNotify(&operation_notify_);
    engine_->EnableOperationNotify(true);
  }
}

void CPWL_Edit::ApplyStyleBits() {
  if (!engine_) return;
  // Right wins over centre over left, and bottom over centre over top.
  KL_INT32 horizontal = 0;
  if (HasFlag(PWL_EDIT_RIGHT))
    horizontal = 2;
  else if (HasFlag(PWL_EDIT_HCENTER))
    horizontal = 1;
  KL_INT32 vertical = 0;
  if (HasFlag(PWL_EDIT_BOTTOM))
    vertical = 2;
  else if (HasFlag(PWL_EDIT_VCENTER))
    vertical = 1;
  engine_->SetAlignment(horizontal, false);
  engine_->SetVerticalAlignment(vertical, false);
  if (HasFlag(PWL_EDIT_PASSWORD)) engine_->SetPasswordChar('*', false);
  engine_->SetMultiLine(HasFlag(PWL_EDIT_MULTILINE), false);
  engine_->SetAutoWrap(HasFlag(PWL_EDIT_AUTOWRAP), false);
  engine_->SetAutoFontSize(HasFlag(PWL_STYLE_AUTOFONTSIZE), false);
  engine_->EnableScroll(HasFlag(PWL_EDIT_AUTOSCROLL), false);
  engine_->EnableUndo(HasFlag(PWL_EDIT_UNDO));
  if (HasFlag(PWL_EDIT_OVERFLOW)) {
    SetClipRect(CKL_FloatRect());
    engine_->EnableOverflow(true, false);
  } else if (caret_) {
    caret_->SetClipRect(GetClientRect());
  }
  if (HasFlag(PWL_EDIT_SPELLCHECK)) spell_checker_ = GetCreateParam().spell_check;
}

CKL_FloatRect CPWL_Edit::GetClientRect() const {
  const KL_FLOAT inset = static_cast<KL_FLOAT>(GetBorderWidth() + GetInnerBorderWidth());
  const CKL_FloatRect window = GetWindowRect();
  CKL_FloatRect client = PWL_DeflateRect(window, inset);
  const CPWL_ScrollBar* bar = GetVScrollBar();
  if (bar && bar->IsVisible()) client.right -= edit_detail::kScrollBarWidth;
  return client;
}

void CPWL_Edit::LayoutChildren() {
  if (CPWL_ScrollBar* bar = GetVScrollBar()) {
    bar->Move(
        CKL_FloatRect(old_window_rect_.right, old_window_rect_.right + edit_detail::kScrollBarWidth,
                      old_window_rect_.bottom, old_window_rect_.top),
        true, false);
  }
  if (caret_ && !HasFlag(PWL_EDIT_OVERFLOW)) caret_->SetClipRect(GetClientRect());
  CPWL_EditBase::LayoutChildren();
}

void CPWL_Edit::SetScrollBarShown(bool show) {
  CPWL_ScrollBar* bar = GetVScrollBar();
  if (!bar || bar->IsVisible() == show) return;
  if (show) {
    bar->SetVisible(true);
    old_window_rect_ = GetWindowRect();
    CKL_FloatRect wide = old_window_rect_;
    wide.right += edit_detail::kScrollBarWidth;
    Move(wide, true, true);
  } else {
    bar->SetVisible(false);
    Move(old_window_rect_, true, true);
  }
}

bool CPWL_Edit::HitTestWindow(const CKL_PointF& point) const {
  if (!HasFlag(PWL_EDIT_OVERFLOW)) return CPWL_Wnd::HitTestWindow(point);
  if (!IsValid() || !IsVisible()) return false;
  const CKL_FloatRect w = GetWindowRect();
  const CKL_FloatRect c = GetContentRect();
  const CKL_FloatRect both(std::fmin(w.left, c.left), std::fmax(w.right, c.right),
                           std::fmin(w.bottom, c.bottom), std::fmax(w.top, c.top));
  return edit_detail::Contains(both, point);
}

bool CPWL_Edit::OnLButtonDown(const CKL_PointF& point) {
  if (!HasFlag(PWL_EDIT_OVERFLOW)) return CPWL_EditBase::OnLButtonDown(point);
  // Overflowing text takes the press anywhere.
  CPWL_Wnd::OnLButtonDown(point);
  if (mouse_down_) InvalidateRect(nullptr);
  mouse_down_ = 1;
  SetCapture();
  if (engine_) engine_->OnMouseDown(point, IsShiftKeyDown(), IsCtrlKeyDown());
  return true;
}

bool CPWL_Edit::OnLButtonDblClk(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonDblClk(point);
  if (HasFlag(PWL_EDIT_OVERFLOW) || HitTestClient(point)) SelectAll();
  return true;
}

bool CPWL_Edit::OnMouseWheel(KL_INT16 delta, const CKL_PointF&) {
  if (!HasFlag(PWL_EDIT_MULTILINE) || !engine_) return false;
  const CKL_PointF before = GetScrollPos();
  CKL_PointF p = before;
  if (delta > 0)
    p.y += GetFontSize();
  else
    p.y -= GetFontSize();
  SetScrollPos(p);
  const CKL_PointF after = GetScrollPos();
  return after.x != before.x || after.y != before.y;
}

void CPWL_Edit::OnSetFocus() {
  RefreshCaret(true);
  if (CPWL_FocusHandler* handler = GetFocusHandler()) handler->OnSetFocus(this);
  focused_ = 1;
}

void CPWL_Edit::OnKillFocus() {
  SetScrollBarShown(false);
  if (engine_) {
    engine_->ClearUndo();
    engine_->SelectNone();
  }
  UpdateCaret(false, CKL_PointF{0, 0}, CKL_PointF{0, 0});
  input_charset_ = 0;
  if (CPWL_FocusHandler* handler = GetFocusHandler()) handler->OnKillFocus(this);
  focused_ = 0;
}

bool CPWL_Edit::OnKeyDown(KL_WORD key_code) {
  if (mouse_down_) return true;
  if (!hooks_) return CPWL_EditBase::OnKeyDown(key_code);
  const bool is_delete = key_code == edit_detail::kKeyDelete;
  if (is_delete) {
    KL_INT32 start = 0, end = 0;
    GetSel(start, end);
    if (start == end) end = start + 1;
    CKL_WideString change, change_ex;
    bool rc = true, exit = false;
    hooks_->BeforeChange(true, GetAttachedData(), key_code, change, change_ex, start, end, true, rc,
                         exit);
    if (!rc || exit) return false;
  }
  const bool result = CPWL_EditBase::OnKeyDown(key_code);
  if (is_delete) {
    bool exit = false;
    hooks_->AfterChange(true, GetAttachedData(), exit);
    if (exit) return false;
  }
  return result;
}

bool CPWL_Edit::OnChar(KL_WORD character) {
  if (mouse_down_) return true;
  if (!hooks_) return CPWL_EditBase::OnChar(character);
  const bool ctrl = IsCtrlKeyDown();
  if (!ctrl) {
    KL_INT32 start = 0, end = 0;
    GetSel(start, end);
    KL_INT32 key_code = 0;
    CKL_WideString change, change_ex;
    if (character == 8) {
      key_code = 8;
      if (start == end) start = end - 1;
    } else if (character == 13) {
      key_code = 13;
    } else {
      const char16_t one[2] = {static_cast<char16_t>(character), 0};
      change = CKL_WideString(one, 1);
    }
    bool rc = true, exit = false;
    hooks_->BeforeChange(true, GetAttachedData(), key_code, change, change_ex, start, end, true, rc,
                         exit);
    if (!rc) return true;
    if (exit) return false;
  }
  const bool result = CPWL_EditBase::OnChar(character);
  if (ctrl) return result;
  bool exit = false;
  hooks_->AfterChange(true, GetAttachedData(), exit);
  return exit ? false : result;
}

void CPWL_Edit::CopyToClipboard() {
  CPWL_SystemHandle* host = GetSystemHandle();
  if (!CanCopy() || !host) return;
  host->SetClipboardText(GetAttachedHWnd(), engine_->GetSelectedText());
}

void CPWL_Edit::CutToClipboard() {
  CPWL_SystemHandle* host = GetSystemHandle();
  if (!CanCut() || !host) return;
  host->SetClipboardText(GetAttachedHWnd(), engine_->GetSelectedText());
  engine_->Clear();
}

void CPWL_Edit::PasteFromClipboard() {
  if (!CanPaste()) return;
  CKL_WideString text = GetSystemHandle()->GetClipboardText(GetAttachedHWnd());
  if (hooks_) {
    KL_INT32 start = 0, end = 0;
    GetSel(start, end);
    CKL_WideString change_ex;
    bool rc = true, exit = false;
    hooks_->BeforeChange(true, GetAttachedData(), 0, text, change_ex, start, end, true, rc, exit);
    if (!rc || exit) return;
  }
  if (!text.IsEmpty()) {
    Clear();
    InsertText(text);
  }
  if (hooks_) {
    bool exit = false;
    hooks_->AfterChange(true, GetAttachedData(), exit);
  }
}

void CPWL_Edit::SetText(const CKL_WideString& text) {
  if (!engine_) return;
  if (!HasFlag(PWL_EDIT_RICHTEXT)) {
    engine_->SetText(text, 1, nullptr, nullptr);
    return;
  }
  // The parser reads UTF-8; a narrower code page would lose characters.
  const CKL_ByteString bytes = text.UTF8Encode();
  std::unique_ptr<CKL_XMLElement> root(
      CKL_XMLElement::Parse(static_cast<const char*>(bytes), bytes.GetLength()));
  if (!root) {
    engine_->SetText(text, 1, nullptr, nullptr);
    return;
  }
  CKL_WideString result;
  bool first = true;
  for (KL_INT32 i = 0; i < root->CountChildren(); ++i) {
    const CKL_XMLElement* element = root->GetElement(i);
    if (!element || !element->GetTagName().EqualNoCase("p")) continue;
    if (!first) result += static_cast<char16_t>(0x0D);
    first = false;
    result += element->GetContent(0);
  }
  engine_->SetText(result, 1, nullptr, nullptr);
}

void CPWL_Edit::SetHorizontalAlignment(KL_INT32 align, bool paint) {
  if (engine_) engine_->SetAlignment(align, paint);
  switch (align) {
    case 0:
      RemoveFlag(PWL_EDIT_RIGHT | PWL_EDIT_HCENTER);
      AddFlag(PWL_EDIT_LEFT);
      break;
    case 1:
      RemoveFlag(PWL_EDIT_RIGHT | PWL_EDIT_LEFT);
      AddFlag(PWL_EDIT_HCENTER);
      break;
    case 2:
      RemoveFlag(PWL_EDIT_HCENTER | PWL_EDIT_LEFT);
      AddFlag(PWL_EDIT_RIGHT);
      break;
    default:
      break;
  }
}

void CPWL_Edit::SetVerticalAlignment(KL_INT32 align, bool paint) {
  if (engine_) engine_->SetVerticalAlignment(align, paint);
  switch (align) {
    case 0:
      RemoveFlag(PWL_EDIT_BOTTOM | PWL_EDIT_VCENTER);
      AddFlag(PWL_EDIT_TOP);
      break;
    case 1:
      RemoveFlag(PWL_EDIT_BOTTOM | PWL_EDIT_TOP);
      AddFlag(PWL_EDIT_VCENTER);
      break;
    case 2:
      RemoveFlag(PWL_EDIT_VCENTER | PWL_EDIT_TOP);
      AddFlag(PWL_EDIT_BOTTOM);
      break;
    default:
      break;
  }
}

void CPWL_Edit::SetHorzScale(KL_INT32 percent, bool paint) {
  if (engine_) engine_->SetHorzScale(percent, paint);
}
void CPWL_Edit::SetCharSpace(KL_FLOAT space, bool paint) {
  if (engine_) engine_->SetCharSpace(space, paint);
}
void CPWL_Edit::SetLineSpacing(KL_FLOAT spacing, bool paint) {
  if (engine_) engine_->SetLineSpacing(spacing, paint);
}
void CPWL_Edit::SetMaxLength(KL_INT32 count) {
  if (engine_) engine_->SetMaxLength(count, true);
}
bool CPWL_Edit::IsFull() { return engine_ && engine_->IsFull(); }

void CPWL_Edit::SetCombCells(KL_INT32 count) {
  if (!engine_ || !HasFlag(PWL_EDIT_COMB) || count <= 0) return;
  engine_->SetCombCells(count, true);
  engine_->EnableOverflow(true, true);
  CPWL_FontProvider* fonts = GetFontProvider();
  if (!HasFlag(PWL_STYLE_AUTOFONTSIZE) || !fonts) return;
  const KL_FLOAT size = PWL_FitCombFontSize(fonts->FontAt(0), GetClientRect(), count);
  if (size > 0) {
    engine_->SetAutoFontSize(false, true);
    engine_->SetFontSize(size, true);
  }
}

void CPWL_Edit::ReplaceSelection(const CKL_WideString& text) {
  if (!engine_) return;
  engine_->Clear();
  engine_->InsertText(text, 1, nullptr, nullptr);
}

void CPWL_Edit::SetSpellCheckEnabled(bool enable) {
  if (enable)
    AddFlag(PWL_EDIT_SPELLCHECK);
  else
    RemoveFlag(PWL_EDIT_SPELLCHECK);
}

bool CPWL_Edit::CanSelectAll() const {
  if (!engine_) return false;
  const CPWL_TextRange whole = engine_->GetWholeRange();
  const CPWL_TextRange selected = engine_->GetSelectedRange();
  return whole.begin != selected.begin || whole.end != selected.end;
}
bool CPWL_Edit::CanClear() const { return !IsReadOnly() && engine_ && engine_->IsSelected(); }
bool CPWL_Edit::CanCopy() const {
  return !HasFlag(PWL_EDIT_PASSWORD) && !HasFlag(PWL_EDIT_NOCOPY) && engine_ &&
         engine_->IsSelected();
}
bool CPWL_Edit::CanCut() const { return CanCopy() && !IsReadOnly(); }
bool CPWL_Edit::CanPaste() const {
  CPWL_SystemHandle* host = GetSystemHandle();
  return !IsReadOnly() && host && !host->GetClipboardText(GetAttachedHWnd()).IsEmpty();
}

CPWL_TextRange CPWL_Edit::GetSelectedRange() const {
  CPWL_TextRange range;
  if (!engine_ || !engine_->IsSelected()) return range;
  KL_INT32 start = 0, end = 0;
  engine_->GetSel(start, end);
  return CPWL_TextRange(engine_->IndexToPosition(start), engine_->IndexToPosition(end));
}

CPWL_TextRange CPWL_Edit::LatinWordRange(const CPWL_TextPosition& position) const {
  CPWL_TextRange range(position, position);
  CPWL_EditIterator* iterator = engine_ ? engine_->GetIterator() : nullptr;
  if (!iterator) return range;
  // The character of a position is the one just before it.
  iterator->MoveTo(position);
  CPWL_WordInfo word;
  while (iterator->ReadWord(word) && edit_detail::IsLatinWordChar(word.character)) {
    range.begin = iterator->GetPosition();
    if (!iterator->BackWord()) break;
    range.begin = iterator->GetPosition();
  }
  iterator->MoveTo(position);
  while (iterator->StepWord()) {
    if (!iterator->ReadWord(word) || !edit_detail::IsLatinWordChar(word.character)) break;
    range.end = iterator->GetPosition();
  }
  range.Normalize();
  return range;
}

CKL_ByteString CPWL_Edit::GetTextAppearance(const CKL_PointF& offset) {
  if (!engine_) return CKL_ByteString();
  // A password edit's text is written as the characters it shows: the
  // password itself would be readable in the page.
  const KL_WORD password_char = HasFlag(PWL_EDIT_PASSWORD) ? engine_->GetPasswordChar() : 0;
  // Comb cells and character spacing place every character on its own, as
  // the drawing does; one continuous run would crowd them at the start.
  const bool continuous = engine_->GetCombCells() == 0 && !(engine_->GetCharSpace() > 0);
  const CKL_ByteString text =
      PWL_GetEditAppStream(engine_, offset, nullptr, continuous, password_char);
  if (text.IsEmpty()) return CKL_ByteString();
  CKL_ByteString result = "BT\n";
  result += PWL_GetColorAppStream(GetTextColor(), true);
  result += text;
  result += "ET\n";
  return result;
}

namespace edit_comb_detail {

// No device is wider than this many pixels; it bounds the dividers a comb of
// any cell count (MaxLen can be near 2^31) may ask for.
constexpr KL_INT64 kMaxDividers = KL_INT64{1} << 20;

// Dividers denser than the device's pixels fill the field as one bar, so at
// most one is drawn per device pixel of the field's width, each at the place
// of a real divider. False when there is nothing to draw or no memory.
bool BuildCombDividers(const CKL_FloatRect& client, KL_INT32 cells,
                       const CKL_Matrix* user_to_device, CKL_PathData* path) {
  const double width = static_cast<double>(client.right) - client.left;
  const double unit = user_to_device ? user_to_device->GetXUnit() : 1.0;
  const double pixels = std::ceil(std::fabs(width * unit));
  const KL_INT64 dividers = KL_INT64{cells} - 1;
  KL_INT64 shown = dividers;
  if (pixels < static_cast<double>(shown)) shown = static_cast<KL_INT64>(pixels);
  shown = std::min(shown, kMaxDividers);
  if (shown <= 0 || !path->SetPointCount(static_cast<KL_INT32>(2 * shown))) return false;
  for (KL_INT64 j = 1; j <= shown; ++j) {
    const double i =
        shown == dividers
            ? static_cast<double>(j)
            : std::floor(static_cast<double>(j) * cells / static_cast<double>(shown + 1));
    const auto x = static_cast<KL_FLOAT>(client.left + i * width / cells);
    const auto point = static_cast<KL_INT32>(2 * (j - 1));
    path->SetPoint(point, x, client.bottom, KL_PT_MOVETO);
    path->SetPoint(point + 1, x, client.top, KL_PT_LINETO);
  }
  return true;
}

}  // namespace edit_comb_detail

void CPWL_Edit::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  CPWL_Wnd::DrawOwn(device, user_to_device);
  if (!engine_) return;
  const CKL_FloatRect client = GetClientRect();
  const KL_INT32 cells = engine_->GetCombCells();
  const KL_INT32 style = GetBorderStyle();
  CKL_PathData path;
  if (cells > 1 && (style == 0 || style == 1) &&
      edit_comb_detail::BuildCombDividers(client, cells, user_to_device, &path)) {
    CKL_GraphStateData state;
    state.line_width_ = static_cast<KL_FLOAT>(GetBorderWidth());
    if (style == 1) {
      const CPWL_Dash dash = GetBorderDash();
      state.SetDashCount(2);
      state.dash_array_[0] = static_cast<KL_FLOAT>(dash.dash);
      state.dash_array_[1] = static_cast<KL_FLOAT>(dash.gap);
      state.dash_phase_ = static_cast<KL_FLOAT>(dash.phase);
    }
    // Separators are opaque whatever the widget's transparency.
    device->DrawPath(&path, user_to_device, &state, 0, PWL_ColorToARGB(GetBorderColor(), 255), 1);
  }
  const bool overflow = HasFlag(PWL_EDIT_OVERFLOW);
  const CPWL_TextRange visible = engine_->GetVisibleRange();
  const CKL_FloatRect clip = overflow ? CKL_FloatRect() : client;
  const CPWL_TextRange* range = overflow ? nullptr : &visible;
  const CKL_PointF offset{0, 0};
  PWL_DrawEditText(device, user_to_device, engine_,
                   PWL_ColorToARGB(GetTextColor(), GetTransparency()),
                   PWL_ColorToARGB(GetTextStrokeColor(), GetTransparency()), &clip, &offset, range);
  if (HasFlag(PWL_EDIT_SPELLCHECK))
    PWL_DrawSpellCheckErrors(device, user_to_device, engine_, clip, offset, range, spell_checker_,
                             &spell_cache_);
}

// --- Context menu ------------------------------------------------------------------

namespace edit_detail {

constexpr KL_INT32 kMenuUndo = 32751;
constexpr KL_INT32 kMenuRedo = 32752;
constexpr KL_INT32 kMenuCut = 32753;
constexpr KL_INT32 kMenuCopy = 32754;
constexpr KL_INT32 kMenuPaste = 32755;
constexpr KL_INT32 kMenuDelete = 32756;
constexpr KL_INT32 kMenuSelectAll = 32757;
constexpr KL_INT32 kMenuFirstSuggestion = 32758;
constexpr KL_INT32 kMaxSuggestions = 5;

const char16_t* const kMenuTexts[] = {u"&Undo",  u"&Redo",   u"Cu&t",       u"&Copy",
                                      u"&Paste", u"&Delete", u"&Select All"};

}  // namespace edit_detail

CPWL_TextRange CPWL_Edit::LatinWordRangeAtPoint(const CKL_PointF& point) const {
  if (!engine_) return CPWL_TextRange();
  return LatinWordRange(engine_->SearchPosition(point));
}

CKL_PointF CPWL_Edit::GetWordEndPoint(const CPWL_TextPosition& position) const {
  CPWL_EditIterator* iterator = engine_ ? engine_->GetIterator() : nullptr;
  if (!iterator) return CKL_PointF();
  iterator->MoveTo(position);
  CPWL_WordInfo word;
  if (!iterator->ReadWord(word)) return CKL_PointF();
  return CKL_PointF{word.position.x + word.width, word.position.y + word.descent};
}

bool CPWL_Edit::OnRButtonUp(const CKL_PointF& point) {
  using namespace edit_detail;
  if (mouse_down_) return false;
  CPWL_Wnd::OnRButtonUp(point);
  if (!HasFlag(PWL_EDIT_OVERFLOW) && !HitTestClient(point)) return true;
  CPWL_SystemHandle* host = GetSystemHandle();
  if (!host || !engine_) return false;
  SetFocus();
  const CPWL_TextRange word_range = LatinWordRangeAtPoint(point);
  const CKL_WideString word = engine_->GetTextInRange(word_range);
  PWL_MenuHandle menu = host->CreatePopupMenu();
  if (!menu) return false;
  CKL_PointF popup = point;

  std::vector<CKL_ByteString> suggestions;
  if (!IsReadOnly() && HasFlag(PWL_EDIT_SPELLCHECK) && !word.IsEmpty() && spell_checker_) {
    const CKL_ByteString bytes = CKL_ByteString::FromUnicode(word);
    if (!spell_checker_->CheckWord(bytes)) {
      spell_checker_->GetSuggestions(bytes, suggestions);
      if (suggestions.size() > kMaxSuggestions) suggestions.resize(kMaxSuggestions);
      for (size_t k = 0; k < suggestions.size(); ++k) {
        host->AppendMenuItem(menu, kMenuFirstSuggestion + static_cast<KL_INT32>(k),
                             CKL_WideString::FromUTF8(suggestions[k], suggestions[k].GetLength()));
      }
      if (!suggestions.empty()) host->AppendMenuItem(menu, 0, CKL_WideString());
      popup = GetWordEndPoint(word_range.end);
    }
  }

  CPWL_Provider* provider = GetProvider();
  auto caption = [&](KL_INT32 index) {
    return provider ? provider->LoadMenuItemText(this, index) : CKL_WideString(kMenuTexts[index]);
  };
  if (HasFlag(PWL_EDIT_UNDO)) {
    host->AppendMenuItem(menu, kMenuUndo, caption(0));
    host->AppendMenuItem(menu, kMenuRedo, caption(1));
    host->AppendMenuItem(menu, 0, CKL_WideString());
    const bool can_undo = provider ? provider->CanUndo(engine_) : engine_->CanUndo();
    const bool can_redo = provider ? provider->CanRedo(engine_) : engine_->CanRedo();
    if (!can_undo) host->EnableMenuItem(menu, kMenuUndo, false);
    if (!can_redo) host->EnableMenuItem(menu, kMenuRedo, false);
  }
  host->AppendMenuItem(menu, kMenuCut, caption(2));
  host->AppendMenuItem(menu, kMenuCopy, caption(3));
  host->AppendMenuItem(menu, kMenuPaste, caption(4));
  host->AppendMenuItem(menu, kMenuDelete, caption(5));
  if (host->GetClipboardText(GetAttachedHWnd()).IsEmpty())
    host->EnableMenuItem(menu, kMenuPaste, false);
  if (!engine_->IsSelected()) {
    for (KL_INT32 id : {kMenuCut, kMenuCopy, kMenuDelete}) host->EnableMenuItem(menu, id, false);
  }
  if (IsReadOnly()) {
    for (KL_INT32 id : {kMenuCut, kMenuDelete, kMenuPaste}) host->EnableMenuItem(menu, id, false);
  }
  if (HasFlag(PWL_EDIT_PASSWORD) || HasFlag(PWL_EDIT_NOCOPY)) {
    host->EnableMenuItem(menu, kMenuCut, false);
    host->EnableMenuItem(menu, kMenuCopy, false);
  }
  host->AppendMenuItem(menu, 0, CKL_WideString());
  host->AppendMenuItem(menu, kMenuSelectAll, caption(6));
  if (GetWordCount() == 0) host->EnableMenuItem(menu, kMenuSelectAll, false);

  KL_INT32 x = 0, y = 0;
  ToDevicePoint(popup, x, y);
  host->ClientToScreen(GetAttachedHWnd(), x, y);
  host->SetCursor(PWL_CURSOR_ARROW);
  const KL_INT32 command = host->TrackPopupMenu(menu, x, y, GetAttachedHWnd());
  switch (command) {
    case kMenuUndo:
      if (provider)
        provider->Undo(engine_);
      else
        Undo();
      break;
    case kMenuRedo:
      if (provider)
        provider->Redo(engine_);
      else
        Redo();
      break;
    case kMenuCut:
      CutToClipboard();
      break;
    case kMenuCopy:
      CopyToClipboard();
      break;
    case kMenuPaste:
      PasteFromClipboard();
      break;
    case kMenuDelete:
      Clear();
      break;
    case kMenuSelectAll:
      SelectAll();
      break;
    default: {
      const KL_INT32 k = command - kMenuFirstSuggestion;
      if (k >= 0 && k < static_cast<KL_INT32>(suggestions.size())) {
        SetSel(engine_->PositionToIndex(word_range.begin),
               engine_->PositionToIndex(word_range.end));
        ReplaceSelection(CKL_WideString::FromUTF8(suggestions[k], suggestions[k].GetLength()));
      }
      break;
    }
  }
  host->DestroyMenu(menu);
  return true;
}
