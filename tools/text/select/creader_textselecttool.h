// CReader_TextSelectTool: the text selection of one open document. It turns
// mouse and keyboard input in the document's page views into selections of
// page text that may span pages, shows the caret, paints the selection
// through the page views' highlight, offers the selection's context menu
// (registered as "Select" so that modules add items), copies the text to
// the clipboard as Unicode text and hands dragged text to the
// application's drag target.
//
// The document makes it on first use (the text-selection factory the
// "Select Text" module installs) and releases it; the Hand tool reaches the
// same object through IReader_TextSelectTool. Points are client pixels of
// the page view's window unless said otherwise; page rectangles are page
// space.
#ifndef TOOLS_TEXT_SELECT_CREADER_TEXTSELECTTOOL_H_
#define TOOLS_TEXT_SELECT_CREADER_TEXTSELECTTOOL_H_

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/document/reader_docservices.h"
#include "app/objects/tools/ireader_textselecttool.h"
#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"
#include "tools/text/model/creader_pagetextselection.h"
#include "tools/text/model/reader_texttypes.h"

class CReader_DocView;
class CReader_Document;
class CReader_Page;
class CReader_PageView;
class CReader_ResourcePack;
class CReader_SettingsStore;
class IReader_Document;
class IReader_PageText;

// The operations of a document's text selection, in their fixed order.
// Every operation but the last has an empty default (0, false, "").
class CReader_TextSelectToolBase {
 public:
  virtual ~CReader_TextSelectToolBase() = default;
  virtual void Release() { delete this; }
  virtual void PaintSelection(CReader_DocView* /*view*/, HDC /*dc*/) {}
  virtual CKL_WideString GetSelectedText() { return {}; }
  virtual CReader_Document* GetDocument() { return nullptr; }
  virtual void ResetPageSelection(int32_t /*page_index*/) {}
  virtual void Reserved1(intptr_t /*a*/, intptr_t /*b*/) {}
  virtual void Reserved2(intptr_t /*a*/, intptr_t /*b*/) {}
  virtual void OnLButtonUp(CReader_PageView* /*pv*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnLButtonDown(CReader_PageView* /*pv*/, int32_t /*x*/, int32_t /*y*/,
                             int32_t /*no_caret*/) {}
  virtual void OnLButtonDblClk(CReader_PageView* /*pv*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnRButtonUp(CReader_PageView* /*pv*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnMouseMove(CReader_PageView* /*pv*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual bool IsDraggingRect(intptr_t /*a*/, intptr_t /*b*/, intptr_t /*c*/) { return false; }
  virtual bool HasSelection() { return false; }
  virtual bool GetPageRects(int32_t /*page_index*/, CKL_RectArray& /*rects*/) { return false; }
  virtual bool GetPageQuads(int32_t /*page_index*/, CReader_QuadArray& /*quads*/) { return false; }
  virtual bool OnKeyDown(uint32_t /*key*/, intptr_t /*value*/, int32_t /*show_caret*/) {
    return false;
  }
  virtual int32_t GetSelectedPageRange(int32_t& /*first*/, int32_t& /*last*/) { return 0; }
  virtual bool GetCaretAtPoint(int32_t /*page_index*/, float /*x*/, float /*y*/,
                               CReader_TextCaretPos& /*caret*/) {
    return false;
  }
  virtual bool GetCaret(int32_t& /*page_index*/, CReader_TextCaretPos& /*caret*/) { return false; }
  virtual bool SelectBetween(const CReader_TextCaretPos& /*anchor*/, int32_t /*anchor_page*/,
                             const CReader_TextCaretPos& /*caret*/, int32_t /*caret_page*/) {
    return false;
  }
  virtual void DeselectAll() {}
  virtual void SelectAll() {}
  virtual bool Reset1(intptr_t /*a*/, intptr_t /*b*/) { return false; }
  virtual bool Reset2(intptr_t /*a*/, intptr_t /*b*/) { return false; }
  virtual bool Reset3(intptr_t /*a*/, intptr_t /*b*/) { return false; }
  virtual bool Reset4(intptr_t /*a*/, intptr_t /*b*/) { return false; }
  virtual void SetPageSelection(CReader_PageView* /*pv*/, int32_t /*first*/, int32_t /*last*/) {}
  virtual bool GetFirstSelectedRect(int32_t& /*page_index*/, CKL_FloatRect& /*rect*/) {
    return false;
  }
  virtual void CopyText(const CKL_WideString& /*text*/) {}
  virtual bool IsSelectingAll() { return false; }
  virtual void ResetPages() {}
  virtual bool IsOverText(CReader_PageView* /*pv*/, int32_t /*x*/, int32_t /*y*/) { return false; }
  virtual bool GetViewPageRects(CReader_PageView* /*pv*/, CKL_RectArray& /*rects*/) {
    return false;
  }
  virtual bool IsPointInPageSelection(float /*x*/, float /*y*/, int32_t /*page_index*/) {
    return false;
  }
  virtual bool IsPointInRects(float x, float y, const CKL_RectArray& rects) = 0;
};

