// The windows of a list panel view: the bar that holds a tool strip above a
// report list, the list with its painted header, and the strip's buttons.
#ifndef MARKUP_BASE_PANELS_CREADER_LISTPANELBAR_H_
#define MARKUP_BASE_PANELS_CREADER_LISTPANELBAR_H_

#include <cstdint>
#include <functional>
#include <memory>

#include "markup/base/panels/creader_imagebutton.h"
#include "platform/framework/fw_controls.h"

class CReader_App;
class CReader_ListPanelCallbacks;
class CReader_ListPanelRow;
class CReader_ListPanelView;

// Asks the active document to finish annotation editing.
void Reader_ListPanelFinishEditing(CReader_App* app);

class CReader_ListPanelToolStrip : public FwWnd {
 public:
  CReader_ListPanelToolStrip(CReader_ListPanelView* view, CReader_App* app)
      : view_(view), app_(app) {}
  BOOL OnEraseBkgnd(HDC dc) override;

 private:
  CReader_ListPanelView* view_;
  CReader_App* app_;
};

class CReader_ListPanelHeader : public FwHeaderCtrl {
 public:
  explicit CReader_ListPanelHeader(CReader_App* app) : app_(app) {}
  static constexpr COLORREF kLineColour = 0xD3D3D3;
  static constexpr int kItemDrop = 2;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc);
  CReader_App* app_;
};

class CReader_ListPanelList : public FwListCtrl {
 public:
  explicit CReader_ListPanelList(CReader_App* app) : app_(app), header_(app) {}
  CReader_ListPanelHeader& Header() { return header_; }

 private:
  CReader_App* app_;
  CReader_ListPanelHeader header_;
};

class CReader_ListPanelButton : public CReader_ImageButton {
 public:
  using ClickCallback = std::function<void(CReader_App*)>;
  explicit CReader_ListPanelButton(CReader_App* app) : CReader_ImageButton(app) {}
  void SetClickCallback(ClickCallback callback) { click_ = std::move(callback); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  ClickCallback click_;
};

class CReader_ListPanelBar : public FwWnd {
 public:
  CReader_ListPanelBar(CReader_ListPanelView* view, CReader_App* app);
  ~CReader_ListPanelBar() override;

  CReader_ListPanelList& List() { return list_; }
  CReader_ListPanelToolStrip* ToolStrip() const { return strip_.get(); }
  void SetCallbacks(CReader_ListPanelCallbacks* callbacks) { callbacks_ = callbacks; }
  void SetCallbacksEnabled(int32_t enabled) { callbacks_enabled_ = enabled; }
  int32_t GetCallbacksEnabled() const { return callbacks_enabled_; }
  CReader_ListPanelRow* GetRememberedRow() const { return selected_row_; }
  void SetRememberedRow(CReader_ListPanelRow* row) { selected_row_ = row; }
  // Deletes a list item (negative: the selected one), moving the selection
  // to a neighbour first.
  void DeleteListItem(int index);
  void Layout();

  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnShowWindow(BOOL show, UINT status) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CReader_ListPanelRow* RowOf(int item) const;

  CReader_ListPanelView* view_;
  std::unique_ptr<CReader_ListPanelToolStrip> strip_;
  CReader_ListPanelRow* selected_row_ = nullptr;
  CReader_ListPanelList list_;
  CReader_ListPanelCallbacks* callbacks_ = nullptr;
  int32_t callbacks_enabled_ = 0;
  CReader_App* app_;
};

#endif  // MARKUP_BASE_PANELS_CREADER_LISTPANELBAR_H_
