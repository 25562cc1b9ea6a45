// Annotations against the peers: `pdfprobe render` with annotations for
// view and print against pdftoppm and Ghostscript, `pdfprobe annots`
// against Poppler's annotation mapping (also after qpdf rewrites the file),
// and edits of "Annots" saved in full and incrementally, checked by qpdf,
// pikepdf and a second reading.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/tests/annots_test_util.h"

namespace annots_tools_test {
namespace {

using render_test::Stream;

const std::string kProbe = std::string(PAGORY_BIN_DIR) + "/pdfprobe";
const std::string kPeers = PAGORY_PYTHON " " PAGORY_TEST_DATA "/../annots_peers.py";

std::string Capture(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int code = pclose(pipe);
  if (status) *status = code;
  return out;
}

// A form appearance of box and optional matrix filling its box with two
// colours: the lower half of box's height in lower, the upper in upper.
std::string TwoTone(const std::string& box, const std::string& matrix, const std::string& lower,
                    const std::string& upper, double x0, double y0, double w, double h) {
  std::ostringstream content;
  content << lower << " rg " << x0 << " " << y0 << " " << w << " " << h / 2 << " re f " << upper
          << " rg " << x0 << " " << y0 + h / 2 << " " << w << " " << h / 2 << " re f";
  return Stream(
      "/Type /XObject /Subtype /Form /BBox " + box + (matrix.empty() ? "" : " /Matrix " + matrix),
      content.str());
}

// Page 1: annotations of many subtypes with appearances whose BBox and
// Matrix differ from their Rect, the flags, a layer that is off, check
// boxes on and off. Page 2: squares without appearance and their borders.
// Where the peers part ways the page avoids the case: Poppler draws
// highlights its own way (the highlight is NoView with Print), Ghostscript
// prints annotations of layers that are off (that one is not printable)
// and draws no border without "C".
std::string GalleryFile() {
  std::vector<std::string> objects;  // numbered from 6
  std::string annots1 = "[";
  std::string annots2 = "[";
  auto add = [&objects](const std::string& body) {
    objects.push_back(body);
    return std::to_string(5 + static_cast<int>(objects.size()));
  };
  struct Appearance {
    const char* subtype;
    const char* rect;
    int flags;
    const char* box;
    const char* matrix;
    double x0, y0, w, h;
    const char* extra;
  } list[] = {
      {"Square", "[20 200 80 260]", 4, "[0 0 10 10]", "", 0, 0, 10, 10, ""},
      {"Circle", "[100 200 160 260]", 4, "[50 50 70 70]", "", 50, 50, 20, 20, ""},
      {"Text", "[180 200 210 260]", 28, "[0 0 40 20]", "[0 1 -1 0 0 0]", 0, 0, 40, 20, ""},
      {"Link", "[230 200 290 230]", 4, "[0 0 30 15]", "[2 0 0 2 5 5]", 0, 0, 30, 15,
       " /Border [0 0 0]"},
      {"FreeText", "[310 200 380 260]", 4, "[-10 -10 10 10]", "", -10, -10, 20, 20, ""},
      {"Stamp", "[20 110 80 170]", 4, "[0 0 20 10]", "[0 -1 1 0 0 0]", 0, 0, 20, 10, ""},
      {"Ink", "[100 110 160 170]", 4, "[0 0 100 100]", "[0.5 0 0 0.5 0 0]", 0, 0, 100, 100,
       " /InkList [[100 110 160 170]]"},
      {"Highlight", "[180 110 240 140]", 36, "[0 0 60 30]", "", 0, 0, 60, 30,
       " /QuadPoints [180 140 240 140 180 110 240 110]"},
      {"Square", "[260 110 300 150]", 6, "[0 0 10 10]", "", 0, 0, 10, 10, ""},   // Hidden
      {"Square", "[310 110 350 150]", 32, "[0 0 10 10]", "", 0, 0, 10, 10, ""},  // NoView
      {"Square", "[20 20 60 60]", 0, "[0 0 10 10]", "", 0, 0, 10, 10, ""},       // no Print
      {"Square", "[80 20 120 60]", 36, "[0 0 10 10]", "", 0, 0, 10, 10, ""},     // NoView Print
      {"Square", "[140 20 180 60]", 0, "[0 0 10 10]", "", 0, 0, 10, 10, " /OC 5 0 R"},
  };
  for (const Appearance& a : list) {
    const std::string ap = add(TwoTone(a.box, a.matrix, "1 0 0", "0 0 1", a.x0, a.y0, a.w, a.h));
    annots1 +=
        add(std::string("<< /Type /Annot /Subtype /") + a.subtype + " /Rect " + a.rect + " /F " +
            std::to_string(a.flags) + " /AP << /N " + ap + " 0 R >>" + a.extra + " >>") +
        " 0 R ";
  }
  // Check boxes: fields with widgets, one on, one off.
  const std::string on = add(TwoTone("[0 0 20 20]", "", "0 0.6 0", "0 0.6 0", 0, 0, 20, 20));
  const std::string off = add(TwoTone("[0 0 20 20]", "", "0.8 0.8 0", "0.8 0.8 0", 0, 0, 20, 20));
  std::string fields = "[";
  for (int i = 0; i < 2; ++i) {
    const std::string state = i == 0 ? "/On" : "/Off";
    const std::string number =
        add("<< /Type /Annot /Subtype /Widget /FT /Btn /T (cb" + std::to_string(i) + ") /V " +
            state + " /AS " + state + " /F 4 /P 3 0 R /Rect [" + std::to_string(220 + 50 * i) +
            " 20 " + std::to_string(250 + 50 * i) + " 50] /AP << /N << /On " + on + " 0 R /Off " +
            off + " 0 R >> >> /MK << >> >>");
    annots1 += number + " 0 R ";
    fields += number + " 0 R ";
  }
  // Page 2: borders of squares without appearance.
  const char* borders[] = {
      "/C [0 0 0]",
      "/Border [0 0 3] /C [0 0 0]",
      "/Border [0 0 2 [4]] /C [0 0 0]",
      "/Border [0 0 2 [6 2]] /C [0 0 0]",
      "/Border [0 0 2 [6 2 2]] /C [0 0 0]",
      "/BS << /W 4 >> /C [0.5]",
      "/BS << /W 2 /S /D /D [5 3] >> /C [0 0 1]",
      "/BS << /W 3 >> /C [0 1 1 0]",
      "/BS << /W 3 >> /C [1 0 0]",
  };
  for (int i = 0; i < 9; ++i) {
    const int x = 20 + (i % 3) * 120;
    const int y = 20 + (i / 3) * 90;
    annots2 += add("<< /Type /Annot /Subtype /Square /F 4 /Rect [" + std::to_string(x) + " " +
                   std::to_string(y) + " " + std::to_string(x + 90) + " " + std::to_string(y + 60) +
                   "] " + borders[i] + " >>") +
               " 0 R ";
  }
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >> "
      "/AcroForm << /Fields " +
          fields + "] >> >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 432 288] /Resources << >> /Annots " + annots1 +
          "] >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 432 288] /Resources << >> /Annots " + annots2 +
          "] >>",
      "<< /Type /OCG /Name (Off) >>",
  };
  bodies.insert(bodies.end(), objects.begin(), objects.end());
  return render_test::PdfFromBodies(bodies);
}

class AnnotsTools : public render_test::RenderSuite {
 protected:
  void SetUp() override {
    dir_ = testing::TempDir() + "/annots_tools_";
    std::ofstream(dir_ + "gallery.pdf", std::ios::binary) << GalleryFile();
  }
  std::string dir_;
};

TEST_F(AnnotsTools, RenderAgreesWithPdftoppmAndGhostscript) {
  if (!render_test::HaveTool("pdftoppm -v") || !render_test::HaveTool("gs -v"))
    GTEST_SKIP() << "pdftoppm or gs missing";
  const std::string in = dir_ + "gallery.pdf";
  struct Case {
    const char* ours;
    std::string peer;
  } cases[] = {
      {"", "pdftoppm -cropbox -singlefile"},
      {"--annots view", "pdftoppm -cropbox -singlefile"},
      {"--annots none", "pdftoppm -cropbox -hide-annotations -singlefile"},
      {"--annots print --oc-usage print", "gs"},
  };
  for (const int dpi : {72, 150}) {
    for (const int page : {1, 2}) {
      for (const Case& c : cases) {
        const std::string label =
            std::string(c.ours) + " page " + std::to_string(page) + " at " + std::to_string(dpi);
        const std::string ours = dir_ + "ours.ppm";
        ASSERT_EQ(std::system((kProbe + " render --dpi " + std::to_string(dpi) + " --page " +
                               std::to_string(page) + " " + c.ours + " " + in + " " + ours)
                                  .c_str()),
                  0)
            << label;
        std::string peer = dir_ + "peer.ppm";
        std::string command;
        // Ghostscript strokes the borders of annotations without appearance
        // on the rectangle's edge rather than inside it (Poppler insets them
        // as we do); page 2 is all printable and not NoView, so its print
        // rendering is checked against Poppler's screen rendering.
        if (c.peer == "gs" && page == 1) {
          command = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -dUseCropBox -dPrinted -r" +
                    std::to_string(dpi) + " -dFirstPage=" + std::to_string(page) +
                    " -dLastPage=" + std::to_string(page) + " -sOutputFile=" + dir_ + "peer.png " +
                    in;
          peer = dir_ + "peer.png";
        } else {
          command = (c.peer == "gs" ? "pdftoppm -cropbox -singlefile" : c.peer) + " -r " +
                    std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                    std::to_string(page) + " " + in + " " + dir_ + "peer";
        }
        ASSERT_EQ(std::system(command.c_str()), 0) << label;
        render_test::Raster a;
        render_test::Raster b;
        ASSERT_TRUE(render_test::ReadImage(ours, a)) << label;
        ASSERT_TRUE(render_test::ReadImage(peer, b)) << label;
        const render_test::Comparison comparison = render_test::CompareRasters(a, b);
        EXPECT_TRUE(comparison.Passes())
            << label << ": " << comparison.differing << " of " << comparison.inked;
      }
    }
  }
}

// "annot I: subtype S flags F rect L B R T ..." as "PAGE S F L B R T" with
// two decimals, sorted.
std::vector<std::string> OurMapping(const std::string& file, int pages) {
  std::vector<std::string> lines;
  for (int page = 1; page <= pages; ++page) {
    std::istringstream out(Capture(kProbe + " annots " + file + " " + std::to_string(page)));
    std::string line;
    while (std::getline(out, line)) {
      char subtype[64];
      int index, flags;
      double l, b, r, t;
      if (std::sscanf(line.c_str(), "annot %d: subtype %63s flags %d rect %lf %lf %lf %lf", &index,
                      subtype, &flags, &l, &b, &r, &t) != 7)
        continue;
      char text[160];
      std::snprintf(text, sizeof text, "%d %s %d %.2f %.2f %.2f %.2f", page, subtype, flags, l, b,
                    r, t);
      lines.push_back(text);
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> PopplerMapping(const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream out(Capture(kPeers + " mapping " + file));
  std::string line;
  while (std::getline(out, line)) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Asked once per program: a Python start with these modules costs a
// good part of a second of CPU time.
bool HavePeers() {
  static const bool have = std::system(PAGORY_PYTHON " -c 'import pikepdf, gi' 2>/dev/null") == 0 &&
                           render_test::HaveTool("qpdf --version");
  return have;
}

TEST_F(AnnotsTools, ListingAgreesWithPoppler) {
  if (!HavePeers()) GTEST_SKIP() << "pikepdf, python3-gi or qpdf missing";
  const std::string in = dir_ + "gallery.pdf";
  ASSERT_EQ(std::system(("qpdf --object-streams=generate " + in + " " + dir_ + "os.pdf").c_str()),
            0);
  ASSERT_EQ(std::system(("qpdf --qdf " + in + " " + dir_ + "qdf.pdf").c_str()), 0);
  for (const std::string& file : {in, dir_ + "os.pdf", dir_ + "qdf.pdf"}) {
    const std::vector<std::string> ours = OurMapping(file, 2);
    EXPECT_EQ(ours.size(), 24u) << file;
    EXPECT_EQ(ours, PopplerMapping(file)) << file;
  }
  const std::string first = Capture(kProbe + " annots " + in + " 1");
  EXPECT_NE(first.find("annot 0: subtype Square flags 4 rect 20 200 80 260 appearance yes\n"),
            std::string::npos)
      << first;
  EXPECT_NE(Capture(kProbe + " annots " + in + " 2").find("appearance no\n"), std::string::npos);
  int status = 0;
  Capture(kProbe + " annots " + in + " 3 2>/dev/null", &status);
  EXPECT_EQ(WEXITSTATUS(status), 6);
}

// Whole lines of `pdfprobe annots` for pages 1 and 2.
std::string Listing(const std::string& file) {
  return Capture(kProbe + " annots " + file + " 1") + "--\n" +
         Capture(kProbe + " annots " + file + " 2");
}

TEST_F(AnnotsTools, EditsSavedInFullAndIncrementally) {
  if (!HavePeers()) GTEST_SKIP() << "pikepdf, python3-gi or qpdf missing";
  const std::string file = GalleryFile();
  for (const bool incremental : {false, true}) {
    const std::string out = dir_ + (incremental ? "incremental.pdf" : "full.pdf");
    std::string expected_page1;
    std::string listing;
    {
      render_test::LoadedPage loaded(file);
      CPDF_Document* document = loaded.document();
      CPDF_Page page2;
      page2.Bind(document, document->PageDictAt(1), false);
      CPDF_AnnotList list(&loaded.page());
      ASSERT_EQ(list.Count(), 15);
      CPDF_Dictionary* square = CPDF_Dictionary::Create();
      square->PutName("Type", "Annot");
      square->PutName("Subtype", "Square");
      square->PutRect("Rect", CKL_FloatRect(300, 250, 330, 280));
      list.Insert(0, new CPDF_Annotation(square));
      list.Remove(3);
      CPDF_Dictionary* circle = CPDF_Dictionary::Create();
      circle->PutName("Type", "Annot");
      circle->PutName("Subtype", "Circle");
      circle->PutRect("Rect", CKL_FloatRect(330, 250, 360, 280));
      list.Replace(5, new CPDF_Annotation(circle));
      list.MoveToFirst(7);
      list.MoveToLast(1);
      list.MoveTo(list.GetAt(2), 6);
      for (KL_INT32 i = 0; i < list.Count(); ++i)
        expected_page1 += " " + std::to_string(list.GetAt(i)->GetAnnotDict()->GetObjNum());
      CPDF_AnnotList list2(&page2);
      list2.RemoveAll();
      CPDF_FileWriter writer(document);
      ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.data(), out.size()),
                                    incremental ? PDF_WRITE_INCREMENTAL : 0))
          << out;
      // The listing our own reading of the edited document gives.
      for (KL_INT32 i = 0; i < list.Count(); ++i) {
        const CPDF_Annotation* a = list.GetAt(i);
        listing += std::string(a->GetSubtype()) + ",";
      }
    }
    int status = 0;
    Capture("qpdf --check " + out + " >/dev/null 2>&1", &status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_EQ(Capture(kPeers + " annots " + out), "1" + expected_page1 + "\n2\n") << out;
    const std::string reread = Listing(out);
    std::string subtypes;
    std::istringstream lines(reread);
    std::string line;
    while (std::getline(lines, line) && line != "--") {
      char subtype[64];
      if (std::sscanf(line.c_str(), "annot %*d: subtype %63s", subtype) == 1)
        subtypes += std::string(subtype) + ",";
    }
    EXPECT_EQ(subtypes, listing) << reread;
    EXPECT_EQ(reread.substr(reread.find("--\n")), "--\n") << reread;
  }
}

}  // namespace
}  // namespace annots_tools_test
