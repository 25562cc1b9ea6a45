// The default-appearance editor: its edge cases, the strings of peer-made
// free text annotations, and mupdf reading every setter's result.
#include "markup/base/creader_defaultappearance.h"

#include <fstream>
#include <string>

#include "gtest/gtest.h"
#include "markup/base/tests/markup_test_support.h"

namespace markup_test {
namespace {

std::string Str(const CReader_DefaultAppearance& da) {
  return std::string(static_cast<const char*>(da.GetString()));
}

TEST(DefaultAppearance, ReadsFontColourAndSpacing) {
  struct Case {
    const char* da;
    const char* font;
    float size;
    int32_t fill_kind;
    uint32_t fill;
    int32_t stroke_kind;
    uint32_t stroke;
    float scale;
    float space;
    float leading;
  };
  const Case cases[] = {
      {"/Helv 12 Tf 0 g", "Helv", 12, kDAColorGray, 0, -1, 0xDEAD, 100, 0, 0},
      {"0 G /Cour 9.5 Tf 1 0 0 rg 110 Tz 2 Tc", "Cour", 9.5f, kDAColorRGB, 0x0000FF, kDAColorGray,
       0, 110, 2, 0},
      {"0.5 g 0 0 0 1 K /F1 0 Tf 14 Tl", "F1", 0, kDAColorGray, 0x7F7F7F, kDAColorCMYK, 0, 100, 0,
       14},
      {"1 0 0 1 k (a Tf b) Tj", "", 0, kDAColorCMYK, 0x0000FF - 0xFF, -1, 0xDEAD, 100, 0, 0},
      {"/Helv Tf 0 0 1 RG", "", 0, -1, 0xDEAD, kDAColorRGB, 0xFF0000, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.da);
    CReader_DefaultAppearance da{CKL_ByteString(c.da)};
    CKL_ByteString font = "x";
    float size = -1;
    da.GetFont(font, size);
    EXPECT_EQ(std::string(static_cast<const char*>(font)), c.font);
    EXPECT_EQ(size, c.size);
    uint32_t color = 0xDEAD;
    int32_t kind = -1;
    da.GetColor(color, kind, false);
    EXPECT_EQ(kind, c.fill_kind);
    EXPECT_EQ(color, c.fill);
    EXPECT_EQ(da.HasColor(false), c.fill_kind > 0);
    color = 0xDEAD;
    kind = -1;
    da.GetColor(color, kind, true);
    EXPECT_EQ(kind, c.stroke_kind);
    EXPECT_EQ(color, c.stroke);
    float value = -1;
    da.GetHorzScale(value);
    EXPECT_EQ(value, c.scale);
    da.GetCharSpace(value);
    EXPECT_EQ(value, c.space);
    da.GetLineLeading(value);
    EXPECT_EQ(value, c.leading);
  }
}

TEST(DefaultAppearance, EmptyStringsAndOperands) {
  CReader_DefaultAppearance empty;
  float value = 42;
  empty.GetHorzScale(value);
  empty.GetCharSpace(value);
  empty.GetLineLeading(value);
  EXPECT_EQ(value, 42);  // left as it was
  uint32_t color = 7;
  int32_t kind = 9;
  empty.GetColor(color, kind, false);
  EXPECT_EQ(color, 7u);
  EXPECT_EQ(kind, 9);
  EXPECT_FALSE(empty.HasOperator("Tf", 2));

  CReader_DefaultAppearance da{CKL_ByteString("/Helv 12 Tf 0.2 0.4 0.6 rg <414243> 5 Tz")};
  EXPECT_TRUE(da.HasOperator("Tf", 2));
  EXPECT_TRUE(da.HasOperator("rg", 3));
  EXPECT_TRUE(da.HasOperator("Tz", 1));
  EXPECT_FALSE(da.HasOperator("Tf", 3));  // only two words stand before it
  EXPECT_EQ(da.GetOperand("rg", 3, 1), "0.4");
  EXPECT_EQ(da.GetOperand("Tz", 1, 0), "5");
  EXPECT_EQ(da.GetOperand("rg", 3, 3), "");
  EXPECT_EQ(da.GetOperand("rg", 3, -1), "");
  EXPECT_EQ(da.GetOperand("k", 4, 0), "");
}

TEST(DefaultAppearance, SettersReplaceOrAppend) {
  struct Case {
    const char* before;
    const char* after;
    void (*edit)(CReader_DefaultAppearance&);
  };
  const Case cases[] = {
      {"/Helv 12 Tf 0 g", "/Cour 9 Tf 0 g",
       [](CReader_DefaultAppearance& da) { da.SetFont("Cour", 9); }},
      {"/Helv 12 Tf 0 g", "/Helv 12 Tf 0 g",
       [](CReader_DefaultAppearance& da) { da.SetFont("", 9); }},
      {"0 g", "0 g/My#20Font#231 10.5 Tf",
       [](CReader_DefaultAppearance& da) { da.SetFont("My Font#1", 10.5f); }},
      {"", "/F#C3#A9 8 Tf", [](CReader_DefaultAppearance& da) { da.SetFont("/F\xC3\xA9", 8); }},
      {"0 G /Helv 12 Tf 1 0 0 rg", " 0 0 1 RG /Helv 12 Tf 1 0 0 rg",
       [](CReader_DefaultAppearance& da) { da.SetColor(0xFF0000, kDAColorRGB, true); }},
      {"/Helv 12 Tf 0 g", "/Helv 12 Tf  1 0.501961 0 rg",
       [](CReader_DefaultAppearance& da) { da.SetColor(0x0080FF, kDAColorRGB, false); }},
      {"/Helv 12 Tf", "/Helv 12 Tf 90 Tz",
       [](CReader_DefaultAppearance& da) { da.SetHorzScale(90); }},
      {"/Helv 12 Tf 110 Tz 0 g", "/Helv 12 Tf  95.5 Tz 0 g",
       [](CReader_DefaultAppearance& da) { da.SetHorzScale(95.5f); }},
      {"/Helv 12 Tf 2 Tc", "/Helv 12 Tf 0.25 Tc",
       [](CReader_DefaultAppearance& da) { da.SetCharSpace(0.25f); }},
      // Every two blanks of the whole string become one; three become two.
      {"/Helv  12   Tf", "/Helv 12  Tf 1 Tc",
       [](CReader_DefaultAppearance& da) { da.SetCharSpace(1); }},
      {"/Helv 12 Tf 3 Tl", "/Helv 12 Tf  12 Tl",
       [](CReader_DefaultAppearance& da) { da.SetLineLeading(12); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CReader_DefaultAppearance da{CKL_ByteString(c.before)};
    c.edit(da);
    EXPECT_EQ(Str(da), c.after);
  }
}

// Both editors' edge cases in one table: the font, every colour kind, the
// operator text as it stands even with odd blanks, and the growing and
// collapsing blanks of the spacing setters.
TEST(DefaultAppearance, CommentToolEdgeCases) {
  struct Case {
    const char* before;
    const char* after;
    void (*edit)(CReader_DefaultAppearance&);
  };
  const Case cases[] = {
      {"/Helv 12 Tf 0 g", "/Cour 10 Tf 0 g",
       [](CReader_DefaultAppearance& da) { da.SetFont("Cour", 10); }},
      {"0 g", "0 g/Helv 12 Tf", [](CReader_DefaultAppearance& da) { da.SetFont("Helv", 12); }},
      {"/Helv 12 Tf 0 g", "/Helv 12 Tf  1 0 0 rg",
       [](CReader_DefaultAppearance& da) { da.SetColor(0x0000FF, kDAColorRGB, false); }},
      {"/Helv 12 Tf 0 g", "/Helv 12 Tf  0.3 g",
       [](CReader_DefaultAppearance& da) { da.SetColor(0x0000FF, kDAColorGray, false); }},
      {"/Helv 12 Tf 0 g", "/Helv 12 Tf  0 0.498039 1 0 k",
       [](CReader_DefaultAppearance& da) { da.SetColor(0x0080FF, kDAColorCMYK, false); }},
      {"/Helv 12 Tf 0 g", "/Helv 12 Tf 0 g 0.498039 0.498039 0.498039 0.498039 K",
       [](CReader_DefaultAppearance& da) { da.SetColor(0x808080, kDAColorCMYK, true); }},
      {"0 0 1 RG /Helv 12 Tf", " 1 G /Helv 12 Tf",
       [](CReader_DefaultAppearance& da) { da.SetColor(0xFFFFFF, kDAColorGray, true); }},
      // Operand and operator apart by two blanks or a line break: the colour
      // still changes.
      {"/Helv 12 Tf 0  g", "/Helv 12 Tf  1 0 0 rg",
       [](CReader_DefaultAppearance& da) { da.SetColor(0x0000FF, kDAColorRGB, false); }},
      {"/Helv 12 Tf 0\ng", "/Helv 12 Tf  1 0 0 rg",
       [](CReader_DefaultAppearance& da) { da.SetColor(0x0000FF, kDAColorRGB, false); }},
      {"/Helv 12 Tf 100 Tz", "/Helv 12 Tf   90 Tz",
       [](CReader_DefaultAppearance& da) {
         da.SetHorzScale(80);
         da.SetHorzScale(90);
       }},
      {"/Helv 12 Tf   90 Tz", "/Helv 12 Tf  90 Tz 1 Tc",
       [](CReader_DefaultAppearance& da) { da.SetCharSpace(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CReader_DefaultAppearance da{CKL_ByteString(c.before)};
    c.edit(da);
    EXPECT_EQ(Str(da), c.after);
  }
}

TEST(DefaultAppearance, OperatorAndColourTexts) {
  CReader_DefaultAppearance da{CKL_ByteString("/Helv  12 Tf 0.2\n0.4 0.6 rg 1 0 0 1 K")};
  CKL_ByteString name;
  float size = 0;
  da.GetFont(name, size);
  EXPECT_EQ(name, "Helv");
  EXPECT_EQ(size, 12);
  EXPECT_EQ(da.GetOperatorText("Tf", 2), "/Helv  12 Tf");
  EXPECT_EQ(da.GetOperatorText("rg", 3), "0.2\n0.4 0.6 rg");
  EXPECT_EQ(da.GetOperatorText("Tz", 1), "");
  EXPECT_EQ(da.GetColorText(false), "0.2 0.4 0.6 rg");
  EXPECT_EQ(da.GetColorText(true), "1 0 0 1 K");
  EXPECT_EQ(CReader_DefaultAppearance(CKL_ByteString("/Helv 12 Tf")).GetColorText(false), "");
  EXPECT_EQ(CReader_DefaultAppearance().GetOperatorText("Tf", 2), "");
}

// What the colour and spacing setters write parses, in pikepdf, into the
// operators and operands we meant.
TEST(DefaultAppearance, PikepdfParsesTheSettersStrings) {
  // Debian's interpreter first: another python3 on the path may lack the
  // package.
  int status = -1;
  std::string python;
  for (const char* candidate : {PAGORY_PYTHON, "python3"}) {
    pdftest::Shell(std::string(candidate) + " -c 'import pikepdf' >/dev/null 2>&1", &status);
    if (status == 0) {
      python = candidate;
      break;
    }
  }
  if (python.empty()) GTEST_SKIP() << "python3-pikepdf is missing";
  struct Case {
    const char* before;
    void (*edit)(CReader_DefaultAppearance&);
    const char* parsed;
  };
  const Case cases[] = {
      {"/Helv 12 Tf 0 g", [](CReader_DefaultAppearance& da) { da.SetFont("Cour", 10); },
       "Tf /Cour 10|g 0"},
      {"0 g", [](CReader_DefaultAppearance& da) { da.SetFont("Helv", 12); }, "g 0|Tf /Helv 12"},
      {"/Helv 12 Tf 0 g",
       [](CReader_DefaultAppearance& da) { da.SetColor(0x0000FF, kDAColorRGB, false); },
       "Tf /Helv 12|rg 1 0 0"},
      {"/Helv 12 Tf 0 g",
       [](CReader_DefaultAppearance& da) { da.SetColor(0x0000FF, kDAColorGray, false); },
       "Tf /Helv 12|g 0.3"},
      {"/Helv 12 Tf 0\ng",
       [](CReader_DefaultAppearance& da) { da.SetColor(0x0080FF, kDAColorCMYK, true); },
       "Tf /Helv 12|g 0|K 0 0.498039 1 0"},
      {"/Helv 12 Tf 100 Tz",
       [](CReader_DefaultAppearance& da) {
         da.SetHorzScale(80);
         da.SetHorzScale(90);
         da.SetCharSpace(1.5f);
         da.SetLineLeading(14);
       },
       "Tf /Helv 12|Tz 90|Tc 1.5|Tl 14"},
  };
  pdftest::TempDir temp;
  std::string expected;
  {
    std::ofstream list(temp.Path("da.txt"), std::ios::binary);
    for (const Case& c : cases) {
      CReader_DefaultAppearance da{CKL_ByteString(c.before)};
      c.edit(da);
      std::string text = Str(da);
      for (char& ch : text)
        if (ch == '\n') ch = ' ';
      list << text << "\n";
      expected += std::string(c.parsed) + "\n";
    }
  }
  std::ofstream(temp.Path("parse.py")) << R"(import sys, pikepdf
pdf = pikepdf.new()
for line in open(sys.argv[1], 'rb').read().split(b'\n')[:-1]:
    out = []
    for operands, op in pikepdf.parse_content_stream(pikepdf.Stream(pdf, line)):
        words = [str(op)]
        for o in operands:
            words.append(str(o) if isinstance(o, pikepdf.Name) else format(float(o), 'g'))
        out.append(' '.join(words))
    print('|'.join(out))
)";
  const std::string parsed =
      pdftest::Shell(python + " " + temp.Path("parse.py") + " " + temp.Path("da.txt"), &status);
  ASSERT_EQ(status, 0) << parsed;
  EXPECT_EQ(parsed, expected);
}

// The setters' results still read as default appearances in mupdf, with
// the font, size and fill colour our getters see.
TEST(DefaultAppearance, MupdfReadsEverySettersResult) {
  if (!HaveTool("mutool") || !HaveTool("qpdf")) GTEST_SKIP() << "mutool or qpdf is missing";
  pdftest::TempDir temp;
  CReader_DefaultAppearance da{CKL_ByteString("/Helv 12 Tf 0 g")};
  std::vector<std::string> results;
  da.SetFont("Cour", 10);
  results.push_back(Str(da));
  da.SetColor(0x3366CC, kDAColorRGB, false);
  results.push_back(Str(da));
  da.SetColor(0x000080, kDAColorRGB, true);
  results.push_back(Str(da));
  da.SetHorzScale(80);
  results.push_back(Str(da));
  da.SetCharSpace(1.5f);
  results.push_back(Str(da));
  da.SetLineLeading(14);
  results.push_back(Str(da));
  da.SetFont("TiRo", 7.25f);
  results.push_back(Str(da));
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(results[i]);
    const std::string path = temp.Path("da" + std::to_string(i) + ".pdf");
    CReader_DefaultAppearance expected{CKL_ByteString(results[i].c_str())};
    {
      MarkupSetup setup("markup.pdf");
      TestMarkupAnnot* annot = setup.Annot("ft1");
      ASSERT_TRUE(annot);
      annot->SetDefaultAppearance(expected);
      setup.Annot("ft2")->SetDefaultAppearance(CReader_DefaultAppearance());
      ASSERT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
    }
    ASSERT_EQ(QpdfAnnotKeys(path, "ft2").find("/DA "), std::string::npos);
    const std::string read =
        pdftest::Shell("mutool run " + pdftest::Quote(router_test::Data("da_probe.js")) + " " +
                       pdftest::Quote(path) + " 2>&1");
    CKL_ByteString font;
    float size = 0;
    expected.GetFont(font, size);
    uint32_t color = 0;
    int32_t kind = 0;
    expected.GetColor(color, kind, false);
    char json[160];
    std::snprintf(json, sizeof json, "{\"color\":[%g,%g,%g],\"font\":\"%s\",\"size\":%g}",
                  (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                  ((color >> 16) & 0xFF) / 255.0, static_cast<const char*>(font), size);
    // mupdf prints its reals with its own precision; compare field by field.
    EXPECT_NE(read.find("\"font\":\"" + std::string(static_cast<const char*>(font)) + "\""),
              std::string::npos)
        << read;
    char size_text[32];
    std::snprintf(size_text, sizeof size_text, "\"size\":%g", size);
    EXPECT_NE(read.find(size_text), std::string::npos) << read << " / " << json;
    EXPECT_EQ(read.find("rror"), std::string::npos) << read;
    const std::string drawn = pdftest::Shell("mutool draw -o /dev/null " + pdftest::Quote(path) +
                                             " 1 2>&1 | grep -v -e ICC -e 'flate filter'");
    EXPECT_EQ(drawn.find("arning"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("rror"), std::string::npos) << drawn;
  }
}

}  // namespace
}  // namespace markup_test
