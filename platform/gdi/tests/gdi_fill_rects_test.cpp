// A batch of rectangle fills must leave exactly the pixels of FillRect
// called on each in turn: overlaps in order, brushes changing between and
// coming back, patterns aligned to the brush origin, clips, mapping modes,
// and a bad brush failing its own fills only. Solid fills of boxes and
// PatBlt codes put, pixel by pixel, what the code gives for that pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "platform/gdi/gdi_text.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace fill_rects_test {
namespace {

using gdi_test::Canvas;

struct Case {
  const char* name;
  bool clipped;      // a clip of two rectangles with a gap
  bool anisotropic;  // logical units scaled 3:2 and moved
  POINT brush_org;
};

const Case kCases[] = {
    {"plain", false, false, {0, 0}},
    {"clipped", true, false, {0, 0}},
    {"mapped", false, true, {0, 0}},
    {"clipped mapped with a moved pattern", true, true, {3, 5}},
};

void Prepare(HDC dc, const Case& c) {
  SetBrushOrgEx(dc, c.brush_org.x, c.brush_org.y, nullptr);
  if (c.anisotropic) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2, 2, nullptr);
    SetViewportExtEx(dc, 3, 3, nullptr);
    SetViewportOrgEx(dc, 4, -2, nullptr);
  }
  if (c.clipped) {
    HRGN a = CreateRectRgn(5, 5, 30, 60), b = CreateRectRgn(34, 0, 70, 40);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(dc, a);
    DeleteObject(a);
    DeleteObject(b);
  }
}

TEST(FillRects, MakeThePixelsOfFillRectInTurn) {
  const WORD bits[8] = {0xAA, 0x55, 0xCC, 0x33, 0xF0, 0x0F, 0x81, 0x18};
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH red = CreateSolidBrush(RGB(200, 10, 10)), blue = CreateSolidBrush(RGB(0, 0, 250));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(10, 160, 20));
  HBRUSH pattern = CreatePatternBrush(mono);
  HBRUSH null_brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  const std::vector<plat::BrushFill> fills = {
      {{0, 0, 40, 30}, red},       {{10, 10, 60, 20}, blue},     {{12, 0, 14, 50}, blue},
      {{20, 5, 50, 45}, hatch},    {{25, 25, 25, 40}, red},      {{50, 30, 30, 10}, red},
      {{-5, 35, 80, 50}, pattern}, {{0, 0, 70, 70}, null_brush}, {{2, 2, 8, 8}, red},
      {{60, 2, 69, 69}, pattern},  {{1, 40, 9, 48}, hatch},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(7);
    Canvas batch(72, 64), single(72, 64);
    batch.Randomize(rng);
    std::memcpy(single.bits, batch.bits, sizeof(uint32_t) * 72 * 64);
    Prepare(batch.dc, c);
    Prepare(single.dc, c);
    SetTextColor(batch.dc, RGB(1, 2, 3));
    SetTextColor(single.dc, RGB(1, 2, 3));
    EXPECT_TRUE(plat::FillRects(batch.dc, fills.data(), static_cast<int>(fills.size())));
    for (const plat::BrushFill& f : fills) FillRect(single.dc, &f.rect, f.brush);
    EXPECT_EQ(batch.Pixels(), single.Pixels());
  }
  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(hatch);
  DeleteObject(pattern);
  DeleteObject(mono);
}

