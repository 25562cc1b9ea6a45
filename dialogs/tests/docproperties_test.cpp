// The Document Properties dialog and its pages: the document information
// reconciled between Info and XMP, the description page's texts, the fonts
// page's merged list with its texts, and the frame's tabs and extensions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_propertieslistener.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_pdfdoc.h"
#include "dialogs/cpdf_dlgdocdescription.h"
#include "dialogs/cpdf_dlgdocfonts.h"
#include "dialogs/cpdf_dlgdocproperties.h"
#include "dialogs/reader_infotext.h"
#include "dialogs/tests/docfixture.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_metadata.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace docproperties_test {
namespace {

using dialogs_docfixture::CommandOutput;
using dialogs_docfixture::kDejaVu;
using dialogs_docfixture::ReadFile;
using dialogs_docfixture::Stream;
using dialogs_docfixture::TempPath;
using dialogs_docfixture::Utf8;
using dialogs_docfixture::WritePdf;
using plat::test::FromTemplate;
using plat::test::UiSession;

std::string ItemText(HWND dialog, int id) {
  char16_t buffer[512] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 512);
  return Utf8(CKL_WideString(buffer));
}

std::string Xmp(const std::string& properties) {
  return "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">" +
         properties + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

// One-page document with an optional Info dictionary and XMP packet.
std::string WriteInfoPdf(const std::string& name, const std::string& info, const std::string& xmp) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R" + std::string(xmp.empty() ? "" : " /Metadata 4 0 R") + " >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
      xmp.empty() ? "null" : Stream("/Type /Metadata /Subtype /XML", Xmp(xmp)),
      info.empty() ? "null" : "<< " + info + " >>"};
  return WritePdf(name, objects, info.empty() ? "" : "/Info 5 0 R");
}

