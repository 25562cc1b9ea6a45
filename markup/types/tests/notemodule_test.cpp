// The "TextAnnot" module: its registrations, the "Note Tool" button and the
// "Note" menu item with their texts and procedures, relabelling after a
// language change, the module without the comments module, and its pack.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

#include "app/objects/ui/creader_menus.h"
#include "markup/types/note/creader_noteiconpage.h"
#include "markup/types/tests/note_test_support.h"

namespace notemodule_test {
namespace {

using note_test::NoteOptions;
using note_test::NoteReader;
using note_test::Utf8;

TEST(NoteModule, RegistersItsToolHandlerSelectionHandlerAndPage) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  CReader_TextAnnotModule* module = r.module();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetName(), "TextAnnot");
  EXPECT_EQ(r.f.app.FindRegisteredTool("TextAnnot Tool"), module->GetTool());
  CReader_SelectionHandler* selection = r.f.app.FindSelectionHandler("NoteSel");
  ASSERT_EQ(selection, module->GetNoteSel());
  // The edit queries answer 1 and the keys count as handled.
  EXPECT_EQ(selection->CanSelectAll(&r.document, nullptr), 1);
  EXPECT_EQ(selection->CanCopy(&r.document, nullptr), 1);
  EXPECT_EQ(selection->CanCut(&r.document, nullptr), 1);
  EXPECT_EQ(selection->CanDelete(&r.document, nullptr), 1);
  EXPECT_EQ(selection->CanPaste(&r.document), 0);
  EXPECT_EQ(selection->KeyDown(&r.document, nullptr, 'A', 0), 1);
  EXPECT_EQ(selection->Char(&r.document, nullptr, 'a', 0), 1);
  EXPECT_EQ(selection->MouseWheel(nullptr, nullptr, 120, nullptr), 0);
  EXPECT_EQ(module->GetNoteSel()->CanRunSelectCommand(&r.document, nullptr), 1);
  // The handler serves "Text": a new "Text" annotation is a note object.
  CReader_Annot* made = r.document.GetPage(0)->CreateAnnot("Text", CKL_FloatRect(0, 20, 0, 20));
  EXPECT_NE(dynamic_cast<CReader_TextAnnot*>(made), nullptr);
  ASSERT_NE(module->GetIconPage(), nullptr);
  EXPECT_EQ(module->GetIconPage()->GetName(), u"Note Type");
  EXPECT_EQ(Utf8(module->GetIconPage()->GetTitle()), "Note Type");
  EXPECT_EQ(module->GetIconPage()->GetOrder(), 20);
}

TEST(NoteModule, ButtonIsLastOnCommentsAndItemFirstInTheMenu) {
  for (bool tabbed : {false, true}) {
    NoteReader r(NoteOptions{{0}, true, 0, tabbed});
    ASSERT_TRUE(r.ok());
    CReader_Toolbar* toolbar = r.CommentsToolbar();
    ASSERT_NE(toolbar, nullptr);
    ASSERT_GE(toolbar->GetButtonCount(), 1);
    CReader_ToolButton* button = toolbar->GetButton(toolbar->GetButtonCount() - 1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetName(), "Note Tool");
    EXPECT_EQ(Utf8(button->GetLabel()), "Note");
    EXPECT_EQ(Utf8(button->GetTooltip()), "Click the page to add a note at that position");
    CReader_Menu* menu = r.CommentsMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetItemCount(), 2);
    CReader_MenuItem* item = menu->GetItem(0);
    EXPECT_EQ(item->GetName(), "Note");
    EXPECT_EQ(Utf8(item->GetTitle()), "&Note");
    EXPECT_EQ(Utf8(item->GetTooltip()), "Click the page to add a note at that position");
    EXPECT_EQ(menu->GetItem(1)->GetName(), "Summarize Comments");

    // The marked test follows the current tool; the button selects the
    // tool through a posted switch.
    EXPECT_EQ(button->ComputeMarked(), 0);
    EXPECT_EQ(button->ComputeEnabled(), 1);
    r.menu_host.posted.clear();
    button->RunExecuteProc();
    ASSERT_EQ(r.menu_host.posted.size(), 1u);
    EXPECT_EQ(r.menu_host.posted[0].first, r.tool());
    r.menu_host.RunPosted();
    EXPECT_EQ(r.CurrentTool(), "TextAnnot Tool");
    EXPECT_EQ(button->ComputeMarked(), 1);
    r.Use("Hand");
    EXPECT_EQ(button->ComputeMarked(), 0);
    item->Execute();
    r.menu_host.RunPosted();
    EXPECT_EQ(r.CurrentTool(), "TextAnnot Tool");
  }
}

