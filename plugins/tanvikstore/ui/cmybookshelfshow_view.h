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
#include "plugins/tanvikstore/ui/cimportprogressdlg.h"
#include "plugins/tanvikstore/ui/clistctrlbookcwnd.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/cthumbbookcwnd.h"
#include "plugins/tanvikstore/ui/store_import.h"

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
  // The toolbar's delete over the selected windows of the display mode: 1
  // when it ran (books the reader shows are refused one by one), 0 without
  // a selection or when the user cancelled.
  int DeleteSelectedBooks();
  // Command 4036: the book and its files leave the shelf; the first tile
  // and row go (the next sort hands the books round again). An unknown id
  // changes nothing. Returns 1.
  int DeleteBook(const std::u16string& book_id);
  // Every entry of the purchased book (exact product id) leaves the shelf
  // with its files, the reader first asked to close it; the caller sees to
  // the reading bookmarks.
  void RemovePurchasedBook(const std::u16string& product_id);
  // RemovePurchasedBook for every product of a user's purchases file, which
  // is then deleted when it listed any.
  void RemoveListedPurchases(const std::u16string& list_path);
  // A local book's file and cover (only inside the import folder), or a
  // purchased book's companion files; then, unless kept, the book's entry
  // of the reading-bookmark file for a ".pdf" or ".tvf".
  void RemoveBookFiles(const CLocalBookInfo& book, bool keep_bookmark);
  // The download's files in the purchased folder named after the path
  // without its extension: the marker, "_cut.jpg", ".tvf", ".xml",
  // ".download_process" and ".fdf" (and the book file itself when it has
  // another extension); the cover ".jpg" and the description ".json" stay.
  // A ".tvf" that cannot go is tried once more by timer 1000 after 50 ms.
  void DeleteCompanionFiles(const std::u16string& product_id, const std::u16string& path,
                            const std::u16string& user);
  // Removes the first "Book" of the signed-in account's bookmark.xml whose
  // "productId" is the book file's name (no folder, no extension; letter
  // case ignored). The file is replaced whole or not at all; failures are
  // only logged.
  void RemoveReadingBookmarks(const std::u16string& book_path);
  // Command 4081: the download's files in the purchased folder become a
  // shelf entry of the signed-in user.
  void AddDownloadedBook(int64_t product_id);
  // A new record from the download's description (base + ".json"); a
  // missing or unreadable one still gives an entry named by the product.
  // The extension is taken only as a dot and 1 to 8 letters or digits.
  static std::unique_ptr<CLocalBookInfo> LoadPurchasedBookInfo(const std::u16string& base);
  // Command 10000 with -1: the signed-out user's purchases leave the shelf
  // with their files, and so do the user's bookmark.xml and unfinished
  // downloads. Any other number does nothing.
  void ClearUserData(const std::u16string& user, int64_t number);
  // Command 4020: the picker, then StartImport of what was picked.
  void AddBooks();
  // Imports the pending items that are not on the shelf yet (in reverse
  // order, each under a name no other copy has) and asks about the others
  // when nothing else is to be copied. Returns the number of conflicts.
  int StartImport();
  // Asks about the first pending conflict (for all of them when ticked).
  void ResolveConflicts();
  void ImportReplacing(std::vector<LocalImportItem> batch);
  void ImportWithNewNames(std::vector<LocalImportItem> batch);
  // For tests: the items AddBooks starts from.
  void SetPendingImports(std::vector<LocalImportItem> items) {
    pending_conflicts_ = std::move(items);
  }
  const std::vector<LocalImportItem>& PendingConflicts() const { return pending_conflicts_; }
  CImportProgressDlg* ProgressDialog() const { return progress_.get(); }
  // The ".tvf" files waiting for timer 1000.
  const std::vector<std::u16string>& PendingDeletions() const { return pending_deletions_; }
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
  void OnTimer(UINT_PTR id) override;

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
  void OnBookImported(const std::u16string& source, const std::u16string& copy);
  void AddImportedBook(const std::u16string& source, const std::u16string& copy);
  void OnImportFinished();
  void ShowProgress();
  // The worker over the batch; the progress dialog hides again when it
  // cannot start.
  void StartBatch(const std::vector<LocalImportItem>& batch, bool replacing);
  // A hidden tile and row for the new record, appended to the lists.
  void AddItemWindows(CLocalBookInfo* book);
  // Destroys the window of the list and takes it out; the object itself
  // goes later, as the window may be the one whose message is running.
  template <class Window>
  void RetireItem(std::vector<std::unique_ptr<Window>>& list, size_t index);
  template <class Window>
  void RetireItemOfBook(std::vector<std::unique_ptr<Window>>& list, const std::u16string& book_id);
  void Repaint();
  // The windows of the current display mode.
  std::vector<CStoreBookItemWnd*> ModeItems() const;
  std::vector<CStoreBookItemWnd*> OtherItems() const;

  std::vector<std::unique_ptr<CThumbBookCWnd>> thumbs_;
  std::vector<std::unique_ptr<CListCtrlBookCWnd>> rows_;
  std::vector<std::unique_ptr<CStoreBookItemWnd>> retired_;
  std::vector<std::u16string> pending_deletions_;
  std::unique_ptr<CImportProgressDlg> progress_;
  std::vector<LocalImportItem> pending_conflicts_;
  int overwrite_ = 0;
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
