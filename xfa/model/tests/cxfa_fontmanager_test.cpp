// The fonts of XFA text: the typeface table, the provider's substitutes,
// the font manager's request cache, and the PDF's own /DR fonts picked by
// the psMap and the family table.
#include "xfa/model/document/cxfa_fontmanager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_parser.h"
#include "pdf/page/tests/font_test_util.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/document/cxfa_appimpl.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/document/xfa_typefaces.h"
#include "xfa/model/io/cxfa_packetstream.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace cxfa_fontmanager_test {

using xfa_formdoc_test::ConsoleAppHost;
using xfa_formdoc_test::RecordingDocHost;
using xfa_formdoc_test::TestPDF;

constexpr char kFonts[] = "/usr/share/fonts/truetype/liberation2/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

std::string Family(CKL_TextFont* font) {
  if (!font) return "none";
  CKL_WideString name;
  font->GetFamilyName(name);
  return Utf8(name);
}

// The page-data module and the graphics engine the fonts load with.
class FontsTest : public font_test::FontSuite {};

std::vector<std::string> Split(const char16_t* list) {
  std::vector<std::string> names;
  std::string current;
  for (const char16_t* p = list; *p; ++p) {
    if (*p == u',') {
      names.push_back(current);
      current.clear();
    } else {
      current += Utf8(CKL_WideString(*p));
    }
  }
  names.push_back(current);
  return names;
}

TEST(XFATypefaceTableTest, SubstitutesNameKnownTypefaces) {
  std::set<std::string> typefaces;
  std::set<std::string> second_names;
  for (const XFA_TypefaceEntry& entry : kXFA_Typefaces) {
    typefaces.insert(Utf8(CKL_WideString(entry.typeface)));
    second_names.insert(Utf8(CKL_WideString(entry.second_name)));
  }
  EXPECT_EQ(typefaces.size(), 182u);
  // Kokila, one of Adobe Thai's substitutes, is no typeface of the table:
  // it is asked for by its own name.
  for (const XFA_TypefaceEntry& entry : kXFA_Typefaces) {
    for (const std::string& name : Split(entry.substitutes)) {
      if (name == "Kokila") continue;
      EXPECT_TRUE(typefaces.count(name) || second_names.count(name))
          << name << " of " << Utf8(CKL_WideString(entry.typeface));
    }
  }
  CXFA_PDFFontProvider provider;
  EXPECT_EQ(provider.FindEntry(u"myriad pro"), nullptr);  // maps are built by Init
  EXPECT_EQ(provider.Init(), 182);
  EXPECT_EQ(provider.Init(), 182);
  ASSERT_NE(provider.FindEntry(u"MYRIAD PRO"), nullptr);
  EXPECT_EQ(provider.FindEntry(u"BellMT"), provider.FindEntry(u"Bell MT"));
  EXPECT_EQ(provider.FindEntry(u"STSong"), provider.FindEntry(u"华文宋体"));
  EXPECT_EQ(provider.FindEntry(u"Kokila"), nullptr);
}

// A provider whose system has only the faces a test names, recording what
// it is asked for.
class RecordingProvider final : public CXFA_PDFFontProvider {
 public:
  std::vector<std::string> asked;
  std::vector<KL_UINT32> styles;
  std::string has;

 protected:
  CKL_TextFont* LoadSystemFont(CXFA_FormDocument*, const CKL_WideString& name, KL_UINT32 flags,
                               KL_UINT16) override {
    const std::string text = name.IsEmpty() ? "(default)" : Utf8(name);
    asked.push_back(text);
    styles.push_back(flags);
    if (text != has) return nullptr;
    const std::string path = std::string(kFonts) + "LiberationSans-Regular.ttf";
    const std::u16string wide(path.begin(), path.end());
    return KL_LoadFontFromFile(wide.c_str(), nullptr);
  }
};

