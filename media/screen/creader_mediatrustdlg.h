// CReader_MediaTrustDlg: the "Multimedia Content" question asked before a
// document's first movie plays: "Play" (IDOK) or "Reject" (IDCANCEL), with
// a box that keeps the answer until the document closes. Only the two
// buttons end it: the system menu's Close is greyed.
#ifndef MEDIA_SCREEN_CREADER_MEDIATRUSTDLG_H_
#define MEDIA_SCREEN_CREADER_MEDIATRUSTDLG_H_

#include <cstdint>
#include <vector>

#include "platform/framework/fw_dialog.h"

class CReader_App;

class CReader_MediaTrustDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 24701, kRememberId = 24703 };

  // Borrowed: app (may be null) and parent outlive the dialog.
  CReader_MediaTrustDlg(CReader_App* app, FwWnd* parent);
  // IDOK or IDCANCEL; -1 without the template.
  INT_PTR DoModal() override;
  // The box's state after its last click.
  bool IsRemembered() const { return remember_ != 0; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CReader_App* app_;
  int32_t remember_ = 0;
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_SCREEN_CREADER_MEDIATRUSTDLG_H_