// Under a clip of many bands (the update region of a Select All), boxes
// anywhere, thin frame edges among them, fill exactly the pixels that are
// in the box and in the clip, above, below and between the clip's bands.
TEST(FillRects, ABoxUnderAClipOfManyBandsFillsWhereBothHold) {
  std::mt19937 rng(331);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    Canvas canvas(80, 96);
    canvas.Fill(0xFF101010);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < 60; ++i) {
      const int x = pick(76), y = pick(92);
      HRGN box = CreateRectRgn(x, y, x + 1 + pick(12), y + 1 + pick(10));
      CombineRgn(clip, clip, box, RGN_OR);
      DeleteObject(box);
    }
    SelectClipRgn(canvas.dc, clip);
    HBRUSH brush = CreateSolidBrush(RGB(200, 30, 60));
    std::vector<RECT> boxes;
    for (int i = 0; i < 12; ++i) {
      const int x = pick(78), y = pick(94), w = 1 + pick(20), h = 1 + pick(20);
      // A frame's edges: one pixel across, or one pixel down.
      if (i % 3 == 1)
        boxes.push_back(RECT{x, y, x + 1, y + h});
      else if (i % 3 == 2)
        boxes.push_back(RECT{x, y, x + w, y + 1});
      else
        boxes.push_back(RECT{x, y, x + w, y + h});
      FillRect(canvas.dc, &boxes.back(), brush);
    }
    for (int y = 0; y < canvas.height; ++y) {
      for (int x = 0; x < canvas.width; ++x) {
        bool inside = false;
        for (const RECT& b : boxes)
          inside |= x >= b.left && x < b.right && y >= b.top && y < b.bottom;
        inside &= PtInRegion(clip, x, y) != FALSE;
        const uint32_t want = inside ? 0xC81E3Cu : 0x101010u;
        ASSERT_EQ(canvas.At(x, y) & 0xFFFFFFu, want) << x << "," << y;
      }
    }
    DeleteObject(brush);
    DeleteObject(clip);
  }
}

TEST(FillRects, ABadBrushFailsOnlyItsOwnFills) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH gone = CreateSolidBrush(RGB(0, 255, 0));
  DeleteObject(gone);
  Canvas canvas(8, 4);
  canvas.Fill(0x00FFFFFF);
  const plat::BrushFill fills[] = {
      {{0, 0, 2, 4}, red}, {{2, 0, 4, 4}, gone}, {{4, 0, 6, 4}, nullptr}, {{6, 0, 8, 4}, red}};
  SetLastError(0);
  EXPECT_FALSE(plat::FillRects(canvas.dc, fills, 4));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  for (int x = 0; x < 8; ++x) {
    const bool filled = x < 2 || x >= 6;
    EXPECT_EQ(canvas.At(x, 1) & 0x00FFFFFF, filled ? 0x00FF0000u : 0x00FFFFFFu) << x;
  }
  EXPECT_FALSE(plat::FillRects(nullptr, fills, 1));
  EXPECT_FALSE(plat::FillRects(canvas.dc, nullptr, 1));
  EXPECT_FALSE(plat::FillRects(canvas.dc, fills, -1));
  EXPECT_TRUE(plat::FillRects(canvas.dc, nullptr, 0));
  DeleteObject(red);
}

