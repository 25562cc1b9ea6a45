// Categories 76 to 90 through GetEntry: paths and clip paths shared
// copy-on-write, the colour, text, general and graph states, the page
// objects of every kind and their content marks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/hft/tests/hft_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_clippath.h"
#include "pdf/page/cpdf_colorstate.h"
#include "pdf/page/cpdf_contentmark.h"
#include "pdf/page/cpdf_generalstate.h"
#include "pdf/page/cpdf_textstate.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_pdfstates_test {

std::vector<float> Box(const HFT_FloatRect& r) { return {r.left, r.bottom, r.right, r.top}; }

HFT_PDFPath Rect(float left, float bottom, float right, float top) {
  HFT_PDFPath path = HFT_T(Path, New)();
  HFT_T(Path, AppendRect)(path, left, bottom, right, top);
  return path;
}

class HFTStates : public page_test::PageDataSuite {};

TEST_F(HFTStates, APathSharedIntoAnObjectKeepsItsPointsWhenTheHolderChanges) {
  const struct {
    const char* change;
    void (*apply)(HFT_PDFPath path, HFT_PDFPath other);
  } changes[] = {
      {"76/9",
       [](HFT_PDFPath p, HFT_PDFPath) {
         HFT_T(Path, Transform)(p, {2, 0, 0, 2, 0, 0});
       }},
      {"76/10",
       [](HFT_PDFPath p, HFT_PDFPath o) {
         HFT_T(Path, Append)
         (p, o, nullptr);
       }},
      {"76/11",
       [](HFT_PDFPath p, HFT_PDFPath) {
         HFT_T(Path, AppendRect)
         (p, 0, 0, 1, 1);
       }},
      {"76/13",
       [](HFT_PDFPath p, HFT_PDFPath) {
         HFT_T(Path, SetPointCount)
         (p, 2);
       }},
      {"76/14",
       [](HFT_PDFPath p, HFT_PDFPath) {
         HFT_T(Path, SetPoint)
         (p, 0, 9, 9, 6);
       }},
  };
  for (const auto& c : changes) {
    HFT_PDFPath path = Rect(0, 0, 10, 20), other = Rect(5, 5, 6, 6);
    HFT_PDFPageObject object = HFT_T(PathObject, New)();
    HFT_T(PageObject, AppendClipPath)(object, path, 1, 0);  // shared, not copied
    c.apply(path, other);
    HFT_PDFPath held = HFT_T(Path, New)();
    HFT_T(ClipPath, GetPath)(HFT_T(PageObject, GetClipPath)(object), 0, &held);
    EXPECT_EQ(HFT_T(Path, CountPoints)(held), 5) << c.change;
    EXPECT_EQ(Box(HFT_T(Path, GetBBox)(held)), std::vector<float>({0, 0, 10, 20})) << c.change;
    const bool changed = HFT_T(Path, CountPoints)(path) != 5 ||
                         Box(HFT_T(Path, GetBBox)(path)) != std::vector<float>({0, 0, 10, 20}) ||
                         HFT_T(Path, GetPointX)(path, 0) != 0;
    EXPECT_TRUE(changed) << c.change;
    for (HFT_PDFPath p : {held, other, path}) HFT_T(Path, Destroy)(p);
    HFT_T(PathObject, Destroy)(object);
  }
  HFT_T(Path, Destroy)(nullptr);
}

