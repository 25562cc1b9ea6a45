// CYWL_EditImpl: the text entry widget. The text, its layout into pages and
// lines, the caret, the selection and the limits live in the text-edit
// engine; the edit maps its styles and the theme's font onto the engine,
// turns messages into engine operations, scrolls to keep the caret in view,
// shows optional scroll bars and draws the background, the selection and
// the engine's page. The caret itself is shown by the host through the
// caret hook.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_EDIT_H_
#define XFA_WIDGETS_LIBRARY_CYWL_EDIT_H_

#include <vector>

#include "xfa/foundation/edit/ikl_texteditsink.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_widget.h"

class CKL_FindContext;
class CKL_TextEditEngine;
class CYWL_MsgKey;
class CYWL_MsgMouse;
class CYWL_ScrollBar;

// Extended styles.
constexpr KL_UINT32 YWL_EDIT_READONLY = 0x1;
constexpr KL_UINT32 YWL_EDIT_MULTILINE = 0x2;
constexpr KL_UINT32 YWL_EDIT_WANTRETURN = 0x4;
constexpr KL_UINT32 YWL_EDIT_AUTOHSCROLL = 0x10;
constexpr KL_UINT32 YWL_EDIT_AUTOVSCROLL = 0x20;
constexpr KL_UINT32 YWL_EDIT_NUMBER = 0x80;
constexpr KL_UINT32 YWL_EDIT_PASSWORD = 0x100;
constexpr KL_UINT32 YWL_EDIT_VERTICAL = 0x200;
constexpr KL_UINT32 YWL_EDIT_VERTICALCHARS = 0x400;
constexpr KL_UINT32 YWL_EDIT_REVERSELINE = 0x800;
constexpr KL_UINT32 YWL_EDIT_ARABICSHAPES = 0x1000;
constexpr KL_UINT32 YWL_EDIT_EXPANDTAB = 0x2000;
constexpr KL_UINT32 YWL_EDIT_COMB = 0x4000;
constexpr KL_UINT32 YWL_EDIT_HALIGN_CENTER = 0x8000;
constexpr KL_UINT32 YWL_EDIT_HALIGN_RIGHT = 0x10000;
constexpr KL_UINT32 YWL_EDIT_JUSTIFIED = 0x20000;
constexpr KL_UINT32 YWL_EDIT_DISTRIBUTED = 0x40000;
constexpr KL_UINT32 YWL_EDIT_VALIGN_CENTER = 0x80000;
constexpr KL_UINT32 YWL_EDIT_VALIGN_BOTTOM = 0x100000;
// The alignment bits the combo box and the picker set in their edit parts.
constexpr KL_UINT32 YWL_EDIT_ALIGN_MASK = 0x1F8000;
// Widget style handed to the engine as right-to-left reading.
constexpr KL_UINT32 YWL_STYLE_RTLREADING = 0x40000;

constexpr KL_UINT32 YWL_CLASSID_EVTUNDORECORD = 0x25931484;

// Carries an undo record of the engine to whoever keeps the history.
class CYWL_EvtUndoRecord : public CYWL_NoteWithName {
 public:
  CYWL_EvtUndoRecord() : CYWL_NoteWithName(true) {}
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_EVTUNDORECORD; }

  std::vector<KL_BYTE> record;
};

// The host shows or hides the caret of an edit in the coordinates of its
// top-level widget. The library has no caret of its own: the XFA side
// installs the body; without one nothing is shown.
using XFA_ShowYWLCaretHook = void (*)(CYWL_Widget* top_level, bool show, const CKL_RectF* rect);
void XFA_SetShowYWLCaretHook(XFA_ShowYWLCaretHook hook);
void XFA_ShowYWLCaret(CYWL_Widget* top_level, bool show, const CKL_RectF* rect);

