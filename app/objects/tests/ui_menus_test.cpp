// Menu items, menus and the menu bar: insertion, lookups, ownership, and a
// module's item run and updated through the frames' routing of the dynamic
// command range.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/win/win_menu.h"

namespace {

using app_test::Log;
using app_test::Trace;
using app_test::UiFixture;
using Tags = std::vector<std::string>;

// Records what the update pass sets.
class RecordingCmdUI : public FwCmdUI {
 public:
  explicit RecordingCmdUI(UINT id) { m_nID = id; }
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int check) override { checked = check; }
  void SetText(const char16_t* value) override { text = value; }
  int enabled = -1;
  int checked = -1;
  std::u16string text = u"(unset)";
};

CReader_MenuItem* MakeItem(const char* name, int32_t command_id) {
  auto* item = new CReader_MenuItem;
  item->SetName(CKL_ByteString(name));
  item->SetCommandId(command_id);
  return item;
}

// "&File" (Open, separator, a recent file), "&Tools" (Zoom > In, Out): the
// frame's own menu, as the start-up builds it.
struct FrameMenu {
  FrameMenu() {
    file = MakeItem("File", -1);
    file->SetFromFrameMenu(1);
    auto* file_menu = new CReader_Menu;
    file->SetSubMenu(file_menu, 1);
    open = MakeItem("Open", 57601);
    open->SetFromFrameMenu(1);
    file_menu->InsertItem(open, -1, 1);
    file_menu->InsertItem(MakeItem("", 0), -1, 1);
    file_menu->InsertItem(MakeItem("Recent", 57616), -1, 1);
    bar.AddItem(file, -1, 1);

    tools = MakeItem("Tools", -1);
    tools_menu = new CReader_Menu;
    tools->SetSubMenu(tools_menu, 1);
    CReader_MenuItem* zoom = MakeItem("Zoom", -1);
    auto* zoom_menu = new CReader_Menu;
    zoom->SetSubMenu(zoom_menu, 1);
    zoom_menu->InsertItem(MakeItem("In", 33001), -1, 1);
    zoom_menu->InsertItem(MakeItem("Out", 33002), -1, 1);
    tools_menu->InsertItem(zoom, -1, 1);
    bar.AddItem(tools, -1, 1);
  }
  CReader_MenuBar bar;
  CReader_MenuItem* file;
  CReader_MenuItem* open;
  CReader_MenuItem* tools;
  CReader_Menu* tools_menu;
};

TEST(ReaderMenus, LookupsFollowTheirRecursionRules) {
  UiFixture f;
  FrameMenu m;
  CReader_MenuBar& bar = m.bar;

  EXPECT_EQ(bar.GetItemCount(), 2);
  EXPECT_EQ(bar.IndexOfItemByName(CKL_ByteString("Tools")), 1);
  EXPECT_EQ(bar.FindItem(CKL_ByteString("In"), false), nullptr);
  ASSERT_NE(bar.FindItem(CKL_ByteString("In"), true), nullptr);
  EXPECT_EQ(bar.GetCommandIdByName(CKL_ByteString("Out"), true), 33002);
  EXPECT_EQ(bar.GetCommandIdByName(CKL_ByteString("Missing"), true), 0);
  EXPECT_EQ(bar.GetSubMenuByName(CKL_ByteString("Tools"), false), m.tools_menu);

  // Separators and the recent-file command never match below the top.
  EXPECT_EQ(bar.FindItemByCommand(0), nullptr);
  EXPECT_EQ(bar.FindItemByCommand(-1), nullptr);
  EXPECT_EQ(bar.FindItemByCommand(57616), nullptr);
  EXPECT_EQ(bar.FindItemByCommand(57601), m.open);
  CKL_ByteString name;
  EXPECT_TRUE(bar.GetNameByCommand(33001, name));
  EXPECT_EQ(name, "In");
  EXPECT_FALSE(bar.GetNameByCommand(57616, name));
  // A menu's own lookup does find them.
  EXPECT_NE(m.file->GetSubMenu()->FindItemByCommand(57616, false), nullptr);
  EXPECT_NE(m.file->GetSubMenu()->FindItemByCommand(0, false), nullptr);
  // ... and searches a sub-menu right after its item.
  EXPECT_EQ(m.tools_menu->FindItemByName(CKL_ByteString("Out"), false), nullptr);
  EXPECT_NE(m.tools_menu->FindItemByName(CKL_ByteString("Out"), true), nullptr);

  CReader_Menu* zoom_menu = m.tools_menu->GetItem(0)->GetSubMenu();
  EXPECT_TRUE(m.tools_menu->ContainsMenu(zoom_menu));
  EXPECT_FALSE(zoom_menu->ContainsMenu(m.tools_menu));
  EXPECT_TRUE(m.tools_menu->ContainsItem(zoom_menu->GetItem(1)));
  EXPECT_FALSE(m.tools_menu->ContainsItem(m.open));
  EXPECT_EQ(m.tools_menu->GetItem(5), nullptr);
  EXPECT_EQ(m.tools_menu->GetItem(-1), nullptr);
}