TEST_F(HFTStates, PathPointsAndBoxes) {
  HFT_PDFPath path = Rect(1, 2, 11, 22);
  ASSERT_EQ(HFT_T(Path, CountPoints)(path), 5);
  EXPECT_TRUE(HFT_T(Path, IsRect)(path));
  EXPECT_EQ(HFT_T(Path, GetFlag)(path, 0), 6);
  const HFT_PathPoint corner = HFT_T(Path, GetPoint)(path, 2);
  EXPECT_EQ(std::vector<float>({corner.x, corner.y}), std::vector<float>({11, 22}));
  EXPECT_FLOAT_EQ(HFT_T(Path, GetPointX)(path, 1), 1);
  EXPECT_FLOAT_EQ(HFT_T(Path, GetPointY)(path, 1), 22);
  EXPECT_EQ(HFT_T(Path, GetFlag)(path, 4) & 1, 1);  // the closing line
  const HFT_FloatRect stroked = HFT_T(Path, GetStrokedBBox)(path, 2, 10);
  EXPECT_LE(stroked.left, 0);
  EXPECT_GE(stroked.top, 23);
  // Outside the points, and on an empty holder, reads answer zeros.
  for (int32_t index : {-1, 5, 1000}) {
    const HFT_PathPoint none = HFT_T(Path, GetPoint)(path, index);
    EXPECT_EQ(std::vector<float>({none.x, none.y, float(none.flag)}),
              std::vector<float>({0, 0, 0}));
    EXPECT_EQ(HFT_T(Path, GetFlag)(path, index), 0);
    EXPECT_EQ(HFT_T(Path, GetPointX)(path, index), 0);
  }
  HFT_PDFPath empty = HFT_T(Path, New)();
  HFT_PDFClipPath clip = HFT_T(ClipPath, New)();
  HFT_T(ClipPath, GetPath)(clip, 3, &empty);  // out of range: an empty holder
  EXPECT_EQ(HFT_T(Path, CountPoints)(empty), 0);
  EXPECT_EQ(Box(HFT_T(Path, GetBBox)(empty)), std::vector<float>({0, 0, 0, 0}));
  EXPECT_FALSE(HFT_T(Path, IsRect)(empty));
  HFT_T(Path, SetPoint)(path, 7, 1, 1, 2);  // outside: nothing written
  HFT_T(Path, SetPointCount)(path, 2);
  EXPECT_EQ(HFT_T(Path, CountPoints)(path), 2);
  EXPECT_FALSE(HFT_T(Path, IsRect)(path));
  HFT_T(Path, Destroy)(empty);
  HFT_T(ClipPath, Destroy)(clip);
  HFT_T(Path, Destroy)(path);
}

TEST_F(HFTStates, ClipPathsMergeCapTheirTextsAndBoxTheirParts) {
  HFT_PDFClipPath clip = HFT_T(ClipPath, New)();
  HFT_PDFPath outer = Rect(0, 0, 100, 100), inner = Rect(10, 10, 20, 20),
              larger = Rect(-5, 0, 50, 50);
  HFT_T(ClipPath, AppendPath)(clip, outer, 2, 1);
  HFT_T(ClipPath, AppendPath)(clip, inner, 1, 1);  // inside the rectangle: replaces it
  EXPECT_EQ(HFT_T(ClipPath, CountPaths)(clip), 1);
  EXPECT_EQ(HFT_T(ClipPath, GetFillType)(clip, 0), 1);
  HFT_T(ClipPath, AppendPath)(clip, larger, 2, 1);  // not inside: both stay
  EXPECT_EQ(HFT_T(ClipPath, CountPaths)(clip), 2);
  EXPECT_EQ(Box(HFT_T(ClipPath, GetBBox)(clip)), std::vector<float>({10, 10, 20, 20}));
  EXPECT_EQ(HFT_T(ClipPath, GetFillType)(clip, 9), 0);
  EXPECT_EQ(HFT_T(ClipPath, GetText)(clip, 0), nullptr);

  HFT_T(ClipPath, RemovePath)(clip, 5);
  EXPECT_EQ(HFT_T(ClipPath, CountPaths)(clip), 2);
  HFT_T(ClipPath, RemovePath)(clip, 0);
  EXPECT_EQ(HFT_T(ClipPath, CountPaths)(clip), 1);
  EXPECT_EQ(HFT_T(ClipPath, GetFillType)(clip, 0), 2);
  EXPECT_EQ(HFT_T(ClipPath, Transform)(clip, HFT_Matrix{1, 0, 0, 1, 5, 0}), 0);
  EXPECT_EQ(Box(HFT_T(ClipPath, GetBBox)(clip)), std::vector<float>({0, 0, 55, 50}));

  // Texts: a group of objects and its end, up to 1,024 entries.
  HFT_PDFPageObject texts[2] = {HFT_T(TextObject, New)(), HFT_T(TextObject, New)()};
  HFT_T(ClipPath, AppendTexts)(clip, texts, 2);
  EXPECT_EQ(HFT_T(ClipPath, CountTexts)(clip), 3);
  EXPECT_EQ(HFT_T(ClipPath, GetText)(clip, 1), texts[1]);
  EXPECT_EQ(HFT_T(ClipPath, GetText)(clip, 2), nullptr);
  HFT_T(ClipPath, SetCount)(clip, 0, 1024);
  EXPECT_EQ(HFT_T(ClipPath, CountPaths)(clip), 1);  // a zero count keeps the paths
  EXPECT_EQ(HFT_T(ClipPath, CountTexts)(clip), 1024);
  HFT_PDFPageObject extra = HFT_T(TextObject, New)();  // destroyed by the entry
  HFT_T(ClipPath, AppendTexts)(clip, &extra, 1);
  EXPECT_EQ(HFT_T(ClipPath, CountTexts)(clip), 1024);
  HFT_T(ClipPath, SetCount)(clip, 3, 0);
  EXPECT_EQ(HFT_T(ClipPath, CountPaths)(clip), 3);
  EXPECT_EQ(HFT_T(ClipPath, CountTexts)(clip), 1024);
  EXPECT_FALSE(HFT_T(ClipPath, IsNull)(clip));

  for (HFT_PDFPath path : {outer, inner, larger}) HFT_T(Path, Destroy)(path);
  HFT_T(ClipPath, Destroy)(clip);
  HFT_T(ClipPath, Destroy)(nullptr);
}

