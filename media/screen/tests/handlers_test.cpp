// The Screen and Sound handlers: which tool makes which screen interactive,
// the play test behind the hand cursor, copy and paste of a screen whose
// actions point back at it, and the Sound handler's grown box.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/app_test_fakes.h"
#include "base/ckl_xmlelement.h"
#include "media/core/creader_mediamodule.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/creader_screenannothandler.h"
#include "media/screen/creader_soundannot.h"
#include "media/screen/creader_soundannothandler.h"
#include "media/screen/tests/screen_test_util.h"
#include "pdf/document/cpdf_dictionary.h"

namespace handlers_test {
namespace {

using screentest::ScreenSetup;
using screentest::WithAnnots;

TEST(ScreenHandler, EachToolHandlesItsOwnKindAndTheHandSkipsHiddenScreens) {
  // The hand is the registered "Hand" tool; it outlives the application.
  app_test::RecordingTool hand("Hand");
  ScreenSetup setup(WithAnnots({
      "<< /Type /Annot /Subtype /Screen /Rect [10 10 50 50] /A << /S /Rendition >> >>",
      "<< /Type /Annot /Subtype /Screen /IT /Img /Rect [60 10 90 50] >>",
      "<< /Type /Annot /Subtype /Screen /F 2 /Rect [100 10 150 50] >>",
  }));
  CReader_Page* page = setup.Page(0);
  ASSERT_EQ(page->CountAnnots(), 3);
  setup.app.RegisterTool(&hand);
  CReader_ScreenAnnotHandler handler(&setup.app);
  struct Case {
    const char* tool;
    int32_t media, image, hidden;
  };
  const Case cases[] = {
      {"Hand", 1, 1, 0},       {"Annot", 1, 1, 1},      {"Image Tool", 0, 1, 0},
      {"Movie Tool", 1, 0, 1}, {"Typewriter", 0, 0, 0}, {nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool ? c.tool : "no tool");
    std::unique_ptr<app_test::RecordingTool> tool;
    if (c.tool) tool = std::make_unique<app_test::RecordingTool>(c.tool);
    Reader_SetCurrentToolPointer(c.tool && std::string(c.tool) == "Hand" ? &hand : tool.get());
    EXPECT_EQ(handler.CanHandle(page->GetAnnot(0)), c.media);
    EXPECT_EQ(handler.CanHandle(page->GetAnnot(1)), c.image);
    EXPECT_EQ(handler.CanHandle(page->GetAnnot(2)), c.hidden);
    const bool editing = c.tool && std::string(c.tool).find("Tool") != std::string::npos;
    EXPECT_EQ(handler.AcceptsTool(), editing || (c.tool && std::string(c.tool) == "Annot"));
    Reader_SetCurrentToolPointer(nullptr);
  }
  EXPECT_TRUE(handler.GetKindTitle("Image") == setup.Caption(24738));
  EXPECT_TRUE(handler.GetKindTitle("Images") == setup.Caption(24725));
}

TEST(ScreenHandler, AReleaseWithoutAPressRunsNothing) {
  ScreenSetup setup(WithAnnots(
      {"<< /Type /Annot /Subtype /Screen /Rect [10 10 50 50] /AA << /U << /S /JavaScript "
       "/JS (x) >> >> >>",
       "<< /Type /Annot /Subtype /Screen /Rect [60 10 90 50] /AA << /E << /S /JavaScript "
       "/JS (x) >> >> >>"}));
  CReader_ScreenAnnotHandler handler(&setup.app);
  CReader_PageView* view = setup.first->view.GetPageView(0);
  const POINT point{20, 20};
  CReader_Annot* up_only = setup.Page(0)->GetAnnot(0);
  CReader_Annot* enter_only = setup.Page(0)->GetAnnot(1);
  EXPECT_EQ(handler.OnLButtonUp(view, up_only, 0, point), 0) << "the press began elsewhere";
  // "AA" without "D": the press is handled with nothing to run; an "AA"
  // with "U" plays, one with neither does not.
  EXPECT_EQ(handler.OnLButtonDown(view, enter_only, 0, point), 1);
  EXPECT_EQ(handler.OnMouseMove(view, up_only, 0, point), 1);
  EXPECT_EQ(handler.OnMouseMove(view, enter_only, 0, point), 0);
}

TEST(ScreenHandler, APastedScreenGetsItsOwnBackReferences) {
  ScreenSetup setup(
      WithAnnots({"<< /Type /Annot /Subtype /Screen /Rect [10 10 50 50] /A 5 0 R /AA << /PO 6 0 R "
                  "/U 6 0 R >> >>"},
                 {"<< /S /Rendition /AN 4 0 R /OP 0 >>", "<< /S /Rendition /AN 4 0 R /OP 1 >>"}));
  CReader_Page* page = setup.Page(0);
  CReader_ScreenAnnotHandler handler(&setup.app);
  CReader_ScreenAnnot* original = setup.Screen();
  std::unique_ptr<CKL_XMLElement> copy(handler.CopyToClipboard(original));
  ASSERT_TRUE(copy);
  CReader_Annot* pasted =
      handler.PasteFromClipboard(copy.get(), page, CKL_FloatRect(100, 200, 100, 200));
  ASSERT_NE(pasted, nullptr);
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(pasted);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen, original);
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  ASSERT_NE(dict->GetObjNum(), 0u);
  CPDF_Dictionary* action = dict->GetDict("A");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->GetDict("AN"), dict);
  CPDF_Dictionary* aa = dict->GetDict("AA");
  ASSERT_NE(aa, nullptr);
  for (const char* key : {"PO", "U"}) {
    SCOPED_TRACE(key);
    ASSERT_NE(aa->GetDict(key), nullptr);
    EXPECT_EQ(aa->GetDict(key)->GetDict("AN"), dict);
  }
  EXPECT_EQ(original->GetAnnotDict()->GetDict("A")->GetDict("AN"), original->GetAnnotDict())
      << "the original keeps its own";
  CKL_FloatRect rect = screen->GetRect();
  EXPECT_FLOAT_EQ(rect.left, 100);
  EXPECT_FLOAT_EQ(rect.top, 200);
}

