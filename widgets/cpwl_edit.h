// The windowless edit: CPWL_EditBase owns the edit engine and the caret and
// turns input into engine operations; CPWL_Edit adds the style bits, the
// clipboard, the keystroke hooks of the form filler, the automatic scroll
// bar, rich-text input, comb fields and its drawing.
#ifndef WIDGETS_CPWL_EDIT_H_
#define WIDGETS_CPWL_EDIT_H_

#include "widgets/cpwl_editengine.h"
#include "widgets/cpwl_wnd.h"
#include "widgets/pwl_drawing.h"
#include "widgets/pwl_editstyles.h"

class CPDF_Font;
class CPWL_Caret;
class CPWL_Edit;
class CPWL_EditBase;
class CPWL_FillerHooks;
class CPWL_SpellCheckProvider;

// The record that message PWL_NOTIFY_SETCARET points to (as w).
struct CPWL_CaretInfo {
  bool visible = false;
  CKL_PointF head;
  CKL_PointF foot;
};

// What the host that owns an edit learns of it. The virtual operations
// keep this order; the first and the ninth are the host's own.
class CPWL_EditEventSink {
 public:
  virtual void HostOperation1() {}
  virtual void ContentRectChanged(const CKL_FloatRect& content) = 0;
  virtual void OnInsertChar(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) = 0;
  virtual void OnInsertBreak(const CPWL_TextPosition& caret,
                             const CPWL_TextPosition& old_caret) = 0;
  virtual void OnBackspace(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) = 0;
  virtual void OnDelete(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) = 0;
  virtual void OnClear(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) = 0;
  virtual void OnInsertText(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) = 0;
  virtual void HostOperation2() {}
  virtual void OnAddUndo(CPWL_Edit* edit) = 0;

 protected:
  ~CPWL_EditEventSink() = default;
};

// The engine's notifications, passed to the scroll bar and the caret.
class CPWL_EditBaseNotify : public CPWL_EditNotify {
 public:
  explicit CPWL_EditBaseNotify(CPWL_EditBase* edit) : edit_(edit) {}
  void SetScrollInfoX(KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT) override {}
  void SetScrollInfoY(KL_FLOAT layout_bottom, KL_FLOAT layout_top, KL_FLOAT content_bottom,
                      KL_FLOAT content_top, KL_FLOAT small_step, KL_FLOAT big_step) override;
  void SetScrollPosX(KL_FLOAT) override {}
  void SetScrollPosY(KL_FLOAT y) override;
  void SetCaret(bool visible, const CKL_PointF& head, const CKL_PointF& foot,
                const CPWL_TextPosition& position) override;
  void CaretChange(const CPWL_SectionStyle&, const CPWL_WordStyle&) override {}
  void ContentChange(const CKL_FloatRect& rect) override;
  void InvalidateRect(const CKL_FloatRect& rect) override;

 private:
  CPWL_EditBase* edit_;
};

class CPWL_EditBase : public CPWL_Wnd {
 public:
  CPWL_EditBase();
  ~CPWL_EditBase() override;

  bool OnKeyDown(KL_WORD key_code) override;
  bool OnChar(KL_WORD character) override;
  bool OnLButtonDown(const CKL_PointF& point) override;
  bool OnLButtonUp(const CKL_PointF& point) override;
  bool OnMouseMove(const CKL_PointF& point) override;
  void OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) override;
  KL_FLOAT GetFontSize() const override;
  bool IsModified() const override;
  void SetFontSize(KL_FLOAT size) override;
  void SetCursor() override;
  void CreateChildren(const CPWL_CreateParam& param) override;
  void LayoutChildren() override;
  void OnCreate(CPWL_CreateParam& param) override;
  void OnCreated() override;

  virtual void SetText(const CKL_WideString& text);
  virtual void CopyToClipboard() {}
  virtual void PasteFromClipboard() {}
  virtual void CutToClipboard() {}
  virtual void SetScrollBarShown(bool) {}
  virtual void InsertChar(KL_WORD character, KL_INT32 charset);
  virtual void InsertBreak();
  virtual void InsertText(const CKL_WideString& text);

  CKL_WideString GetText() override;
  void SetSel(KL_INT32 start, KL_INT32 end);
  void GetSel(KL_INT32& start, KL_INT32& end) const;
  void SelectAll();
  KL_INT32 GetCaretIndex() const;
  void SetCaretIndex(KL_INT32 index);
  KL_INT32 GetWordCount() const;
  CKL_FloatRect GetContentRect() const;
  void SetScrollPos(const CKL_PointF& point);
  CKL_PointF GetScrollPos() const;
  void EnableRefresh(bool enable);
  void Clear();
  void Delete();
  void Backspace();
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  KL_INT32 GetInputCharset() const { return input_charset_ < 0 ? 1 : input_charset_; }
  void SetInputCharset(KL_INT32 charset) { input_charset_ = charset; }
  void SetInputCodePage(KL_INT32 code_page) { input_code_page_ = code_page; }
  void GetCaretDevicePoint(KL_INT32& x, KL_INT32& y);
  // The font and size of the character at the caret, for the host's input
  // method window.
  CPDF_Font* GetFontAtCaret();
  KL_FLOAT GetFontSizeAtCaret();
  void SetEditEventSink(CPWL_EditEventSink* sink) { sink_ = sink; }
  CPWL_EditEventSink* GetEditEventSink() const { return sink_; }
  CPWL_EditEngine* GetEngine() const { return engine_; }
  CPWL_Caret* GetCaret() const { return caret_; }

  void UpdateCaret(bool visible, CKL_PointF head, CKL_PointF foot);
  void RefreshCaret(bool visible);
  void ComputeCaretPoints(CKL_PointF& head, CKL_PointF& foot);

 protected:
  CPWL_EditBaseNotify notify_{this};
  CPWL_EditEngine* engine_;
  CPWL_Caret* caret_ = nullptr;
  KL_INT32 mouse_down_ = 0;
  CPWL_EditEventSink* sink_ = nullptr;
  KL_INT32 input_charset_ = 1;
  KL_INT32 input_code_page_ = 0;
};

