// Fonts made from installed faces, used on a page written by the content
// generator: the widths agree with FreeType's advances, and the saved page
// renders under pdftoppm and reads back as the written text under
// pdftotext.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/kl_encoding.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/graphics/ckl_facemeasures.h"
#include "pdf/graphics/kl_logfont.h"
#include "pdf/page/cpdf_contentwriter.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"
#include "pdf/page/pdf_gdicharsets.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace {

class DocumentFontsTest : public page_test::PageDataSuite {
 protected:
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }
  pdf_test::TempDir dir_{"pagory-docfonts"};
};

KL_LOGFONT Request(const char* face, KL_BYTE charset, KL_INT32 weight, bool italic) {
  KL_LOGFONT log_font;
  std::snprintf(log_font.face_name, sizeof(log_font.face_name), "%s", face);
  log_font.charset = charset;
  log_font.weight = weight;
  log_font.italic = italic ? 1 : 0;
  return log_font;
}

// A text object showing the bytes (in the font's encoding) at (x, y).
CPDF_TextObject* MakeText(CPDF_Font* font, KL_FLOAT size, KL_FLOAT x, KL_FLOAT y,
                          const std::string& bytes) {
  auto* text = new CPDF_TextObject;
  CPDF_TextState state;
  CPDF_TextStateParams* params = state.New();
  params->font_ = font;
  params->font_size_ = size;
  text->SetTextParams(state);
  const CKL_ByteString string(bytes.data(), static_cast<int>(bytes.size()));
  text->SetSegmentText(&string, nullptr, 1);
  text->MoveTo(x, y);
  return text;
}

std::string InCodePage(KL_INT32 code_page, const char16_t* text) {
  const CKL_WideStringView view(text);
  const int size = KL_WideToMultiByte(code_page, view, nullptr, 0);
  std::string bytes(static_cast<size_t>(size), '\0');
  KL_WideToMultiByte(code_page, view, bytes.data(), size);
  return bytes;
}

std::string WithoutSpace(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch != ' ' && ch != '\n' && ch != '\f' && ch != '\r' && ch != '\t') out += ch;
  }
  return out;
}

bool Installed(const char* file) {
  std::FILE* probe = std::fopen(file, "rb");
  if (probe) std::fclose(probe);
  return probe != nullptr;
}

TEST_F(DocumentFontsTest, LatinWidthsAreFreeTypeAdvances) {
  const char* file = "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf";
  if (!Installed(file)) GTEST_SKIP() << "fonts-liberation2 is not installed";
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  CPDF_Font* font = document->AddGdiFont(Request("Liberation Sans", 0, 700, true), false, false);
  ASSERT_NE(font, nullptr);
  const CPDF_Dictionary* dict = font->GetFontDict();
  EXPECT_EQ(dict->GetString("BaseFont"), "LiberationSans,BoldItalic");
  const CPDF_Array* widths = dict->GetArray("Widths");
  ASSERT_NE(widths, nullptr);
  ASSERT_EQ(widths->GetCount(), 224);
  EXPECT_EQ(dict->GetInteger("FirstChar"), 32);
  EXPECT_EQ(dict->GetInteger("LastChar"), 255);

  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, file, 0, &face), 0);
  for (int code = 32; code < 256; ++code) {
    const char byte = static_cast<char>(code);
    char16_t unicode = 0;
    KL_MultiByteToWide(1252, CKL_ByteStringView(&byte, 1), &unicode, 1);
    const FT_UInt glyph = unicode == 0xFFFD ? 0 : FT_Get_Char_Index(face, unicode);
    ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE), 0);
    const double advance = face->glyph->metrics.horiAdvance * 1000.0 / face->units_per_EM;
    EXPECT_NEAR(widths->GetNumber(code - 32), advance, 1.0) << "code " << code;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// The committed tables agree with the code-page conversion they were made
// from, and a Russian font names its upper half after them.
TEST_F(DocumentFontsTest, SingleByteCharsetsEncodeThroughDifferences) {
  for (const PDF_GdiCharsetTable& table : PDF_GdiCharsetTables) {
    SCOPED_TRACE(table.code_page);
    for (int code = 128; code < 256; ++code) {
      const char byte = static_cast<char>(code);
      char16_t unicode = 0;
      KL_MultiByteToWide(table.code_page, CKL_ByteStringView(&byte, 1), &unicode, 1);
      EXPECT_EQ(table.unicodes[code - 128], unicode == 0xFFFD ? 0 : unicode) << code;
    }
  }
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  CPDF_Font* font = document->AddGdiFont(Request("DejaVu Sans", 204, 400, false), false, false);
  if (!font) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const CPDF_Dictionary* dict = font->GetFontDict();
  EXPECT_EQ(dict->GetString("BaseFont"), "DejaVuSans");
  ASSERT_TRUE(dict->GetRawValue("Encoding")->IsReference());
  const CPDF_Dictionary* encoding = dict->GetDict("Encoding");
  EXPECT_EQ(encoding->GetString("BaseEncoding"), "WinAnsiEncoding");
  const CPDF_Array* differences = encoding->GetArray("Differences");
  ASSERT_EQ(differences->GetCount(), 129);
  EXPECT_EQ(differences->GetInteger(0), 128);
  EXPECT_EQ(differences->GetString(1), PDF_GlyphNameFromUnicode(0x0402));
  EXPECT_EQ(differences->GetString(1 + 0x98 - 128), ".notdef");
  EXPECT_EQ(font->GetCodeForUnicode(0x0416), 0xC6);
}

