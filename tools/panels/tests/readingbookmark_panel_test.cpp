// The reading-bookmark module over a document of the object model: the
// panel's names and images, marking and unmarking a page through the text
// dialog, and the lists following the signed-in account on a reload.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/document/ireader_viewhost.h"
#include "app/objects/tests/pdf_test_util.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkpanel.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkstore.h"
#include "tools/panels/readingbookmarks/ctvbm_view.h"

namespace readingbookmark_panel_test {
namespace {

constexpr char kPdf[] =
    "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
    "2 0 obj\n<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>\nendobj\n"
    "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\nendobj\n"
    "4 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\nendobj\n"
    "5 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\nendobj\n"
    "trailer\n<< /Root 1 0 R >>\n%%EOF\n";

// The main frame as the module sees it: a signed-in account and the text
// dialog's armed answer.
class Frame : public IReader_FrameHost {
 public:
  int32_t IsSignedIn() override { return account.empty() ? 0 : 1; }
  void GetAccountNames(CKL_WideString& first, CKL_WideString& second) override {
    first = CKL_WideString::FromUTF8(account.c_str());
    second.Empty();
  }
  int32_t EditReadingBookmarkText(int32_t, CKL_WideString& text) override {
    ++asked;
    if (!answer_ok) return 0;
    text = answer_text;
    return 1;
  }
  std::string account;
  bool answer_ok = true;
  CKL_WideString answer_text;
  int asked = 0;
};

class NoViewHost : public IReader_ViewHost {
 public:
  void GoToPage(int32_t, CPDF_Array*) override {}
  IReader_PageWindow* GetPageWindow() override { return nullptr; }
  void NotifyFrame() override {}
  int32_t GoesToPageBeforeCentring() override { return 0; }
  HWND GetWindowHandle() override { return nullptr; }
};

class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return path; }
  uint32_t GetPermissions() override { return 0xFFFFFFFFu; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
  CKL_WideString path;
};

struct ModuleFixture {
  ModuleFixture() {
    plat::RegisterSystemControls();
    const char* data = std::getenv("XDG_DATA_HOME");
    had_data = data != nullptr;
    saved_data = data ? data : "";
    setenv("XDG_DATA_HOME", dir.Path("data").c_str(), 1);
    const std::string path = dir.Path("Novel.pdf");
    {
      std::ofstream out(path, std::ios::binary);
      out << kPdf;
    }
    owner.path = CKL_WideString::FromUTF8(path.c_str());
    app.SetFrameHost(&frame);
    Reader_SetApp(&app);
    parser = pdftest::Open(path);
    EXPECT_TRUE(parser);
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser ? parser->GetDocument() : nullptr);
    app.AddDocument(document.get());
    view = std::make_unique<CReader_DocView>(&view_host);
    document->AddView(view.get());
    document->SetCurrentView(view.get());
    app.SetActiveDocument(document.get());
    parent = ::CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 600,
                               nullptr, nullptr, nullptr, nullptr);
    module = Reader_CreateReadingBookmarkModule(nullptr, &app);
    panel = static_cast<CReader_ReadingBookmarkModule*>(module)->GetPanel();
  }
  ~ModuleFixture() {
    module->Release();
    ::DestroyWindow(parent);
    app.SetActiveDocument(nullptr);
    app.RemoveDocument(document.get());
    view.reset();
    document.reset();
    Reader_SetApp(nullptr);
    if (had_data)
      setenv("XDG_DATA_HOME", saved_data.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  CPDF_Document* Core() { return document->GetPDFDocument(); }
  CReader_ReadingBookmarkPanelView* OpenView() {
    auto* made =
        static_cast<CReader_ReadingBookmarkPanelView*>(panel->CreatePanelView(Core(), parent));
    panel->ActivatePanelView(Core(), parent);
    if (made) made->Refresh();
    return made;
  }
  std::string File(const std::string& account) const {
    std::ifstream in(dir.Path("data") + "/kelstreader/ebook/" + account + "/bookmark.xml",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  plat::test::UiSession ui;
  pdftest::TempDir dir;
  bool had_data = false;
  std::string saved_data;
  CReader_App app;
  Frame frame;
  Owner owner;
  std::unique_ptr<CPDF_Parser> parser;
  std::unique_ptr<CReader_Document> document;
  NoViewHost view_host;
  std::unique_ptr<CReader_DocView> view;
  HWND parent = nullptr;
  CReader_Module* module = nullptr;
  CReader_ReadingBookmarkPanel* panel = nullptr;
};

TEST(ReadingBookmarkPanel, NamesTextsImagesAndTheHiddenWindow) {
  ModuleFixture f;
  EXPECT_EQ(f.module->GetName(), CKL_ByteString("TVBookmark Panel"));
  EXPECT_EQ(f.app.FindToolByName("ShowHideTVBookmarks"), f.panel);
  EXPECT_EQ(f.panel->GetTitle(), CKL_WideString(u"书签"));
  EXPECT_EQ(f.panel->GetMenuText(), CKL_WideString(u"书签"));
  EXPECT_EQ(f.panel->GetTooltip(), CKL_WideString(u"使用书签跳至指定页面"));
  const struct {
    CKL_Bitmap* image;
    int width, height;
  } images[] = {{f.panel->GetLargeIcon(), 24, 24},
                {f.panel->GetSmallIcon(), 16, 16},
                {f.panel->GetMarkerImage(false), 38, 28},
                {f.panel->GetMarkerImage(true), 52, 28}};
  for (const auto& image : images) {
    ASSERT_NE(image.image, nullptr);
    EXPECT_EQ(image.image->GetWidth(), image.width);
    EXPECT_EQ(image.image->GetHeight(), image.height);
  }
  auto* made =
      static_cast<CReader_ReadingBookmarkPanelView*>(f.panel->CreatePanelView(f.Core(), f.parent));
  ASSERT_NE(made, nullptr);
  HWND window = made->GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::GetParent(window), f.parent);
  EXPECT_EQ(::GetDlgCtrlID(window), 1000);
  EXPECT_FALSE(::IsWindowVisible(window));
  EXPECT_EQ(f.panel->LookupPanelView(f.Core()), nullptr);
  f.panel->ActivatePanelView(f.Core(), f.parent);
  EXPECT_EQ(f.panel->LookupPanelView(f.Core()), made);
  EXPECT_EQ(made->Refresh(), 1);
  EXPECT_TRUE(::IsWindowVisible(window));
  f.panel->RemovePanelView(f.Core(), f.parent);
  EXPECT_EQ(f.panel->LookupPanelView(f.Core()), nullptr);
  EXPECT_EQ(f.panel->CountPanelViews(), 0);
  EXPECT_FALSE(::IsWindow(window));
}

TEST(ReadingBookmarkPanel, ToggleAsksForTheTextOnlyWhenMarking) {
  ModuleFixture f;
  CReader_ReadingBookmarkPanelView* view = f.OpenView();
  ASSERT_NE(view, nullptr);
  // Cancelled: nothing marked, nothing written.
  f.frame.answer_ok = false;
  view->ToggleReadingBookmark(2);
  EXPECT_EQ(f.frame.asked, 1);
  EXPECT_FALSE(view->HasReadingBookmark(2));
  EXPECT_EQ(f.File("LocalAccount"), "");
  // Confirmed: marked with the text, and the file holds it.
  f.frame.answer_ok = true;
  f.frame.answer_text = CKL_WideString(u"第三页");
  view->ToggleReadingBookmark(2);
  EXPECT_EQ(f.frame.asked, 2);
  EXPECT_TRUE(view->HasReadingBookmark(2));
  EXPECT_FALSE(view->HasReadingBookmark(1));
  const std::string file = f.File("LocalAccount");
  EXPECT_NE(file.find("LOCATION=\"2\""), std::string::npos) << file;
  EXPECT_NE(file.find("第三页"), std::string::npos) << file;
  // A marked page is unmarked without asking.
  view->ToggleReadingBookmark(2);
  EXPECT_EQ(f.frame.asked, 2);
  EXPECT_FALSE(view->HasReadingBookmark(2));
  EXPECT_NE(f.File("LocalAccount").find("IsEnable=\"0\""), std::string::npos);
  // An empty text is a text.
  f.frame.answer_text.Empty();
  view->ToggleReadingBookmark(0);
  EXPECT_TRUE(view->HasReadingBookmark(0));
}

TEST(ReadingBookmarkPanel, ReloadAllFollowsTheAccountAndDropsTheSelection) {
  ModuleFixture f;
  CReader_ReadingBookmarkPanelView* view = f.OpenView();
  ASSERT_NE(view, nullptr);
  f.frame.answer_text = CKL_WideString(u"local");
  view->ToggleReadingBookmark(1);
  ASSERT_TRUE(view->HasReadingBookmark(1));
  CTVBM_DataView* list = view->GetDataView();
  ASSERT_NE(list, nullptr);
  list->Select(list->GetStore()->Find(1));
  ASSERT_NE(list->GetSelected(), nullptr);

  f.frame.account = "alice";
  EXPECT_EQ(f.panel->GetCurrentObject(), 0);
  // The selected record went with the reload: deleting now deletes nothing.
  EXPECT_EQ(list->GetSelected(), nullptr);
  list->DeleteSelected();
  EXPECT_FALSE(view->HasReadingBookmark(1));
  f.frame.answer_text = CKL_WideString(u"alices");
  view->ToggleReadingBookmark(2);
  EXPECT_TRUE(view->HasReadingBookmark(2));
  EXPECT_NE(f.File("alice").find("alices"), std::string::npos);

  f.frame.account.clear();
  f.panel->ReloadAll();
  EXPECT_TRUE(view->HasReadingBookmark(1));
  EXPECT_FALSE(view->HasReadingBookmark(2));
  EXPECT_EQ(f.File("LocalAccount").find("alice"), std::string::npos);
}

}  // namespace
}  // namespace readingbookmark_panel_test
