// Object lists against MuPDF's `mutool trace`: PDFs made by Ghostscript from
// small PostScript programs and hand-written content streams, with their
// qpdf variants, are parsed by the interpreter, and a normalised listing of
// the path objects (fill or stroke, colour space and components, bounding
// box of the points in page space, the box of the clip in force) must equal
// the listing derived from mutool's trace of the same page, order included;
// so must every glyph shown (fill or stroke, colour, its character when a
// letter or digit, its origin in page space and the clip box).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/page/content/cpdf_contentinterpreter.h"
#include "pdf/page/content/tests/trace_test_util.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/tests/font_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace content_peer_test {

namespace {

bool HaveTool(const std::string& probe) {
  return system((probe + " >/dev/null 2>&1").c_str()) == 0;
}

struct Box {
  double left = 1e30, bottom = 1e30, right = -1e30, top = -1e30;
  bool none = true;
  void Add(double x, double y) {
    none = false;
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  void Intersect(const Box& other) {
    if (other.none) return;
    if (none) {
      *this = other;
      return;
    }
    left = std::max(left, other.left);
    bottom = std::max(bottom, other.bottom);
    right = std::min(right, other.right);
    top = std::min(top, other.top);
  }
};

// One painted path or shown glyph of a listing.
struct Entry {
  std::string kind;  // "fill" or "stroke", "glyph-fill" or "glyph-stroke"
  // The glyph's character when it is a letter or digit, else 0.
  int character = 0;
  std::string space;
  std::vector<double> components;
  Box box;
  Box clip;  // none when nothing clips
};

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

bool BoxesNear(const Box& a, const Box& b) {
  if (a.none != b.none) return false;
  if (a.none) return true;
  // An empty intersection is empty whatever its corners.
  const bool a_empty = a.left > a.right || a.bottom > a.top;
  const bool b_empty = b.left > b.right || b.bottom > b.top;
  if (a_empty || b_empty) return a_empty == b_empty;
  return Near(a.left, b.left, 0.01) && Near(a.right, b.right, 0.01) &&
         Near(a.bottom, b.bottom, 0.01) && Near(a.top, b.top, 0.01);
}

std::string Describe(const Entry& e) {
  std::ostringstream out;
  out << e.kind << " " << e.space;
  if (e.character) out << " '" << static_cast<char>(e.character) << "'";
  for (double c : e.components) out << " " << c;
  out << " box " << e.box.left << " " << e.box.bottom << " " << e.box.right << " " << e.box.top;
  if (!e.clip.none)
    out << " clip " << e.clip.left << " " << e.clip.bottom << " " << e.clip.right << " "
        << e.clip.top;
  return out.str();
}

bool EntriesMatch(const Entry& a, const Entry& b) {
  if (a.kind != b.kind || a.space != b.space || a.components.size() != b.components.size())
    return false;
  if (a.character && b.character && a.character != b.character) return false;
  for (size_t i = 0; i < a.components.size(); ++i) {
    if (!Near(a.components[i], b.components[i], 1.0 / 255)) return false;
  }
  return BoxesNear(a.box, b.box) && BoxesNear(a.clip, b.clip);
}

std::string SpaceName(const CPDF_Color& color, std::vector<double>& components) {
  const CPDF_ColorSpace* space = color.GetColorSpace();
  if (!space) {
    // Content that sets no colour leaves the colour empty; it paints in
    // the initial colour, DeviceGray black.
    components.push_back(0);
    return "DeviceGray";
  }
  static const std::map<KL_INT32, std::string> names = {{PDFCS_DEVICEGRAY, "DeviceGray"},
                                                        {PDFCS_DEVICERGB, "DeviceRGB"},
                                                        {PDFCS_DEVICECMYK, "DeviceCMYK"}};
  auto it = names.find(space->GetFamily());
  if (it == names.end()) return "family" + std::to_string(space->GetFamily());
  for (KL_INT32 i = 0; i < space->CountComponents(); ++i)
    components.push_back(color.GetBuffer()[i]);
  return it->second;
}

Box ClipBox(const CPDF_ClipPath& clip_path) {
  Box clip;
  for (KL_INT32 i = 0; i < clip_path.GetPathCount(); ++i) {
    const CKL_PathData* data = clip_path.GetPath(i).GetObject();
    Box one;
    for (KL_INT32 k = 0; data && k < data->GetPointCount(); ++k)
      one.Add(data->GetPointX(k), data->GetPointY(k));
    clip.Intersect(one);
  }
  return clip;
}

int LetterOrDigit(int ch) { return isalnum(ch) ? ch : 0; }

// One entry for each glyph a text object fills and one for each it strokes,
// at its origin in page space.
void AddGlyphs(const CPDF_TextObject* text, std::vector<Entry>& entries) {
  const CPDF_TextStateParams* state = text->text_state_.GetObject();
  const CPDF_ColorParams* colors = text->color_state_.GetObject();
  CPDF_Font* font = state ? state->font_ : nullptr;
  if (!state || !colors || !font) return;
  const KL_INT32 mode = font->GetFontType() == CPDF_Font::kType3 ? 0 : state->render_mode_;
  const bool fill = mode == 0 || mode == 2 || mode == 4 || mode == 6;
  const bool stroke = mode == 1 || mode == 2 || mode == 5 || mode == 6;
  CKL_Matrix matrix;
  text->BuildTextMatrix(matrix);
  const Box clip = ClipBox(text->clip_path_);
  // A run that fills and strokes lists its fills first, as the trace does.
  for (const bool stroking : {false, true}) {
    if (stroking ? !stroke : !fill) continue;
    for (KL_INT32 i = 0; i < text->CountItems(); ++i) {
      KL_DWORD code = 0;
      KL_FLOAT x = 0, y = 0;
      text->CharAt(i, code, x, y);
      if (code == CPDF_TextObject::kMarker) continue;
      matrix.TransformPoint(x, y);
      const CKL_WideString unicode = font->GetUnicodeForCode(code);
      Entry entry;
      entry.character = unicode.GetLength() == 1 ? LetterOrDigit(unicode[0]) : 0;
      entry.box.Add(x, y);
      entry.clip = clip;
      entry.kind = stroking ? "glyph-stroke" : "glyph-fill";
      entry.space =
          SpaceName(stroking ? colors->stroke_color_ : colors->fill_color_, entry.components);
      entries.push_back(entry);
    }
  }
}

// Our listing of the first page of the file.
std::vector<Entry> OurListing(const std::string& path) {
  std::vector<Entry> entries;
  CPDF_Parser parser;
  EXPECT_EQ(parser.OpenFile(path.c_str(), false), 0) << path;
  CPDF_Document* document = parser.GetDocument();
  CPDF_Dictionary* page = document ? document->PageDictAt(0) : nullptr;
  if (!page) {
    ADD_FAILURE() << "no page in " << path;
    return entries;
  }
  std::string content;
  std::vector<CPDF_Stream*> streams;
  if (CPDF_Stream* stream = page->GetStream("Contents")) streams.push_back(stream);
  if (CPDF_Array* array = page->GetArray("Contents")) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      if (CPDF_Stream* stream = array->GetStream(i)) streams.push_back(stream);
    }
  }
  for (CPDF_Stream* stream : streams) {
    CPDF_StreamAccessor accessor;
    EXPECT_TRUE(accessor.Load(stream));
    content.append(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize());
    content += "\n";
  }
  CPDF_PageObjectList list;
  CPDF_Dictionary* resources = page->GetDict("Resources");
  list.document_ = document;
  list.resources_ = list.page_resources_ = resources;
  CPDF_ContentInterpreter interpreter;
  interpreter.Initialize(document, resources, nullptr, &list, nullptr, nullptr, nullptr, nullptr,
                         0);
  interpreter.Parse(reinterpret_cast<const KL_BYTE*>(content.data()),
                    static_cast<KL_UINT32>(content.size()), 0);
  for (KL_POSITION pos = list.GetFirstObjectPosition(); pos;) {
    const CPDF_PageObject* object = list.GetNextObject(pos);
    if (object->GetType() == CPDF_PageObject::kText) {
      AddGlyphs(static_cast<const CPDF_TextObject*>(object), entries);
      continue;
    }
    if (object->GetType() != CPDF_PageObject::kPath) continue;
    const auto* path_object = static_cast<const CPDF_PathObject*>(object);
    const CKL_PathData* path = path_object->path_.GetObject();
    Box box;
    for (KL_INT32 i = 0; i < path->GetPointCount(); ++i) {
      KL_FLOAT x = path->GetPointX(i), y = path->GetPointY(i);
      path_object->matrix_.TransformPoint(x, y);
      box.Add(x, y);
    }
    Box clip;
    const CPDF_ClipPath& clip_path = object->clip_path_;
    for (KL_INT32 i = 0; i < clip_path.GetPathCount(); ++i) {
      const CKL_PathData* data = clip_path.GetPath(i).GetObject();
      Box one;
      for (KL_INT32 k = 0; data && k < data->GetPointCount(); ++k)
        one.Add(data->GetPointX(k), data->GetPointY(k));
      clip.Intersect(one);
    }
    const CPDF_ColorParams* colors = object->color_state_.GetObject();
    if (path_object->fill_type_) {
      Entry entry{"fill", 0, "", {}, box, clip};
      entry.space = SpaceName(colors->fill_color_, entry.components);
      entries.push_back(entry);
    }
    if (path_object->stroke_) {
      Entry entry{"stroke", 0, "", {}, box, clip};
      entry.space = SpaceName(colors->stroke_color_, entry.components);
      entries.push_back(entry);
    }
  }
  return entries;
}

