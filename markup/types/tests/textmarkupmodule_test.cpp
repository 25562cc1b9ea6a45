// The "CommentAnnot" module in the program's module table: found once, its
// buttons and menu items in their places, the "Select" context menu, the
// stored tool defaults.
#include <gtest/gtest.h>

#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/types/tests/textmarkup_test_support.h"
#include "markup/types/textmarkup/creader_textmarkupmodule.h"

namespace textmarkupmodule_test {
namespace {

using textmarkup_test::Reader;
using textmarkup_test::Utf8;

CReader_Menu* CommentsMenu(Reader& r) {
  CReader_MenuItem* item = r.menu_host.bar.FindItem("Comments", false);
  return item ? item->GetSubMenu() : nullptr;
}

std::vector<std::string> ButtonNames(CReader_Toolbar* toolbar) {
  std::vector<std::string> names;
  for (int32_t i = 0; toolbar && i < toolbar->GetButtonCount(); ++i) {
    CReader_ToolButton* button = toolbar->GetButton(i);
    names.push_back(button ? static_cast<const char*>(button->GetName()) : "?");
  }
  return names;
}

TEST(TextMarkupModule, IsFoundByNameOnceAndInitRunsOnce) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_TextMarkupModule* module = r.module();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetName(), "CommentAnnot");
  EXPECT_EQ(Reader_GetTextMarkupModule(&r.f.app, nullptr), module);
  EXPECT_EQ(Reader_GetTextMarkupModule(&r.f.app, nullptr), module);
  // A second Init would have added a second set of buttons and items.
  CReader_Toolbar* toolbar = Reader_GetMarkupAnnotModule(&r.f.app)->GetToolbar("Comments");
  EXPECT_EQ(toolbar->GetButtonCount(), 7);
  // The markups' separator and six items, then the comments module's six
  // (a separator, Export, Import, Summarize, Hide All, Show All).
  EXPECT_EQ(CommentsMenu(r)->GetItemCount(), 13);
  for (const char* name : {"Highlight", "Underline", "StrikeOut", "Squiggly", "Replace", "Caret"})
    EXPECT_NE(module->FindTool(name), nullptr) << name;
  EXPECT_EQ(module->FindTool("Hand"), nullptr);
  EXPECT_EQ(Utf8(Reader_LoadModuleString(&r.f.app, 27411)), "Change '%s' %s");
  EXPECT_EQ(Utf8(Reader_LoadModuleString(nullptr, 27411)), "");
}

TEST(TextMarkupModule, ButtonsFollowTheSeparatorRuleAndMenuItemsSitAtOneToSix) {
  Reader r;
  ASSERT_TRUE(r.ok());
  // The toolbar was empty for the first button: the separator comes
  // before the second.
  CReader_Toolbar* toolbar = Reader_GetMarkupAnnotModule(&r.f.app)->GetToolbar("Comments");
  EXPECT_EQ(ButtonNames(toolbar),
            (std::vector<std::string>{"Highlight", "Comments Separator", "Underline", "Strikeout",
                                      "Squiggly", "Replace", "Insert Text"}));
  CReader_ToolButton* highlight = toolbar->FindButtonByName("Highlight");
  ASSERT_NE(highlight, nullptr);
  EXPECT_EQ(Utf8(highlight->GetLabel()), "Highlight Text");
  EXPECT_EQ(Utf8(highlight->GetTooltip()), "Select text to highlight it");
  CReader_Menu* menu = CommentsMenu(r);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetItemCount(), 13);
  EXPECT_TRUE(menu->GetItem(0)->IsSeparator());
  EXPECT_TRUE(menu->GetItem(7)->IsSeparator());
  EXPECT_EQ(menu->GetItem(10)->GetName(), "Summarize Comments");
  const char* names[] = {"Highlight", "Underline", "Strikeout",
                         "Squiggly",  "Replace",   "Insert Text"};
  const char* texts[] = {"&Highlight Text", "&Underline Text", "&Strikeout Text",
                         "S&quiggly Text",  "&Replace Text",   "Insert Te&xt"};
  for (int i = 0; i < 6; ++i) {
    CReader_MenuItem* item = menu->GetItem(i + 1);
    EXPECT_EQ(std::string(static_cast<const char*>(item->GetName())), names[i]);
    EXPECT_EQ(Utf8(item->GetTitle()), texts[i]);
  }
  // The button makes its tool current (posted through the frame).
  r.menu_host.posted.clear();
  highlight->RunExecuteProc();
  ASSERT_EQ(r.menu_host.posted.size(), 1u);
  EXPECT_EQ(r.menu_host.posted[0].first, r.markup_tool("Highlight"));
}

// A module before the text markups that puts a button on "Comments".
class ButtonFirstModule : public CReader_Module {
 public:
  CKL_ByteString GetName() override { return "ButtonFirst"; }
  void Release() override { delete this; }
};

