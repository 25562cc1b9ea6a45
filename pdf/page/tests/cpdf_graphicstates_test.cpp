#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/tests/containers_test_allocator.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/page/cpdf_allstates.h"
#include "pdf/page/cpdf_contentmark.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/render/cpdf_pattern.h"
#include "pdf/page/tests/page_test_util.h"

namespace {

using page_test::TestDocument;

CPDF_ObjectPtr<CPDF_Object> Parse(const std::string& text) {
  return CPDF_ObjectPtr<CPDF_Object>(
      PDF_ParseObjectFromString(CKL_ByteStringView(text.data(), static_cast<int>(text.size()))));
}

CPDF_Path RectPath(KL_FLOAT l, KL_FLOAT b, KL_FLOAT r, KL_FLOAT t) {
  CPDF_Path path;
  path.GetModify()->AppendRect(l, b, r, t);
  return path;
}

class GraphicStatesTest : public page_test::PageDataSuite {};

TEST_F(GraphicStatesTest, ChangesNeverShowThroughAnotherHolder) {
  CPDF_TextState first;
  first.GetModify()->font_size_ = 12;
  CPDF_TextState second = first;
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.GetRefCount(), 2);
  second.GetModify()->font_size_ = 20;
  EXPECT_NE(first, second);
  EXPECT_EQ(first.GetObject()->font_size_, 12);
  EXPECT_EQ(second.GetObject()->font_size_, 20);
  EXPECT_EQ(first.GetRefCount(), 1);

  CPDF_GraphState graph;
  graph.GetModify()->SetDashCount(2);
  graph.GetModify()->dash_array_[0] = 3;
  CPDF_GraphState copy = graph;
  copy.GetModify()->dash_array_[0] = 9;
  EXPECT_EQ(graph.GetObject()->dash_array_[0], 3);

  CPDF_ObjectStates states;
  states.ResetColorState();
  CPDF_ObjectStates other;
  other.CopyStates(states);
  const KL_FLOAT red[3] = {1, 0, 0};
  other.color_state_.GetModify()->SetFill(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB), red,
                                          3);
  EXPECT_EQ(states.color_state_.GetObject()->fill_rgb_, 0u);
  EXPECT_EQ(other.color_state_.GetObject()->fill_rgb_, 0x0000FFu);

  // Defaults of fresh records.
  CPDF_GeneralState general;
  const CPDF_ExtGStateParams* params = general.GetModify();
  EXPECT_STREQ(params->blend_mode_, "Normal");
  EXPECT_EQ(params->fill_alpha_, 1);
  EXPECT_EQ(params->flatness_, 1);
  EXPECT_EQ(params->smask_matrix_[0], 0);
  CPDF_TextState text;
  EXPECT_EQ(text.GetModify()->font_size_, 1);
  CPDF_GraphState fresh;
  EXPECT_EQ(fresh.GetModify()->miter_limit_, 10);
}

