// The edit engine's one implementation over CPDF_VariableText. Private to
// the widget library: owners reach it through CPWL_EditEngine.
#ifndef WIDGETS_CPWL_EDITENGINEIMP_H_
#define WIDGETS_CPWL_EDITENGINEIMP_H_

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "widgets/cpwl_editengine.h"
#include "widgets/cpwl_editundo.h"

class CPWL_EditFontAdapter;

// A line of the last layout: its begin and end positions and its box.
struct CPWL_EditLineRect {
  CPWL_TextRange range;
  CKL_FloatRect rect;
};

// Line rectangles of the visible range (edit space).
class CPWL_EditLineRectArray {
 public:
  void Add(const CPWL_TextRange& range, const CKL_FloatRect& rect) {
    lines_.push_back({range, rect});
  }
  void Clear() { lines_.clear(); }
  KL_INT32 GetSize() const { return static_cast<KL_INT32>(lines_.size()); }
  const CPWL_EditLineRect* GetAt(KL_INT32 index) const {
    return index >= 0 && index < GetSize() ? &lines_[index] : nullptr;
  }
  void Swap(CPWL_EditLineRectArray& other) { lines_.swap(other.lines_); }

 private:
  std::vector<CPWL_EditLineRect> lines_;
};

// Rectangles to repaint; a rectangle inside one already listed is dropped.
class CPWL_EditRectArray {
 public:
  void Add(const CKL_FloatRect& rect);
  void Clear() {
    rects_.clear();
    bands_.clear();
    tallest_ = 0;
  }
  const std::vector<CKL_FloatRect>& Rects() const { return rects_; }

 private:
  // The listed rectangles of one height and place (a line's characters),
  // normalised: their rights by left, and the widest of their widths. A
  // rectangle is inside one of them only if one starting at or left of it
  // and no further than the widest width before its right reaches its
  // right, so each character of a line is compared with the few around it
  // rather than with every character before it.
  struct Band {
    double widest = 0;
    std::multimap<KL_FLOAT, KL_FLOAT> right_by_left;
  };
  // Bands by bottom, then top. A band reaches a rectangle's top only if its
  // bottom lies no further than the tallest band's height below that top,
  // so a rectangle is compared with the bands of the lines around it rather
  // than with every line before it.
  std::vector<CKL_FloatRect> rects_;
  std::map<std::pair<KL_FLOAT, KL_FLOAT>, Band> bands_;
  double tallest_ = 0;
};

// Refresh kinds.
constexpr KL_INT32 PWL_REFRESH_ANALYSE = 0;
constexpr KL_INT32 PWL_REFRESH_ALL = 1;
constexpr KL_INT32 PWL_REFRESH_OPTIONAL = 2;

class CPWL_EditRefresh {
 public:
  // The new lines become the old ones; new lines and rectangles are emptied.
  void BeginRefresh();
  void Push(const CPWL_TextRange& range, const CKL_FloatRect& rect) { new_lines_.Add(range, rect); }
  // Line comparison of the old and the new lines.
  void Analyse(KL_INT32 alignment);
  void AddRefresh(const CKL_FloatRect& rect) { refresh_rects_.Add(rect); }
  CPWL_EditRectArray& RefreshRects() { return refresh_rects_; }
  void RefreshAll();
  const std::vector<CKL_FloatRect>& Rects() const { return refresh_rects_.Rects(); }
  void EndRefresh() { refresh_rects_.Clear(); }

 private:
  CPWL_EditLineRectArray new_lines_;
  CPWL_EditLineRectArray old_lines_;
  CPWL_EditRectArray refresh_rects_;
};

class CPWL_EditEngineImp : public CPWL_EditEngine {
 public:
  // The variable text is borrowed; PWL_DeleteEditEngine releases it.
  explicit CPWL_EditEngineImp(CPDF_VariableText* vt);
  ~CPWL_EditEngineImp() override;
  CPWL_EditEngineImp(const CPWL_EditEngineImp&) = delete;
  CPWL_EditEngineImp& operator=(const CPWL_EditEngineImp&) = delete;

