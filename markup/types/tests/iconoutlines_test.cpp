// The note and file attachment icon outlines: the table's counts for every
// name, exact points of the given outlines, the designed ones inside their
// box, the choice by name, and the operator text.
#include "markup/types/icons/reader_iconoutlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace iconoutlines_test {
namespace {

std::string Text(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), s.GetLength());
}

struct Counts {
  const char* name;
  bool note;
  int points, subpaths, lines, curve_points;
};

constexpr Counts kTable[] = {
    {"Check", true, 16, 1, 0, 15},      {"Circle", true, 26, 2, 0, 24},
    {"Comment", true, 30, 4, 8, 18},    {"Cross", true, 13, 1, 12, 0},
    {"Help", true, 59, 3, 2, 54},       {"Insert", true, 4, 1, 3, 0},
    {"Key", true, 28, 2, 11, 15},       {"NewParagraph", true, 28, 4, 18, 6},
    {"Note", true, 17, 4, 13, 0},       {"Paragraph", true, 12, 1, 8, 3},
    {"RightArrow", true, 10, 1, 9, 0},  {"RightPointer", true, 5, 1, 4, 0},
    {"Star", true, 11, 1, 10, 0},       {"UpArrow", true, 8, 1, 7, 0},
    {"UpLeftArrow", true, 8, 1, 7, 0},  {"Graph", false, 20, 4, 16, 0},
    {"Paperclip", false, 33, 1, 8, 24}, {"PushPin", false, 24, 3, 9, 12},
    {"Tag", false, 12, 4, 8, 0},
};

std::vector<CReader_IconPoint> Points(const Counts& c, const CKL_FloatRect& box) {
  return c.note ? Reader_GetNoteIconPoints(c.name, box)
                : Reader_GetAttachmentIconPoints(c.name, box);
}

const CKL_FloatRect kBoxes[] = {CKL_FloatRect(0, 20, 0, 20), CKL_FloatRect(0, 40, 0, 20)};

TEST(IconOutlines, CountsOfEveryOutline) {
  for (const Counts& c : kTable) {
    for (const CKL_FloatRect& box : kBoxes) {
      std::vector<CReader_IconPoint> points = Points(c, box);
      int moves = 0, lines = 0, curves = 0;
      for (const CReader_IconPoint& p : points) {
        moves += p.kind == CReader_IconPoint::kMoveTo;
        lines += p.kind == CReader_IconPoint::kLineTo;
        curves += p.kind == CReader_IconPoint::kCurveTo;
      }
      EXPECT_EQ(static_cast<int>(points.size()), c.points) << c.name;
      EXPECT_EQ(moves, c.subpaths) << c.name;
      EXPECT_EQ(lines, c.lines) << c.name;
      EXPECT_EQ(curves, c.curve_points) << c.name;
      ASSERT_FALSE(points.empty());
      EXPECT_EQ(points.front().kind, CReader_IconPoint::kMoveTo) << c.name;
      // Curve points come in threes after a move or line.
      for (size_t i = 0; i < points.size();) {
        if (points[i].kind == CReader_IconPoint::kCurveTo) {
          ASSERT_LE(i + 3, points.size()) << c.name;
          EXPECT_EQ(points[i + 1].kind, CReader_IconPoint::kCurveTo) << c.name;
          EXPECT_EQ(points[i + 2].kind, CReader_IconPoint::kCurveTo) << c.name;
          i += 3;
        } else {
          ++i;
        }
      }
    }
  }
}

