// The Security page of the document properties and the module's listeners:
// the page shows the document's security method and what its permissions
// allow, and lets the user change or replace the method; the application
// listener retitles the commands and hides the Protect buttons in an
// in-place frame; the document listener keeps each open document's record.
#ifndef SECURITY_CREADER_SECURITYPAGE_H_
#define SECURITY_CREADER_SECURITYPAGE_H_

#include <cstdint>
#include <map>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_propertieslistener.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class CReader_SecurityMethod;

class CReader_SecurityPage final : public FwDialog {
 public:
  enum : int {
    kMethodCombo = 27728,
    kChangeSettings = 27729,
    kMethodText = 27730,
    kSummaryGroup = 27732,
    kPrinting = 27706,
    kFillForm = 27710,
    kComment = 27720,
    kManagePages = 27757,
    kModify = 27734,
    kAccessibility = 27755,
    kExtract = 27745,
    kSigning = 27760,
  };

  // Borrowed: app outlives the page.
  explicit CReader_SecurityPage(CReader_App* app) : app_(app) {}
  ~CReader_SecurityPage() override;

  // The page window under sheet, made from the template when the page has
  // none; null when it cannot be made.
  HWND Create(HWND sheet);
  void ShowRestrictions(int32_t permissions);
  void OnChangeSettings();
  void OnMethodChanged();
  void EmbedMethodWindow();
  void ReleaseMethodWindows();
  const CKL_WideString& GetCurrentTitle() const { return current_title_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Enter and Escape leave the page open.
  void OnOK() override {}
  void OnCancel() override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CKL_WideString ComboText() const;
  // Ends the properties dialog as its OK button does.
  void CloseProperties();

  CReader_App* app_;
  HWND sheet_ = nullptr;
  CKL_WideString current_title_;
  std::map<CReader_SecurityMethod*, HWND> method_windows_;
};

class CReader_SecurityPageProvider final : public CReader_PropertiesListener {
 public:
  static constexpr int32_t kPageOrder = 200;

  explicit CReader_SecurityPageProvider(CReader_App* app) : app_(app), page_(app) {}
  // No page for a dynamic XFA form.
  void OnOpened(HWND tab_control) override;
  void OnDestroyed() override;
  CReader_SecurityPage* GetPage() { return &page_; }

 private:
  CReader_App* app_;
  CReader_SecurityPage page_;
};

class CReader_SecurityAppListener final : public CReader_AppEventHandler {
 public:
  explicit CReader_SecurityAppListener(CReader_App* app) : app_(app) {}
  void OnUILanguageChanged() override;
  void OnInPlaceActivated() override;

 private:
  CReader_App* app_;
};

class CReader_SecurityDocListener final : public CReader_DocEventHandler {
 public:
  explicit CReader_SecurityDocListener(CReader_App* app) : app_(app) {}
  void OnDocumentOpened(IReader_Document* document) override;
  void OnDocumentClosed(IReader_Document* document) override;
  void OnDocumentActivated(IReader_Document* document) override;

 private:
  CReader_App* app_;
};

// Whether the main frame is an in-place (embedded) frame.
bool Security_IsInPlaceFrame(CReader_App* app);

#endif  // SECURITY_CREADER_SECURITYPAGE_H_
