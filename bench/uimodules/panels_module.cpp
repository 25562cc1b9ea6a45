// The navigation-panel test module: two panels ("TestPanelA" with an empty
// menu text, "TestPanelB") whose views are plain windows and which write
// "NAME remove" to the marker file when a view is removed, and a page
// organizer service that appends one line per call to the file named by
// KELST_ORGANIZER_LOG ("move 2,3 -> 5 ask 0") and answers success.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/application/creader_pageorganizerservice.h"
#include "bench/uimodules/uimodules.h"
#include "platform/win/win_window.h"

namespace panels_module {

std::string Pages(const std::vector<int32_t>& pages) {
  std::string text;
  for (int32_t page : pages) text += (text.empty() ? "" : ",") + std::to_string(page);
  return text;
}

class LoggingOrganizer : public CReader_PageOrganizerService {
 public:
  int32_t InsertFromFiles(IReader_Document*, int32_t index) override {
    return Log("insertfiles " + std::to_string(index));
  }
  int32_t InsertFromScanner(IReader_Document*, int32_t index) override {
    return Log("insertscanner " + std::to_string(index));
  }
  int32_t InsertBlankPage(IReader_Document*, int32_t index) override {
    return Log("insertblank " + std::to_string(index));
  }
  int32_t DeletePages(IReader_Document*, const std::vector<int32_t>& pages, int32_t ask) override {
    return Log("delete " + Pages(pages) + " ask " + std::to_string(ask));
  }
  int32_t ExtractPages(IReader_Document*, const std::vector<int32_t>& pages) override {
    return Log("extract " + Pages(pages));
  }
  int32_t ReplacePages(IReader_Document*, const std::vector<int32_t>& pages) override {
    return Log("replace " + Pages(pages));
  }
  int32_t DuplicatePages(IReader_Document*, const std::vector<int32_t>& pages, int32_t position,
                         int32_t ask) override {
    return Log("duplicate " + Pages(pages) + " at " + std::to_string(position) + " ask " +
               std::to_string(ask));
  }
  int32_t MovePages(IReader_Document*, const std::vector<int32_t>& pages, int32_t target,
                    int32_t ask) override {
    return Log("move " + Pages(pages) + " -> " + std::to_string(target) + " ask " +
               std::to_string(ask));
  }
  int32_t CropPages(IReader_Document*, const std::vector<int32_t>& pages) override {
    return Log("crop " + Pages(pages));
  }
  int32_t RotatePages(IReader_Document*, const std::vector<int32_t>& pages) override {
    return Log("rotate " + Pages(pages));
  }
  int32_t SwapPages(IReader_Document*, int32_t first, int32_t second, int32_t ask) override {
    return Log("swap " + std::to_string(first) + " " + std::to_string(second) + " ask " +
               std::to_string(ask));
  }
  int32_t SplitDocument(IReader_Document*) override { return Log("split"); }

 private:
  static int32_t Log(const std::string& line) {
    const char* path = std::getenv("KELST_ORGANIZER_LOG");
    if (!path || !*path) return 1;
    if (FILE* file = std::fopen(path, "a")) {
      std::fprintf(file, "%s\n", line.c_str());
      std::fclose(file);
    }
    return 1;
  }
};

// A panel whose views are STATIC windows in their page windows.
class TestPanel : public CReader_NavPanel {
 public:
  TestPanel(const char* name, const char16_t* title, const char16_t* menu_text)
      : name_(name), title_(title), menu_text_(menu_text) {}
  CKL_ByteString GetCommandName() override { return name_.c_str(); }
  CKL_WideString GetTitle() override { return title_.c_str(); }
  CKL_WideString GetMenuText() override { return menu_text_.c_str(); }
  CKL_WideString GetTooltip() override { return title_.c_str(); }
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
    UiModules_AppendMarker((name_ + " remove").c_str());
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
  std::u16string menu_text_;
  std::vector<std::unique_ptr<View>> views_;
};

class PanelsModule : public CReader_Module {
 public:
  explicit PanelsModule(CReader_App* app) : app_(app) {
    app_->RegisterToolWithCommand(&a_);
    app_->RegisterToolWithCommand(&b_);
    app_->SetPageOrganizer(&organizer_);
  }
  void Release() override {
    if (app_->GetPageOrganizer() == &organizer_) app_->SetPageOrganizer(nullptr);
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("PanelsProbe"); }

 private:
  CReader_App* app_;
  TestPanel a_{"TestPanelA", u"Test A", u""};
  TestPanel b_{"TestPanelB", u"Test B", u"Test &B"};
  LoggingOrganizer organizer_;
};

CReader_Module* MakePanelsModule(HINSTANCE, CReader_App* app) { return new PanelsModule(app); }

}  // namespace panels_module

void UiModules_InstallPanelsModule() {
  Reader_AddTestModuleFactory(panels_module::MakePanelsModule);
}
