// CReader_TextViewer: the text-mode child of a document view ("Textviewer",
// control 1011). It draws a page-like frame on the workspace background and
// places inside it a read-only edit (CReader_TextViewEdit) that holds the
// current page's text, extracted line by line and cached per page. The
// viewer scrolls the frame and the edit as a whole; the edit never scrolls.
//
// The font, the text and background colours, the default extraction
// options and the find state are shared by every text viewer of the
// process (the run-time state and the preferences).
#ifndef SHELL_VIEW_CREADER_TEXTVIEWER_H_
#define SHELL_VIEW_CREADER_TEXTVIEWER_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/chrome/views/creader_wnd.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_types.h"

class CPDF_Document;
class CPDFView;
class CReader_TextViewEdit;
class FwFrameWnd;

// The four extraction options of a page: the extractor's grid width
// (characters per line) and three switches that add its flags 4, 1 and 2.
struct CReader_TextExtractOptions {
  int32_t grid_width = 78;   // option 1
  int32_t keep_columns = 1;  // option 2: flag 4
  int32_t auto_rotate = 1;   // option 3: flag 1
  int32_t auto_width = 1;    // option 4: flag 2
  // The extractor's flags: 8 always, plus those of the switches.
  uint32_t ExtractorFlags() const;
  bool operator==(const CReader_TextExtractOptions&) const = default;
};

// The cached text of one page.
struct CReader_TextPageRecord {
  int32_t page_index = 0;
  // (line count + 1) x the largest line height, at least client height - 76.
  int32_t text_height = 0;
  // The largest line width, at least client width - 76.
  int32_t text_width = 0;
  CKL_WideStringArray lines;
  CReader_TextExtractOptions options;
  int32_t own_options = 1;  // else the viewer's defaults are taken
  int32_t extracted = 1;
  int32_t measured = 1;
};