TEST_F(DocumentFontsTest, WideRequestsConvertTheFaceName) {
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  KL_LOGFONTW wide;
  std::memcpy(wide.face_name, u"Liberation Sans", sizeof(u"Liberation Sans"));
  wide.weight = 700;
  CPDF_Font* font = document->AddGdiFontW(wide, false, false);
  if (!font) GTEST_SKIP() << "fonts-liberation2 is not installed";
  EXPECT_EQ(font->GetFontDict()->GetString("BaseFont"), "LiberationSans,Bold");
  // Eleven CJK characters fit the wide record but take 33 bytes in the
  // system code page (UTF-8): no font.
  std::memcpy(wide.face_name, u"日本語日本語日本語日本", sizeof(u"日本語日本語日本語日本"));
  EXPECT_EQ(document->AddGdiFontW(wide, false, false), nullptr);
}

// Every object of the document in PDF syntax, numbered.
std::string ObjectsText(CPDF_Document* document) {
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  std::string text;
  for (KL_UINT32 objnum = 1; objnum <= table->GetLastObjNum(); ++objnum) {
    CKL_ByteTextBuf buffer;
    PDF_AppendObjectText(buffer, table->GetObject(objnum));
    text += std::to_string(objnum) + ":" +
            std::string(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetSize()) + "\n";
  }
  return text;
}

// A face is opened and measured once per process: the next document adding
// the same font (or the same face in the other direction) gets
// the measures stored by the first, and writes the same objects as a
// document measuring afresh.
TEST_F(DocumentFontsTest, AFaceIsMeasuredOncePerProcess) {
  struct Case {
    KL_LOGFONT request;
    bool vertical;
  };
  const Case cases[] = {
      {Request("Liberation Sans", 0, 700, true), false},
      {Request("DejaVu Sans", 204, 400, false), false},
      {Request("Noto Sans CJK JP", 128, 400, false), false},
      {Request("Noto Sans CJK SC", 134, 400, false), true},
  };
  CKL_FaceMeasureCache& cache = KL_GetFaceMeasureCache();
  int tried = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.face_name);
    cache.Clear();
    std::unique_ptr<CPDF_Document> first = CPDF_Document::ConstructNew();
    ASSERT_TRUE(first->InitEmpty());
    const int stores = cache.GetStoreCount();
    if (!first->AddGdiFont(c.request, c.vertical, true)) continue;
    ++tried;
    EXPECT_EQ(cache.GetStoreCount(), stores + 1);
    EXPECT_EQ(cache.GetEntryCount(), 1);

    std::unique_ptr<CPDF_Document> second = CPDF_Document::ConstructNew();
    ASSERT_TRUE(second->InitEmpty());
    ASSERT_NE(second->AddGdiFont(c.request, c.vertical, true), nullptr);
    EXPECT_EQ(cache.GetStoreCount(), stores + 1) << "measured again";
    const std::string text = ObjectsText(first.get());
    EXPECT_EQ(ObjectsText(second.get()), text);
    EXPECT_NE(text.find("FontDescriptor"), std::string::npos);

    // The other direction, and the family name instead of the PostScript
    // one, write other dictionaries from the same measures.
    std::unique_ptr<CPDF_Document> third = CPDF_Document::ConstructNew();
    ASSERT_TRUE(third->InitEmpty());
    ASSERT_NE(third->AddGdiFont(c.request, !c.vertical, false), nullptr);
    EXPECT_EQ(cache.GetStoreCount(), stores + 1);

    // A cache emptied in between measures again and writes the same.
    cache.Clear();
    std::unique_ptr<CPDF_Document> fresh = CPDF_Document::ConstructNew();
    ASSERT_TRUE(fresh->InitEmpty());
    ASSERT_NE(fresh->AddGdiFont(c.request, c.vertical, true), nullptr);
    EXPECT_EQ(ObjectsText(fresh.get()), text);
  }
  if (!tried) GTEST_SKIP() << "none of the faces is installed";
}

