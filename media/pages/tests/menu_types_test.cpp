// The content types the add-rendition menu accepts follow the players
// that can be made: before the media controls are registered only the
// common types pass (a QuickTime movie is refused), afterwards the
// QuickTime and RealPlayer types and MP4 join them. Runs alone: the
// controls cannot be unregistered.
#include <gtest/gtest.h>

#include "app/objects/tests/app_test_fakes.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/media_catalog.h"
#include "media/pages/cma_addrenditionmenu.h"
#include "platform/com/ole_api.h"
#include "platform/media/media_controls.h"
#include "platform/testing/fake_media_driver.h"
#include "platform/testing/ui_session.h"

namespace menu_types_test {
namespace {

TEST(FirstWithoutControls, TheMenuAcceptsTheTypesOfAvailablePlayers) {
  plat::test::UiSession ui;
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  plat::test::FakeMediaDriver driver;
  plat::SetMediaDriver(&driver);
  app_test::AppFixture f;
  CReader_MediaModule* module = Reader_GetMediaModule(&f.app, nullptr);
  ASSERT_NE(module, nullptr);
  const CKL_ByteString movie = Media_ContentTypeForFile(u"/media/clip.mov").UTF8Encode();
  ASSERT_EQ(std::string(movie), "video/quicktime");
  {
    CMA_AddRenditionMenu menu(&f.app, 0, 0, 10, 10, nullptr);
    const CKL_ByteString types = menu.GetSupportedContentTypes();
    EXPECT_GE(types.Find("video/avi"), 0);
    EXPECT_GE(types.Find("audio/x-ms-wma"), 0);
    EXPECT_LT(types.Find(movie), 0);
    EXPECT_LT(types.Find("video/mp4"), 0);
    EXPECT_LT(types.Find("audio/x-pn-realaudio"), 0);
  }
  ASSERT_TRUE(plat::RegisterMediaControls());
  // The menu asks through the module's cache, which a fresh answer renews.
  EXPECT_EQ(Media_IsPlayerAvailableCached(&f.app, u"QUICKTIME", false), 1);
  Media_IsPlayerAvailableCached(&f.app, u"RMP", false);
  CMA_AddRenditionMenu menu(&f.app, 0, 0, 10, 10, nullptr);
  const CKL_ByteString types = menu.GetSupportedContentTypes();
  EXPECT_GE(types.Find(movie), 0);
  EXPECT_GE(types.Find("video/mp4"), 0);
  EXPECT_GE(types.Find("audio/mp4"), 0);
  module->Release();
}

}  // namespace
}  // namespace menu_types_test
