// What the main frame's creation sets up beyond its windows: the kit-wide
// bar and menu settings and the document tabs' area.
#include <gtest/gtest.h>

#include "app/core/config/creader_preferences.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_visual_manager.h"
#include "shell/startup/tests/started_reader.h"

namespace frame_create_test {
namespace {

class FrameCreate : public started_reader::StartedReader {};

TEST_F(FrameCreate, KitSettingsAndTheDocumentTabsArea) {
  ASSERT_TRUE(Start());
  // The default toolbars' 24-pixel layouts set the kit's sizes of every
  // toolbar without sizes of its own.
  EXPECT_EQ(KitToolbar::GetDefaultButtonSize().cx, 30);
  EXPECT_EQ(KitToolbar::GetDefaultImageSize().cx, 24);
  ASSERT_NE(KitVisualManager::GetInstance(), nullptr);
  EXPECT_EQ(KitVisualManager::GetInstance()->GetMenuShadowDepth(), 0);

  const KitMDITabAreaOptions& tabs = Frame()->GetMDIClientArea().GetTabAreaOptions();
  EXPECT_EQ(tabs.list_label, u"Active Files");
  EXPECT_EQ(tabs.close_tooltip, u"Close");
  EXPECT_TRUE(tabs.active_tab_close_button);
  EXPECT_EQ(tabs.max_tab_width, Reader_GetPreferences().nTabMaxWidth);
  EXPECT_EQ(tabs.max_tab_width, 150);
  EXPECT_TRUE(Frame()->AreMDITabs());
}

}  // namespace
}  // namespace frame_create_test
