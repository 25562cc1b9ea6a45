// The shelf's content view: one cover tile and one list row per book, of
// which those of the shown category (and search) are visible, laid out on
// shelf boards or as rows, in the shelf model's sort order; it runs the
// shelf commands of message 4027.
#ifndef PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELFSHOW_VIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELFSHOW_VIEW_H_

#include <memory>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "plugins/tanvikstore/ui/clistctrlbookcwnd.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/cthumbbookcwnd.h"

std::u16string Store_Text(const CKL_WideString& text);

class CMyBookShelf_View;

class CMyBookShelfShow_View : public CStoreView {
 public:
  void SetPageView(CMyBookShelf_View* page) { page_ = page; }
  // 1 thumbnails, 0 list.
  int GetDisplayMode() const { return display_mode_; }
  int GetSortMode() const { return sort_mode_; }
  const std::u16string& CurrentCategory() const { return category_; }
  int ComputeContentHeight();
  void SetScrollOffset(int offset) { scroll_offset_ = offset; }
  int ScrollOffset() const { return scroll_offset_; }
  // The number of books deleted (none until the shelf's removal exists).
  int DeleteSelectedBooks() { return 0; }
  // The last command of 4027 and the texts of the last account change.
  WPARAM LastCommand() const { return last_command_; }
  const std::vector<std::u16string>& AccountTexts() const { return last_texts_; }

  // The item windows, in list order (both lists of one length).
  const std::vector<std::unique_ptr<CThumbBookCWnd>>& Thumbnails() const { return thumbs_; }
  const std::vector<std::unique_ptr<CListCtrlBookCWnd>>& Rows() const { return rows_; }
  // Places the visible windows for the client width and scroll offset.
  void LayoutItems();

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDraw(FwDC* dc) override;

 private:
  void OnShelfCommand(WPARAM command, LPARAM argument);
  void CreateItemWindows();
  void SortItems(int mode);
  void RefillItems();
  void HideAllItems();
  void FilterItems();
  void SwitchMode(int mode);
  void SetItemEditState(int state);
  void SelectAllItems(int flag);
  void MoveBookToCategory(const std::u16string& id, const std::u16string& category);
  void NotifyPage(WPARAM code);
  void Repaint();
  // The windows of the current display mode.
  std::vector<CStoreBookItemWnd*> ModeItems() const;
  std::vector<CStoreBookItemWnd*> OtherItems() const;

  std::vector<std::unique_ptr<CThumbBookCWnd>> thumbs_;
  std::vector<std::unique_ptr<CListCtrlBookCWnd>> rows_;
  bool search_active_ = false;
  std::u16string search_text_;
  int sort_mode_ = 6;
  int display_mode_ = 1;
  int content_height_ = 0;
  int scroll_offset_ = 0;
  CMyBookShelf_View* page_ = nullptr;
  std::u16string category_ = u"本地电子书";
  WPARAM last_command_ = 0;
  std::vector<std::u16string> last_texts_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELFSHOW_VIEW_H_
