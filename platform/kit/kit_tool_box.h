// The kit's tool box: a docking pane whose pages (tabs along its top)
// each hold a grid of tools drawn from one image strip. A click on a tool
// selects it and sends the page's first command plus the tool's index to
// the pane's frame as WM_COMMAND.
#ifndef PLATFORM_KIT_KIT_TOOL_BOX_H_
#define PLATFORM_KIT_KIT_TOOL_BOX_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_tab_wnd.h"

// Creation defaults: the window style, tabbed style and bar style a tool
// box is made with, and its smallest size.
inline constexpr DWORD kKitToolBoxStyle = 0x56004140;
inline constexpr DWORD kKitToolBoxTabbedStyle = 32;
inline constexpr DWORD kKitToolBoxBarStyle = 15;
inline constexpr SIZE kKitToolBoxMinSize{100, 100};
// The margin around each tool's image in its cell.
inline constexpr int kKitToolBoxCellMargin = 4;

class KitToolBox;

// One page: the tools of an image strip in a grid.
class KitToolBoxPage : public FwWnd {
 public:
  KitToolBoxPage(KitToolBox* box, HBITMAP images, int image_width, int count, UINT first_command);
  ~KitToolBoxPage() override;

  int GetToolCount() const { return count_; }
  int GetSelected() const { return selected_; }
  // -1 clears the selection. FALSE for a tool outside the page.
  BOOL SetSelected(int tool);
  UINT GetFirstCommand() const { return first_command_; }
  // A tool's cell (client coordinates), empty outside the page.
  RECT GetToolRect(int tool) const;
  int HitTest(POINT point) const;

  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void PostNcDestroy() override { delete this; }

 private:
  SIZE CellSize() const;
  KitToolBox* box_;
  HBITMAP images_;
  int image_width_;
  int image_height_ = 0;
  int count_;
  UINT first_command_;
  int selected_ = -1;
};

class KitToolBox : public KitDockingPane {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitToolBox();
  ~KitToolBox() override;

  virtual BOOL Create(LPCWSTR caption, FwWnd* parent, SIZE default_size, UINT id,
                      DWORD style = kKitToolBoxStyle, DWORD tabbed_style = kKitToolBoxTabbedStyle,
                      DWORD bar_style = kKitToolBoxBarStyle);
  // A page of count tools from images (a strip of image_width-wide images,
  // owned from now on) under title; tool i sends first_command + i. The
  // page's index, or -1.
  int AddToolsPage(HBITMAP images, int image_width, const std::u16string& title, int count,
                   UINT first_command);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  // Borrowed; null for a bad index.
  KitToolBoxPage* GetPage(int page) const;
  // Selects a tool of a page without sending its command.
  BOOL SelectTool(int page, int tool);
  int GetSelectedTool(int page) const;
  KitTabWnd* GetTabWnd() const { return tabs_.get(); }

  void SetMinSize(SIZE size) { min_size_ = size; }
  void GetMinSize(SIZE& size) const override { size = min_size_; }

  // From a page: the user chose tool.
  virtual void OnToolClicked(KitToolBoxPage* page, int tool);

 private:
  std::unique_ptr<KitTabWnd> tabs_;
  std::vector<KitToolBoxPage*> pages_;  // windows of the tab window, deleted with them
  SIZE min_size_ = kKitToolBoxMinSize;
};

#endif  // PLATFORM_KIT_KIT_TOOL_BOX_H_
