// Whole forms regenerated through the widget objects and saved, then
// checked with other tools: qpdf checks the file, pdftotext finds each value
// inside its field, pdftoppm and mutool draw the same pixels, and the words
// agree with qpdf's own generated appearances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "forms/tests/pinned_font_suite.h"
#include "forms/tests/widget_fixture.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/graphics/tests/fonts_test_util.h"
#include "pdf/graphics/tests/graphics_test_util.h"
#include "pdf/page/tests/font_test_util.h"

namespace widget_pdf_test {
namespace {

constexpr double kPageHeight = 792;

std::string Shell(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, n);
  const int rc = pclose(pipe);
  if (status) *status = WEXITSTATUS(rc);
  return output;
}

using font_test::ReadFileBytes;

struct Box {
  double left, bottom, right, top;  // page space, y up
  bool Inside(const Box& outer, double tolerance) const {
    return left >= outer.left - tolerance && right <= outer.right + tolerance &&
           bottom >= outer.bottom - tolerance && top <= outer.top + tolerance;
  }
  bool Overlaps(const Box& other) const {
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
  }
};

struct Word {
  std::string text;
  Box box;
};

std::vector<Word> Words(const std::string& pdf) {
  const std::string html = Shell("pdftotext -bbox " + pdf + " -");
  std::vector<Word> words;
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)"
      "</word>");
  for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it) {
    const auto& m = *it;
    words.push_back({m[5].str(),
                     {std::stod(m[1]), kPageHeight - std::stod(m[4]), std::stod(m[3]),
                      kPageHeight - std::stod(m[2])}});
  }
  return words;
}

// The rectangle in the appearance's space as it lands on the page.
Box OnPage(CReader_Widget* widget, const CKL_FloatRect& rect) {
  CKL_FloatRect annot = widget->GetRect();
  annot.Normalize();
  const CKL_Matrix m = widget->GetAppearanceMatrix();
  double xs[4], ys[4];
  const double px[4] = {rect.left, rect.right, rect.left, rect.right};
  const double py[4] = {rect.bottom, rect.bottom, rect.top, rect.top};
  for (int i = 0; i < 4; ++i) {
    xs[i] = m.a * px[i] + m.c * py[i] + m.e + annot.left;
    ys[i] = m.b * px[i] + m.d * py[i] + m.f + annot.bottom;
  }
  return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
          *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)};
}

struct Image {
  graphics_test::Netpbm pnm;
  bool ok = false;
  // Pixel of page point (x, y up) at 72 dpi.
  const unsigned char* At(int x, int y) const {
    return &pnm.pixels[(static_cast<size_t>(y) * pnm.width + x) * 3];
  }
};

Image Load(const std::string& path) {
  Image image;
  const std::string bytes = ReadFileBytes(path);
  image.ok = graphics_test::ParseNetpbm(std::vector<unsigned char>(bytes.begin(), bytes.end()),
                                        image.pnm) &&
             image.pnm.width > 0 &&
             image.pnm.pixels.size() >= static_cast<size_t>(image.pnm.width) * image.pnm.height * 3;
  return image;
}

// The two rasterisers place antialiased glyph edges up to a pixel apart:
// a pixel agrees when the other image has a pixel within 24 levels on every
// channel at it or next to it.
bool CloseNearby(const Image& a, const Image& b, int x, int y) {
  const unsigned char* p = a.At(x, y);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= b.pnm.width || ny >= b.pnm.height) continue;
      const unsigned char* q = b.At(nx, ny);
      if (std::abs(p[0] - q[0]) <= 24 && std::abs(p[1] - q[1]) <= 24 && std::abs(p[2] - q[2]) <= 24)
        return true;
    }
  }
  return false;
}

std::string Name(CReader_Widget* widget) {
  const CKL_WideString name = widget->GetFullName();
  return std::string(name.UTF8Encode(), name.UTF8Encode().GetLength());
}

// Every widget regenerated; the file no longer asks readers to make their
// own appearances, as the forms module leaves it after regenerating.
void RegenerateAll(ap_test::WidgetForm& form) {
  for (size_t i = 0; i < form.count(); ++i) form.widget(i)->ResetAppearanceFromValue();
  form.document()->GetRoot()->GetDict("AcroForm")->Remove("NeedAppearances");
}

