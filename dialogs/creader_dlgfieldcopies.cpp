#include "dialogs/creader_dlgfieldcopies.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace globalwnd_fieldcopies {

constexpr float kPointsPerInch = 72.0f;
// One hundredth of an inch, the gap spins' step.
constexpr float kGapStep = 0.72f;

// (room + gap) / (size + gap), truncated, at least 1. A size and gap that
// are not above 0 fit once: a zero-size field with no gap would otherwise
// give an unbounded count.
int32_t CountThatFits(float room, float size, float gap) {
  const double divisor = static_cast<double>(size) + gap;
  if (!(divisor > 0)) return 1;
  const double count = std::floor((static_cast<double>(room) + gap) / divisor);
  if (!(count >= 1)) return 1;
  return count > 1e6 ? 1000000 : static_cast<int32_t>(count);
}

}  // namespace globalwnd_fieldcopies

CReader_DlgFieldCopies::CReader_DlgFieldCopies(CReader_App* app, FwWnd* parent,
                                               CReader_FieldCopiesListener* listener,
                                               std::vector<CReader_FieldCopyRecord> fields,
                                               const CKL_FloatRect& page, int32_t same_name_allowed)
    : CReader_GlobalWndDialog(app, kGlobalWndFieldCopiesDialog, parent),
      listener_(listener),
      fields_(std::move(fields)),
      page_(page),
      same_name_allowed_(same_name_allowed) {}

CKL_FloatRect CReader_DlgFieldCopies::UnionOf(const std::vector<CReader_FieldCopyRecord>& fields) {
  if (fields.empty()) return CKL_FloatRect();
  CKL_FloatRect all = fields.front().rect;
  all.Normalize();
  for (const auto& field : fields) all.Union(field.rect);
  return all;
}

int32_t CReader_DlgFieldCopies::LargestColumns(const std::vector<CReader_FieldCopyRecord>& fields,
                                               const CKL_FloatRect& page, float horizontal_gap) {
  const CKL_FloatRect all = UnionOf(fields);
  return globalwnd_fieldcopies::CountThatFits(page.right - all.left, all.right - all.left,
                                              horizontal_gap);
}

int32_t CReader_DlgFieldCopies::LargestRows(const std::vector<CReader_FieldCopyRecord>& fields,
                                            const CKL_FloatRect& page, float vertical_gap) {
  const CKL_FloatRect all = UnionOf(fields);
  return globalwnd_fieldcopies::CountThatFits(all.top - page.bottom, all.top - all.bottom,
                                              vertical_gap);
}

bool CReader_DlgFieldCopies::Layout(const std::vector<CReader_FieldCopyRecord>& fields,
                                    const CKL_FloatRect& page, const CReader_FieldCopiesGrid& grid,
                                    std::vector<CReader_FieldCopies>* copies) {
  if (grid.columns <= 0 || grid.rows <= 0 || grid.horizontal_gap < 0 || grid.vertical_gap < 0)
    return false;
  const CKL_FloatRect all = UnionOf(fields);
  const float width = all.right - all.left, height = all.top - all.bottom;
  std::vector<CReader_FieldCopies> made;
  CKL_FloatRect extent;
  bool first = true;
  for (const auto& field : fields) {
    CReader_FieldCopies copy;
    copy.key = field.key;
    copy.rows = grid.rows;
    for (int32_t j = 0; j < grid.rows; ++j) {
      for (int32_t k = 0; k < grid.columns; ++k) {
        const float dx = grid.x_offset + static_cast<float>(k) * (grid.horizontal_gap + width);
        const float dy = grid.y_offset - static_cast<float>(j) * (grid.vertical_gap + height);
        CKL_FloatRect rect(field.rect.left + dx, field.rect.right + dx, field.rect.bottom + dy,
                           field.rect.top + dy);
        if (first) {
          extent = rect;
          extent.Normalize();
          first = false;
        } else {
          extent.Union(rect);
        }
        copy.rects.push_back(rect);
      }
    }
    made.push_back(std::move(copy));
  }
  if (!first && !(page.left <= extent.left && extent.right <= page.right &&
                  extent.top <= page.top && page.bottom <= extent.bottom))
    return false;
  if (copies) *copies = std::move(made);
  return true;
}

bool CReader_DlgFieldCopies::Apply(const CReader_FieldCopiesGrid& grid) {
  if (!Layout(fields_, page_, grid, &copies_)) return false;
  grid_ = grid;
  Notify();
  return true;
}

void CReader_DlgFieldCopies::Notify() {
  if (listener_) listener_->OnCopiesChanged(copies_, preview_, same_name_);
}

void CReader_DlgFieldCopies::Display() {
  SetDlgItemInt(kGlobalWndCopiesRows, static_cast<UINT>(grid_.rows));
  SetDlgItemInt(kGlobalWndCopiesColumns, static_cast<UINT>(grid_.columns));
  const char16_t separator = width_edit_.GetDecimalSeparator();
  auto show = [&](int id, float gap) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(gap) / 72.0);
    std::u16string wide;
    for (const char* c = text; *c; ++c) wide.push_back(*c == '.' ? separator : char16_t(*c));
    ::SetDlgItemTextW(m_hWnd, id, wide.c_str());
  };
  show(kGlobalWndCopiesWidth, grid_.horizontal_gap);
  show(kGlobalWndCopiesHeight, grid_.vertical_gap);
}