TEST_F(GraphicStatesTest, ClipPaths) {
  // Merging drops an enclosing rectangle.
  const struct {
    bool merge;
    KL_INT32 paths;
  } merges[] = {{true, 1}, {false, 2}};
  for (const auto& m : merges) {
    CPDF_ClipPath clip;
    clip.AppendPath(RectPath(0, 0, 10, 10), CPDF_ClipPathData::kWinding, false);
    clip.AppendPath(RectPath(2, 2, 8, 8), CPDF_ClipPathData::kEvenOdd, m.merge);
    EXPECT_EQ(clip.GetPathCount(), m.paths);
    EXPECT_EQ(clip.GetClipType(m.paths - 1), CPDF_ClipPathData::kEvenOdd);
  }
  // The arrays grow by 8; deleting past the count does nothing.
  CPDF_ClipPath clip;
  EXPECT_EQ(clip.GetClipBox().right, 0);  // no record: the zero box
  for (int i = 0; i < 8; ++i) clip.AppendPath(RectPath(0, 0, 20 - i, 20), 2, false);
  EXPECT_EQ(clip.GetPathCapacity(), 8);
  clip.DeletePath(8);
  EXPECT_EQ(clip.GetPathCount(), 8);
  clip.AppendPath(RectPath(1, 1, 5, 5), 2, false);
  EXPECT_EQ(clip.GetPathCapacity(), 16);
  EXPECT_EQ(clip.GetPathCount(), 9);
  const CKL_FloatRect box = clip.GetClipBox();
  EXPECT_EQ(std::vector<KL_FLOAT>({box.left, box.bottom, box.right, box.top}),
            std::vector<KL_FLOAT>({1, 1, 5, 5}));
  clip.DeletePath(8);
  EXPECT_EQ(clip.GetPathCount(), 8);
  EXPECT_EQ(clip.GetClipBox().right, 13);

  // Text clips: at most 1024 entries before a group.
  CPDF_ClipPath texts;
  std::vector<CPDF_TextObject*> many;
  for (int i = 0; i < 1021; ++i) many.push_back(new CPDF_TextObject);
  texts.AppendTexts(many.data(), 1021);
  EXPECT_EQ(texts.GetTextCount(), 1022);
  CPDF_TextObject* three[3] = {new CPDF_TextObject, new CPDF_TextObject, new CPDF_TextObject};
  texts.AppendTexts(three, 3);  // destroyed (ASan would report a leak)
  EXPECT_EQ(texts.GetTextCount(), 1022);
  CPDF_TextObject* two[2] = {new CPDF_TextObject, new CPDF_TextObject};
  texts.AppendTexts(two, 2);
  EXPECT_EQ(texts.GetTextCount(), 1025);
  EXPECT_EQ(texts.GetText(1024), nullptr);

  // A text group's box is its objects' outer integer boxes, intersected
  // with the paths.
  CPDF_ClipPath mixed;
  mixed.AppendPath(RectPath(0, 0, 100, 100), 2, false);
  auto* text = new CPDF_TextObject;
  text->left_ = 10.5f;
  text->right_ = 200;
  text->bottom_ = 20.2f;
  text->top_ = 30;
  CPDF_TextObject* group[1] = {text};
  mixed.AppendTexts(group, 1);
  const CKL_FloatRect mixed_box = mixed.GetClipBox();
  EXPECT_EQ(
      std::vector<KL_FLOAT>({mixed_box.left, mixed_box.bottom, mixed_box.right, mixed_box.top}),
      std::vector<KL_FLOAT>({10, 20, 100, 30}));
  // Copies clone the texts and share the paths.
  CPDF_ClipPath copy = mixed;
  copy.Transform(CKL_Matrix(1, 0, 0, 1, 5, 0));
  EXPECT_EQ(mixed.GetClipBox().left, 10);
  EXPECT_NE(copy.GetText(0), mixed.GetText(0));
}

// A content interpreter stand-in for ProcessExtGS.
class FakeContext final : public IPDF_ExtGSContext {
 public:
  CPDF_PageObjectList* GetObjectList() override { return &list; }
  CKL_Matrix GetCurrentCTM() override { return CKL_Matrix(2, 0, 0, 2, 5, 6); }
  // Stand-in fonts, never dereferenced: adopted without a count.
  CPDF_FontHolder FindFontByName(const CKL_ByteString& name) override {
    looked_up = name;
    return CPDF_FontHolder::Adopt(reinterpret_cast<CPDF_Font*>(0x1000), nullptr);
  }
  CPDF_FontHolder FindFontForDict(CPDF_Dictionary* dict) override {
    dict_seen = dict;
    return CPDF_FontHolder::Adopt(reinterpret_cast<CPDF_Font*>(0x2000), nullptr);
  }
  CPDF_PageObjectList list;
  CKL_ByteString looked_up;
  CPDF_Dictionary* dict_seen = nullptr;
};

