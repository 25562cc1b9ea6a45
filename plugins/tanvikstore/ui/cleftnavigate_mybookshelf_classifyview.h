// The category list of the shelf's navigation column: the fixed "未分类"
// row on top, one row per category in the shelf model's order, and the
// button "添加分类" below the last row, scrolled when taller than the
// view. It enforces the naming rules of categories: at most 40 units,
// not empty, "未分类" and the names of other categories taken (compared
// exactly).
#ifndef PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_MYBOOKSHELF_CLASSIFYVIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_MYBOOKSHELF_CLASSIFYVIEW_H_

#include <memory>
#include <string>
#include <vector>

#include "plugins/tanvikstore/ui/clocalbookmarkcwnd.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"

class CLeftNavigate_myBookShelf_ClassifyView : public CStoreView, public IStore_CategoryOwner {
 public:
  static constexpr UINT kId = 5020;
  static constexpr UINT kAddButton = 4022;

  // Borrowed: gets 5013 with 4028, 4037 and 4031.
  void SetNavigator(HWND navigator) { navigator_ = navigator; }
  int GetTotalCount() const { return total_count_; }
  // With flag 1 the row of the name is highlighted (when the model has
  // that category); with 0 none is.
  void SelectCategory(int flag, const std::u16string& name);
  int FinishEdit(const std::u16string& new_name, const std::u16string& old_name) override;
  void RequestDelete(const std::u16string& name) override;
  void RefreshCounts();
  void RebuildRows();
  // The add button's command: a new row in its edit.
  void AddCategoryRow();

  int ContentHeight() const { return content_height_; }
  int ScrollPosition() const { return scroll_; }
  bool IsAdding() const { return adding_ != 0; }
  CLocalBookMarkCWnd& FixedRow() { return fixed_; }
  const std::vector<std::unique_ptr<CLocalBookMarkCWnd>>& Rows() const { return rows_; }
  CTouchButton& AddButton() { return add_; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDraw(FwDC* dc) override;

 private:
  CLocalBookMarkCWnd* NewRow();
  void CreateRows();
  void UpdateContent();
  void UpdateScrollBar();
  // Moves the fixed row, the category rows and the add button to their
  // places for the current scroll position.
  void PlaceChildren();
  void ShowMessage(const char16_t* text);
  void SendNavigator(WPARAM code, const std::u16string* name);

  CTouchButton add_;
  CLocalBookMarkCWnd fixed_;
  std::vector<std::unique_ptr<CLocalBookMarkCWnd>> rows_;
  // Rows taken away while their own message may still run.
  std::vector<std::unique_ptr<CLocalBookMarkCWnd>> retired_;
  UINT next_id_ = 6000;
  HWND navigator_ = nullptr;
  int adding_ = 0;
  int total_count_ = 0;
  int scroll_ = 0;
  int content_height_ = 0;
  std::u16string current_name_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CLEFTNAVIGATE_MYBOOKSHELF_CLASSIFYVIEW_H_
