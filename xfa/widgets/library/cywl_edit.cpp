#include "xfa/widgets/library/cywl_edit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/edit/ckl_texteditpage.h"
#include "xfa/foundation/graphics/ckl_deviceadapter.h"
#include "xfa/foundation/graphics/ckl_visualrenderer.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

namespace {

XFA_ShowYWLCaretHook g_caret_hook = nullptr;

// Right/bottom exclusive containment of a whole rectangle.
bool EditRectInside(const CKL_RectF& inner, const CKL_RectF& outer) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

struct EditAdapterDeleter {
  void operator()(CKL_DeviceAdapter* adapter) const { adapter->Release(); }
};
struct EditRendererDeleter {
  void operator()(CKL_VisualRenderer* renderer) const { renderer->Release(); }
};

}  // namespace

void XFA_SetShowYWLCaretHook(XFA_ShowYWLCaretHook hook) { g_caret_hook = hook; }

void XFA_ShowYWLCaret(CYWL_Widget* top_level, bool show, const CKL_RectF* rect) {
  if (g_caret_hook) g_caret_hook(top_level, show, rect);
}

CYWL_EditImpl::~CYWL_EditImpl() {
  if (engine_) engine_->Release();
  if (hscroll_) hscroll_->Release();
  if (vscroll_) vscroll_->Release();
}

KL_INT32 CYWL_EditImpl::GetClassName(CKL_WideString& out) const {
  out = u"YWL_EDIT";
  return 0;
}

KL_INT32 CYWL_EditImpl::Initialize() {
  if (CYWL_Widget::Initialize() < 0) return -1;
  RegisterEventTarget();
  return 0;
}

KL_INT32 CYWL_EditImpl::Finalize() {
  if (vscroll_) vscroll_->Finalize();
  if (hscroll_) hscroll_->Finalize();
  UnregisterEventTarget();
  return CYWL_Widget::Finalize();
}

KL_INT32 CYWL_EditImpl::SetThemeProvider(IYWL_ThemeProvider* theme) {
  if (!theme) return -1;
  if (vscroll_) vscroll_->SetThemeProvider(theme);
  if (hscroll_) hscroll_->SetThemeProvider(theme);
  properties_->theme = theme;
  return 0;
}

bool CYWL_EditImpl::EnsureEngine() {
  if (!engine_) engine_ = KL_CreateTextEditEngine();
  return engine_ != nullptr;
}

// Text operations.

KL_INT32 CYWL_EditImpl::SetText(const CKL_WideString& text) {
  if (!EnsureEngine()) return -1;
  engine_->SetText(text);
  return 0;
}

KL_INT32 CYWL_EditImpl::GetTextLength() { return engine_ ? engine_->GetTextLength() : -1; }

KL_INT32 CYWL_EditImpl::GetText(CKL_WideString& text, KL_INT32 start, KL_INT32 count) {
  if (!engine_) return -1;
  engine_->GetText(text, start, count);
  return 0;
}

KL_INT32 CYWL_EditImpl::ClearText() {
  if (!engine_) return 0;
  engine_->ClearText();
  return 0;
}

KL_INT32 CYWL_EditImpl::GetCaretPos() { return engine_ ? engine_->GetCaretPos() : -1; }

KL_INT32 CYWL_EditImpl::SetCaretPos(KL_INT32 pos, bool before) {
  if (!engine_) return -1;
  engine_->SetCaretPos(pos, before);
  return 0;
}

KL_INT32 CYWL_EditImpl::AddSelRange(KL_INT32 start, KL_INT32 count) {
  if (!engine_) return 0;
  engine_->AddSelection(start, count);
  return 0;
}

KL_INT32 CYWL_EditImpl::CountSelRanges() { return engine_ ? engine_->CountSelections() : 0; }

KL_INT32 CYWL_EditImpl::GetSelRange(KL_INT32 index, KL_INT32& start) {
  if (!engine_) return -1;
  return engine_->GetSelection(index, start);
}

KL_INT32 CYWL_EditImpl::ClearSelections() {
  if (engine_) engine_->ClearSelections();
  return 0;
}

KL_INT32 CYWL_EditImpl::SetLimit(KL_INT32 limit) {
  limit_ = limit;
  if (engine_) engine_->SetTextLimit(limit);
  return 0;
}

KL_INT32 CYWL_EditImpl::SetAliasChar(char16_t alias) {
  if (!engine_) return -1;
  engine_->SetMaskChar(alias);
  return 0;
}

KL_INT32 CYWL_EditImpl::SetFormatBlock(const CKL_WideString&) { return 0; }

