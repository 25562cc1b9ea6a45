// The navigation-panel test module: two panels ("TestPanelA" with an empty
// menu text, "TestPanelB") whose views are plain windows and which write
// "NAME remove" to the marker file when a view is removed, and a page
// organizer service that appends one line per call to the file named by
// KELST_ORGANIZER_LOG ("move 2,3 -> 5 ask 0") and answers success.
// "Tools" > "Thumbnail Selection" (name "ThumbSelectionProbe") writes the
// active document's thumbnail selection to the marker file
// ("thumbselection: 0,2", or "thumbselection: none").
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/application/creader_pageorganizerservice.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_basicarray.h"
#include "bench/uimodules/uimodules.h"
#include "markup/base/panels/creader_listpanelbar.h"
#include "markup/base/panels/creader_listpanelview.h"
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

// "TestListPanel": a list panel view with five columns, three rows and two
// buttons.
class TestListPanel : public CReader_NavPanel {
 public:
  explicit TestListPanel(CReader_App* app) : app_(app) {}
  CKL_ByteString GetCommandName() override { return "TestListPanel"; }
  CKL_WideString GetTitle() override { return u"Test List"; }
  CKL_WideString GetMenuText() override { return u"Test &List"; }
  CKL_WideString GetTooltip() override { return u"Test List"; }
  CReader_NavPanelView* CreatePanelView(CPDF_Document* document, HWND page_window) override {
    auto view = std::make_unique<CReader_ListPanelView>(app_, document);
    if (!view->Create(page_window)) return nullptr;
    RECT client{};
    ::GetClientRect(page_window, &client);
    ::MoveWindow(view->GetWindow(), 0, 0, client.right, client.bottom, TRUE);
    static const char16_t* const kTitles[kListPanelCells] = {u"Name", u"Description", u"Modified",
                                                             u"Size", u"Location"};
    for (int i = 0; i < kListPanelCells; ++i) {
      CReader_ListPanelColumn* column = view->AddColumn();
      column->SetTitle(kTitles[i]);
      column->SetWidth(90);
      column->Insert(i);
    }
    view->AddButton(21401);
    view->AddButton(21402);
    for (int i = 0; i < view->GetButtonCount(); ++i)
      ::MoveWindow(view->GetButton(i)->m_hWnd, 4 + 28 * i, 3, 24, 24, TRUE);
    view->SetCallbacks(&callbacks_);
    view->SetCallbacksEnabled(0);
    static const char16_t* const kRows[3][kListPanelCells] = {
        {u"a.txt", u"first", u"2024-01-02", u"12 B", u"page 1"},
        {u"b.png", u"second", u"2024-02-03", u"3 KB", u"page 2"},
        {u"c.pdf", u"third", u"2024-03-04", u"1 MB", u"document"}};
    for (const auto& cells : kRows) {
      CReader_ListPanelRow* row = view->NewRow();
      row->SetName(cells[0]);
      row->SetCell1(cells[1]);
      row->SetCell2(cells[2]);
      row->SetCell3(cells[3]);
      row->SetCell4(cells[4]);
      row->Append();
    }
    view->SetCallbacksEnabled(1);
    views_.push_back({document, page_window, std::move(view)});
    return views_.back().view.get();
  }
  CReader_NavPanelView* FindPanelView(CPDF_Document* document, HWND page_window) override {
    for (auto& entry : views_)
      if (entry.document == document && entry.page_window == page_window) return entry.view.get();
    return nullptr;
  }
  void RemovePanelView(CPDF_Document* document, HWND page_window) override {
    std::erase_if(views_, [&](const Entry& entry) {
      return entry.document == document && entry.page_window == page_window;
    });
  }
  void ActivatePanelView(CPDF_Document*, HWND) override {}

 private:
  struct Callbacks : CReader_ListPanelCallbacks {
    void SelectionChanged(CReader_ListPanelRow*) override {}
    void RowActivated(CReader_ListPanelRow*) override {}
    void ItemChanged(CReader_ListPanelRow*) override {}
    void RowRemoved(CReader_ListPanelRow*) override {}
  };
  struct Entry {
    CPDF_Document* document;
    HWND page_window;
    std::unique_ptr<CReader_ListPanelView> view;
  };
  CReader_App* app_;
  Callbacks callbacks_;
  std::vector<Entry> views_;
};

CReader_App* g_app = nullptr;

int WriteThumbnailSelection(void*) {
  auto* document = g_app ? dynamic_cast<CReader_Document*>(g_app->GetActiveDocument()) : nullptr;
  CKL_DWordArray selection;
  if (!document || !document->GetThumbnailSelection(&selection)) {
    UiModules_AppendMarker("thumbselection: none");
    return 1;
  }
  std::vector<int32_t> pages;
  for (int32_t i = 0; i < selection.GetSize(); ++i)
    pages.push_back(static_cast<int32_t>(selection[i]));
  UiModules_AppendMarker(("thumbselection: " + Pages(pages)).c_str());
  return 1;
}

class PanelsModule : public CReader_Module {
 public:
  explicit PanelsModule(CReader_App* app) : app_(app) {
    g_app = app;
    app_->RegisterToolWithCommand(&a_);
    app_->RegisterToolWithCommand(&b_);
    app_->RegisterToolWithCommand(&list_);
    app_->SetPageOrganizer(&organizer_);
    UiModules_AddToolsItem(app_, "ThumbSelectionProbe", u"Thumbnail Selection",
                           WriteThumbnailSelection);
  }
  void Release() override {
    if (app_->GetPageOrganizer() == &organizer_) app_->SetPageOrganizer(nullptr);
    g_app = nullptr;
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("PanelsProbe"); }

 private:
  CReader_App* app_;
  TestPanel a_{"TestPanelA", u"Test A", u""};
  TestPanel b_{"TestPanelB", u"Test B", u"Test &B"};
  TestListPanel list_{app_};
  LoggingOrganizer organizer_;
};

CReader_Module* MakePanelsModule(HINSTANCE, CReader_App* app) { return new PanelsModule(app); }

}  // namespace panels_module

void UiModules_InstallPanelsModule() {
  Reader_AddTestModuleFactory(panels_module::MakePanelsModule);
}
