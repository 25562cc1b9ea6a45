// Toolbars and tool buttons: creation and lookup through the UI manager,
// the name rule with its "Favorite" exception, icons by mode, shared client
// data, and a button's command routed to its procedure and handler.
#include <png.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/chrome/creader_toolbarhost.h"
#include "app/core/images/reader_images.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/image_list.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_workspace.h"
#include "platform/kit/testing/kit_testing.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/ui_session.h"

namespace ui_toolbars_test {

namespace {

using app_test::Log;
using app_test::Trace;
using app_test::UiFixture;
using Tags = std::vector<std::string>;

using LargeIconHost = app_test::TabbedFrameHost;

struct ToolbarFixture : UiFixture {
  ToolbarFixture() {
    app.SetFrameHost(&host);
    EXPECT_TRUE(normal.Create(24, 24, KL_DIB_Argb));
    EXPECT_TRUE(small.Create(16, 16, KL_DIB_Argb));
    EXPECT_TRUE(large.Create(32, 32, KL_DIB_Argb));
  }
  CReader_ToolButtonDesc Desc(const char* name, bool with_normal = true) {
    CReader_ToolButtonDesc desc;
    desc.name = CKL_ByteString(name);
    desc.normal_icon = with_normal ? &normal : nullptr;
    desc.small_icon = &small;
    return desc;
  }
  LargeIconHost host{&app};
  CKL_Bitmap normal, small, large;
};

class RecordingHandler : public CReader_ToolbarHandler {
 public:
  void OnAttach(CReader_Toolbar* toolbar) override {
    Log(std::string("attach ") + static_cast<const char*>(toolbar->GetName()));
  }
  int32_t OnClick(int32_t button_id) override {
    Log("click " + std::to_string(button_id));
    return 9;
  }
};

TEST(ReaderToolbars, CreatedWithIdsFrom45051AndFoundIgnoringCase) {
  ToolbarFixture f;
  RecordingHandler handler;
  CReader_Toolbar* basic =
      f.ui().CreateToolbar(CKL_ByteString("Basic"), CKL_WideString(u"Basic tools"), &handler, 1);
  ASSERT_NE(basic, nullptr);
  EXPECT_EQ(Trace(), (Tags{"attach Basic"}));
  EXPECT_EQ(basic->GetCommandId(), 45051);
  EXPECT_EQ(f.ui().CreateToolbar(CKL_ByteString("Basic"), CKL_WideString(), nullptr, 1), nullptr);
  CReader_Toolbar* lower =
      f.ui().CreateToolbar(CKL_ByteString("basic"), CKL_WideString(), nullptr, 1);
  ASSERT_NE(lower, nullptr);  // only an exact duplicate is refused
  EXPECT_EQ(lower->GetCommandId(), 45052);
  EXPECT_EQ(f.ui().FindToolbar(CKL_ByteString("BASIC"), nullptr), basic);
  EXPECT_EQ(f.ui().FindToolbarIdByName(CKL_ByteString("basic")), 45052);
  EXPECT_EQ(f.ui().FindToolbarById(45052), lower);
  EXPECT_EQ(f.ui().GetToolbarHandlerByName(CKL_ByteString("basic")), &handler);
  EXPECT_EQ(f.ui().FindToolbar(CKL_ByteString("Other"), nullptr), nullptr);
  EXPECT_EQ(basic->GetTitle(), CKL_WideString(u"Basic tools"));
  EXPECT_EQ(lower->GetDisplayTitle(), CKL_WideString());
  lower->SetDisplayTitle(CKL_WideString(u"Shown"));
  EXPECT_EQ(lower->GetDisplayTitle(), CKL_WideString(u"Shown"));
}

TEST(ReaderToolbars, ButtonNamesAreUniqueAcrossToolbarsExceptOnFavorite) {
  ToolbarFixture f;
  CReader_Toolbar* a = f.ui().CreateToolbar(CKL_ByteString("A"), CKL_WideString(), nullptr, 1);
  CReader_Toolbar* b = f.ui().CreateToolbar(CKL_ByteString("B"), CKL_WideString(), nullptr, 1);
  CReader_Toolbar* favorite =
      f.ui().CreateToolbar(CKL_ByteString("Favorite"), CKL_WideString(), nullptr, 1);
  CReader_ToolButtonDesc desc = f.Desc("Stamp");
  CReader_ToolButton* first = a->AddButton(&desc, -1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetCommandId(), 46000);
  EXPECT_EQ(first->GetButtonId(), 46000);
  EXPECT_EQ(a->AddButton(&desc, -1), nullptr);
  EXPECT_EQ(b->AddButton(&desc, -1), nullptr);
  CReader_ToolButton* copy = favorite->AddButton(&desc, -1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(f.ui().GetToolButtonCount(), 2);
  EXPECT_EQ(f.ui().FindButtonOutsideFavorite(copy->GetCommandId()), nullptr);
  EXPECT_EQ(f.ui().FindButtonByCommand(46000), first);

  // A separator takes no id and needs no icon; an index inserts.
  CReader_ToolButtonDesc separator;
  separator.separator = 1;
  CReader_ToolButton* bar = a->AddButton(&separator, 0);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetCommandId(), 0);
  EXPECT_EQ(a->GetButton(0), bar);
  EXPECT_EQ(a->IndexOfButtonByName(CKL_ByteString("Stamp")), 1);
  EXPECT_EQ(a->AddButton(nullptr, -1), nullptr);
}

TEST(ReaderToolbars, TheIconTheModeNeedsMustBeGiven) {
  ToolbarFixture f;
  CReader_Toolbar* t = f.ui().CreateToolbar(CKL_ByteString("T"), CKL_WideString(), nullptr, 1);
  CReader_ToolButtonDesc no_normal = f.Desc("Large only", false);
  no_normal.large_icon = &f.large;
  EXPECT_EQ(t->AddButton(&no_normal, -1), nullptr);
  EXPECT_EQ(f.ui().GetToolButtonCount(), 0);
  f.host.large = 1;
  EXPECT_NE(t->AddButton(&no_normal, -1), nullptr);
  no_normal.large_icon = nullptr;
  no_normal.name = CKL_ByteString("Nothing");
  EXPECT_EQ(t->AddButton(&no_normal, -1), nullptr);
  EXPECT_EQ(Reader_AllocCommandId(), 46001);  // a refused button takes no id
}

// A package of one lasting PNG entry, a 32 x 32 picture of stripes with a
// clear corner, for a bar whose list holds 24 x 24 images.
class OnePicturePackage : public IReader_ImagePackage {
 public:
  OnePicturePackage() {
    std::vector<uint32_t> rgba(32 * 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        rgba[static_cast<size_t>(y) * 32 + x] =
            x > 24 && y > 24 ? 0 : 0xFF000000u | (x * 8) << 16 | (y * 8) << 8 | ((x + y) % 3) * 120;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 32;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    bytes_.resize(size);
    EXPECT_TRUE(
        png_image_write_to_memory(&image, bytes_.data(), &size, 0, rgba.data(), 0, nullptr));
  }
  void* FindEntry(KL_UINT32 id, KL_UINT32) override { return id == 1 ? &bytes_ : nullptr; }
  KL_UINT32 GetEntrySize(void*) override { return static_cast<KL_UINT32>(bytes_.size()); }
  const void* LoadEntry(void*) override { return bytes_.data(); }
  void FreeEntry(void*) override {}
  bool HasLastingEntries() override { return true; }

 private:
  std::vector<uint8_t> bytes_;
};

// A package whose bytes last as long as the program, as decoded pictures
// are kept by the address of their lasting bytes: each call makes a new
// one, and all stay reachable until the end.
OnePicturePackage& LastingPackage() {
  static std::deque<OnePicturePackage> packages;
  return packages.emplace_back();
}

// An icon's colour pixels, top row first.
std::vector<uint32_t> IconPixels(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return {};
  BITMAP bm{};
  GetObjectW(info.hbmColor, sizeof bm, &bm);
  std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{
      sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &bi,
            DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
  return pixels;
}

// A package picture of another size than the bar's list waits, like one of
// the list's size, until the list first draws it, and then holds exactly
// the pixels of a plain bitmap scaled when its button was added.
TEST(ReaderToolbars, APackagePictureOfAnotherSizeIsScaledWhenTheListFirstDrawsIt) {
  ToolbarFixture f;
  CReader_Toolbar* t = f.ui().CreateToolbar(CKL_ByteString("T"), CKL_WideString(), nullptr, 1);
  OnePicturePackage& package = LastingPackage();
  std::unique_ptr<CKL_DIBSource> picture = Reader_LoadPngPackageWhenUsed(&package, 1);
  auto* png = dynamic_cast<CReader_PngPicture*>(picture.get());
  ASSERT_NE(png, nullptr);
  ASSERT_EQ(picture->GetWidth(), 32);
  CReader_ToolButtonDesc later = f.Desc("Later");
  later.normal_icon = picture.get();
  CReader_ToolButton* waiting = t->AddButton(&later, -1);
  ASSERT_NE(waiting, nullptr);
  EXPECT_GE(waiting->GetImageIndex(), 0);
  EXPECT_FALSE(png->IsDecoded());

  // The same pixels as a plain bitmap, which is scaled now.
  std::unique_ptr<CKL_Bitmap> plain = picture->Clone();
  ASSERT_NE(plain, nullptr);
  CReader_ToolButtonDesc now = f.Desc("Now");
  now.normal_icon = plain.get();
  CReader_ToolButton* scaled = t->AddButton(&now, -1);
  ASSERT_NE(scaled, nullptr);

  KitToolbarImages& list = KitToolbarImages::Toolbar24();
  const std::vector<uint32_t> drawn =
      IconPixels(list.GetIcon(waiting->GetImageIndex(), ILD_NORMAL));
  EXPECT_TRUE(png->IsDecoded());
  ASSERT_EQ(drawn.size(), 24u * 24u);
  EXPECT_EQ(drawn, IconPixels(list.GetIcon(scaled->GetImageIndex(), ILD_NORMAL)));
  // Not a blank: the stripes and the clear corner are there.
  EXPECT_NE(drawn[0], drawn[23]);
  EXPECT_EQ(drawn[24 * 24 - 1] >> 24, 0u);
}

// Ids of removed buttons and of a destroyed toolbar's buttons are free
// again, so starting and ending toolbars many times in one process never
// runs the dynamic range out (past it every button would get the same id).
TEST(ReaderToolbars, ButtonsGiveTheirIdsBackWhenRemovedOrWithTheirToolbar) {
  ToolbarFixture f;
  CReader_Toolbar* t = f.ui().CreateToolbar(CKL_ByteString("T"), CKL_WideString(), nullptr, 1);
  CReader_Toolbar* keep =
      f.ui().CreateToolbar(CKL_ByteString("Keep"), CKL_WideString(), nullptr, 1);
  CReader_ToolButtonDesc a = f.Desc("A"), b = f.Desc("B"), c = f.Desc("C"), k = f.Desc("K");
  ASSERT_NE(t->AddButton(&a, -1), nullptr);
  ASSERT_NE(keep->AddButton(&k, -1), nullptr);
  ASSERT_NE(t->AddButton(&b, -1), nullptr);
  ASSERT_NE(t->AddButton(&c, -1), nullptr);
  EXPECT_EQ(Reader_FindFreeCommandId(), 46004);
  t->RemoveButtonAt(1);  // B, 46002
  EXPECT_EQ(Reader_FindFreeCommandId(), 46002);
  f.ui().DestroyToolbar(t);
  EXPECT_EQ(Reader_FindFreeCommandId(), 46000);
  EXPECT_EQ(Reader_AllocCommandId(), 46000);
  EXPECT_EQ(Reader_AllocCommandId(), 46002);  // 46001 is still Keep's K
  for (int round = 0; round < 4000; ++round) {
    CReader_Toolbar* again =
        f.ui().CreateToolbar(CKL_ByteString("Again"), CKL_WideString(), nullptr, 1);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->AddButton(&a, -1), nullptr);
    f.ui().DestroyToolbar(again);
  }
  EXPECT_EQ(Reader_FindFreeCommandId(), 46003);
}

int ButtonExecute(void* data) {
  Log(std::string("execute ") + static_cast<const char*>(data));
  return 1;
}
int MenuExecute(void*) {
  Log("menu item");
  return 4;
}
void ButtonRelease(void* data) { Log(std::string("release ") + static_cast<const char*>(data)); }

TEST(ReaderToolbars, AButtonsCommandRunsItsProcedureThenTheHandler) {
  ToolbarFixture f;
  RecordingHandler handler;
  CReader_Toolbar* t = f.ui().CreateToolbar(CKL_ByteString("T"), CKL_WideString(), &handler, 1);
  CReader_ToolbarHandler* none = nullptr;
  CReader_Toolbar* plain = f.ui().CreateToolbar(CKL_ByteString("P"), CKL_WideString(), none, 1);
  CReader_ToolButtonDesc desc = f.Desc("Go");
  CReader_ToolButton* button = t->AddButton(&desc, -1);
  button->SetExecuteProc(ButtonExecute);
  button->SetClientData(const_cast<char*>("go"), nullptr);
  desc.name = CKL_ByteString("Plain");
  CReader_ToolButton* plain_button = plain->AddButton(&desc, -1);
  Trace().clear();

  int result = 0;
  EXPECT_TRUE(Reader_ExecuteDynamicCommand(button->GetCommandId(), &result));
  EXPECT_EQ(result, 9);
  EXPECT_TRUE(Reader_ExecuteDynamicCommand(plain_button->GetCommandId(), &result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Trace(), (Tags{"execute go", "click 46000"}));

  // A visible menu item of the same id goes first.
  Trace().clear();
  auto* item = new CReader_MenuItem;
  item->SetCommandId(button->GetCommandId());
  item->SetExecuteProc(MenuExecute);
  f.ui().AddMenuItemToList(item);
  EXPECT_TRUE(Reader_ExecuteDynamicCommand(46000, &result));
  EXPECT_EQ(result, 4);
  item->SetVisible(0);
  EXPECT_TRUE(Reader_ExecuteDynamicCommand(46000, &result));
  EXPECT_EQ(Trace(), (Tags{"menu item", "execute go", "click 46000"}));
  delete item;
}

TEST(ReaderToolbars, ButtonOverridesComeBeforeMenuItemOverrides) {
  ToolbarFixture f;
  CReader_Toolbar* t = f.ui().CreateToolbar(CKL_ByteString("T"), CKL_WideString(), nullptr, 1);
  auto* button = new CReader_ToolButton;
  button->SetCommandId(57601);
  button->SetResourceId(1);
  t->InsertButton(button, -1);
  button->SetComputeEnabledProc([](void*) { return 1; });
  auto* item = new CReader_MenuItem;
  item->SetCommandId(57601);
  item->SetFromFrameMenu(1);
  item->SetComputeEnabledProc([](void*) { return 0; });

  FwCmdUI state;
  state.m_nID = 57601;
  struct : FwCmdUI {
    void Enable(BOOL on) override { enabled = on; }
    int enabled = -1;
  } recorded;
  recorded.m_nID = 57601;
  EXPECT_TRUE(Reader_UpdateEnableOverride(&recorded));
  EXPECT_EQ(recorded.enabled, 1);
  button->SetComputeEnabledProc(nullptr);
  EXPECT_TRUE(Reader_UpdateEnableOverride(&recorded));
  EXPECT_EQ(recorded.enabled, 0);
  delete item;
  EXPECT_FALSE(Reader_UpdateEnableOverride(&recorded));
}

TEST(ReaderToolbars, CopiesShareTheClientDataAndReleaseItOnce) {
  ToolbarFixture f;
  auto original = std::make_unique<CReader_ToolButton>();
  original->SetCommandId(46020);
  original->SetButtonId(7);
  original->SetName(CKL_ByteString("Shared"));
  original->SetResourceId(1);
  original->SetClientData(const_cast<char*>("shared"), ButtonRelease);
  auto copy1 = std::make_unique<CReader_ToolButton>();
  auto copy2 = std::make_unique<CReader_ToolButton>();
  copy1->CopyFrom(*original);
  copy2->CopyFrom(*copy1);
  EXPECT_EQ(copy1->GetButtonId(), 46020);  // the command id, for handler calls
  EXPECT_EQ(copy1->GetName(), CKL_ByteString("Shared"));
  EXPECT_EQ(copy1->IsResourceId(), 0);
  EXPECT_EQ(copy2->GetClientData(), original->GetClientData());
  original.reset();
  copy1.reset();
  EXPECT_TRUE(Trace().empty());
  copy2.reset();
  EXPECT_EQ(Trace(), (Tags{"release shared"}));
}

TEST(ReaderToolbars, NewClientDataReleasesTheOldWhereNoCopyHoldsIt) {
  ToolbarFixture f;
  auto button = std::make_unique<CReader_ToolButton>();
  button->SetClientData(const_cast<char*>("first"), ButtonRelease);
  button->SetClientData(const_cast<char*>("first"), ButtonRelease);
  EXPECT_TRUE(Trace().empty());
  button->SetClientData(const_cast<char*>("second"), ButtonRelease);
  EXPECT_EQ(Trace(), (Tags{"release first"}));
  auto copy = std::make_unique<CReader_ToolButton>();
  copy->CopyFrom(*button);
  button->SetClientData(const_cast<char*>("third"), ButtonRelease);
  EXPECT_EQ(Trace(), (Tags{"release first"}));
  EXPECT_EQ(std::string(static_cast<const char*>(copy->GetClientData())), "second");
  copy.reset();
  button.reset();
  EXPECT_EQ(Trace(), (Tags{"release first", "release second", "release third"}));
}

TEST(ReaderToolbars, EnablingAndHidingFindTheButton) {
  ToolbarFixture f;
  CReader_Toolbar* t = f.ui().CreateToolbar(CKL_ByteString("T"), CKL_WideString(), nullptr, 1);
  CReader_ToolButtonDesc desc = f.Desc("Zoom");
  CReader_ToolButton* button = t->AddButton(&desc, -1);
  EXPECT_FALSE(t->EnableButtonByName(CKL_ByteString("None"), 0));
  EXPECT_TRUE(t->EnableButtonByName(CKL_ByteString("Zoom"), 0));
  EXPECT_TRUE(t->EnableButtonByName(CKL_ByteString("Zoom"), 0));
  EXPECT_EQ(button->IsButtonEnabled(), 0);
  EXPECT_TRUE(t->EnableButtonById(button->GetButtonId(), 1));
  EXPECT_EQ(button->IsButtonEnabled(), 1);
  EXPECT_TRUE(t->HideButtonById(button->GetButtonId(), 1));
  EXPECT_EQ(button->IsButtonVisible(), 0);
  EXPECT_TRUE(t->SetButtonHiddenById(button->GetButtonId(), 0));
  EXPECT_EQ(button->IsButtonVisible(), 1);
  EXPECT_FALSE(t->HideButtonById(12345, 1));

  t->RemoveButton(button);
  EXPECT_EQ(t->GetButtonCount(), 0);
  EXPECT_EQ(f.ui().GetToolButtonCount(), 0);
  f.ui().DestroyToolbar(t);
  EXPECT_EQ(f.ui().GetToolbarCount(), 0);
}

}  // namespace

namespace {

TEST(ReaderToolbars, HiddenButtonsAreWrittenAndHiddenAgainInTheNextSession) {
  plat::test::UiSession ui;
  std::u16string key;
  {
    ToolbarFixture f;
    CReader_Toolbar* t =
        f.ui().CreateToolbar(CKL_ByteString("Shapes"), CKL_WideString(), nullptr, 1);
    for (const char* name : {"Line", "Arrow", "Oval"}) {
      CReader_ToolButtonDesc desc = f.Desc(name);
      t->AddButton(&desc, -1);
    }
    t->HideButtonByName(CKL_ByteString("Arrow"), 1);
    t->SaveHiddenButtons();
    const std::string hive = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
    EXPECT_NE(hive.find("Toolbars\\ToolBarButtons\\Shapes"), std::string::npos) << hive;
    EXPECT_NE(hive.find("Arrow"), std::string::npos) << hive;
    EXPECT_EQ(hive.find("Line"), std::string::npos) << hive;
    EXPECT_EQ(hive.find("Oval"), std::string::npos) << hive;
    key = KitGetRegSectionPath(u"Windows\\", nullptr) + u"Toolbars\\ToolBarButtons\\Shapes";
  }
  // A hand-edited value of another type hides its button as well.
  {
    KitRegistry registry(false);
    ASSERT_TRUE(registry.Open(key.c_str()));
    registry.Write(u"Oval", u"anything");
  }
  ToolbarFixture f;
  CReader_Toolbar* t = f.ui().CreateToolbar(CKL_ByteString("Shapes"), CKL_WideString(), nullptr, 1);
  for (const char* name : {"Line", "Arrow", "Oval"}) {
    CReader_ToolButtonDesc desc = f.Desc(name);
    t->AddButton(&desc, -1);
  }
  t->ApplyHiddenButtons();
  EXPECT_EQ(t->FindButtonByName(CKL_ByteString("Line"))->IsButtonVisible(), 1);
  EXPECT_EQ(t->FindButtonByName(CKL_ByteString("Arrow"))->IsButtonVisible(), 0);
  EXPECT_EQ(t->FindButtonByName(CKL_ByteString("Oval"))->IsButtonVisible(), 0);

  // With the kit off the registry nothing is written.
  KitWorkspace workspace;
  workspace.SetUseRegistry(false);
  CReader_ToolButton* line = t->FindButtonByName(CKL_ByteString("Line"));
  line->SetButtonVisible(0);
  EXPECT_FALSE(line->SaveVisibility(CKL_WideString()));
  t->SaveHiddenButtons();
  EXPECT_EQ(ui.Settings().Dump(plat::SettingsRoot::kCurrentUser).find("Line"), std::string::npos);
}

}  // namespace

namespace {

using app_test::RoutingFrame;

TEST(ReaderToolbars, ClickingTheKitButtonRunsTheProcedureThenTheHandler) {
  plat::test::UiSession ui;
  ToolbarFixture f;
  auto* frame = new RoutingFrame(/*log_result=*/true);
  ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{0, 0, 600, 300}));
  ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
  f.host.main_window = frame->m_hWnd;

