#include <string>

#include "annot/tests/annot_router_fakes.h"
#include "gtest/gtest.h"

namespace {

using router_test::TestHandler;

// Answers a fixed box; everything else is the test handler's.
class BoxHandler : public TestHandler {
 public:
  BoxHandler() : TestHandler("Box", nullptr) {}
  KL_RECT GetViewBBox(CReader_PageView*, CReader_Annot*) override {
    return KL_RECT{10, 20, 30, 40};
  }
};

TEST(AnnotHandlerTest, DefaultHitTestTakesTheLeftAndTopEdgesOnly) {
  BoxHandler handler;
  struct Case {
    POINT point;
    int32_t hit;
  };
  const Case cases[] = {
      {{10, 20}, 1},  // top-left corner
      {{29, 39}, 1},  // last pixel inside
      {{30, 25}, 0},  // right edge
      {{15, 40}, 0},  // bottom edge
      {{9, 25}, 0},  {{15, 19}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    EXPECT_EQ(handler.CReader_AnnotHandler::HitTest(nullptr, nullptr, c.point), c.hit);
  }
}

TEST(AnnotHandlerTest, DefaultsOfTheOptionalOperations) {
  BoxHandler handler;
  CReader_AnnotHandler& base = handler;
  EXPECT_EQ(base.NewXFAAnnot(nullptr, nullptr), nullptr);
  EXPECT_EQ(base.OnEnterKey(nullptr, nullptr), 0);
  EXPECT_EQ(base.CReader_AnnotHandler::CanChangeFocus(nullptr, nullptr), 1);
  EXPECT_EQ(base.OnKeyResizing(nullptr, nullptr, KL_RECT{}, KL_RECT{}, 0), 0);
  EXPECT_EQ(base.CReader_AnnotHandler::CanDelete(nullptr), 1);
  // Nothing to do and nothing to crash on.
  base.DeleteAnnot(nullptr);
  base.SetAnnotRectEx(nullptr, nullptr, CKL_FloatRect(), kAnnotRectSizeBoth);
  base.CReader_AnnotHandler::OnDrawInactive(nullptr, nullptr, nullptr, nullptr, CKL_Matrix(),
                                            KL_RECT{}, 0);
}

TEST(AnnotHandlerTest, CommandTableIsIndexedByCode) {
  for (int32_t code = 0; code < kAnnotRectCommandCount; ++code) {
    const CReader_AnnotRectCommand* command = Reader_FindAnnotRectCommand(code);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->code, code);
  }
  EXPECT_EQ(Reader_FindAnnotRectCommand(-1), nullptr);
  EXPECT_EQ(Reader_FindAnnotRectCommand(16), nullptr);
  EXPECT_STREQ(Reader_FindAnnotRectCommand(kAnnotRectAlignLeft)->name, "Align Left");
  EXPECT_STREQ(Reader_FindAnnotRectCommand(kAnnotRectSizeBoth)->name, "Size Both");
  EXPECT_EQ(Reader_FindAnnotRectCommand(kAnnotRectCenterBoth)->menu_group, kAnnotMenuCenter);
  EXPECT_EQ(Reader_FindAnnotRectCommand(kAnnotRectDistributeHorizontally)->menu_group,
            kAnnotMenuDistribute);
  EXPECT_EQ(Reader_FindAnnotRectCommand(kAnnotRectKeyMoveShift)->menu_group, kAnnotMenuNone);
}

TEST(AnnotHandlerTest, KindKeySplitsAtTheFirstBlank) {
  struct Case {
    const char* key;
    const char* subtype;
    const char* kind;
  };
  const Case cases[] = {
      {"FreeText TypeWriter", "FreeText", "TypeWriter"},
      {"Square ", "Square", ""},
      {"Widget", "Widget", ""},
      {"Widget Signature Field", "Widget", "Signature Field"},
      {" Lead", "", "Lead"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CKL_ByteString subtype("x"), kind("x");
    Reader_SplitAnnotKindKey(c.key, &subtype, &kind);
    EXPECT_EQ(subtype, c.subtype);
    EXPECT_EQ(kind, c.kind);
  }
  EXPECT_EQ(Reader_MakeAnnotKindKey("Square", ""), "Square ");
  EXPECT_EQ(Reader_MakeAnnotKindKey("FreeText", "CallOut"), "FreeText CallOut");
  EXPECT_EQ(Reader_GetAnnotKindKey(nullptr), "");
}

}  // namespace
