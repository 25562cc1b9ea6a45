// A dockable tool box with pages of tools, and a tab window whose tabs are
// windows, both over the kit and both addressed by the keys modules give
// their pages and tabs. Keys compare byte for byte; the first match wins.
#ifndef APP_OBJECTS_UI_CREADER_TOOLBOX_H_
#define APP_OBJECTS_UI_CREADER_TOOLBOX_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CTabWnd;
class KitToolBox;

struct CReader_ToolBoxPageDesc {
  HBITMAP images = nullptr;  // a strip of square images; the box owns it afterwards
  CKL_WideString title;
  CKL_ByteString key;
  int32_t count = 0;
  // Tool i of the page sends this command + i to the frame.
  int32_t first_command = 0;
};

struct CReader_ToolBoxDesc {
  HWND parent = nullptr;
  CKL_WideString title;
  int32_t id = 0;
  SIZE size{0, 0};
  intptr_t value = 0;
};

// Base bodies do nothing and answer 0.
class CReader_ToolBox {
 public:
  virtual void AddPage(const CReader_ToolBoxPageDesc& /*page*/) {}
  virtual bool SelectTool(const CKL_ByteString& /*key*/, int32_t /*value*/) { return false; }
  virtual void Show(int32_t /*show*/, int32_t /*delay*/, int32_t /*activate*/) {}
  virtual bool Create(const CReader_ToolBoxDesc& /*desc*/) { return false; }
  virtual void DockRight() {}
  virtual HWND GetWindowHandle() { return nullptr; }
  virtual int32_t IsVisible() { return 0; }
  virtual ~CReader_ToolBox() = default;
};

class CReader_KitToolBox : public CReader_ToolBox {
 public:
  CReader_KitToolBox() = default;
  ~CReader_KitToolBox() override;
  CReader_KitToolBox(const CReader_KitToolBox&) = delete;
  CReader_KitToolBox& operator=(const CReader_KitToolBox&) = delete;

  // Nothing happens before Create.
  void AddPage(const CReader_ToolBoxPageDesc& page) override;
  // False for a key that is not stored or a tool outside the page.
  bool SelectTool(const CKL_ByteString& key, int32_t value) override;
  void Show(int32_t show, int32_t delay, int32_t activate) override;
  bool Create(const CReader_ToolBoxDesc& desc) override;
  void DockRight() override;
  HWND GetWindowHandle() override;
  int32_t IsVisible() override;

  // Borrowed; null before Create and once the window is gone.
  KitToolBox* GetKitToolBox() const;
  int32_t FindPage(const CKL_ByteString& key) const;

 private:
  KitToolBox* box_ = nullptr;  // deletes itself with its window
  HWND hwnd_ = nullptr;
  std::vector<CKL_ByteString> keys_;
};

// Base bodies do nothing and answer 0.
class CReader_TabWindow {
 public:
  virtual bool Create(HWND /*parent*/, int32_t /*id*/, int32_t /*location*/,
                      int32_t /*close_button*/) {
    return false;
  }
  virtual void AddTab(HWND /*window*/, const CKL_WideString& /*title*/,
                      const CKL_ByteString& /*key*/) {}
  virtual bool ActivateTab(const CKL_ByteString& /*key*/) { return false; }
  virtual void ShowTab(const CKL_ByteString& /*key*/, int32_t /*show*/, int32_t /*recalc*/) {}
  virtual int32_t Show(int32_t /*show*/) { return 0; }
  virtual HWND GetWindowHandle() { return nullptr; }
  virtual int32_t IsVisible() { return 0; }
  virtual ~CReader_TabWindow() = default;
};

class CReader_KitTabWindow : public CReader_TabWindow {
 public:
  CReader_KitTabWindow() = default;
  ~CReader_KitTabWindow() override;
  CReader_KitTabWindow(const CReader_KitTabWindow&) = delete;
  CReader_KitTabWindow& operator=(const CReader_KitTabWindow&) = delete;

  // location: 0 tabs below, 1 above. close_button also shows the close
  // button on the active tab.
  bool Create(HWND parent, int32_t id, int32_t location, int32_t close_button) override;
  void AddTab(HWND window, const CKL_WideString& title, const CKL_ByteString& key) override;
  bool ActivateTab(const CKL_ByteString& key) override;
  void ShowTab(const CKL_ByteString& key, int32_t show, int32_t recalc) override;
  // Shows or hides the active tab's window and the tab window, then asks
  // the parent to lay out again (WM_SIZE posted). Answers 1 when posted.
  int32_t Show(int32_t show) override;
  HWND GetWindowHandle() override { return tabs_ ? hwnd_ : nullptr; }
  int32_t IsVisible() override;

  CTabWnd* GetTabWnd() const { return tabs_; }
  int32_t FindTab(const CKL_ByteString& key) const;

 private:
  CTabWnd* tabs_ = nullptr;
  HWND hwnd_ = nullptr;
  std::vector<CKL_ByteString> keys_;
};

#endif  // APP_OBJECTS_UI_CREADER_TOOLBOX_H_