KL_INT32 CYWL_EditImpl::Insert(KL_INT32 pos, const char16_t* text, KL_INT32 length) {
  if (IsReadOnly()) return -1;
  if (!engine_) return 0;
  engine_->Insert(pos, text, length);
  return 0;
}

KL_INT32 CYWL_EditImpl::DeleteSelections() {
  if (!engine_ || engine_->CountSelections() < 1) return 0;
  // With ranges selected the engine's delete takes exactly them, as one
  // change with its undo record.
  engine_->Delete(engine_->GetCaretPos(), false);
  return 0;
}

KL_INT32 CYWL_EditImpl::DeleteRange(KL_INT32 start, KL_INT32 count) {
  if (!engine_) return 0;
  engine_->Remove(start, count);
  return 0;
}

KL_INT32 CYWL_EditImpl::ReplaceSelections(const CKL_WideString& text) {
  if (!engine_) return 0;
  std::vector<std::pair<KL_INT32, KL_INT32>> ranges;
  for (KL_INT32 i = 0; i < engine_->CountSelections(); ++i) {
    KL_INT32 start = 0;
    KL_INT32 count = engine_->GetSelection(i, start);
    ranges.push_back({start, count});
  }
  std::sort(ranges.begin(), ranges.end());
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
    engine_->Replace(it->first, it->second, text);
  return 0;
}

KL_INT32 CYWL_EditImpl::Replace(KL_INT32 start, KL_INT32 count, const CKL_WideString& text) {
  if (!engine_) return 0;
  engine_->Replace(start, count, text);
  return 0;
}

KL_INT32 CYWL_EditImpl::DoClipboard(KL_INT32 command) {
  if (command != 2 || !engine_ || engine_->CountSelections() < 1) return 0;
  KL_INT32 start = 0;
  KL_INT32 count = engine_->GetSelection(0, start);
  if (count > 0) engine_->Remove(start, count);
  return 0;
}

KL_INT32 CYWL_EditImpl::Redo(const std::vector<KL_BYTE>& record) {
  if (!engine_) return 0;
  return engine_->Redo(record.data(), static_cast<KL_INT32>(record.size())) ? 1 : 0;
}

KL_INT32 CYWL_EditImpl::Undo(const std::vector<KL_BYTE>& record) {
  if (!engine_) return 0;
  return engine_->Undo(record.data(), static_cast<KL_INT32>(record.size())) ? 1 : 0;
}

CKL_FindContext* CYWL_EditImpl::StartFind(const CKL_WideString& text, KL_INT32 start,
                                          KL_UINT32 flags) {
  return engine_ ? engine_->BeginFind(text, start, flags) : nullptr;
}

KL_INT32 CYWL_EditImpl::FindNext(CKL_FindContext* handle) {
  return engine_ && handle ? engine_->FindNext(handle) : -1;
}

KL_INT32 CYWL_EditImpl::EndFind(CKL_FindContext* handle) {
  if (engine_ && handle) engine_->EndFind(handle);
  return 0;
}

KL_INT32 CYWL_EditImpl::SetTabWidth(KL_INT32, KL_FLOAT width, bool equidistant) {
  if (!engine_) return 0;
  KL_TextEditParams params = engine_->GetParams();
  params.tab_width = width;
  params.tab_mode = equidistant ? 1 : 0;
  engine_->SetParams(params);
  return 0;
}

KL_INT32 CYWL_EditImpl::ShowCaret(bool show, const CKL_RectF* rect) {
  CYWL_Widget* top = FindTopLevel();
  if (!top) return 0;
  CKL_RectF moved;
  if (show && rect) {
    moved = *rect;
    TransformTo(top, moved.left, moved.top);
  }
  XFA_ShowYWLCaret(top, show, show && rect ? &moved : nullptr);
  return 0;
}

// Layout and parameters.

CYWL_ScrollBar* CYWL_EditImpl::MakeBar(bool vertical) {
  CYWL_WidgetProperties props;
  props.styles = 2;
  props.styles_ex = vertical ? YWL_SCROLLBAR_VERTICAL : 0;
  props.states = YWL_STATE_INVISIBLE | YWL_STATE_DISABLED;
  props.theme = properties_->theme;
  props.parent = this;
  auto* bar = new CYWL_ScrollBar(props, this);
  bar->Initialize();
  return bar;
}