// The bar answers command lookups from an index; after every kind of change
// the menus allow, it answers as a walk of the menus does (the same item,
// the first in depth-first order where two share a command).
TEST(ReaderMenus, TheCommandIndexAnswersAsTheWalkAfterEveryChange) {
  UiFixture f;
  FrameMenu m;
  CReader_MenuBar& bar = m.bar;
  CReader_Menu* zoom_menu = m.tools_menu->GetItem(0)->GetSubMenu();
  CReader_MenuItem* unowned = MakeItem("Unowned", 33003);
  CReader_Menu* loose = nullptr;  // a menu ended by its maker later

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a top-level item shares a command below it",
       [&] { bar.AddItem(MakeItem("Top", 33001), 0, 1); }},
      {"an item before another of the same command",
       [&] { zoom_menu->InsertItem(MakeItem("Out2", 33002), 0, 1); }},
      {"an unowned item appended", [&] { zoom_menu->InsertItem(unowned, -1, 0); }},
      {"a rename", [&] { zoom_menu->GetItem(0)->SetName(CKL_ByteString("Renamed")); }},
      {"a re-command", [&] { zoom_menu->GetItem(1)->SetCommandId(44000); }},
      {"a sub-menu set on a command item",
       [&] {
         loose = new CReader_Menu;
         loose->InsertItem(MakeItem("Deep", 45000), -1, 1);
         loose->InsertItem(MakeItem("Deep57601", 57601), -1, 1);
         m.open->SetSubMenu(loose, 0);
       }},
      {"an item inside a menu already attached",
       [&] { loose->InsertItem(MakeItem("Deeper", 45001), 0, 1); }},
      {"a command item turned separator hides its sub-menu", [&] { m.open->SetCommandId(0); }},
      {"and back", [&] { m.open->SetCommandId(57601); }},
      {"an item turned recent file", [&] { m.open->SetCommandId(57616); }},
      {"and back again", [&] { m.open->SetCommandId(57601); }},
      {"a sub-menu ended by its maker", [&] { delete loose; }},
      {"an item removed from a menu", [&] { zoom_menu->RemoveItem(zoom_menu->GetItem(0)); }},
      {"an unowned item deleted while listed", [&] { delete unowned; }},
      {"a module's item registered (given an id) and inserted",
       [&] {
         CReader_CommandDesc desc;
         desc.name = CKL_ByteString("Module.Action");
         m.tools_menu->AddItem(f.ui().NewMenuItem(desc, nullptr, 1), 0, 1);
       }},
      {"the module's item deleted", [&] { f.ui().DeleteMenuItem(m.tools_menu->GetItem(0)); }},
      {"a top-level item removed", [&] { bar.RemoveItem(bar.GetItem(0)); }},
      {"a top-level item with its menu removed", [&] { bar.RemoveItem(m.tools); }},
      {"a menu loaded from a system menu with a popup",
       [&] {
         HMENU popup = CreatePopupMenu();
         HMENU inner = CreatePopupMenu();
         AppendMenuW(inner, MF_STRING, 57601, u"&Dup");
         AppendMenuW(inner, MF_STRING, 47000, u"&Loaded");
         AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"&Inner");
         auto* loaded = new CReader_Menu;
         loaded->LoadFromMenu(popup);
         CReader_MenuItem* outer = MakeItem("Outer", -1);
         outer->SetSubMenu(loaded, 1);
         bar.AddItem(outer, -1, 1);
         DestroyMenu(popup);
       }},
      {"the kit bar let go", [&] { bar.SetKitMenuBar(nullptr); }},
  };
  std::vector<int32_t> ids = {0,     -1,    1,     57616, 57601, 33001, 33002,
                              33003, 44000, 45000, 45001, 46000, 99999};
  auto check = [&](const char* after) {
    for (int32_t id : ids) {
      SCOPED_TRACE(std::string(after) + ", command " + std::to_string(id));
      CReader_MenuItem* walked = bar.WalkForCommand(id);
      EXPECT_EQ(bar.FindItemByCommand(id), walked);
      CKL_ByteString name;
      EXPECT_EQ(bar.GetNameByCommand(id, name), walked != nullptr);
      if (walked) {
        EXPECT_EQ(name, walked->GetName());
      }
    }
  };
  check("at first");
  EXPECT_EQ(bar.FindItemByCommand(33001), zoom_menu->GetItem(0));
  for (const auto& [what, change] : changes) {
    bar.FindItemByCommand(57601);  // the index is current before each change
    change();
    check(what);
  }
  // The table did reach the cases it names.
  EXPECT_EQ(bar.FindItemByCommand(57601), m.open);
  EXPECT_EQ(bar.FindItemByCommand(33001), nullptr);
  ASSERT_NE(bar.FindItemByCommand(47000), nullptr);
  EXPECT_EQ(bar.FindItemByCommand(47000)->GetName(), CKL_ByteString("&Loaded"));
}