// Spelling refresh and the host's sink after every edit.
class CPWL_EditOperationRelay : public CPWL_EditOperationNotify {
 public:
  explicit CPWL_EditOperationRelay(CPWL_Edit* edit) : edit_(edit) {}
  void OnInsertChar(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) override;
  void OnInsertBreak(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) override;
  void OnBackspace(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) override;
  void OnDelete(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) override;
  void OnClear(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) override;
  void OnInsertText(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret) override;
  void OnSetText(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnAddUndo(CPWL_EditUndoItem* item) override;

 private:
  void RefreshWords(const CPWL_TextPosition& caret, const CPWL_TextPosition& old_caret);
  CPWL_Edit* edit_;
};

class CPWL_Edit : public CPWL_EditBase {
 public:
  CPWL_Edit() = default;
  ~CPWL_Edit() override = default;

  CKL_ByteString GetClassName() const override { return "CPWL_Edit"; }
  bool OnKeyDown(KL_WORD key_code) override;
  bool OnChar(KL_WORD character) override;
  bool OnLButtonDblClk(const CKL_PointF& point) override;
  bool OnLButtonDown(const CKL_PointF& point) override;
  bool OnMouseWheel(KL_INT16 delta, const CKL_PointF& point) override;
  // The context menu: spelling suggestions, undo, clipboard, select all.
  bool OnRButtonUp(const CKL_PointF& point) override;
  // Edits draw no focus rectangle.
  CKL_FloatRect GetFocusRect() const override { return CKL_FloatRect(); }
  CKL_FloatRect GetClientRect() const override;
  bool HitTestWindow(const CKL_PointF& point) const override;
  void LayoutChildren() override;
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;
  void OnCreated() override;
  void OnDestroy() override {}
  void OnSetFocus() override;
  void OnKillFocus() override;

  void SetText(const CKL_WideString& text) override;
  void CopyToClipboard() override;
  void PasteFromClipboard() override;
  void CutToClipboard() override;
  void SetScrollBarShown(bool show) override;

  void SetHorizontalAlignment(KL_INT32 align, bool paint);
  void SetVerticalAlignment(KL_INT32 align, bool paint);
  void SetHorzScale(KL_INT32 percent, bool paint);
  void SetCharSpace(KL_FLOAT space, bool paint);
  void SetLineSpacing(KL_FLOAT spacing, bool paint);
  void SetMaxLength(KL_INT32 count);
  bool IsFull();
  void SetCombCells(KL_INT32 count);
  void ReplaceSelection(const CKL_WideString& text);
  void SetSpellCheckEnabled(bool enable);
  bool CanSelectAll() const;
  bool CanClear() const;
  bool CanCopy() const;
  bool CanCut() const;
  bool CanPaste() const;
  CPWL_TextRange GetSelectedRange() const;
  // The whole text as a text object in the text colour; empty for no text.
  CKL_ByteString GetTextAppearance(const CKL_PointF& offset);
  void SetFillerHooks(CPWL_FillerHooks* hooks) { hooks_ = hooks; }
  CPWL_SpellCheckProvider* GetSpellChecker() const { return spell_checker_; }
  bool IsEditFocused() const { return focused_ != 0; }

  // The range of Latin word characters around the position.
  CPWL_TextRange LatinWordRange(const CPWL_TextPosition& position) const;
  CPWL_TextRange LatinWordRangeAtPoint(const CKL_PointF& point) const;
  // The lower-right corner of the character before the position.
  CKL_PointF GetWordEndPoint(const CPWL_TextPosition& position) const;

 private:
  void ApplyStyleBits();

  CPWL_EditOperationRelay operation_notify_{this};
  CPWL_FillerHooks* hooks_ = nullptr;
  CPWL_SpellCheckProvider* spell_checker_ = nullptr;
  // Deep rich text was checked word by word on every paint.
  CPWL_SpellCheckCache spell_cache_;
  KL_INT32 focused_ = 0;
  CKL_FloatRect old_window_rect_;
};

#endif  // WIDGETS_CPWL_EDIT_H_