TEST(SoundHandler, TheBoxGrowsByThreePixelsAndNothingIsCopied) {
  app_test::RecordingTool hand("Hand");
  ScreenSetup setup(WithAnnots({"<< /Type /Annot /Subtype /Sound /Rect [10 10 30 30] >>"}));
  CReader_SoundAnnotHandler handler(&setup.app);
  CReader_Annot* sound = setup.Page(0)->GetAnnot(0);
  CReader_PageView* view = setup.first->view.GetPageView(0);
  const KL_RECT box = handler.GetViewBBox(view, sound);
  EXPECT_EQ(box.right - box.left, 26);
  EXPECT_EQ(box.bottom - box.top, 26);
  EXPECT_EQ(handler.CopyToClipboard(sound), nullptr);
  EXPECT_EQ(handler.CanResize(""), 0);
  EXPECT_EQ(handler.HitTestHandle(view, sound, POINT{0, 0}), 1);
  // A double click without a sound stream starts nothing.
  EXPECT_EQ(handler.OnLButtonDblClk(view, sound, 0, POINT{15, 15}), 0);
  setup.app.RegisterTool(&hand);
  Reader_SetCurrentToolPointer(&hand);
  EXPECT_EQ(handler.CanHandle(sound), 1);
  app_test::RecordingTool annot("Annot");
  Reader_SetCurrentToolPointer(&annot);
  EXPECT_EQ(handler.CanHandle(sound), 1);
  EXPECT_EQ(handler.CanHandle(setup.Page(0)->GetAnnot(0)), 1);
  Reader_SetCurrentToolPointer(nullptr);
  EXPECT_EQ(handler.CanHandle(sound), 0);
  // The double click made the application's module on demand.
  if (CReader_MediaModule* module = Media_FindMediaModule(&setup.app)) module->Release();
}

}  // namespace
}  // namespace handlers_test
