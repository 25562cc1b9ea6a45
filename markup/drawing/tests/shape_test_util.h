// Reading path text back in the drawing tests: "m", "l" and "c" lines as
// numbers, and points along each segment.
#ifndef MARKUP_DRAWING_TESTS_SHAPE_TEST_UTIL_H_
#define MARKUP_DRAWING_TESTS_SHAPE_TEST_UTIL_H_

#include <string>
#include <vector>

namespace shapetest {

struct Op {
  char kind;              // 'm', 'l' or 'c'
  std::vector<double> v;  // 2 or 6 numbers
};

// The operators of the path text; an unreadable line fails the test.
std::vector<Op> ReadPath(const std::string& text);
// Points along the path: each line and curve sampled at `per_segment`
// steps (curves evaluated as cubic Beziers).
std::vector<std::pair<double, double>> SamplePath(const std::vector<Op>& ops, int per_segment);

// A grey picture as pdftoppm -gray and mutool draw -c gray write it.
struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  unsigned char At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Dark(int x, int y) const { return At(x, y) < 128; }
};
// Reads a binary PGM ("P5", depth 255); false when it is not one.
bool ReadPgm(const std::string& path, Gray& image);

}  // namespace shapetest

#endif  // MARKUP_DRAWING_TESTS_SHAPE_TEST_UTIL_H_
