// The drawing module: its lookups, the "Drawing" toolbar's nine buttons
// with their texts and states, the pencil's drop-down, the "Drawing
// Markup" submenu of "Comments", and the texts after a language change.
#include <gtest/gtest.h>

#include <string>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/drawing/module/creader_drawingmodule.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "markup/drawing/tools/creader_erasertool.h"
#include "markup/drawing/tools/creader_penciltool.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/win/win_menu.h"

namespace drawingmodule_test {
namespace {

using ink_test::InkSetup;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

CReader_Toolbar* DrawingBar(InkSetup& s) {
  return s.f.app.GetUIManager()->FindToolbar(CKL_ByteString("Drawing"), nullptr);
}

CReader_Menu* CommentsMenu(InkSetup& s) {
  CReader_MenuItem* item = s.host.bar.FindItem("Comments", false);
  return item ? item->GetSubMenu() : nullptr;
}

struct Button {
  const char* name;
  const char* caption;
  const char* tooltip_start;
};

constexpr Button kButtons[] = {
    {"Cloudy Tool", "Cloudy", "Click around an object"},
    {"Arrow Tool", "Arrow", "Click and drag to draw an arrow"},
    {"Line Tool", "Line", "Click and drag to draw a line"},
    {"Rectangle Tool", "Rectangle", "Click and drag to draw a rectangle"},
    {"Oval Tool", "Oval", "Click and drag to draw an oval"},
    {"Polygon Tool", "Polygon", "Click the outline of the polygon"},
    {"PolyLine Tool", "PolyLine", "Click the points of the shape"},
    {"Pencil Tool", "Pencil", "Click and drag to draw freeform"},
    {"Rubber Tool", "Rubber", "Click over the pencil tool object"},
};

TEST(DrawingModule, RegistersItsToolsAndTheInkHandler) {
  InkSetup s(1.0, /*with_document=*/false);
  ASSERT_NE(s.module, nullptr);
  EXPECT_EQ(s.module->GetName(), "DrawingAnnot");
  EXPECT_EQ(s.f.app.FindRegisteredTool("Pencil"), s.module->GetPencilTool());
  EXPECT_EQ(s.f.app.FindRegisteredTool("Rubber"), s.module->GetEraserTool());
  EXPECT_EQ(s.module->GetTool(7), s.module->GetPencilTool());
  EXPECT_EQ(s.f.app.FindRegisteredTool("Cloudy"), s.module->GetTool(0));
  EXPECT_EQ(s.f.app.FindRegisteredTool("Polygon"), s.module->GetTool(5));
  EXPECT_EQ(s.f.app.FindRegisteredTool("PolyLine"), s.module->GetTool(6));
  EXPECT_NE(s.module->GetTool(0), nullptr);
  EXPECT_NE(s.module->GetPolygonHandler(), nullptr);
  EXPECT_NE(s.module->GetPolyLineHandler(), nullptr);
  EXPECT_NE(s.module->GetInkHandler(), nullptr);
}

TEST(DrawingModule, TheToolbarHoldsNineButtonsInOrderWithTheirTexts) {
  InkSetup s(1.0, false);
  CReader_Toolbar* bar = DrawingBar(s);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetHandler(), s.module->GetToolbarHandler());
  int32_t last = -1;
  for (const Button& b : kButtons) {
    CReader_ToolButton* button = bar->FindButtonByName(b.name);
    ASSERT_NE(button, nullptr) << b.name;
    EXPECT_GT(bar->IndexOfButtonByName(b.name), last) << b.name;
    last = bar->IndexOfButtonByName(b.name);
    EXPECT_EQ(Utf8(button->GetLabel()), b.caption);
    EXPECT_EQ(Utf8(button->GetTooltip()).rfind(b.tooltip_start, 0), 0u) << b.name;
  }
  // The pencil's button has a drop-down arrow (the kit button follows
  // once the bar has a window).
  EXPECT_EQ(bar->FindButtonByName("Pencil Tool")->GetDropDownMode(), 1);
  EXPECT_EQ(bar->FindButtonByName("Rubber Tool")->GetDropDownMode(), 0);
}

TEST(DrawingModule, AToolbarThatHasButtonsGetsASeparatorFirst) {
  InkSetup s(1.0, false);
  CReader_Toolbar* bar = DrawingBar(s);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->FindButtonByName("Drawing Separator"), nullptr);
  const int32_t count = bar->GetButtonCount();
  CReader_ResourcePack* pack = Reader_CreateDrawingPack();
  ASSERT_NE(pack, nullptr);
  s.module->BuildToolbar(pack);
  pack->Release();
  CReader_ToolButton* separator = bar->FindButtonByName("Drawing Separator");
  ASSERT_NE(separator, nullptr);
  EXPECT_TRUE(separator->IsSeparator());
  // The tools' buttons are found again, not added twice.
  EXPECT_EQ(bar->GetButtonCount(), count + 1);
}