  void SetFontProvider(CPWL_FontProvider* provider) override;
  void SetLayoutProvider(IPDF_VariableTextProvider* provider) override;
  void SetNotify(CPWL_EditNotify* notify) override { notify_ = notify; }
  void SetOperationNotify(CPWL_EditOperationNotify* notify) override { oper_notify_ = notify; }
  CPWL_EditIterator* GetIterator() override;
  CPDF_VariableText* GetVariableText() override { return vt_; }
  CPWL_FontProvider* GetFontProvider() override;
  void Initialize() override;

  void SetLayoutRect(const CKL_FloatRect& rect, bool paint) override;
  void SetScrollPos(const CKL_PointF& point) override;

  void SetAlignment(KL_INT32 alignment, bool paint) override;
  void SetVerticalAlignment(KL_INT32 alignment, bool paint) override;
  void SetPasswordChar(KL_WORD character, bool paint) override;
  void SetMaxLength(KL_INT32 max_length, bool paint) override;
  void SetCombCells(KL_INT32 cells, bool paint) override;
  void SetCharSpace(KL_FLOAT space, bool paint) override;
  void SetHorzScale(KL_INT32 percent, bool paint) override;
  void SetLineSpacing(KL_FLOAT spacing, bool paint) override;
  void SetMultiLine(bool multi_line, bool paint) override;
  void SetAutoWrap(bool wrap, bool paint) override;
  void SetAutoFontSize(bool automatic, bool paint) override;
  void EnableScroll(bool enable, bool paint) override;
  void SetFontSize(KL_FLOAT size, bool paint) override;
  void EnableOverflow(bool enable, bool paint) override;
  bool IsRichTextMode() const override;
  void SetRichTextMode(bool rich, bool paint) override;

  bool StyleFontSize(KL_FLOAT size) override;
  bool StyleFontIndex(KL_INT32 font_index) override;
  bool StyleTextColor(KL_UINT32 color) override;
  bool StyleScript(KL_INT32 script) override;
  bool StyleUnderline(bool underline) override;
  bool StyleCrossout(bool crossout) override;
  bool StyleBold(bool bold) override;
  bool StyleItalic(bool italic) override;
  bool StyleCharSpace(KL_FLOAT space) override;
  bool StyleHorzScale(KL_INT32 scale) override;
  bool StyleLineSpacing(KL_FLOAT spacing) override;
  bool StyleLineIndent(KL_FLOAT indent) override;
  bool StyleAlignment(KL_INT32 alignment) override;

  void SetSel(KL_INT32 start, KL_INT32 end) override;
  void GetSel(KL_INT32& start, KL_INT32& end) const override;
  void SelectAll() override;
  void SelectNone() override;
  KL_INT32 GetCaret() const override;
  CPWL_TextPosition GetCaretPosition() const override { return caret_; }
  CKL_WideString GetSelectedText() override;
  CKL_WideString GetText() override;
  bool IsSelected() const override;
  CKL_PointF GetScrollPos() const override { return scroll_pos_; }
  CKL_FloatRect GetLayoutRect() const override;
  CKL_FloatRect GetContentRect() const override;
  CPWL_TextRange GetVisibleRange() const override;
  CPWL_TextRange GetWholeRange() const override;
  CPWL_TextRange GetSelectedRange() const override;

  void OnMouseDown(const CKL_PointF& point, bool shift, bool ctrl) override;
  void OnMouseMove(const CKL_PointF& point, bool shift, bool ctrl) override;
  void MoveUp(bool shift, bool ctrl) override;
  void MoveDown(bool shift, bool ctrl) override;
  void MoveLeft(bool shift, bool ctrl) override;
  void MoveRight(bool shift, bool ctrl) override;
  void MoveHome(bool shift, bool ctrl) override;
  void MoveEnd(bool shift, bool ctrl) override;

  bool SetText(const CKL_WideString& text, KL_INT32 charset, const CPWL_SectionStyle* section_style,
               const CPWL_WordStyle* word_style) override;
  bool InsertChar(KL_WORD character, KL_INT32 charset, const CPWL_WordStyle* word_style) override;
  bool InsertBreak(const CPWL_SectionStyle* section_style,
                   const CPWL_WordStyle* word_style) override;
  bool InsertText(const CKL_WideString& text, KL_INT32 charset,
                  const CPWL_SectionStyle* section_style,
                  const CPWL_WordStyle* word_style) override;
  bool Backspace() override { return BackspaceImp(true, true); }
  bool Delete() override { return DeleteImp(true, true); }
  bool Clear() override { return ClearImp(true, true); }
  bool Redo() override;
  bool Undo() override;
  void SetCaret(KL_INT32 index) override;