TEST_F(HFTStates, ColourStatesStoreValuesAndTheirRGB) {
  HFT_PDFColorState state = HFT_T(ColorState, New)();
  EXPECT_FALSE(HFT_T(ColorState, IsNull)(state));
  HFT_PDFColorSpace rgb =
      reinterpret_cast<HFT_PDFColorSpace>(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB));
  const float red[3] = {1, 0, 0}, half[1] = {0.5f};
  // No space given: the shared DeviceGray.
  EXPECT_EQ(HFT_T(ColorState, SetFillColor)(state, nullptr, half, 1), 0x7f7f7f);
  EXPECT_EQ(HFT_T(ColorState, SetStrokeColor)(state, rgb, red, 3), 0x0000ff);
  // Too few values: the count comes back and the colour stays.
  EXPECT_EQ(HFT_T(ColorState, SetStrokeColor)(state, rgb, red, 2), 2);
  const CPDF_ColorParams* params = reinterpret_cast<CPDF_ColorState*>(state)->GetObject();
  EXPECT_EQ(params->stroke_rgb_, 0x0000ffu);
  EXPECT_EQ(params->stroke_color_.GetBuffer()[0], 1.0f);
  EXPECT_NE(HFT_T(ColorState, GetFillColor)(state), nullptr);
  EXPECT_NE(HFT_T(ColorState, GetStrokeColor)(state), HFT_T(ColorState, GetFillColor)(state));
  HFT_T(ColorState, Destroy)(state);
  HFT_T(ColorState, Destroy)(nullptr);

  CPDF_ColorState empty;
  EXPECT_EQ(HFT_T(ColorState, GetFillColor)(reinterpret_cast<HFT_PDFColorState>(&empty)), nullptr);
  EXPECT_TRUE(HFT_T(ColorState, IsNull)(reinterpret_cast<HFT_PDFColorState>(&empty)));
}