class DocPropertiesTest : public dialogs_docfixture::DocFixtureTest {
 protected:
  void SetUp() override {
    DocFixtureTest::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(DocPropertiesTest, InfoTextReconcilesInfoAndXmpByTheirDates) {
  const std::string xmp_old =
      "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">XTitle</rdf:li></rdf:Alt></dc:title>"
      "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">XSubject</rdf:li></rdf:Alt>"
      "</dc:description><xmp:CreateDate>2019-05-06T07:08:09Z</xmp:CreateDate>"
      "<xmp:ModifyDate>2019-06-01T00:00:00Z</xmp:ModifyDate>"
      "<xmp:MetadataDate>2019-06-02T00:00:00Z</xmp:MetadataDate><pdf:Producer>XProducer"
      "</pdf:Producer>";
  const std::string xmp_new = xmp_old.substr(0, xmp_old.find("<xmp:MetadataDate>")) +
                              "<xmp:MetadataDate>2024-01-01T00:00:00+01:00</xmp:MetadataDate>"
                              "<pdf:Producer>XProducer</pdf:Producer>";
  const std::string info =
      "/Title (ITitle) /Author (IAuthor) /ModDate (D:20210101000000Z) "
      "/CreationDate (D:20200101000000Z)";
  const struct {
    const char* label;
    std::string info;
    std::string xmp;
    const char* key;
    const char* expected;
  } cases[] = {
      {"info only", info, "", "Title", "ITitle"},
      {"info only, no such entry", info, "", "Subject", ""},
      {"xmp only", "", xmp_old, "Title", "XTitle"},
      {"xmp only, creation from CreateDate", "", xmp_old, "CreationDate", "2019-05-06T07:08:09Z"},
      {"xmp only, ModDate from MetadataDate", "", xmp_old, "ModDate", "2019-06-02T00:00:00Z"},
      {"xmp newer wins", info, xmp_new, "Title", "XTitle"},
      {"xmp newer, empty xmp falls back to info", info, xmp_new, "Author", "IAuthor"},
      {"info newer wins", info, xmp_old, "Title", "ITitle"},
      {"info newer, empty info falls back to xmp", info, xmp_old, "Subject", "XSubject"},
      {"info newer, ModDate stays info's", info, xmp_old, "ModDate", "D:20210101000000Z"},
      {"info newer, unmapped fallback", "/Title (T) /ModDate (D:20210101000000Z)", xmp_old,
       "ModDate", "D:20210101000000Z"},
      {"no Info ModDate: info wins", "/Title (ITitle)", xmp_new, "Title", "ITitle"},
      {"control characters become blanks", "/Title (A\\tB\\nC\\rD)", "", "Title", "A B C D"},
      {"empty key", info, xmp_new, "", ""},
      {"neither source", "", "", "Title", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = WriteInfoPdf("info" + std::to_string(n++) + ".pdf", c.info, c.xmp);
    written.push_back(path);
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(path.c_str()), false), CPDF_Parser::kSuccess);
    CPDF_Document* document = parser.GetDocument();
    CPDF_Metadata metadata;
    const bool has_xmp = !c.xmp.empty();
    if (has_xmp) metadata.LoadDoc(document);
    EXPECT_EQ(Utf8(Reader_GetInfoText(has_xmp ? &metadata : nullptr, document->GetInfo(), c.key)),
              c.expected);
  }
}

TEST_F(DocPropertiesTest, DescriptionFormatsDatesVersionsAndSizes) {
  // Dates: read leniently and shown with a blank, in the document's own
  // offset, as the document-processing page shows them (regression: this
  // page turned them into the machine's zone, so the two pages showed one
  // date at two times).
  EXPECT_EQ(Utf8(CPDF_DlgDocDescription::FormatDate(u"D:20230506070809+02'00'")),
            "2023-05-06 07:08:09 ");
  EXPECT_EQ(Utf8(CPDF_DlgDocDescription::FormatDate(u"D:20211231163925-07'00'")),
            "2021-12-31 16:39:25 ");
  EXPECT_EQ(Utf8(CPDF_DlgDocDescription::FormatDate(u"2019-05-06T07:08:09Z")),
            "2019-05-06 07:08:09 ");
  // Nothing given: the current time.
  const time_t now = time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char year[16];
  std::snprintf(year, sizeof(year), "%04d-", local.tm_year + 1900);
  const std::string shown = Utf8(CPDF_DlgDocDescription::FormatDate(CKL_WideString()));
  EXPECT_EQ(shown.substr(0, 5), year);
  EXPECT_EQ(shown.size(), 20u);
  EXPECT_EQ(shown.back(), ' ');

  const struct {
    std::string bytes;
    const char* version;
  } versions[] = {{"%PDF-1.7\n%abc", "PDF-1.7\n"},
                  {"PK\x03\x04zipdata", "NONE"},
                  {"%PDF", "PDF"},
                  {std::string("%P\0DF-1.4", 9), "P"},
                  {"", ""}};
  int n = 0;
  for (const auto& v : versions) {
    const std::string path = TempPath("version" + std::to_string(n++));
    written.push_back(path);
    std::ofstream(path, std::ios::binary) << v.bytes;
    CKL_WideString text;
    ASSERT_TRUE(CPDF_DlgDocDescription::ReadVersion(CKL_WideString::FromUTF8(path.c_str()), text));
    EXPECT_EQ(Utf8(text), v.version) << v.bytes;
  }
  CKL_WideString untouched(u"kept");
  EXPECT_FALSE(CPDF_DlgDocDescription::ReadVersion(u"/nonexistent/file.pdf", untouched));
  EXPECT_EQ(Utf8(untouched), "kept");

  const struct {
    int unit;
    const char* text;
  } sizes[] = {{0, "[595.00 * 842.00 points]"},
               {1, "[8.26 * 11.69 inch]"},
               {2, "[20.99 * 29.70 cm]"},
               {3, "[49.58 * 70.17 pc]"}};
  for (const auto& s : sizes)
    EXPECT_EQ(Utf8(CPDF_DlgDocDescription::FormatPageSize(595, 842, s.unit)), s.text);
}

TEST_F(DocPropertiesTest, DescriptionPageShowsTheDocumentsFacts) {
  auto doc = OpenDoc(WriteInfoPdf(
      "desc.pdf",
      "/Title (My\\tTitle) /Subject (S) /Author (A) /Creator (C) /Producer (P) /Keywords (K) "
      "/CreationDate (D:20200102030405Z) /ModDate (D:20210102030405-05'00')",
      ""));
  ASSERT_TRUE(doc);
  CKL_WideString path;
  doc->GetPath(path, 0);
  HWND top = ui.CreateTopLevel(u"Host", DefWindowProcW, RECT{0, 0, 600, 500});
  CPDF_DlgDocDescription page(path, doc.get(), 0);
  ASSERT_TRUE(page.Create(CPDF_DlgDocDescription::kTemplateId, FwWnd::FromHandle(top)));
  const HWND h = page.m_hWnd;
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kPathEdit), Utf8(path));
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kTitleEdit), "My Title");
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kSubjectEdit), "S");
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kAuthorEdit), "A");
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kCreatorEdit), "C");
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kProducerEdit), "P");
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kKeywordsEdit), "K");
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kCreatedText), "2020-01-02 03:04:05 ");
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kModifiedText), "2021-01-02 03:04:05 ");
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kVersionText), "PDF-1.6\n");
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kPageCountText), "1");
  EXPECT_EQ(ItemText(h, CPDF_DlgDocDescription::kPageSizeText), "[8.26 * 11.69 inch]");
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, CPDF_DlgDocDescription::kMoreButton)));
  page.DestroyWindow();

  // Without a file of its own the page shows nothing more and "More..."
  // cannot be pressed.
  CPDF_DlgDocDescription empty(CKL_WideString(), doc.get(), 0);
  ASSERT_TRUE(empty.Create(CPDF_DlgDocDescription::kTemplateId, FwWnd::FromHandle(top)));
  EXPECT_EQ(ItemText(empty.m_hWnd, CPDF_DlgDocDescription::kTitleEdit), "");
  EXPECT_EQ(ItemText(empty.m_hWnd, CPDF_DlgDocDescription::kPageCountText), "");
  empty.DestroyWindow();
  ::DestroyWindow(top);
}