  void Paint() override;
  void EnableRefresh(bool enable) override { refresh_enabled_ = enable; }
  void RefreshRange(const CPWL_TextRange& range) override;
  void EnableUndo(bool enable) override { undo_enabled_ = enable; }
  void EnableNotify(bool enable) override { notify_enabled_ = enable; }
  void EnableOperationNotify(bool enable) override { oper_notify_enabled_ = enable; }

  KL_INT32 PositionToIndex(const CPWL_TextPosition& position) const override;
  CPWL_TextPosition IndexToPosition(KL_INT32 index) const override;
  CPWL_TextPosition GetLineBegin(const CPWL_TextPosition& position) const override;
  CPWL_TextPosition GetLineEnd(const CPWL_TextPosition& position) const override;
  CPWL_TextPosition GetSectionBegin(const CPWL_TextPosition& position) const override;
  CPWL_TextPosition GetSectionEnd(const CPWL_TextPosition& position) const override;
  CPWL_TextPosition SearchPosition(const CKL_PointF& point) const override;

  KL_FLOAT GetFontSize() const override;
  KL_WORD GetPasswordChar() const override;
  KL_INT32 GetCombCells() const override;
  KL_INT32 GetHorzScale() const override;
  KL_FLOAT GetCharSpace() const override;
  CKL_WideString GetTextInRange(const CPWL_TextRange& range) override;
  bool IsFull() override;

  bool CanUndo() const override;
  bool CanRedo() const override;
  void ClearUndo() override { undo_list_.Reset(); }
  bool IsModified() const override;
  KL_INT32 GetWordCount() const override;
  void AppendUndoItem(CPWL_EditUndoItem* item) override;

  CKL_PointF LayoutToEdit(const CKL_PointF& point) const override;
  CKL_PointF EditToLayout(const CKL_PointF& point) const override;

  // The internal forms the undo items call: record makes an undo item,
  // paint re-lays out, scrolls and refreshes.
  bool InsertCharImp(KL_WORD character, KL_INT32 charset, const CPWL_WordStyle* word_style,
                     bool record, bool paint);
  bool InsertBreakImp(const CPWL_SectionStyle* section_style, const CPWL_WordStyle* word_style,
                      bool record, bool paint);
  bool InsertTextImp(const CKL_WideString& text, KL_INT32 charset,
                     const CPWL_SectionStyle* section_style, const CPWL_WordStyle* word_style,
                     bool record, bool paint);
  bool BackspaceImp(bool record, bool paint);
  bool DeleteImp(bool record, bool paint);
  bool ClearImp(bool record, bool paint);
  // The position, or the nearest place of the text when it names none.
  CPWL_TextPosition ClampToText(const CPWL_TextPosition& position) const;
  // Caret and selection without reports; positions are clamped to the text.
  void SelectNoneSilently();
  void SetCaretPosition(const CPWL_TextPosition& position);
  void SetSelectionPositions(const CPWL_TextPosition& begin, const CPWL_TextPosition& end);
  // Writes section and word styles at a position (undo of styling).
  void ApplySectionStyle(const CPWL_TextPosition& position, KL_INT32 kind,
                         const CPWL_SectionStyle& section, const CPWL_WordStyle& word);
  void ApplyWordStyle(const CPWL_TextPosition& position, KL_INT32 kind, const CPWL_WordStyle& word);
  // Repaints a styled range as its kind needs, selecting it.
  void PaintStyledRange(KL_INT32 kind, const CPWL_TextRange& range);
  // Repaints a range as after an insertion.
  void PaintInsertText(const CPWL_TextPosition& begin, const CPWL_TextPosition& end);
  bool IsUndoWorking() const { return undo_list_.IsWorking(); }

 private:
  bool IsValid() const;
  KL_FLOAT VerticalOffset() const;
  CKL_FloatRect LayoutToEditRect(const CKL_FloatRect& rect) const;
  CPDF_VariableTextIterator* VTIterator() const;

