// The "MediaAnnot" module over the application test fakes: the
// safe-reading check and its per-document record, the temporary files it
// deletes, the tools' menu and tab items with their pictures, the parts
// installed in start-up order, and the one module per application.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/creader_mediaparts.h"
#include "media/core/media_strings.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"

namespace media_module_test {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

// A document that keeps private data as the program's documents do.
class FakeDocument : public IReader_Document {
 public:
  ~FakeDocument() {
    for (auto& [key, entry] : data_)
      if (entry.second) entry.second(entry.first);
  }
  void SetPrivateData(void* key, void* data, FreeProc free) override { data_[key] = {data, free}; }
  void* GetPrivateData(void* key) override {
    auto it = data_.find(key);
    return it == data_.end() ? nullptr : it->second.first;
  }

 private:
  std::map<void*, std::pair<void*, FreeProc>> data_;
};

class SafeReadingHost : public app_test::FakeAppHost {
 public:
  int32_t IsSafeReadingMode() override { return safe_reading; }
  int32_t safe_reading = 1;
};

// The application with its UI manager; modules made here are released
// with it.
struct ModuleFixture : app_test::UiFixture {
  ModuleFixture() {
    app.SetAppHost(&safe_host);
    languages.Activate(0);
  }
  ~ModuleFixture() {
    app.ReleaseModulesAndPlugins();
    app.SetFrameHost(nullptr);
    for (CReader_MediaPartKind kind :
         {CReader_MediaPartKind::kListeners, CReader_MediaPartKind::kActionHandler,
          CReader_MediaPartKind::kAnnotHandlers, CReader_MediaPartKind::kPropertyPages,
          CReader_MediaPartKind::kImageTool, CReader_MediaPartKind::kMovieTool})
      Media_SetPartInstaller(kind, nullptr);
  }
  // Makes the modules of a table holding only the media module.
  CReader_MediaModule* Start() {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[19] = CReader_MediaModule::Create;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    return dynamic_cast<CReader_MediaModule*>(app.GetModuleByName("MediaAnnot"));
  }
  app_test::LanguageDir languages;
  SafeReadingHost safe_host;
};

TEST(MediaModule, SafeReadingWarnsOncePerDocumentUntilTicked) {
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  ModuleFixture f;
  CReader_MediaModule* module = f.Start();
  ASSERT_NE(module, nullptr);
  FakeDocument first;
  FakeDocument second;

  std::vector<std::u16string> texts;
  auto answer = [&](bool tick) {
    ui.OnModal({.class_name = u"#32770"}, [&texts, tick](plat::test::UiSession& s, HWND box) {
      char16_t text[512] = {};
      for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        GetWindowTextW(child, text, 512);
        texts.emplace_back(text);
      }
      if (tick) plat::test::CheckButton(0)(s, box);
      plat::test::PressButton(IDOK)(s, box);
    });
  };
  const std::u16string warning =
      static_cast<const char16_t*>(Media_LoadString(&f.app, kMediaStringSafeReading));
  const std::u16string check =
      static_cast<const char16_t*>(Media_LoadString(&f.app, kMediaStringSafeReadingCheck));

  // Not ticked: the next action warns again.
  answer(false);
  EXPECT_FALSE(module->CanPlayMedia(&first));
  EXPECT_NE(std::find(texts.begin(), texts.end(), warning), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), check), texts.end());
  EXPECT_EQ(module->GetSafeModeWarning(&first), 1);
  texts.clear();
  answer(true);
  EXPECT_FALSE(module->CanPlayMedia(&first));
  EXPECT_FALSE(texts.empty());
  EXPECT_EQ(module->GetSafeModeWarning(&first), 0);
  // Ticked: refused without a box.
  texts.clear();
  EXPECT_FALSE(module->CanPlayMedia(&first));
  EXPECT_TRUE(texts.empty());
  // Another document warns again.
  answer(true);
  EXPECT_FALSE(module->CanPlayMedia(&second));
  EXPECT_FALSE(texts.empty());

  // Safe reading off: allowed, and the record is not made.
  f.safe_host.safe_reading = 0;
  FakeDocument third;
  EXPECT_TRUE(module->CanPlayMedia(&third));
  EXPECT_EQ(third.GetPrivateData(module), nullptr);
  EXPECT_EQ(module->GetPlayChoice(&third), 0);
  EXPECT_EQ(module->GetSafeModeWarning(&third), 1);
  module->SetPlayChoice(&third, -1);
  EXPECT_EQ(module->GetPlayChoice(&third), -1);
  EXPECT_EQ(module->GetSafeModeWarning(&third), 1);

  module->SetLastError(CReader_MediaModule::kErrorNoPlayer);
  EXPECT_EQ(module->TakeLastError(), 2);
  EXPECT_EQ(module->TakeLastError(), 0);
}

