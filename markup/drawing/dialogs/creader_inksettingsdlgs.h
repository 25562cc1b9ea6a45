// The pencil's two settings, in "Annotation\Ink": the pause after which a
// new stroke starts a new ink annotation ("TimeOut", seconds or the word
// for "infinite") and whether a single click creates one ("AllowCreate",
// "Yes" or "No"). Each dialog runs modally over its template in the
// drawing module's pack.
#ifndef MARKUP_DRAWING_DIALOGS_CREADER_INKSETTINGSDLGS_H_
#define MARKUP_DRAWING_DIALOGS_CREADER_INKSETTINGSDLGS_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "platform/framework/fw_dialog.h"

class IReader_App;

class CReader_InkTimeOutDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 24034, kComboId = 24029 };
  // Borrowed: app (its settings, language and themer) and parent outlive
  // the dialog.
  CReader_InkTimeOutDlg(IReader_App* app, FwWnd* parent);
  // 0 without showing anything when the drawing package cannot be made.
  INT_PTR DoModal() override;
  // The text stored on OK.
  const CKL_WideString& GetTimeOut() const { return text_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  IReader_App* app_;
  FwWnd* parent_;
  std::vector<uint8_t> template_;
  CKL_WideString text_;
};

class CReader_InkAllowCreateDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 24035, kListId = 24033 };
  CReader_InkAllowCreateDlg(IReader_App* app, FwWnd* parent);
  INT_PTR DoModal() override;
  // "Yes" or "No" after OK.
  const CKL_WideString& GetAllowCreate() const { return text_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  IReader_App* app_;
  FwWnd* parent_;
  std::vector<uint8_t> template_;
  CKL_WideString text_;
};

#endif  // MARKUP_DRAWING_DIALOGS_CREADER_INKSETTINGSDLGS_H_