void CYWL_EditImpl::Layout() {
  client_rect_ = GetClientRect();
  engine_rect_ = client_rect_;
  auto* width_cap = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_SCROLLBAR_WIDTH));
  if (!width_cap) return;
  KL_FLOAT bw = *width_cap;
  bool multi = IsMultiLine();
  hscroll_shown_ = (properties_->styles & YWL_STYLE_HSCROLL) && multi;
  vscroll_shown_ = (properties_->styles & YWL_STYLE_VSCROLL) && multi;
  const CKL_RectF& c = client_rect_;
  if (vscroll_shown_) {
    if (!vscroll_) vscroll_ = MakeBar(true);
    vscroll_->SetWidgetRect(
        {c.left + c.width - bw, c.top, bw, c.height - (hscroll_shown_ ? bw : 0)});
    vscroll_->SetStates(YWL_STATE_INVISIBLE, false);
    engine_rect_.width -= bw;
  } else if (vscroll_) {
    vscroll_->SetStates(YWL_STATE_INVISIBLE, true);
  }
  if (hscroll_shown_) {
    if (!hscroll_) hscroll_ = MakeBar(false);
    hscroll_->SetWidgetRect(
        {c.left, c.top + c.height - bw, c.width - (vscroll_shown_ ? bw : 0), bw});
    hscroll_->SetStates(YWL_STATE_INVISIBLE, false);
    engine_rect_.height -= bw;
  } else if (hscroll_) {
    hscroll_->SetStates(YWL_STATE_INVISIBLE, true);
  }
  if (vscroll_shown_) vscroll_->Update();
  if (hscroll_shown_) hscroll_->Update();
}

void CYWL_EditImpl::UpdateEditParams() {
  if (!EnsureEngine()) return;
  KL_UINT32 ex = properties_->styles_ex;
  KL_UINT32 styles = properties_->styles;
  KL_TextEditParams params;
  params.plate_width = engine_rect_.width;
  params.plate_height = engine_rect_.height;
  if ((styles & YWL_STYLE_VSCROLL) || (ex & YWL_EDIT_AUTOVSCROLL)) params.plate_height = 65535;

  KL_UINT32 layout = 0;
  if (ex & YWL_EDIT_VERTICAL) layout |= KL_TEXTEDIT_LAYOUT_VERTICAL;
  if (ex & YWL_EDIT_VERTICALCHARS) layout |= KL_TEXTEDIT_LAYOUT_VERTICALCHARS;
  if (ex & YWL_EDIT_REVERSELINE) layout |= KL_TEXTEDIT_LAYOUT_REVERSELINE;
  if (styles & YWL_STYLE_RTLREADING) layout |= KL_TEXTEDIT_LAYOUT_RTLREADING;
  if (ex & YWL_EDIT_COMB) layout |= KL_TEXTEDIT_LAYOUT_COMB;
  if (ex & YWL_EDIT_EXPANDTAB) layout |= KL_TEXTEDIT_LAYOUT_EXPANDTAB;
  if (ex & YWL_EDIT_ARABICSHAPES) layout |= KL_TEXTEDIT_LAYOUT_ARABICSHAPES;
  params.layout_styles = layout;

  KL_UINT32 align = 0;
  if (ex & YWL_EDIT_HALIGN_CENTER)
    align |= KL_TEXTEDIT_ALIGN_CENTER;
  else if (ex & YWL_EDIT_HALIGN_RIGHT)
    align |= KL_TEXTEDIT_ALIGN_RIGHT;
  if (ex & YWL_EDIT_JUSTIFIED)
    align |= KL_TEXTEDIT_ALIGN_JUSTIFIED;
  else if (ex & YWL_EDIT_DISTRIBUTED)
    align |= KL_TEXTEDIT_ALIGN_DISTRIBUTED;
  else
    align |= 0x8;
  params.alignment = align;

  bool multi = ex & YWL_EDIT_MULTILINE;
  KL_UINT32 mode = 0;
  if (multi) {
    mode |= KL_TEXTEDIT_STYLE_MULTILINE;
    if (!(styles & YWL_STYLE_HSCROLL) && !(ex & YWL_EDIT_AUTOHSCROLL))
      mode |= KL_TEXTEDIT_STYLE_AUTOWRAP | KL_TEXTEDIT_STYLE_LIMITWIDTH;
    if (!(styles & YWL_STYLE_VSCROLL) && !(ex & YWL_EDIT_AUTOVSCROLL))
      mode |= KL_TEXTEDIT_STYLE_LIMITHEIGHT;
  } else if (!(ex & YWL_EDIT_AUTOHSCROLL)) {
    mode |= KL_TEXTEDIT_STYLE_LIMITWIDTH;
  }
  if (ex & YWL_EDIT_READONLY) mode |= 0x4;
  if (ex & YWL_EDIT_NUMBER) mode |= KL_TEXTEDIT_STYLE_VALIDATE;
  if (ex & YWL_EDIT_PASSWORD) mode |= KL_TEXTEDIT_STYLE_PASSWORD;
  params.edit_styles = mode;

  // Each capacity answer lives only until the next question: copy at once.
  auto* font = static_cast<CKL_TextFont*>(GetCapacity(YWL_CAPACITY_FONT));
  if (!font) return;
  auto* size = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_FONT_SIZE));
  if (!size) return;
  KL_FLOAT font_size = *size;
  auto* color = static_cast<KL_UINT32*>(GetCapacity(YWL_CAPACITY_TEXT_COLOR));
  if (!color) return;
  KL_UINT32 text_color = *color;
  auto* line = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_LINE_HEIGHT));
  if (!line) return;
  KL_FLOAT line_height = *line;

  params.font = font;
  params.font_size = font_size;
  font_size_ = font_size;
  params.text_color = text_color;
  params.line_spacing = line_height;
  // A line height of 0 or less would divide by nothing: one line per page.
  KL_INT32 lines = 1;
  if (line_height > 0)
    lines = std::max<KL_INT32>(1, static_cast<KL_INT32>(params.plate_height / line_height));
  params.lines_per_page = lines;
  params.tab_width = font_size;
  params.tab_mode = 1;
  params.default_char = 0;
  params.paragraph_char = 0x000A;
  params.char_rotation = 0;
  params.keep_line_end_style = 0;
  params.char_spacing = 0;
  params.horizontal_scale = 100;
  params.event_sink = this;
  engine_->SetParams(params);
  if (limit_ >= 0) engine_->SetTextLimit(limit_);

  if (engine_->GetTextLength() <= 0) engine_->SetText(CKL_WideString());
  CKL_TextEditPage* page = engine_->CountPages() > 0 ? engine_->GetPage(0) : nullptr;
  if (page) page->Unload();
  engine_->BeginLayout();
  engine_->LayoutStep(nullptr);
  engine_->FinishLayout();
  page = engine_->CountPages() > 0 ? engine_->GetPage(0) : nullptr;
  if (page) page->Load();
}