TEST_F(HFTStates, TextStatesReadThroughTheirWritableStep) {
  HFT_PDFTextState state = HFT_T(TextState, New)();
  EXPECT_EQ(HFT_T(TextState, GetFont)(state), nullptr);
  EXPECT_FLOAT_EQ(HFT_T(TextState, GetFontSize)(state), 1);
  HFT_T(TextState, SetFontSize)(state, 10);
  const float rotated[4] = {0, -1, 1, 0};  // a, c, b, d of a quarter turn
  HFT_T(TextState, SetMatrix)(state, rotated);
  EXPECT_FLOAT_EQ(HFT_T(TextState, GetMatrix)(state)[1], -1);
  EXPECT_NEAR(HFT_T(TextState, GetBaselineAngle)(state), M_PI / 2, 1e-5);
  EXPECT_NEAR(HFT_T(TextState, GetShearAngle)(state), 0, 1e-5);
  EXPECT_FLOAT_EQ(HFT_T(TextState, GetFontSizeH)(state), 10);
  EXPECT_FLOAT_EQ(HFT_T(TextState, GetFontSizeV)(state), 10);
  HFT_T(TextState, SetCharSpace)(state, 1.5f);
  HFT_T(TextState, SetWordSpace)(state, 2.5f);
  HFT_T(TextState, SetRenderMode)(state, 7);
  const float ctm[4] = {2, 0, 0, 3};
  HFT_T(TextState, SetCTM)(state, ctm);
  float back[4] = {};
  HFT_T(TextState, GetCTM)(state, back);
  EXPECT_EQ(std::vector<float>(back, back + 4), std::vector<float>(ctm, ctm + 4));
  EXPECT_FLOAT_EQ(HFT_T(TextState, GetCharSpace)(state), 1.5f);
  EXPECT_FLOAT_EQ(HFT_T(TextState, GetWordSpace)(state), 2.5f);
  EXPECT_EQ(HFT_T(TextState, GetRenderMode)(state), 7);
  HFT_T(TextState, Destroy)(state);

  // An empty holder: the plain reads answer zeros; the writable ones fill it.
  CPDF_TextState empty;
  HFT_PDFTextState handle = reinterpret_cast<HFT_PDFTextState>(&empty);
  EXPECT_EQ(HFT_T(TextState, GetFontSize)(handle), 0);
  EXPECT_EQ(HFT_T(TextState, GetMatrix)(handle), nullptr);
  EXPECT_EQ(HFT_T(TextState, GetFontSizeV)(handle), 0);
  EXPECT_EQ(HFT_T(TextState, GetShearAngle)(handle), 0);
  EXPECT_TRUE(HFT_T(TextState, IsNull)(handle));
  EXPECT_EQ(HFT_T(TextState, GetRenderMode)(handle), 0);
  EXPECT_FALSE(HFT_T(TextState, IsNull)(handle));
}

TEST_F(HFTStates, GeneralStatesMapIntentsAlphasAndBlendNames) {
  HFT_PDFGeneralState state = HFT_T(GeneralState, New)();
  const struct {
    const char* name;
    KL_INT32 intent;
  } intents[] = {{"AbsoluteColorimetric", 1}, {"Saturation", 2}, {"Perceptual", 3},
                 {"RelativeColorimetric", 0}, {"Abs", 0},        {"", 0}};
  for (const auto& c : intents) {
    HFT_T(GeneralState, SetRenderingIntent)(state, c.name);
    EXPECT_EQ(reinterpret_cast<CPDF_GeneralState*>(state)->GetObject()->render_intent_, c.intent)
        << c.name;
  }
  EXPECT_EQ(HFT_T(GeneralState, GetAlpha)(state, 0), 255);
  for (const auto& [alpha, value] : {std::pair{0.5f, 128}, {0.0f, 0}, {0.2f, 51}, {1.0f, 255}}) {
    HFT_T(GeneralState, SetFillAlpha)(state, alpha);
    HFT_T(GeneralState, SetStrokeAlpha)(state, 1 - alpha);
    EXPECT_EQ(HFT_T(GeneralState, GetAlpha)(state, 0), value) << alpha;
    EXPECT_EQ(HFT_T(GeneralState, GetAlpha)(state, 1),
              static_cast<int>(std::round((1 - alpha) * 255)));
  }
  char name[16] = "Multiply";
  HFT_T(GeneralState, SetBlendModeName)(state, name);
  EXPECT_EQ(HFT_T(GeneralState, GetBlendType)(state), 0);  // the type is its own field
  HFT_T(GeneralState, SetBlendType)(state, PDF_BLEND_MULTIPLY);
  EXPECT_EQ(HFT_T(GeneralState, GetBlendType)(state), 1);
  EXPECT_STREQ(reinterpret_cast<CPDF_GeneralState*>(state)->GetObject()->blend_mode_, "Multiply");
  const float smask[6] = {1, 0, 0, 1, 3, 4};
  HFT_T(GeneralState, SetSoftMaskMatrix)(state, smask);
  EXPECT_EQ(reinterpret_cast<CPDF_GeneralState*>(state)->GetObject()->smask_matrix_[5], 4);
  HFT_T(GeneralState, SetSoftMask)(state, nullptr);
  HFT_T(GeneralState, Destroy)(state);

  CPDF_GeneralState empty;
  HFT_PDFGeneralState handle = reinterpret_cast<HFT_PDFGeneralState>(&empty);
  EXPECT_EQ(HFT_T(GeneralState, GetAlpha)(handle, 1), 255);
  EXPECT_EQ(HFT_T(GeneralState, GetBlendType)(handle), 0);
  EXPECT_TRUE(HFT_T(GeneralState, IsNull)(handle));
}

