// The docking test module (uiprobe's --dock-modules): three navigation
// panels, "DockPanelA", "DockPanelB" and "DockPanelLow" (whose tab sits in
// the lower group of the panel strip), each view a STATIC window, and two
// task-pane pages, "DockTaskOne" and "DockTaskTwo", each a STATIC window
// showing its name.
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/docking/creader_taskpageprovider.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "platform/win/win_window.h"

namespace docking_module {

class DockPanel : public CReader_NavPanel {
 public:
  DockPanel(const char* name, const char16_t* title, int bottom)
      : name_(name), title_(title), bottom_(bottom) {}
  CKL_ByteString GetCommandName() override { return name_.c_str(); }
  CKL_WideString GetTitle() override { return title_.c_str(); }
  CKL_WideString GetMenuText() override { return title_.c_str(); }
  CKL_WideString GetTooltip() override { return title_.c_str(); }
  int32_t IsBottomGroupPanel() override { return bottom_; }
  CReader_NavPanelView* CreatePanelView(CPDF_Document* document, HWND page_window) override {
    views_.push_back(std::make_unique<View>(document, page_window));
    return views_.back().get();
  }
  CReader_NavPanelView* FindPanelView(CPDF_Document* document, HWND page_window) override {
    for (auto& view : views_)
      if (view->document == document && view->page_window == page_window) return view.get();
    return nullptr;
  }
  void RemovePanelView(CPDF_Document* document, HWND page_window) override {
    std::erase_if(views_, [&](const std::unique_ptr<View>& view) {
      return view->document == document && view->page_window == page_window;
    });
  }
  void ActivatePanelView(CPDF_Document*, HWND) override {}

 private:
  struct View : CReader_NavPanelView {
    View(CPDF_Document* d, HWND w) : document(d), page_window(w) {
      window = ::CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, w, nullptr,
                                 nullptr, nullptr);
    }
    ~View() override {
      if (window && ::IsWindow(window)) ::DestroyWindow(window);
    }
    HWND GetWindow() override { return window; }
    CPDF_Document* document;
    HWND page_window;
    HWND window = nullptr;
  };
  std::string name_;
  std::u16string title_;
  int bottom_;
  std::vector<std::unique_ptr<View>> views_;
};

// A task page whose window is a STATIC with the page's name.
class DockTaskPage : public CReader_TaskPageProvider {
 public:
  DockTaskPage(const char* name, const char16_t* caption) : name_(name), caption_(caption) {}
  CKL_ByteString GetName() override { return name_.c_str(); }
  CKL_WideString GetCaption() override { return caption_.c_str(); }
  CKL_WideString GetTitle() override { return caption_.c_str(); }
  CKL_WideString GetTooltip() override { return caption_.c_str(); }
  HWND CreatePageWindow(HWND parent) override {
    if (window_ && ::IsWindow(window_)) return window_;
    window_ = ::CreateWindowExW(0, u"STATIC", caption_.c_str(), WS_CHILD, 0, 0, 10, 10, parent,
                                nullptr, nullptr, nullptr);
    return window_;
  }

 private:
  std::string name_;
  std::u16string caption_;
  HWND window_ = nullptr;
};

// The UI manager keeps the pages until it ends, after the modules went.
DockTaskPage g_task_one("DockTaskOne", u"Dock Task One");
DockTaskPage g_task_two("DockTaskTwo", u"Dock Task Two");

class DockingModule : public CReader_Module {
 public:
  explicit DockingModule(CReader_App* app) : app_(app) {
    app_->RegisterToolWithCommand(&a_);
    app_->RegisterToolWithCommand(&b_);
    app_->RegisterToolWithCommand(&low_);
    if (CReader_UIManager* ui = app_->GetUIManager()) {
      ui->RegisterPanel(&g_task_one);
      ui->RegisterPanel(&g_task_two);
    }
  }
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("DockingProbe"); }

 private:
  CReader_App* app_;
  DockPanel a_{"DockPanelA", u"Dock A", 0};
  DockPanel b_{"DockPanelB", u"Dock B", 0};
  DockPanel low_{"DockPanelLow", u"Dock Low", 1};
};

CReader_Module* MakeDockingModule(HINSTANCE, CReader_App* app) { return new DockingModule(app); }

}  // namespace docking_module

void UiModules_InstallDockModule() {
  Reader_AddTestModuleFactory(docking_module::MakeDockingModule);
}
