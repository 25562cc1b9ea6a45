// The program's side of one XFA form document: change marks, repainting,
// the caret, drop-down placement, the edit menu of text fields, page and
// widget events, pages, the calculation switch, the title, focus, printing,
// named images, the highlight colour and submission (the per-document XFA
// provider, also known as CReader_XFADocProvider). The document opening
// makes one for every PDF that carries an XFA form and stores the form's
// handle in it. Operations that take a handle act only for that handle.
#ifndef SHELL_XFA_CREADER_XFADOCHOST_H_
#define SHELL_XFA_CREADER_XFADOCHOST_H_

#include <memory>

#include "app/objects/document/creader_xfahostexport.h"
#include "app/objects/document/ireader_xfadochost.h"

class CKL_Bitmap;
class CPDFView;
class CReader_DocView;
class CReader_Document;
class CReader_PageView;
class CXFA_WidgetHandler;
class IReader_InterForm;

class CReader_XFADocHost : public IReader_XFADocHost {
 public:
  // document is borrowed and must outlive the host.
  explicit CReader_XFADocHost(CReader_Document* document);
  ~CReader_XFADocHost() override;
  CReader_XFADocHost(const CReader_XFADocHost&) = delete;
  CReader_XFADocHost& operator=(const CReader_XFADocHost&) = delete;

  void SetXFADoc(CXFA_FormDoc* doc) override { doc_ = doc; }
  CXFA_FormDoc* GetXFADoc() const { return doc_; }
  CReader_Document* GetDocument() const { return document_; }

  void SetChangeMark(CXFA_FormDoc* doc) override;
  int32_t IsModified(CXFA_FormDoc* doc) override;
  void ClearChangeMark(CXFA_FormDoc* doc) override;
  // Dynamic forms only.
  void InvalidatePageView(CXFA_PageView* page_view, uint32_t flags) override;
  void InvalidateRect(int32_t page_index, const CKL_RectF& rect, uint32_t flags) override;
  void DisplayCaret(CXFA_Widget* widget, int32_t visible, const CKL_RectF* rect) override;
  int32_t GetPopupPos(CXFA_Widget* widget, float min_popup, float max_popup,
                      const CKL_RectF& anchor, CKL_RectF& popup) override;
  // Undo, Redo, Paste (with text on the clipboard), Copy, Cut and Select
  // All as the widget handler allows them, titled as in the "Edit" menu;
  // no menu when none applies.
  int32_t PopupMenu(CXFA_Widget* widget, CKL_PointF point) override;
  void PageViewEvent(CXFA_PageView* page_view, uint32_t event) override;
  void WidgetEvent(CXFA_Widget* widget, CXFA_WidgetData* data, uint32_t event,
                   XFA_WidgetEventArgs* args) override;
  int32_t CountPages(CXFA_FormDoc* doc) override;
  int32_t GetCurrentPage(CXFA_FormDoc* doc) override;
  // Moves the document's own view (not the active one, which may show
  // another document); an index outside the document changes nothing.
  void SetCurrentPage(CXFA_FormDoc* doc, int32_t page_index) override;
  int32_t IsCalculationsEnabled(CXFA_FormDoc* doc) override;
  void SetCalculationsEnabled(CXFA_FormDoc* doc, int32_t enabled) override;
  void GetTitle(CXFA_FormDoc* doc, CKL_WideString& title) override;
  // Only when the document has an Info dictionary.
  void SetTitle(CXFA_FormDoc* doc, const CKL_WideString& title) override;
  // The script methods exportData and importData (also known as
  // CReader_XFADocProvider::ExportData and ImportData) do nothing: no file
  // is written or read and the form stays as it is.
  void ExportData(CXFA_FormDoc* doc, const CKL_WideString& path, int32_t xdp) override;
  void ImportData(CXFA_FormDoc* doc, const CKL_WideString& path) override;
  void GotoURL(CXFA_FormDoc* doc, const CKL_WideString& url, int32_t append) override;
  // validationsEnabled (CReader_XFADocProvider::IsValidationsEnabled): 1 for
  // every document.
  int32_t IsValidationsEnabled(CXFA_FormDoc* doc) override;
  CXFA_Widget* GetFocusWidget(CXFA_FormDoc* doc) override;
  void SetFocusWidget(CXFA_FormDoc* doc, CXFA_Widget* widget) override;
  // The view's print command; the range and options are not used.
  void Print(CXFA_FormDoc* doc, int32_t first_page, int32_t last_page, uint32_t options) override;
  void GetURL(CXFA_FormDoc* doc, CKL_WideString& url) override;
  CKL_Bitmap* GetImage(CXFA_FormDoc* doc, const CKL_WideString& name) override;
  uint32_t GetHighlightColor(CXFA_FormDoc* doc) override;
  void AddDoRecord(CXFA_Widget* widget) override;
  int32_t SubmitData(CXFA_FormDoc* doc, CXFA_SubmitData* submit) override;

 private:
  bool IsOwn(CXFA_FormDoc* doc) const { return doc && doc == doc_; }
  bool IsDynamic() const;
  CReader_DocView* CurrentView() const;
  // The window view that shows the document, or null.
  CPDFView* HostView() const;
  IReader_InterForm* InterForm() const;
  CXFA_WidgetHandler* WidgetHandler() const;
  // The page view of the widget's page in the document's view, or null.
  CReader_PageView* PageViewOf(CXFA_Widget* widget) const;
  int32_t RunEditMenu(CXFA_Widget* widget, CReader_PageView* page_view, CKL_PointF point);
  // A widget leaving its page (its piece removed) takes its object off the
  // page before the engine frees it.
  void FollowWidget(CXFA_Widget* widget, uint32_t event);

  CReader_Document* document_;
  CXFA_FormDoc* doc_ = nullptr;
  // The form's images, each name looked up once.
  CReader_XFAImageCache images_;
  // The widget of the last "hiding" event and its page, until its
  // "hidden" event tells whether it left the page.
  CXFA_Widget* hiding_ = nullptr;
  int32_t hiding_page_ = -1;
};

#endif  // SHELL_XFA_CREADER_XFADOCHOST_H_
