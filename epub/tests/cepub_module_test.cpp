// The EPUB module without a window: its preferences, the book list, the
// module service's answers without a book and its panel registry, the zoom
// steps, the start page and progress texts, and what the module registers
// with the application and withdraws again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_session.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "epub/cepub_document.h"
#include "epub/module/cepub_bookopener.h"
#include "epub/module/cepub_docmanager.h"
#include "epub/module/cepub_filehandler.h"
#include "epub/module/cepub_module.h"
#include "epub/module/cepub_moduleservice.h"
#include "epub/module/cepub_preferences.h"
#include "epub/view/cepub_view.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/ui_session.h"

namespace {

class EpubModule : public ::testing::Test {
 protected:
  EpubModule() : program_(u"Pagory") { program_.SetRegistryKey(u"Tanvik"); }
  void SetUp() override {
    store()->DeleteSection(u"Preferences\\History\\Options");
    store()->DeleteSection(u"Preferences\\FullScreen");
  }
  CReader_SettingsStore* store() { return app_.GetSettingsStore(); }

  plat::test::UiSession ui_;
  FwApp program_;
  CReader_App app_;
};

TEST_F(EpubModule, PreferencesReadOnlyWhatIsStoredAndNotEmpty) {
  CEPUB_Preferences prefs(&app_);
  prefs.ReadHistory();
  prefs.ReadFullScreen();
  EXPECT_EQ(prefs.bLastSession, 0);
  EXPECT_EQ(prefs.bUseHistoryOpening, 0);
  EXPECT_EQ(prefs.clrFulScreenBackColor, 0u);
  EXPECT_EQ(prefs.bFulScreenSinglePageMode, 1);
  EXPECT_EQ(prefs.bFulScreenShowHandDown, 1);
  // Reading made no section.
  EXPECT_EQ(store()->CountValues(u"Preferences\\History\\Options"), 0);

  // A value written between two reads is seen by the second.
  store()->WriteString(u"Preferences\\History\\Options", u"bUseHistoryOpening", u"1");
  prefs.ReadHistory();
  EXPECT_EQ(prefs.bUseHistoryOpening, 1);
  EXPECT_EQ(prefs.bLastSession, 0);

  store()->WriteString(u"Preferences\\FullScreen", u"clrFulScreenBackColor", u"");
  store()->WriteString(u"Preferences\\FullScreen", u"bFulScreenShowHandDown", u"0");
  prefs.ReadFullScreen();
  EXPECT_EQ(prefs.clrFulScreenBackColor, 0u) << "an empty colour keeps the field";
  EXPECT_EQ(prefs.bFulScreenShowHandDown, 0);
  store()->WriteString(u"Preferences\\FullScreen", u"clrFulScreenBackColor", u"16711680");
  prefs.ReadFullScreen();
  EXPECT_EQ(prefs.clrFulScreenBackColor, 0xFF0000u);
  // The display values stay as they start.
  EXPECT_EQ(prefs.dbDefScale, 1.0);
  EXPECT_EQ(prefs.nShowMode, 1);
  EXPECT_EQ(prefs.nZoomToMode, 4);
}

TEST_F(EpubModule, ServiceWithoutABookAnswersItsBaseValues) {
  CEPUB_ModuleService service(&app_, nullptr);
  EXPECT_EQ(service.HasCurrentBook(), 0);
  EXPECT_EQ(service.GetPageMode(), -1);
  EXPECT_EQ(service.GetZoom(), 0.0);
  EXPECT_EQ(service.NextPage(), 0);
  EXPECT_EQ(service.EnterFullScreen(), 0);
  EXPECT_EQ(service.AtMinZoom(), 0);
  EXPECT_FALSE(service.IsBookOpen(u"/b/a.epub"));
  EXPECT_FALSE(service.RenderCover(u"", u"/tmp/c.jpg"));
  EXPECT_FALSE(service.RenderCover(u"/b/a.epub", u""));
  // No title in a file that is not there: the file name without extension.
  EXPECT_EQ(service.GetBookTitle(u"/no/such/My Book.txt"), u"My Book");
  EXPECT_EQ(service.GetBookTitle(u""), u"");

  CEPUB_DocManager books;
  service.SetBooks(&books);
  EXPECT_EQ(service.HasCurrentBook(), 0);
}

class FakePanel : public IEPUB_NavPanel {
 public:
  FakePanel(const char16_t* name, HWND frame, std::vector<std::string>* log)
      : name_(name), frame_(frame), log_(log) {}
  void Release() override {
    log_->push_back(static_cast<const char*>(name_.UTF8Encode()));
    delete this;
  }
  CKL_WideString GetName() override { return name_; }
  void Activate() override {}
  void Resize(int32_t, int32_t) override {}
  HWND GetFrameWindow() override { return frame_; }
  void Notify(int32_t) override {}
  void SetCurrentPage(int32_t) override {}

