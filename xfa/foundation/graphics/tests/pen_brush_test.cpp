#include <gtest/gtest.h>

#include <vector>

#include "pdf/graphics/ckl_graphstatedata.h"
#include "xfa/foundation/graphics/ckl_graphicsbrush.h"
#include "xfa/foundation/graphics/ckl_graphicspen.h"

namespace {

struct PenDeleter {
  void operator()(CKL_GraphicsPen* pen) const { pen->Release(); }
};
struct BrushDeleter {
  void operator()(CKL_GraphicsBrush* brush) const { brush->Release(); }
};
using PenPtr = std::unique_ptr<CKL_GraphicsPen, PenDeleter>;
using BrushPtr = std::unique_ptr<CKL_GraphicsBrush, BrushDeleter>;

TEST(GraphicsPenTest, NewPenDefaults) {
  PenPtr pen(KL_CreateGraphicsPen());
  ASSERT_TRUE(pen);
  EXPECT_EQ(pen->GetMiterLimit(), 10.0f);
  EXPECT_EQ(pen->GetDashStyle(), KL_DASH_SOLID);
  EXPECT_EQ(pen->GetColor(), 0u);
  EXPECT_EQ(pen->GetType(), 0);
  EXPECT_EQ(pen->GetBrush(), nullptr);
}

TEST(GraphicsPenTest, DashStylesScaleByLineWidth) {
  struct Case {
    KL_INT32 style;
    KL_FLOAT width;
    std::vector<KL_FLOAT> dashes;
  };
  const Case cases[] = {
      {KL_DASH_SOLID, 2, {}},
      {KL_DASH_DASH, 2, {6, 2}},
      {KL_DASH_DOT, 0.5f, {0.5f, 0.5f}},
      {KL_DASH_DASHDOT, 2, {6, 2, 2, 2}},
      {KL_DASH_DASHDOTDOT, 1, {3, 1, 1, 1, 1, 1}},
      {KL_DASH_CUSTOM, 3, {3, 6, 1.5f}},
      {9, 2, {}},  // unknown styles draw solid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    PenPtr pen(KL_CreateGraphicsPen());
    pen->SetDashStyle(c.style);
    pen->SetDashArray({1, 2, 0.5f});
    pen->SetLineCap(CKL_GraphStateData::LineCapRound);
    pen->SetLineJoin(CKL_GraphStateData::LineJoinBevel);
    pen->SetDashPhase(1.5f);
    pen->SetMiterLimit(4);
    CKL_GraphStateData state;
    ASSERT_TRUE(KL_PenToGraphState(*pen, c.width, state));
    EXPECT_EQ(state.line_width_, c.width);
    EXPECT_EQ(state.line_cap_, CKL_GraphStateData::LineCapRound);
    EXPECT_EQ(state.line_join_, CKL_GraphStateData::LineJoinBevel);
    EXPECT_EQ(state.dash_phase_, 1.5f);
    EXPECT_EQ(state.miter_limit_, 4.0f);
    std::vector<KL_FLOAT> got(state.dash_array_, state.dash_array_ + state.dash_count_);
    EXPECT_EQ(got, c.dashes);
  }
}

TEST(GraphicsPenTest, BrushesAndArraysAreKept) {
  PenPtr pen(KL_CreateGraphicsPen());
  auto* red = static_cast<CKL_SolidBrush*>(KL_CreateGraphicsBrush(KL_BRUSH_SOLID));
  red->SetColor(0xFFFF0000);
  pen->SetBrush(red, true);  // owned: released with the pen (checked under ASan)
  EXPECT_EQ(pen->GetColor(), 0xFFFF0000u);
  EXPECT_EQ(pen->GetType(), KL_BRUSH_SOLID);

  BrushPtr hatch(KL_CreateGraphicsBrush(KL_BRUSH_HATCH));
  pen->SetBrush(hatch.get(), false);  // replaces and releases the owned brush
  EXPECT_EQ(pen->GetType(), KL_BRUSH_HATCH);
  EXPECT_EQ(pen->GetColor(), 0xFFFF0000u);  // only solid brushes give colour

  pen->SetCompoundArray({0, 0.25f, 0.75f, 1});
  std::vector<KL_FLOAT> values;
  pen->GetCompoundArray(values);
  EXPECT_EQ(pen->CountCompoundArray(), 4);
  EXPECT_EQ(values, (std::vector<KL_FLOAT>{0, 0.25f, 0.75f, 1}));
}

TEST(GraphicsBrushTest, FactoryKindsAndInitialState) {
  EXPECT_EQ(KL_CreateGraphicsBrush(4), nullptr);
  EXPECT_EQ(KL_CreateGraphicsBrush(-1), nullptr);
  for (KL_INT32 kind = 0; kind <= 3; ++kind) {
    BrushPtr brush(KL_CreateGraphicsBrush(kind));
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->GetType(), kind);
    const CKL_Matrix* m = brush->GetMatrix();
    EXPECT_EQ(m->a, 1);
    EXPECT_EQ(m->d, 1);
    EXPECT_EQ(m->e, 0);
  }
  BrushPtr solid(KL_CreateGraphicsBrush(KL_BRUSH_SOLID));
  EXPECT_EQ(static_cast<CKL_SolidBrush*>(solid.get())->GetColor(), 0xFF000000u);
  BrushPtr texture(KL_CreateGraphicsBrush(KL_BRUSH_TEXTURE));
  EXPECT_EQ(static_cast<CKL_TextureBrush*>(texture.get())->GetImage(), nullptr);
  EXPECT_EQ(static_cast<CKL_TextureBrush*>(texture.get())->GetWrapMode(), KL_WRAP_TILE);
}