TEST(IconOutlines, DesignedOutlinesKeepTheirMargins) {
  const char* designed[] = {"Help", "Key", "NewParagraph", "UpLeftArrow", "Paperclip"};
  for (const char* name : designed) {
    for (const CKL_FloatRect& box : kBoxes) {
      const bool note = std::string(name) != "Paperclip";
      std::vector<CReader_IconPoint> points =
          note ? Reader_GetNoteIconPoints(name, box) : Reader_GetAttachmentIconPoints(name, box);
      const float mx = 0.02f * (box.right - box.left), my = 0.02f * (box.top - box.bottom);
      for (const CReader_IconPoint& p : points) {
        EXPECT_GE(p.x, box.left + mx) << name;
        EXPECT_LE(p.x, box.right - mx) << name;
        EXPECT_GE(p.y, box.bottom + my) << name;
        EXPECT_LE(p.y, box.top - my) << name;
      }
      // Every subpath returns to where it started.
      size_t start = 0;
      for (size_t i = 1; i <= points.size(); ++i) {
        if (i == points.size() || points[i].kind == CReader_IconPoint::kMoveTo) {
          bool stroke_only = i - start == 2;  // a single line
          if (!stroke_only) {
            EXPECT_FLOAT_EQ(points[i - 1].x, points[start].x) << name << " " << start;
            EXPECT_FLOAT_EQ(points[i - 1].y, points[start].y) << name << " " << start;
          }
          start = i;
        }
      }
    }
  }
}

TEST(IconOutlines, InsertInANewNotesBox) {
  CReader_ColorF fill{2, {1, 1, 0, 0}}, stroke{2, {0, 0, 0, 0}};
  std::vector<CReader_IconPoint> points =
      Reader_GetNoteIconPoints("Insert", CKL_FloatRect(0, 20, 0, 20));
  ASSERT_EQ(points.size(), 4u);
  const float expected[4][2] = {{2, 2}, {10, 17.333334f}, {18, 2}, {2, 2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(points[i].x, expected[i][0]);
    EXPECT_FLOAT_EQ(points[i].y, expected[i][1]);
  }
  std::string text = Text(Reader_DrawNoteIcon("Insert", CKL_FloatRect(0, 20, 0, 20), fill, stroke));
  EXPECT_EQ(text, "0 0 0 RG\n1 1 0 rg\n2 2 m\n10 17.3333 l\n18 2 l\n2 2 l\nB*\n");
}

TEST(IconOutlines, PointsInAWideBox) {
  const CKL_FloatRect wide(0, 40, 0, 20);
  std::vector<CReader_IconPoint> cross = Reader_GetNoteIconPoints("Cross", wide);
  EXPECT_FLOAT_EQ(cross[1].x, 32);
  EXPECT_FLOAT_EQ(cross[1].y, 18);
  std::vector<CReader_IconPoint> graph = Reader_GetAttachmentIconPoints("Graph", wide);
  EXPECT_FLOAT_EQ(graph[0].y, 14);
  EXPECT_FLOAT_EQ(graph[1].y, 14);
  EXPECT_FLOAT_EQ(graph[2].y, 1.6f);
  // The up arrow's head is 0.6 w tall, however wide the box.
  std::vector<CReader_IconPoint> up =
      Reader_GetNoteIconPoints("UpArrow", CKL_FloatRect(0, 20, 0, 40));
  EXPECT_FLOAT_EQ(up[1].y, 28);
}

TEST(IconOutlines, StarFromItsRadii) {
  std::vector<CReader_IconPoint> star =
      Reader_GetNoteIconPoints("Star", CKL_FloatRect(0, 20, 0, 20));
  ASSERT_EQ(star.size(), 11u);
  EXPECT_FLOAT_EQ(star.front().x, star.back().x);
  EXPECT_FLOAT_EQ(star.front().y, star.back().y);
  const double outer = 0.7 * 20 / (1 + std::cos(0.6283185482025146));
  EXPECT_NEAR(std::hypot(star[0].x - 10, star[0].y - 10), outer, 1e-4);
  EXPECT_NEAR(std::hypot(star[1].x - 10, star[1].y - 10), 0.55 * outer, 1e-4);
  // The top point lies on the vertical through the centre.
  EXPECT_NEAR(star[2].x, 10, 1e-4);
}

TEST(IconOutlines, ChosenByExactName) {
  const CKL_FloatRect box(0, 20, 0, 20);
  struct Case {
    const char* name;
    bool note;
    const char* same_as;
  };
  const Case cases[] = {
      {"Checkmark", true, "Check"},  {"Comments", true, "Note"},
      {"note", true, "Note"},        {"", true, "Note"},
      {"Unknown", true, "Note"},     {"paperclip", false, "PushPin"},
      {"Pushpin", false, "PushPin"}, {"", false, "PushPin"},
      {"Note", false, "PushPin"},
  };
  for (const Case& c : cases) {
    auto get = c.note ? Reader_GetNoteIconPoints : Reader_GetAttachmentIconPoints;
    std::vector<CReader_IconPoint> a = get(c.name, box), b = get(c.same_as, box);
    ASSERT_EQ(a.size(), b.size()) << c.name;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].x, b[i].x);
      EXPECT_EQ(a[i].y, b[i].y);
    }
  }
}