class CYWL_EditImpl : public CYWL_Widget, public IKL_TextEditEventSink {
 public:
  explicit CYWL_EditImpl(CYWL_Widget* outer = nullptr) : CYWL_Widget(outer) {}
  CYWL_EditImpl(const CYWL_WidgetProperties& properties, CYWL_Widget* outer)
      : CYWL_Widget(properties, outer) {}
  ~CYWL_EditImpl() override;

  KL_INT32 GetClassName(CKL_WideString& out) const override;
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_EDIT; }
  KL_INT32 Initialize() override;
  KL_INT32 Finalize() override;
  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  KL_INT32 ProcessEvent(CYWL_Note* event) override;
  KL_INT32 GetWidgetRect(CKL_RectF& rect, bool autosize) override;
  KL_INT32 Update() override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;
  KL_INT32 SetThemeProvider(IYWL_ThemeProvider* theme) override;

  virtual KL_INT32 SetText(const CKL_WideString& text);
  // -1 without engine.
  virtual KL_INT32 GetTextLength();
  // count -1: to the end.
  virtual KL_INT32 GetText(CKL_WideString& text, KL_INT32 start = 0, KL_INT32 count = -1);
  virtual KL_INT32 ClearText();
  virtual KL_INT32 GetCaretPos();
  virtual KL_INT32 SetCaretPos(KL_INT32 pos, bool before);
  virtual KL_INT32 AddSelRange(KL_INT32 start, KL_INT32 count);
  virtual KL_INT32 CountSelRanges();
  // The range's count; -1 without engine.
  virtual KL_INT32 GetSelRange(KL_INT32 index, KL_INT32& start);
  virtual KL_INT32 ClearSelections();
  virtual KL_INT32 GetLimit() { return limit_; }
  virtual KL_INT32 SetLimit(KL_INT32 limit);
  virtual KL_INT32 SetAliasChar(char16_t alias);
  // The engine keeps no format blocks: accepted and ignored.
  virtual KL_INT32 SetFormatBlock(const CKL_WideString& format);
  virtual KL_INT32 Insert(KL_INT32 pos, const char16_t* text, KL_INT32 length);
  virtual KL_INT32 DeleteSelections();
  virtual KL_INT32 DeleteRange(KL_INT32 start, KL_INT32 count);
  virtual KL_INT32 ReplaceSelections(const CKL_WideString& text);
  virtual KL_INT32 Replace(KL_INT32 start, KL_INT32 count, const CKL_WideString& text);
  // No clipboard: command 2 (cut) deletes the first selected range.
  virtual KL_INT32 DoClipboard(KL_INT32 command);
  virtual KL_INT32 Redo(const std::vector<KL_BYTE>& record);
  virtual KL_INT32 Undo(const std::vector<KL_BYTE>& record);
  virtual CKL_FindContext* StartFind(const CKL_WideString& text, KL_INT32 start, KL_UINT32 flags);
  virtual KL_INT32 FindNext(CKL_FindContext* handle);
  virtual KL_INT32 EndFind(CKL_FindContext* handle);
  virtual KL_INT32 SetTabWidth(KL_INT32 reserved, KL_FLOAT width, bool equidistant);
  // rect in edit coordinates; null or ignored when hiding.
  virtual KL_INT32 ShowCaret(bool show, const CKL_RectF* rect);

  // The engine's sink.
  void OnCaretChanged(CKL_TextEditEngine* engine, KL_INT32 page, bool by_point) override;
  void OnTextChanged(CKL_TextEditEngine* engine, const KL_TextEditChange& change) override;
  void OnPageCountChanged(CKL_TextEditEngine* engine) override;
  void OnSelectionChanged(CKL_TextEditEngine* engine) override;
  void OnPageLoad(CKL_TextEditEngine* engine, KL_INT32 page, KL_INT32 reserved) override;
  void OnPageUnload(CKL_TextEditEngine* engine, KL_INT32 page, KL_INT32 reserved) override;
  void OnCaretPageChanged(CKL_TextEditEngine* engine, KL_INT32 page) override;
  void OnAddUndoRecord(CKL_TextEditEngine* engine, const KL_BYTE* record, KL_INT32 size) override;
  bool OnValidate(CKL_TextEditEngine* engine, const CKL_WideString& text) override;

  void UpdateEditParams();
  void UpdateVAlignment();
  // Whether the offsets moved.
  bool UpdateOffset();
  void UpdateCaret();
  // The bar touched last, or null.
  CYWL_ScrollBar* UpdateScroll();
  void Layout();
  CKL_PointF DeviceToEngine(const CKL_PointF& point) const;
  void SetCaretAtPoint(const CKL_PointF& point);
  KL_INT32 ProcessScroll(CYWL_ScrollBar* bar, KL_INT32 code, KL_FLOAT pos);

  CKL_TextEditEngine* GetEngine() const { return engine_; }
  const CKL_RectF& GetClientRectCached() const { return client_rect_; }
  const CKL_RectF& GetEngineRect() const { return engine_rect_; }
  KL_FLOAT GetHOffset() const { return h_offset_; }
  KL_FLOAT GetVOffset() const { return v_offset_; }
  KL_FLOAT GetVAlignOffset() const { return valign_offset_; }
  bool IsVScrollShown() const { return vscroll_shown_; }
  bool IsHScrollShown() const { return hscroll_shown_; }
  CYWL_ScrollBar* GetVScrollBar() const { return vscroll_; }
  CYWL_ScrollBar* GetHScrollBar() const { return hscroll_; }
  KL_INT32 GetAnchor() const { return anchor_; }

 protected:
  bool IsReadOnly() const { return properties_->styles_ex & YWL_EDIT_READONLY; }
  bool IsMultiLine() const { return properties_->styles_ex & YWL_EDIT_MULTILINE; }
  bool IsFocused() const { return properties_->states & YWL_STATE_FOCUSED; }
  // Creates the engine without parameters when there is none.
  bool EnsureEngine();
  void OnLButtonDown(CYWL_MsgMouse* mouse);
  void OnMouseMove(CYWL_MsgMouse* mouse);
  void OnDoubleClick(CYWL_MsgMouse* mouse);
  void OnFocusChange(bool gained);
  void OnKeyDown(CYWL_MsgKey* key);
  void OnChar(CYWL_MsgKey* key);
  void DrawTextBk(CKL_Graphics* graphics, IYWL_ThemeProvider* theme);
  void DrawContent(CKL_Graphics* graphics, IYWL_ThemeProvider* theme, const CKL_Matrix* matrix);

  CKL_RectF client_rect_;
  CKL_RectF engine_rect_;
  KL_FLOAT valign_offset_ = 0;
  KL_FLOAT h_offset_ = 0;
  KL_FLOAT v_offset_ = 0;
  CKL_TextEditEngine* engine_ = nullptr;  // owned
  bool selecting_ = false;
  KL_INT32 anchor_ = 0;
  KL_INT32 limit_ = -1;
  KL_FLOAT font_size_ = 0;
  bool hscroll_shown_ = false;
  bool vscroll_shown_ = false;
  CYWL_ScrollBar* vscroll_ = nullptr;  // owned reference
  CYWL_ScrollBar* hscroll_ = nullptr;  // owned reference

 private:
  CYWL_ScrollBar* MakeBar(bool vertical);
  void SelectBetween(KL_INT32 a, KL_INT32 b);
};

// The edit as the forms use it: construction adds the base style bit the
// companions of the library share.
class CYWL_Edit : public CYWL_EditImpl {
 public:
  static constexpr KL_UINT32 kConstructionStyles = 0x400000;

  explicit CYWL_Edit(const CYWL_WidgetProperties& properties, CYWL_Widget* outer = nullptr)
      : CYWL_EditImpl(properties, outer) {
    properties_->styles |= kConstructionStyles;
  }
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_EDIT_H_