  RecordingHandler handler;
  CReader_Toolbar* t =
      f.ui().CreateToolbar(CKL_ByteString("Module"), CKL_WideString(u"Module"), &handler, 1);
  EXPECT_FALSE(t->Create(nullptr, 1));
  ASSERT_TRUE(t->Create(frame, 1));
  KitToolbar* bar = t->GetHost()->GetWindow();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetDlgCtrlID(), 59597 - 1);  // one toolbar made before
  EXPECT_EQ(bar->GetButtonSize().cx, 32);
  f.ui().DockToolbar(t);

  CReader_ToolButtonDesc desc = f.Desc("Run");
  CReader_ToolButton* button = t->AddButton(&desc, -1);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->GetKitButton(), nullptr);
  EXPECT_EQ(button->GetKitButton()->m_nID, 46000u);
  button->SetExecuteProc(ButtonExecute);
  button->SetClientData(const_cast<char*>("run"), nullptr);
  button->SetLabel(CKL_WideString(u"Run"));
  EXPECT_EQ(button->GetKitButton()->m_strText, u"Run");
  bar->AdjustLayout();
  frame->RecalcLayout();
  ui.RunUntilIdle();
  Trace().clear();

  const RECT& r = button->GetKitButton()->m_rect;
  EXPECT_FALSE(IsRectEmpty(&r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom
                                << " count " << bar->GetCount();
  ASSERT_TRUE(plat::test::ClickKitButton(ui, frame, 46000));
  ui.RunUntilIdle();
  EXPECT_EQ(Trace(), (Tags{"execute run", "click 46000", "routed 46000 -> 9"}));

  // Hidden and disabled states reach the kit button.
  t->EnableButtonById(46000, 0);
  EXPECT_TRUE(button->GetKitButton()->IsDisabled());
  t->EnableButtonById(46000, 1);
  EXPECT_FALSE(button->GetKitButton()->IsDisabled());
  t->HideButtonById(46000, 1);
  EXPECT_FALSE(button->GetKitButton()->m_bVisible);
  ui.RunUntilIdle();
  EXPECT_FALSE(plat::test::ClickKitButton(ui, frame, 46000));

  f.ui().DestroyToolbar(t);
  frame->DestroyWindow();
  ui.RunUntilIdle();
  KitToolbarImages::ReleaseShared();
}

// Before the frame is on screen, the package pictures of the buttons its
// first paint will show (shown buttons on bars set to show) go to the
// picture thread, each once, and their first draw takes the rows made
// there; hidden buttons, hidden bars and other pictures give it nothing.
TEST(ReaderToolbars, TheShownButtonsPackagePicturesAreDecodedAheadOfTheFirstPaint) {
  plat::test::UiSession ui;
  Reader_ReleaseCodecModules();
  OnePicturePackage* packages[] = {&LastingPackage(), &LastingPackage(), &LastingPackage(),
                                   &LastingPackage()};
  ToolbarFixture f;
  auto* frame = new RoutingFrame();
  ASSERT_TRUE(
      frame->Create(FwDefaultWindowClass(), u"Main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 600, 300}));
  ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
  f.host.main_window = frame->m_hWnd;
  CReader_Toolbar* shown =
      f.ui().CreateToolbar(CKL_ByteString("Shown"), CKL_WideString(u"Shown"), nullptr, 1);
  CReader_Toolbar* hidden =
      f.ui().CreateToolbar(CKL_ByteString("Hidden"), CKL_WideString(u"Hidden"), nullptr, 1);
  ASSERT_TRUE(shown->Create(frame, 1));
  ASSERT_TRUE(hidden->Create(frame, 1));
  f.ui().DockToolbar(shown);
  f.ui().DockToolbar(hidden);
  shown->Show(1, 0);
  hidden->Show(0, 0);
  ASSERT_FALSE(IsWindowVisible(frame->m_hWnd));

  std::vector<std::unique_ptr<CKL_DIBSource>> pictures;
  for (OnePicturePackage* package : packages)
    pictures.push_back(Reader_LoadPngPackageWhenUsed(package, 1));
  auto png = [&](size_t i) { return dynamic_cast<const CReader_PngPicture*>(pictures[i].get()); };
  for (size_t i = 0; i < pictures.size(); ++i) ASSERT_NE(png(i), nullptr) << i;
  auto add = [&](CReader_Toolbar* toolbar, const char* name, CKL_DIBSource* face) {
    CReader_ToolButtonDesc desc = f.Desc(name);
    desc.normal_icon = face;
    CReader_ToolButton* button = toolbar->AddButton(&desc, -1);
    EXPECT_NE(button, nullptr) << name;
    return button;
  };
  CReader_ToolButton* first = add(shown, "First", pictures[0].get());
  CReader_ToolButton* again = add(hidden, "Again", pictures[0].get());
  add(shown, "Twice", pictures[0].get());
  add(shown, "Plain", &f.normal);
  add(shown, "Off", pictures[1].get());
  shown->HideButtonByName(CKL_ByteString("Off"), 1);
  add(hidden, "Elsewhere", pictures[2].get());
  CReader_ToolButton* drawn = add(shown, "Drawn", pictures[3].get());
  ASSERT_TRUE(first && again && drawn);
  KitToolbarImages* list = shown->GetBarWnd()->GetImages();
  ASSERT_NE(list, nullptr);
  // Drawn before: decoded already, so the thread is not given it again.
  const std::vector<uint32_t> direct =
      IconPixels(list->GetIcon(drawn->GetImageIndex(), ILD_NORMAL));
  ASSERT_TRUE(png(3)->IsDecoded());
  EXPECT_EQ(Reader_WaitForPngsAhead(), 0u);

  f.ui().DecodeShownToolbarPicturesAhead();
  EXPECT_EQ(Reader_WaitForPngsAhead(), 1u) << "only the first two buttons' one picture";
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(png(i)->IsDecoded()) << i;
  const std::vector<uint32_t> ahead = IconPixels(list->GetIcon(first->GetImageIndex(), ILD_NORMAL));
  EXPECT_TRUE(png(0)->IsDecoded());
  EXPECT_EQ(Reader_WaitForPngsAhead(), 0u) << "the draw took it";
  // The same pixels as the picture decoded where it was drawn.
  EXPECT_EQ(ahead, direct);
  EXPECT_FALSE(ahead.empty());
  EXPECT_FALSE(png(1)->IsDecoded());
  EXPECT_FALSE(png(2)->IsDecoded());

  f.ui().DestroyToolbar(shown);
  f.ui().DestroyToolbar(hidden);
  frame->DestroyWindow();
  ui.RunUntilIdle();
  KitToolbarImages::ReleaseShared();
  Reader_ReleaseCodecModules();
}

}  // namespace

}  // namespace ui_toolbars_test
