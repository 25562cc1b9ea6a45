#include "pdf/page/cpdf_fontholder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/kl_stream.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_docpagedata.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/tests/font_test_util.h"

namespace cpdf_fontholder_test {

namespace {

using font_test::Obj;
using font_test::Stream;
using page_test::TestDocument;

constexpr int kPages = 40;
// Objects: page i is 10 + 3i, its content 11 + 3i, its font 12 + 3i; the
// fonts share the program in object 3, except the first page's, whose
// program is object 4 of its own.
int PageNumber(int page) { return 10 + 3 * page; }
int FontNumber(int page) { return 12 + 3 * page; }

class FontHolderTest : public font_test::FontSuite {
 protected:
  void SetUp() override {
    const std::string program = font_test::ReadFileBytes(font_test::kDejaVuSans);
    if (program.empty()) GTEST_SKIP() << "fonts-dejavu-core is needed";
    std::vector<std::string> objects = {Stream(3, "", program), Stream(4, "", program)};
    for (int page = 0; page < kPages; ++page) {
      const std::string name = "PageFont" + std::to_string(page);
      const std::string content =
          "BT /F1 12 Tf 72 700 Td (Page " + std::to_string(page) + ") Tj ET";
      objects.push_back(Obj(PageNumber(page), "<< /Type /Page /MediaBox [0 0 200 200] /Contents " +
                                                  std::to_string(PageNumber(page) + 1) +
                                                  " 0 R /Resources << /Font << /F1 " +
                                                  std::to_string(FontNumber(page)) +
                                                  " 0 R >> >> >>"));
      objects.push_back(Stream(PageNumber(page) + 1, "", content));
      objects.push_back(
          Obj(FontNumber(page), "<< /Type /Font /Subtype /TrueType /BaseFont /" + name +
                                    " /FirstChar 32 /LastChar 126 /FontDescriptor << /Type "
                                    "/FontDescriptor /FontName /" +
                                    name + " /Flags 32 /FontFile2 " + (page == 0 ? "4" : "3") +
                                    " 0 R >> >>"));
    }
    doc_.Add(objects);
    objects_ = objects;
    document_ = doc_.get();
  }
  // The same objects read from a file, which then is the document the
  // pages are shown from.
  bool OpenAsFile() {
    std::vector<std::pair<int, std::string>> pieces = {
        {1, Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")},
        {2,
         Obj(2, "<< /Type /Pages /Kids [" + std::to_string(PageNumber(0)) + " 0 R] /Count 1 >>")}};
    for (const std::string& object : objects_) pieces.push_back({std::stoi(object), object});
    file_ = page_test::PdfWithXref(pieces);
    parser_ = std::make_unique<CPDF_Parser>();
    if (parser_->OpenMemory(reinterpret_cast<const KL_BYTE*>(file_.data()),
                            static_cast<KL_UINT32>(file_.size()), false) != CPDF_Parser::kSuccess)
      return false;
    document_ = parser_->GetDocument();
    return document_ && document_->GetPageData();
  }
  CPDF_Object* Object(int objnum) { return document_->GetObjectTable()->GetObject(objnum); }
  // A save of the document as it stands (flags: PDF_WRITE_*).
  std::string Saved(KL_DWORD flags) {
    CPDF_FileWriter writer(document_);
    IKL_MemoryStream* memory = KL_CreateMemoryStream(1);
    if (!memory) return {};
    std::string out;
    if (writer.Begin(memory, flags))
      out.assign(reinterpret_cast<const char*>(memory->GetBuffer()), memory->GetSize());
    memory->Release();
    return out;
  }

  // The font of the page's first text object while the page is parsed.
  CPDF_Font* ParseAndGetFont(CPDF_Page& page, int index) {
    page.Bind(document_, Object(PageNumber(index))->AsDictionary(), false);
    page.ParseAll(nullptr);
    KL_POSITION pos = page.GetFirstObjectPosition();
    while (pos) {
      CPDF_PageObject* object = page.GetNextObject(pos);
      if (object->GetType() == CPDF_PageObject::kText) return object->text_state_.GetFont();
    }
    return nullptr;
  }
  void ShowPages(int first, int last) {
    for (int index = first; index <= last; ++index) {
      CPDF_Page page;
      CPDF_Font* font = ParseAndGetFont(page, index);
      ASSERT_NE(font, nullptr) << index;
      EXPECT_EQ(std::string(font->GetBaseFont(), font->GetBaseFont().GetLength()),
                "PageFont" + std::to_string(index));
    }
  }
  CPDF_Dictionary* FontDict(int page) { return Object(FontNumber(page))->AsDictionary(); }
  // The glyph boxes of the printable codes.
  static std::vector<KL_INT32> Boxes(CPDF_Font* font) {
    std::vector<KL_INT32> boxes;
    for (KL_DWORD code = 33; code < 127; ++code) {
      PDF_FontRect box;
      font->CodeBox(code, box, 0);
      boxes.insert(boxes.end(), {box.left, box.top, box.right, box.bottom});
    }
    return boxes;
  }

  CPDF_TextState outliving_;
  TestDocument doc_;
  std::vector<std::string> objects_;
  CPDF_Document* document_ = nullptr;
  // Declared before the parser, which reads it until it is destroyed.
  std::string file_;
  std::unique_ptr<CPDF_Parser> parser_;
};

TEST_F(FontHolderTest, PagedFontsAreFreedAWhileAfterTheirLastPage) {
  CPDF_DocPageData* data = doc_->GetPageData();
  ShowPages(0, kPages - 1);
  // The fonts of the last pages shown stay for a page shown again; the
  // rest went with their programs (the first page's own program too).
  EXPECT_EQ(data->CountFonts(), static_cast<KL_INT32>(CPDF_DocPageData::kUnusedFontsKept));
  EXPECT_EQ(data->FindFont(FontDict(0)), nullptr);
  EXPECT_NE(data->FindFont(FontDict(kPages - 1)), nullptr);
  EXPECT_EQ(data->CountFontFiles(), 1);
  // A page shown again loads its font again.
  ShowPages(0, 0);
  EXPECT_NE(data->FindFont(FontDict(0)), nullptr);
}

// Read from a file, a program that none of the fonts loaded uses any more
// gives its body back to the file; a page shown again loads its font, with
// the same glyphs, from there. Saves, full and incremental, write the same
// bytes from the file as from memory, and a save before does not keep the
// body in memory.
TEST_F(FontHolderTest, AProgramNoFontUsesIsReadAgainFromTheFile) {
  ASSERT_TRUE(OpenAsFile());
  CPDF_Stream* own = Object(4)->AsStream();
  CPDF_Stream* shared = Object(3)->AsStream();
  ASSERT_TRUE(own && shared && own->IsMemoryBased());
  // A save rewrites the objects the table holds: hold all of them, as the
  // pages shown below will.
  for (const std::string& object : objects_) ASSERT_NE(Object(std::stoi(object)), nullptr);
  const std::string full = Saved(0);
  const std::string incremental = Saved(PDF_WRITE_INCREMENTAL);
  ASSERT_NE(full.find("4 0 obj"), std::string::npos);
  std::vector<KL_INT32> boxes;
  {
    CPDF_Page page;
    CPDF_Font* font = ParseAndGetFont(page, 0);
    ASSERT_NE(font, nullptr);
    boxes = Boxes(font);
  }
  ShowPages(1, kPages - 1);
  EXPECT_EQ(document_->GetPageData()->FindFont(FontDict(0)), nullptr);
  EXPECT_FALSE(own->IsMemoryBased());
  EXPECT_EQ(Object(4), own);
  // The fonts kept for pages shown again still use the shared program.
  EXPECT_TRUE(shared->IsMemoryBased());
  EXPECT_TRUE(Saved(0) == full);
  EXPECT_TRUE(Saved(PDF_WRITE_INCREMENTAL) == incremental);

  CPDF_Page again;
  CPDF_Font* font = ParseAndGetFont(again, 0);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(std::string(font->GetBaseFont(), font->GetBaseFont().GetLength()), "PageFont0");
  EXPECT_EQ(Boxes(font), boxes);
  EXPECT_NE(boxes, std::vector<KL_INT32>(boxes.size(), 0));
}

TEST_F(FontHolderTest, WhatStillHoldsAFontKeepsIt) {
  CPDF_DocPageData* data = doc_->GetPageData();
  // A font asked for by dictionary is kept for the document's life.
  CPDF_Font* asked = doc_->GetFontForDict(FontDict(1));
  ASSERT_NE(asked, nullptr);
  // A text state copied from a page outlives the page.
  CPDF_TextState kept;
  {
    CPDF_Page page;
    ASSERT_NE(ParseAndGetFont(page, 2), nullptr);
    KL_POSITION pos = page.GetFirstObjectPosition();
    while (pos && kept.IsNull()) {
      CPDF_PageObject* object = page.GetNextObject(pos);
      if (object->GetType() == CPDF_PageObject::kText) kept = object->text_state_;
    }
  }
  // A page still open keeps its fonts while others come and go.
  CPDF_Page open;
  CPDF_Font* open_font = ParseAndGetFont(open, 3);
  ShowPages(4, kPages - 1);
  EXPECT_EQ(data->FindFont(FontDict(1)), asked);
  EXPECT_EQ(data->FindFont(FontDict(3)), open_font);
  ASSERT_NE(kept.GetFont(), nullptr);
  EXPECT_EQ(std::string(kept.GetFont()->GetBaseFont(), kept.GetFont()->GetBaseFont().GetLength()),
            "PageFont2");
  EXPECT_NE(data->FindFont(FontDict(2)), nullptr);
  // Let go, the copied state's font is freed in its turn.
  kept = CPDF_TextState();
  ShowPages(4, 4 + static_cast<int>(CPDF_DocPageData::kUnusedFontsKept));
  EXPECT_EQ(data->FindFont(FontDict(2)), nullptr);
  EXPECT_EQ(data->FindFont(FontDict(1)), asked);
}

// Pages of one document parsed on several threads share, free and load
// their fonts again without losing one in use (run under the sanitizers).
// Read from a file, the programs of freed fonts go back to it meanwhile.
TEST_F(FontHolderTest, ThreadsPagingTogetherKeepTheFontsTheyShow) {
  for (bool from_file : {false, true}) {
    SCOPED_TRACE(from_file ? "from a file" : "in memory");
    if (from_file) ASSERT_TRUE(OpenAsFile());
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([this, t, &wrong] {
        for (int round = 0; round < 3; ++round)
          for (int i = 0; i < kPages; ++i) {
            const int index = (i * (t + 1) + round) % kPages;
            CPDF_Page page;
            CPDF_Font* font = ParseAndGetFont(page, index);
            const std::string name = "PageFont" + std::to_string(index);
            if (!font || std::string(font->GetBaseFont(), font->GetBaseFont().GetLength()) != name)
              ++wrong;
          }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(document_->GetPageData()->CountFonts(),
              static_cast<KL_INT32>(CPDF_DocPageData::kUnusedFontsKept));
  }
}

TEST_F(FontHolderTest, AStateOutlivingItsDocumentGivesBackItsCountSafely) {
  // outliving_ goes after the document (the fixture's members go in
  // reverse): its release must touch neither the font nor the page data.
  CPDF_Page page;
  ASSERT_NE(ParseAndGetFont(page, 5), nullptr);
  KL_POSITION pos = page.GetFirstObjectPosition();
  while (pos && outliving_.IsNull()) {
    CPDF_PageObject* object = page.GetNextObject(pos);
    if (object->GetType() == CPDF_PageObject::kText) outliving_ = object->text_state_;
  }
  ASSERT_FALSE(outliving_.IsNull());
}

}  // namespace

}  // namespace cpdf_fontholder_test