TEST_F(DocPropertiesTest, DescriptionAgreesWithPdfinfo) {
  if (CommandOutput("command -v pdfinfo").empty()) GTEST_SKIP() << "pdfinfo is not installed";
  const std::string script = std::string(PAGORY_TEST_DATA) + "/docinfo_peer.py";
  const std::string folder = TempPath("peer");
  std::filesystem::create_directories(folder);
  if (std::system((PAGORY_PYTHON " " + script + " make " + folder).c_str()) != 0)
    GTEST_SKIP() << "python3-pikepdf could not write the documents";
  const int ids[] = {CPDF_DlgDocDescription::kTitleEdit,    CPDF_DlgDocDescription::kSubjectEdit,
                     CPDF_DlgDocDescription::kAuthorEdit,   CPDF_DlgDocDescription::kCreatorEdit,
                     CPDF_DlgDocDescription::kProducerEdit, CPDF_DlgDocDescription::kKeywordsEdit,
                     CPDF_DlgDocDescription::kCreatedText,  CPDF_DlgDocDescription::kModifiedText};
  const char* const names[] = {"info_only.pdf", "xmp_only.pdf", "xmp_newer.pdf", "info_newer.pdf",
                               "control_chars.pdf"};
  std::string files;
  for (const char* name : names) files += " '" + folder + "/" + name + "'";
  std::istringstream expected(CommandOutput(PAGORY_PYTHON " " + script + " expect" + files));
  HWND top = ui.CreateTopLevel(u"Host", DefWindowProcW, RECT{0, 0, 600, 500});
  int checked = 0;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string path = folder + "/" + name;
    auto doc = OpenDoc(path);
    ASSERT_TRUE(doc);
    CKL_WideString wide;
    doc->GetPath(wide, 0);
    CPDF_DlgDocDescription page(wide, doc.get(), 0);
    ASSERT_TRUE(page.Create(CPDF_DlgDocDescription::kTemplateId, FwWnd::FromHandle(top)));
    for (size_t i = 0; i < std::size(ids); ++i) {
      std::string line;
      ASSERT_TRUE(std::getline(expected, line)) << i;
      // The dates end in a blank.
      if (i >= 6) line += " ";
      EXPECT_EQ(ItemText(page.m_hWnd, ids[i]), line) << "field " << i;
    }
    // A4 in the default unit.
    EXPECT_EQ(ItemText(page.m_hWnd, CPDF_DlgDocDescription::kPageSizeText), "[8.26 * 11.69 inch]");
    page.DestroyWindow();
    ++checked;
  }
  ::DestroyWindow(top);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(checked, 5);
}

}  // namespace
}  // namespace docproperties_test

