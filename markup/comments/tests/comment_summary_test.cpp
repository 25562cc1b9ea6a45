// The comment summary writer: which comments are listed, their keys,
// labels and order, the summary document it writes (read back with
// Poppler's tools and qpdf), cancelling, failed writes and font resources
// whose arrays reach themselves.
#include "app/objects/ui/creader_progress.h"
#include "markup/comments/summary/creader_commentsummary.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "base/kl_encoding.h"
#include "gtest/gtest.h"
#include "markup/comments/fonts/reader_commentfonts.h"
#include "markup/comments/summary/creader_summaryfontprovider.h"
#include "markup/comments/summary/reader_summarizecomments.h"
#include "markup/comments/tests/comment_fdf_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/cpdf_font.h"

namespace comment_summary_test {

std::string Str(const CKL_ByteString& text) { return static_cast<const char*>(text); }

// The fixtures of data/make_summary_fixtures.py, made once per run; empty
// when pikepdf is missing.
const std::string& SummaryFixtures() {
  static pdftest::TempDir* folder = new pdftest::TempDir;
  static const std::string path = [] {
    const std::string dir = folder->Path("");
    int status = 0;
    pdftest::Shell(PAGORY_PYTHON " " +
                       pdftest::Quote(std::string(PAGORY_TEST_DATA) + "/make_summary_fixtures.py") +
                       " " + pdftest::Quote(dir) + " 2>&1",
                   &status);
    return status == 0 && std::filesystem::exists(dir + "/comments.pdf") ? dir : std::string();
  }();
  return path;
}

#define NEED_SUMMARY_FIXTURES() \
  if (SummaryFixtures().empty()) GTEST_SKIP() << "python3-pikepdf is missing"

bool HaveTool(const char* tool) {
  int status = 0;
  pdftest::Shell(std::string("command -v ") + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

class FakeProgress : public CReader_Progress {
 public:
  void SetText(const CKL_WideString& value) override { text = value; }
  void SetRange(int32_t, int32_t high) override { range_high = high; }
  void SetPos(int32_t pos) override { positions.push_back(pos); }
  void PumpMessages() override { ++pumps; }
  int32_t IsCancelled() override { return cancel_after >= 0 && pumps > cancel_after ? 1 : 0; }

  CKL_WideString text;
  int32_t range_high = 0;
  std::vector<int32_t> positions;
  int pumps = 0;
  int cancel_after = -1;
};

struct SummarySetup : comment_fdf_test::FdfCoreModules {
  explicit SummarySetup(const std::string& file, int32_t first = -1, int32_t last = -1)
      : parser(pdftest::Open(file)),
        summary(nullptr, parser ? parser->GetDocument() : nullptr, first, last) {
    summary.SetSourcePath(CKL_WideString::FromUTF8(file.c_str()));
    summary.CollectComments();
  }
  std::vector<std::string> Authors() const {
    std::vector<std::string> out;
    for (const auto& item : summary.Items())
      out.push_back(Str(CKL_ByteString::FromUnicode(item->annot->GetWideText("T"))));
    return out;
  }
  std::unique_ptr<CPDF_Parser> parser;
  CReader_CommentSummary summary;
};

TEST(CommentSummary, ListsCommentsAndLinksReplies) {
  NEED_SUMMARY_FIXTURES();
  SummarySetup s(SummaryFixtures() + "/comments.pdf");
  ASSERT_TRUE(s.parser);
  // No link, widget, state reply or the strike-out half of the replace mark.
  EXPECT_EQ(s.Authors(),
            (std::vector<std::string>{"Alice", "Zed", "Yan", "Xia", "Bob", "Bob", "Carol"}));
  const auto& items = s.summary.Items();
  EXPECT_EQ(items[0]->page_number, 1);
  EXPECT_EQ(items[6]->page_number, 3);
  EXPECT_EQ(items[5]->annot->GetString("Subtype"), "Caret");
  EXPECT_EQ(items[1]->parent, items[0].get());
  EXPECT_EQ(items[3]->parent, items[2].get());
  EXPECT_EQ(items[0]->replies.size(), 2u);
}

TEST(CommentSummary, RangeRules) {
  NEED_SUMMARY_FIXTURES();
  const std::string file = SummaryFixtures() + "/comments.pdf";
  const struct {
    int32_t first, last, want_first, want_last;
  } cases[] = {{-1, -1, 0, 2}, {-1, 1, 0, 2}, {-5, 1, 0, 1}, {1, 9, 1, 2}, {2, 1, 2, 1}};
  for (const auto& c : cases) {
    SummarySetup s(file, c.first, c.last);
    EXPECT_EQ(s.summary.FirstPage(), c.want_first) << c.first << " " << c.last;
    EXPECT_EQ(s.summary.LastPage(), c.want_last) << c.first << " " << c.last;
  }
  // A reply whose parent is outside the range stands on its own page.
  SummarySetup page_two(file, 1, 1);
  EXPECT_EQ(page_two.Authors(), (std::vector<std::string>{"Bob", "Bob"}));
}

TEST(CommentSummary, KeysLabelsAndOrderPerKind) {
  NEED_SUMMARY_FIXTURES();
  SummarySetup s(SummaryFixtures() + "/comments.pdf");
  const auto top_keys = [&] {
    std::vector<std::string> keys;
    for (const auto& item : s.summary.Items())
      if (!item->parent) keys.push_back(Str(item->sort_key) + "|" + Str(item->group_label));
    return keys;
  };
  s.summary.Sort(CReader_CommentSummary::kSortPage, true);
  EXPECT_EQ(top_keys(), (std::vector<std::string>{"0000000001|Page: 1", "0000000002|Page: 2",
                                                  "0000000002|Page: 2", "0000000003|Page: 3"}));
  s.summary.Sort(CReader_CommentSummary::kSortAuthor, true);
  EXPECT_EQ(top_keys(), (std::vector<std::string>{
                            "Author:  Alice|Author:  Alice", "Author:  Bob|Author:  Bob",
                            "Author:  Bob|Author:  Bob", "Author:  Carol|Author:  Carol"}));
  s.summary.Sort(CReader_CommentSummary::kSortType, true);
  EXPECT_EQ(top_keys(), (std::vector<std::string>{
                            "Type:  Insert Text|Type:  Insert Text", "Type:  Note|Type:  Note",
                            "Type:  Note|Type:  Note", "Type:  Typewriter|Type:  Typewriter"}));
  s.summary.Sort(CReader_CommentSummary::kSortDate, true);
  EXPECT_EQ(top_keys(), (std::vector<std::string>{"2024-04-10 09:00:00+02|Date:  2024-04-10",
                                                  "2024-04-11 09:00:00+02|Date:  2024-04-11",
                                                  "2024-05-03 14:22:05+08|Date:  2024-05-03",
                                                  "D:20240301120000Z|Date:  D:20240301120000Z"}));
  // Replies by their raw dates: 1 May before 3 May.
  const CReader_SummaryItem* alice = nullptr;
  for (const auto& item : s.summary.Items())
    if (item->annot->GetWideText("T") == CKL_WideString(u"Alice")) alice = item.get();
  ASSERT_NE(alice, nullptr);
  ASSERT_EQ(alice->replies.size(), 2u);
  EXPECT_EQ(alice->replies[0]->annot->GetString("M"), "D:20240501");
  EXPECT_EQ(alice->replies[1]->annot->GetString("M"), "D:20240503");
}

TEST(CommentSummary, DateReshaping) {
  const struct {
    const char* raw;
    const char* shaped;
  } cases[] = {
      {"D:20240503142205+08'00'", "2024-05-03 14:22:05+08"},
      {"D:20240503", "D:20240503"},
      {"", ""},
      // Exactly 23 bytes of anything is cut as a date would be.
      {"D:2024xx03142205+08'00'", "2024-xx-03 14:22:05+08"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Str(CReader_CommentSummary::ReshapeDate(c.raw)), c.shaped) << c.raw;
}

TEST(CommentSummary, DateWithANulKeepsEveryByte) {
  // A date of the right length with a NUL inside is still cut as a date,
  // and the key keeps the bytes after the NUL.
  const CKL_ByteString raw(
      "D:2024\0"
      "503142205+08'00'",
      23);
  const CKL_ByteString shaped = CReader_CommentSummary::ReshapeDate(raw);
  EXPECT_EQ(std::string(static_cast<const char*>(shaped), shaped.GetLength()),
            std::string("2024-\0"
                        "5-03 14:22:05+08",
                        22));
}

TEST(CommentSummary, TypeNames) {
  CReader_CommentSummary summary(nullptr, nullptr, -1, -1);
  const struct {
    const char* subtype;
    const char* name;
  } cases[] = {{"Text", "Note"},         {"FreeText", "Typewriter"},
               {"Caret", "Insert Text"}, {"Ink", "Pencil"},
               {"Redact", "Redaction"},  {"Square", "Rectangle"},
               {"Sound", "Unknow"},      {"", "Unknow"}};
  for (const auto& c : cases) {
    CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
    if (*c.subtype) dict->PutName("Subtype", c.subtype);
    EXPECT_EQ(Str(summary.GetTypeName(dict.get())), c.name) << c.subtype;
  }
}

TEST(CommentSummary, WritesTheSummaryDocument) {
  NEED_SUMMARY_FIXTURES();
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is missing";
  pdftest::TempDir out;
  SummarySetup s(SummaryFixtures() + "/comments.pdf");
  s.summary.SetPageRect(CKL_FloatRect(0, 595, 0, 842));
  s.summary.SetMargins(50, 50, 50, 50);
  s.summary.SetFontSize(10);
  s.summary.Sort(CReader_CommentSummary::kSortAuthor, true);
  FakeProgress progress;
  s.summary.SetProgress(&progress);
  const std::string path = out.Path("summary.pdf");
  int error = -1;
  ASSERT_EQ(s.summary.Generate(CKL_WideString::FromUTF8(path.c_str()), &error),
            CReader_CommentSummary::kWritten);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(progress.range_high, 100);
  EXPECT_EQ(progress.text, CKL_WideString(u"Summarizing comments"));
  ASSERT_FALSE(progress.positions.empty());
  EXPECT_EQ(progress.positions.back(), 100);
  EXPECT_TRUE(pdftest::QpdfCheck(path));
  const std::string text = pdftest::Shell("pdftotext -layout " + pdftest::Quote(path) + " - 2>&1");
  EXPECT_NE(text.find("Review of the plan"), std::string::npos) << text;
  // The text layout squeezes blanks; the content stream keeps them.
  EXPECT_NE(text.find("Page: 1 Author: Alice Subject: Note"), std::string::npos) << text;
  if (HaveTool("qpdf")) {
    const std::string content = pdftest::Shell("qpdf --qdf --stream-data=uncompress " +
                                               pdftest::Quote(path) + " - 2>/dev/null");
    EXPECT_NE(
        content.find("(Page: 1   Author: Alice   Subject: Note     Date: 2024-05-03 14:22:05+08)"),
        std::string::npos);
    // The group label has two blanks after the label.
    EXPECT_NE(content.find("(Author:  Alice)"), std::string::npos);
    // A reply of a reply is 30 points in from the content left (50).
    const size_t xia = content.find("(Page: 1   Author: Xia");
    ASSERT_NE(xia, std::string::npos);
    const size_t td = content.rfind("Tm ", xia);
    ASSERT_NE(td, std::string::npos);
    EXPECT_EQ(content.substr(td + 3, 3), "80 ") << content.substr(td, 40);
  }
  EXPECT_NE(text.find("First page note"), std::string::npos) << text;
  EXPECT_NE(text.find("Subject: Replace"), std::string::npos) << text;
  EXPECT_EQ(text.find("state reply"), std::string::npos) << text;
  // Depth first: Alice's note, then Yan's reply, Xia's reply to it, Zed's.
  const size_t alice = text.find("First page note");
  const size_t yan = text.find("Earlier reply");
  const size_t xia = text.find("Reply of a reply");
  const size_t zed = text.find("Later reply");
  EXPECT_LT(alice, yan);
  EXPECT_LT(yan, xia);
  EXPECT_LT(xia, zed);
  // The replace mark is listed once.
  EXPECT_EQ(text.find("new words"), text.rfind("new words"));
  // Contents keep their Cyrillic characters whatever the code page.
  EXPECT_NE(text.find("\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9"),
            std::string::npos)
      << text;
  if (HaveTool("pdffonts")) {
    const std::string fonts = pdftest::Shell("pdffonts " + pdftest::Quote(path) + " 2>&1");
    EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Courier"), std::string::npos) << fonts;
  }
}

// Each order writes its group labels in its own order, one per group.
TEST(CommentSummary, GroupLabelsOfEachOrderInTheText) {
  NEED_SUMMARY_FIXTURES();
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is missing";
  pdftest::TempDir out;
  const struct {
    int32_t kind;
    std::vector<std::string> labels;
  } cases[] = {
      {CReader_CommentSummary::kSortPage, {"Page: 1\n", "Page: 2\n", "Page: 3\n"}},
      {CReader_CommentSummary::kSortType, {"Type: Insert Text", "Type: Note", "Type: Typewriter"}},
      {CReader_CommentSummary::kSortDate,
       {"Date: 2024-04-10\n", "Date: 2024-04-11\n", "Date: 2024-05-03\n",
        "Date: D:20240301120000Z\n"}},
  };
  for (const auto& c : cases) {
    SummarySetup s(SummaryFixtures() + "/comments.pdf");
    s.summary.Sort(c.kind, true);
    const std::string path = out.Path("kind" + std::to_string(c.kind) + ".pdf");
    ASSERT_EQ(s.summary.Generate(CKL_WideString::FromUTF8(path.c_str())),
              CReader_CommentSummary::kWritten);
    const std::string text = pdftest::Shell("pdftotext " + pdftest::Quote(path) + " - 2>&1");
    size_t at = 0;
    for (const std::string& label : c.labels) {
      const size_t found = text.find(label, at);
      ASSERT_NE(found, std::string::npos) << c.kind << " " << label << "\n" << text;
      // One heading per group (a date's header line shows the date again).
      if (c.kind != CReader_CommentSummary::kSortDate) {
        EXPECT_EQ(text.find(label, found + 1), std::string::npos) << c.kind << " " << label;
      }
      at = found + label.size();
    }
  }
}

TEST(CommentSummary, LongContentsContinueOnTheNextPage) {
  NEED_SUMMARY_FIXTURES();
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is missing";
  pdftest::TempDir out;
  SummarySetup s(SummaryFixtures() + "/comments.pdf");
  std::string many;
  for (int i = 0; i < 120; ++i) many += "line" + std::to_string(i) + "\r";
  s.summary.Items()[0]->annot->PutString("Contents", many.c_str());
  s.summary.Sort(CReader_CommentSummary::kSortPage, true);
  const std::string path = out.Path("long.pdf");
  ASSERT_EQ(s.summary.Generate(CKL_WideString::FromUTF8(path.c_str())),
            CReader_CommentSummary::kWritten);
  EXPECT_GT(pdftest::PageCount(path), 1);
  EXPECT_TRUE(pdftest::QpdfCheck(path));
  // The first line of page 2 sits with its baseline on the content top
  // (636 of 666: 30 points below the page top).
  const std::string bbox =
      pdftest::Shell("pdftotext -bbox -f 2 -l 2 " + pdftest::Quote(path) + " - 2>&1");
  const size_t word = bbox.find("<word");
  ASSERT_NE(word, std::string::npos) << bbox;
  const size_t ymax = bbox.find("yMax=\"", word);
  ASSERT_NE(ymax, std::string::npos);
  const double bottom = std::stod(bbox.substr(ymax + 6));
  // Descenders reach a few points below the baseline at 30 points down.
  EXPECT_NEAR(bottom, 30 + 14 * 0.25, 4.0) << bbox.substr(word, 200);
}

TEST(CommentSummary, NothingToListGivesNoComments) {
  NEED_SUMMARY_FIXTURES();
  pdftest::TempDir out;
  SummarySetup s(SummaryFixtures() + "/links.pdf");
  EXPECT_TRUE(s.summary.Items().empty());
  const std::string path = out.Path("none.pdf");
  EXPECT_EQ(s.summary.Generate(CKL_WideString::FromUTF8(path.c_str())),
            CReader_CommentSummary::kNoComments);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CommentSummary, CancelledProgressLeavesNoFile) {
  NEED_SUMMARY_FIXTURES();
  pdftest::TempDir out;
  SummarySetup s(SummaryFixtures() + "/comments.pdf");
  s.summary.Sort(CReader_CommentSummary::kSortPage, true);
  FakeProgress progress;
  progress.cancel_after = 1;
  s.summary.SetProgress(&progress);
  const std::string path = out.Path("cancelled.pdf");
  EXPECT_EQ(s.summary.Generate(CKL_WideString::FromUTF8(path.c_str())),
            CReader_CommentSummary::kCancelled);
  EXPECT_EQ(progress.pumps, 2);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A failed write is reported, not taken for a summary.
TEST(CommentSummary, FailedWriteIsReported) {
  NEED_SUMMARY_FIXTURES();
  pdftest::TempDir out;
  SummarySetup s(SummaryFixtures() + "/comments.pdf");
  s.summary.Sort(CReader_CommentSummary::kSortPage, true);
  const std::string path = out.Path("missing-folder/summary.pdf");
  int error = 0;
  EXPECT_EQ(s.summary.Generate(CKL_WideString::FromUTF8(path.c_str()), &error),
            CReader_CommentSummary::kWriteFailed);
  EXPECT_NE(error, 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Font arrays that reach themselves through references used to make the
// copy recurse without end.
TEST(CommentSummary, FontArraysThatReachThemselvesAreCopiedOnce) {
  pdftest::TempDir out;
  const std::string file = out.Path("cycles.pdf");
  ASSERT_TRUE(comment_fdf_test::WriteFile(
      file, comment_fdf_test::PdfFromObjects({
                "<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << "
                "/F1 4 0 R /F2 5 0 R /F3 8 0 R >> >> /Annots [9 0 R] >>",
                "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 32 "
                "/Widths 6 0 R >>",
                "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding << /Differences 7 0 "
                "R >> >>",
                "[6 0 R]",
                "[32 /space 10 0 R]",
                "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Widths 6 0 R >>",
                "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /T (A) /Contents (x) >>",
                "[7 0 R]",
            })));
  auto parser = pdftest::Open(file);
  ASSERT_TRUE(parser);
  comment_fdf_test::FdfCoreModules modules;
  CReader_CommentSummary summary(nullptr, parser->GetDocument(), -1, -1);
  summary.SetSourcePath(CKL_WideString::FromUTF8(file.c_str()));
  summary.CollectComments();
  summary.Sort(CReader_CommentSummary::kSortPage, true);
  const std::string path = out.Path("summary.pdf");
  ASSERT_EQ(summary.Generate(CKL_WideString::FromUTF8(path.c_str())),
            CReader_CommentSummary::kWritten);
  if (HaveTool("qpdf")) {
    EXPECT_TRUE(pdftest::QpdfCheck(path));
  }
  // Without an Info "Title" the title is the file name without folder and
  // extension.
  if (HaveTool("pdftotext")) {
    const std::string text = pdftest::Shell("pdftotext " + pdftest::Quote(path) + " - 2>&1");
    EXPECT_EQ(text.rfind("cycles", 0), 0u) << text;
  }
}

TEST(SummaryFontProvider, CharsetOfCodeUnits) {
  const struct {
    uint16_t unit;
    int32_t charset;
  } cases[] = {{0x41, 0},     {0x7F, 0},     {0x4E2D, 134}, {0x2014, 134},
               {0x3001, 134}, {0x3042, 128}, {0xFF21, 128}, {0xAC00, 129},
               {0x0E01, 222}, {0x03B1, 161}, {0x0627, 178}, {0x05D0, 177},
               {0x0416, 204}, {0x0141, 238}, {0x1EA0, 163}, {0x00E9, 0}};
  for (const auto& c : cases) EXPECT_EQ(Reader_CharsetForUnicode(c.unit), c.charset) << c.unit;
}

TEST(SummaryFontProvider, AddsAFontForACharacterNoneShows) {
  comment_fdf_test::FdfCoreModules modules;
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  CPDF_Font* helvetica = Reader_AddStandardFont(document.get(), "Helvetica");
  ASSERT_NE(helvetica, nullptr);
  CReader_SummaryFontProvider provider(document.get(), nullptr, helvetica, nullptr, nullptr);
  EXPECT_EQ(provider.FontCount(), 1);
  EXPECT_EQ(provider.FontAt(0), helvetica);
  EXPECT_EQ(provider.FontAt(1), nullptr);
  EXPECT_EQ(provider.FontIndexForChar(u'A', 1, 0), 0);
  EXPECT_EQ(provider.FontIndexForChar(0xE9, 1, 0), 0);
  EXPECT_EQ(provider.CodeForChar(0, u'A'), -1);
  EXPECT_TRUE(provider.FontAliasAt(0).IsEmpty());
  EXPECT_EQ(provider.CharsetForChar(u'A', 1), 0);
  EXPECT_EQ(provider.CharsetForChar(0x4E2D, 1), 134);
  EXPECT_EQ(provider.CharsetForChar(0x4E2D, 204), 204);
  const KL_INT32 chinese = provider.FontIndexForChar(0x4E2D, 1, 0);
  if (chinese < 0) GTEST_SKIP() << "no installed face for SimSun";
  EXPECT_EQ(chinese, 1);
  EXPECT_EQ(provider.FontIndexForChar(0x4E2D, 1, 0), 1);
  // A Korean character adds "Batang" once, at the next index.
  const KL_INT32 korean = provider.FontIndexForChar(0xAC00, 1, 0);
  if (korean < 0) GTEST_SKIP() << "no installed face for Batang";
  EXPECT_EQ(korean, 2);
  EXPECT_EQ(provider.FontIndexForChar(0xAC01, 1, 0), 2);
  EXPECT_EQ(provider.FontCount(), 3);
}

}  // namespace comment_summary_test

namespace comment_summary_command_test {

using comment_summary_test::SummaryFixtures;

TEST(SummarizeCommentsCommand, ResultsWithoutAnApplication) {
  if (SummaryFixtures().empty()) GTEST_SKIP() << "python3-pikepdf is missing";
  comment_fdf_test::FdfCoreModules modules;
  pdftest::TempDir out;
  auto comments = pdftest::Open(SummaryFixtures() + "/comments.pdf");
  auto links = pdftest::Open(SummaryFixtures() + "/links.pdf");
  ASSERT_TRUE(comments && links);
  Reader_SummaryRequest request;
  request.left = request.top = request.right = request.bottom = 36;
  request.output_path = CKL_WideString::FromUTF8(out.Path("s.pdf").c_str());
  EXPECT_EQ(Reader_RunCommentSummary(nullptr, comments->GetDocument(), u"/x/c.pdf", request),
            CReader_CommentSummary::kWritten);
  EXPECT_TRUE(std::filesystem::exists(out.Path("s.pdf")));
  EXPECT_EQ(Reader_RunCommentSummary(nullptr, links->GetDocument(), u"/x/l.pdf", request),
            CReader_CommentSummary::kNoComments);
  request.output_path = CKL_WideString::FromUTF8(out.Path("gone/s.pdf").c_str());
  EXPECT_EQ(Reader_RunCommentSummary(nullptr, comments->GetDocument(), u"/x/c.pdf", request),
            CReader_CommentSummary::kWriteFailed);
  EXPECT_EQ(Reader_RunCommentSummary(nullptr, nullptr, u"", request),
            CReader_CommentSummary::kNoComments);
}

TEST(SummarizeCommentsCommand, SystemErrorTexts) {
  // Access denied and path not found have texts; an unknown code none.
  EXPECT_FALSE(Reader_SystemErrorText(5).IsEmpty());
  EXPECT_FALSE(Reader_SystemErrorText(3).IsEmpty());
  EXPECT_TRUE(Reader_SystemErrorText(0x7FFFFFF0u).IsEmpty());
}

}  // namespace comment_summary_command_test

namespace comment_summary_codepage_test {

using comment_summary_test::HaveTool;
using comment_summary_test::SummaryFixtures;

// The system code page for one test, set back afterwards.
struct CodePageScope {
  explicit CodePageScope(int32_t code_page) : saved(KL_GetSystemCodePage()) {
    ok = KL_SetSystemCodePage(code_page);
  }
  ~CodePageScope() { KL_SetSystemCodePage(saved); }
  int32_t saved;
  bool ok = false;
};

std::string SummaryUnder(int32_t code_page, const std::string& out_path, std::string* fonts) {
  CodePageScope scope(code_page);
  EXPECT_TRUE(scope.ok);
  comment_fdf_test::FdfCoreModules modules;
  auto parser = pdftest::Open(SummaryFixtures() + "/comments.pdf");
  EXPECT_TRUE(parser);
  if (!parser) return {};
  CReader_CommentSummary summary(nullptr, parser->GetDocument(), -1, -1);
  summary.CollectComments();
  // An author written in Cyrillic.
  summary.Items()[4]->annot->Put("T", CPDF_String::CreateFromWide(u"Bob \u0411\u043e\u0431"));
  summary.Sort(CReader_CommentSummary::kSortPage, true);
  EXPECT_EQ(summary.Generate(CKL_WideString::FromUTF8(out_path.c_str())),
            CReader_CommentSummary::kWritten);
  *fonts = pdftest::Shell("pdffonts " + pdftest::Quote(out_path) + " 2>&1");
  return pdftest::Shell("pdftotext " + pdftest::Quote(out_path) + " - 2>&1");
}

TEST(CommentSummaryCodePage, HeaderInTheCodePageContentsWhole) {
  if (SummaryFixtures().empty()) GTEST_SKIP() << "python3-pikepdf is missing";
  if (!HaveTool("pdftotext") || !HaveTool("pdffonts")) GTEST_SKIP() << "poppler-utils is missing";
  pdftest::TempDir out;
  std::string fonts;
  const std::string western = SummaryUnder(1252, out.Path("1252.pdf"), &fonts);
  // The header loses the Cyrillic letters of the author; contents keep theirs.
  EXPECT_EQ(western.find("Author: Bob \xd0\x91"), std::string::npos) << western;
  EXPECT_NE(western.find("Author: Bob"), std::string::npos) << western;
  EXPECT_NE(western.find("\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9"),
            std::string::npos)
      << western;
  const std::string chinese = SummaryUnder(936, out.Path("936.pdf"), &fonts);
  EXPECT_NE(chinese.find("\xe4\xb8\xad\xe6\x96\x87"), std::string::npos) << chinese;
  EXPECT_NE(chinese.find("Author: Bob \xd0\x91\xd0\xbe\xd0\xb1"), std::string::npos) << chinese;
  // The charset font is the Chinese face the font mapper picks for "SimSun".
  EXPECT_NE(fonts.find("GBK-EUC-H"), std::string::npos) << fonts;
}

}  // namespace comment_summary_codepage_test
