// CReader_EditFieldFiller: the part the fillers share whose widget is or
// holds an edit (text fields, combo boxes): Return and Escape, the Edit
// menu, the event record of keystroke and validate runs, and rebuilding
// the widget around a run. CReader_FillerEditHooks: what such a filler
// does while its edit has the focus.
#ifndef FORMS_CREADER_EDITFIELDFILLER_H_
#define FORMS_CREADER_EDITFIELDFILLER_H_

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "forms/creader_fieldfiller.h"
#include "widgets/cpwl_edit.h"

class CReader_PWLEditIMEHandler;

// The focus handler and event sink of an edit that a filler puts in a page
// view: while the edit has the focus the document's secondary history is on
// and each typing step of the edit is mirrored there.
class CReader_FillerEditHooks : public CPWL_FocusHandler, public CPWL_EditEventSink {
 public:
  // Borrowed; the filler owns the hooks.
  explicit CReader_FillerEditHooks(CReader_FieldFiller* filler);
  // Turns the secondary history off when an edit still had the focus.
  ~CReader_FillerEditHooks();
  CReader_FillerEditHooks(const CReader_FillerEditHooks&) = delete;
  CReader_FillerEditHooks& operator=(const CReader_FillerEditHooks&) = delete;

  // Only for widgets of class "CPWL_Edit".
  void OnSetFocus(CPWL_Wnd* widget) override;
  void OnKillFocus(CPWL_Wnd* widget) override;

  void ContentRectChanged(const CKL_FloatRect&) override {}
  void OnInsertChar(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnInsertBreak(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnBackspace(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnDelete(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnClear(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  void OnInsertText(const CPWL_TextPosition&, const CPWL_TextPosition&) override {}
  // An "Input" step for the edit on the secondary history.
  void OnAddUndo(CPWL_Edit* edit) override;

 private:
  // The edit whose secondary history is on, or null.
  CPWL_Edit* focused_edit_ = nullptr;
  // The input method's handler, one per edit while it has the focus.
  std::vector<std::pair<CPWL_Edit*, std::unique_ptr<CReader_PWLEditIMEHandler>>> ime_handlers_;
  CReader_FieldFiller* filler_;
};

class CReader_EditFieldFiller : public CReader_FieldFiller {
 public:
  // Both borrowed, as for CReader_FieldFiller.
  CReader_EditFieldFiller(CReader_App* app, CReader_Widget* widget);

  // Return (where ReturnEndsEditing) commits and ends editing, or starts
  // it again; Escape ends editing without a commit.
  int32_t OnChar(CReader_Annot* annot, uint32_t character, uint32_t flags) override;
  // The Edit menu acts on CommandEdit(doc).
  int32_t CanSelectAll(IReader_Document* doc) override;
  int32_t CanDelete(IReader_Document* doc) override;
  int32_t CanCopy(IReader_Document* doc) override;
  int32_t CanCut(IReader_Document* doc) override;
  int32_t CanPaste(IReader_Document* doc) override;
  void SelectAll(IReader_Document* doc) override;
  void Delete(IReader_Document* doc) override;
  void Copy(IReader_Document* doc) override;
  void Cut(IReader_Document* doc) override;
  void Paste(IReader_Document* doc) override;
  void DeselectAll(IReader_Document* doc) override;
  // Focus and blur runs see the field's value, keystroke and validate runs
  // the edit's text; a keystroke's change goes back into the edit.
  void FillEventData(CReader_PageView* page_view, int32_t trigger,
                     CReader_FieldEventData& data) override;
  void ApplyEventData(CReader_PageView* page_view, int32_t trigger,
                      CReader_FieldEventData& data) override;
  CPWL_Wnd* ResetWidget(CReader_PageView* page_view, bool restore_value) override;
  int32_t IsWidgetFull(CReader_PageView* page_view) override;

 protected:
  // Borrowed: the edit of the page view's widget (no creation), or null.
  virtual CPWL_Edit* PageEdit(CReader_PageView* page_view) = 0;
  // Borrowed: the edit the document's Edit menu acts on, or null.
  virtual CPWL_Edit* CommandEdit(IReader_Document* doc) = 0;
  // Whether Return ends editing (a multi-line text field takes it as text).
  virtual bool ReturnEndsEditing() const { return true; }
};

#endif  // FORMS_CREADER_EDITFIELDFILLER_H_