 private:
  CKL_WideString name_;
  HWND frame_;
  std::vector<std::string>* log_;
};

TEST_F(EpubModule, PanelsRegisterOncePerNameAndFrame) {
  std::vector<std::string> released;
  CEPUB_ModuleService service(&app_, nullptr);
  HWND one = reinterpret_cast<HWND>(1), two = reinterpret_cast<HWND>(2);
  auto* pages1 = new FakePanel(u"ShowHideEPUBThumbnails", one, &released);
  auto* pages2 = new FakePanel(u"ShowHideEPUBThumbnails", two, &released);
  auto* marks1 = new FakePanel(u"ShowHideEPUBBookmarks", one, &released);
  FakePanel again(u"ShowHideEPUBThumbnails", one, &released);
  EXPECT_EQ(service.RegisterPanel(pages1), 1);
  EXPECT_EQ(service.RegisterPanel(pages2), 1) << "the same name in another frame";
  EXPECT_EQ(service.RegisterPanel(marks1), 1);
  EXPECT_EQ(service.RegisterPanel(&again), 0);
  EXPECT_EQ(service.RegisterPanel(nullptr), 0);
  EXPECT_EQ(service.FindPanel(one, u"ShowHideEPUBThumbnails"), pages1);
  EXPECT_EQ(service.FindPanel(two, u"ShowHideEPUBThumbnails"), pages2);
  EXPECT_EQ(service.FindPanel(two, u"ShowHideEPUBBookmarks"), nullptr);
  EXPECT_EQ(service.FindPanel(one, u"showhideepubthumbnails"), nullptr) << "names are exact";
  service.UnregisterPanels(one);
  EXPECT_EQ(released,
            (std::vector<std::string>{"ShowHideEPUBThumbnails", "ShowHideEPUBBookmarks"}));
  EXPECT_EQ(service.FindPanel(one, u"ShowHideEPUBThumbnails"), nullptr);
  EXPECT_EQ(service.FindPanel(two, u"ShowHideEPUBThumbnails"), pages2);
  // The service releases what is left when it goes.
}

TEST(EpubView, ZoomStepsStopAtTheLimits) {
  const struct {
    double from, in, out;
  } cases[] = {{0.1, 0.125, 0.0833}, {0.0833, 0.125, 0.0833}, {0.05, 0.0833, 0.05},
               {1.0, 1.25, 0.75},    {1.1, 1.25, 1.0},        {64.0, 64.0, 32.0},
               {40.0, 64.0, 32.0},   {70.0, 70.0, 64.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_DOUBLE_EQ(CEPUB_View::NextZoomStep(c.from), c.in);
    EXPECT_DOUBLE_EQ(CEPUB_View::PreviousZoomStep(c.from), c.out);
  }
}

TEST(EpubOpener, StartPageAndProgressText) {
  const struct {
    int32_t count;
    double percent;
    int32_t page;
  } cases[] = {{10, 50, 4}, {10, 100, 9}, {10, 0, 0},   {10, -1, 0},
               {10, 10, 0}, {10, 20, 1},  {10, 500, 9}, {0, 50, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CEPUB_BookOpener::StartPage(c.count, c.percent), c.page)
        << c.count << " pages at " << c.percent << " %";
  EXPECT_EQ(CEPUB_BookOpener::ProgressText(7, 8), u"100.0000000000");
  EXPECT_EQ(CEPUB_BookOpener::ProgressText(0, 3), u"33.3333333333");
}

TEST(EpubBooks, PathsCompareWithoutCaseExceptWhenRemoved) {
  CEPUB_DocManager books;
  HWND tab1 = reinterpret_cast<HWND>(1), tab2 = reinterpret_cast<HWND>(2);
  auto first = std::make_unique<EPUB_BookRecord>();
  first->path = u"/b/a.epub";
  first->document = std::make_unique<CEPUB_Document>();
  CEPUB_Document* document = first->document.get();
  ASSERT_TRUE(books.Add(tab1, std::move(first)));
  auto second = std::make_unique<EPUB_BookRecord>();
  second->path = u"/B/A.EPUB";
  EXPECT_FALSE(books.Add(tab2, std::move(second)));
  EXPECT_EQ(books.GetCount(), 1);
  EXPECT_TRUE(books.IsOpen(u"/B/A.epub"));
  EXPECT_EQ(books.FindByTab(tab1), books.FindByPath(u"/b/A.epub"));
  EXPECT_EQ(books.FindByDocument(document), books.FindByTab(tab1));
  books.SetCurrent(document);
  EXPECT_EQ(books.GetCurrentRecord(), books.FindByTab(tab1));
  books.RemoveByPath(u"/B/A.EPUB");
  EXPECT_EQ(books.GetCount(), 1) << "removal compares exactly";
  books.RemoveByPath(u"/b/a.epub");
  EXPECT_EQ(books.GetCount(), 0);
  EXPECT_EQ(books.GetCurrent(), nullptr);
}

TEST_F(EpubModule, ModuleRegistersItsHandlerAndServiceAndWithdrawsThem) {
  auto* module = static_cast<CEPUB_Module*>(CEPUB_Module::Create(nullptr, &app_));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetName(), CKL_ByteString("EPUB Document"));
  EXPECT_EQ(app_.GetEPUBModule(), module->GetService());
  EXPECT_EQ(EPUB_GetModuleService(&app_), module->GetService());
  EXPECT_EQ(EPUB_GetPreferences(), module->GetPreferences());
  ASSERT_EQ(app_.GetFileTypeHandlerCount(), 1);
  const auto entries = app_.GetFileTypeEntries(0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(std::string(static_cast<const char*>(*entries[0])), "ePub Files(*.epub)|*.epub");
  EXPECT_EQ(std::string(static_cast<const char*>(*entries[1])), "TXT Files(*.txt)|*.txt");
  EXPECT_EQ(app_.CanOpenWithHandler(u"/b/A.EPUB"), 1);
  EXPECT_EQ(app_.CanOpenWithHandler(u"/b/a.txt"), 1);
  EXPECT_EQ(app_.CanOpenWithHandler(u"/b/a.pdf"), 0);
  // The filter titles and the pictures come from the module's pack.
  CEPUB_FileHandler* handler = static_cast<CEPUB_FileHandler*>(app_.GetFileTypeHandler(0));
  EXPECT_EQ(handler->GetFilterText(const_cast<CKL_ByteString*>(entries[0])),
            u"ePub Files(*.epub)|*.epub||");
  EXPECT_EQ(handler->GetFilterText(const_cast<CKL_ByteString*>(entries[1])),
            u"TXT Files(*.txt)|*.txt||");
  for (uint32_t id : CEPUB_Module::kIconIds) {
    const CKL_DIBSource* icon = module->GetIcon(id);
    ASSERT_NE(icon, nullptr) << id;
    EXPECT_EQ(icon->GetWidth(), 16) << id;
    EXPECT_EQ(icon->GetHeight(), 16) << id;
  }
  EXPECT_EQ(module->GetIcon(28601), nullptr);
  // The shell registers no file type for the module's own formats.
  EXPECT_TRUE(app_.GetFileTypeFilters().empty());
  // Without the e-book engine nothing opens; the application goes on.
  EXPECT_EQ(app_.OpenWithHandler(u"/b/a.epub"), 0);
  CReader_SessionEntry entry;
  entry.path = u"/b/a.epub";
  EXPECT_EQ(app_.FireQueryReopenFile(&entry), 0);
  module->Release();
  EXPECT_EQ(app_.GetEPUBModule(), nullptr);
  EXPECT_EQ(EPUB_GetPreferences(), nullptr);
  EXPECT_EQ(app_.GetFileTypeHandlerCount(), 0);
  EXPECT_EQ(app_.CanOpenWithHandler(u"/b/a.epub"), 0);
}

}  // namespace
