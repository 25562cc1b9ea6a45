// What a tile and a list row share: the borrowed book they show (null
// while spare), the selection and the edit state of the shelf, and the
// view that owns them.
#ifndef PLUGINS_TANVIKSTORE_UI_CSTOREBOOKITEM_H_
#define PLUGINS_TANVIKSTORE_UI_CSTOREBOOKITEM_H_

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

  CLocalBookInfo* book_ = nullptr;
  HWND owner_ = nullptr;
  bool selected_ = false;
  int edit_state_ = 0;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CSTOREBOOKITEM_H_