namespace docproperties_test {
namespace {

// The tree as "item" lines with their children indented by two blanks.
std::vector<std::string> TreeLines(HWND tree) {
  std::vector<std::string> lines;
  const auto text_of = [tree](HTREEITEM item) {
    char16_t buffer[256] = {};
    TVITEMW record{};
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = buffer;
    record.cchTextMax = 256;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
    return Utf8(CKL_WideString(buffer));
  };
  auto next = [tree](HTREEITEM item, WPARAM code) {
    return reinterpret_cast<HTREEITEM>(
        ::SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  };
  for (HTREEITEM item = next(nullptr, TVGN_ROOT); item; item = next(item, TVGN_NEXT)) {
    lines.push_back(text_of(item));
    for (HTREEITEM child = next(item, TVGN_CHILD); child; child = next(child, TVGN_NEXT))
      lines.push_back("  " + text_of(child));
  }
  return lines;
}

// Five pages: Helvetica on pages 1, 2 and 5 under two names and once more
// as a second equal dictionary, Times with an Encoding dictionary without
// BaseEncoding, a CID TrueType font, embedded DejaVu Sans, a Type 3 font,
// and Courier only inside a form XObject of page 3.
std::string WriteFontsPdf(const std::string& name, const std::string& font_program) {
  std::vector<std::string> objects(20, "null");
  objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[1] = "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 >>";
  const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] ";
  objects[2] = page + "/Resources << /Font << /F1 10 0 R /T 11 0 R >> >> >>";
  objects[3] = page + "/Resources << /Font << /Helv 10 0 R /C 12 0 R /D 14 0 R >> >> >>";
  objects[4] = page + "/Resources << /XObject << /X 17 0 R >> /Font << /Z 16 0 R >> >> >>";
  objects[5] = page + "/Resources << >> >>";
  objects[6] = page + "/Resources << /Font << /F1 10 0 R /Dup 19 0 R >> >> >>";
  objects[9] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
  objects[10] =
      "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding << /Differences [65 /B] "
      ">> >>";
  objects[11] =
      "<< /Type /Font /Subtype /Type0 /BaseFont /Arial /Encoding /Identity-H /DescendantFonts "
      "[13 0 R] >>";
  objects[12] =
      "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Arial /CIDSystemInfo << /Registry "
      "(Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor << /Type /FontDescriptor "
      "/FontName /Arial /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 900 /Descent "
      "-200 /CapHeight 700 /StemV 80 >> >>";
  objects[13] =
      "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 32 "
      "/Widths [500] /Encoding /WinAnsiEncoding /FontDescriptor 15 0 R >>";
  objects[14] =
      "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [0 0 1000 1000] "
      "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 18 0 R >>";
  objects[15] =
      "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 10] /FontMatrix [0.1 0 0 0.1 0 0] "
      "/CharProcs << >> /Encoding << /Differences [] >> /FirstChar 0 /LastChar 0 /Widths [0] "
      ">>";
  objects[16] = Stream(
      "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /Font << /K 20 0 R >> >>", "");
  objects[17] = Stream("", font_program);
  objects[18] = objects[9];
  objects[19] = "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /MacRomanEncoding >>";
  return WritePdf(name, objects);
}

TEST_F(DocPropertiesTest, FontsPageListsEachFontOnceWithItsTexts) {
  const std::string program = ReadFile(kDejaVu);
  if (program.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  auto doc = OpenDoc(WriteFontsPdf("fonts.pdf", program));
  ASSERT_TRUE(doc);
  CPDF_Document* core = doc->GetPDFDocument();
  const std::vector<CPDF_Dictionary*> fonts = CPDF_DlgDocFonts::CollectFonts(core);
  std::multiset<std::string> listed;
  for (CPDF_Dictionary* dict : fonts) {
    CPDF_DocFontTexts texts;
    ASSERT_TRUE(CPDF_DlgDocFonts::GetFontTexts(core, dict, texts))
        << static_cast<const char*>(dict->GetString("Subtype"));
    listed.insert(Utf8(texts.name) + "|" + Utf8(texts.type) + "|" + Utf8(texts.encoding));
    EXPECT_EQ(texts.substituted, Utf8(texts.name).find("(Embedded Subset)") == std::string::npos);
    if (texts.substituted) {
      EXPECT_FALSE(texts.actual_font.IsEmpty()) << Utf8(texts.name);
      EXPECT_TRUE(texts.actual_type == u"TrueType" || texts.actual_type == u"Type1");
    }
  }
  EXPECT_EQ(listed, (std::multiset<std::string>{
                        "Helvetica|Type1|Ansi",
                        "Times-Roman|Type1|",
                        "Arial|TrueType (CID)|Identity-H",
                        "DejaVuSans (Embedded Subset)|TrueType|Ansi",
                        " (Embedded Subset)|Type3|",
                        "Courier|Type1|Roman",
                    }));

  // The page's tree: sorted, each font with its children.
  HWND top = ui.CreateTopLevel(u"Host", DefWindowProcW, RECT{0, 0, 600, 500});
  CPDF_DlgDocFonts page(core);
  ASSERT_TRUE(page.Create(CPDF_DlgDocFonts::kTemplateId, FwWnd::FromHandle(top)));
  const std::vector<std::string> lines =
      TreeLines(::GetDlgItem(page.m_hWnd, CPDF_DlgDocFonts::kTree));
  std::vector<std::string> heads;
  for (const std::string& line : lines)
    if (line.rfind("  ", 0) != 0) heads.push_back(line);
  EXPECT_EQ(heads,
            (std::vector<std::string>{" (Embedded Subset)", "Arial", "Courier",
                                      "DejaVuSans (Embedded Subset)", "Helvetica", "Times-Roman"}));
  const auto at = [&](const std::string& head) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == head) return i;
    return lines.size();
  };
  const size_t dejavu = at("DejaVuSans (Embedded Subset)");
  ASSERT_LT(dejavu + 3, lines.size());
  EXPECT_EQ(lines[dejavu + 1], "  Type:TrueType");
  EXPECT_EQ(lines[dejavu + 2], "  Encoding:Ansi");
  EXPECT_EQ(lines[dejavu + 3], "Helvetica");
  const size_t times = at("Times-Roman");
  ASSERT_LT(times + 4, lines.size());
  EXPECT_EQ(lines[times + 1], "  Type:Type1");
  EXPECT_EQ(lines[times + 2], "  Encoding:");
  EXPECT_EQ(lines[times + 3].rfind("  Actual Font:", 0), 0u);
  EXPECT_EQ(lines[times + 4].rfind("  Actual Font Type:", 0), 0u);
  EXPECT_EQ(lines[at("Arial") + 1], "  Type:TrueType (CID)");
  page.DestroyWindow();
  ::DestroyWindow(top);
}

TEST_F(DocPropertiesTest, FontsMergeKeepsTheLastOfEqualTexts) {
  // Two different dictionaries with equal texts: only the later one stays.
  auto doc = OpenDoc(WriteFontsPdf("merge.pdf", ReadFile(kDejaVu)));
  ASSERT_TRUE(doc);
  CPDF_Document* core = doc->GetPDFDocument();
  int helvetica = 0;
  CPDF_Dictionary* kept = nullptr;
  for (CPDF_Dictionary* dict : CPDF_DlgDocFonts::CollectFonts(core)) {
    if (dict->GetString("BaseFont") == "Helvetica") {
      ++helvetica;
      kept = dict;
    }
  }
  EXPECT_EQ(helvetica, 1);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetObjNum(), 19u);

