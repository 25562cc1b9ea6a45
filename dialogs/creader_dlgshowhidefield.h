// "Show/Hide a field": the field a hide action acts on and whether it
// shows or hides it.
#ifndef DIALOGS_CREADER_DLGSHOWHIDEFIELD_H_
#define DIALOGS_CREADER_DLGSHOWHIDEFIELD_H_

#include <cstdint>

#include "dialogs/reader_globalwndpack.h"

class CPDF_Field;
class CPDF_InteractiveForm;

inline constexpr uint32_t kGlobalWndShowHideDialog = 30008;
inline constexpr int kGlobalWndShowHideList = 30013;
inline constexpr int kGlobalWndShowHideShow = 30014;
inline constexpr int kGlobalWndShowHideHide = 30012;

class CReader_DlgShowHideField final : public CReader_GlobalWndDialog {
 public:
  // form: borrowed, may be null (no fields). field: borrowed, may be null.
  CReader_DlgShowHideField(CReader_App* app, FwWnd* parent, const CPDF_InteractiveForm* form,
                           int32_t show, CPDF_Field* field);

  // After IDOK: the choice.
  int32_t GetShow() const { return show_; }
  CPDF_Field* GetField() const { return field_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void UpdateOk();

  const CPDF_InteractiveForm* form_;
  int32_t show_;
  CPDF_Field* field_;
};

#endif  // DIALOGS_CREADER_DLGSHOWHIDEFIELD_H_