TEST(IconOutlines, PaintOperatorFollowsTheStrokeColour) {
  const CKL_FloatRect box(0, 20, 0, 20);
  CReader_ColorF fill{2, {1, 0, 0, 0}}, none{};
  std::string text = Text(Reader_DrawAttachmentIcon("Tag", box, fill, none));
  EXPECT_EQ(text.rfind("f*\n"), text.size() - 3);
  EXPECT_EQ(text.find("1 0 0 rg\n"), 0u);
  EXPECT_EQ(text.find("RG"), std::string::npos);
}

TEST(IconOutlines, CollapsedBoxStillWritesEveryOperator) {
  CReader_ColorF fill{2, {1, 1, 0, 0}}, stroke{2, {0, 0, 0, 0}};
  std::string flat = Text(Reader_DrawNoteIcon("Comment", CKL_FloatRect(5, 5, 0, 20), fill, stroke));
  std::string full =
      Text(Reader_DrawNoteIcon("Comment", CKL_FloatRect(0, 20, 0, 20), fill, stroke));
  auto count = [](const std::string& t, const char* op) {
    int n = 0;
    for (size_t at = t.find(op); at != std::string::npos; at = t.find(op, at + 1)) ++n;
    return n;
  };
  for (const char* op : {" m\n", " l\n", " c\n"}) EXPECT_EQ(count(flat, op), count(full, op));
}

TEST(IconContent, ColourLines) {
  struct Case {
    CReader_ColorF color;
    bool fill;
    const char* text;
  };
  const Case cases[] = {
      {{1, {0.5f, 0, 0, 0}}, true, "0.5 g\n"},
      {{1, {0.25f, 0, 0, 0}}, false, "0.25 G\n"},
      {{2, {1, 0.5f, 0, 0}}, true, "1 0.5 0 rg\n"},
      {{2, {0.372549f, 0.627451f, 0.627451f, 0}}, false, "0.372549 0.627451 0.627451 RG\n"},
      {{3, {0.1f, 0.2f, 0.3f, 0.4f}}, true, "0.1 0.2 0.3 0.4 k\n"},
      {{3, {0, 0, 0, 1}}, false, "0 0 0 1 K\n"},
      {{0, {1, 1, 1, 1}}, true, ""},
      {{7, {1, 1, 1, 1}}, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(Reader_ColorToContent(c.color, c.fill)), c.text);
}

TEST(IconContent, PointKinds) {
  const CReader_IconPoint points[] = {
      {1, 2, 1}, {3, 4, 2}, {5, 6, 3}, {7, 8, 3}, {9, 10, 3}, {11, 12, 9}, {13, 14, 2}, {0, 0, 3},
  };
  // The unknown kind writes nothing; the last curve point lacks its two
  // followers and is dropped; no "h".
  EXPECT_EQ(Text(Reader_IconPointsToContent(points, 8)), "1 2 m\n3 4 l\n5 6 7 8 9 10 c\n13 14 l\n");
  EXPECT_EQ(Text(Reader_IconPointsToContent(points, 0)), "");
  EXPECT_EQ(Text(Reader_IconPointsToContent(nullptr, 3)), "");
}

}  // namespace
}  // namespace iconoutlines_test