  // No fonts at all: nothing listed.
  auto bare = OpenDoc(WriteInfoPdf("nofonts.pdf", "", ""));
  ASSERT_TRUE(bare);
  EXPECT_TRUE(CPDF_DlgDocFonts::CollectFonts(bare->GetPDFDocument()).empty());
  EXPECT_TRUE(CPDF_DlgDocFonts::CollectFonts(nullptr).empty());
}

// The output of a command, or nothing when it cannot run.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TEST_F(DocPropertiesTest, FontsPageAgreesWithPdffonts) {
  if (CommandOutput("command -v pdffonts").empty()) GTEST_SKIP() << "pdffonts is not installed";
  const std::string program = ReadFile(kDejaVu);
  if (program.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::string path = WriteFontsPdf("peer.pdf", program);
  auto doc = OpenDoc(path);
  ASSERT_TRUE(doc);
  // Our type texts in pdffonts's words.
  const std::map<std::string, std::string> kTypes = {{"Type1", "Type 1"},
                                                     {"TrueType", "TrueType"},
                                                     {"Type3", "Type 3"},
                                                     {"TrueType (CID)", "CID TrueType"},
                                                     {"Type1 (CID)", "CID Type 0"}};
  std::set<std::string> ours;
  std::set<std::string> ours_embedded;
  for (CPDF_Dictionary* dict : CPDF_DlgDocFonts::CollectFonts(doc->GetPDFDocument())) {
    CPDF_DocFontTexts texts;
    ASSERT_TRUE(CPDF_DlgDocFonts::GetFontTexts(doc->GetPDFDocument(), dict, texts));
    std::string name = Utf8(texts.name);
    const std::string suffix = " (Embedded Subset)";
    const bool marked = name.size() >= suffix.size() &&
                        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (marked) name.resize(name.size() - suffix.size());
    if (name.empty()) name = "[none]";
    ASSERT_TRUE(kTypes.count(Utf8(texts.type))) << Utf8(texts.type);
    const std::string key = name + "|" + kTypes.at(Utf8(texts.type));
    ours.insert(key);
    if (marked) ours_embedded.insert(key);
  }
  // pdffonts: fixed columns under its dashed line.
  std::istringstream lines(CommandOutput("pdffonts '" + path + "' 2>/dev/null"));
  std::string line;
  std::vector<size_t> starts;
  std::set<std::string> peer;
  std::set<std::string> peer_embedded;
  while (std::getline(lines, line)) {
    if (line.rfind("----", 0) == 0) {
      starts.push_back(0);
      for (size_t i = 1; i < line.size(); ++i)
        if (line[i - 1] == ' ' && line[i] == '-') starts.push_back(i);
      continue;
    }
    if (starts.size() < 4 || line.size() < starts[3]) continue;
    const std::string name = Trimmed(line.substr(0, starts[1]));
    const std::string type = Trimmed(line.substr(starts[1], starts[2] - starts[1]));
    const std::string emb = Trimmed(line.substr(starts[3], 3));
    const std::string key = name + "|" + type;
    peer.insert(key);
    if (emb == "yes" || type == "Type 3") peer_embedded.insert(key);
  }
  ASSERT_FALSE(peer.empty());
  EXPECT_EQ(ours, peer);
  EXPECT_EQ(ours_embedded, peer_embedded);
}

