// Every check and radio style, written as the "N" appearance of a check box
// in a form made with pikepdf, rendered by pdftoppm and by mutool: the ink
// lies inside the computed shape's bounding box (within 1 pixel), touches
// its four sides, and the two renderers agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "pdf/graphics/tests/python_test_util.h"
#include "widgets/pwl_appstream.h"
#include "widgets/pwl_fieldmarks.h"

namespace fieldmarks_render_test {

namespace {

constexpr int kPage = 120;                 // points, one pixel each at 72 dpi
const CKL_FloatRect kBox(0, 100, 0, 100);  // the appearance box, placed at (10, 10)

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// A binary PPM (P6); width 0 when unreadable.
Image ReadPpm(const std::string& path) {
  Image image;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int depth = 0;
  in >> magic >> image.width >> image.height >> depth;
  in.get();
  if (magic != "P6" || depth != 255) return Image();
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), image.rgb.size());
  if (!in) return Image();
  return image;
}

struct Box {
  double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
  void Add(double x, double y) {
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
};

// The expected outline of each style in the appearance box (PDF units).
Box ShapeBox(KL_INT32 style, bool radio) {
  const double k = 0.5522848;
  Box box;
  const CKL_FloatRect square = PWL_CenteredSquare(kBox);
  switch (style) {
    case PWL_CHECKSTYLE_CIRCLE: {
      const CKL_FloatRect r = PWL_ScaleRect(square, radio ? 0.5f : 0.6666667f);
      box.Add(r.left, r.bottom);
      box.Add(r.right, r.top);
      return box;
    }
    case PWL_CHECKSTYLE_CROSS:
      box.Add(square.left, square.bottom);
      box.Add(square.right, square.top);
      return box;
    case PWL_CHECKSTYLE_DIAMOND:
    case PWL_CHECKSTYLE_SQUARE: {
      const CKL_FloatRect r = PWL_ScaleRect(square, 0.6666667f);
      box.Add(r.left, r.bottom);
      box.Add(r.right, r.top);
      return box;
    }
    case PWL_CHECKSTYLE_STAR: {
      const CKL_FloatRect r = PWL_ScaleRect(square, 0.6666667f);
      const double radius = (r.top - r.bottom) / (1 + std::cos(0.62831855));
      const double cx = (r.left + r.right) / 2, cy = (r.bottom + r.top) / 2;
      for (int i = 0; i < 5; ++i) {
        const double a = 0.31415927 + i * 1.2566371;
        box.Add(cx + radius * std::cos(a), cy + radius * std::sin(a));
      }
      return box;
    }
    default: {
      const double table[24][2] = {
          {0.28, 0.52}, {0.27, 0.48}, {0.29, 0.40}, {0.30, 0.33}, {0.31, 0.29}, {0.31, 0.28},
          {0.39, 0.28}, {0.49, 0.29}, {0.77, 0.67}, {0.76, 0.68}, {0.78, 0.69}, {0.76, 0.75},
          {0.76, 0.75}, {0.73, 0.80}, {0.68, 0.75}, {0.68, 0.74}, {0.68, 0.74}, {0.44, 0.47},
          {0.43, 0.47}, {0.40, 0.47}, {0.41, 0.58}, {0.40, 0.60}, {0.28, 0.66}, {0.30, 0.56}};
      auto pt = [&](int i, int axis) { return 100 * table[i % 24][axis]; };
      for (int a = 0; a < 24; a += 3) {
        const int b = a + 1, c = a + 2, d = a + 3;
        double p[4][2];
        for (int axis = 0; axis < 2; ++axis) {
          p[0][axis] = pt(a, axis);
          p[1][axis] = pt(a, axis) + (pt(b, axis) - pt(a, axis)) * k;
          p[2][axis] = pt(d, axis) + (pt(c, axis) - pt(d, axis)) * k;
          p[3][axis] = pt(d, axis);
        }
        for (int s = 0; s <= 200; ++s) {
          const double t = s / 200.0, u = 1 - t;
          const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
          box.Add(w[0] * p[0][0] + w[1] * p[1][0] + w[2] * p[2][0] + w[3] * p[3][0],
                  w[0] * p[0][1] + w[1] * p[1][1] + w[2] * p[2][1] + w[3] * p[3][1]);
        }
      }
      return box;
    }
  }
}

const char kMakeForm[] = R"(
import sys
import pikepdf
stream_path, out_path = sys.argv[1], sys.argv[2]
pdf = pikepdf.new()
pdf.add_blank_page(page_size=(120, 120))
data = open(stream_path, 'rb').read()
ap = pikepdf.Stream(pdf, data)
ap.Type = pikepdf.Name.XObject
ap.Subtype = pikepdf.Name.Form
ap.BBox = [0, 0, 100, 100]
widget = pdf.make_indirect(pikepdf.Dictionary(
    Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Widget, FT=pikepdf.Name.Btn,
    T=pikepdf.String('mark'), Rect=[10, 10, 110, 110], F=4,
    V=pikepdf.Name.On, AS=pikepdf.Name.On,
    AP=pikepdf.Dictionary(N=pikepdf.Dictionary(On=ap))))
pdf.pages[0].Annots = pdf.make_indirect([widget])
pdf.Root.AcroForm = pdf.make_indirect(pikepdf.Dictionary(Fields=[widget]))
pdf.save(out_path)
print('ok')
)";

