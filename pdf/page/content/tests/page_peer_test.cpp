// Whole pages against mutool trace: the normalised listing of each page's
// objects (forms flattened, in either parse mode) must match the listing
// derived from the trace: the same number, order and kind of objects, the
// device matrices of paths, images and shadings, image sizes and the
// device origins of text glyphs (Type 3 ones included).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/content/cpdf_contentloader.h"
#include "pdf/page/content/tests/trace_test_util.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/render/cpdf_pattern.h"
#include "pdf/page/tests/page_test_util.h"

namespace page_peer_test {

namespace {

class PagePeerTest : public page_test::PageDataSuite {};

// A kind with the numbers that must agree.
struct Item {
  std::string kind;
  std::vector<double> numbers;
};

std::string Describe(const Item& item) {
  std::string out = item.kind;
  for (double v : item.numbers) {
    char buffer[32];
    snprintf(buffer, sizeof(buffer), " %.3f", v);
    out += buffer;
  }
  return out;
}

bool Same(const Item& a, const Item& b) {
  if (a.kind != b.kind || a.numbers.size() != b.numbers.size()) return false;
  for (size_t i = 0; i < a.numbers.size(); ++i) {
    if (std::fabs(a.numbers[i] - b.numbers[i]) > 0.02) return false;
  }
  return true;
}

std::vector<double> Six(const CKL_Matrix& m) { return {m.a, m.b, m.c, m.d, m.e, m.f}; }

void Walk(const CPDF_PageObjectList& list, const CKL_Matrix& to_device, std::vector<Item>& out) {
  for (KL_POSITION pos = list.GetFirstObjectPosition(); pos;) {
    const CPDF_PageObject* object = list.GetNextObject(pos);
    switch (object->GetType()) {
      case CPDF_PageObject::kPath: {
        const auto* path = static_cast<const CPDF_PathObject*>(object);
        CKL_Matrix m = path->matrix_;
        m.Concat(to_device);
        const CPDF_ColorParams* colors = path->color_state_.GetObject();
        const CPDF_Pattern* pattern = colors ? colors->fill_color_.GetPattern() : nullptr;
        if (path->fill_type_ && pattern && pattern->GetPatternType() == CPDF_Pattern::kShading) {
          // The trace draws a shading pattern as the shading under the path's
          // clip, placed from the content's own space.
          out.push_back({"fill_shade", Six(to_device)});
        } else if (path->fill_type_) {
          out.push_back({"fill_path", Six(m)});
        }
        if (path->stroke_) out.push_back({"stroke_path", Six(m)});
        break;
      }
      case CPDF_PageObject::kImage: {
        const auto* image = static_cast<const CPDF_ImageObject*>(object);
        CKL_Matrix m(1, 0, 0, -1, 0, 1);
        m.Concat(image->matrix_);
        m.Concat(to_device);
        std::vector<double> numbers = Six(m);
        numbers.push_back(image->image_->GetWidth());
        numbers.push_back(image->image_->GetHeight());
        out.push_back({image->image_->IsMask() ? "fill_image_mask" : "fill_image", numbers});
        break;
      }
      case CPDF_PageObject::kShading: {
        CKL_Matrix m = static_cast<const CPDF_ShadingObject*>(object)->matrix_;
        m.Concat(to_device);
        out.push_back({"fill_shade", Six(m)});
        break;
      }
      case CPDF_PageObject::kForm: {
        const auto* form = static_cast<const CPDF_FormObject*>(object);
        CKL_Matrix m = form->form_matrix_;
        m.Concat(to_device);
        Walk(*form->form_, m, out);
        break;
      }
      case CPDF_PageObject::kText: {
        const auto* text = static_cast<const CPDF_TextObject*>(object);
        CKL_Matrix m;
        text->BuildTextMatrix(m);
        m.Concat(to_device);
        for (KL_INT32 i = 0; i < text->CountItems(); ++i) {
          KL_DWORD code = 0;
          KL_FLOAT x = 0, y = 0;
          text->CharAt(i, code, x, y);
          if (code == CPDF_TextObject::kMarker) continue;
          m.TransformPoint(x, y);
          out.push_back({"glyph", {x, y}});
        }
        break;
      }
    }
  }
}

std::vector<Item> OurListing(const std::string& path, bool forms_as_objects) {
  std::vector<Item> out;
  CPDF_Parser parser;
  EXPECT_EQ(parser.OpenFile(path.c_str(), false), 0) << path;
  CPDF_Document* document = parser.GetDocument();
  CPDF_Dictionary* dict = document ? document->PageDictAt(0) : nullptr;
  if (!dict) return out;
  CPDF_Page page;
  page.Bind(document, dict, false);
  CPDF_ContentParseFlags flags;
  flags.forms_as_objects = forms_as_objects ? 1 : 0;
  page.ParseAll(&flags);
  const CKL_FloatRect box = page.GetPageBox();
  Walk(page, CKL_Matrix(1, 0, 0, -1, -box.left, box.top), out);
  return out;
}

using trace_test::Attribute;
using trace_test::Numbers;

std::vector<Item> PeerListing(const std::string& path) {
  const std::string trace = path + ".trace";
  EXPECT_EQ(system(("mutool trace '" + path + "' > '" + trace + "' 2>/dev/null").c_str()), 0);
  std::ifstream in(trace);
  std::vector<Item> out;
  std::vector<double> text_transform;
  std::string line;
  int pages = 0;
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    const std::string tag = line.substr(start, line.find_first_of(" />", start + 1) - start);
    if (tag == "<page" && ++pages > 1) break;
    if (tag == "<fill_path" || tag == "<stroke_path" || tag == "<fill_shade") {
      out.push_back({tag.substr(1), Numbers(Attribute(line, "transform"))});
    } else if (tag == "<fill_image" || tag == "<fill_image_mask") {
      std::vector<double> numbers = Numbers(Attribute(line, "transform"));
      numbers.push_back(std::stod(Attribute(line, "width")));
      numbers.push_back(std::stod(Attribute(line, "height")));
      out.push_back({tag.substr(1), numbers});
    } else if (tag == "<fill_text" || tag == "<stroke_text") {
      text_transform = Numbers(Attribute(line, "transform"));
    } else if (tag == "<g" && text_transform.size() == 6) {
      const double x = std::stod(Attribute(line, "x"));
      const double y = std::stod(Attribute(line, "y"));
      const std::vector<double>& t = text_transform;
      out.push_back({"glyph", {t[0] * x + t[2] * y + t[4], t[1] * x + t[3] * y + t[5]}});
    }
  }
  return out;
}

void CompareWithTrace(const std::string& file) {
  const std::vector<Item> theirs = PeerListing(file);
  for (const bool forms_as_objects : {true, false}) {
    SCOPED_TRACE(file + (forms_as_objects ? " (forms as objects)" : " (forms inline)"));
    const std::vector<Item> ours = OurListing(file, forms_as_objects);
    EXPECT_FALSE(ours.empty());
    const size_t n = std::max(ours.size(), theirs.size());
    for (size_t i = 0; i < n; ++i) {
      const std::string a = i < ours.size() ? Describe(ours[i]) : "(none)";
      const std::string b = i < theirs.size() ? Describe(theirs[i]) : "(none)";
      EXPECT_TRUE(i < ours.size() && i < theirs.size() && Same(ours[i], theirs[i]))
          << "item " << i << "\n ours:   " << a << "\n theirs: " << b;
    }
  }
}

// Ghostscript pages: forms, images of several colour spaces and an image
// mask, a bitmap Type 3 font, and a shading fill.
TEST_F(PagePeerTest, GhostscriptPagesAgreeWithTheTrace) {
  if (system("mutool -v > /dev/null 2>&1") != 0 || system("gs --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "mutool or ps2pdf is not installed";
  const std::string programs[] = {
      "/F << /FormType 1 /BBox [0 0 50 50] /Matrix [1 0 0 1 0 0] /PaintProc { pop 1 0 0 "
      "setrgbcolor 0 0 40 40 rectfill 0 setgray 5 5 moveto 45 45 lineto stroke } >> def 100 100 "
      "translate F execform 150 0 translate 0.5 0.5 scale F execform",
      "gsave 50 600 translate 80 40 scale 4 2 8 [4 0 0 -2 0 2] {<00406080a0c0e0ff>} image grestore "
      "gsave 150 600 translate 80 40 scale 2 2 8 [2 0 0 -2 0 2] {<ff000000ff000000ffffffff>} false "
      "3 colorimage grestore gsave 250 600 translate 80 40 scale 2 1 8 [2 0 0 -1 0 1] "
      "{<ff0000000000ff00>} false 4 colorimage grestore gsave 350 600 translate 40 40 scale 8 1 "
      "true [8 0 0 -1 0 1] {<55>} imagemask grestore",
      "/T3 << /FontType 3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 800 800] /Encoding "
      "256 array dup 65 /A put dup 66 /B put /BuildChar { pop dup 65 eq { 600 } { 700 } ifelse 0 "
      "0 0 600 800 setcachedevice pop gsave 600 800 scale 8 8 true [8 0 0 -8 0 8] "
      "{<ff818181818181ff>} imagemask grestore } >> definefont pop /T3 findfont 24 scalefont "
      "setfont 50 400 moveto (ABBA) show",
      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function << /FunctionType 2 "
      "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> gsave 50 200 translate 0 0 100 100 "
      "rectclip shfill grestore",
  };
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("page_peer_gs_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  int index = 0;
  for (const std::string& program : programs) {
    const std::string base = (dir / ("p" + std::to_string(index++))).string();
    std::ofstream(base + ".ps") << "%!PS\n" << program << "\nshowpage\n";
    ASSERT_EQ(system(("ps2pdf '" + base + ".ps' '" + base + ".pdf'").c_str()), 0) << program;
    CompareWithTrace(base + ".pdf");
    if (system(
            ("qpdf --object-streams=generate '" + base + ".pdf' '" + base + ".z.pdf' 2>/dev/null")
                .c_str()) == 0)
      CompareWithTrace(base + ".z.pdf");
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

TEST_F(PagePeerTest, SeedPagesAgreeWithTheTrace) {
  if (system("mutool -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "mutool is not installed";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("page_peer_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/page_seeds")) {
    const std::string file = (dir / entry.path().filename()).string();
    std::filesystem::copy_file(entry.path(), file);
    CompareWithTrace(file);
    ++compared;
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  EXPECT_GE(compared, 6);
}

}  // namespace

}  // namespace page_peer_test