TEST(MediaModule, RecordedTemporaryFilesAreDeletedWhenItEnds) {
  ModuleFixture f;
  CReader_MediaModule* module = f.Start();
  ASSERT_NE(module, nullptr);
  const fs::path dir = fs::temp_directory_path() / ("media_module_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::vector<fs::path> files = {dir / "00000000.wav", dir / "00000001.avi"};
  for (const fs::path& file : files) {
    std::ofstream(file) << "clip";
    module->AddTempFile(CKL_WideString::FromUTF8(file.string().c_str()));
  }
  // Listed twice, and one that is already gone.
  module->AddTempFile(CKL_WideString::FromUTF8(files[0].string().c_str()));
  module->AddTempFile(CKL_WideString::FromUTF8((dir / "gone.wav").string().c_str()));
  EXPECT_EQ(module->GetTempFiles().size(), 4u);
  f.app.ReleaseModulesAndPlugins();
  for (const fs::path& file : files) EXPECT_FALSE(fs::exists(file)) << file;
  fs::remove_all(dir);
}

// A tool whose enabled test the test sets.
class StandInTool : public app_test::RecordingTool {
 public:
  using app_test::RecordingTool::RecordingTool;
  int32_t KeepOnDocumentSwitch() override { return available; }
  int32_t available = 1;
};

// The Image and Movie Tools as the editing part installs them.
struct ToolPart : CReader_MediaPart {
  explicit ToolPart(const char* name) : tool(name) {}
  StandInTool tool;
};
StandInTool* g_image_tool = nullptr;
StandInTool* g_movie_tool = nullptr;
std::vector<std::string>* g_installed = nullptr;

template <CReader_MediaPartKind kKind>
std::unique_ptr<CReader_MediaPart> InstallPart(CReader_MediaModule& module, CReader_App* app,
                                               CReader_AnnotHandlerMgr*) {
  if (g_installed) g_installed->push_back(std::to_string(static_cast<int>(kKind)));
  if constexpr (kKind == CReader_MediaPartKind::kImageTool ||
                kKind == CReader_MediaPartKind::kMovieTool) {
    const bool image = kKind == CReader_MediaPartKind::kImageTool;
    auto part = std::make_unique<ToolPart>(image ? "Image Tool" : "Movie Tool");
    app->RegisterTool(&part->tool);
    (image ? g_image_tool : g_movie_tool) = &part->tool;
    if (image)
      Media_AddImageToolItems(module, &part->tool);
    else
      Media_AddMovieToolItems(module, &part->tool);
    return part;
  }
  return std::make_unique<CReader_MediaPart>();
}

// A frame host whose menu bar holds an "Edit" menu, in either layout.
class MenuHost : public app_test::FakeFrameHost {
 public:
  using app_test::FakeFrameHost::FakeFrameHost;
  CReader_MenuBar* GetMenuBar() override { return &bar; }
  int32_t IsTabbedToolbar() override { return tabbed; }
  CReader_MenuBar bar;
  int32_t tabbed = 0;
};

TEST(MediaModule, ToolItemsGoToTheEditMenuAndTabInBothLayouts) {
  for (int32_t tabbed : {0, 1}) {
    SCOPED_TRACE(tabbed ? "tabbed" : "classic");
    plat::test::UiSession session;
    ModuleFixture f;
    MenuHost host{&f.app};
    host.tabbed = tabbed;
    CReader_Menu* edit = f.ui().NewMenu();
    CReader_CommandDesc copy;
    copy.name = "Copy";
    edit->AddItem(f.ui().NewMenuItem(copy, nullptr, 1), -1, 1);
    CReader_CommandDesc title;
    title.name = "Edit";
    host.bar.AddItem(f.ui().NewMenuItem(title, edit, 1), -1, 1);
    f.app.SetFrameHost(&host);
    auto* frame = new KitFrameWnd;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 800, 400}));
    host.main_window = frame->m_hWnd;
    CReader_Toolbar* tab = f.ui().CreateToolbar("Edit", u"Edit", nullptr, 1);
    ASSERT_TRUE(tab && tab->Create(frame, 1));
    CKL_Bitmap picture;
    ASSERT_TRUE(picture.Create(16, 16, KL_DIB_Argb));
    // Sixteen buttons before the media ones, one after.
    for (int i = 0; i <= 16; ++i) {
      CReader_ToolButtonDesc desc;
      desc.name = ("B" + std::to_string(i)).c_str();
      desc.normal_icon = &picture;
      ASSERT_TRUE(tab->AddButton(&desc, -1));
    }
    std::vector<std::string> installed;
    g_installed = &installed;
    Media_SetPartInstaller(CReader_MediaPartKind::kMovieTool,
                           InstallPart<CReader_MediaPartKind::kMovieTool>);
    Media_SetPartInstaller(CReader_MediaPartKind::kImageTool,
                           InstallPart<CReader_MediaPartKind::kImageTool>);
    Media_SetPartInstaller(CReader_MediaPartKind::kPropertyPages,
                           InstallPart<CReader_MediaPartKind::kPropertyPages>);
    Media_SetPartInstaller(CReader_MediaPartKind::kListeners,
                           InstallPart<CReader_MediaPartKind::kListeners>);
    CReader_MediaModule* module = f.Start();
    g_installed = nullptr;
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(installed, (std::vector<std::string>{"0", "3", "4", "5"}));
    EXPECT_NE(module->GetPart(CReader_MediaPartKind::kPropertyPages), nullptr);
    EXPECT_EQ(module->GetPart(CReader_MediaPartKind::kAnnotHandlers), nullptr);

    // The menu: appended in order, with the 16-pixel picture in the
    // classic layout and the 32-pixel one in the tabbed layout.
    ASSERT_EQ(edit->GetItemCount(), 3);
    CReader_MenuItem* image = edit->GetItem(1);
    CReader_MenuItem* movie = edit->GetItem(2);
    EXPECT_EQ(image->GetName(), CKL_ByteString("Image"));
    EXPECT_EQ(movie->GetName(), CKL_ByteString("Movie"));
    EXPECT_EQ(Utf8(image->GetTitle()), "Image");
    EXPECT_EQ(Utf8(movie->GetTitle()), "Multimedia");
    EXPECT_EQ(Utf8(image->GetTooltip()),
              "Click and drag to draw a rectangle on the page, and then select an image to "
              "insert into the rectangle");
    const int size = tabbed ? 32 : 16;
    ASSERT_NE(image->GetBitmap(), nullptr);
    EXPECT_EQ(image->GetBitmap()->GetWidth(), size);
    ASSERT_NE(movie->GetBitmap(), nullptr);
    EXPECT_EQ(movie->GetBitmap()->GetHeight(), size);

    // The tab: the separator at 16, "Image" at 17, "Movie" at 18, only in
    // the tabbed layout.
    std::vector<std::string> buttons;
    for (int32_t i = 0; i < tab->GetButtonCount(); ++i)
      buttons.push_back(static_cast<const char*>(tab->GetButton(i)->GetName()));
    if (tabbed) {
      ASSERT_EQ(buttons.size(), 20u);
      EXPECT_TRUE(tab->GetButton(16)->IsSeparator());
      EXPECT_EQ(buttons[17], "Image");
      EXPECT_EQ(buttons[18], "Movie");
      EXPECT_EQ(buttons[19], "B16");
      EXPECT_EQ(Utf8(tab->GetButton(17)->GetLabel()), "Add Ima&ge");
      EXPECT_EQ(Utf8(tab->GetButton(18)->GetLabel()), "Add &Multimedia");
      EXPECT_EQ(Utf8(tab->GetButton(18)->GetTooltip()),
                "Marquee select a play area, and then specify a path to the multimedia file");
      // Menu pictures 32, tab pictures 16.
      EXPECT_EQ(module->GetImageCount(), 4u);
    } else {
      EXPECT_EQ(buttons.size(), 17u);
      // 24 and 16 for each menu item.
      EXPECT_EQ(module->GetImageCount(), 4u);
    }

    // The items follow their tool: enabled by its own test, marked while
    // current; executing makes it current at once.
    ASSERT_NE(g_image_tool, nullptr);
    g_image_tool->available = 0;
    EXPECT_EQ(image->ComputeEnabled(), 0);
    g_image_tool->available = 1;
    EXPECT_EQ(image->ComputeEnabled(), 1);
    EXPECT_EQ(image->ComputeMarked(), 0);
    host.posted.clear();
    image->Execute();
    EXPECT_EQ(f.app.GetCurrentTool(), g_image_tool);
    EXPECT_TRUE(host.posted.empty());
    EXPECT_EQ(image->ComputeMarked(), 1);
    EXPECT_EQ(movie->ComputeMarked(), 0);
    if (tabbed) {
      tab->GetButton(18)->RunExecuteProc();
      EXPECT_EQ(f.app.GetCurrentTool(), g_movie_tool);
      EXPECT_EQ(tab->GetButton(18)->ComputeMarked(), 1);
    }
    f.app.SetCurrentTool(nullptr, 0, 0);
    f.app.ReleaseModulesAndPlugins();
    g_image_tool = g_movie_tool = nullptr;
    frame->DestroyWindow();
  }
}

