// CPWL_EditEngine: the text engine behind every windowless edit, list item
// and edit appearance. The layout is the variable text's (sections, lines
// and one character per word); the engine adds the caret and the
// selection, edit space (vertical alignment and scrolling), editing with
// undo, refresh bookkeeping and change notifications to its owner.
//
// Layout space is the variable text's user space (y upwards). Edit space is
// layout space shifted by the scroll position and the vertical alignment:
// every point and rectangle the engine hands out or receives is in edit
// space unless said otherwise. While the variable text is not initialised
// every operation does nothing and answers 0, false, an empty string or no
// position.
#ifndef WIDGETS_CPWL_EDITENGINE_H_
#define WIDGETS_CPWL_EDITENGINE_H_

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/interactive/cpdf_textplace.h"
#include "pdf/interactive/cpdf_variabletextiterator.h"

class CPDF_VariableText;
class CPWL_EditEngine;
class CPWL_FontProvider;
class IPDF_VariableTextProvider;

// The widget library's names of the variable text's records: one record
// crosses both layers. A position's third field is the word (character)
// index within the section, -1 at a line head.
using CPWL_TextPosition = CPDF_TextPlace;
using CPWL_TextRange = CPDF_TextRange;
using CPWL_WordInfo = CPDF_TextChar;
using CPWL_LineInfo = CPDF_TextLineRecord;
using CPWL_SectionInfo = CPDF_TextSectionRecord;
using CPWL_WordStyle = CPDF_TextCharProps;
using CPWL_SectionStyle = CPDF_TextSectionProps;

// Style bits of CPWL_WordStyle::style.
constexpr KL_INT32 PWL_STYLE_BOLD = 0x02;
constexpr KL_INT32 PWL_STYLE_ITALIC = 0x04;
constexpr KL_INT32 PWL_STYLE_UNDERLINE = 0x20;
constexpr KL_INT32 PWL_STYLE_CROSSOUT = 0x40;

// Style kinds of the rich-text setters and their undo items: 0-2 section
// styles, 3-12 word styles.
enum PWL_StyleKind : KL_INT32 {
  PWL_STYLEKIND_LINESPACING = 0,
  PWL_STYLEKIND_LINEINDENT = 1,
  PWL_STYLEKIND_ALIGNMENT = 2,
  PWL_STYLEKIND_FONTINDEX = 3,
  PWL_STYLEKIND_FONTSIZE = 4,
  PWL_STYLEKIND_TEXTCOLOR = 5,
  PWL_STYLEKIND_SCRIPT = 6,
  PWL_STYLEKIND_BOLD = 7,
  PWL_STYLEKIND_ITALIC = 8,
  PWL_STYLEKIND_CHARSPACE = 9,
  PWL_STYLEKIND_HORZSCALE = 10,
  PWL_STYLEKIND_UNDERLINE = 11,
  PWL_STYLEKIND_CROSSOUT = 12,
};

// The owner's receiver of change notifications; the operations keep this
// order. Scroll values and the content rectangle are in layout space, the
// caret and the rectangles to repaint in edit space.
class CPWL_EditNotify {
 public:
  virtual void SetScrollInfoX(KL_FLOAT layout_left, KL_FLOAT layout_right, KL_FLOAT content_left,
                              KL_FLOAT content_right, KL_FLOAT small_step, KL_FLOAT big_step) = 0;
  virtual void SetScrollInfoY(KL_FLOAT layout_bottom, KL_FLOAT layout_top, KL_FLOAT content_bottom,
                              KL_FLOAT content_top, KL_FLOAT small_step, KL_FLOAT big_step) = 0;
  virtual void SetScrollPosX(KL_FLOAT x) = 0;
  virtual void SetScrollPosY(KL_FLOAT y) = 0;
  virtual void SetCaret(bool visible, const CKL_PointF& head, const CKL_PointF& foot,
                        const CPWL_TextPosition& position) = 0;
  virtual void CaretChange(const CPWL_SectionStyle& section_style,
                           const CPWL_WordStyle& word_style) = 0;
  virtual void ContentChange(const CKL_FloatRect& content_rect) = 0;
  virtual void InvalidateRect(const CKL_FloatRect& rect) = 0;