TEST(FieldMarksRenderTest, MarksInkTheirShapes) {
  for (const char* tool : {"pdftoppm", "mutool"}) {
    if (fonts_test::CommandOutput(std::string("command -v ") + tool).empty()) {
      GTEST_SKIP() << tool << " is missing";
    }
  }
  // Named for the process: runs of the suite in other trees share the folder.
  const std::string dir = ::testing::TempDir() + "pwl_mark_" + std::to_string(::getpid()) + "_";
  const std::string stream_path = dir + "pwl_mark.txt";
  const std::string pdf = dir + "pwl_mark.pdf";
  for (bool radio : {false, true}) {
    for (KL_INT32 style = 0; style <= 5; ++style) {
      SCOPED_TRACE(std::string(radio ? "radio " : "check box ") + std::to_string(style));
      const CPWL_Color black(PWL_COLORTYPE_GRAY, 0);
      const CKL_ByteString mark = radio ? PWL_GetRadioButtonAppStream(kBox, style, black)
                                        : PWL_GetCheckBoxAppStream(kBox, style, black);
      {
        std::ofstream out(stream_path, std::ios::binary);
        out.write(static_cast<const char*>(mark), mark.GetLength());
      }
      if (fonts_test::RunPython(kMakeForm, stream_path + " " + pdf).find("ok") ==
          std::string::npos) {
        GTEST_SKIP() << "python3 with pikepdf (python3-pikepdf) is missing";
      }
      const std::string poppler = dir + "pwl_mark_poppler";
      const std::string mupdf = dir + "pwl_mark_mupdf.ppm";
      ASSERT_EQ(system(("pdftoppm -r 72 -singlefile " + pdf + " " + poppler).c_str()), 0);
      ASSERT_EQ(system(("mutool draw -q -r 72 -o " + mupdf + " " + pdf + " 1 2>/dev/null").c_str()),
                0);
      const Image a = ReadPpm(poppler + ".ppm");
      const Image b = ReadPpm(mupdf);
      ASSERT_EQ(a.width, kPage);
      ASSERT_EQ(a.height, kPage);
      ASSERT_EQ(b.width, kPage);
      ASSERT_EQ(b.height, kPage);
      // Ink bounds of poppler's picture in page units (y upwards).
      Box ink;
      int differing = 0;
      for (int y = 0; y < kPage; ++y) {
        for (int x = 0; x < kPage; ++x) {
          const unsigned char* p = &a.rgb[(y * kPage + x) * 3];
          const unsigned char* q = &b.rgb[(y * kPage + x) * 3];
          if (p[0] < 160) {
            ink.Add(x, kPage - 1 - y);
          }
          bool differs = false;
          for (int c = 0; c < 3; ++c) differs = differs || std::abs(p[c] - q[c]) > 24;
          differing += differs;
        }
      }
      const Box shape = ShapeBox(style, radio);
      // The shape in page pixels: the appearance box sits at (10, 10).
      EXPECT_NEAR(ink.left, shape.left + 10, 1.5);
      EXPECT_NEAR(ink.right + 1, shape.right + 10, 1.5);
      EXPECT_NEAR(ink.bottom, shape.bottom + 10, 1.5);
      EXPECT_NEAR(ink.top + 1, shape.top + 10, 1.5);
      EXPECT_LE(differing, kPage * kPage / 100);
      std::remove((poppler + ".ppm").c_str());
      std::remove(mupdf.c_str());
    }
  }
  std::remove(stream_path.c_str());
  std::remove(pdf.c_str());
}

}  // namespace

}  // namespace fieldmarks_render_test
