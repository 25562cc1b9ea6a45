// The reading-bookmark page of the navigation pane for one document: the
// panel window (CTVBM_View) with its toolbar and its list window
// (CTVBM_DataView), which owns the store of the document's reading
// bookmarks, one row window per shown bookmark, and the selection.
#ifndef TOOLS_PANELS_READINGBOOKMARKS_CTVBM_VIEW_H_
#define TOOLS_PANELS_READINGBOOKMARKS_CTVBM_VIEW_H_

#include <cstdint>
#include <map>
#include <memory>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_wnd.h"

class CReader_App;
class CReader_ReadingBookmark;
class CReader_ReadingBookmarkItemWnd;
class CReader_ReadingBookmarkPanelView;
class CReader_ReadingBookmarkStore;
class CReader_ReadingBookmarkToolbar;

inline constexpr int kTVBMViewId = 1000;
inline constexpr int kTVBMToolbarId = 1001;
inline constexpr int kTVBMDataViewId = 1004;
inline constexpr int kTVBMFirstRowId = 20000;
inline constexpr UINT kTVBMDeleteCommand = 10000;
inline constexpr UINT kTVBMRenameCommand = 10001;

inline constexpr int kTVBMToolbarHeight = 27;
inline constexpr int kTVBMRowPitch = 43;
inline constexpr int kTVBMRowHeight = 40;
inline constexpr int kTVBMMinWidth = 200;

class CTVBM_DataView : public FwWnd {
 public:
  explicit CTVBM_DataView(CReader_ReadingBookmarkPanelView* owner);
  ~CTVBM_DataView() override;

  // Makes the window in parent and loads the store from the file.
  BOOL CreateIn(HWND parent);
  // The toolbar whose delete button follows the selection. Borrowed: the
  // panel window owns both and clears it before destroying the toolbar.
  void SetToolbar(CReader_ReadingBookmarkToolbar* toolbar) { toolbar_ = toolbar; }

  // With from_file, the selection is dropped, the rows deleted and the store
  // read again. Then the rows are made (unless nothing was read again and
  // nothing is shown), laid out and the page markers of the document are
  // refreshed.
  void Reload(bool from_file);
  // 1 when a record was made for the page.
  int32_t AddReadingBookmark(const CKL_WideString& content, int32_t page_index);
  // 1 when the page's bookmark was removed.
  int32_t RemoveReadingBookmark(int32_t page_index);
  // Selects the row of record; null, or a record without a row, selects
  // nothing.
  void Select(CReader_ReadingBookmark* record);
  void SelectRow(CReader_ReadingBookmarkItemWnd* row);
  // The delete command: removes the selected record, if any.
  void DeleteSelected();
  // The rename command: asks for the selected record's new text.
  void RenameSelected();
  // Every view of the document not on the record's page goes to it.
  void GoToRecord(CReader_ReadingBookmark* record);

  CReader_ReadingBookmarkStore* GetStore() const { return store_.get(); }
  CReader_App* GetApp() const;
  CReader_ReadingBookmark* GetSelected() const;
  CReader_ReadingBookmarkItemWnd* GetSelectedRow() const { return selected_; }
  // The row window of a record, or null. Borrowed: valid until the next
  // reload or the record's removal.
  CReader_ReadingBookmarkItemWnd* RowOf(CReader_ReadingBookmark* record) const;
  HFONT GetNormalFont() const { return normal_font_; }
  HFONT GetBoldFont() const { return bold_font_; }
  int GetHorzPos() const { return h_pos_; }
  int GetVertPos() const { return v_pos_; }
  int32_t CountRows() const { return static_cast<int32_t>(rows_.size()); }

  // Places the rows; with update_bars the scroll bars are set first.
  void Layout(bool update_bars);

 protected:
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void MakeRow(CReader_ReadingBookmark* record);
  void DeleteRows();
  void UpdateScrollBars();
  void Scroll(int bar, UINT code, UINT track);
  void RefreshMarkers(int32_t page_index);

  CReader_ReadingBookmarkPanelView* owner_;
  HFONT normal_font_ = nullptr;
  HFONT bold_font_ = nullptr;
  int h_pos_ = 0;
  int v_pos_ = 0;
  int next_id_ = kTVBMFirstRowId;
  std::map<CReader_ReadingBookmark*, std::unique_ptr<CReader_ReadingBookmarkItemWnd>> rows_;
  std::unique_ptr<CReader_ReadingBookmarkStore> store_;
  CReader_ReadingBookmarkItemWnd* selected_ = nullptr;
  CReader_ReadingBookmarkToolbar* toolbar_ = nullptr;
};

class CTVBM_View : public FwWnd {
 public:
  explicit CTVBM_View(CReader_ReadingBookmarkPanelView* owner);
  ~CTVBM_View() override;

  // Makes the window hidden in parent at (0, 0, 300, 400) with its list.
  BOOL CreateIn(HWND parent);
  // Makes the toolbar (once); the panel view's first showing calls it.
  BOOL CreateToolbar();
  CTVBM_DataView* GetDataView() const { return data_.get(); }
  CReader_ReadingBookmarkToolbar* GetToolbar() const { return toolbar_.get(); }

 protected:
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnShowWindow(BOOL show, UINT status) override;

 private:
  void PlaceChildren(int list_top);

  CReader_ReadingBookmarkPanelView* owner_;
  std::unique_ptr<CTVBM_DataView> data_;
  std::unique_ptr<CReader_ReadingBookmarkToolbar> toolbar_;
};

#endif  // TOOLS_PANELS_READINGBOOKMARKS_CTVBM_VIEW_H_
