// CReader_NamedPositionDlg: the modal "Go to a named position" dialog
// (template 22005 of the link pack). The caller fills the name list; the
// sorted list box shows it with the first entry preselected, and OK
// answers the chosen entry. Without names only Cancel closes it.
#ifndef MEDIA_LINKS_CREADER_NAMEDPOSITIONDLG_H_
#define MEDIA_LINKS_CREADER_NAMEDPOSITIONDLG_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

class CReader_NamedPositionDlg : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 22005, kListId = 22031, kLabelId = 22032 };
  // The longest name taken from the list.
  static constexpr int kMaxName = 260;

  // Borrowed: app (may be null) and parent outlive the dialog.
  CReader_NamedPositionDlg(CReader_App* app, FwWnd* parent);
  // IDOK or IDCANCEL; -1 without the template.
  INT_PTR DoModal() override;

  // Filled by the caller before the run.
  std::vector<CKL_WideString>& GetNames() { return names_; }
  // After OK: the chosen text (empty after Cancel) and its index in the
  // name list (-1 after Cancel), which tells equal display texts apart.
  const CKL_WideString& GetSelectedName() const { return selected_; }
  int32_t GetSelectedIndex() const { return selected_index_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CReader_App* app_;
  std::vector<CKL_WideString> names_;
  CKL_WideString selected_;
  int32_t selected_index_ = -1;
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_LINKS_CREADER_NAMEDPOSITIONDLG_H_