using trace_test::Attribute;
using trace_test::Numbers;

// The listing derived from mutool's trace of the first page.
std::vector<Entry> PeerListing(const std::string& path) {
  const std::string trace = path + ".trace";
  EXPECT_EQ(system(("mutool trace '" + path + "' > '" + trace + "' 2>/dev/null").c_str()), 0);
  std::ifstream in(trace);
  std::vector<Entry> entries;
  std::vector<Box> clips;  // the clip stack (text clips push a box of none)
  std::vector<double> media;
  std::string line;
  Entry current;
  std::vector<double> transform;
  bool in_path = false, is_clip = false;
  std::string text_kind, text_space;  // inside fill_text or stroke_text
  std::vector<double> text_components;
  // The points of the path being read; a trailing move-to encloses
  // nothing and is left out, as the interpreter leaves it out.
  std::vector<std::pair<double, double>> points;
  bool ends_with_move = false;
  auto add_point = [&](double x, double y) {
    // Trace points are in path space; the transform leads to the device
    // space of the page, whose y runs down from the media box top.
    const double dx = transform[0] * x + transform[2] * y + transform[4];
    const double dy = transform[1] * x + transform[3] * y + transform[5];
    points.push_back({dx + media[0], media[3] - dy});
  };
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    const std::string tag = line.substr(start, line.find_first_of(" />", start + 2) - start);
    if (tag == "<page") {
      if (!media.empty()) break;  // first page only
      media = Numbers(Attribute(line, "mediabox"));
    } else if (tag == "<fill_path" || tag == "<stroke_path" || tag == "<clip_path" ||
               tag == "<clip_stroke_path") {
      current = Entry();
      is_clip = tag == "<clip_path" || tag == "<clip_stroke_path";
      current.kind = tag == "<fill_path" ? "fill" : "stroke";
      current.space = Attribute(line, "colorspace");
      current.components = Numbers(Attribute(line, "color"));
      transform = Numbers(Attribute(line, "transform"));
      in_path = transform.size() == 6;
      points.clear();
    } else if (in_path && (tag == "<moveto" || tag == "<lineto")) {
      add_point(std::stod(Attribute(line, "x")), std::stod(Attribute(line, "y")));
      ends_with_move = tag == "<moveto";
    } else if (in_path && tag == "<curveto") {
      ends_with_move = false;
      for (const char* k : {"1", "2", "3"}) {
        add_point(std::stod(Attribute(line, std::string("x") + k)),
                  std::stod(Attribute(line, std::string("y") + k)));
      }
    } else if (in_path && (tag == "</fill_path" || tag == "</stroke_path" || tag == "</clip_path" ||
                           tag == "</clip_stroke_path")) {
      in_path = false;
      if (ends_with_move && points.size() > 1) points.pop_back();
      for (const auto& [x, y] : points) current.box.Add(x, y);
      if (is_clip) {
        clips.push_back(current.box);
      } else {
        for (const Box& clip : clips) current.clip.Intersect(clip);
        entries.push_back(current);
      }
    } else if (tag == "<fill_text" || tag == "<stroke_text") {
      text_kind = tag == "<fill_text" ? "glyph-fill" : "glyph-stroke";
      text_space = Attribute(line, "colorspace");
      text_components = Numbers(Attribute(line, "color"));
      transform = Numbers(Attribute(line, "transform"));
    } else if (!text_kind.empty() && tag == "<g" && transform.size() == 6) {
      Entry entry;
      entry.kind = text_kind;
      entry.space = text_space;
      entry.components = text_components;
      const std::string unicode = Attribute(line, "unicode");
      entry.character =
          unicode.size() == 1 ? LetterOrDigit(static_cast<unsigned char>(unicode[0])) : 0;
      const double x = std::stod(Attribute(line, "x")), y = std::stod(Attribute(line, "y"));
      const double dx = transform[0] * x + transform[2] * y + transform[4];
      const double dy = transform[1] * x + transform[3] * y + transform[5];
      entry.box.Add(dx + media[0], media[3] - dy);
      for (const Box& clip : clips) entry.clip.Intersect(clip);
      entries.push_back(entry);
    } else if (tag == "</fill_text" || tag == "</stroke_text") {
      text_kind.clear();
    } else if (tag == "<clip_text" || tag == "<clip_stroke_text") {
      clips.push_back(Box());
    } else if (tag == "<pop_clip") {
      if (!clips.empty()) clips.pop_back();
    }
  }
  return entries;
}