// Without the tools' part no separator is left alone on the tab, and
// without an "Edit" menu or tab the module still starts.
TEST(MediaModule, StartsWithoutPartsMenuOrTab) {
  ModuleFixture f;
  CReader_MediaModule* module = f.Start();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetImageCount(), 0u);
  StandInTool tool("Image Tool");
  Media_AddImageToolItems(*module, &tool);
  EXPECT_EQ(module->GetImageCount(), 0u);
  Media_AddImageToolItems(*module, nullptr);
}

// A module of the same name made after the table (uiprobe's stand-in)
// takes the name; the media parts still reach the table's module and no
// second one is made.
TEST(MediaModule, OneModulePerApplicationBehindAStandIn) {
  class StandIn : public CReader_Module {
   public:
    void Release() override { delete this; }
    CKL_ByteString GetName() override { return CKL_ByteString("MediaAnnot"); }
  };
  Reader_AddTestModuleFactory(
      [](HINSTANCE, CReader_App*) -> CReader_Module* { return new StandIn(); });
  ModuleFixture f;
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[19] = CReader_MediaModule::Create;
  f.app.SetModuleFactoryTable(table);
  f.app.InitModules();
  Reader_ClearTestModuleFactories();
  ASSERT_NE(dynamic_cast<StandIn*>(f.app.GetModuleByName("MediaAnnot")), nullptr);
  CReader_MediaModule* module = Reader_GetMediaModule(&f.app, nullptr);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Reader_GetMediaModule(&f.app, nullptr), module);
  EXPECT_EQ(Reader_GetMediaModule(nullptr, nullptr), nullptr);
  // The cache is the table module's.
  EXPECT_EQ(Media_IsPlayerAvailableCached(&f.app, u"MCI", true), 1);
  EXPECT_EQ(module->GetCachedAvailability(u"MCI"), 1);
  module->SetCachedAvailability(u"MCI", 0);
  EXPECT_EQ(Media_IsPlayerAvailableCached(&f.app, u"MCI", true), 0);
  EXPECT_EQ(Media_IsPlayerAvailableCached(&f.app, u"MCI", false), 1);
  EXPECT_EQ(Media_IsPlayerAvailableCached(&f.app, u"MCI", true), 1);
}

// Another application without a table module gets one of its own, made
// once; it ends with its Release.
TEST(MediaModule, MadeOnDemandOncePerApplication) {
  ModuleFixture f;
  CReader_MediaModule* module = Reader_GetMediaModule(&f.app, nullptr);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Reader_GetMediaModule(&f.app, nullptr), module);
  EXPECT_EQ(module->GetApp(), &f.app);
  EXPECT_EQ(module->GetPlayerCount(), 0);
  EXPECT_EQ(module->GetPlayerAt(0), nullptr);
  // A new script player is not filed until the provider appends it, and
  // one without a view opens nothing.
  CReader_MediaOpenParams params;
  CReader_MediaPlayer* player = module->NewPlayer(params);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(module->GetPlayerCount(), 0);
  player->Open();
  EXPECT_FALSE(player->IsOpen());
  EXPECT_EQ(player->GetDocument(), nullptr);
  delete player;
  module->Release();
  EXPECT_NE(Reader_GetMediaModule(&f.app, nullptr), nullptr);
  Reader_GetMediaModule(&f.app, nullptr)->Release();
}

}  // namespace
}  // namespace media_module_test