TEST(NoteModule, CommandsAreDisabledWithoutDocumentOrPermission) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  CReader_ToolButton* button = r.CommentsToolbar()->FindButtonByName("Note Tool");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->ComputeEnabled(), 1);
  EXPECT_EQ(r.tool()->KeepOnDocumentSwitch(), 1);
  r.owner.bits = 0xFFFFFFFFu & ~0x20u;
  EXPECT_EQ(button->ComputeEnabled(), 0);
  EXPECT_EQ(r.tool()->KeepOnDocumentSwitch(), 0);
  r.owner.bits = 0xFFFFFFFFu;
  r.f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(button->ComputeEnabled(), 0);
  // Without a document the tool stays available.
  EXPECT_EQ(r.tool()->KeepOnDocumentSwitch(), 1);
  r.f.app.SetActiveDocument(&r.document);
}

TEST(NoteModule, TranslatedLabelShowsAfterTheLanguageChange) {
  app_test::LanguageDir languages;
  NoteReader r;
  ASSERT_TRUE(r.ok());
  CReader_ToolButton* button = r.CommentsToolbar()->FindButtonByName("Note Tool");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Utf8(button->GetLabel()), "Note");
  languages.Activate(49016,
                     "<Item id=\"23030\" text=\"Notiz\"/><Item id=\"23036\" text=\"&amp;Notiz\"/>");
  r.f.app.FireUILanguageChanged();
  EXPECT_EQ(Utf8(button->GetLabel()), "Notiz");
  EXPECT_EQ(Utf8(r.CommentsMenu()->FindItemByName("Note")->GetTitle()), "&Notiz");
  // The tooltip has no translation: the pack's text stays.
  EXPECT_EQ(Utf8(button->GetTooltip()), "Click the page to add a note at that position");
  languages.Activate(0);
}

TEST(NoteModule, WithoutCommentsModuleNoButtonOrItemButTheToolWorks) {
  NoteReader r(NoteOptions{{0}, false});
  ASSERT_TRUE(r.ok());
  ASSERT_NE(r.module(), nullptr);
  EXPECT_EQ(r.CommentsMenu()->GetItemCount(), 1);
  EXPECT_EQ(r.CommentsMenu()->FindItemByName("Note"), nullptr);
  r.Use("TextAnnot Tool");
  EXPECT_EQ(r.CurrentTool(), "TextAnnot Tool");
  CReader_TextAnnot* note = r.Click(0, 100, 700);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note_test::Numbers(note->GetAnnotDict(), "Rect"),
            (std::vector<float>{90, 690, 110, 710}));
  EXPECT_EQ(r.CurrentTool(), "Hand");
  r.f.app.FireUILanguageChanged();  // finds nothing to relabel
}

TEST(NoteModule, PackListsItsSixEntries) {
  FILE* pipe = popen(
      (std::string(NOTE_RESCOMP_TOOL) + " --dump " + NOTE_PACK_SCRIPT + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  SCOPED_TRACE(out);
  std::istringstream in(out);
  std::string line;
  const std::regex entry(R"re(^  \d+: id (\d+) type (\d+) offset \d+ size \d+$)re");
  std::vector<std::pair<int, int>> entries;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, m, entry)) entries.emplace_back(std::stoi(m[1]), std::stoi(m[2]));
  }
  // PNG pictures (10), the dialog (5) and the two string blocks (6) of
  // 23013-23023 and 23024-23037.
  EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{
                         {23000, 10}, {23001, 10}, {23002, 10}, {23010, 5}, {1439, 6}, {1440, 6}}));
}

}  // namespace
}  // namespace notemodule_test
