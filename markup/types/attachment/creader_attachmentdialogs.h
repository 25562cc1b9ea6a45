// The attachments panel's two dialogs from the module's pack: the
// description of an attachment, and the security settings that list the
// stored per-extension policies (0 ask, 1 always, 2 never) and store every
// change at once.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTDIALOGS_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTDIALOGS_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

// Modal over template 23608.
class CReader_AttachmentDescriptionDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 23608, kEditId = 23610, kOkId = 23611, kCancelId = 23612 };
  // Borrowed: app (may be null) and parent outlive the dialog.
  CReader_AttachmentDescriptionDlg(CReader_App* app, FwWnd* parent);
  // IDCANCEL without showing anything when the template is missing.
  INT_PTR DoModal() override;
  void SetDescription(const CKL_WideString& text) { description_ = text; }
  const CKL_WideString& GetDescription() const { return description_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(FwDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CReader_App* app_;
  std::vector<uint8_t> template_;
  CKL_WideString description_;
};

// Modal over template 23618; OK and Cancel only close it.
class CReader_AttachmentSecurityDlg : public FwDialog {
 public:
  enum : uint32_t {
    kTemplateId = 23618,
    kListId = 23619,
    kAddId = 23620,
    kDeleteId = 23621,
    kFirstRadio = 23623,  // 23623-23625: ask, always, never
    kColumnExtension = 23537,
    kColumnStrategy = 23538,
    kMessageExists = 23541,
  };
  CReader_AttachmentSecurityDlg(CReader_App* app, FwWnd* parent);
  INT_PTR DoModal() override;

  // The rows as shown (for tests and harnesses).
  int32_t GetRowCount() const { return static_cast<int32_t>(extensions_.size()); }
  const CKL_WideString& GetExtension(int32_t row) const { return extensions_[row]; }
  int32_t GetValue(int32_t row) const { return values_[row]; }
  // The radio caption of a value without its "&"; empty for others.
  CKL_WideString GetCaption(int32_t value) const;

  // The commands, as the buttons and the list run them.
  void OnAdd();
  void OnDelete();
  void OnListClick();
  void OnSelectionChanged();
  void OnRadio(int32_t value);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void Fill();
  void EnableChoices(bool enable);
  void SelectRow(int32_t row);
  int32_t SelectedRow() const;

  CReader_App* app_;
  std::vector<uint8_t> template_;
  FwListCtrl list_;
  CKL_WideString captions_[3];
  std::vector<CKL_WideString> extensions_;
  std::vector<int32_t> values_;
  int32_t radio_ = -1;
};

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTDIALOGS_H_
