// "Create Multiple Copies of Fields": copies of the selected fields of a
// page laid out in a grid of rows and columns, with adjustable gaps and an
// overall offset, every copy kept inside the page. The owner sees every
// accepted layout through its listener.
#ifndef DIALOGS_CREADER_DLGFIELDCOPIES_H_
#define DIALOGS_CREADER_DLGFIELDCOPIES_H_

#include <cstdint>
#include <vector>

#include "annot/actions/creader_dialogservice.h"
#include "base/ckl_rect.h"
#include "dialogs/creader_numberedit.h"
#include "dialogs/reader_globalwndpack.h"

inline constexpr uint32_t kGlobalWndFieldCopiesDialog = 11024;
inline constexpr int kGlobalWndCopiesRows = 11046;
inline constexpr int kGlobalWndCopiesColumns = 11047;
inline constexpr int kGlobalWndCopiesWidth = 11048;
inline constexpr int kGlobalWndCopiesHeight = 11049;
inline constexpr int kGlobalWndCopiesRowsSpin = 11050;
inline constexpr int kGlobalWndCopiesColumnsSpin = 11051;
inline constexpr int kGlobalWndCopiesWidthSpin = 11052;
inline constexpr int kGlobalWndCopiesHeightSpin = 11053;
inline constexpr int kGlobalWndCopiesUp = 11043;
inline constexpr int kGlobalWndCopiesDown = 11187;
inline constexpr int kGlobalWndCopiesLeft = 11044;
inline constexpr int kGlobalWndCopiesRight = 11045;
inline constexpr int kGlobalWndCopiesPreview = 11041;
inline constexpr int kGlobalWndCopiesSameName = 11042;
inline constexpr int kGlobalWndCopiesOk = 11054;
inline constexpr int kGlobalWndCopiesCancel = 11055;

// A grid of copies: counts, gaps and the overall offset, in points.
struct CReader_FieldCopiesGrid {
  int32_t columns = 1;
  int32_t rows = 1;
  float horizontal_gap = 3.0f;
  float vertical_gap = 3.0f;
  float x_offset = 0.0f;
  float y_offset = 0.0f;
};

class CReader_DlgFieldCopies final : public CReader_GlobalWndDialog {
 public:
  // listener: borrowed, may be null. page: the page rectangle (points).
  CReader_DlgFieldCopies(CReader_App* app, FwWnd* parent, CReader_FieldCopiesListener* listener,
                         std::vector<CReader_FieldCopyRecord> fields, const CKL_FloatRect& page,
                         int32_t same_name_allowed);

  // The copies of the last accepted layout.
  const std::vector<CReader_FieldCopies>& GetCopies() const { return copies_; }
  const CReader_FieldCopiesGrid& GetGrid() const { return grid_; }

  // The union of the fields' rectangles (all zeros without fields).
  static CKL_FloatRect UnionOf(const std::vector<CReader_FieldCopyRecord>& fields);
  // The largest counts that fit between the union and the page's right
  // (bottom) edge; at least 1, and 1 when the fields' size and the gap
  // together are not above 0.
  static int32_t LargestColumns(const std::vector<CReader_FieldCopyRecord>& fields,
                                const CKL_FloatRect& page, float horizontal_gap);
  static int32_t LargestRows(const std::vector<CReader_FieldCopyRecord>& fields,
                             const CKL_FloatRect& page, float vertical_gap);
  // The copies of the grid; false (and *copies untouched) when a count is
  // not above 0, a gap is negative or a copy would leave the page.
  static bool Layout(const std::vector<CReader_FieldCopyRecord>& fields, const CKL_FloatRect& page,
                     const CReader_FieldCopiesGrid& grid, std::vector<CReader_FieldCopies>* copies);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Enter: the focus goes to OK first, so the edit being left applies.
  void OnOK() override;

 private:
  // Runs the layout; on acceptance the grid is stored and the listener told.
  bool Apply(const CReader_FieldCopiesGrid& grid);
  void Notify();
  void Display();
  void OnCountLeft(int id);
  void OnGapLeft(int id);
  void OnSpin(int id, int delta);

  CReader_FieldCopiesListener* listener_;
  std::vector<CReader_FieldCopyRecord> fields_;
  CKL_FloatRect page_;
  std::vector<CReader_FieldCopies> copies_;
  float step_ = 2.0f;
  CReader_FieldCopiesGrid grid_;
  int32_t preview_ = 1;
  int32_t same_name_ = 0;
  int32_t same_name_allowed_;
  CReader_NumberEdit rows_edit_;
  CReader_NumberEdit columns_edit_;
  CReader_NumberEdit width_edit_;
  CReader_NumberEdit height_edit_;
};

#endif  // DIALOGS_CREADER_DLGFIELDCOPIES_H_