// The face found for a request is remembered for the process: requests
// that differ only in weight, slant or charset still get their own faces,
// whatever was asked before them.
TEST_F(DocumentFontsTest, EachRequestFindsItsOwnFace) {
  if (!Installed("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"))
    GTEST_SKIP() << "fonts-liberation2 is not installed";
  struct Made {
    std::string widths;
    KL_INT32 italic_angle = 0;
  };
  auto make = [](const KL_LOGFONT& request, Made& made) {
    std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
    if (!document->InitEmpty()) return false;
    CPDF_Font* font = document->AddGdiFont(request, false, false);
    if (!font) return false;
    CKL_ByteTextBuf buffer;
    PDF_AppendObjectText(buffer, font->GetFontDict()->GetArray("Widths"));
    made.widths.assign(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetSize());
    made.italic_angle = font->GetFontDict()->GetDict("FontDescriptor")->GetInteger("ItalicAngle");
    return true;
  };
  const KL_LOGFONT requests[] = {
      Request("Liberation Sans", 0, 400, false), Request("Liberation Sans", 0, 700, false),
      Request("Liberation Sans", 0, 400, true),  Request("Liberation Sans", 0, 700, true),
      Request("Liberation Sans", 0, 400, false),
  };
  std::vector<Made> made(std::size(requests));
  for (size_t i = 0; i < std::size(requests); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(make(requests[i], made[i]));
    EXPECT_EQ(made[i].italic_angle != 0, requests[i].italic != 0);
  }
  EXPECT_NE(made[0].widths, made[1].widths) << "bold measured as regular";
  EXPECT_NE(made[2].widths, made[3].widths) << "bold italic measured as italic";
  EXPECT_EQ(made[4].widths, made[0].widths);
  // The family has no symbol cmap: asked for the symbol charset, it gives
  // no font.
  Made symbol;
  EXPECT_FALSE(make(Request("Liberation Sans", 2, 400, false), symbol));
}

// Latin bold italic, Russian and vertical Shift-JIS text on one page.
TEST_F(DocumentFontsTest, PageOfGdiFontsRendersAndReadsBack) {
  if (!render_test::HaveTool("pdftoppm -v") || !render_test::HaveTool("pdftotext -v"))
    GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_FALSE(dir_.path().empty());
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  CPDF_Dictionary* page_dict = document->InsertNewPage(0);
  ASSERT_NE(page_dict, nullptr);
  page_dict->PutRect("MediaBox", CKL_FloatRect(0, 400, 0, 300));

  struct Line {
    KL_LOGFONT request;
    bool vertical;
    KL_INT32 code_page;
    const char16_t* text;
    KL_FLOAT x, y;
  };
  const Line lines[] = {
      {Request("Liberation Sans", 0, 700, true), false, 1252, u"Bold italic line", 20, 250},
      {Request("DejaVu Sans", 204, 400, false), false, 1251, u"Привет мир", 20, 200},
      {Request("Noto Sans CJK JP", 128, 400, false), true, 932, u"日本語", 300, 250},
  };
  CPDF_Page page;
  page.Bind(document.get(), page_dict, false);
  CPDF_ContentParseFlags flags;
  page.ParseAll(&flags);
  std::vector<std::string> expected;
  for (const Line& line : lines) {
    SCOPED_TRACE(line.request.face_name);
    CPDF_Font* font = document->AddGdiFont(line.request, line.vertical, true);
    if (!font && line.vertical) GTEST_SKIP() << "no Japanese face (fonts-noto-cjk)";
    ASSERT_NE(font, nullptr);
    page.InsertBefore(nullptr,
                      MakeText(font, 24, line.x, line.y, InCodePage(line.code_page, line.text)));
    const CKL_ByteString utf8 = CKL_WideString(line.text).UTF8Encode();
    expected.emplace_back(static_cast<const char*>(utf8), utf8.GetLength());
  }
  CPDF_ContentWriter writer(&page);
  writer.WriteContent();
  const std::string saved = Path("fonts.pdf");
  CPDF_FileWriter file_writer(document.get());
  ASSERT_TRUE(file_writer.BeginFileA(CKL_ByteStringView(saved.c_str()), 0));

  int status = 0;
  const std::string check = pdf_test::RunTool("qpdf --check '" + saved + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << check;
  ASSERT_EQ(
      std::system(("pdftoppm -r 72 -singlefile '" + saved + "' '" + Path("fonts") + "' 2>/dev/null")
                      .c_str()),
      0);
  render_test::Raster raster;
  ASSERT_TRUE(render_test::ReadImage(Path("fonts.ppm"), raster));
  size_t inked = 0;
  for (unsigned char value : raster.rgb) inked += value < 128;
  EXPECT_GT(inked, 300u);
  // pdftotext orders the vertical column by its own layout rules, so each
  // line is looked for on its own, and nothing else may be there.
  const std::string text = WithoutSpace(pdf_test::RunTool("pdftotext '" + saved + "' -", &status));
  size_t length = 0;
  for (const std::string& line : expected) {
    EXPECT_NE(text.find(WithoutSpace(line)), std::string::npos) << line << " in " << text;
    length += WithoutSpace(line).size();
  }
  EXPECT_EQ(text.size(), length) << text;
}

}  // namespace