TEST_F(GraphicStatesTest, ExtGStateKeys) {
  struct Case {
    const char* dict;
    // Checks on the result.
    void (*check)(const CPDF_AllStates& s, const FakeContext& c);
  };
  const Case cases[] = {
      {"<< /LW 3 /LC 1 /LJ 2 /ML 4 >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         const auto* g = s.graph_state_.GetObject();
         EXPECT_EQ(g->line_width_, 3);
         EXPECT_EQ(g->line_cap_, 1);
         EXPECT_EQ(g->line_join_, 2);
         EXPECT_EQ(g->miter_limit_, 4);
       }},
      {"<< /D [[2 3] 1] >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         const auto* g = s.graph_state_.GetObject();
         ASSERT_EQ(g->dash_count_, 2);
         EXPECT_EQ(g->dash_array_[1], 3);
         EXPECT_EQ(g->dash_phase_, 1);
       }},
      {"<< /D [5 1] /LW /Thick >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         // A dash without array does nothing; a width that is no number
         // reads 0.
         EXPECT_EQ(s.graph_state_.GetObject()->dash_count_, 0);
         EXPECT_EQ(s.graph_state_.GetObject()->line_width_, 0);
       }},
      {"<< /RI /Saturation /FL 2 /SM 0.3 /SA true /AIS true /TK false /OPM 1 >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         const auto* g = s.general_state_.GetObject();
         EXPECT_EQ(g->render_intent_, 2);
         EXPECT_EQ(g->flatness_, 2);
         EXPECT_FLOAT_EQ(g->smoothness_, 0.3f);
         EXPECT_EQ(g->stroke_adjust_, 1);
         EXPECT_EQ(g->alpha_source_, 1);
         EXPECT_EQ(g->text_knockout_, 0);
         EXPECT_EQ(g->op_mode_, 1);
       }},
      {"<< /OP true >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         EXPECT_EQ(s.general_state_.GetObject()->stroke_op_, 1);
         EXPECT_EQ(s.general_state_.GetObject()->fill_op_, 1);
       }},
      {"<< /op false /OP true >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         EXPECT_EQ(s.general_state_.GetObject()->stroke_op_, 1);
         EXPECT_EQ(s.general_state_.GetObject()->fill_op_, 0);
       }},
      {"<< /OP true /op false >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         EXPECT_EQ(s.general_state_.GetObject()->stroke_op_, 1);
         EXPECT_EQ(s.general_state_.GetObject()->fill_op_, 0);
       }},
      {"<< /BM /Multiply >>",
       [](const CPDF_AllStates& s, const FakeContext& c) {
         EXPECT_EQ(s.general_state_.GetObject()->blend_type_, PDF_BLEND_MULTIPLY);
         EXPECT_FALSE(c.list.backdrop_needed_);
       }},
      {"<< /BM /Screen >>",
       [](const CPDF_AllStates& s, const FakeContext& c) {
         EXPECT_EQ(s.general_state_.GetObject()->blend_type_, PDF_BLEND_SCREEN);
         EXPECT_TRUE(c.list.backdrop_needed_);
       }},
      {"<< /BM [/Darken /Normal] >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         EXPECT_STREQ(s.general_state_.GetObject()->blend_mode_, "Darken");
         EXPECT_EQ(s.general_state_.GetObject()->blend_type_, PDF_BLEND_DARKEN);
       }},
      {"<< /BM /Foo >>",
       [](const CPDF_AllStates& s, const FakeContext& c) {
         EXPECT_STREQ(s.general_state_.GetObject()->blend_mode_, "Foo");
         EXPECT_EQ(s.general_state_.GetObject()->blend_type_, PDF_BLEND_NORMAL);
         EXPECT_FALSE(c.list.backdrop_needed_);
       }},
      {"<< /BM /ABlendModeNameFarTooLong >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         EXPECT_STREQ(s.general_state_.GetObject()->blend_mode_, "Normal");
       }},
      {"<< /CA 1.5 /ca -0.2 >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         EXPECT_EQ(s.general_state_.GetObject()->stroke_alpha_, 1);
         EXPECT_EQ(s.general_state_.GetObject()->fill_alpha_, 0);
       }},
      {"<< /SMask << /S /Luminosity >> >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         const auto* g = s.general_state_.GetObject();
         ASSERT_NE(g->soft_mask_, nullptr);
         EXPECT_EQ(g->smask_matrix_[0], 2);
         EXPECT_EQ(g->smask_matrix_[5], 6);
       }},
      {"<< /SMask /None >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         EXPECT_EQ(s.general_state_.GetObject()->soft_mask_, nullptr);
       }},
      {"<< /TR2 /Default /TR << /FunctionType 2 >> >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         EXPECT_EQ(s.general_state_.GetObject()->transfer_func_, nullptr);
       }},
      {"<< /TR << /FunctionType 2 >> >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         EXPECT_NE(s.general_state_.GetObject()->transfer_func_, nullptr);
       }},
      {"<< /TR /Identity >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         EXPECT_EQ(s.general_state_.GetObject()->transfer_func_, nullptr);
       }},
      {"<< /BG 1 /BG2 2 /UCR 3 /HT 4 >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         const auto* g = s.general_state_.GetObject();
         EXPECT_EQ(g->bg_->GetInteger(), 2);
         EXPECT_EQ(g->ucr_->GetInteger(), 3);
         EXPECT_EQ(g->ht_->GetInteger(), 4);
       }},
      {"<< /Font [/F1 9] >>",
       [](const CPDF_AllStates& s, const FakeContext& c) {
         EXPECT_EQ(s.text_state_.GetObject()->font_size_, 9);
         EXPECT_EQ(c.looked_up, CKL_ByteString("F1"));
         EXPECT_EQ(s.text_state_.GetFont(), reinterpret_cast<CPDF_Font*>(0x1000));
       }},
      {"<< /Font [<< /Type /Font >> 7] >>",
       [](const CPDF_AllStates& s, const FakeContext& c) {
         EXPECT_NE(c.dict_seen, nullptr);
         EXPECT_EQ(s.text_state_.GetFont(), reinterpret_cast<CPDF_Font*>(0x2000));
       }},
      {"<< /Font /F1 /LW null /Unknown 5 >>",
       [](const CPDF_AllStates& s, const FakeContext&) {
         EXPECT_TRUE(s.text_state_.IsNull());
         EXPECT_TRUE(s.graph_state_.IsNull());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dict);
    CPDF_ObjectPtr<CPDF_Object> dict = Parse(c.dict);
    ASSERT_NE(dict, nullptr);
    CPDF_AllStates states;
    states.ctm_ = CKL_Matrix(1, 0, 0, 1, 7, 8);
    FakeContext context;
    states.ProcessExtGS(dict->AsDictionary(), &context);
    c.check(states, context);
    // The general state keeps the state's CTM.
    EXPECT_EQ(states.general_state_.GetObject()->matrix_[4], 7);
  }
}

