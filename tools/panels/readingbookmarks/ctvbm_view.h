// The reading-bookmark page of the navigation pane for one document: the
// panel window (CTVBM_View) and its list window (CTVBM_DataView), which owns
// the store of the document's reading bookmarks and keeps the selection.
#ifndef TOOLS_PANELS_READINGBOOKMARKS_CTVBM_VIEW_H_
#define TOOLS_PANELS_READINGBOOKMARKS_CTVBM_VIEW_H_

#include <cstdint>
#include <memory>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_wnd.h"

class CReader_ReadingBookmark;
class CReader_ReadingBookmarkPanelView;
class CReader_ReadingBookmarkStore;

inline constexpr int kTVBMViewId = 1000;
inline constexpr int kTVBMDataViewId = 1004;

class CTVBM_DataView : public FwWnd {
 public:
  explicit CTVBM_DataView(CReader_ReadingBookmarkPanelView* owner);
  ~CTVBM_DataView() override;

  // Makes the window in parent and loads the store from the file.
  BOOL CreateIn(HWND parent);

  // With from_file, the selection is dropped and the store read again;
  // then the page markers of the document are refreshed.
  void Reload(bool from_file);
  // 1 when a record was made for the page.
  int32_t AddReadingBookmark(const CKL_WideString& content, int32_t page_index);
  // 1 when the page's bookmark was removed.
  int32_t RemoveReadingBookmark(int32_t page_index);
  // Null selects nothing.
  void Select(CReader_ReadingBookmark* record);
  // The delete command: removes the selected record, if any.
  void DeleteSelected();

  CReader_ReadingBookmarkStore* GetStore() const { return store_.get(); }
  CReader_ReadingBookmark* GetSelected() const { return selected_; }

 private:
  CReader_ReadingBookmarkPanelView* owner_;
  std::unique_ptr<CReader_ReadingBookmarkStore> store_;
  CReader_ReadingBookmark* selected_ = nullptr;
};

class CTVBM_View : public FwWnd {
 public:
  explicit CTVBM_View(CReader_ReadingBookmarkPanelView* owner);
  ~CTVBM_View() override;

  // Makes the window hidden in parent at (0, 0, 300, 400) with its list.
  BOOL CreateIn(HWND parent);
  CTVBM_DataView* GetDataView() const { return data_.get(); }

 private:
  CReader_ReadingBookmarkPanelView* owner_;
  std::unique_ptr<CTVBM_DataView> data_;
};

#endif  // TOOLS_PANELS_READINGBOOKMARKS_CTVBM_VIEW_H_