BOOL CReader_DlgFieldCopies::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  struct EditSetup {
    CReader_NumberEdit* edit;
    int id;
    bool integer;
  };
  const EditSetup edits[] = {{&rows_edit_, kGlobalWndCopiesRows, true},
                             {&columns_edit_, kGlobalWndCopiesColumns, true},
                             {&width_edit_, kGlobalWndCopiesWidth, false},
                             {&height_edit_, kGlobalWndCopiesHeight, false}};
  for (const EditSetup& e : edits) {
    e.edit->app = app_;
    e.edit->SetIntegerMode(e.integer);
    e.edit->SetAllowSign(false);
    e.edit->SubclassDlgItem(static_cast<UINT>(e.id), this);
  }
  CReader_FieldCopiesGrid grid;
  grid.columns = LargestColumns(fields_, page_, grid.horizontal_gap) >= 2 ? 2 : 1;
  grid.rows = LargestRows(fields_, page_, grid.vertical_gap) >= 2 ? 2 : 1;
  grid_ = grid;
  Layout(fields_, page_, grid_, &copies_);
  preview_ = 1;
  ::CheckDlgButton(m_hWnd, kGlobalWndCopiesPreview, BST_CHECKED);
  same_name_ = 0;
  ::CheckDlgButton(m_hWnd, kGlobalWndCopiesSameName, BST_UNCHECKED);
  ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndCopiesSameName), same_name_allowed_ ? TRUE : FALSE);
  Notify();
  Display();
  return TRUE;
}

void CReader_DlgFieldCopies::OnCountLeft(int id) {
  const bool rows = id == kGlobalWndCopiesRows;
  const int32_t value = (rows ? rows_edit_ : columns_edit_).GetIntValue();
  const int32_t largest = rows ? LargestRows(fields_, page_, grid_.vertical_gap)
                               : LargestColumns(fields_, page_, grid_.horizontal_gap);
  CReader_FieldCopiesGrid grid = grid_;
  (rows ? grid.rows : grid.columns) = value;
  if (value > largest || !Apply(grid)) Display();
}

void CReader_DlgFieldCopies::OnGapLeft(int id) {
  CReader_NumberEdit& edit = id == kGlobalWndCopiesWidth ? width_edit_ : height_edit_;
  if (::GetWindowTextLengthW(edit.m_hWnd) > 0) {
    CReader_FieldCopiesGrid grid = grid_;
    const float gap =
        static_cast<float>(edit.GetRealValue()) * globalwnd_fieldcopies::kPointsPerInch;
    (id == kGlobalWndCopiesWidth ? grid.horizontal_gap : grid.vertical_gap) = gap;
    Apply(grid);
  }
  Display();
}

void CReader_DlgFieldCopies::OnSpin(int id, int delta) {
  CReader_FieldCopiesGrid grid = grid_;
  switch (id) {
    case kGlobalWndCopiesRowsSpin:
      grid.rows -= delta;
      break;
    case kGlobalWndCopiesColumnsSpin:
      grid.columns -= delta;
      break;
    case kGlobalWndCopiesWidthSpin:
      grid.horizontal_gap +=
          delta > 0 ? -globalwnd_fieldcopies::kGapStep : globalwnd_fieldcopies::kGapStep;
      break;
    default:
      grid.vertical_gap +=
          delta > 0 ? -globalwnd_fieldcopies::kGapStep : globalwnd_fieldcopies::kGapStep;
      break;
  }
  if (Apply(grid)) Display();
}

BOOL CReader_DlgFieldCopies::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS) {
    if (id == kGlobalWndCopiesRows || id == kGlobalWndCopiesColumns) {
      OnCountLeft(id);
      return TRUE;
    }
    if (id == kGlobalWndCopiesWidth || id == kGlobalWndCopiesHeight) {
      OnGapLeft(id);
      return TRUE;
    }
  }
  if (code == BN_CLICKED) {
    CReader_FieldCopiesGrid grid = grid_;
    switch (id) {
      case kGlobalWndCopiesUp:
        grid.y_offset += step_;
        Apply(grid);
        return TRUE;
      case kGlobalWndCopiesDown:
        grid.y_offset -= step_;
        Apply(grid);
        return TRUE;
      case kGlobalWndCopiesLeft:
        grid.x_offset -= step_;
        Apply(grid);
        return TRUE;
      case kGlobalWndCopiesRight:
        grid.x_offset += step_;
        Apply(grid);
        return TRUE;
      case kGlobalWndCopiesPreview:
        preview_ = ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED ? 1 : 0;
        Notify();
        return TRUE;
      case kGlobalWndCopiesSameName:
        same_name_ = ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED ? 1 : 0;
        Notify();
        return TRUE;
      case kGlobalWndCopiesOk:
        OnOK();
        return TRUE;
      case kGlobalWndCopiesCancel:
        OnCancel();
        return TRUE;
      default:
        break;
    }
  }
  return CReader_GlobalWndDialog::OnCommand(wParam, lParam);
}

BOOL CReader_DlgFieldCopies::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == UDN_DELTAPOS && header->idFrom >= kGlobalWndCopiesRowsSpin &&
      header->idFrom <= kGlobalWndCopiesHeightSpin) {
    OnSpin(static_cast<int>(header->idFrom), reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
    // The spin never moves by itself.
    *result = 1;
    return TRUE;
  }
  return CReader_GlobalWndDialog::OnNotify(wParam, lParam, result);
}

void CReader_DlgFieldCopies::OnOK() {
  ::SetFocus(::GetDlgItem(m_hWnd, kGlobalWndCopiesOk));
  EndDialog(IDOK);
}