TEST_F(FontsTest, ProviderTriesSubstitutesInOrderThenTheDefault) {
  RecordingProvider provider;
  provider.Init();
  const KL_UINT32 flags = XFA_FONTSTYLE_Bold | XFA_FONTSTYLE_Italic | 0x1;
  EXPECT_EQ(provider.GetFont(nullptr, u"Adobe Song Std L", flags, 0), nullptr);
  EXPECT_EQ(provider.asked,
            (std::vector<std::string>{"Adobe Song Std L", "Centaur", "Calibri", "华文宋体",
                                      "Bell MT", "Garamond", "Times New Roman", "(default)"}));
  // Substitutes keep only bold and italic; the default gets every flag.
  EXPECT_EQ(provider.styles[1], XFA_FONTSTYLE_Bold | XFA_FONTSTYLE_Italic);
  EXPECT_EQ(provider.styles.back(), flags);

  // A second name finds its entry too; the first face found ends the search.
  if (ReadFile(std::string(kFonts) + "LiberationSans-Regular.ttf").empty())
    GTEST_SKIP() << "fonts-liberation2 is not installed";
  provider.asked.clear();
  provider.has = "Corbel";
  CKL_TextFont* font = provider.GetFont(nullptr, u"MinionPro", 0, 0);
  // MinionPro is no second name: no substitutes, the default at once.
  EXPECT_EQ(provider.asked, (std::vector<std::string>{"MinionPro", "(default)"}));
  EXPECT_EQ(font, nullptr);
  provider.asked.clear();
  font = provider.GetFont(nullptr, u"minion pro", 0, 0);
  EXPECT_NE(font, nullptr);
  EXPECT_EQ(provider.asked, (std::vector<std::string>{"minion pro", "Bell MT", "Corbel"}));
}

// Installing the provider answers the typeface count but leaves the maps
// for the first font that needs a substitute; that font gets the same
// substitutes as with the maps built ahead.
TEST_F(FontsTest, ProviderBuildsItsMapsWhenASubstituteIsFirstNeeded) {
  ConsoleAppHost host;
  std::unique_ptr<CXFA_App> app(XFA_CreateApp(&host));
  ASSERT_NE(app, nullptr);
  RecordingProvider provider;
  EXPECT_EQ(app->SetFontProvider(&provider), kXFA_TypefaceCount);
  EXPECT_EQ(provider.FindEntry(u"Adobe Song Std L"), nullptr);
  EXPECT_EQ(provider.GetFont(nullptr, u"Adobe Song Std L", 0, 0), nullptr);
  EXPECT_EQ(provider.asked,
            (std::vector<std::string>{"Adobe Song Std L", "Centaur", "Calibri", "华文宋体",
                                      "Bell MT", "Garamond", "Times New Roman", "(default)"}));
  EXPECT_NE(provider.FindEntry(u"Adobe Song Std L"), nullptr);
  EXPECT_EQ(provider.Init(), kXFA_TypefaceCount);
  app->SetFontProvider(nullptr);
}