void CYWL_EditImpl::UpdateVAlignment() {
  valign_offset_ = 0;
  if (!engine_ || engine_->CountPages() < 1) return;
  CKL_TextEditPage* page = engine_->GetPage(0);
  if (!page) return;
  KL_FLOAT gap = engine_rect_.height - page->GetContentBox().height;
  KL_UINT32 ex = properties_->styles_ex;
  if (ex & YWL_EDIT_VALIGN_CENTER)
    valign_offset_ = gap / 2;
  else if (ex & YWL_EDIT_VALIGN_BOTTOM)
    valign_offset_ = gap;
  if (valign_offset_ < 0) valign_offset_ = 0;
}

bool CYWL_EditImpl::UpdateOffset() {
  if (!engine_) return false;
  CKL_RectF caret;
  engine_->GetCaretBox(caret);
  caret.left -= h_offset_;
  caret.top -= v_offset_;
  CKL_RectF view = {0, 0, engine_rect_.width, engine_rect_.height};
  if (EditRectInside(caret, view)) {
    CKL_TextEditPage* page = engine_->CountPages() > 0 ? engine_->GetPage(0) : nullptr;
    if (page) {
      const CKL_RectF& content = page->GetContentBox();
      KL_FLOAT right_gap = engine_rect_.width - (content.left + content.width - h_offset_);
      if (right_gap > 0 && h_offset_ > 0) h_offset_ = std::max(0.0f, h_offset_ - right_gap);
      KL_FLOAT bottom_gap = engine_rect_.height - (content.top + content.height - v_offset_);
      if (bottom_gap > 0 && v_offset_ > 0) v_offset_ = std::max(0.0f, v_offset_ - bottom_gap);
    }
    return false;
  }
  KL_FLOAT right = caret.left + caret.width;
  if (right > engine_rect_.width)
    h_offset_ += right - engine_rect_.width;
  else if (caret.left < 0)
    h_offset_ += caret.left;
  KL_FLOAT bottom = caret.top + caret.height;
  if (bottom > engine_rect_.height)
    v_offset_ += bottom - engine_rect_.height;
  else if (caret.top < 0)
    v_offset_ += caret.top;
  // Scrolling to a caret taller than the view would only jitter.
  if (font_size_ > engine_rect_.height) v_offset_ = 0;
  h_offset_ = std::max(0.0f, h_offset_);
  v_offset_ = std::max(0.0f, v_offset_);
  return true;
}

void CYWL_EditImpl::UpdateCaret() {
  if (!engine_) return;
  CKL_RectF caret;
  engine_->GetCaretBox(caret);
  caret.left += engine_rect_.left - h_offset_;
  caret.top += engine_rect_.top - v_offset_ + valign_offset_;
  CKL_RectF clipped = YWL_RectIntersect(caret, engine_rect_);
  ShowCaret(IsFocused() && !YWL_RectIsEmpty(clipped), &clipped);
}

