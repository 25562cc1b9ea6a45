// "Calculation Order": the calculated fields of a form in the order their
// values are calculated, which Up and Down change.
#ifndef DIALOGS_CREADER_DLGCALCORDER_H_
#define DIALOGS_CREADER_DLGCALCORDER_H_

#include <vector>

#include "dialogs/reader_globalwndpack.h"

class CPDF_Field;

inline constexpr uint32_t kGlobalWndCalcOrderDialog = 30056;
inline constexpr int kGlobalWndCalcOrderList = 30013;
inline constexpr int kGlobalWndCalcOrderUp = 30057;
inline constexpr int kGlobalWndCalcOrderDown = 30058;

class CReader_DlgCalcOrder final : public CReader_GlobalWndDialog {
 public:
  // fields: borrowed, in calculation order.
  CReader_DlgCalcOrder(CReader_App* app, FwWnd* parent, std::vector<CPDF_Field*> fields);

  // After IDOK: the fields in the new order.
  const std::vector<CPDF_Field*>& GetFields() const { return fields_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  int Count();
  void UpdateMoves();
  void Move(int step);
  // Whether the list holds the given fields in another order.
  bool OrderChanged();

  std::vector<CPDF_Field*> given_;
  std::vector<CPDF_Field*> fields_;
};

#endif  // DIALOGS_CREADER_DLGCALCORDER_H_
