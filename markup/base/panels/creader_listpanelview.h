// A navigation-pane view that shows a flat table under a strip of command
// buttons: the view owns the bar window, the buttons, the column
// descriptors and the rows, and reports selection, activation and removal
// of rows to one callback object supplied by its owner.
#ifndef MARKUP_BASE_PANELS_CREADER_LISTPANELVIEW_H_
#define MARKUP_BASE_PANELS_CREADER_LISTPANELVIEW_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/chrome/docking/ireader_panelcallback.h"
#include "app/objects/application/creader_navpanel.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CPDF_Document;
class CReader_App;
class CReader_ListPanelBar;
class CReader_ListPanelButton;
class CReader_ListPanelRow;
class FwListCtrl;

inline constexpr UINT kListPanelBarId = 21301;
inline constexpr UINT kListPanelListId = 21304;
inline constexpr UINT kListPanelToolStripId = 21307;
inline constexpr DWORD kListPanelBarStyle = 0x50018000;
inline constexpr DWORD kListPanelListStyle = 0x4000800D;
inline constexpr DWORD kListPanelButtonStyle = 0x5800000B;
inline constexpr int kListPanelCells = 5;

// Implemented by the view's owner.
class CReader_ListPanelCallbacks {
 public:
  virtual ~CReader_ListPanelCallbacks() = default;
  virtual void SelectionChanged(CReader_ListPanelRow* row) = 0;
  virtual void RowActivated(CReader_ListPanelRow* row) = 0;
  virtual void ItemChanged(CReader_ListPanelRow* row) = 0;
  // The row is about to be deleted; its data is the owner's to free.
  virtual void RowRemoved(CReader_ListPanelRow* row) = 0;
};

// Called when the view is shown.
class CReader_ListPanelLoader {
 public:
  virtual ~CReader_ListPanelLoader() = default;
  virtual void Load(class CReader_ListPanelView* view) = 0;
};

class CReader_ListPanelColumn {
 public:
  explicit CReader_ListPanelColumn(FwListCtrl* list) : list_(list) {}
  void SetTitle(const CKL_WideString& title) { title_ = title; }
  void SetWidth(int32_t width) { width_ = width; }
  // Inserts the column at index, keeping the index the control answers.
  int32_t Insert(int32_t index);
  int32_t GetIndex() const { return index_; }
  int32_t GetWidth() const { return width_; }
  const CKL_WideString& GetTitle() const { return title_; }

 private:
  FwListCtrl* list_;
  int32_t index_ = -1;
  int32_t width_ = -1;
  CKL_WideString title_;
};

class CReader_ListPanelRow {
 public:
  explicit CReader_ListPanelRow(FwListCtrl* list) : list_(list) {}
  void SetName(const CKL_WideString& text) { cells_[0] = text; }
  void SetCell1(const CKL_WideString& text) { cells_[1] = text; }
  void SetCell2(const CKL_WideString& text) { cells_[2] = text; }
  void SetCell3(const CKL_WideString& text) { cells_[3] = text; }
  void SetCell4(const CKL_WideString& text) { cells_[4] = text; }
  const CKL_WideString& GetCell(int index) const { return cells_[index]; }
  // The owner's; freed through RowRemoved.
  void SetData(void* data) { data_ = data; }
  void* GetData() const { return data_; }
  // Adds the row as the list's last item.
  void Append();
  // Sets the cells of the row's item again.
  void Redraw();

 private:
  void SetCells(int index);

  FwListCtrl* list_;
  CKL_WideString cells_[kListPanelCells];
  void* data_ = nullptr;
};

// The pane tells the view the first time its tab is shown, which is when
// the owner fills it.
class CReader_ListPanelView : public CReader_NavPanelView, public IReader_PanelCallback {
 public:
  CReader_ListPanelView(CReader_App* app, CPDF_Document* document);
  ~CReader_ListPanelView() override;
  CReader_ListPanelView(const CReader_ListPanelView&) = delete;
  CReader_ListPanelView& operator=(const CReader_ListPanelView&) = delete;

  // CReader_NavPanelView.
  HWND GetWindow() override;
  // Shown: makes the inside (EnsureInside), then runs the loader.
  int32_t Refresh() override;
  // IReader_PanelCallback: the first showing is a Refresh.
  void OnPanelActivated() override { Refresh(); }

  // 0 without a document, when the bar already exists or cannot be made.
  int32_t Create(HWND parent);
  // The buttons and columns are made by `build` when the view is first
  // refreshed (its tab shown) or first handed out by its owner, which then
  // calls EnsureInside: a pane page never shown makes none. Runs once.
  void SetInsideBuilder(std::function<void(CReader_ListPanelView*)> build) {
    inside_builder_ = std::move(build);
  }
  void EnsureInside();
  CPDF_Document* GetDocument() const { return document_; }
  HWND GetParentWindow() const { return parent_; }
  void SetToolStripRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  RECT GetToolStripRect() const { return strip_rect_; }
  int32_t GetToolStripHeight() const { return strip_rect_.bottom - strip_rect_.top; }

  int32_t GetButtonCount() const { return static_cast<int32_t>(buttons_.size()); }
  // A disabled button on the tool strip; null before Create.
  CReader_ListPanelButton* AddButton(UINT control_id);
  void EnableButton(UINT control_id, int32_t enable);
  CReader_ListPanelButton* GetButton(int32_t index) const;
  void RemoveButton(int32_t index);

  CReader_ListPanelColumn* AddColumn();
  int32_t GetColumnCount() const { return static_cast<int32_t>(columns_.size()); }
  void SetColumnTitle(int32_t column, const CKL_WideString& text);

  void SetCallbacks(CReader_ListPanelCallbacks* callbacks);
  void SetCallbacksEnabled(int32_t enabled);
  void SetLoader(CReader_ListPanelLoader* loader) { loader_ = loader; }

  int32_t GetRowCount() const { return static_cast<int32_t>(rows_.size()); }
  CReader_ListPanelRow* NewRow();
  CReader_ListPanelRow* GetSelectedRow();
  CReader_ListPanelRow* GetRow(int32_t index) const;
  void DeleteRow(int32_t index);

  void SetLoaded(int32_t loaded) { loaded_ = loaded; }
  int32_t IsLoaded() const { return loaded_; }

  CReader_ListPanelBar* GetBar() const { return bar_.get(); }
  CReader_App* GetApp() const { return app_; }

 private:
  CReader_App* app_;
  CPDF_Document* document_;
  HWND parent_ = nullptr;
  RECT strip_rect_{0, 0, 0, 30};
  std::unique_ptr<CReader_ListPanelBar> bar_;
  CReader_ListPanelCallbacks* callbacks_ = nullptr;
  CReader_ListPanelLoader* loader_ = nullptr;
  int32_t loaded_ = 0;
  std::function<void(CReader_ListPanelView*)> inside_builder_;
  std::vector<std::unique_ptr<CReader_ListPanelButton>> buttons_;
  std::vector<std::unique_ptr<CReader_ListPanelColumn>> columns_;
  std::vector<std::unique_ptr<CReader_ListPanelRow>> rows_;
};

#endif  // MARKUP_BASE_PANELS_CREADER_LISTPANELVIEW_H_