CYWL_ScrollBar* CYWL_EditImpl::UpdateScroll() {
  if (!engine_ || engine_->CountPages() < 1) return nullptr;
  CKL_TextEditPage* page = engine_->GetPage(0);
  if (!page) return nullptr;
  const CKL_RectF& content = page->GetContentBox();
  CYWL_ScrollBar* touched = nullptr;
  auto arrange = [&](CYWL_ScrollBar* bar, KL_FLOAT bar_length, KL_FLOAT content_length,
                     KL_FLOAT view_length, KL_FLOAT& offset) {
    if (bar_length >= content_length) {
      if (bar->GetStates() & YWL_STATE_DISABLED) return;
      bar->LockUpdate();
      bar->SetRange(0, -1);
      bar->SetStates(YWL_STATE_DISABLED, true);
      bar->UnlockUpdate();
      bar->Update();
      touched = bar;
      return;
    }
    KL_FLOAT max = content_length - view_length;
    bar->LockUpdate();
    bar->SetRange(0, max);
    KL_FLOAT pos = std::clamp(offset, 0.0f, std::max(max, 0.0f));
    bar->SetPos(pos);
    bar->SetTrackPos(pos);
    bar->SetPageSize(bar_length * 0.9f);
    bar->SetStepSize(bar_length * 0.1f);
    bar->SetStates(YWL_STATE_DISABLED, false);
    bar->UnlockUpdate();
    bar->Update();
    touched = bar;
  };
  if (hscroll_shown_ && hscroll_)
    arrange(hscroll_, hscroll_->GetProperties()->rect.width, content.width, engine_rect_.width,
            h_offset_);
  if (vscroll_shown_ && vscroll_)
    arrange(vscroll_, vscroll_->GetProperties()->rect.height, content.height, engine_rect_.height,
            v_offset_);
  return touched;
}

KL_INT32 CYWL_EditImpl::ProcessScroll(CYWL_ScrollBar* bar, KL_INT32 code, KL_FLOAT pos) {
  if (!bar) return 0;
  KL_FLOAT min = 0, max = 0;
  bar->GetRange(min, max);
  KL_FLOAT target = pos;
  switch (code) {
    case YWL_SCROLL_MIN:
      target = min;
      break;
    case YWL_SCROLL_MAX:
      target = max;
      break;
    case YWL_SCROLL_PAGEBACKWARD:
      target = std::max(min, pos - bar->GetPageSize());
      break;
    case YWL_SCROLL_PAGEFORWARD:
      target = std::min(max, pos + bar->GetPageSize());
      break;
    case YWL_SCROLL_STEPBACKWARD:
      target = std::max(min, pos - bar->GetStepSize());
      break;
    case YWL_SCROLL_STEPFORWARD:
      target = std::min(max, pos + bar->GetStepSize());
      break;
    case YWL_SCROLL_ENDSCROLL:
      return 0;
    default:
      break;
  }
  KL_FLOAT current = bar->GetPos();
  if (target != current) {
    bar->SetPos(target);
    bar->SetTrackPos(target);
    KL_FLOAT& offset = bar == hscroll_ ? h_offset_ : v_offset_;
    offset = std::max(0.0f, offset + (target - current));
    UpdateCaret();
    Repaint({0, 0, properties_->rect.width + 2, properties_->rect.height + 2});
  }
  return 1;
}

KL_INT32 CYWL_EditImpl::ProcessEvent(CYWL_Note* event) {
  if (!event) return -1;
  if (event->GetClassID() != YWL_CLASSID_EVTSCROLL) return 0;
  CYWL_Widget* source = event->source;
  if (!source || (source != vscroll_ && source != hscroll_)) return 0;
  auto* scroll = static_cast<CYWL_EvtScroll*>(event);
  ProcessScroll(static_cast<CYWL_ScrollBar*>(source), scroll->code, scroll->pos);
  return 0;
}

KL_INT32 CYWL_EditImpl::GetWidgetRect(CKL_RectF& rect, bool autosize) {
  if (!autosize) return CYWL_Widget::GetWidgetRect(rect, false);
  if (!properties_->theme) properties_->theme = ResolveThemeProvider();
  rect = {0, 0, 0, 0};
  if (engine_ && engine_->GetTextLength() > 0) {
    CKL_WideString text;
    engine_->GetText(text);
    KL_FLOAT w = 0, h = 0;
    if (properties_->theme) CalcTextSize(text, properties_->theme, IsMultiLine(), -1, w, h);
    rect.width = w;
    rect.height = h;
  }
  InflateByFrame(rect);
  return 0;
}