class WidgetPdfTest : public forms_test::PinnedFontSuite {
 protected:
  void SetUp() override {
    PinnedFontSuite::SetUp();
    if (IsSkipped()) return;
    // The tools are asked about once per program.
    static const std::string missing = [] {
      for (const char* tool : {"qpdf", "pdftotext", "pdftoppm", "mutool"}) {
        if (Shell(std::string("command -v ") + tool).empty()) return tool + std::string(" is");
      }
      if (Shell(PAGORY_PYTHON " -c 'import pikepdf' && echo ok").empty())
        return std::string("python3-pikepdf is");
      return std::string();
    }();
    if (!missing.empty()) GTEST_SKIP() << missing << " missing";
    dir_ = testing::TempDir() + "/widget_pdf_" + std::to_string(getpid());
    Shell("mkdir -p " + dir_);
    input_ = dir_ + "/form.pdf";
    output_ = dir_ + "/regenerated.pdf";
    Shell(PAGORY_PYTHON " " PAGORY_TEST_DATA "/make_widget_forms.py " + input_);
    ASSERT_FALSE(ReadFileBytes(input_).empty());
  }
  void TearDown() override {
    if (!dir_.empty() && !getenv("KEEP")) Shell("rm -rf " + dir_);
  }

  std::string dir_, input_, output_;
};

TEST_F(WidgetPdfTest, RegeneratedFormsPassThePeerTools) {
  ap_test::WidgetForm form(ReadFileBytes(input_));
  ASSERT_TRUE(form.ok());
  RegenerateAll(form);
  {
    CPDF_FileWriter writer(form.document());
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(output_.c_str()), 0));
  }
  int status = -1;
  const std::string check = Shell("qpdf --check " + output_, &status);
  EXPECT_TRUE(status == 0 || status == 3) << check;

  // Every value sits inside its field's client rectangle.
  const std::vector<Word> words = Words(output_);
  const std::map<std::string, std::vector<std::string>> expected = {
      {"combo", {"Banana"}},
      {"list", {"Banana", "Cherry", "Date", "Elder"}},
      {"multi", {"First", "line", "Second"}},
      {"rich", {"Rich"}}};
  size_t checked = 0;
  for (size_t i = 0; i < form.count(); ++i) {
    CReader_Widget* widget = form.widget(i);
    const std::string name = Name(widget);
    std::vector<std::string> values;
    if (name.rfind("text_", 0) == 0 || name.rfind("turn_", 0) == 0) {
      values = {std::string(widget->GetValue(false).UTF8Encode())};
    } else if (expected.count(name)) {
      values = expected.at(name);
    }
    const Box client = OnPage(widget, widget->GetClientRect());
    for (const std::string& value : values) {
      SCOPED_TRACE(name + " " + value);
      // pdftotext's boxes span the font's whole ascent and descent, more
      // than the line the engine fits: across the line the word's middle
      // must be inside.
      bool found = false;
      const bool across_x = widget->GetRotatedRect().right != client.right - client.left + 0 &&
                            (OnPage(widget, widget->GetRotatedRect()).top -
                             OnPage(widget, widget->GetRotatedRect()).bottom) >
                                (OnPage(widget, widget->GetRotatedRect()).right -
                                 OnPage(widget, widget->GetRotatedRect()).left);
      for (const Word& word : words) {
        if (word.text != value) continue;
        const double mx = (word.box.left + word.box.right) / 2;
        const double my = (word.box.bottom + word.box.top) / 2;
        const bool along =
            across_x ? word.box.bottom >= client.bottom - 1 && word.box.top <= client.top + 1 &&
                           mx >= client.left && mx <= client.right
                     : word.box.left >= client.left - 1 && word.box.right <= client.right + 1 &&
                           my >= client.bottom && my <= client.top;
        found = found || along;
      }
      EXPECT_TRUE(found);
      ++checked;
    }
  }
  EXPECT_GE(checked, 25u);

  // pdftoppm and mutool agree on each widget's pixels.
  // Without antialiasing, so that only where the shapes fall counts.
  Shell("pdftoppm -r 72 -aa no -aaVector no " + output_ + " " + dir_ + "/poppler");
  Shell("mutool draw -q -A 0 -r 72 -o " + dir_ + "/mupdf.ppm " + output_ + " 1");
  const Image poppler = Load(dir_ + "/poppler-1.ppm");
  const Image mupdf = Load(dir_ + "/mupdf.ppm");
  ASSERT_TRUE(poppler.ok);
  ASSERT_TRUE(mupdf.ok);
  ASSERT_EQ(poppler.pnm.width, mupdf.pnm.width);
  ASSERT_EQ(poppler.pnm.height, mupdf.pnm.height);
  for (size_t i = 0; i < form.count(); ++i) {
    CReader_Widget* widget = form.widget(i);
    // The two convert CMYK to RGB by different rules, and mutool draws
    // unsigned signature fields its own way.
    if (Name(widget).find("cmyk") != std::string::npos || Name(widget) == "signature") continue;
    CKL_FloatRect rect = widget->GetRect();
    rect.Normalize();
    int total = 0, differing = 0;
    for (int y = static_cast<int>(kPageHeight - rect.top); y < kPageHeight - rect.bottom; ++y) {
      for (int x = static_cast<int>(rect.left); x < rect.right; ++x) {
        ++total;
        if (!CloseNearby(poppler, mupdf, x, y)) ++differing;
      }
    }
    EXPECT_LE(differing * 100, total) << Name(widget) << ": " << differing << " of " << total;
  }

  for (size_t i = 0; i < form.count(); ++i) {
    CReader_Widget* widget = form.widget(i);
    const std::string name = Name(widget);
    const Box client = OnPage(widget, widget->GetClientRect());
    if (name == "list") {
      // The selected rows: the dark band with white glyphs on it.
      int band = 0, white = 0;
      for (int y = static_cast<int>(kPageHeight - client.top); y < kPageHeight - client.bottom;
           ++y) {
        for (int x = static_cast<int>(client.left); x < client.right; ++x) {
          const unsigned char* p = poppler.At(x, y);
          if (std::abs(p[0] - 0) <= 2 && std::abs(p[1] - 51) <= 2 && std::abs(p[2] - 113) <= 2)
            ++band;
          if (p[0] == 255 && p[1] == 255 && p[2] == 255 && x > client.left + 2) ++white;
        }
      }
      EXPECT_GT(band, 200) << "band pixels";
      EXPECT_GT(white, 20) << "white glyph pixels";
    }
    if (name.rfind("check_", 0) == 0) {
      // The blue mark stays inside the centred square of the client area.
      const double side = std::min(client.right - client.left, client.top - client.bottom);
      const double cx = (client.left + client.right) / 2, cy = (client.bottom + client.top) / 2;
      const Box mark{cx - side / 2 - 1, cy - side / 2 - 1, cx + side / 2 + 1, cy + side / 2 + 1};
      int ink = 0, outside = 0;
      CKL_FloatRect rect = widget->GetRect();
      rect.Normalize();
      for (int y = static_cast<int>(kPageHeight - rect.top); y < kPageHeight - rect.bottom; ++y) {
        for (int x = static_cast<int>(rect.left); x < rect.right; ++x) {
          const unsigned char* p = poppler.At(x, y);
          if (p[2] > 150 && p[0] < 100 && p[1] < 100) {
            ++ink;
            const double px = x + 0.5, py = kPageHeight - y - 0.5;
            if (px < mark.left || px > mark.right || py < mark.bottom || py > mark.top) ++outside;
          }
        }
      }
      EXPECT_GT(ink, 5) << name;
      EXPECT_EQ(outside, 0) << name;
    }
  }
}