TEST_F(HFTStates, GraphStatesHoldStrokeParameters) {
  HFT_PDFGraphState state = HFT_T(GraphState, New)();
  EXPECT_FLOAT_EQ(HFT_T(GraphState, GetLineWidth)(state), 1);
  EXPECT_FLOAT_EQ(HFT_T(GraphState, GetMiterLimit)(state), 10);
  HFT_T(GraphState, SetDashCount)(state, 2);
  float* dashes = HFT_T(GraphState, GetDashArray)(state);
  ASSERT_NE(dashes, nullptr);
  dashes[0] = 3;
  dashes[1] = 1;
  HFT_T(GraphState, SetDashPhase)(state, 0.5f);
  HFT_T(GraphState, SetLineCap)(state, 1);
  HFT_T(GraphState, SetLineJoin)(state, 2);
  HFT_T(GraphState, SetMiterLimit)(state, 4);
  HFT_T(GraphState, SetLineWidth)(state, 0);
  EXPECT_EQ(HFT_T(GraphState, GetDashCount)(state), 2);
  EXPECT_FLOAT_EQ(HFT_T(GraphState, GetDashArray)(state)[0], 3);
  EXPECT_FLOAT_EQ(HFT_T(GraphState, GetDashPhase)(state), 0.5f);
  EXPECT_EQ(HFT_T(GraphState, GetLineCap)(state), 1);
  EXPECT_EQ(HFT_T(GraphState, GetLineJoin)(state), 2);
  EXPECT_FLOAT_EQ(HFT_T(GraphState, GetMiterLimit)(state), 4);
  EXPECT_FLOAT_EQ(HFT_T(GraphState, GetLineWidth)(state), 0);
  HFT_T(GraphState, Destroy)(state);
}

TEST_F(HFTStates, PageObjectsOfEveryKind) {
  for (int32_t type : {0, 6, 7, -1}) EXPECT_EQ(HFT_T(PageObject, New)(type), nullptr) << type;
  EXPECT_EQ(HFT_T(InlineImagesObject, New)(), nullptr);
  const struct {
    HFT_PDFPageObject object;
    int32_t type;
  } kinds[] = {{HFT_T(TextObject, New)(), 1},  {HFT_T(PathObject, New)(), 2},
               {HFT_T(ImageObject, New)(), 3}, {HFT_T(ShadingObject, New)(), 4},
               {HFT_T(FormObject, New)(), 5},  {HFT_T(PageObject, New)(2), 2}};
  for (const auto& k : kinds) {
    EXPECT_EQ(HFT_T(PageObject, GetType)(k.object), k.type);
    EXPECT_EQ(Box(HFT_T(PageObject, GetBBox)(k.object)), std::vector<float>({0, 0, 0, 0}));
    HFT_PDFClipPath clip = HFT_T(PageObject, GetClipPath)(k.object);
    EXPECT_FALSE(HFT_T(ClipPath, IsNull)(clip));
    EXPECT_EQ(HFT_T(ClipPath, CountPaths)(clip), 0);
    EXPECT_EQ(HFT_T(ClipPath, CountTexts)(clip), 0);
    HFT_PDFPageObject copy = HFT_T(PageObject, Clone)(k.object);
    EXPECT_EQ(HFT_T(PageObject, GetType)(copy), k.type);
    HFT_T(PageObject, Destroy)(copy);
  }
  // Kinds differ: nothing is copied.
  HFT_PDFPageObject path = kinds[1].object;
  HFT_PDFPath unit = Rect(0, 0, 1, 1);
  HFT_T(PageObject, AppendClipPath)(path, unit, 1, 0);
  HFT_T(Path, Destroy)(unit);
  const HFT_Matrix doubled = {2, 0, 0, 2, 0, 0};
  HFT_T(PathObject, SetMatrix)(path, &doubled);
  HFT_T(PageObject, CopyFrom)(kinds[0].object, path);
  HFT_Matrix matrix{};
  HFT_T(PageObject, CopyFrom)(kinds[5].object, path);
  HFT_T(PathObject, GetMatrix)(kinds[5].object, &matrix);
  EXPECT_EQ(matrix.a, 2);
  EXPECT_EQ(HFT_T(ClipPath, CountPaths)(HFT_T(PageObject, GetClipPath)(kinds[5].object)), 1);
  EXPECT_EQ(HFT_T(ClipPath, CountPaths)(HFT_T(PageObject, GetClipPath)(kinds[0].object)), 0);
  for (const auto& k : kinds) HFT_T(PageObject, Destroy)(k.object);
  HFT_T(PageObject, Destroy)(nullptr);
}