KL_INT32 CYWL_EditImpl::Update() {
  if (IsLocked()) return -1;
  if (!properties_->theme) properties_->theme = ResolveThemeProvider();
  Layout();
  if (YWL_RectIsEmpty(client_rect_)) return -1;
  if (engine_) {
    UpdateEditParams();
    UpdateVAlignment();
  }
  return 0;
}

CKL_PointF CYWL_EditImpl::DeviceToEngine(const CKL_PointF& point) const {
  return {point.x - engine_rect_.left + h_offset_,
          point.y - engine_rect_.top - valign_offset_ + v_offset_};
}

// The engine's sink.

void CYWL_EditImpl::OnCaretChanged(CKL_TextEditEngine*, KL_INT32, bool) {
  if (YWL_RectIsEmpty(engine_rect_) || !IsFocused()) return;
  bool moved = UpdateOffset();
  UpdateCaret();
  CYWL_ScrollBar* bar = IsMultiLine() ? UpdateScroll() : nullptr;
  CKL_RectF bar_rect;
  if (bar) bar_rect = bar->GetProperties()->rect;
  if (moved)
    Repaint(bar ? YWL_RectUnion(engine_rect_, bar_rect) : engine_rect_);
  else if (bar)
    Repaint(bar_rect);
}

void CYWL_EditImpl::OnTextChanged(CKL_TextEditEngine*, const KL_TextEditChange&) {
  if (properties_->styles_ex & (YWL_EDIT_VALIGN_CENTER | YWL_EDIT_VALIGN_BOTTOM))
    UpdateVAlignment();
  Repaint(client_rect_);
}

void CYWL_EditImpl::OnPageCountChanged(CKL_TextEditEngine*) {}

void CYWL_EditImpl::OnSelectionChanged(CKL_TextEditEngine*) { Repaint(client_rect_); }

void CYWL_EditImpl::OnPageLoad(CKL_TextEditEngine* engine, KL_INT32 page, KL_INT32) {
  if (CKL_TextEditPage* p = engine->GetPage(page)) p->Load();
}

void CYWL_EditImpl::OnPageUnload(CKL_TextEditEngine* engine, KL_INT32 page, KL_INT32) {
  if (CKL_TextEditPage* p = engine->GetPage(page)) p->Unload();
}

void CYWL_EditImpl::OnCaretPageChanged(CKL_TextEditEngine*, KL_INT32) {}

void CYWL_EditImpl::OnAddUndoRecord(CKL_TextEditEngine*, const KL_BYTE* record, KL_INT32 size) {
  CYWL_EvtUndoRecord event;
  event.source = GetOutermost();
  if (record && size > 0) event.record.assign(record, record + size);
  ProcessEvent(&event);
}

bool CYWL_EditImpl::OnValidate(CKL_TextEditEngine*, const CKL_WideString&) { return false; }

// Messages.

void CYWL_EditImpl::SetCaretAtPoint(const CKL_PointF& point) {
  if (!IsFocused()) SetFocusTo(this, true);
  if (!EnsureEngine()) return;
  CKL_TextEditPage* page = engine_->CountPages() > 0 ? engine_->GetPage(0) : nullptr;
  KL_INT32 index = 0;
  bool before = true;
  if (page) {
    index = page->HitTest(DeviceToEngine(point), before);
    if (index < 0) index = 0;
  }
  engine_->SetCaretPos(index, before);
}

void CYWL_EditImpl::SelectBetween(KL_INT32 a, KL_INT32 b) {
  if (a > b) std::swap(a, b);
  engine_->AddSelection(a, b - a);
}

void CYWL_EditImpl::OnLButtonDown(CYWL_MsgMouse* mouse) {
  selecting_ = true;
  SetCapture(this, true);
  SetCaretAtPoint({mouse->x, mouse->y});
  if (!engine_) return;
  KL_INT32 caret = engine_->GetCaretPos();
  bool repaint = engine_->CountSelections() > 0;
  if (repaint) engine_->ClearSelections();
  if ((mouse->flags & YWL_KEYFLAG_SHIFT) && caret != anchor_) {
    SelectBetween(anchor_, caret);
    repaint = true;
  } else {
    anchor_ = caret;
  }
  if (repaint) Repaint(engine_rect_);
}