TEST_F(GraphicStatesTest, HostileExtGStates) {
  // Wrong types everywhere, and a dash array of a million entries: all end
  // at once with what can be read.
  std::string huge = "<< /D [[";
  for (int i = 0; i < 1000000; ++i) huge += "1 ";
  huge += "] 0] >>";
  const char* wrong[] = {
      "<< /LW (wide) /LC [1] /LJ << >> /ML /M /D 5 /RI 3 /FL [] /BM 7 /CA (x) /ca [0.5] "
      "/SMask 5 /TR2 [1 2] /Font 5 /OP (yes) /HT null >>",
      "<< /Font [] /BM [] /D [[] /x] >>",
      "<< /Font [5 /x] /SMask [/None] >>",
  };
  std::vector<std::string> dicts(std::begin(wrong), std::end(wrong));
  dicts.push_back(huge);
  for (const std::string& text : dicts) {
    CPDF_ObjectPtr<CPDF_Object> dict = Parse(text);
    ASSERT_NE(dict, nullptr);
    CPDF_AllStates states;
    FakeContext context;
    ScopedTestAllocator allocator;
    states.ProcessExtGS(dict->AsDictionary(), &context);
    states.ProcessExtGS(dict->AsDictionary(), nullptr);
    // A few blocks whatever the dash's length: a million entries are taken
    // in one, not grown an entry at a time.
    EXPECT_LT(allocator.requests(), 64);
    EXPECT_EQ(states.general_state_.GetObject()->soft_mask_, nullptr);
  }
  CPDF_AllStates states;
  states.ProcessExtGS(nullptr, nullptr);
  states.SetLineDash(nullptr, 1, 1);
  EXPECT_EQ(states.graph_state_.GetObject()->dash_count_, 0);
}

TEST_F(GraphicStatesTest, BlendModesAndIntents) {
  const struct {
    const char* name;
    KL_INT32 type;
  } blends[] = {{"Normal", 0},      {"Compatible", 0},
                {"Multiply", 1},    {"Screen", 2},
                {"Overlay", 3},     {"Darken", 4},
                {"Lighten", 5},     {"ColorDodge", 6},
                {"ColorBurn", 7},   {"HardLight", 8},
                {"SoftLight", 9},   {"Difference", 10},
                {"Exclusion", 11},  {"Hue", 21},
                {"Saturation", 22}, {"Color", 23},
                {"Luminosity", 24}, {"Colorful", 23},
                {"Multiplied", 1},  {"Foo", 0},
                {"Hu", 0},          {"", 0}};
  for (const auto& b : blends) EXPECT_EQ(PDF_BlendModeFromName(b.name), b.type) << b.name;
  const struct {
    const char* name;
    KL_INT32 intent;
  } intents[] = {{"AbsoluteColorimetric", 1}, {"Saturation", 2}, {"Perceptual", 3},
                 {"RelativeColorimetric", 0}, {"Abs", 0},        {"", 0}};
  for (const auto& i : intents) EXPECT_EQ(PDF_RenderIntentFromName(i.name), i.intent) << i.name;
}