 protected:
  ~CPWL_EditNotify() = default;
};

class CPWL_EditUndoItem;

// Reports of the editing operations (each with the new and the previous
// caret) and of every recorded undo item; the operations keep this order.
class CPWL_EditOperationNotify {
 public:
  virtual void OnInsertChar(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) = 0;
  virtual void OnInsertBreak(const CPWL_TextPosition& caret,
                             const CPWL_TextPosition& old_caret) = 0;
  virtual void OnBackspace(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) = 0;
  virtual void OnDelete(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) = 0;
  virtual void OnClear(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) = 0;
  virtual void OnInsertText(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) = 0;
  virtual void OnSetText(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) = 0;
  // Borrowed: the item belongs to the undo list.
  virtual void OnAddUndo(CPWL_EditUndoItem* item) = 0;

 protected:
  ~CPWL_EditOperationNotify() = default;
};

// One undoable change. Items belong to the undo list (or the group) they
// were added to, which releases them. The operations keep this order.
class CPWL_EditUndoItem {
 public:
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual CKL_WideString GetTitle() { return CKL_WideString(); }
  // Deletes the item.
  virtual void Release() { delete this; }
  virtual ~CPWL_EditUndoItem() = default;

  void SetFirst(bool first) { first_in_group_ = first; }
  void SetLast(bool last) { last_in_group_ = last; }
  bool IsFirst() const { return first_in_group_; }
  bool IsLast() const { return last_in_group_; }

 private:
  bool first_in_group_ = true;
  bool last_in_group_ = true;
};

// The reader of the laid-out text that the engine hands out: the variable
// text's own iterator with every record converted to edit space. Owned by
// the engine.
class CPWL_EditIterator {
 public:
  // Both borrowed and outliving the iterator.
  CPWL_EditIterator(CPWL_EditEngine* engine, CPDF_VariableTextIterator* iterator)
      : engine_(engine), iterator_(iterator) {}
  CPWL_EditIterator(const CPWL_EditIterator&) = delete;
  CPWL_EditIterator& operator=(const CPWL_EditIterator&) = delete;

  // Each false at the end (or the begin), the position unchanged then.
  virtual bool StepWord();
  virtual bool StepLine();
  virtual bool StepSection();
  virtual bool BackWord();
  virtual bool BackLine();
  virtual bool BackSection();
  // False at a line head, where no word stands.
  virtual bool ReadWord(CPWL_WordInfo& info) const;
  virtual bool ReadLine(CPWL_LineInfo& info) const;
  virtual bool ReadSection(CPWL_SectionInfo& info) const;
  virtual void MoveTo(const CPWL_TextPosition& position);
  virtual void MoveToIndex(KL_INT32 index);
  virtual CPWL_TextPosition GetPosition() const;
  virtual CPWL_EditEngine* GetEngine() const { return engine_; }
  virtual ~CPWL_EditIterator() = default;

 private:
  CPWL_EditEngine* engine_;
  CPDF_VariableTextIterator* iterator_;
};

// The engine's interface; the virtual operations keep this order and the
// destructor is the last. Property setters take a paint flag: with false
// the value is only stored, and the next Paint shows it.
class CPWL_EditEngine {
 public:
  // Set-up. The provider is borrowed; the engine makes and owns the font
  // adapter over it.
  virtual void SetFontProvider(CPWL_FontProvider* provider) = 0;
  // Borrowed: installed unchanged as the layout provider.
  virtual void SetLayoutProvider(IPDF_VariableTextProvider* provider) = 0;
  virtual void SetNotify(CPWL_EditNotify* notify) = 0;
  virtual void SetOperationNotify(CPWL_EditOperationNotify* notify) = 0;
  // Borrowed: owned by the engine, made on first use.
  virtual CPWL_EditIterator* GetIterator() = 0;
  virtual CPDF_VariableText* GetVariableText() = 0;
  virtual CPWL_FontProvider* GetFontProvider() = 0;
  // Once, after the provider and the properties are set.
  virtual void Initialize() = 0;

