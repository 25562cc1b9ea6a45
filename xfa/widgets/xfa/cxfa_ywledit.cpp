#include "xfa/widgets/xfa/cxfa_ywledit.h"

#include <algorithm>

#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/edit/ckl_texteditpage.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

CXFA_YWLEdit::CXFA_YWLEdit() : CYWL_Edit(CYWL_WidgetProperties(), nullptr) {
  properties_->styles = 0;
  properties_->styles_ex = 0;
}

CXFA_YWLEdit::CXFA_YWLEdit(const CYWL_WidgetProperties& properties, CYWL_Widget* outer)
    : CYWL_Edit(properties, outer) {}

CXFA_YWLEdit::~CXFA_YWLEdit() = default;

// Undo history.

void CXFA_YWLEdit::AddUndoRecord(const KL_BYTE* record, KL_INT32 size) {
  KL_INT32 last = static_cast<KL_INT32>(records_.size()) - 1;
  if (undo_pos_ == last) {
    if (static_cast<KL_INT32>(records_.size()) >= kRecordLimit) {
      records_.erase(records_.begin());
      --undo_pos_;
    }
  } else {
    // New input after undoing discards what could have been redone.
    records_.erase(records_.begin() + (undo_pos_ + 1), records_.end());
  }
  records_.emplace_back(record, record + (size > 0 ? size : 0));
  undo_pos_ = static_cast<KL_INT32>(records_.size()) - 1;
  if (owner_) owner_->OnAddDoRecord(this);
}

void CXFA_YWLEdit::ClearUndoRecords() {
  records_.clear();
  undo_pos_ = -1;
}

KL_INT32 CXFA_YWLEdit::Undo() {
  if (!CanUndo()) return 0;
  // A copy: the engine's undo may report records of its own.
  std::vector<KL_BYTE> record = records_[undo_pos_];
  --undo_pos_;
  return Undo(record);
}

KL_INT32 CXFA_YWLEdit::Redo() {
  if (!CanRedo()) return 0;
  ++undo_pos_;
  std::vector<KL_BYTE> record = records_[undo_pos_];
  return Redo(record);
}

// Edit-menu operations.

bool CXFA_YWLEdit::CanCut() { return !IsReadOnly() && engine_ && engine_->CountSelections() > 0; }

KL_INT32 CXFA_YWLEdit::CopySelection(CKL_WideString& text, bool keep) {
  if (!engine_ || engine_->CountSelections() < 1) return 0;
  text = CKL_WideString();
  for (KL_INT32 i = 0; i < engine_->CountSelections(); ++i) {
    KL_INT32 start = 0;
    KL_INT32 count = engine_->GetSelection(i, start);
    CKL_WideString piece;
    engine_->GetText(piece, start, count);
    text += piece;
  }
  if (!keep) engine_->Delete(engine_->GetCaretPos(), false);
  return 1;
}

KL_INT32 CXFA_YWLEdit::Paste(const CKL_WideString& text) {
  if (!engine_) return 0;
  KL_INT32 result =
      engine_->Insert(engine_->GetCaretPos(), static_cast<const char16_t*>(text), text.GetLength());
  if (result < 0) {
    NotifyInsertError(result);
    return 0;
  }
  return 1;
}

KL_INT32 CXFA_YWLEdit::SelectAll() {
  if (!engine_) return 0;
  engine_->ClearSelections();
  engine_->AddSelection(0, engine_->GetTextLength());
  return 1;
}

KL_INT32 CXFA_YWLEdit::DeleteSelection() {
  if (!engine_ || engine_->CountSelections() < 1) return 0;
  engine_->Delete(engine_->GetCaretPos(), false);
  return 1;
}

void CXFA_YWLEdit::NotifyInsertError(KL_INT32 code) {
  if (code == KL_TEXTEDIT_FULL && owner_) owner_->OnTextFull(this);
}

// The engine's sink.

void CXFA_YWLEdit::OnTextChanged(CKL_TextEditEngine* engine, const KL_TextEditChange& change) {
  CYWL_EditImpl::OnTextChanged(engine, change);
  if (!owner_) return;
  CKL_WideString text;
  if (change.kind == KL_TEXTEDIT_CHANGE_INSERT)
    text = change.inserted;
  else if (change.kind == KL_TEXTEDIT_CHANGE_DELETE)
    text = change.deleted;
  owner_->OnTextChanged(NotifiedWidget(), text);
  if (UpdateVScrollBar()) RepaintWithBar(true);
}

void CXFA_YWLEdit::OnAddUndoRecord(CKL_TextEditEngine*, const KL_BYTE* record, KL_INT32 size) {
  AddUndoRecord(record, size);
}

bool CXFA_YWLEdit::OnValidate(CKL_TextEditEngine*, const CKL_WideString& text) {
  return owner_ && owner_->OnValidate(NotifiedWidget(), text);
}

