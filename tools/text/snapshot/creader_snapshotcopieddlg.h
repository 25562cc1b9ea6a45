// CReader_SnapshotCopiedDlg: the message that a snapshot is on the
// clipboard, with "Do not show this message again". Runs modally over the
// template in the snapshot module's pack.
#ifndef TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTCOPIEDDLG_H_
#define TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTCOPIEDDLG_H_

#include <cstdint>
#include <vector>

#include "platform/framework/fw_dialog.h"

class CReader_ResourcePack;
class IReader_App;

class CReader_SnapshotCopiedDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 10609, kIconId = 10610, kIconControl = 10605, kCheckId = 10603 };
  // Borrowed: the application, the pack and the parent outlive the dialog.
  CReader_SnapshotCopiedDlg(IReader_App* app, CReader_ResourcePack* pack, FwWnd* parent);
  ~CReader_SnapshotCopiedDlg() override;
  // 0 without showing anything when the template cannot be found.
  INT_PTR DoModal() override;
  // After OK: 0 when "Do not show this message again" was ticked, else 1.
  int32_t GetShowMessage() const { return show_message_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  IReader_App* app_;
  CReader_ResourcePack* pack_;
  FwWnd* parent_;
  std::vector<uint8_t> template_;
  HICON icon_ = nullptr;
  int32_t show_message_ = 1;
};

#endif  // TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTCOPIEDDLG_H_
