// "PDF Permission": the user-access permission bits of a password-protected
// document as a tree of check boxes under printing, changing and content
// extraction, kept consistent while the user clicks.
#ifndef DIALOGS_CREADER_DLGPERMISSION_H_
#define DIALOGS_CREADER_DLGPERMISSION_H_

#include <cstdint>
#include <utility>
#include <vector>

#include "dialogs/reader_globalwndpack.h"

inline constexpr uint32_t kGlobalWndPermissionDialog = 30059;
inline constexpr int kGlobalWndPermissionTree = 27000;
inline constexpr int kGlobalWndPermissionDescription = 27003;

// The value that stands for every permission.
inline constexpr int32_t kReaderAllPermissions = -4;

class CReader_DlgPermission;

// The permission tree, which asks its dialog before the space key toggles.
class CReader_PermissionTree final : public FwWnd {
 public:
  CReader_DlgPermission* dialog = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CReader_DlgPermission final : public CReader_GlobalWndDialog {
 public:
  // The item codes of the tree, carried as item data.
  enum Code : int {
    kPrintRoot = 0,
    kPrintLow = 1,
    kPrintHigh = 2,
    kChangeRoot = 3,
    kComment = 4,
    kFillForm = 5,
    kModify = 6,
    kManagePages = 7,
    kExtractRoot = 8,
    kExtract = 9,
    kScreenReader = 10,
  };

  CReader_DlgPermission(CReader_App* app, int32_t permissions, FwWnd* parent);

  // The bits as last rebuilt from the tree (the given ones until the tree
  // first loses the focus).
  int32_t GetPermissions() const { return permissions_; }

  // The codes in tree order.
  static const std::vector<int>& Codes();
  static bool IsRoot(int code) {
    return code == kPrintRoot || code == kChangeRoot || code == kExtractRoot;
  }
  // Whether the item of code shows checked for the bits.
  static bool ShowsChecked(int code, int32_t permissions);
  // The bits of the checked items together; every permission gives -4.
  static int32_t BitsOf(const std::vector<int>& checked_codes);
  // The other items that change when the item of code takes the state.
  static std::vector<std::pair<int, bool>> Dependents(int code, bool checked);

  // The tree's space key: false when it must be swallowed (a root is
  // selected); otherwise the dependencies of the coming state are applied.
  bool OnSpaceKey();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  HWND Tree() const;
  int CodeOf(HTREEITEM item) const;
  void ApplyDependents(int code, bool checked);
  void RebuildBits();
  void ShowDescription(HTREEITEM item);

  int32_t permissions_;
  // Indexed by code.
  std::vector<HTREEITEM> items_;
  CReader_PermissionTree tree_;
};

#endif  // DIALOGS_CREADER_DLGPERMISSION_H_
