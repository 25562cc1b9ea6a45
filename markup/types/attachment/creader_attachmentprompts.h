// The two small prompts of the file attachment feature, from the module's
// own pack: the question before an attached file of an unconfigured type is
// opened (once, always or never), and the input of a file extension for
// the security settings, which refuses unusable text.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTPROMPTS_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTPROMPTS_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

// Modal over template 23601; the radio group starts at 23603.
class CReader_OpenAttachmentDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 23601, kFirstRadio = 23603, kOkId = 23606, kCancelId = 23607 };
  // Borrowed: app (may be null: nothing is translated or themed) and
  // parent outlive the dialog.
  CReader_OpenAttachmentDlg(CReader_App* app, FwWnd* parent);
  // IDCANCEL without showing anything when the template is missing.
  INT_PTR DoModal() override;
  // 0 for the first radio button, 1 for the second, 2 for anything else.
  int GetChoice() const { return choice_ == 0 || choice_ == 1 ? choice_ : 2; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(FwDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CReader_App* app_;
  std::vector<uint8_t> template_;
  int choice_ = 0;
};

// Modal over template 23613 with the edit 23615.
class CReader_ExtensionInputDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 23613, kEditId = 23615, kOkId = 23616, kCancelId = 23617 };
  CReader_ExtensionInputDlg(CReader_App* app, FwWnd* parent);
  INT_PTR DoModal() override;
  // The extension typed, without trailing dots and blanks, after OK.
  const CKL_WideString& GetText() const { return text_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(FwDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  CReader_App* app_;
  std::vector<uint8_t> template_;
  CKL_WideString text_;
};

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTPROMPTS_H_
