// The link tools without a window: whether they stay usable for a
// document and the menu items' states, their registration by the link
// module, its menu and tabbed-toolbar items, and the destination array
// built from a picked view.
#include <memory>
#include <string>
#include <vector>

#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "gtest/gtest.h"
#include "media/links/creader_linkmodule.h"
#include "media/links/creader_quadlinktool.h"
#include "media/links/creader_rectlinktool.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"

namespace rectlinktool_test {
namespace {

class PermissionDocument : public app_test::FakeDocument {
 public:
  uint32_t CheckPermission(uint32_t mask) override { return granted & mask; }
  uint32_t granted = 0;
};

// Both tools, and the menu items that select them: a tool stays usable
// without a document; the items need a document. Neither in a dynamic
// form (mode 1) or without the permission to modify. The item of the
// current tool is marked.
TEST(RectLinkToolTest, UsableWithoutDocumentOrInAnEditableNonDynamicOne) {
  struct Case {
    const char* name;
    bool document;
    int32_t xfa_kind;
    uint32_t granted;
    int32_t usable;
    int32_t item_enabled;
  };
  const Case cases[] = {
      {"no document", false, 0, 0, 1, 0},     {"may modify", true, 0, 8, 1, 1},
      {"static XFA form", true, 2, 8, 1, 1},  {"no modify permission", true, 0, 0xFFFFFFF7u, 0, 0},
      {"dynamic XFA form", true, 1, 8, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app_test::AppFixture f;
    PermissionDocument document;
    document.xfa_kind = c.xfa_kind;
    document.granted = c.granted;
    if (c.document) {
      f.app.AddDocument(&document);
      f.app.SetActiveDocument(&document);
    }
    CReader_RectLinkTool rect(&f.app);
    CReader_QuadLinkTool quad(&f.app);
    EXPECT_EQ(rect.KeepOnDocumentSwitch(), c.usable);
    EXPECT_EQ(quad.KeepOnDocumentSwitch(), c.usable);
    EXPECT_EQ(rect.GetName(), CKL_ByteString("Rectangle Link Tool"));
    // Idle: no input is taken over.
    for (CReader_Tool* tool :
         {static_cast<CReader_Tool*>(&rect), static_cast<CReader_Tool*>(&quad)}) {
      EXPECT_EQ(tool->IsCapturing(), 0);
      EXPECT_EQ(tool->OnKeyDown(0x41, 0), 0);
      EXPECT_EQ(tool->KeepsCapture(), 0);
    }
    f.app.SetCurrentTool(&quad, 0, 0);
    ASSERT_EQ(f.app.GetCurrentTool(), &quad);
    CReader_LinkToolCommand rect_item{&f.app, &rect}, quad_item{&f.app, &quad};
    EXPECT_EQ(Reader_CanUseLinkTool(&rect_item), c.item_enabled);
    EXPECT_EQ(Reader_CanUseLinkTool(&quad_item), c.item_enabled);
    EXPECT_EQ(Reader_IsLinkToolCurrent(&rect_item), 0);
    EXPECT_EQ(Reader_IsLinkToolCurrent(&quad_item), 1);
    f.app.SetCurrentTool(nullptr, 0, 0);
    if (c.document) f.app.RemoveDocument(&document);
  }
}

struct ReleaseModule {
  void operator()(CReader_Module* module) const { module->Release(); }
};

TEST(RectLinkToolTest, TheLinkModuleRegistersBothTools) {
  // The module outlives the application, which still holds its tool.
  std::unique_ptr<CReader_Module, ReleaseModule> owner;
  app_test::AppFixture f;
  const int32_t before = f.app.GetToolCount();
  auto* module = static_cast<CReader_LinkModule*>(CReader_LinkModule::Create(nullptr, &f.app));
  owner.reset(module);
  ASSERT_TRUE(module);
  ASSERT_TRUE(module->GetRectTool());
  ASSERT_TRUE(module->GetQuadTool());
  EXPECT_EQ(f.app.GetToolCount(), before + 2);
  EXPECT_EQ(f.app.GetToolAt(before), module->GetRectTool());
  EXPECT_EQ(f.app.GetToolAt(before + 1), module->GetQuadTool());
  EXPECT_EQ(module->GetQuadTool()->GetName(), CKL_ByteString("Quadrilateral Link Tool"));
}

// A frame host whose menu bar holds one "Edit" menu.
class MenuHost : public app_test::FakeFrameHost {
 public:
  using app_test::FakeFrameHost::FakeFrameHost;
  CReader_MenuBar* GetMenuBar() override { return &bar; }
  CReader_MenuBar bar;
};

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

// The Edit menu gets a separator only when it holds items, then the two
// tool items; a language change retitles them.
TEST(RectLinkToolTest, TheEditMenuItemsAndTheirTextsAfterALanguageChange) {
  for (bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "empty Edit menu" : "Edit menu with an item");
    app_test::LanguageDir languages;
    app_test::UiFixture f;
    MenuHost host{&f.app};
    CReader_Menu* edit = f.ui().NewMenu();
    if (!empty) {
      CReader_CommandDesc copy;
      copy.name = "Copy";
      copy.caption = u"&Copy";
      edit->AddItem(f.ui().NewMenuItem(copy, nullptr, 1), -1, 1);
    }
    CReader_CommandDesc title;
    title.name = "Edit";
    title.caption = u"&Edit";
    host.bar.AddItem(f.ui().NewMenuItem(title, edit, 1), -1, 1);
    f.app.SetFrameHost(&host);
    // Through the module table, so the language listener finds it by name.
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[21] = CReader_LinkModule::Create;
    f.app.SetModuleFactoryTable(table);
    f.app.InitModules();
    ASSERT_TRUE(f.app.GetModuleByName("LinkAnnot"));
    std::vector<std::string> names;
    for (int32_t i = 0; i < edit->GetItemCount(); ++i)
      names.push_back(static_cast<const char*>(edit->GetItem(i)->GetName()));
    const std::vector<std::string> expected =
        empty ? std::vector<std::string>{"RectLink", "QuadLink"}
              : std::vector<std::string>{"Copy", "Link Separator", "RectLink", "QuadLink"};
    EXPECT_EQ(names, expected);
    CReader_MenuItem* rect = edit->FindItemByName("RectLink");
    CReader_MenuItem* quad = edit->FindItemByName("QuadLink");
    ASSERT_TRUE(rect && quad);
    EXPECT_EQ(Utf8(rect->GetTitle()), "Rectangle Link");
    EXPECT_EQ(Utf8(quad->GetTitle()), "Polygon Link");
    languages.Activate(49016,
                       "<Item id=\"22004\" text=\"Rechteck-Link\"/>"
                       "<Item id=\"22024\" text=\"Vieleck-Link\"/>");
    f.app.FireUILanguageChanged();
    EXPECT_EQ(Utf8(rect->GetTitle()), "Rechteck-Link");
    EXPECT_EQ(Utf8(quad->GetTitle()), "Vieleck-Link");
    languages.Activate(0);
    f.app.ReleaseModulesAndPlugins();
    f.app.SetFrameHost(nullptr);
  }
}

// The tabbed layout's side of the frame: a menu bar with an "Edit" menu
// and the tabbed-toolbar flag.
class TabbedHost : public MenuHost {
 public:
  using MenuHost::MenuHost;
  int32_t IsTabbedToolbar() override { return tabbed; }
  int32_t tabbed = 1;
};

// In the tabbed layout the "Edit" tab gets the "Link" drop-down of both
// tools, after "Add Bookmark" or else at the end; its entries select the
// tools, are enabled as the menu items are and carry no mark; a language
// change retexts the item and both entries. The classic layout gets no
// such item.
TEST(RectLinkToolTest, TheEditTabsLinkDropDownAndItsTextsAfterALanguageChange) {
  struct Case {
    const char* name;
    int32_t tabbed;
    bool bookmark;
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {"after Add Bookmark", 1, true, {"Undo", "Add Bookmark", "Link", "Redo"}},
      {"without Add Bookmark", 1, false, {"Undo", "Redo", "Link"}},
      {"classic layout", 0, true, {"Undo", "Add Bookmark", "Redo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::test::UiSession session;
    app_test::LanguageDir languages;
    app_test::UiFixture f;
    TabbedHost host{&f.app};
    host.tabbed = c.tabbed;
    f.app.SetFrameHost(&host);
    auto* frame = new KitFrameWnd;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 800, 400}));
    host.main_window = frame->m_hWnd;
    CReader_Toolbar* tab =
        f.ui().CreateToolbar(CKL_ByteString("Edit"), CKL_WideString(u"Edit"), nullptr, 1);
    ASSERT_TRUE(tab && tab->Create(frame, 1));
    ::ShowWindow(tab->GetBarHandle(), SW_SHOW);
    CKL_Bitmap picture;
    ASSERT_TRUE(picture.Create(16, 16, KL_DIB_Argb));
    for (const char* name : {"Undo", "Add Bookmark", "Redo"}) {
      if (!c.bookmark && std::string(name) == "Add Bookmark") continue;
      CReader_ToolButtonDesc desc;
      desc.name = name;
      desc.normal_icon = &picture;
      ASSERT_TRUE(tab->AddButton(&desc, -1));
    }
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[21] = CReader_LinkModule::Create;
    f.app.SetModuleFactoryTable(table);
    f.app.InitModules();
    auto* module = static_cast<CReader_LinkModule*>(f.app.GetModuleByName("LinkAnnot"));
    ASSERT_TRUE(module);

    std::vector<std::string> buttons;
    for (int32_t i = 0; i < tab->GetButtonCount(); ++i)
      buttons.push_back(static_cast<const char*>(tab->GetButton(i)->GetName()));
    EXPECT_EQ(buttons, c.buttons);
    CReader_ToolButton* link = tab->FindButtonByName("Link");
    if (c.tabbed) {
      ASSERT_TRUE(link);
      EXPECT_TRUE(link->IsDropDownButton());
      EXPECT_EQ(Utf8(link->GetLabel()), "&Links");
      EXPECT_EQ(Utf8(link->GetTooltip()), "");
      CReader_Menu* drop_down = link->GetMenuItem() ? link->GetMenuItem()->GetSubMenu() : nullptr;
      ASSERT_TRUE(drop_down);
      ASSERT_EQ(drop_down->GetItemCount(), 2);
      CReader_MenuItem* rect = drop_down->GetItem(0);
      CReader_MenuItem* quad = drop_down->GetItem(1);
      EXPECT_EQ(rect->GetName(), CKL_ByteString("RectLink"));
      EXPECT_EQ(quad->GetName(), CKL_ByteString("QuadLink"));
      EXPECT_EQ(Utf8(rect->GetTitle()), "&Rectangle Link");
      EXPECT_EQ(Utf8(quad->GetTitle()), "&Polygon Link");
      EXPECT_EQ(Utf8(rect->GetTooltip()),
                "Marquee select text or an object to create a new link at that location");
      EXPECT_NE(rect->GetBitmap(), nullptr);
      for (CReader_MenuItem* entry : {rect, quad}) {
        EXPECT_TRUE(entry->HasComputeEnabledProc());
        EXPECT_EQ(entry->ComputeEnabled(), 0);  // no document
        EXPECT_FALSE(entry->HasComputeMarkedProc());
      }
      quad->Execute();
      EXPECT_EQ(f.app.GetCurrentTool(), module->GetQuadTool());
      rect->Execute();
      EXPECT_EQ(f.app.GetCurrentTool(), module->GetRectTool());
      f.app.SetCurrentTool(nullptr, 0, 0);

      languages.Activate(49016,
                         "<Item id=\"22026\" text=\"&amp;Verkn&#252;pfungen\"/>"
                         "<Item id=\"22027\" text=\"&amp;Rechteck\"/>"
                         "<Item id=\"22028\" text=\"&amp;Vieleck\"/>"
                         "<Item id=\"22022\" text=\"Rechteck ziehen\"/>"
                         "<Item id=\"22023\" text=\"Ecken klicken\"/>");
      f.app.FireUILanguageChanged();
      EXPECT_EQ(Utf8(link->GetLabel()), "&Verkn\xC3\xBCpfungen");
      EXPECT_EQ(Utf8(rect->GetTitle()), "&Rechteck");
      EXPECT_EQ(Utf8(quad->GetTitle()), "&Vieleck");
      EXPECT_EQ(Utf8(rect->GetTooltip()), "Rechteck ziehen");
      EXPECT_EQ(Utf8(quad->GetTooltip()), "Ecken klicken");
      languages.Activate(0);
    } else {
      EXPECT_EQ(link, nullptr);
    }
    f.app.ReleaseModulesAndPlugins();
    f.ui().DestroyToolbar(tab);
    frame->DestroyWindow();
    session.RunUntilIdle();
    f.app.SetFrameHost(nullptr);
  }
}

std::string DestText(CPDF_Array* dest) {
  std::string text;
  for (int32_t i = 0; dest && i < dest->GetCount(); ++i) {
    CPDF_Object* value = dest->GetValue(i);
    if (!text.empty()) text += ' ';
    if (value->IsName())
      text += "/" + std::string(static_cast<const char*>(value->GetString()));
    else
      text += std::to_string(static_cast<int>(value->GetNumber()));
  }
  return text;
}

TEST(RectLinkToolTest, ViewDestinationsByZoomMode) {
  struct Case {
    int32_t mode;
    int32_t count;
    const char* dest;
  };
  // Numbers 10, 20, 30, 40 as the view gives them.
  const Case cases[] = {
      {1, 3, "4 /XYZ 10 20 30"},
      {2, 0, "4 /Fit"},
      {3, 1, "4 /FitH 10"},
      {4, 1, "4 /FitV 10"},
      {5, 4, "4 /FitR 10 20 30 40"},
      {7, 1, "4 /FitBH 10"},
      {6, 4, "4 /Fit"},
      {8, 1, "4 /Fit"},
      // Numbers the view did not supply are left out.
      {1, 1, "4 /XYZ 10"},
      {5, 0, "4 /FitR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest);
    CReader_GoToViewState view;
    view.zoom_mode = c.mode;
    view.count = c.count;
    for (int i = 0; i < 4; ++i) view.params[i] = 10.0f * (i + 1);
    CPDF_Array* dest = Link_MakeViewDest(4, view);
    ASSERT_TRUE(dest);
    EXPECT_EQ(DestText(dest), c.dest);
    ASSERT_TRUE(dest->GetValue(0)->AsNumber());
    EXPECT_TRUE(dest->GetValue(0)->AsNumber()->IsInteger());
    dest->Release();
  }
}

}  // namespace
}  // namespace rectlinktool_test