TEST_F(HFTStates, TextObjectsBuildTheirItems) {
  HFT_PDFPageObject text = HFT_T(TextObject, New)();
  const uint32_t codes[3] = {65, 66, 67};
  const float kernings[2] = {0, 120};
  HFT_T(TextObject, SetCodesAndKernings)(text, 3, codes, kernings);
  EXPECT_EQ(HFT_T(TextObject, CountItems)(text), 4);
  EXPECT_EQ(HFT_T(TextObject, CountChars)(text), 3);
  std::vector<uint32_t> items;
  for (int32_t i = 0; i < 4; ++i) items.push_back(HFT_T(TextObject, GetCharInfo)(text, i).code);
  EXPECT_EQ(items, (std::vector<uint32_t>{65, 66, 0xFFFFFFFFu, 67}));
  uint32_t code = 0;
  float kerning = 0;
  HFT_T(TextObject, GetNthChar)(text, 1, &code, &kerning);
  EXPECT_EQ(code, 66u);
  EXPECT_FLOAT_EQ(kerning, 120);
  int32_t count = 0;
  uintptr_t stored = 0;
  float* positions = nullptr;
  HFT_T(TextObject, GetData)(text, &count, &stored, &positions);
  EXPECT_EQ(count, 4);
  ASSERT_NE(stored, 0u);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(stored)[2], 0xFFFFFFFFu);
  EXPECT_NE(positions, nullptr);

  // One item: the code itself stands in place of the array.
  const uint32_t one = 88;
  HFT_T(TextObject, SetData)(text, 1, &one, nullptr, 3, 4);
  HFT_T(TextObject, GetData)(text, &count, &stored, &positions);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(stored, 88u);
  EXPECT_FLOAT_EQ(HFT_T(TextObject, GetPosX)(text), 3);
  EXPECT_FLOAT_EQ(HFT_T(TextObject, GetPosY)(text), 4);
  HFT_T(TextObject, MoveTo)(text, 10, 20);
  HFT_Matrix matrix{};
  HFT_T(TextObject, GetTextMatrix)(text, &matrix);
  EXPECT_EQ(std::vector<float>({matrix.a, matrix.d, matrix.e, matrix.f}),
            std::vector<float>({1, 1, 10, 20}));
  HFT_T(TextObject, Reset)(text);
  EXPECT_EQ(HFT_T(TextObject, CountItems)(text), 0);
  HFT_T(TextObject, Destroy)(text);
}