// Layout and the outside bar.

void CXFA_YWLEdit::XFALayout() {
  auto* width_cap = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_SCROLLBAR_WIDTH));
  if (!width_cap) return;
  scrollbar_width_ = *width_cap;
  client_rect_ = GetClientRect();
  engine_rect_ = client_rect_;
  if (!GetOuter() && owner_) {
    CXFA_YWLMargin m;
    owner_->GetUIMargin(m);
    engine_rect_.left += m.left;
    engine_rect_.top += m.top;
    engine_rect_.width -= m.left + m.right;
    engine_rect_.height -= m.top + m.bottom;
  }
  if (vscroll_) {
    const CKL_RectF& r = properties_->rect;
    vscroll_->SetWidgetRect({r.width + 3, 0, scrollbar_width_, r.height});
  }
}

KL_INT32 CXFA_YWLEdit::Update() {
  if (IsLocked()) return -1;
  if (!properties_->theme) properties_->theme = ResolveThemeProvider();
  XFALayout();
  if (YWL_RectIsEmpty(client_rect_)) return -1;
  if (engine_) {
    UpdateEditParams();
    UpdateVAlignment();
  }
  return 0;
}

bool CXFA_YWLEdit::IsShowVScrollBar() {
  if (!IsFocused() || !(properties_->styles & YWL_STYLE_VSCROLL) || !IsMultiLine()) return false;
  if (!engine_ || engine_->CountPages() < 1) return false;
  CKL_TextEditPage* page = engine_->GetPage(0);
  return page && page->GetContentBox().height > engine_rect_.height + 1;
}

bool CXFA_YWLEdit::UpdateVScrollBar() {
  if (IsShowVScrollBar()) {
    if (!vscroll_) {
      CYWL_WidgetProperties props;
      props.styles = 2;
      props.styles_ex = YWL_SCROLLBAR_VERTICAL;
      props.states = YWL_STATE_INVISIBLE;
      props.theme = properties_->theme;
      props.parent = this;
      vscroll_ = new CYWL_ScrollBar(props, this);
      vscroll_->Initialize();
      XFALayout();
    }
    KL_FLOAT content = engine_->GetPage(0)->GetContentBox().height;
    KL_FLOAT max = std::max(content - engine_rect_.height, 0.0f);
    KL_FLOAT bar_height = vscroll_->GetProperties()->rect.height;
    KL_FLOAT pos = std::clamp(v_offset_, 0.0f, max);
    vscroll_->LockUpdate();
    vscroll_->SetRange(0, max);
    vscroll_->SetPos(pos);
    vscroll_->SetTrackPos(pos);
    vscroll_->SetPageSize(bar_height * 0.9f);
    vscroll_->SetStepSize(bar_height * 0.1f);
    vscroll_->SetStates(YWL_STATE_DISABLED, false);
    vscroll_->SetStates(YWL_STATE_INVISIBLE, false);
    vscroll_->UnlockUpdate();
    vscroll_->Update();
    vscroll_shown_ = true;
  } else if (vscroll_ && vscroll_->IsVisible()) {
    vscroll_->SetStates(YWL_STATE_INVISIBLE, true);
    vscroll_shown_ = false;
  } else {
    vscroll_shown_ = false;
  }
  return vscroll_ != nullptr;
}

void CXFA_YWLEdit::RepaintWithBar(bool with_bar) {
  CKL_RectF rect = {0, 0, properties_->rect.width, properties_->rect.height};
  if (with_bar && vscroll_)
    rect = YWL_RectUnion(rect, YWL_RectInflate(vscroll_->GetProperties()->rect, 2, 2));
  Repaint(rect);
}

KL_INT32 CXFA_YWLEdit::GetWidgetRect(CKL_RectF& rect, bool autosize) {
  KL_INT32 result = CYWL_EditImpl::GetWidgetRect(rect, autosize);
  if (!autosize && IsShowVScrollBar()) rect.width += scrollbar_width_ + 3;
  return result;
}

KL_INT32 CXFA_YWLEdit::HitTest(KL_FLOAT x, KL_FLOAT y) {
  if (IsShowVScrollBar() && vscroll_ && YWL_RectContains(vscroll_->GetProperties()->rect, x, y))
    return YWL_HIT_VSCROLL;
  if (YWL_RectContains(client_rect_, x, y)) return YWL_HIT_EDIT;
  return YWL_HIT_NONE;
}

KL_INT32 CXFA_YWLEdit::ShowCaret(bool show, const CKL_RectF* rect) {
  CKL_RectF moved;
  if (show && rect) {
    moved = *rect;
    for (CYWL_Widget* w = this; w; w = w->GetOuter()) {
      moved.left += w->GetProperties()->rect.left;
      moved.top += w->GetProperties()->rect.top;
    }
  }
  XFA_ShowYWLCaret(GetOutermost(), show, show && rect ? &moved : nullptr);
  return 0;
}