TEST_F(GraphicStatesTest, LineDashAndCopy) {
  CPDF_AllStates states;
  CPDF_ObjectPtr<CPDF_Object> dashes = Parse("[1 2 3]");
  states.SetLineDash(dashes->AsArray(), 4, 2);
  const CPDF_GraphStateParams* graph = states.graph_state_.GetObject();
  ASSERT_EQ(graph->dash_count_, 3);
  EXPECT_EQ(std::vector<KL_FLOAT>(graph->dash_array_, graph->dash_array_ + 3),
            std::vector<KL_FLOAT>({2, 4, 6}));
  EXPECT_EQ(graph->dash_phase_, 8);
  states.text_x_ = 3;
  states.horizontal_scale_ = 0.5f;
  CPDF_AllStates copy;
  copy.CopyFrom(states);
  EXPECT_EQ(copy.graph_state_, states.graph_state_);
  EXPECT_EQ(copy.text_x_, 3);
  EXPECT_EQ(copy.horizontal_scale_, 0.5f);
}

TEST_F(GraphicStatesTest, ContentMarks) {
  CPDF_ObjectPtr<CPDF_Object> props = Parse("<< /MCID 4 >>");
  CPDF_ObjectPtr<CPDF_Object> other = Parse("<< /Lang (en) >>");
  const struct {
    const char* what;
    bool direct;
    bool with_dict;
    KL_INT32 mcid;
  } cases[] = {{"held dictionary", false, true, 4},
               {"direct dictionary", true, true, 4},
               {"no dictionary", false, false, -1}};
  for (const auto& c : cases) {
    CPDF_ContentMark mark;
    mark.GetModify()->AddMark("Span", c.with_dict ? props->AsDictionary() : nullptr, c.direct);
    EXPECT_EQ(mark.GetObject()->GetMCID(), c.mcid) << c.what;
    CPDF_Dictionary* found = nullptr;
    EXPECT_TRUE(mark.GetObject()->LookupMark("Span", found));
    EXPECT_EQ(found != nullptr, c.with_dict) << c.what;
    if (c.direct) {
      EXPECT_NE(found, props.get()) << c.what;
    }
  }
  // The first dictionary with an MCID gives it.
  CPDF_ContentMarkData data;
  data.AddMark("Artifact", other->AsDictionary(), false);
  EXPECT_EQ(data.GetMCID(), -1);
  data.AddMark("Span", props->AsDictionary(), true);
  EXPECT_EQ(data.GetMCID(), 4);
  EXPECT_TRUE(data.HasMark("Artifact"));
  data.DeleteMark("Artifact");
  EXPECT_FALSE(data.HasMark("Artifact"));
  data.DeleteLastMark();
  data.DeleteLastMark();  // nothing left: no effect
  EXPECT_EQ(data.CountItems(), 0);
  CPDF_Dictionary* none = nullptr;
  EXPECT_FALSE(data.LookupMark("Span", none));
  // Copies of a mark list clone direct dictionaries.
  CPDF_ContentMark mark;
  mark.GetModify()->AddMark("Span", props->AsDictionary(), true);
  CPDF_ContentMark copy = mark;
  copy.GetModify()->AddMark("B", nullptr, false);
  EXPECT_EQ(mark.GetObject()->CountItems(), 1);
  EXPECT_EQ(copy.GetObject()->CountItems(), 2);
  EXPECT_NE(copy.GetObject()->GetItem(0).dict_, mark.GetObject()->GetItem(0).dict_);
}