// The tool's record of one page.
struct CReader_TextSelectPage {
  // Borrowed: the page owns its model (unless the tool was made with model
  // ownership 0).
  IReader_PageText* text = nullptr;
  std::unique_ptr<CReader_PageTextSelection> selection;
  // The page whose parsed content (and so its model) the record keeps
  // while it holds a selection: the document drops the content of pages it
  // does not show, and a selection must not outlive its model. Null
  // without a selection, or when another part of the program holds the
  // page's content already.
  CReader_Page* held_page = nullptr;
  // The record holds a selection (its page's content is kept, by the
  // record or by another).
  bool held = false;
};

class CReader_TextSelectTool : public CReader_TextSelectToolBase,
                               public IReader_TextSelectTool,
                               public CReader_DocService {
 public:
  // Cursor kinds.
  enum Cursor : int32_t { kArrow = 0, kBeam = 1, kOverSelection = 2, kRect = 3, kDragText = 4 };
  // Modes.
  enum Mode : int32_t { kIdle = 0, kPressedOnSelection = 1, kSelectingText = 2, kDragRect = 3 };
  // The package's resources.
  static constexpr uint32_t kStringNoClipboard = 10101;
  static constexpr uint32_t kStringSelecting = 10102;
  static constexpr uint32_t kCursorOverSelection = 10103;
  static constexpr uint32_t kCursorRect = 10104;
  static constexpr uint32_t kMenu = 10105;
  static constexpr uint32_t kCursorDragText = 10106;
  static constexpr uint32_t kItemCopy = 10107;
  static constexpr uint32_t kItemSelectAll = 10114;
  static constexpr uint32_t kItemDeselectAll = 10115;
  // The hit square reaches this many device pixels right of and below the
  // pointer.
  static constexpr int32_t kHitSquare = 16;
  static constexpr int32_t kAutoScrollStep = 20;

  // Borrowed: the document, which releases the tool before it ends.
  // `own_models` 0 makes the tool release the page text models of its
  // records when it ends.
  CReader_TextSelectTool(CReader_Document* document, int32_t own_models);
  ~CReader_TextSelectTool() override;
  CReader_TextSelectTool(const CReader_TextSelectTool&) = delete;
  CReader_TextSelectTool& operator=(const CReader_TextSelectTool&) = delete;

  // CReader_TextSelectToolBase.
  void Release() override { delete this; }
  void PaintSelection(CReader_DocView* view, HDC dc) override;
  // The selected pages' texts in page order, joined by "\r\n".
  CKL_WideString GetSelectedText() override;
  int32_t GetSelectionRects(int32_t page_index, CKL_RectArray& rects) override {
    return GetPageRects(page_index, rects) ? 1 : 0;
  }
  int32_t SetValue(intptr_t a, intptr_t b) override {
    Reserved1(a, b);
    return 0;
  }
  int32_t IsSelecting(intptr_t a, intptr_t b, intptr_t c) override {
    return IsDraggingRect(a, b, c) ? 1 : 0;
  }
  CReader_Document* GetDocument() override { return document_; }
  void ResetPageSelection(int32_t page_index) override;
  void OnLButtonUp(CReader_PageView* pv, int32_t x, int32_t y) override;
  void OnLButtonDown(CReader_PageView* pv, int32_t x, int32_t y, int32_t no_caret) override;
  void OnLButtonDblClk(CReader_PageView* pv, int32_t x, int32_t y) override;
  void OnRButtonUp(CReader_PageView* pv, int32_t x, int32_t y) override;
  void OnMouseMove(CReader_PageView* pv, int32_t x, int32_t y) override;
  bool IsDraggingRect(intptr_t, intptr_t, intptr_t) override { return mode_ == kDragRect; }
  bool HasSelection() override;
  bool GetPageRects(int32_t page_index, CKL_RectArray& rects) override;
  bool GetPageQuads(int32_t page_index, CReader_QuadArray& quads) override;
  bool OnKeyDown(uint32_t key, intptr_t value, int32_t show_caret) override;
  int32_t GetSelectedPageRange(int32_t& first, int32_t& last) override;
  bool GetCaretAtPoint(int32_t page_index, float x, float y, CReader_TextCaretPos& caret) override;
  bool GetCaret(int32_t& page_index, CReader_TextCaretPos& caret) override;
  bool SelectBetween(const CReader_TextCaretPos& anchor, int32_t anchor_page,
                     const CReader_TextCaretPos& caret, int32_t caret_page) override;
  void DeselectAll() override;
  void SelectAll() override;
  bool Reset1(intptr_t, intptr_t) override { return ResetTool(); }
  bool Reset2(intptr_t, intptr_t) override { return ResetTool(); }
  bool Reset3(intptr_t, intptr_t) override { return ResetTool(); }
  bool Reset4(intptr_t, intptr_t) override { return ResetTool(); }
  void SetPageSelection(CReader_PageView* pv, int32_t first, int32_t last) override;
  bool GetFirstSelectedRect(int32_t& page_index, CKL_FloatRect& rect) override;
  // Shows the package's message 10101 when the clipboard block cannot be
  // made.
  void CopyText(const CKL_WideString& text) override;
  bool IsSelectingAll() override { return selecting_all_; }
  void ResetPages() override;
  bool IsOverText(CReader_PageView* pv, int32_t x, int32_t y) override;
  bool GetViewPageRects(CReader_PageView* pv, CKL_RectArray& rects) override;
  bool IsPointInPageSelection(float x, float y, int32_t page_index) override;
  bool IsPointInRects(float x, float y, const CKL_RectArray& rects) override;

  // IReader_TextSelectTool (the Hand tool's text mode).
  void BeginSelection(CReader_PageView* pv, int32_t x, int32_t y, int32_t begin) override;
  void EndSelection(CReader_PageView* pv, int32_t x, int32_t y) override;
  void SelectAt(CReader_PageView* pv, int32_t x, int32_t y) override;
  void ShowContextMenu(CReader_PageView* pv, int32_t x, int32_t y) override;
  int32_t FindTextAt(CReader_PageView* pv, int32_t x, int32_t y) override;
  int32_t IsInSelection(CReader_PageView* pv, float x, float y) override;
  void EndTracking() override;

  // CReader_DocService: the document resets before its pages change and
  // tells when they changed.
  void Reset() override { ResetTool(); }
  void OnPagesChanged() override { ResetPages(); }

  // For tests and harnesses.
  int32_t GetMode() const { return mode_; }
  int32_t GetCursorKind() const { return cursor_kind_; }
  bool IsCaretShown() const { return caret_shown_; }
  const std::vector<int32_t>& GetSelectedPages() const { return selected_pages_; }
  const CReader_TextCaretPos& GetAnchor() const { return anchor_; }
  int32_t GetAnchorPage() const { return anchor_page_; }
  // The package cursor of a kind (the system ones for 0 and 1).
  HCURSOR GetCursorHandle(int32_t kind) const {
    return kind >= 0 && kind < 5 ? CursorOf(kind) : nullptr;
  }
  // Borrowed: the tool's package, null when it did not open.
  CReader_ResourcePack* GetPack() const { return pack_; }

 private:
  struct Hit {
    float x = 0;
    float y = 0;
    CKL_FloatRect square;
    int32_t char_index = -1;
    CReader_TextCaretPos caret;
    bool on_selection = false;
  };

  bool ResetTool();
  // Deletes every page record, letting go of the pages' content.
  void DropRecords();
  // The current view while its page view lives, else null.
  CReader_PageView* CurrentView();
  // The document's working view (the current view's otherwise).
  CReader_DocView* DocView();
  // The page view of a page in DocView, or null.
  CReader_PageView* PageViewOf(int32_t page_index);
  CReader_TextSelectPage* Record(int32_t page_index);
  Hit HitTest(CReader_PageView* pv, int32_t x, int32_t y, CReader_TextSelectPage* record);
  // Keeps the page's content while its record holds a selection; lets go
  // of it when the selection is gone.
  void HoldPage(int32_t page_index);
  void LetGoOfPage(int32_t page_index);
  void AddSelectedPage(int32_t page_index);
  bool SelectBetweenAnchorAndCaret(int32_t caret_page);
  void RepaintChanges();
  void MirrorSelection();
  void MakeTextToolCurrent();
  void EndDocumentTool();
  void SetCursorKind(int32_t kind);
  void ShowCaret();
  void HideCaret();
  void DrawDragFrame(CReader_PageView* pv);
  // While the button is held outside the window, scrolls one step toward
  // the pointer and keeps the drag's start on the same page point.
  void AutoScrollRect(CReader_PageView* pv);
  void SelectDragRect(CReader_PageView* pv);
  // Moves the caret one step for an arrow key; false when it cannot move
  // anywhere. The page of the new caret comes back in `page`.
  bool MoveCaretForKey(uint32_t key, bool ctrl, CReader_TextCaretPos& out, int32_t& page);
  void RunContextMenu(CReader_PageView* pv, int32_t x, int32_t y);
  bool HasCopyPermission();
  // A selected page whose record has a selection.
  bool PageHasSelection(int32_t page_index);

  CReader_Document* document_;
  CReader_PageView* current_view_ = nullptr;
  CReader_TextCaretPos caret_;
  CReader_TextCaretPos anchor_;
  int32_t anchor_page_ = -1;
  std::map<int32_t, CReader_TextSelectPage> pages_;
  std::vector<int32_t> selected_pages_;
  POINT drag_start_{0, 0};
  POINT drag_point_{0, 0};
  int32_t own_models_;
  int32_t mode_ = kIdle;
  int32_t cursor_kind_ = kArrow;
  bool button_down_ = false;
  bool caret_shown_ = false;
  bool selecting_all_ = false;
  bool text_drag_ = false;
  bool rect_made_ = false;
  bool frame_drawn_ = false;
  // The cursor of a kind 0-4. A package cursor is decoded when it is first
  // shown or asked for: a document's tool is made at its first paint, and
  // most documents never show one.
  HCURSOR CursorOf(int32_t kind) const;
  mutable HCURSOR cursors_[5] = {};
  mutable bool cursor_loaded_[5] = {};
  CReader_CompiledResData res_data_;
  CReader_ResourcePack* pack_ = nullptr;
};

// Returns an owned tool of the document (release with Release), the cursors
// loaded and the arrow set; null when memory runs out.
CReader_TextSelectTool* Reader_CreateTextSelectTool(CReader_Document* document, int32_t own_models);

// Borrowed: the document's text selection (made on first request through
// the installed factory), or null without one.
CReader_TextSelectTool* Reader_GetDocTextSelectTool(IReader_Document* document);

// The menu label of one item of the selection's menu: the caption (before
// the tab) with the shortcut of its command from the "Accelerator"
// settings, or the label unchanged when the command has none.
CKL_WideString Reader_CompleteMenuLabel(CReader_SettingsStore* store, const CKL_WideString& label);
// "Ctrl", "+Shift", "+Alt", "+" and the key, from a shortcut record's flags
// (8 Ctrl, 4 Shift, 16 Alt) and key; empty for neither flags nor key.
CKL_WideString Reader_ShortcutText(uint8_t flags, uint16_t key);

#endif  // TOOLS_TEXT_SELECT_CREADER_TEXTSELECTTOOL_H_
