// Category 1 through the tables: the edge cases of the matrix entries, and
// every entry on a table of matrices against Python's computation of the
// same formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/hft/tests/hft_test_support.h"

namespace hft_matrix_test {

namespace fs = std::filesystem;

bool Same(const HFT_Matrix& m, std::initializer_list<float> v) {
  const float* want = v.begin();
  return m.a == want[0] && m.b == want[1] && m.c == want[2] && m.d == want[3] && m.e == want[4] &&
         m.f == want[5];
}

TEST(HFTMatrix, EdgeCases) {
  // A singular matrix has the identity as its reverse; a regular one its
  // inverse.
  for (const HFT_Matrix& singular : {HFT_Matrix{0, 0, 0, 0, 5, 6}, HFT_Matrix{1, 2, 2, 4, 0, 0}}) {
    EXPECT_TRUE(Same(HFT_T(Matrix, GetReverse)(singular), {1, 0, 0, 1, 0, 0}));
  }
  EXPECT_TRUE(
      Same(HFT_T(Matrix, GetReverse)(HFT_Matrix{2, 0, 0, 4, 2, 8}), {0.5f, 0, 0, 0.25f, -1, -2}));
  // A source of zero width keeps scale 1 and moves by dest.left - src.left.
  const HFT_Matrix match =
      HFT_T(Matrix, MatchRect)(HFT_FloatRect{10, 20, 30, 60}, HFT_FloatRect{3, 0, 3, 10});
  EXPECT_TRUE(Same(match, {1, 0, 0, 4, 7, 20}));
  const HFT_Matrix both = HFT_T(Matrix, MatchRect)(HFT_FloatRect{10, 20, 30, 60},
                                                   HFT_FloatRect{3, 5, 3.0005f, 5.0001f});
  EXPECT_TRUE(Same(both, {1, 0, 0, 1, 7, 15}));
  // Mapped rectangles are normalised for every quarter turn.
  const HFT_FloatRect rect{1, 2, 4, 7};
  struct Turn {
    HFT_Matrix m;
    HFT_FloatRect want;
  };
  for (const Turn& t :
       {Turn{{1, 0, 0, 1, 0, 0}, {1, 2, 4, 7}}, Turn{{0, 1, -1, 0, 0, 0}, {-7, 1, -2, 4}},
        Turn{{-1, 0, 0, -1, 0, 0}, {-4, -7, -1, -2}}, Turn{{0, -1, 1, 0, 0, 0}, {2, -4, 7, -1}}}) {
    const HFT_FloatRect r = HFT_T(Matrix, TransformRect)(t.m, rect);
    EXPECT_EQ(r.left, t.want.left);
    EXPECT_EQ(r.bottom, t.want.bottom);
    EXPECT_EQ(r.right, t.want.right);
    EXPECT_EQ(r.top, t.want.top);
    EXPECT_LE(r.left, r.right);
    EXPECT_LE(r.bottom, r.top);
  }
  // The x and y units take the absolute value when one part is 0.
  EXPECT_EQ(HFT_T(Matrix, GetXUnit)(HFT_Matrix{-3, 0, 0, 1, 0, 0}), 3.0f);
  EXPECT_EQ(HFT_T(Matrix, GetYUnit)(HFT_Matrix{1, 0, -5, 0, 0, 0}), 5.0f);
  float x = 0, y = 0;
  HFT_T(Matrix, TransformPoint)(HFT_Matrix{1, 2, 3, 4, 5, 6}, 1, 1, &x, &y);
  EXPECT_EQ(x, 9.0f);
  EXPECT_EQ(y, 12.0f);
}

// The values every matrix of the table gives, in a fixed order.
std::vector<double> Results(const HFT_Matrix& m, const HFT_Matrix& m2) {
  std::vector<double> out;
  auto matrix = [&out](const HFT_Matrix& r) {
    for (float v : {r.a, r.b, r.c, r.d, r.e, r.f}) out.push_back(v);
  };
  auto rect = [&out](const HFT_FloatRect& r) {
    for (float v : {r.left, r.bottom, r.right, r.top}) out.push_back(v);
  };
  out.push_back(HFT_T(Matrix, IsScaled)(m));
  out.push_back(HFT_T(Matrix, Is90Rotated)(m));
  matrix(HFT_T(Matrix, GetReverse)(m));
  float x = 0, y = 0;
  HFT_T(Matrix, TransformPoint)(m, 3.5f, -2, &x, &y);
  out.push_back(x);
  out.push_back(y);
  rect(HFT_T(Matrix, TransformRect)(m, HFT_FloatRect{1, 2, 4, 7}));
  matrix(HFT_T(Matrix, Concat)(m, m2));
  matrix(HFT_T(Matrix, Translate)(m, 2.5f, -1));
  matrix(HFT_T(Matrix, TranslateInt)(m, 3, 4));
  matrix(HFT_T(Matrix, Scale)(m, 2, 3));
  matrix(HFT_T(Matrix, ConcatInverse)(m, m2));
  matrix(HFT_T(Matrix, ConcatInverse)(m2, m));
  matrix(HFT_T(Matrix, MatchRect)(HFT_FloatRect{m.e, m.f, m.a * 10, m.d * 10},
                                  HFT_FloatRect{m2.e, m2.f, m2.a, m2.d}));
  rect(HFT_T(Matrix, GetUnitRect)(m));
  out.push_back(HFT_T(Matrix, GetUnitArea)(m));
  out.push_back(HFT_T(Matrix, GetXUnit)(m));
  out.push_back(HFT_T(Matrix, GetYUnit)(m));
  out.push_back(HFT_T(Matrix, TransformDistance)(m, 2.5f));
  return out;
}

const char kPeer[] = R"(
import math
def inv(m):
    a, b, c, d, e, f = m
    det = a * d - b * c
    if det == 0:
        return [1, 0, 0, 1, 0, 0]
    return [d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, -(a * f - b * e) / det]
def concat(p, q):
    return [p[0] * q[0] + p[1] * q[2], p[0] * q[1] + p[1] * q[3], p[2] * q[0] + p[3] * q[2],
            p[2] * q[1] + p[3] * q[3], p[4] * q[0] + p[5] * q[2] + q[4],
            p[4] * q[1] + p[5] * q[3] + q[5]]
def point(m, x, y):
    return [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]]