TEST_F(HFTStates, BoundsOfImagesShadingsAndDevices) {
  HFT_PDFPageObject image = HFT_T(ImageObject, New)();
  HFT_T(ImageObject, UpdateBounds)(image);
  EXPECT_EQ(Box(HFT_T(PageObject, GetBBox)(image)), std::vector<float>({0, 0, 1, 1}));
  HFT_T(ImageObject, Transform)(image, HFT_Matrix{10, 0, 0, 5, 2.5f, 3});
  EXPECT_EQ(Box(HFT_T(PageObject, GetBBox)(image)), std::vector<float>({2.5f, 3, 12.5f, 8}));
  const HFT_IntRect device = HFT_T(PageObject, GetDeviceBBox)(image, nullptr);
  EXPECT_EQ(std::vector<int32_t>({device.left, device.top, device.right, device.bottom}),
            std::vector<int32_t>({2, 3, 13, 8}));
  const HFT_Matrix twice = {2, 0, 0, 2, 0, 0};
  const HFT_IntRect scaled = HFT_T(PageObject, GetDeviceBBox)(image, &twice);
  EXPECT_EQ(std::vector<int32_t>({scaled.left, scaled.top, scaled.right, scaled.bottom}),
            std::vector<int32_t>({5, 6, 25, 16}));
  HFT_T(ImageObject, Destroy)(image);

  HFT_PDFPageObject shading = HFT_T(ShadingObject, New)();
  HFT_T(ShadingObject, SetSpare)(shading, 42);
  EXPECT_EQ(HFT_T(ShadingObject, GetSpare)(shading), 42);
  HFT_T(ShadingObject, UpdateBounds)(shading);  // no clip: the box stays
  EXPECT_EQ(Box(HFT_T(PageObject, GetBBox)(shading)), std::vector<float>({0, 0, 0, 0}));
  HFT_PDFPath clip = Rect(1, 2, 3, 4);
  HFT_T(PageObject, AppendClipPath)(shading, clip, 2, 0);
  HFT_T(Path, Destroy)(clip);
  HFT_T(ShadingObject, UpdateBounds)(shading);
  EXPECT_EQ(Box(HFT_T(PageObject, GetBBox)(shading)), std::vector<float>({1, 2, 3, 4}));
  HFT_T(ShadingObject, Transform)(shading, HFT_Matrix{1, 0, 0, 1, 10, 0});
  EXPECT_EQ(Box(HFT_T(PageObject, GetBBox)(shading)), std::vector<float>({11, 2, 13, 4}));
  HFT_T(PageObject, RemoveClipPath)(shading);
  HFT_T(ShadingObject, Destroy)(shading);

  HFT_PDFPageObject path = HFT_T(PathObject, New)();
  HFT_T(PathObject, UpdateBounds)(path);  // no points yet
  HFT_T(Path, AppendRect)(HFT_T(PathObject, GetPath)(path), 0, 0, 10, 10);
  HFT_T(PathObject, SetFillType)(path, 1);
  HFT_T(PathObject, UpdateBounds)(path);
  EXPECT_EQ(Box(HFT_T(PageObject, GetBBox)(path)), std::vector<float>({0, 0, 10, 10}));
  HFT_PDFGraphState wide = HFT_T(GraphState, New)();
  HFT_T(GraphState, SetLineWidth)(wide, 4);
  HFT_T(PathObject, SetStroke)(path, 1);
  HFT_T(PathObject, SetGraphState)(path, wide);
  HFT_T(GraphState, Destroy)(wide);
  // Widened by at least half the line width (joins may reach further).
  const HFT_FloatRect stroked = HFT_T(PageObject, GetBBox)(path);
  EXPECT_LE(stroked.left, -2);
  EXPECT_LE(stroked.bottom, -2);
  EXPECT_GE(stroked.right, 12);
  EXPECT_GE(stroked.top, 12);
  EXPECT_FLOAT_EQ(HFT_T(GraphState, GetLineWidth)(HFT_T(PageObject, GetGraphState)(path)), 4);
  HFT_T(PageObject, SetDefaultColors)(path);
  const CPDF_ColorParams* colors =
      reinterpret_cast<CPDF_ColorState*>(HFT_T(PageObject, GetColorState)(path))->GetObject();
  EXPECT_EQ(colors->fill_rgb_, 0u);
  EXPECT_EQ(colors->stroke_color_.GetColorSpace(),
            CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICEGRAY));
  HFT_T(PathObject, Destroy)(path);

  HFT_PDFPageObject form = HFT_T(FormObject, New)();
  EXPECT_EQ(HFT_T(FormObject, GetForm)(form), nullptr);
  HFT_T(FormObject, Destroy)(form);
  EXPECT_EQ(HFT_T(InlineImagesObject, CountMatrices)(nullptr), 0);
}