TEST(GraphicsBrushTest, HatchStyleIsStoredEvenWhenUnknown) {
  BrushPtr brush(KL_CreateGraphicsBrush(KL_BRUSH_HATCH));
  auto* hatch = static_cast<CKL_HatchBrush*>(brush.get());
  EXPECT_EQ(hatch->GetHatchStyle(), -1);
  EXPECT_TRUE(hatch->SetHatchStyle(0));
  EXPECT_TRUE(hatch->SetHatchStyle(52));
  EXPECT_FALSE(hatch->SetHatchStyle(53));
  EXPECT_FALSE(hatch->SetHatchStyle(60));
  EXPECT_EQ(hatch->GetHatchStyle(), 60);
  hatch->SetColor(0xFF00FF00, true);
  hatch->SetColor(0xFF0000FF, false);
  EXPECT_EQ(hatch->GetColor(true), 0xFF00FF00u);
  EXPECT_EQ(hatch->GetColor(false), 0xFF0000FFu);
}

TEST(GraphicsBrushTest, MatrixOperationsAppend) {
  BrushPtr brush(KL_CreateGraphicsBrush(KL_BRUSH_LINEARGRADIENT));
  brush->ScaleMatrix(2, 3);
  brush->TranslateMatrix(10, 20);  // after the scale: not scaled itself
  const CKL_Matrix* m = brush->GetMatrix();
  EXPECT_FLOAT_EQ(m->a, 2);
  EXPECT_FLOAT_EQ(m->d, 3);
  EXPECT_FLOAT_EQ(m->e, 10);
  EXPECT_FLOAT_EQ(m->f, 20);
  brush->ConcatMatrix(CKL_Matrix(1, 0, 0, 1, 1, 1));
  EXPECT_FLOAT_EQ(brush->GetMatrix()->e, 11);
  brush->SetMatrix(CKL_Matrix(0, 1, -1, 0, 5, 6));
  EXPECT_FLOAT_EQ(brush->GetMatrix()->b, 1);
  brush->ResetMatrix();
  EXPECT_FLOAT_EQ(brush->GetMatrix()->b, 0);
  EXPECT_FLOAT_EQ(brush->GetMatrix()->e, 0);

  auto* gradient = static_cast<CKL_LinearGradientBrush*>(brush.get());
  gradient->SetLinearPoints({1, 2}, {3, 4});
  gradient->SetColors(0xFFFF0000, 0xFF0000FF);
  gradient->SetColorStops({{0, 0xFFFF0000}, {1, 0xFF0000FF}});
  CKL_PointF start, end;
  gradient->GetLinearPoints(start, end);
  KL_UINT32 c0 = 0, c1 = 0;
  gradient->GetColors(c0, c1);
  EXPECT_EQ(start.x, 1);
  EXPECT_EQ(end.y, 4);
  EXPECT_EQ(c0, 0xFFFF0000u);
  EXPECT_EQ(c1, 0xFF0000FFu);
  EXPECT_EQ(gradient->CountColorStops(), 2);
}

}  // namespace