TEST_F(WidgetPdfTest, SingleLineWordsMatchQpdfsOwnAppearances) {
  const std::string theirs = dir_ + "/qpdf.pdf";
  Shell("qpdf --generate-appearances " + input_ + " " + theirs);
  ASSERT_FALSE(ReadFileBytes(theirs).empty());
  ap_test::WidgetForm form(ReadFileBytes(input_));
  ASSERT_TRUE(form.ok());
  RegenerateAll(form);
  {
    CPDF_FileWriter writer(form.document());
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(output_.c_str()), 0));
  }
  const std::vector<Word> ours = Words(output_);
  const std::vector<Word> qpdf = Words(theirs);
  size_t compared = 0;
  for (size_t i = 0; i < form.count(); ++i) {
    CReader_Widget* widget = form.widget(i);
    const std::string name = Name(widget);
    // Unrotated single-line text fields.
    if (name.rfind("text_", 0) != 0) continue;
    CKL_FloatRect rect = widget->GetRect();
    rect.Normalize();
    const Box field{rect.left, rect.bottom, rect.right, rect.top};
    auto in_field = [&](const std::vector<Word>& all) {
      std::vector<Word> found;
      for (const Word& word : all)
        if (word.box.Inside(field, 1)) found.push_back(word);
      return found;
    };
    const std::vector<Word> a = in_field(ours), b = in_field(qpdf);
    SCOPED_TRACE(name);
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k].text, b[k].text);
      EXPECT_TRUE(a[k].box.Overlaps(b[k].box));
    }
    ++compared;
  }
  EXPECT_EQ(compared, 15u);
}

}  // namespace
}  // namespace widget_pdf_test
