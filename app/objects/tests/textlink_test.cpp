// "TextLink" over a page window that reports a web link in the page text:
// the Hand tool's "Annotation&TextLink" finds it and forwards the button-up,
// and the page window opens it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "app/objects/tools/creader_inputhandler.h"
#include "app/objects/tools/reader_weblink.h"

namespace textlink_test {

// One link record over the client rectangle (100, 100)-(200, 120).
class LinkWindow : public view_test::FakePageWindow {
 public:
  using FakePageWindow::FakePageWindow;
  void* FindWebLinkAt(int32_t x, int32_t y) override {
    return x >= 100 && x < 200 && y >= 100 && y < 120 ? &link : nullptr;
  }
  int32_t OpenWebLink(void* record) override {
    opened.push_back(static_cast<Reader_WebLinkRecord*>(record));
    return 1;
  }
  Reader_WebLinkRecord link;
  std::vector<Reader_WebLinkRecord*> opened;
};

TEST(TextLink, HandsInputHandlerFindsAndOpensTheLinkUnderThePoint) {
  view_test::ViewSetup s;
  ASSERT_TRUE(s.parser);
  LinkWindow window(&s.document);
  CReader_PageView* pv = window.Place(0, 0, 0, 1.0);
  app_test::AppFixture f;
  f.app.RegisterBuiltinTools();
  CReader_InputHandler* both = f.app.FindInputHandler("Annotation&TextLink");
  ASSERT_NE(both, nullptr);

  const POINT on{150, 110};
  void* object = both->HitTest(pv, on.x, on.y);
  ASSERT_EQ(object, &window.link);
  EXPECT_EQ(both->OnLButtonDown(pv, object, 0, &on), 1);
  EXPECT_EQ(both->OnLButtonUp(pv, object, 0, &on), 1);
  EXPECT_EQ(window.opened, std::vector<Reader_WebLinkRecord*>{&window.link});

  // No link under the point: nothing found, nothing opened.
  CReader_InputHandler* text = f.app.FindInputHandler("TextLink");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(both->HitTest(pv, 50, 50), nullptr);
  EXPECT_EQ(text->OnLButtonUp(pv, nullptr, 0, &on), 0);
  // A page window without link detection finds nothing.
  EXPECT_EQ(text->HitTest(s.window.Place(1, 0, 0, 1.0), 150, 110), nullptr);
  EXPECT_EQ(window.opened.size(), 1u);
  f.app.ReleaseModulesAndPlugins();
}

}  // namespace textlink_test
