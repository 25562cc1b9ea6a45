// What the comments module's property pages share: a modeless dialog made
// from the module's resource pack that is also a tab of the property box,
// shown for a selection whose kinds are all in the page's type list, and
// the one way a page changes the selected comments (one undo group over
// the annotation set of the active document, then the change mark).
#ifndef MARKUP_COMMENTS_PAGES_CREADER_COMMENTPROPPAGE_H_
#define MARKUP_COMMENTS_PAGES_CREADER_COMMENTPROPPAGE_H_

#include <cstdint>
#include <functional>
#include <vector>

#include "annot/modules/creader_propertybox.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class CReader_Document;
class CReader_StateHistory;
class IReader_ResourceData;

class CReader_CommentPropPage : public FwDialog, public CReader_PropertyPage {
 public:
  // The caption of every change's undo step.
  static constexpr uint32_t kChangeCaption = 22602;

  // Borrowed: app and res_data outlive the page. The template is copied
  // from the pack now and freed with the page.
  CReader_CommentPropPage(CReader_App* app, IReader_ResourceData* res_data, uint32_t dialog_id,
                          uint32_t title_id, const char16_t* title, const char16_t* name,
                          int32_t order, bool with_redact);
  ~CReader_CommentPropPage() override;
  CReader_CommentPropPage(const CReader_CommentPropPage&) = delete;
  CReader_CommentPropPage& operator=(const CReader_CommentPropPage&) = delete;

  // CReader_PropertyPage.
  void SetHost(CReader_PropertyBox*) override {}
  CKL_WideString GetTitle() override;
  CKL_WideString GetName() override { return name_; }
  int32_t GetOrder() override { return order_; }
  int32_t AppliesTo(int32_t kind, CReader_PropertySource* source) override;
  HWND GetWindow() override { return m_hWnd; }
  int32_t CreateWindow(HWND parent) override;
  int32_t CanLeave() override { return 1; }

  // Translates the dialog's texts again after a language change; nothing
  // without a window.
  virtual void Retranslate();

  // Whether a selection of these kinds (the property source's kind names)
  // shows the page: every kind must be in the type list; none applies.
  bool AppliesToKinds(const std::vector<CKL_WideString>& kinds) const;

  uint32_t GetDialogId() const { return dialog_id_; }
  bool HasTemplate() const { return !template_.empty(); }

 protected:
  BOOL OnInitDialog() override;
  // The page's own set-up, after translation and theming.
  virtual void SetUpControls() {}
  // Enter and Escape must not end a page of the panel.
  void OnOK() override {}
  void OnCancel() override {}

  // The active document as the set needs it; null without one.
  CReader_Document* ActiveDocument() const;
  // The common frame of a change: one kept undo group around change(set)
  // when the app has an undo manager, then the change mark. Nothing
  // without an active document.
  void ApplyChange(const std::function<void(CReader_StateHistory&)>& change);
  // Hides or shows the dialog's control id.
  void ShowItem(int id, bool show);
  // Disables every visible child and the page itself.
  void DisableAll();
  void TranslateTexts();

  CReader_App* app_;
  IReader_ResourceData* res_data_;

 private:
  std::vector<uint8_t> template_;
  uint32_t dialog_id_;
  uint32_t title_id_;
  CKL_WideString title_fallback_;
  CKL_WideString name_;
  int32_t order_;
  bool with_redact_;
};

#endif  // MARKUP_COMMENTS_PAGES_CREADER_COMMENTPROPPAGE_H_