TEST(ReaderMenus, InsertRefusesTheSameItemAndAppendsPastTheEnd) {
  UiFixture f;
  CReader_Menu menu;
  CReader_MenuItem* a = MakeItem("A", 100);
  CReader_MenuItem* b = MakeItem("B", 101);
  CReader_MenuItem* twin = MakeItem("A", 102);
  EXPECT_TRUE(menu.InsertItem(a, 0, 1));
  EXPECT_FALSE(menu.InsertItem(a, 0, 1));
  EXPECT_TRUE(menu.InsertItem(b, 7, 1));     // past the end: appended
  EXPECT_TRUE(menu.InsertItem(twin, 0, 1));  // an equal name is another item
  EXPECT_EQ(menu.GetItemCount(), 3);
  EXPECT_EQ(menu.GetItem(0), twin);
  EXPECT_EQ(menu.GetItem(2), b);
  EXPECT_EQ(menu.IndexOfItemByName(CKL_ByteString("A")), 0);
  EXPECT_EQ(a->GetOwningMenu(), &menu);

  CReader_MenuBar bar;
  CReader_MenuItem* top = MakeItem("Top", -1);
  EXPECT_TRUE(bar.AddItem(top, -1, 1));
  EXPECT_FALSE(bar.AddItem(top, -1, 1));
  EXPECT_EQ(bar.RemoveItem(top), 0);
}

int ExecuteProc(void* data) {
  Log(std::string("execute ") + static_cast<const char*>(data));
  return 7;
}
int EnabledProc(void* data) {
  Log(std::string("enabled? ") + static_cast<const char*>(data));
  return 0;
}
int MarkedProc(void*) { return 1; }
void ReleaseProc(void* data) { Log(std::string("release ") + static_cast<const char*>(data)); }