def box(m, l, b, r, t):
    pts = [point(m, x, y) for x in (l, r) for y in (b, t)]
    xs = [p[0] for p in pts]; ys = [p[1] for p in pts]
    return [min(xs), min(ys), max(xs), max(ys)]
def match(dest, src):
    a = 1 if abs(src[0] - src[2]) < 0.001 else (dest[0] - dest[2]) / (src[0] - src[2])
    d = 1 if abs(src[1] - src[3]) < 0.001 else (dest[1] - dest[3]) / (src[1] - src[3])
    return [a, 0, 0, d, dest[0] - a * src[0], dest[1] - d * src[1]]
def unit(x, y):
    if y == 0: return abs(x)
    if x == 0: return abs(y)
    return math.sqrt(x * x + y * y)
for line in open('matrices.txt'):
    v = [float(t) for t in line.split()]
    m, m2 = v[:6], v[6:]
    a, b, c, d, e, f = m
    out = [1 if abs(a) > 1000 * abs(b) and abs(d) > 1000 * abs(c) else 0,
           1 if abs(b) > 1000 * abs(a) and abs(c) > 1000 * abs(d) else 0]
    out += inv(m) + point(m, 3.5, -2) + box(m, 1, 2, 4, 7) + concat(m, m2)
    out += [a, b, c, d, e + 2.5, f - 1] + [a, b, c, d, e + 3, f + 4]
    out += [a * 2, b * 3, c * 2, d * 3, e * 2, f * 3]
    out += concat(m, inv(m2)) + concat(m2, inv(m))
    out += match([e, f, a * 10, d * 10], [m2[4], m2[5], m2[0], m2[3]])
    out += box(m, 0, 0, 1, 1) + [abs(a * d - b * c), unit(a, b), unit(c, d)]
    out += [2.5 * (unit(a, b) + unit(c, d)) / 2]
    print(' '.join(repr(x) for x in out))
)";

TEST(HFTMatrix, EveryEntryEqualsPythonOnATableOfMatrices) {
  if (!hft_test::HavePython("math")) GTEST_SKIP() << "/usr/bin/python3 is missing";
  const fs::path dir = hft_test::MakeTempDir("hft_matrix_");
  ASSERT_FALSE(dir.empty());
  const float s30 = 0.5f, c30 = 0.8660254f;
  const std::vector<HFT_Matrix> table = {
      {1, 0, 0, 1, 0, 0},          {0, 1, -1, 0, 10, 20},
      {-1, 0, 0, -1, 5, -5},       {0, -1, 1, 0, -3, 7},
      {c30, s30, -s30, c30, 1, 2}, {2, 0, 0, 3, 4, 5},
      {1, 0, 0.5f, 1, 0, 0},       {1, 0.25f, 0, 1, 2, 2},
      {1, 0.2f, 0.3f, 1, -1, 1},   {0, 0, 0, 0, 5, 6},
      {1, 2, 2, 4, 0, 0},          {2, 0, 0, 0, 1, 1},
      {-0.5f, 0, 0, 2, 100, 50},   {0.001f, 3, -2, 0.001f, 0, 0},
      {1000, 0, 0, 0.5f, 3, 4},
  };
  std::ostringstream input;
  std::vector<std::vector<double>> ours;
  for (size_t i = 0; i < table.size(); ++i) {
    const HFT_Matrix& m = table[i];
    const HFT_Matrix& m2 = table[(i + 4) % table.size()];
    char line[512];
    std::snprintf(line, sizeof(line),
                  "%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", m.a, m.b, m.c,
                  m.d, m.e, m.f, m2.a, m2.b, m2.c, m2.d, m2.e, m2.f);
    input << line;
    ours.push_back(Results(m, m2));
  }
  hft_test::WriteFile(dir / "matrices.txt", input.str());
  const hft_test::Run run = hft_test::RunPython(dir, kPeer);
  ASSERT_EQ(run.code, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  for (size_t i = 0; i < table.size(); ++i) {
    ASSERT_TRUE(std::getline(lines, line)) << i;
    std::istringstream values(line);
    for (size_t k = 0; k < ours[i].size(); ++k) {
      double want = 0;
      ASSERT_TRUE(values >> want) << "matrix " << i << " value " << k;
      EXPECT_NEAR(ours[i][k], want, 1e-5 * std::max(1.0, std::fabs(want)))
          << "matrix " << i << " value " << k;
    }
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace hft_matrix_test