void CYWL_EditImpl::OnMouseMove(CYWL_MsgMouse* mouse) {
  if (!selecting_ || !engine_ || anchor_ == -1) return;
  CKL_TextEditPage* page = engine_->CountPages() > 0 ? engine_->GetPage(0) : nullptr;
  if (!page) return;
  bool before = true;
  KL_INT32 index = page->HitTest(DeviceToEngine({mouse->x, mouse->y}), before);
  if (index < 0) index = 0;
  engine_->SetCaretPos(index, before);
  engine_->ClearSelections();
  KL_INT32 caret = engine_->GetCaretPos();
  anchor_ = std::min(anchor_, engine_->GetTextLength());
  if (caret != anchor_) SelectBetween(anchor_, caret);
  Repaint(engine_rect_);
}

void CYWL_EditImpl::OnDoubleClick(CYWL_MsgMouse* mouse) {
  if (!engine_) return;
  CKL_TextEditPage* page = engine_->CountPages() > 0 ? engine_->GetPage(0) : nullptr;
  if (!page) return;
  KL_INT32 count = 0;
  KL_INT32 start = page->SelectWord(DeviceToEngine({mouse->x, mouse->y}), count);
  if (start < 0 || count <= 0) return;
  engine_->AddSelection(start, count);
  engine_->SetCaretPos(start + count - 1, false);
  Repaint(engine_rect_);
}

void CYWL_EditImpl::OnFocusChange(bool gained) {
  if (gained) {
    // An engine made by SetText alone has no parameters yet: without them
    // it has no pages and could not move the caret.
    if (!engine_ || !engine_->GetParams().event_sink) UpdateEditParams();
    properties_->states |= YWL_STATE_FOCUSED;
    UpdateVAlignment();
    UpdateOffset();
    UpdateCaret();
  } else {
    properties_->states &= ~YWL_STATE_FOCUSED;
    ShowCaret(false, nullptr);
  }
  Repaint({0, 0, properties_->rect.width, properties_->rect.height});
}

void CYWL_EditImpl::OnKeyDown(CYWL_MsgKey* key) {
  if (!engine_) return;
  bool shift = key->flags & YWL_KEYFLAG_SHIFT;
  bool ctrl = key->flags & YWL_KEYFLAG_CTRL;
  KL_INT32 command = 0;
  switch (key->key_code) {
    case YWL_VK_TAB:
      ForwardKeyAsEvent(key);
      return;
    case YWL_VK_LEFT:
      command = KL_TEXTEDIT_MOVE_PREVCHAR;
      break;
    case YWL_VK_RIGHT:
      command = KL_TEXTEDIT_MOVE_NEXTCHAR;
      break;
    case YWL_VK_UP:
      command = KL_TEXTEDIT_MOVE_LINEUP;
      break;
    case YWL_VK_DOWN:
      command = KL_TEXTEDIT_MOVE_LINEDOWN;
      break;
    case YWL_VK_HOME:
      command = ctrl ? KL_TEXTEDIT_MOVE_TEXTSTART : KL_TEXTEDIT_MOVE_LINESTART;
      break;
    case YWL_VK_END:
      command = ctrl ? KL_TEXTEDIT_MOVE_TEXTEND : KL_TEXTEDIT_MOVE_LINEEND;
      break;
    case YWL_VK_DELETE:
      if (!IsReadOnly()) engine_->Delete(engine_->GetCaretPos(), false);
      return;
    default:
      return;
  }
  engine_->MoveCaret(command, shift);
}

void CYWL_EditImpl::OnChar(CYWL_MsgKey* key) {
  if (!engine_ || IsReadOnly()) return;
  char16_t c = static_cast<char16_t>(key->key_code);
  switch (c) {
    case 8:
      engine_->Delete(engine_->GetCaretPos(), true);
      return;
    case 10:
    case 27:
      return;
    case 13:
      if (!(properties_->styles_ex & YWL_EDIT_WANTRETURN)) return;
      c = 0x000A;
      break;
    default:
      break;
  }
  engine_->Insert(engine_->GetCaretPos(), &c, 1);
}

KL_INT32 CYWL_EditImpl::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      switch (mouse->command) {
        case YWL_MOUSE_LBUTTONDOWN:
          OnLButtonDown(mouse);
          return 1;
        case YWL_MOUSE_LBUTTONUP:
          selecting_ = false;
          SetCapture(this, false);
          return 1;
        case YWL_MOUSE_LBUTTONDBLCLK:
          OnDoubleClick(mouse);
          return 1;
        case YWL_MOUSE_RBUTTONDOWN:
          SetCaretAtPoint({mouse->x, mouse->y});
          return 1;
        case YWL_MOUSE_MOVE:
          OnMouseMove(mouse);
          return 1;
        default:
          return CYWL_Widget::ProcessMessage(message);
      }
    }
    case YWL_CLASSID_MSGSETFOCUS:
      if (message->dest == this)
        OnFocusChange(true);
      else if (message->source == this)
        OnFocusChange(false);
      return 1;
    case YWL_CLASSID_MSGKEY: {
      auto* key = static_cast<CYWL_MsgKey*>(message);
      if (key->command == YWL_KEY_DOWN) {
        OnKeyDown(key);
        return 1;
      }
      if (key->command == YWL_KEY_CHAR) {
        OnChar(key);
        return 1;
      }
      return CYWL_Widget::ProcessMessage(message);
    }
    default:
      return CYWL_Widget::ProcessMessage(message);
  }
}