class ContentPeerTest : public font_test::FontSuite {
 protected:
  void SetUp() override {
    if (!HaveTool("mutool -v")) GTEST_SKIP() << "mutool is not installed";
    dir_ = std::filesystem::temp_directory_path() / ("content_peer_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  // The file and its qpdf variants (when qpdf is there).
  std::vector<std::string> WithVariants(const std::string& file) const {
    std::vector<std::string> files = {file};
    if (!HaveTool("qpdf --version")) return files;
    const std::string qdf = file + ".qdf.pdf";
    const std::string compressed = file + ".z.pdf";
    if (system(("qpdf --qdf --object-streams=disable '" + file + "' '" + qdf + "'").c_str()) == 0)
      files.push_back(qdf);
    if (system(("qpdf --compress-streams=y --object-streams=generate '" + file + "' '" +
                compressed + "'")
                   .c_str()) == 0) {
      files.push_back(compressed);
    }
    return files;
  }
  void Compare(const std::string& file) {
    SCOPED_TRACE(file);
    const std::vector<Entry> ours = OurListing(file);
    const std::vector<Entry> theirs = PeerListing(file);
    EXPECT_FALSE(theirs.empty());
    const size_t n = std::max(ours.size(), theirs.size());
    for (size_t i = 0; i < n; ++i) {
      const std::string a = i < ours.size() ? Describe(ours[i]) : "(none)";
      const std::string b = i < theirs.size() ? Describe(theirs[i]) : "(none)";
      const bool match = i < ours.size() && i < theirs.size() && EntriesMatch(ours[i], theirs[i]);
      EXPECT_TRUE(match) << "entry " << i << "\n ours:   " << a << "\n theirs: " << b;
    }
  }

  std::filesystem::path dir_;
};

TEST_F(ContentPeerTest, HandWrittenContent) {
  const std::string content =
      "q 1 0 0 1 20 30 cm 0.2 0.4 0.8 rg 10 10 m 200 10 l 100 150 l h f Q\n"
      "0 0 1 RG 3 w [6 3] 0 d 50 300 m 150 400 250 300 350 400 c S\n"
      "q 0.5 0 0 0.5 100 100 cm 0 0 0 1 k 0 0 200 100 re f 1 0 0 0 K 0 0 200 100 re B* Q\n"
      "q 300 300 100 100 re W n 0.25 g 250 250 200 200 re f q 320 320 m 500 320 l 320 500 l h W* n "
      "0 1 0 rg 0 0 600 600 re f Q Q\n"
      "q 2 0 0 2 0 0 cm 10 200 m 30 220 40 240 v 50 260 60 280 y s Q\n"
      "/DeviceGray cs 0.7 sc /DeviceRGB CS 1 0 0 SC 400 50 50 50 re b\n"
      "0.1 0.2 0.3 0.4 k 400 150 m 450 150 l 450 200 l b*\n"
      "BT /F1 12 Tf 72 700 Td (Hello World) Tj 0 -14 Td [(Ke) 120 (rn) -300 (ed)] TJ "
      "/F2 10 Tf 1 0 0 rg 2 Tc 3 Tw 80 Tz 0 -14 Td (Spaced out) Tj 100 Tz 0 Tc 0 Tw 3 Ts "
      "0 1 0 RG 2 Tr (Both) Tj 0 Tr 0 Ts 16 TL T* (Next) ' 1 0 0 1 300 700 Tm 1 Tr (Out) Tj ET\n"
      "q 1 0 0 1 20 0 cm BT /F2 14 Tf 0.5 g 0.3 0.2 1 0 300 600 Tm (Skew) Tj ET Q\n";
  const std::string pdf = page_test::OnePagePdf(
      612, 792,
      "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> /F2 << /Type /Font "
      "/Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >> >> >>",
      content, {});
  const std::string file = PathOf("hand.pdf");
  std::ofstream(file, std::ios::binary) << pdf;
  for (const std::string& variant : WithVariants(file)) Compare(variant);
}

TEST_F(ContentPeerTest, CidText) {
  // Two-byte codes through Identity CMaps, widths from W and DW, written
  // horizontally and vertically.
  const std::string cid_font =
      "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DroidSansFallback /CIDSystemInfo << "
      "/Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor << /Type "
      "/FontDescriptor /FontName /DroidSansFallback /Flags 4 /FontBBox [0 -200 1000 800] "
      "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >> /DW 1000 "
      "/W [36 [500 600 700] 40 45 450] >>";
  const std::string resources =
      "<< /Font << /H << /Type /Font /Subtype /Type0 /BaseFont /DroidSansFallback /Encoding "
      "/Identity-H /DescendantFonts [" +
      cid_font +
      "] >> /V << /Type /Font /Subtype /Type0 /BaseFont /DroidSansFallback /Encoding /Identity-V "
      "/DescendantFonts [" +
      cid_font + "] >> >> >>";
  const std::string content =
      "BT /H 20 Tf 72 700 Td <0024002500260027002800290030> Tj 0 -30 Td "
      "[<0024> 200 <0025> -300 <0026>] TJ ET\n"
      "BT /V 20 Tf 300 700 Td <0024002500260027> Tj 2 Tc [<0028> 500 <0029>] TJ ET\n";
  const std::string pdf = page_test::OnePagePdf(612, 792, resources, content, {});
  const std::string file = PathOf("cid.pdf");
  std::ofstream(file, std::ios::binary) << pdf;
  for (const std::string& variant : WithVariants(file)) Compare(variant);
}

TEST_F(ContentPeerTest, GhostscriptPages) {
  if (!HaveTool("ps2pdf -h") && !HaveTool("which ps2pdf"))
    GTEST_SKIP() << "ps2pdf is not installed";
  const std::string programs[] = {
      // Filled, stroked and dashed paths.
      "0.2 0.4 0.8 setrgbcolor newpath 72 500 moveto 200 500 lineto 150 600 lineto closepath fill\n"
      "0 0 0 1 setcmykcolor 3 setlinewidth [6 3] 0 setdash newpath 300 400 80 0 360 arc stroke\n"
      "0.3 setgray newpath 100 100 moveto 300 120 lineto 200 300 lineto closepath eofill\n",
      // Clipped paths and text in the standard fonts.
      "/Helvetica findfont 14 scalefont setfont 72 700 moveto (Hello paths) show\n"
      "gsave newpath 72 200 200 100 rectclip 0.5 setgray 50 150 300 200 rectfill grestore\n"
      "gsave newpath 300 300 50 0 360 arc clip 1 0 0 setrgbcolor 250 250 100 100 rectfill "
      "grestore\n"
      "/Times-Bold findfont 20 scalefont setfont 0 setgray 100 600 moveto (Clip) true charpath "
      "clip\n"
      "newpath 0 0 612 792 rectfill\n",
  };
  int n = 0;
  for (const std::string& program : programs) {
    const std::string ps = PathOf("page" + std::to_string(n) + ".ps");
    const std::string pdf = PathOf("page" + std::to_string(n) + ".pdf");
    ++n;
    std::ofstream(ps) << "%!PS\n" << program << "showpage\n";
    ASSERT_EQ(system(("ps2pdf '" + ps + "' '" + pdf + "' >/dev/null 2>&1").c_str()), 0);
    for (const std::string& variant : WithVariants(pdf)) Compare(variant);
  }
}

}  // namespace

}  // namespace content_peer_test