TEST(ReaderMenus, AModuleItemGetsAnIdAndIsRunAndUpdatedThroughTheRouting) {
  UiFixture f;
  FrameMenu m;
  CReader_CommandDesc desc;
  desc.name = CKL_ByteString("Module.Action");
  desc.caption = CKL_WideString(u"&Action");
  CReader_MenuItem* item = f.ui().NewMenuItem(desc, nullptr, 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetCommandId(), 1);  // asks for an id on registration
  item->SetExecuteProc(ExecuteProc);
  item->SetComputeEnabledProc(EnabledProc);
  item->SetComputeMarkedProc(MarkedProc);
  item->SetClientData(const_cast<char*>("data"), ReleaseProc);

  CReader_Menu* tools = m.bar.GetSubMenuByName(CKL_ByteString("Tools"), false);
  ASSERT_TRUE(tools->AddItem(item, -1, 1));
  EXPECT_EQ(item->GetCommandId(), 46000);
  EXPECT_EQ(f.ui().IndexOfMenuItem(item), 0);
  EXPECT_EQ(f.ui().GetMenuCommandByName(CKL_ByteString("Module.Action")), 46000);
  EXPECT_EQ(m.bar.FindItemByCommand(46000), item);

  int result = 0;
  EXPECT_TRUE(Reader_ExecuteDynamicCommand(46000, &result));
  EXPECT_EQ(result, 7);
  EXPECT_FALSE(Reader_ExecuteDynamicCommand(46001, &result));
  item->SetVisible(0);  // hidden items are not run
  EXPECT_FALSE(Reader_ExecuteDynamicCommand(46000, &result));
  item->SetVisible(1);

  // The update pass: enable and check state, the changed title once, and
  // in the in-place frame no text at all.
  item->SetTitle(CKL_WideString(u"&Renamed"));
  RecordingCmdUI in_place(46000);
  EXPECT_TRUE(Reader_UpdateDynamicCommand(&in_place, CReader_UIManager::FrameKind::kInPlace));
  EXPECT_EQ(in_place.text, u"(unset)");
  RecordingCmdUI first(46000);
  EXPECT_TRUE(Reader_UpdateDynamicCommand(&first, CReader_UIManager::FrameKind::kMain));
  EXPECT_EQ(first.enabled, 0);
  EXPECT_EQ(first.checked, 1);
  EXPECT_EQ(first.text, u"&Renamed");
  RecordingCmdUI second(46000);
  EXPECT_TRUE(Reader_UpdateDynamicCommand(&second, CReader_UIManager::FrameKind::kMain));
  EXPECT_EQ(second.text, u"(unset)");
  RecordingCmdUI other(46005);
  EXPECT_FALSE(Reader_UpdateDynamicCommand(&other, CReader_UIManager::FrameKind::kMain));
  EXPECT_EQ(Trace(), (Tags{"execute data", "enabled? data", "enabled? data", "enabled? data"}));

  // Removing the owned item ends it: its id is free again, the release
  // procedure runs once.
  Trace().clear();
  tools->RemoveItem(item);
  EXPECT_EQ(Trace(), (Tags{"release data"}));
  EXPECT_EQ(f.ui().GetMenuItemCount(), 0);
  EXPECT_EQ(Reader_AllocCommandId(), 46000);
}

TEST(ReaderMenus, ABuiltInItemsEnableProcedureOverridesTheBuiltInCommand) {
  UiFixture f;
  FrameMenu m;
  RecordingCmdUI state(57601);
  EXPECT_FALSE(Reader_UpdateEnableOverride(&state));
  m.open->SetComputeEnabledProc(EnabledProc);
  m.open->SetClientData(const_cast<char*>("open"), nullptr);
  EXPECT_TRUE(Reader_UpdateEnableOverride(&state));
  EXPECT_EQ(state.enabled, 0);
  // Module items are never overrides.
  CReader_MenuItem* module_item = MakeItem("Module", 57602);
  module_item->SetComputeEnabledProc(EnabledProc);
  RecordingCmdUI module_state(57602);
  EXPECT_FALSE(Reader_UpdateEnableOverride(&module_state));
  delete module_item;
  m.open->SetComputeEnabledProc(nullptr);
  EXPECT_FALSE(Reader_UpdateEnableOverride(&state));
}