// Drawing.

void CYWL_EditImpl::DrawTextBk(CKL_Graphics* graphics, IYWL_ThemeProvider* theme) {
  CYWL_ThemeBackground params;
  params.widget = this;
  params.graphics = graphics;
  params.part = 3;
  params.states = IsReadOnly() ? 1 : 0;
  params.rect = client_rect_;
  theme->DrawBackground(&params);
  if (!(hscroll_shown_ && vscroll_shown_) || !hscroll_) return;
  KL_FLOAT side = hscroll_->GetProperties()->rect.height;
  CYWL_ThemeBackground corner = params;
  corner.rect = {client_rect_.left + client_rect_.width - side,
                 client_rect_.top + client_rect_.height - side, side, side};
  corner.static_background = 1;
  theme->DrawBackground(&corner);
}

void CYWL_EditImpl::DrawContent(CKL_Graphics* graphics, IYWL_ThemeProvider* theme,
                                const CKL_Matrix* matrix) {
  if (!engine_ || engine_->CountPages() < 1) return;
  CKL_TextEditPage* page = engine_->GetPage(0);
  if (!page) return;
  CKL_Matrix placement;
  placement.Translate(engine_rect_.left - h_offset_, engine_rect_.top - v_offset_ + valign_offset_);
  if (matrix) placement.Concat(*matrix);

  if (IsFocused() && engine_->CountSelections() > 0) {
    KL_INT32 first = page->GetFirstChar();
    KL_INT32 last = first + page->GetCharCount();
    std::vector<CKL_RectF> boxes;
    for (KL_INT32 i = 0; i < engine_->CountSelections(); ++i) {
      KL_INT32 start = 0;
      KL_INT32 count = engine_->GetSelection(i, start);
      KL_INT32 a = std::max(start, first);
      KL_INT32 b = std::min(start + count, last);
      if (b > a) page->GetRangeBoxes(a - first, b - a, boxes);
    }
    CKL_Path path;
    path.Create();
    for (const CKL_RectF& box : boxes) {
      CKL_RectF moved = {box.left + engine_rect_.left - h_offset_,
                         box.top + engine_rect_.top - v_offset_ + valign_offset_, box.width,
                         box.height};
      CKL_RectF clipped = YWL_RectIntersect(moved, engine_rect_);
      if (!YWL_RectIsEmpty(clipped))
        path.AddRectangle(clipped.left, clipped.top, clipped.width, clipped.height);
    }
    if (!path.IsEmpty()) {
      CYWL_ThemeBackground params;
      params.widget = this;
      params.graphics = graphics;
      params.part = 3;
      params.rect = engine_rect_;
      params.path = &path;
      theme->DrawBackground(&params);
    }
  }

  // The page goes straight onto the device below the graphics.
  CKL_RenderDevice* device = graphics->GetRenderDevice();
  if (!device) return;
  std::unique_ptr<CKL_DeviceAdapter, EditAdapterDeleter> adapter(
      new CKL_DeviceAdapter(device, false));
  CKL_RectF clip = engine_rect_;
  if (matrix) matrix->TransformRect(clip);
  adapter->SaveState();
  adapter->SetClipRect(clip);
  std::unique_ptr<CKL_VisualRenderer, EditRendererDeleter> renderer(KL_CreateVisualRenderer());
  if (renderer && renderer->StartRender(adapter.get(), page, &placement)) {
    while (renderer->DoRender(nullptr) == KL_VISUALRENDER_TOBECONTINUED) {
    }
    renderer->StopRender();
  }
  adapter->RestoreState();
}

KL_INT32 CYWL_EditImpl::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!graphics || !theme || YWL_RectIsEmpty(client_rect_)) return -1;
  graphics->SaveGraphState();
  if (matrix) graphics->ConcatMatrix(matrix);
  if (HasBorder()) DrawBorder(graphics, theme);
  if (HasEdge()) DrawEdge(graphics, theme);
  DrawTextBk(graphics, theme);
  // The content is placed by the graphics' whole matrix, not only the one
  // handed in.
  const CKL_Matrix* full = graphics->GetMatrix();
  DrawContent(graphics, theme, full ? full : matrix);
  graphics->RestoreGraphState();
  return 0;
}