  virtual void SetLayoutRect(const CKL_FloatRect& rect, bool paint) = 0;
  virtual void SetScrollPos(const CKL_PointF& point) = 0;

  virtual void SetAlignment(KL_INT32 alignment, bool paint) = 0;
  virtual void SetVerticalAlignment(KL_INT32 alignment, bool paint) = 0;
  virtual void SetPasswordChar(KL_WORD character, bool paint) = 0;
  virtual void SetMaxLength(KL_INT32 max_length, bool paint) = 0;
  virtual void SetCombCells(KL_INT32 cells, bool paint) = 0;
  virtual void SetCharSpace(KL_FLOAT space, bool paint) = 0;
  virtual void SetHorzScale(KL_INT32 percent, bool paint) = 0;
  virtual void SetLineSpacing(KL_FLOAT spacing, bool paint) = 0;
  virtual void SetMultiLine(bool multi_line, bool paint) = 0;
  virtual void SetAutoWrap(bool wrap, bool paint) = 0;
  virtual void SetAutoFontSize(bool automatic, bool paint) = 0;
  virtual void EnableScroll(bool enable, bool paint) = 0;
  virtual void SetFontSize(KL_FLOAT size, bool paint) = 0;
  virtual void EnableOverflow(bool enable, bool paint) = 0;
  virtual bool IsRichTextMode() const = 0;
  virtual void SetRichTextMode(bool rich, bool paint) = 0;

  // Rich-text styling of the selection; true when anything changed.
  virtual bool StyleFontSize(KL_FLOAT size) = 0;
  virtual bool StyleFontIndex(KL_INT32 font_index) = 0;
  virtual bool StyleTextColor(KL_UINT32 color) = 0;
  virtual bool StyleScript(KL_INT32 script) = 0;
  virtual bool StyleUnderline(bool underline) = 0;
  virtual bool StyleCrossout(bool crossout) = 0;
  virtual bool StyleBold(bool bold) = 0;
  virtual bool StyleItalic(bool italic) = 0;
  virtual bool StyleCharSpace(KL_FLOAT space) = 0;
  virtual bool StyleHorzScale(KL_INT32 scale) = 0;
  virtual bool StyleLineSpacing(KL_FLOAT spacing) = 0;
  virtual bool StyleLineIndent(KL_FLOAT indent) = 0;
  virtual bool StyleAlignment(KL_INT32 alignment) = 0;

  // Character indices: start 0 with a negative end selects all, a negative
  // start nothing.
  virtual void SetSel(KL_INT32 start, KL_INT32 end) = 0;
  // The caret index twice for an empty selection; -1 twice while invalid.
  virtual void GetSel(KL_INT32& start, KL_INT32& end) const = 0;
  virtual void SelectAll() = 0;
  virtual void SelectNone() = 0;
  virtual KL_INT32 GetCaret() const = 0;
  virtual CPWL_TextPosition GetCaretPosition() const = 0;
  virtual CKL_WideString GetSelectedText() = 0;
  // Section breaks read as CR LF; the password character is not applied.
  virtual CKL_WideString GetText() = 0;
  virtual bool IsSelected() const = 0;
  // Layout space.
  virtual CKL_PointF GetScrollPos() const = 0;
  virtual CKL_FloatRect GetLayoutRect() const = 0;
  virtual CKL_FloatRect GetContentRect() const = 0;
  virtual CPWL_TextRange GetVisibleRange() const = 0;
  virtual CPWL_TextRange GetWholeRange() const = 0;
  virtual CPWL_TextRange GetSelectedRange() const = 0;