class RecordingListener : public CReader_PropertiesListener {
 public:
  void OnOpened(HWND tab_control) override {
    events.push_back("opened");
    tabs = tab_control;
  }
  void OnDestroyed() override { events.push_back("destroyed"); }
  void OnOK() override { events.push_back("ok"); }
  std::vector<std::string> events;
  HWND tabs = nullptr;
};

TEST_F(DocPropertiesTest, FrameShowsDescriptionFirstAndTellsTheExtensions) {
  auto doc = OpenDoc(WriteInfoPdf("frame.pdf", "/Title (T)", ""));
  ASSERT_TRUE(doc);
  RecordingListener listener;
  reader.RegisterPropertiesListener(&listener);
  for (const int button : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(button);
    listener.events.clear();
    std::vector<std::string> tabs;
    int32_t current = -1;
    bool tab_control_given = false;
    ui.OnModal(FromTemplate(CPDF_DlgDocProperties::kTemplateId), [&](UiSession& s, HWND dialog) {
      HWND control = ::GetDlgItem(dialog, CPDF_DlgDocProperties::kTabControl);
      tab_control_given = control == listener.tabs;
      const int count = static_cast<int>(::SendMessageW(control, TCM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char16_t buffer[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 64;
        ::SendMessageW(control, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        tabs.push_back(Utf8(CKL_WideString(buffer)));
      }
      current = static_cast<int32_t>(::SendMessageW(control, TCM_GETCURSEL, 0, 0));
      plat::test::PressButton(button)(s, dialog);
    });
    CKL_WideString path;
    doc->GetPath(path, 0);
    CPDF_DlgDocProperties dialog(doc.get(), path, 0);
    EXPECT_EQ(dialog.DoModal(), button);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Description", "Fonts"}));
    EXPECT_EQ(current, 0);
    EXPECT_TRUE(tab_control_given);
    const std::vector<std::string> expected =
        button == IDOK ? std::vector<std::string>{"opened", "ok", "destroyed"}
                       : std::vector<std::string>{"opened", "destroyed"};
    EXPECT_EQ(listener.events, expected);
  }
  reader.UnregisterPropertiesListener(&listener);
}

}  // namespace
}  // namespace docproperties_test
