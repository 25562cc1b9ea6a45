// The "Toolbar Setting" page of Customize Tools: every toolbar and its
// buttons in a tree with check boxes. The checks are collected in the
// entries and applied once, by the frame's OK; in tabbed-toolbar mode the
// tree is disabled and OK changes no toolbar.
#ifndef DIALOGS_CCUSTOMIZETOOLDLG_H_
#define DIALOGS_CCUSTOMIZETOOLDLG_H_

#include <memory>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/controls/image_list.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_dialog.h"

class CReader_Toolbar;
class IReader_ToolbarModel;

struct CReader_ButtonEntry {
  int32_t commandId = 0;
  // The button's index in its toolbar.
  int32_t position = 0;
  int32_t visible = 0;
  CKL_WideString caption;
  int32_t imageIndex = -1;
};

struct CReader_ToolbarEntry {
  CKL_ByteString name;
  CKL_WideString title;
  int32_t visible = 0;
  // Borrowed from the toolbar model.
  CReader_Toolbar* toolbar = nullptr;
  std::vector<std::unique_ptr<CReader_ButtonEntry>> buttons;
  int32_t imageIndex = -1;

  // One entry per toolbar of the model that the page lists.
  static std::vector<std::unique_ptr<CReader_ToolbarEntry>> Collect(IReader_ToolbarModel* model);
  void CollectButtons(IReader_ToolbarModel* model);
};

// The page's tree: toolbar items (item data: the entry's index) with their
// button items (item data: the button entry's index). Only the mouse
// changes checks; key-downs are swallowed.
class CReader_ToolCheckTree : public FwTreeCtrl {
 public:
  void SetEntries(std::vector<std::unique_ptr<CReader_ToolbarEntry>>* entries,
                  IReader_ToolbarModel* model) {
    entries_ = entries;
    model_ = model;
  }
  // The check box lies left of the icon, as wide as the row is high.
  bool HitCheckBox(HTREEITEM item, POINT point) const;
  // Brings the entries in line with the item's new check state.
  void OnCheckChanged(HTREEITEM item);
  // The button entries from the live toolbar: shown buttons, or all when
  // the toolbar window is hidden.
  void RestoreButtonStates(CReader_ToolbarEntry& entry);

 protected:
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void HandlePress(POINT point);
  CReader_ToolbarEntry* EntryOf(HTREEITEM item) const;

  std::vector<std::unique_ptr<CReader_ToolbarEntry>>* entries_ = nullptr;
  IReader_ToolbarModel* model_ = nullptr;
};

class CCustomizeToolDlg : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 878;
  static constexpr int kTree = 1378;
  static constexpr int kTabbedNote = 1557;
  static constexpr int kDefaultIconId = 888;
  static constexpr COLORREF kFocusColor = RGB(187, 215, 255);

  // model: borrowed for the page's life; null lists nothing.
  explicit CCustomizeToolDlg(IReader_ToolbarModel* model, FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void Apply();
  ~CCustomizeToolDlg() override;

  const std::vector<std::unique_ptr<CReader_ToolbarEntry>>& GetEntries() const { return entries_; }
  CReader_ToolCheckTree& GetTree() { return tree_; }
  bool IsTabbed() const { return tabbed_ != 0; }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void FillTree(bool tabbed);
  // The node icon added for every entry: the package's default picture.
  int AddDefaultIcon();
  // The toolbar's own picture image of its kit window, else the default
  // icon; the index in the page's image list (-1: none).
  int AddButtonImage(CReader_Toolbar* toolbar, int image);

  IReader_ToolbarModel* model_;
  CReader_ToolCheckTree tree_;
  std::vector<std::unique_ptr<CReader_ToolbarEntry>> entries_;
  int32_t tabbed_ = 0;
  HIMAGELIST images_ = nullptr;
  HBITMAP default_icon_ = nullptr;
};

#endif  // DIALOGS_CCUSTOMIZETOOLDLG_H_