// A form document over a PDF whose AcroForm has /DR fonts, one embedded
// face per key.
class DRFontTest : public FontsTest {
 protected:
  void SetUp() override {
    if (ReadFile(std::string(kFonts) + "LiberationMono-Regular.ttf").empty())
      GTEST_SKIP() << "fonts-liberation2 is not installed";
    app.reset(XFA_CreateApp(&host));
    provider.reset(XFA_CreatePDFFontProvider());
    app->SetFontProvider(provider.get());
  }
  void TearDown() override {
    if (form) form->Close();
    form.reset();
  }
  CPDF_Dictionary* FontDict(const std::string& file, bool embed) {
    CPDF_Dictionary* descriptor = CPDF_Dictionary::Create();
    descriptor->PutName("Type", "FontDescriptor");
    descriptor->PutName("FontName", "Test");
    descriptor->PutInteger("Flags", 32);
    if (embed)
      descriptor->Put("FontFile2", pdf.Stream(ReadFile(std::string(kFonts) + file)),
                      pdf.document->GetObjectTable());
    CPDF_Dictionary* font = CPDF_Dictionary::Create();
    font->PutName("Type", "Font");
    font->PutName("Subtype", "TrueType");
    font->PutName("BaseFont", "Test");
    font->Put("FontDescriptor", descriptor);
    return font;
  }
  void Open(const std::string& config) {
    CPDF_Dictionary* fonts = CPDF_Dictionary::Create();
    fonts->Put("MyriadPro-Bold", FontDict("LiberationSans-Bold.ttf", true));
    fonts->Put("ArialMT", FontDict("LiberationMono-Regular.ttf", true));
    fonts->Put("Arial,Bold", FontDict("LiberationSerif-Bold.ttf", true));
    fonts->Put("Courier", FontDict("", false));
    CPDF_Dictionary* not_font = FontDict("LiberationSans-Regular.ttf", true);
    not_font->PutName("Type", "XObject");
    fonts->Put("Helv", not_font);
    CPDF_Dictionary* resources = CPDF_Dictionary::Create();
    resources->Put("Font", fonts);
    pdf.acroform->Put("DR", resources);
    pdf.SetXFA(
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><config "
        "xmlns=\"http://www.xfa.org/schema/xci/3.0/\">" +
        config +
        "</config><template xmlns=\"http://www.xfa.org/schema/xfa-template/2.8/\">"
        "<subform/></template></xdp:xdp>");
    form = std::make_unique<CXFA_FormDocument>(
        app.get(), &doc_host, XFA_LoadPacketStream(pdf.document.get()), pdf.document.get());
    ASSERT_EQ(form->StartLoad(), 0);
    ASSERT_EQ(form->DoLoad(nullptr), 100);
    form->FinishLoad();
    cache = app->GetFontManager()->GetDocFontCache(form.get());
    ASSERT_NE(cache, nullptr);
  }
  std::string Found(const char* name, bool bold, bool italic) {
    CKL_TextFont* font = cache->FindDRFont(CKL_ByteString(name), bold, italic);
    const std::string family = Family(font);
    if (font) font->Release();
    return family;
  }

  ConsoleAppHost host;
  RecordingDocHost doc_host;
  std::unique_ptr<CXFA_App> app;
  std::unique_ptr<CXFA_PDFFontProvider> provider;
  TestPDF pdf;
  std::unique_ptr<CXFA_FormDocument> form;
  CXFA_DocFontCache* cache = nullptr;
};

TEST_F(DRFontTest, KeysMatchByNameStylesAndMT) {
  Open("");
  EXPECT_EQ(Found("Arial", false, false), "Liberation Mono");  // ArialMT
  EXPECT_EQ(Found("Arial", true, false), "none");              // Arial,Bold has no MT
  EXPECT_EQ(Found("Arial,Bold", true, false), "Liberation Serif");
  EXPECT_EQ(Found("Myriad Pro-Bold", true, false), "Liberation Sans");  // blanks go
  EXPECT_EQ(Found("Courier", false, false), "none");                    // not embedded
  EXPECT_EQ(Found("Helv", false, false), "none");                       // not a font
  EXPECT_EQ(Found("Times", false, false), "none");
}

TEST_F(DRFontTest, FamilyTableGivesTheBoldNameUnlessThePsMapRenames) {
  Open("");
  CKL_TextFont* bold = cache->GetFont(u"Myriad Pro", XFA_FONTSTYLE_Bold);
  EXPECT_EQ(Family(bold), "Liberation Sans");
  EXPECT_EQ(cache->GetFont(u"Myriad Pro", XFA_FONTSTYLE_Bold), bold);
  EXPECT_EQ(cache->GetFont(u"Myriad Pro", 0), nullptr);  // MyriadPro-Regular is absent
  // Through the manager the document's font is answered and not kept.
  CXFA_FontManager* fonts = app->GetFontManager();
  EXPECT_EQ(fonts->GetFont(form.get(), u"Myriad Pro", XFA_FONTSTYLE_Bold, 0), bold);
  form->Close();
  form.reset();

  TestPDF second;
  std::swap(pdf.document, second.document);
  pdf.acroform = CPDF_Dictionary::Create();
  pdf.document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(pdf.document->InitEmpty());
  pdf.document->GetRoot()->Put("AcroForm", pdf.acroform);
  Open(
      "<psMap><font typeface=\"Myriad Pro\" psName=\"MyriadPro\"/>"
      "<font typeface=\"Myriad Pro\" psName=\"Ignored\"/></psMap>");
  ASSERT_NE(cache->GetPSName(u"Myriad Pro"), nullptr);
  EXPECT_EQ(*cache->GetPSName(u"Myriad Pro"), "MyriadPro");
  EXPECT_EQ(cache->GetFont(u"Myriad Pro", XFA_FONTSTYLE_Bold), nullptr);
}

