// The shelf's content view in its least form: its display mode and the
// height of its content; the local shelf's own work fills it in.
#ifndef PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELFSHOW_VIEW_H_
#define PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELFSHOW_VIEW_H_

#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "plugins/tanvikstore/ui/cstoreview.h"

std::u16string Store_Text(const CKL_WideString& text);

class CMyBookShelf_View;

class CMyBookShelfShow_View : public CStoreView {
 public:
  void SetPageView(CMyBookShelf_View* page) { page_ = page; }
  // 1 thumbnails, 0 list.
  int GetDisplayMode() const { return display_mode_; }
  int ComputeContentHeight() const { return 0; }
  void SetScrollOffset(int offset) { scroll_offset_ = offset; }
  int ScrollOffset() const { return scroll_offset_; }
  // The number of books deleted (none until the shelf's removal exists).
  int DeleteSelectedBooks() { return 0; }
  // The last command of 4027 and the texts of the last account change.
  WPARAM LastCommand() const { return last_command_; }
  const std::vector<std::u16string>& AccountTexts() const { return last_texts_; }

 protected:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDraw(FwDC* dc) override;

 private:
  CMyBookShelf_View* page_ = nullptr;
  int display_mode_ = 1;
  int scroll_offset_ = 0;
  WPARAM last_command_ = 0;
  std::vector<std::u16string> last_texts_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELFSHOW_VIEW_H_