  // Layout and notifications.
  void RelayoutAll();
  void RelayoutRange(const CPWL_TextRange& range);
  void NotifyScrollInfo();
  void NotifyContentChange();
  void Refresh(KL_INT32 kind, const CPWL_TextRange* range1, const CPWL_TextRange* range2);
  void RefreshPushLineRects(const CPWL_TextRange& visible);
  void RefreshPushRangeRects(const CPWL_TextRange& range, CPWL_EditRectArray& out);
  void SendInvalidate(const CKL_FloatRect& rect);
  void RepaintAfterCharRemoval(bool sections_joined);
  bool CanNotify() const { return notify_enabled_ && notify_ && !notify_busy_; }

  // Caret and scrolling.
  void CaretPoints(CKL_PointF& head, CKL_PointF& foot) const;
  CKL_PointF CaretPoint() const;
  void RememberCaretPoint() { caret_point_ = CaretPoint(); }
  void ReportCaret();
  void ScrollLimits();
  void ScrollToCaret();
  void SetScrollPosX(KL_FLOAT x);
  void SetScrollPosY(KL_FLOAT y);
  void MoveCaretTo(const CPWL_TextPosition& position);
  void ExtendSelection(bool moved_check);
  bool IsSelectionEmpty() const { return sel_begin_ == sel_end_; }
  CPWL_TextPosition OrderedSelectionBegin() const;
  CPWL_TextPosition OrderedSelectionEnd() const;
  void MoveToEdge(const CPWL_TextPosition& target, bool shift, bool to_end);
  bool IsLineHeadOfWrappedLine(const CPWL_TextPosition& position) const;
  bool IsLineEndOfWrappedLine(const CPWL_TextPosition& position) const;
  KL_WORD WordBefore(const CPWL_TextPosition& position) const;
  CPWL_TextPosition WordLeft(const CPWL_TextPosition& position) const;
  CPWL_TextPosition WordRight(const CPWL_TextPosition& position) const;

  // Editing.
  bool TextOverflows() const;
  KL_INT32 AdjustCharset(KL_WORD character, KL_INT32 charset);
  CPWL_TextPosition InsertTextAt(const CPWL_TextPosition& place, const CKL_WideString& text,
                                 KL_INT32 charset, const CPWL_SectionStyle* section_style,
                                 const CPWL_WordStyle* word_style);
  void AddEditUndoItem(CPWL_EditUndoItem* item);
  void RepaintStyle(KL_INT32 kind, const CPWL_TextRange& range);
  bool ApplyStyle(KL_INT32 kind, const CPWL_SectionStyle& section_style,
                  const CPWL_WordStyle& word_style);
  bool SectionRule(const CPWL_TextPosition& position, KL_INT32 kind,
                   const CPWL_SectionStyle& section_style, const CPWL_WordStyle& word_style,
                   const CPWL_TextRange& range);
  bool WordRule(const CPWL_TextPosition& position, KL_INT32 kind, const CPWL_WordStyle& word_style,
                const CPWL_TextRange& range);

  CPDF_VariableText* vt_;
  CPWL_EditNotify* notify_ = nullptr;
  CPWL_EditOperationNotify* oper_notify_ = nullptr;
  std::unique_ptr<CPWL_EditFontAdapter> font_adapter_;
  CPWL_TextPosition caret_;
  CPWL_TextPosition old_caret_;
  CPWL_TextPosition sel_begin_;
  CPWL_TextPosition sel_end_;
  CKL_PointF scroll_pos_;
  CKL_PointF old_scroll_pos_;
  bool scroll_enabled_ = false;
  std::unique_ptr<CPWL_EditIterator> iterator_;
  CPWL_EditRefresh refresh_;
  CKL_PointF caret_point_;
  CPWL_EditUndoList undo_list_{10000};
  KL_INT32 vert_alignment_ = 0;
  bool notify_busy_ = false;
  bool overflow_enabled_ = false;
  bool refresh_enabled_ = true;
  CKL_FloatRect last_content_rect_;
  bool undo_enabled_ = true;
  bool notify_enabled_ = true;
  bool oper_notify_enabled_ = false;
  CPWL_EditUndoGroup* open_group_ = nullptr;
};

#endif  // WIDGETS_CPWL_EDITENGINEIMP_H_
