// The full-search pane's two questions, both modal over templates of the
// find module's pack, with group icon 15107 and the program's display name
// as caption: CReader_SkippedFilesDlg tells how many files the search
// skipped; CReader_ModifiedDocDlg asks whether to search a modified
// document again. Each has a "Don't show this message again" check box.
#ifndef TOOLS_TEXT_FIND_CREADER_SEARCHDIALOGS_H_
#define TOOLS_TEXT_FIND_CREADER_SEARCHDIALOGS_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class CReader_ResourcePack;

// The common part: the template from the pack, the translation, the icon
// and the caption, and the check box read when the dialog ends.
class CReader_SearchQuestionDlg : public FwDialog {
 public:
  static constexpr uint32_t kIconId = 15107;
  static constexpr uint32_t kIconControl = 1013;
  // Borrowed: app, pack and parent outlive the dialog.
  CReader_SearchQuestionDlg(CReader_App* app, CReader_ResourcePack* pack, uint32_t template_id,
                            uint32_t check_id, HWND parent);
  ~CReader_SearchQuestionDlg() override;
  // -1 without showing anything when the template is missing.
  INT_PTR DoModal() override;
  bool IsChecked() const { return checked_; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;

  CReader_App* app_;
  CReader_ResourcePack* pack_;

 private:
  uint32_t template_id_;
  uint32_t check_id_;
  HWND parent_;
  std::vector<uint8_t> template_;
  HICON icon_ = nullptr;
  bool checked_ = false;
};

class CReader_SkippedFilesDlg : public CReader_SearchQuestionDlg {
 public:
  static constexpr uint32_t kTemplateId = 15142;
  static constexpr uint32_t kMessageId = 1014;
  static constexpr uint32_t kCheckId = 1016;
  CReader_SkippedFilesDlg(CReader_App* app, CReader_ResourcePack* pack, HWND parent,
                          const CKL_WideString& message)
      : CReader_SearchQuestionDlg(app, pack, kTemplateId, kCheckId, parent), message_(message) {}

 protected:
  BOOL OnInitDialog() override;

 private:
  CKL_WideString message_;
};

class CReader_ModifiedDocDlg : public CReader_SearchQuestionDlg {
 public:
  static constexpr uint32_t kTemplateId = 15106;
  static constexpr uint32_t kCheckId = 1008;
  // The buttons end the dialog with 1 ("Yes") and 0 ("No").
  static constexpr uint32_t kYes = 1;
  static constexpr uint32_t kNo = 1009;
  CReader_ModifiedDocDlg(CReader_App* app, CReader_ResourcePack* pack, HWND parent)
      : CReader_SearchQuestionDlg(app, pack, kTemplateId, kCheckId, parent) {}
};

// The skipped-files message for the count: string 32790 of the pack
// (through the language file) formatted with one integer insert; a text
// asking for any other insert than "%1" is replaced by the built-in one.
CKL_WideString Reader_SkippedFilesMessage(CReader_App* app, CReader_ResourcePack* pack,
                                          int32_t count);

#endif  // TOOLS_TEXT_FIND_CREADER_SEARCHDIALOGS_H_
