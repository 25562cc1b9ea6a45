// "Reset a Form": the fields a reset action clears, or all of them.
#ifndef DIALOGS_CREADER_DLGRESETFORM_H_
#define DIALOGS_CREADER_DLGRESETFORM_H_

#include <cstdint>
#include <vector>

#include "dialogs/reader_globalwndpack.h"

class CPDF_Field;
class CPDF_InteractiveForm;

inline constexpr uint32_t kGlobalWndResetFormDialog = 30006;
inline constexpr int kGlobalWndResetFormTree = 30029;
inline constexpr int kGlobalWndResetFormSelectAll = 30028;
inline constexpr int kGlobalWndResetFormDeselectAll = 30027;

class CReader_DlgResetForm final : public CReader_GlobalWndDialog {
 public:
  // form: borrowed, may be null. fields: borrowed, the chosen ones.
  CReader_DlgResetForm(CReader_App* app, FwWnd* parent, const CPDF_InteractiveForm* form,
                       int32_t all_fields, std::vector<CPDF_Field*> fields);

  // After IDOK: whether every listed field is chosen, and otherwise the
  // chosen ones in list order (empty with the flag).
  int32_t GetAllFields() const { return all_fields_; }
  const std::vector<CPDF_Field*>& GetFields() const { return fields_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;

 private:
  HWND Tree() const;
  void UpdateButtons();
  void CheckAll(bool checked);

  const CPDF_InteractiveForm* form_;
  int32_t all_fields_;
  std::vector<CPDF_Field*> fields_;
};

#endif  // DIALOGS_CREADER_DLGRESETFORM_H_
