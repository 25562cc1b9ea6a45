// The page text model's character and word under a page point.
#include "tools/text/creader_pagetext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pdf/page/tests/text_search_test_util.h"

namespace page_text_point_test {

using text_search_test::SearchPage;
using text_search_test::Show;
using text_search_test::U;

class PageTextTest : public font_test::FontSuite {};

// The centre of the page's character at the start of `needle`.
CKL_PointF CentreOf(SearchPage& page, const std::u16string& needle, size_t offset = 0) {
  CPDF_PageChars* chars = page.chars();
  const std::u16string text = U(chars->GetText(0, -1));
  const size_t at = text.find(needle);
  EXPECT_NE(at, std::u16string::npos) << std::string(needle.begin(), needle.end());
  PDF_CharInfo info;
  chars->GetCharInfo(chars->TextPosToCharIndex(static_cast<KL_INT32>(at + offset)), &info);
  CKL_PointF point;
  point.x = (info.box.left + info.box.right) / 2;
  point.y = (info.box.bottom + info.box.top) / 2;
  return point;
}

TEST_F(PageTextTest, TheWordUnderAPointRunsOverLettersDigitsDotsAndHyphens) {
  SearchPage page(Show("F1", "72", "700", "Visit www.example.com today, item A-12 (ok)") +
                  Show("F1", "72", "680", "second line"));
  CReader_PageText text(page.page());
  const struct {
    const char16_t* needle;
    size_t offset;
    const char16_t* word;
  } cases[] = {
      {u"Visit", 2, u"Visit"},
      {u"www.example.com", 6, u"www.example.com"},
      {u"today", 4, u"today"},
      {u",", 0, u","},  // a character that is no word character stands alone
      {u"A-12", 3, u"A-12"},
      {u"(ok)", 0, u"("},
      {u"(ok)", 1, u"ok"},
      {u"second", 0, u"second"},
  };
  for (const auto& c : cases) {
    const CKL_PointF at = CentreOf(page, c.needle, c.offset);
    EXPECT_EQ(U(text.GetWordTextAtPoint(at.x, at.y)), std::u16string(c.word))
        << std::string(c.needle, c.needle + std::char_traits<char16_t>::length(c.needle));
    CKL_FloatRect box;
    EXPECT_EQ(text.GetTextRectAtPoint(at.x, at.y, &box), 1);
    EXPECT_TRUE(box.Contains(at.x, at.y));
  }
  // Between the lines and beside the text nothing is there.
  EXPECT_TRUE(text.GetWordTextAtPoint(300, 400).IsEmpty());
  EXPECT_EQ(text.GetTextRectAtPoint(300, 400, nullptr), 0);
  EXPECT_EQ(text.GetCharIndexAtPoint(300, 400), -1);
}

TEST_F(PageTextTest, APageWithoutTextHasNoWords) {
  SearchPage page("0 g 10 10 100 100 re f");
  std::unique_ptr<CReader_PageTextModel> text(Reader_CreatePageText(page.page()));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->GetWordTextAtPoint(50, 50).IsEmpty());
  // Without a page the model is empty, not missing.
  std::unique_ptr<CReader_PageText> none(Reader_CreatePageText(nullptr));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->CountChars(), 0);
}

}  // namespace page_text_point_test