TEST_F(FontsTest, ManagerAnswersTheSameFontForTheSameRequest) {
  if (ReadFile(std::string(kFonts) + "LiberationSans-Regular.ttf").empty())
    GTEST_SKIP() << "fonts-liberation2 is not installed";
  CXFA_FontManager fonts;
  EXPECT_EQ(fonts.GetFont(nullptr, u"Arial", 0, 0), nullptr);  // no provider
  RecordingProvider provider;
  provider.Init();
  provider.has = "Arial";
  fonts.SetProvider(&provider);
  CKL_TextFont* first = fonts.GetFont(nullptr, u"Arial", 0, 1252);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(fonts.GetFont(nullptr, u"Arial", 0, 1252), first);
  EXPECT_EQ(provider.asked.size(), 1u);
  // Another code page is another request.
  EXPECT_NE(fonts.GetFont(nullptr, u"Arial", 0, 936), nullptr);
  EXPECT_EQ(provider.asked.size(), 2u);
}

}  // namespace cxfa_fontmanager_test

namespace cxfa_fontmanager_test {

TEST_F(FontsTest, SystemFacesBehindTheTypefaces) {
  if (ReadFile(std::string(kFonts) + "LiberationSans-Regular.ttf").empty())
    GTEST_SKIP() << "fonts-liberation2 is not installed";
  ConsoleAppHost host;
  std::unique_ptr<CXFA_App> app(XFA_CreateApp(&host));
  std::unique_ptr<CXFA_PDFFontProvider> provider(XFA_CreatePDFFontProvider());
  app->SetFontProvider(provider.get());
  CXFA_FormDocument form(app.get(), nullptr, nullptr, nullptr);
  // The face's own PostScript name tells which file was taken.
  struct Case {
    const char16_t* typeface;
    KL_UINT32 styles;
    const char* ps_name;
  } cases[] = {
      {u"Myriad Pro", 0, "LiberationSans"},
      {u"Myriad Pro", XFA_FONTSTYLE_Bold, "LiberationSans"},
      {u"Myriad Pro Light", 0, "LiberationSans"},
      {u"Arial", 0, "LiberationSans"},
      {u"Helvetica", 0, "LiberationSans"},
      {u"Verdana", 0, "LiberationSans"},
      {u"Times New Roman", 0, "LiberationSerif"},
      {u"Courier New", 0, "LiberationMono"},
  };
  for (const Case& c : cases) {
    CKL_TextFont* font = app->GetFontManager()->GetFont(&form, c.typeface, c.styles, 1252);
    CKL_WideString ps;
    if (font) font->GetPsName(ps);
    EXPECT_EQ(Utf8(ps), c.ps_name) << Utf8(c.typeface) << " " << c.styles;
  }
  // Myriad Pro never falls through to the serif end of its substitutes.
  CKL_TextFont* myriad = app->GetFontManager()->GetFont(&form, u"Myriad Pro", 0, 1252);
  ASSERT_NE(myriad, nullptr);
  EXPECT_EQ(Family(myriad).find("Serif"), std::string::npos);
}

}  // namespace cxfa_fontmanager_test

namespace cxfa_fontmanager_test {

// Runs the fixture writer; its output lines, "key w w w ...", by key.
// Empty when python3, reportlab, pikepdf or fontTools is missing.
std::map<std::string, std::vector<int>> WriteDRFontPDF(const std::string& pdf,
                                                       const std::string& xdp) {
  std::map<std::string, std::vector<int>> widths;
  const std::string xdp_path = pdf + ".xdp";
  std::ofstream(xdp_path, std::ios::binary) << xdp;
  const std::string command = PAGORY_PYTHON " " XFA_MODEL_DIR "/tests/make_dr_font_pdf.py " + pdf +
                              " " + xdp_path + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return widths;
  std::string out;
  char buffer[1024];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  if (pclose(pipe) != 0) return {};
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    int width;
    while (fields >> width) widths[key].push_back(width);
  }
  return widths;
}