  virtual void OnMouseDown(const CKL_PointF& point, bool shift, bool ctrl) = 0;
  virtual void OnMouseMove(const CKL_PointF& point, bool shift, bool ctrl) = 0;
  virtual void MoveUp(bool shift, bool ctrl) = 0;
  virtual void MoveDown(bool shift, bool ctrl) = 0;
  virtual void MoveLeft(bool shift, bool ctrl) = 0;
  virtual void MoveRight(bool shift, bool ctrl) = 0;
  virtual void MoveHome(bool shift, bool ctrl) = 0;
  virtual void MoveEnd(bool shift, bool ctrl) = 0;

  // Editing; each true when the text changed. The style pointers may be
  // null and are copied.
  virtual bool SetText(const CKL_WideString& text, KL_INT32 charset,
                       const CPWL_SectionStyle* section_style,
                       const CPWL_WordStyle* word_style) = 0;
  virtual bool InsertChar(KL_WORD character, KL_INT32 charset,
                          const CPWL_WordStyle* word_style) = 0;
  virtual bool InsertBreak(const CPWL_SectionStyle* section_style,
                           const CPWL_WordStyle* word_style) = 0;
  virtual bool InsertText(const CKL_WideString& text, KL_INT32 charset,
                          const CPWL_SectionStyle* section_style,
                          const CPWL_WordStyle* word_style) = 0;
  virtual bool Backspace() = 0;
  virtual bool Delete() = 0;
  virtual bool Clear() = 0;
  virtual bool Redo() = 0;
  virtual bool Undo() = 0;
  virtual void SetCaret(KL_INT32 index) = 0;

  virtual void Paint() = 0;
  virtual void EnableRefresh(bool enable) = 0;
  virtual void RefreshRange(const CPWL_TextRange& range) = 0;
  virtual void EnableUndo(bool enable) = 0;
  virtual void EnableNotify(bool enable) = 0;
  virtual void EnableOperationNotify(bool enable) = 0;

  // -1 for an invalid position or engine.
  virtual KL_INT32 PositionToIndex(const CPWL_TextPosition& position) const = 0;
  virtual CPWL_TextPosition IndexToPosition(KL_INT32 index) const = 0;
  virtual CPWL_TextPosition GetLineBegin(const CPWL_TextPosition& position) const = 0;
  virtual CPWL_TextPosition GetLineEnd(const CPWL_TextPosition& position) const = 0;
  virtual CPWL_TextPosition GetSectionBegin(const CPWL_TextPosition& position) const = 0;
  virtual CPWL_TextPosition GetSectionEnd(const CPWL_TextPosition& position) const = 0;
  virtual CPWL_TextPosition SearchPosition(const CKL_PointF& point) const = 0;

  virtual KL_FLOAT GetFontSize() const = 0;
  virtual KL_WORD GetPasswordChar() const = 0;
  virtual KL_INT32 GetCombCells() const = 0;
  virtual KL_INT32 GetHorzScale() const = 0;
  virtual KL_FLOAT GetCharSpace() const = 0;
  virtual CKL_WideString GetTextInRange(const CPWL_TextRange& range) = 0;
  virtual bool IsFull() = 0;

  virtual bool CanUndo() const = 0;
  virtual bool CanRedo() const = 0;
  virtual void ClearUndo() = 0;
  virtual bool IsModified() const = 0;
  virtual KL_INT32 GetWordCount() const = 0;
  // Takes ownership of the item.
  virtual void AppendUndoItem(CPWL_EditUndoItem* item) = 0;

  virtual ~CPWL_EditEngine() = default;

  // Edit space <-> layout space (not part of the interface table; the
  // iterator and the owners convert with them).
  virtual CKL_PointF LayoutToEdit(const CKL_PointF& point) const = 0;
  virtual CKL_PointF EditToLayout(const CKL_PointF& point) const = 0;
};

// Returns an owned engine over a new variable text; release with
// PWL_DeleteEditEngine. Null when memory runs out.
CPWL_EditEngine* PWL_NewEditEngine();
// Deletes the engine's variable text, then the engine; null is ignored.
void PWL_DeleteEditEngine(CPWL_EditEngine* engine);

#endif  // WIDGETS_CPWL_EDITENGINE_H_