TEST(ReaderMenus, DestroyingKeepsNoDanglingEntries) {
  UiFixture f;
  auto menu = std::make_unique<CReader_Menu>();
  CReader_MenuItem* owned = MakeItem("Owned", 200);
  owned->SetClientData(const_cast<char*>("owned"), ReleaseProc);
  CReader_MenuItem* kept = MakeItem("Kept", 201);
  kept->SetClientData(const_cast<char*>("kept"), ReleaseProc);
  CReader_MenuItem* gone = MakeItem("Gone", 202);
  menu->InsertItem(owned, -1, 1);
  menu->InsertItem(kept, -1, 0);
  menu->InsertItem(gone, -1, 0);

  // The maker deletes an item the menu does not own: the menu forgets it.
  f.ui().DeleteMenuItem(gone);
  EXPECT_EQ(menu->GetItemCount(), 2);
  EXPECT_EQ(menu->FindItemByName(CKL_ByteString("Gone")), nullptr);

  // The menu ends the owned item only; the other forgets the menu.
  menu.reset();
  EXPECT_EQ(Trace(), (Tags{"release owned"}));
  EXPECT_EQ(kept->GetOwningMenu(), nullptr);
  delete kept;
  EXPECT_EQ(Trace(), (Tags{"release owned", "release kept"}));

  // An item ends the sub-menu it owns, with the sub-menu's items.
  CReader_CommandDesc desc;
  desc.name = CKL_ByteString("Parent");
  CReader_Menu* sub = f.ui().NewMenu();
  CReader_MenuItem* parent = f.ui().NewMenuItem(desc, sub, 1);
  EXPECT_EQ(parent->GetCommandId(), -1);
  EXPECT_EQ(sub->GetParentItem(), parent);
  CReader_MenuItem* child = MakeItem("Child", 203);
  child->SetClientData(const_cast<char*>("child"), ReleaseProc);
  sub->InsertItem(child, -1, 1);
  Trace().clear();
  f.ui().DeleteMenuItem(parent);
  EXPECT_EQ(Trace(), (Tags{"release child"}));

  // A sub-menu the item does not own outlives it and forgets it, so that
  // ending the sub-menu later touches no freed item.
  auto kept_sub = std::make_unique<CReader_Menu>();
  CReader_MenuItem* opener = MakeItem("Opener", 204);
  opener->SetSubMenu(kept_sub.get(), 0);
  EXPECT_EQ(kept_sub->GetParentItem(), opener);
  delete opener;
  EXPECT_EQ(kept_sub->GetParentItem(), nullptr);
  kept_sub.reset();

  // A separator descriptor makes a separator whatever else it holds.
  desc.separator = 1;
  CReader_MenuItem* separator = f.ui().NewMenuItem(desc, nullptr, 1);
  EXPECT_TRUE(separator->IsSeparator());
  f.ui().DeleteMenuItem(separator);
  f.ui().DeleteMenuItem(nullptr);
  f.ui().DeleteMenu(nullptr);
}

TEST(ReaderMenus, SetBitmapTakesOnly16By16AndWorksBeforeTheItemIsShown) {
  UiFixture f;
  CReader_MenuItem item;
  CKL_Bitmap large;
  ASSERT_TRUE(large.Create(24, 24, KL_DIB_Argb));
  EXPECT_FALSE(item.SetBitmap(&large));
  EXPECT_EQ(item.GetBitmap(), nullptr);
  CKL_Bitmap small;
  ASSERT_TRUE(small.Create(16, 16, KL_DIB_Argb));
  EXPECT_TRUE(item.SetBitmap(&small));  // no kit button yet: no crash
  EXPECT_EQ(item.GetBitmap(), &small);
  EXPECT_FALSE(item.SetBitmap(nullptr));
}

TEST(ReaderMenus, InterfaceDefaults) {
  IReader_MenuItem item;
  IReader_Menu menu;
  EXPECT_EQ(item.GetCommandId(), -1);
  EXPECT_EQ(item.IsBuiltIn(), 1);
  EXPECT_EQ(item.IsOwned(), 1);
  EXPECT_EQ(item.IsVisible(), 1);
  EXPECT_EQ(item.Execute(), 0);
  EXPECT_EQ(menu.IsOwnedByParent(), 1);
  EXPECT_EQ(menu.GetItem(0), nullptr);
}

}  // namespace