class CReader_TextViewer : public CReader_Wnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr UINT kEditId = 1013;
  static constexpr double kMinZoom = 0.0833;
  static constexpr double kMaxZoom = 64.0;
  // The font height at zoom 1.0 until the font dialog sets another.
  static constexpr int32_t kDefaultBaseFontHeight = 18;
  // Space between the text and the page frame (30 each side), and the
  // smallest margin around the frame.
  static constexpr int32_t kFramePadding = 30;
  static constexpr int32_t kMinMargin = 8;
  // Message: wParam becomes the current page's text width, then layout.
  static constexpr UINT kMsgSetTextWidth = 0x601;

  // Makes the edit object and copies the default extraction options.
  CReader_TextViewer();
  // Drops the page records; the edit object goes with the viewer.
  ~CReader_TextViewer() override;
  CReader_TextViewer(const CReader_TextViewer&) = delete;
  CReader_TextViewer& operator=(const CReader_TextViewer&) = delete;

  // The owning view and the document whose text is shown. Borrowed: both
  // outlive the viewer. A new document drops the page records.
  void SetView(CPDFView* view, CPDF_Document* document);
  CPDFView* GetView() const { return view_; }
  CPDF_Document* GetDocument() const { return document_; }
  void SetFrame(FwFrameWnd* frame) { frame_ = frame; }
  // The child window "Textviewer" of `parent`, with the edit inside.
  BOOL CreateViewer(FwWnd* parent, const RECT& rect, UINT id, DWORD style);

  // Shows the page (0-based) from its top-left corner and tells the view
  // (message 0x401 with the page). A page outside the document shows
  // nothing.
  void GoToPage(int32_t page);
  int32_t GetCurrentPage() const { return current_page_; }
  // Only records the page, so the viewer agrees with the view while page
  // mode shows it; nothing is extracted or shown.
  void SetCurrentPage(int32_t page) { current_page_ = page; }
  // Kinds 2, 3 and 4 (actual size and the fit kinds) take factor 1.0. The
  // font height becomes the base height times the factor; then Refresh.
  void SetZoom(int32_t kind, double factor, int32_t remeasure);
  double GetZoomFactor() const { return zoom_; }
  int32_t GetZoomKind() const { return zoom_kind_; }
  // Extracts the current page when its options changed, else measures it
  // again when `remeasure`; then lays it out and puts its text into the
  // edit.
  void Refresh(int32_t remeasure);
  // The viewer's font and the shared text font become `font`; the edit
  // redraws with it. Does not refresh.
  void SetFont(const LOGFONTW& font);
  // The shared text font's description.
  LOGFONTW GetFont() const;
  // Drops every page record; the next page shown is extracted again.
  void ClearPages();

  // The text viewer's font commands. The font dialog's choice: its font,
  // its colour as text colour and its height as the new base height.
  void ApplyChosenFont(const LOGFONTW& font, COLORREF text_colour);
  // Weight 700 <-> 400, and italic on <-> off; each refreshes.
  void ToggleBold();
  void ToggleItalic();
  // The shared background colour; the edit and the frame repaint with it.
  void SetBackgroundColor(COLORREF colour);
  COLORREF GetBackgroundColor() const;
  COLORREF GetTextColor() const;
  int32_t GetBaseFontHeight() const { return base_font_height_; }

  // 1 clockwise, 2 counter-clockwise; the state runs 0 to 3 (0 lines, 1
  // columns, 2 and 3 show nothing). The page is measured again.
  void Rotate(int32_t direction);
  int32_t GetRotation() const { return rotation_; }

  // The record's options, edited in place by the settings dialog. Borrowed:
  // valid until ClearPages or the viewer goes; null for a page outside the
  // document.
  CReader_TextExtractOptions* GetPageOptions(int32_t page);
  // The page keeps its own options and is extracted again at its next
  // Refresh.
  void SetPageOwnOptions(int32_t page);
  // Every record takes the defaults again at its next Refresh.
  void UseDefaultsForAll();
  // The document's options: what records without their own take, edited
  // in place by the settings dialog. Borrowed: valid while the viewer lives.
  CReader_TextExtractOptions& GetDocumentOptions() { return defaults_; }
  int32_t IsPageMeasured(int32_t page) const;
  void SetPageMeasured(int32_t page, int32_t measured);
  // Borrowed: the record of a page already shown, else null.
  const CReader_TextPageRecord* FindPageRecord(int32_t page) const;

  // Set by the frame when it splits a view in text mode: zoom, page and
  // scroll changes go to the other panes' text viewers too.
  void SetSynchronised(int32_t on) { synchronised_ = on; }
  int32_t IsSynchronised() const { return synchronised_; }

  // Borrowed: the edit, valid while the viewer lives; its window exists
  // once the viewer's does.
  CReader_TextViewEdit* GetEdit() const { return edit_.get(); }
  HWND GetEditCtrl() const;
  // The edit's text.
  CKL_WideString GetText() const;
  // 0 until a search has been made.
  int32_t HasSearched() const;

  // Geometry of the last layout, in unscrolled client coordinates, and the
  // scroll offsets (never positive).
  RECT GetPageRect() const { return page_rect_; }
  RECT GetTextRect() const { return text_rect_; }
  int32_t GetScrollX() const { return scroll_x_; }
  int32_t GetScrollY() const { return scroll_y_; }
  int32_t GetTotalWidth() const { return total_width_; }
  int32_t GetTotalHeight() const { return total_height_; }
  int32_t GetCharWidth() const { return char_width_; }
  int32_t GetLineHeight() const { return line_height_; }

  // Scrolling keys: Up, Down, Shift+Left, Shift+Right scroll; Page Up and
  // Page Down without Ctrl or Alt are swallowed. True when the key was
  // taken.
  bool OnKey(UINT key);
  BOOL PreTranslateMessage(MSG* msg) override;

  // The offset a scroll position may take: `offset` for client size
  // `client` over content of size `total`.
  static int32_t ClampScroll(int32_t client, int32_t offset, int32_t total);

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  friend void Reader_SyncTextViewZoom(CReader_TextViewer* from);
  friend void Reader_SyncTextViewPage(CReader_TextViewer* from);
  friend void Reader_SyncTextViewScroll(CReader_TextViewer* from);

  CReader_TextPageRecord* GetPageRecord(int32_t page);
  CReader_TextPageRecord* CurrentRecord();
  bool NeedsExtraction(CReader_TextPageRecord* record);
  void ExtractPageText(CReader_TextPageRecord* record);
  void MeasurePage(CReader_TextPageRecord* record);
  void FitToClient(CReader_TextPageRecord* record);
  CKL_WideString BuildText(const CReader_TextPageRecord* record) const;
  void Layout(const CReader_TextPageRecord* record);
  void UpdateScrollBars(int32_t client_w, int32_t client_h);
  // Moves the content to the offsets (clamped), scrolling what is shown.
  void ScrollTo(int32_t x, int32_t y);
  void MeasureCharacter();

  std::unique_ptr<CReader_TextViewEdit> edit_;
  HFONT font_ = nullptr;  // owned: the edit's font
  CPDFView* view_ = nullptr;
  CPDF_Document* document_ = nullptr;
  FwFrameWnd* frame_ = nullptr;
  std::vector<std::unique_ptr<CReader_TextPageRecord>> pages_;
  CReader_TextExtractOptions defaults_;
  RECT page_rect_ = {};
  RECT text_rect_ = {};
  int32_t current_page_ = -1;
  int32_t laid_out_ = 0;
  double zoom_ = 1.0;
  int32_t zoom_kind_ = 1;
  int32_t base_font_height_ = kDefaultBaseFontHeight;
  int32_t rotation_ = 0;
  int32_t bars_initialised_ = 0;
  int32_t vbar_shown_ = -1;
  int32_t hbar_shown_ = -1;
  int32_t thumb_drag_ = 0;
  int32_t scroll_x_ = 0;
  int32_t scroll_y_ = 0;
  int32_t char_width_ = 0;
  int32_t line_height_ = 0;
  int32_t total_width_ = 0;
  int32_t total_height_ = 0;
  int32_t synchronised_ = 0;
};

// The other panes of `from`'s split frame take its zoom, page or vertical
// scroll position (their own synchronisation off during the call).
void Reader_SyncTextViewZoom(CReader_TextViewer* from);
void Reader_SyncTextViewPage(CReader_TextViewer* from);
void Reader_SyncTextViewScroll(CReader_TextViewer* from);

// Fills a 3-pixel black band to the right of and below `rect`.
void Reader_DrawPageShadow(HDC dc, const RECT& rect);

#endif  // SHELL_VIEW_CREADER_TEXTVIEWER_H_
