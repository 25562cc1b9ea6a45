// What a tile and a list row share: the borrowed book they show (null
// while spare), the selection and the edit state of the shelf, and the
// view that owns them.
#ifndef PLUGINS_TANVIKSTORE_UI_CSTOREBOOKITEM_H_
#define PLUGINS_TANVIKSTORE_UI_CSTOREBOOKITEM_H_

#include <string>
#include <vector>

#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/store_buffer.h"

class CStoreBookItemWnd : public CStoreWnd, public IStore_BookItem {
 public:
  void SetBook(CLocalBookInfo* book) override { book_ = book; }
  CLocalBookInfo* GetBook() const { return book_; }
  void SetOwner(HWND owner) { owner_ = owner; }
  HWND Owner() const { return owner_; }
  bool IsSelected() const { return selected_; }
  void SetSelected(bool selected) { selected_ = selected; }
  int EditState() const { return edit_state_; }
  void SetEditState(int state) { edit_state_ = state; }
  // The delete of the menu: refused while the reader shows the book, else
  // asked, then the owner deletes it (4027/4036 with the book's id).
  void RequestDelete();

 protected:
  // Nothing is drawn without a book; the tile and the row paint over white.
  void OnPaint() override {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    Store_FillSolid(dc, client, RGB(255, 255, 255));
    EndPaint(m_hWnd, &ps);
  }

  // Opens the book's file in the reader; for a file gone, offers to take
  // the entry off the shelf.
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void SendDelete();
  // Rename (4035), the categories to move to (5032 on) and delete (4036);
  // none without a book, in the edit state or while renaming.
  void OnContextMenu(FwWnd* wnd, POINT screen) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  virtual bool OffersRename() const { return false; }
  virtual bool Renaming() const { return false; }

  CLocalBookInfo* book_ = nullptr;
  HWND owner_ = nullptr;
  bool selected_ = false;
  int edit_state_ = 0;
  // The move items of the last menu, as shown ("&" doubled).
  std::vector<std::u16string> move_names_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CSTOREBOOKITEM_H_