// A PDF from other writers: the /DR faces are picked by key and keep their
// own glyph widths; a psMap that renames the typeface refuses the bold key.
TEST_F(FontsTest, EmbeddedDRFacesOfAnotherWritersPDF) {
  if (ReadFile(std::string(kFonts) + "LiberationSerif-Bold.ttf").empty())
    GTEST_SKIP() << "fonts-liberation2 is not installed";
  const std::string xdp_head =
      "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><config "
      "xmlns=\"http://www.xfa.org/schema/xci/3.0/\">";
  const std::string xdp_tail =
      "</config><template xmlns=\"http://www.xfa.org/schema/xfa-template/2.8/\">"
      "<subform/></template></xdp:xdp>";
  struct Variant {
    const char* file;
    std::string config;
    bool renamed;
  } variants[] = {{"/xfa_dr_fonts.pdf", "<present/>", false},
                  {"/xfa_dr_fonts_psmap.pdf",
                   "<psMap><font typeface=\"Myriad Pro\" psName=\"MyriadPro\"/></psMap>", true}};
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.file);
    const std::string path = ::testing::TempDir() + variant.file;
    const auto widths = WriteDRFontPDF(path, xdp_head + variant.config + xdp_tail);
    if (widths.size() != 3) GTEST_SKIP() << "python3 reportlab, pikepdf or fontTools is missing";
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(path.c_str()), false), CPDF_Parser::kSuccess);
    CPDF_Document* document = parser.GetDocument();
    ConsoleAppHost host;
    RecordingDocHost doc_host;
    std::unique_ptr<CXFA_App> app(XFA_CreateApp(&host));
    std::unique_ptr<CXFA_PDFFontProvider> provider(XFA_CreatePDFFontProvider());
    app->SetFontProvider(provider.get());
    CXFA_FormDocument form(app.get(), &doc_host, XFA_LoadPacketStream(document), document);
    ASSERT_EQ(form.StartLoad(), 0);
    ASSERT_EQ(form.DoLoad(nullptr), 100);
    form.FinishLoad();
    CXFA_DocFontCache* cache = app->GetFontManager()->GetDocFontCache(&form);
    ASSERT_NE(cache, nullptr);
    struct Case {
      const char16_t* typeface;
      KL_UINT32 styles;
      const char* key;  // null: no /DR font
    } cases[] = {
        {u"Myriad Pro", XFA_FONTSTYLE_Bold, variant.renamed ? nullptr : "MyriadPro-Bold"},
        {u"Arial", 0, "ArialMT"},
        {u"Myriad Pro", 0, "MyriadPro-Regular"},
    };
    for (const Case& c : cases) {
      // What the renamed regular face maps to is not this test's matter.
      if (variant.renamed && c.styles == 0 && c.typeface[0] == u'M') continue;
      CKL_TextFont* font = cache->GetFont(c.typeface, c.styles);
      if (!c.key) {
        EXPECT_EQ(font, nullptr);
        continue;
      }
      ASSERT_NE(font, nullptr) << c.key;
      EXPECT_EQ(cache->GetFont(c.typeface, c.styles), font);
      const std::u16string text = u"Hello ABCxyz";
      const std::vector<int>& expected = widths.at(c.key);
      ASSERT_EQ(expected.size(), text.size());
      for (size_t i = 0; i < text.size(); ++i) {
        KL_INT32 width = -1;
        EXPECT_TRUE(font->GetCharWidth(text[i], width));
        EXPECT_NEAR(width, expected[i], 1) << c.key << " " << static_cast<char>(text[i]);
      }
    }
    form.Close();
    std::remove(path.c_str());
    std::remove((path + ".xdp").c_str());
  }
}

}  // namespace cxfa_fontmanager_test
