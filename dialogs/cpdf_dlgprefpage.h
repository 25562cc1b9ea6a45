// What every page of the Preferences dialog shares: a captionless child
// dialog made from the program's pack, filled from the preferences record
// when it is initialised and saved into it on the dialog's OK. The page
// leaves Enter and Escape to the Preferences dialog, and its own OK and
// Cancel do nothing.
#ifndef DIALOGS_CPDF_DLGPREFPAGE_H_
#define DIALOGS_CPDF_DLGPREFPAGE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "platform/framework/fw_dialog.h"

class CReader_Preferences;
class CReader_SpinEdit;

// A check box exchanged with a 0-or-1 value of the record.
struct CPDF_PrefCheckRow {
  int32_t id;
  int32_t CReader_Preferences::*value;
};

class CPDF_DlgPrefPage : public FwDialog {
 public:
  // preferences is borrowed: valid while the page lives.
  CPDF_DlgPrefPage(UINT template_id, CReader_Preferences* preferences);

  // Makes the window as a child of parent; false when it could not be made.
  bool CreatePage(FwWnd* parent);
  // Copies the controls into the record; false refuses the save (the
  // Preferences dialog stays open). Checks nothing unless a page says so.
  virtual bool Save();
  // Whether Save would accept the controls as they are, without storing
  // anything.
  virtual bool CanSave() { return true; }

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  BOOL PreTranslateMessage(MSG* msg) override;

  ~CPDF_DlgPrefPage() override;

  // An integer edit's value: the number it holds when it lies in min ..
  // max, else previous.
  int32_t ReadIntEdit(int id, int32_t min, int32_t max, int32_t previous) const;
  // Makes the template's edit a spin edit over min .. max (its arrows step
  // by one, a typed value outside the range gives way to the last one
  // inside) showing value, or min when value lies outside the range.
  void SetIntEdit(int id, int32_t min, int32_t max, int32_t value);

 protected:
  virtual std::span<const CPDF_PrefCheckRow> CheckRows() const { return {}; }
  // After the check boxes are shown.
  virtual void Fill() {}
  void EnableItem(int id, bool enable);
  bool IsChecked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

  CReader_Preferences* preferences_;

 private:
  UINT template_id_;
  // The integer edits by control id.
  std::map<int, std::unique_ptr<CReader_SpinEdit>> spin_edits_;
};

#endif  // DIALOGS_CPDF_DLGPREFPAGE_H_