TEST_F(GraphicStatesTest, ColorSetting) {
  CPDF_ColorParams colors;
  colors.SetDefault();
  EXPECT_EQ(colors.fill_rgb_, 0u);
  const KL_FLOAT gray = 0.5f;
  colors.SetFill(nullptr, &gray, 1);
  EXPECT_EQ(colors.fill_rgb_, 0x7F7F7Fu);
  // Too few values: the space changes, the values and RGB word stay.
  const KL_FLOAT two[2] = {1, 0};
  colors.SetFill(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB), two, 2);
  EXPECT_EQ(colors.fill_color_.GetColorSpace()->GetFamily(), PDFCS_DEVICERGB);
  EXPECT_EQ(colors.fill_rgb_, 0x7F7F7Fu);
  const KL_FLOAT rgb[3] = {0, 0, 1};
  colors.SetStroke(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB), rgb, 3);
  EXPECT_EQ(colors.stroke_rgb_, 0xFF0000u);
  // Without space and without values the colour becomes DeviceGray.
  CPDF_ColorParams fresh;
  fresh.SetStroke(nullptr, &gray, 1);
  EXPECT_EQ(fresh.stroke_color_.GetColorSpace()->GetFamily(), PDFCS_DEVICEGRAY);

  // Patterns: coloured tiling patterns that do not convert are light gray.
  TestDocument doc;
  doc.Add({"1 0 obj << /PatternType 1 /PaintType 1 /Length 0 >> stream\n\nendstream endobj",
           "2 0 obj << /PatternType 1 /PaintType 2 /Length 0 >> stream\n\nendstream endobj"});
  CPDF_Pattern* coloured = doc->GetPattern(doc.Object(1), false);
  CPDF_Pattern* uncoloured = doc->GetPattern(doc.Object(2), false);
  ASSERT_NE(coloured, nullptr);
  CPDF_ColorState state;
  state.SetFillPattern(coloured, nullptr, 0);
  EXPECT_EQ(state.GetObject()->fill_rgb_, CPDF_ColorParams::kPatternGray);
  state.SetStrokePattern(uncoloured, nullptr, 0);
  EXPECT_EQ(state.GetObject()->stroke_rgb_, CPDF_ColorParams::kNoRGB);
}

TEST_F(GraphicStatesTest, PathObjectBounds) {
  const struct {
    const char* what;
    bool stroke;
    KL_FLOAT width;
    CKL_Matrix matrix;
    std::vector<KL_FLOAT> box;  // left, right, top, bottom
  } cases[] = {
      {"filled", false, 1, CKL_Matrix(), {0, 10, 10, 0}},
      {"hairline", true, 0, CKL_Matrix(), {-0.5f, 10.5f, 10.5f, -0.5f}},
      {"stroked", true, 2, CKL_Matrix(), {-2, 12, 12, -2}},
      {"scaled", false, 1, CKL_Matrix(2, 0, 0, 3, 1, 1), {1, 21, 31, 1}},
  };
  for (const auto& c : cases) {
    CPDF_PathObject path;
    path.path_ = RectPath(0, 0, 10, 10);
    path.stroke_ = c.stroke;
    path.matrix_ = c.matrix;
    CPDF_GraphState graph;
    graph.GetModify()->line_width_ = c.width;
    path.SetGraphState(graph);
    EXPECT_EQ(std::vector<KL_FLOAT>({path.left_, path.right_, path.top_, path.bottom_}), c.box)
        << c.what;
  }
  CPDF_PathObject path;
  path.path_ = RectPath(0, 0, 10, 10);
  path.UpdateBounds();
  path.Transform(CKL_Matrix(1, 0, 0, 1, 5, 5));
  EXPECT_EQ(path.left_, 5);
  auto* copy = static_cast<CPDF_PathObject*>(path.Clone());
  EXPECT_EQ(copy->path_, path.path_);
  EXPECT_EQ(copy->right_, 15);
  CPDF_PageObject::Release(copy);
  CPDF_PathObject empty;
  empty.UpdateBounds();
  EXPECT_EQ(empty.right_, 0);
}

TEST_F(GraphicStatesTest, ObjectsShareTheirRecords) {
  // As the interpreter makes objects: each takes the current states; the
  // state changes every 100 objects.
  CPDF_AllStates current;
  current.graph_state_.GetModify();
  current.ResetColorState();
  current.text_state_.GetModify();
  current.general_state_.GetModify();
  std::vector<CPDF_PathObject*> objects;
  for (int i = 0; i < 10000; ++i) {
    if (i % 100 == 0 && i) current.graph_state_.GetModify()->line_width_ = static_cast<KL_FLOAT>(i);
    if (i % 100 == 50) {
      const KL_FLOAT gray = i / 10000.0f;
      current.color_state_.GetModify()->SetFill(nullptr, &gray, 1);
    }
    auto* path = new CPDF_PathObject;
    path->CopyStates(current);
    objects.push_back(path);
  }
  std::set<const void*> graph, color, text, general;
  for (const CPDF_PathObject* path : objects) {
    graph.insert(path->graph_state_.GetObject());
    color.insert(path->color_state_.GetObject());
    text.insert(path->text_state_.GetObject());
    general.insert(path->general_state_.GetObject());
  }
  EXPECT_EQ(graph.size(), 100u);
  EXPECT_EQ(color.size(), 101u);
  EXPECT_EQ(text.size(), 1u);
  EXPECT_EQ(general.size(), 1u);
  for (CPDF_PathObject* path : objects) CPDF_PageObject::Release(path);
}

}  // namespace