TEST(DrawingModule, ButtonsNeedADocumentThatMayBeChanged) {
  InkSetup s;
  CReader_Toolbar* bar = DrawingBar(s);
  ASSERT_NE(bar, nullptr);
  CReader_ToolButton* pencil = bar->FindButtonByName("Pencil Tool");
  CReader_ToolButton* cloud = bar->FindButtonByName("Cloudy Tool");
  ASSERT_TRUE(pencil && cloud);
  EXPECT_EQ(pencil->ComputeEnabled(), 1);
  EXPECT_EQ(cloud->ComputeEnabled(), 1);
  s.owner.xfa_kind = 1;
  EXPECT_EQ(pencil->ComputeEnabled(), 0);
  s.owner.xfa_kind = 0;
  s.owner.modify = false;
  EXPECT_EQ(pencil->ComputeEnabled(), 0);
  // The command itself is refused too, not only the button greyed.
  EXPECT_EQ(pencil->RunExecuteProc(), 0);
  EXPECT_EQ(s.f.app.GetCurrentTool(), nullptr);
  FwCmdUI state;
  EXPECT_EQ(s.module->GetToolbarHandler()->Update(&state), 0);
  s.owner.modify = true;
  EXPECT_EQ(s.module->GetToolbarHandler()->Update(&state), 1);
  s.f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(pencil->ComputeEnabled(), 0);
  EXPECT_EQ(s.module->GetToolbarHandler()->Update(&state), 0);
}

TEST(DrawingModule, TheCheckMarkFollowsTheCurrentTool) {
  InkSetup s;
  CReader_Toolbar* bar = DrawingBar(s);
  CReader_ToolButton* pencil = bar->FindButtonByName("Pencil Tool");
  CReader_ToolButton* rubber = bar->FindButtonByName("Rubber Tool");
  EXPECT_EQ(pencil->ComputeMarked(), 0);
  // The button asks for the tool posted, as a command from the toolbar.
  EXPECT_EQ(pencil->RunExecuteProc(), 1);
  EXPECT_EQ(pencil->ComputeMarked(), 0);
  s.host.RunPosted();
  EXPECT_EQ(pencil->ComputeMarked(), 1);
  EXPECT_EQ(rubber->ComputeMarked(), 0);
  // Made current by other means.
  s.f.app.SetCurrentTool(s.Rubber(), 0, 0);
  EXPECT_EQ(pencil->ComputeMarked(), 0);
  EXPECT_EQ(rubber->ComputeMarked(), 1);
}

TEST(DrawingModule, ThePencilsDropDownOffersItsTwoSettings) {
  CReader_ResourcePack* pack = Reader_CreateDrawingPack();
  ASSERT_NE(pack, nullptr);
  HMENU menu = pack->LoadMenu(24016);
  pack->Release();
  ASSERT_NE(menu, nullptr);
  HMENU sub = GetSubMenu(menu, 0);
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(GetMenuItemCount(sub), 2);
  char16_t text[80] = {};
  GetMenuStringW(sub, 24017, text, 80, MF_BYCOMMAND);
  EXPECT_EQ(std::u16string(text), u"Change Timeout");
  GetMenuStringW(sub, 24018, text, 80, MF_BYCOMMAND);
  EXPECT_EQ(std::u16string(text), u"Allow to click to create annotations");
  DestroyMenu(menu);

  // Through the button: the menu is shown and the chosen command's dialog
  // runs (cancelled here).
  InkSetup s;
  CReader_ToolButton* pencil = DrawingBar(s)->FindButtonByName("Pencil Tool");
  s.ui.AnswerMenuCancel();
  EXPECT_EQ(pencil->RunDropDownProc(RECT{10, 10, 40, 40}), 1);
}

TEST(DrawingModule, DrawingMarkupSitsAtIndexOneOfComments) {
  InkSetup s(1.0, false);
  CReader_Menu* comments = CommentsMenu(s);
  ASSERT_NE(comments, nullptr);
  ASSERT_GE(comments->GetItemCount(), 2);
  EXPECT_TRUE(comments->GetItem(0)->IsSeparator());
  CReader_MenuItem* drawing = comments->GetItem(1);
  EXPECT_EQ(drawing->GetName(), "Drawing Markup");
  EXPECT_EQ(Utf8(drawing->GetTitle()), "Dra&wing");
  CReader_Menu* sub = drawing->GetSubMenu();
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->GetItemCount(), 9);
  EXPECT_EQ(sub->GetItem(7)->GetName(), "Annots:Tool:InkMenuItem");
  EXPECT_EQ(Utf8(sub->GetItem(7)->GetTitle()), "P&encil");
  EXPECT_EQ(Utf8(sub->GetItem(0)->GetTitle()), "&Cloudy");
  EXPECT_EQ(sub->GetItem(7)->ComputeEnabled(), 0);  // no document
}

TEST(DrawingModule, ALanguageChangeRetextsTheButtonAndTheMenuEntry) {
  app_test::LanguageDir languages;
  InkSetup s(1.0, false);
  languages.Activate(49016, "<Item id=\"24015\" text=\"Bleistift\"/>");
  s.f.app.FireUILanguageChanged();
  CReader_ToolButton* pencil = DrawingBar(s)->FindButtonByName("Pencil Tool");
  EXPECT_EQ(Utf8(pencil->GetLabel()), "Bleistift");
  CReader_Menu* sub = CommentsMenu(s)->GetItem(1)->GetSubMenu();
  EXPECT_EQ(Utf8(sub->GetItem(7)->GetTitle()), "Bleistift");
  // Without the mnemonics of the menu texts after a refresh.
  EXPECT_EQ(Utf8(sub->GetItem(8)->GetTitle()), "Rubber");
  languages.Activate(0);
}

}  // namespace
}  // namespace drawingmodule_test