// Messages.

void CXFA_YWLEdit::OnXFAFocusChange(bool gained) {
  bool cleared = false;
  if (gained) {
    properties_->states |= YWL_STATE_FOCUSED;
    if (!engine_ || !engine_->GetParams().event_sink) UpdateEditParams();
    UpdateVAlignment();
    UpdateCaret();
  } else {
    properties_->states &= ~YWL_STATE_FOCUSED;
    if (engine_) {
      cleared = engine_->CountSelections() > 0;
      engine_->ClearSelections();
      ShowCaret(false, nullptr);
      engine_->SetCaretPos(0, true);
      UpdateOffset();
    }
    ClearUndoRecords();
  }
  bool bar = UpdateVScrollBar();
  RepaintWithBar(bar || cleared);
}

void CXFA_YWLEdit::OnXFAChar(CYWL_MsgKey* key) {
  if (!engine_ || IsReadOnly()) return;
  char16_t c = static_cast<char16_t>(key->key_code);
  KL_INT32 result = KL_TEXTEDIT_OK;
  switch (c) {
    case 8:
      result = engine_->Delete(engine_->GetCaretPos(), true);
      break;
    case 10:
    case 27:
      return;
    case 13:
      if (!(properties_->styles_ex & YWL_EDIT_WANTRETURN)) return;
      c = 0x000A;
      result = engine_->Insert(engine_->GetCaretPos(), &c, 1);
      break;
    default:
      result = engine_->Insert(engine_->GetCaretPos(), &c, 1);
      break;
  }
  if (result < 0) NotifyInsertError(result);
}

KL_INT32 CXFA_YWLEdit::ProcessMessage(CYWL_Note* message) {
  if (!message) return -100;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGSETFOCUS:
      if (message->dest == this)
        OnXFAFocusChange(true);
      else if (message->source == this)
        OnXFAFocusChange(false);
      return 1;
    case YWL_CLASSID_MSGKEY: {
      auto* key = static_cast<CYWL_MsgKey*>(message);
      if (key->command == YWL_KEY_CHAR) {
        OnXFAChar(key);
        return 1;
      }
      break;
    }
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      if (mouse->command == YWL_MOUSE_RBUTTONDOWN) return 1;
      if ((mouse->command == YWL_MOUSE_MOVE || mouse->command == YWL_MOUSE_LEAVE) &&
          vscroll_shown_ && vscroll_ && (vscroll_->GetStates() & YWL_SCROLLBAR_HOVERED)) {
        CYWL_MsgMouse leave;
        leave.command = YWL_MOUSE_LEAVE;
        leave.dest = vscroll_;
        vscroll_->ProcessMessage(&leave);
      }
      break;
    }
    default:
      break;
  }
  return CYWL_EditImpl::ProcessMessage(message);
}

// Drawing.

std::vector<KL_FLOAT> CXFA_YWLEdit::CombLineXs() const {
  std::vector<KL_FLOAT> xs;
  if (!(properties_->styles_ex & YWL_EDIT_COMB)) return xs;
  KL_INT32 n = std::max(limit_, 1);
  KL_FLOAT cell = engine_rect_.width / n;
  for (KL_INT32 k = 1; k < n; ++k) xs.push_back(engine_rect_.left + 1 + k * cell);
  return xs;
}

KL_INT32 CXFA_YWLEdit::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!graphics || !IsVisible() || YWL_RectIsEmpty(client_rect_)) return -1;
  graphics->SaveGraphState();
  if (matrix) graphics->ConcatMatrix(matrix);
  if (theme) {
    const CKL_Matrix* full = graphics->GetMatrix();
    DrawContent(graphics, theme, full ? full : matrix);
  }
  std::vector<KL_FLOAT> xs = CombLineXs();
  if (!xs.empty()) {
    CXFA_YWLBorderData border;
    if (!owner_ || !owner_->GetBorder(border, this)) border = CXFA_YWLBorderData();
    CKL_Path path;
    path.Create();
    for (KL_FLOAT x : xs) {
      path.MoveTo(x, engine_rect_.top);
      path.LineTo(x, engine_rect_.top + engine_rect_.height);
    }
    CKL_Color color(border.color);
    graphics->SetStrokeColor(&color);
    graphics->SetLineWidth(border.thickness, false);
    graphics->StrokePath(&path);
  }
  graphics->RestoreGraphState();
  if (vscroll_ && vscroll_->IsVisible()) {
    CKL_Matrix m;
    m.Translate(vscroll_->GetProperties()->rect.left, vscroll_->GetProperties()->rect.top);
    if (matrix) m.Concat(*matrix);
    vscroll_->DrawWidget(graphics, &m);
  }
  return 0;
}
