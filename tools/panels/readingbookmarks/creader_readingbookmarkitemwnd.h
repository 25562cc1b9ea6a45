// One row of the reading-bookmark list: the page's label in bold, the
// creation time to the minute and the bookmark's text. A click goes to the
// page, a double click renames, the context menu deletes or renames.
#ifndef TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKITEMWND_H_
#define TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKITEMWND_H_

#include "base/ckl_widestring.h"
#include "platform/framework/fw_wnd.h"

class CReader_ReadingBookmark;
class CTVBM_DataView;

class CReader_ReadingBookmarkItemWnd : public FwWnd {
 public:
  // Both borrowed: the list owns the row and the store owns the record,
  // and the list deletes the row before the record goes.
  CReader_ReadingBookmarkItemWnd(CTVBM_DataView* list, CReader_ReadingBookmark* record);
  ~CReader_ReadingBookmarkItemWnd() override;

  BOOL CreateIn(HWND list, int id);
  CReader_ReadingBookmark* GetRecord() const { return record_; }
  bool IsSelected() const { return selected_; }
  // Repaints when the state changes.
  void SetSelected(bool selected);

  // The creation time without its seconds (up to the last colon).
  static CKL_WideString ShownTime(const CKL_WideString& time);
  // "第N页书签" for the 0-based page index.
  static CKL_WideString PageLabel(int32_t page_index);

 protected:
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnPaint() override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;
  void OnContextMenu(FwWnd* wnd, POINT screen) override;

 private:
  CTVBM_DataView* list_;
  CReader_ReadingBookmark* record_;
  bool selected_ = false;
};

#endif  // TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKITEMWND_H_
