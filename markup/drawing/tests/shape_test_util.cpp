#include "markup/drawing/tests/shape_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace shapetest {

std::vector<Op> ReadPath(const std::string& text) {
  std::vector<Op> ops;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<double> numbers;
    std::string word;
    while (words >> word) {
      if (word == "h") continue;  // closing a path adds no point
      if (word == "m" || word == "l" || word == "c") {
        size_t want = word == "c" ? 6 : 2;
        EXPECT_EQ(numbers.size(), want) << line;
        ops.push_back({word[0], numbers});
        numbers.clear();
      } else {
        numbers.push_back(std::stod(word));
      }
    }
    EXPECT_TRUE(numbers.empty()) << line;
  }
  return ops;
}

std::vector<std::pair<double, double>> SamplePath(const std::vector<Op>& ops, int per_segment) {
  std::vector<std::pair<double, double>> points;
  double x = 0, y = 0;
  for (const Op& op : ops) {
    if (op.kind == 'm') {
      x = op.v[0];
      y = op.v[1];
      points.push_back({x, y});
    } else if (op.kind == 'l') {
      for (int i = 1; i <= per_segment; ++i) {
        double t = static_cast<double>(i) / per_segment;
        points.push_back({x + (op.v[0] - x) * t, y + (op.v[1] - y) * t});
      }
      x = op.v[0];
      y = op.v[1];
    } else {
      for (int i = 1; i <= per_segment; ++i) {
        double t = static_cast<double>(i) / per_segment, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        points.push_back({a * x + b * op.v[0] + c * op.v[2] + d * op.v[4],
                          a * y + b * op.v[1] + c * op.v[3] + d * op.v[5]});
      }
      x = op.v[4];
      y = op.v[5];
    }
  }
  return points;
}

bool ReadPgm(const std::string& path, Gray& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> image.width >> image.height >> max;
  in.get();
  if (magic != "P5" || max != 255 || image.width <= 0 || image.height <= 0) return false;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  in.read(reinterpret_cast<char*>(image.pixels.data()),
          static_cast<std::streamsize>(image.pixels.size()));
  return static_cast<size_t>(in.gcount()) == image.pixels.size();
}

}  // namespace shapetest