CReader_Module* MakeButtonFirst(HINSTANCE, CReader_App* app) {
  if (CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app)) {
    if (CReader_Toolbar* toolbar = services->GetToolbar("Comments")) {
      CReader_ToolButtonDesc desc;
      desc.name = "Note";
      desc.separator = 1;
      toolbar->AddButton(&desc, -1);
    }
  }
  return new ButtonFirstModule;
}

TEST(TextMarkupModule, SeparatorGoesFirstWhenTheToolbarHeldButtons) {
  Reader r(true, false, MakeButtonFirst);
  ASSERT_TRUE(r.ok());
  CReader_Toolbar* toolbar = Reader_GetMarkupAnnotModule(&r.f.app)->GetToolbar("Comments");
  const std::vector<std::string> names = ButtonNames(toolbar);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "Note");
  EXPECT_EQ(names[1], "Comments Separator");
  EXPECT_EQ(names[2], "Highlight");
}

TEST(TextMarkupModule, WithoutCommentsMenuTheToolsStillExist) {
  Reader r(/*comments=*/false);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(CommentsMenu(r), nullptr);
  ASSERT_NE(r.module(), nullptr);
  EXPECT_NE(r.f.app.FindRegisteredTool("Highlight"), nullptr);
}

TEST(TextMarkupModule, SelectMenuGetsFiveItemsOnlyWithPermission) {
  for (uint32_t bits : {0xFFFFFFFFu, 0xFFFFFFFFu & ~0x20u}) {
    Reader r;
    ASSERT_TRUE(r.ok());
    r.owner.bits = bits;
    CReader_UIManager* ui = r.f.app.GetUIManager();
    CReader_Menu* menu = ui->NewMenu();
    for (const char* name : {"Copy", "SelectAll", "DeselectAll", "Search"}) {
      CReader_CommandDesc desc;
      desc.name = name;
      menu->AddItem(ui->NewMenuItem(desc, nullptr, 1), -1, 1);
    }
    ui->FireNamedCallback(menu, "Select");
    if (!(bits & 0x20)) {
      EXPECT_EQ(menu->GetItemCount(), 4);
      ui->DeleteMenu(menu);
      continue;
    }
    ASSERT_EQ(menu->GetItemCount(), 10);
    EXPECT_TRUE(menu->GetItem(4)->IsSeparator());
    const char* texts[] = {"&Highlight", "&Strikeout", "&Underline", "S&quiggly", "&Replace"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Utf8(menu->GetItem(5 + i)->GetTitle()), texts[i]);
    // The context item turns the selection into a highlight and clears it.
    r.Select(0, {CKL_FloatRect(100, 200, 700, 712)});
    menu->GetItem(5)->Execute();
    ASSERT_EQ(r.Markups(0, "Highlight").size(), 1u);
    uint32_t color = 0;
    EXPECT_TRUE(r.Markups(0, "Highlight")[0]->GetColor(color));
    EXPECT_EQ(color, 0x00FFFFu);
    EXPECT_FALSE(r.selection()->HasSelection());
    ui->DeleteMenu(menu);
  }
}

TEST(TextMarkupModule, ButtonsAndMenuItemsAreRelabelledWhenTheLanguageChanges) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_Toolbar* toolbar = Reader_GetMarkupAnnotModule(&r.f.app)->GetToolbar("Comments");
  CReader_ToolButton* button = toolbar->FindButtonByName("Squiggly");
  CReader_MenuItem* item = CommentsMenu(r)->FindItemByName("Squiggly");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(item, nullptr);
  button->SetLabel(u"x");
  button->SetTooltip(u"y");
  item->SetTitle(u"z");
  r.f.app.FireUILanguageChanged();
  EXPECT_EQ(Utf8(button->GetLabel()), "Squiggly Text");
  EXPECT_EQ(Utf8(button->GetTooltip()), "Select text to make it squiggly");
  EXPECT_EQ(Utf8(item->GetTitle()), "S&quiggly Text");
}

TEST(TextMarkupModule, StoredZeroColourReadsAsTheToolDefault) {
  Reader r;
  ASSERT_TRUE(r.ok());
  CReader_TextMarkupModule* module = r.module();
  module->WriteToolColor("Highlight", 0);
  EXPECT_EQ(module->ReadToolColor("Highlight"), 0x00FFFFu);
  module->WriteToolColor("Highlight", 0x123456);
  EXPECT_EQ(module->ReadToolColor("Highlight"), 0x123456u);
  module->WriteToolOpacity("Squiggly", 40);
  EXPECT_EQ(module->ReadToolOpacity("Squiggly"), 40);
}

}  // namespace
}  // namespace textmarkupmodule_test
