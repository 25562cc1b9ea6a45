// The navigation panels of the application object: command ids in
// registration order, the three lookups, the panel menu (last registered
// first, the title for an empty menu text, a second build only updates the
// texts) and Exit at shutdown, last first, once per panel.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/application/creader_navpanel.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_menus.h"

namespace navpanel_test {
namespace {

using app_test::RecordingNavPanel;
using app_test::Trace;

struct FivePanels {
  RecordingNavPanel bookmarks{"ShowHideBookmarks", u"Bookmarks", u"&Bookmarks"};
  RecordingNavPanel reading{"ShowHideTVBookmarks", u"Reading", u""};
  RecordingNavPanel thumbnails{"ShowHideThumbnails", u"Pages", u"&Pages"};
  RecordingNavPanel annots{"ShowHideAnnots", u"Comments", u"&Comments"};
  RecordingNavPanel attachments{"ShowHideAttachments", u"Attachments", u"A&ttachments"};
  std::vector<RecordingNavPanel*> All() {
    return {&bookmarks, &reading, &thumbnails, &annots, &attachments};
  }
};

TEST(NavPanels, IdsInRegistrationOrderAndTheLookups) {
  app_test::AppFixture f;
  FivePanels p;
  Trace().clear();
  for (RecordingNavPanel* panel : p.All()) EXPECT_EQ(f.app.RegisterToolWithCommand(panel), 1);
  // Init runs at once, in registration order.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"ShowHideBookmarks:init", "ShowHideTVBookmarks:init",
                                               "ShowHideThumbnails:init", "ShowHideAnnots:init",
                                               "ShowHideAttachments:init"}));
  const std::vector<RecordingNavPanel*> all = p.All();
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const CKL_ByteString name = all[i]->GetCommandName();
    EXPECT_EQ(f.app.GetToolCommandId(name), 45401 + i);
    EXPECT_EQ(f.app.GetToolByCommandId(45401 + i), all[i]);
    EXPECT_EQ(f.app.FindToolByName(name), all[i]);
  }
  EXPECT_EQ(f.app.GetToolByCommandId(45400), nullptr);
  EXPECT_EQ(f.app.GetToolByCommandId(45406), nullptr);
  EXPECT_EQ(f.app.FindToolByName("showhidethumbnails"), nullptr);
  // A null entry keeps its id and is skipped by the walks.
  EXPECT_EQ(f.app.RegisterToolWithCommand(nullptr), 1);
  RecordingNavPanel late("Late");
  f.app.RegisterToolWithCommand(&late);
  EXPECT_EQ(f.app.GetToolCommandId("Late"), 45407);
  EXPECT_EQ(f.app.GetToolByCommandId(45406), nullptr);

  Trace().clear();
  f.app.ReleaseModulesAndPlugins();
  std::vector<std::string> exits;
  for (const std::string& entry : Trace())
    if (entry.ends_with(":exit")) exits.push_back(entry);
  EXPECT_EQ(exits,
            (std::vector<std::string>{"Late:exit", "ShowHideAttachments:exit",
                                      "ShowHideAnnots:exit", "ShowHideThumbnails:exit",
                                      "ShowHideTVBookmarks:exit", "ShowHideBookmarks:exit"}));
  EXPECT_EQ(f.app.GetToolCommandCount(), 0);
}

TEST(NavPanels, PanelMenuListsTheLastRegisteredFirstAndUpdatesOnTheSecondBuild) {
  app_test::UiFixture f;
  FivePanels p;
  for (RecordingNavPanel* panel : p.All()) f.app.RegisterToolWithCommand(panel);
  CReader_Menu menu;
  Reader_UpdatePanelMenu(&menu);
  ASSERT_EQ(menu.GetItemCount(), 5);
  struct Row {
    const char* name;
    int32_t id;
    const char16_t* text;
  };
  const Row expected[] = {{"ShowHideAttachments", 45405, u"A&ttachments"},
                          {"ShowHideAnnots", 45404, u"&Comments"},
                          {"ShowHideThumbnails", 45403, u"&Pages"},
                          {"ShowHideTVBookmarks", 45402, u"Reading"},  // the title
                          {"ShowHideBookmarks", 45401, u"&Bookmarks"}};
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    CReader_MenuItem* item = menu.GetItem(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetName(), CKL_ByteString(expected[i].name));
    EXPECT_EQ(item->GetCommandId(), expected[i].id);
    EXPECT_EQ(item->GetTitleField(), CKL_WideString(expected[i].text));
  }
  EXPECT_EQ(menu.GetItem(2)->GetTooltip(), CKL_WideString(u"Pages tip"));

  // A second build keeps the items and their places; only texts change.
  CReader_MenuItem* first = menu.GetItem(0);
  RecordingNavPanel renamed("ShowHideAttachments", u"Files", u"");
  f.app.ReleaseModulesAndPlugins();
  f.app.RegisterToolWithCommand(&p.bookmarks);
  f.app.RegisterToolWithCommand(&p.reading);
  f.app.RegisterToolWithCommand(&p.thumbnails);
  f.app.RegisterToolWithCommand(&p.annots);
  f.app.RegisterToolWithCommand(&renamed);
  Reader_UpdatePanelMenu(&menu);
  ASSERT_EQ(menu.GetItemCount(), 5);
  EXPECT_EQ(menu.GetItem(0), first);
  EXPECT_EQ(first->GetTitleField(), CKL_WideString(u"Files"));
  EXPECT_EQ(first->GetTooltip(), CKL_WideString(u"Files tip"));
  Reader_UpdatePanelMenu(nullptr);  // nothing happens
}

}  // namespace
}  // namespace navpanel_test