TEST_F(HFTStates, ContentMarksFindMCIDsAndKeepCopies) {
  HFT_PDFContentMark mark = HFT_T(ContentMark, New)();
  EXPECT_EQ(HFT_T(ContentMark, GetMCID)(mark), -1);
  HFT_T(ContentMark, DeleteLastItem)(mark);  // nothing to remove
  HFT_T(ContentMark, DeleteItem)(mark, "Span");
  EXPECT_EQ(HFT_T(ContentMark, CountItems)(mark), 0);

  HFT_PDFDictionary props = HFT_T(PDFDictionary, New)();
  HFT_T(PDFDictionary, SetInteger)(props, "MCID", 3);
  HFT_T(ContentMark, AddItem)(mark, "Span", nullptr, 0);
  HFT_T(ContentMark, AddItem)(mark, "P", props, 1);
  HFT_T(PDFObject, Release)(reinterpret_cast<HFT_PDFObject>(props));  // the item's copy stays
  EXPECT_EQ(HFT_T(ContentMark, GetMCID)(mark), 3);
  EXPECT_TRUE(HFT_T(ContentMark, HasMark)(mark, "P"));
  EXPECT_FALSE(HFT_T(ContentMark, HasMark)(mark, "Q"));
  HFT_PDFDictionary found = nullptr;
  EXPECT_TRUE(HFT_T(ContentMark, LookupMark)(mark, "P", &found));
  EXPECT_EQ(HFT_T(PDFDictionary, GetInteger)(found, "MCID"), 3);
  EXPECT_TRUE(HFT_T(ContentMark, LookupMark)(mark, "Span", &found));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(HFT_T(ContentMark, LookupMark)(mark, "Q", &found));

  HFT_PDFContentMarkItem item = HFT_T(ContentMark, GetItem)(mark, 1);
  EXPECT_STREQ(HFT_T(ContentMarkItem, GetName)(item), "P");
  EXPECT_EQ(HFT_T(ContentMarkItem, GetParamType)(item), 2);
  EXPECT_EQ(HFT_T(ContentMark, GetItem)(mark, 2), nullptr);
  EXPECT_EQ(HFT_T(ContentMark, GetItem)(mark, -1), nullptr);

  HFT_T(ContentMark, DeleteItem)(mark, "Q");
  EXPECT_EQ(HFT_T(ContentMark, CountItems)(mark), 2);
  HFT_T(ContentMark, DeleteLastItem)(mark);
  EXPECT_EQ(HFT_T(ContentMark, GetMCID)(mark), -1);
  HFT_T(ContentMark, DeleteItem)(mark, "Span");
  EXPECT_EQ(HFT_T(ContentMark, CountItems)(mark), 0);
  EXPECT_FALSE(HFT_T(ContentMark, IsNull)(mark));
  HFT_T(ContentMark, Destroy)(mark);
  HFT_T(ContentMark, Destroy)(nullptr);

  HFT_PDFContentMarkItem own = HFT_T(ContentMarkItem, New)();
  EXPECT_STREQ(HFT_T(ContentMarkItem, GetName)(own), "");
  EXPECT_EQ(HFT_T(ContentMarkItem, GetParam)(own), nullptr);
  HFT_T(ContentMarkItem, SetName)(own, "Artifact");
  HFT_T(ContentMarkItem, SetParam)(own, 2, HFT_T(PDFDictionary, New)());
  HFT_T(ContentMarkItem, SetParam)(own, 2, HFT_T(PDFDictionary, New)());  // the first is freed
  EXPECT_STREQ(HFT_T(ContentMarkItem, GetName)(own), "Artifact");
  EXPECT_NE(HFT_T(ContentMarkItem, GetParam)(own), nullptr);
  HFT_T(ContentMarkItem, Destroy)(own);
  HFT_T(ContentMarkItem, Destroy)(nullptr);

  CPDF_ContentMark empty;
  HFT_PDFContentMark handle = reinterpret_cast<HFT_PDFContentMark>(&empty);
  EXPECT_EQ(HFT_T(ContentMark, GetMCID)(handle), -1);
  HFT_T(ContentMark, DeleteLastItem)(handle);
  EXPECT_TRUE(HFT_T(ContentMark, IsNull)(handle));
}

}  // namespace hft_pdfstates_test