// The solid fills of a box against each pixel's answer, on 32-bit sections
// top-down and bottom-up (rows in either direction in memory), through clips
// of none, two and many rectangles, with boxes of odd widths, one row or
// column, and boxes reaching past the bitmap.
TEST(SolidFills, PutEachPixelTheAnswerOfTheCode) {
  constexpr int kW = 45, kH = 37;
  constexpr COLORREF kColour = RGB(200, 30, 90);
  const uint32_t pixel = 0x00C81E5A;
  struct Op {
    const char* name;
    std::function<void(HDC, const RECT&, HBRUSH)> draw;
    std::function<uint32_t(uint32_t)> answer;
  };
  const Op ops[] = {
      {"FillRect", [](HDC dc, const RECT& r, HBRUSH b) { FillRect(dc, &r, b); },
       [&](uint32_t) { return pixel; }},
      {"FillRect over an XOR mix",
       [](HDC dc, const RECT& r, HBRUSH b) {
         SetROP2(dc, R2_XORPEN);
         FillRect(dc, &r, b);
       },
       [&](uint32_t) { return pixel; }},
      {"opaque ExtTextOut",
       [](HDC dc, const RECT& r, HBRUSH) {
         SetBkColor(dc, kColour);
         ExtTextOutW(dc, r.left, r.top, ETO_OPAQUE, &r, nullptr, 0, nullptr);
       },
       [&](uint32_t) { return pixel; }},
      {"InvertRect", [](HDC dc, const RECT& r, HBRUSH) { InvertRect(dc, &r); },
       [](uint32_t d) { return ~d & 0x00FFFFFF; }},
      {"PATCOPY", nullptr, [&](uint32_t) { return pixel; }},
      {"BLACKNESS", nullptr, [](uint32_t) { return 0u; }},
      {"WHITENESS", nullptr, [](uint32_t) { return 0xFFFFFFFFu; }},
      {"PATINVERT", nullptr, [&](uint32_t d) { return d ^ pixel; }},
      {"DSTINVERT", nullptr, [](uint32_t d) { return ~d; }},
  };
  const std::pair<const char*, DWORD> blts[] = {{"PATCOPY", PATCOPY},
                                                {"BLACKNESS", BLACKNESS},
                                                {"WHITENESS", WHITENESS},
                                                {"PATINVERT", PATINVERT},
                                                {"DSTINVERT", DSTINVERT}};
  const RECT boxes[] = {{3, 2, 40, 31},  {-4, -3, 9, 70}, {0, 0, kW, kH},
                        {17, 5, 18, 36}, {1, 20, 44, 21}, {30, 10, 60, 50}};
  std::vector<std::pair<const char*, HRGN>> clips = {
      {"no clip", nullptr},
      {"two rectangles", CreateRectRgn(2, 1, 20, 30)},
      {"an ellipse", CreateEllipticRgn(-6, 3, 41, 35)},
  };
  {
    HRGN right = CreateRectRgn(25, 4, 44, 36);
    CombineRgn(clips[1].second, clips[1].second, right, RGN_OR);
    DeleteObject(right);
  }
  HBRUSH brush = CreateSolidBrush(kColour);
  for (bool bottom_up : {false, true}) {
    for (const auto& [clip_name, clip] : clips) {
      std::vector<char> clipped_in(static_cast<size_t>(kW) * kH, 1);
      for (int y = 0; clip && y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          clipped_in[static_cast<size_t>(y) * kW + x] = PtInRegion(clip, x, y) != 0;
      for (const Op& op : ops) {
        for (const RECT& box : boxes) {
          SCOPED_TRACE(testing::Message() << (bottom_up ? "bottom-up " : "top-down ") << clip_name
                                          << " " << op.name << " box " << box.left << "," << box.top
                                          << "," << box.right << "," << box.bottom);
          HDC dc = CreateCompatibleDC(nullptr);
          const BITMAPINFO info = gdi_test::Info(kW, bottom_up ? kH : -kH, 32);
          void* bits = nullptr;
          HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
          ASSERT_TRUE(section && bits);
          HGDIOBJ old_bitmap = SelectObject(dc, section);
          auto* px = static_cast<uint32_t*>(bits);
          std::mt19937 rng(11);
          for (int i = 0; i < kW * kH; ++i) px[i] = rng();
          const std::vector<uint32_t> before(px, px + kW * kH);
          if (clip) SelectClipRgn(dc, clip);
          HGDIOBJ old_brush = SelectObject(dc, brush);
          if (op.draw) {
            op.draw(dc, box, brush);
          } else {
            for (const auto& [name, rop] : blts)
              if (std::strcmp(name, op.name) == 0)
                PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, rop);
          }
          int wrong = 0;
          for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
              const size_t i = static_cast<size_t>(bottom_up ? kH - 1 - y : y) * kW + x;
              const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom &&
                              clipped_in[static_cast<size_t>(y) * kW + x];
              const uint32_t want = in ? op.answer(before[i]) : before[i];
              if (px[i] != want && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << px[i]
                              << " instead of " << want;
            }
          }
          EXPECT_EQ(wrong, 0);
          SelectObject(dc, old_brush);
          SelectObject(dc, old_bitmap);
          DeleteObject(section);
          DeleteDC(dc);
        }
      }
    }
  }
  for (auto& [name, clip] : clips)
    if (clip) DeleteObject(clip);
  DeleteObject(brush);
}

}  // namespace
}  // namespace fill_rects_test
