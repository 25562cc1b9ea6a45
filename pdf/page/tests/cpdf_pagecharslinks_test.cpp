#include "pdf/page/cpdf_pagecharslinks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pdf/page/tests/text_search_test_util.h"

namespace {

using text_search_test::SearchPage;
using text_search_test::Show;
using text_search_test::U;
using text_search_test::W;

class PageCharsLinksTest : public font_test::FontSuite {};

std::vector<std::u16string> Urls(const CPDF_PageCharsLinks& links) {
  std::vector<std::u16string> urls;
  for (KL_INT32 i = 0; i < links.CountLinks(); ++i) urls.push_back(U(links.GetLinkURL(i)));
  return urls;
}

TEST_F(PageCharsLinksTest, AddressesInRunningText) {
  SearchPage page(
      Show("F1", "72", "700", "Visit www.example.com. or (http://a.example.org/x) now") +
      Show("F1", "72", "686", "and https://secure.example.net/p, https://example.com") +
      Show("F1", "72", "672", "mail John.Doe@Example.com. x@y.z ab,www.two.com,www.three.org") +
      Show("F1", "72", "658", "http://www.old.com HTTP://Upper.example.com/Path"));
  CPDF_PageCharsLinks links;
  EXPECT_EQ(links.CountLinks(), -1);
  EXPECT_FALSE(links.IsExtracted());
  ASSERT_TRUE(links.ExtractLinks(page.chars()));
  EXPECT_TRUE(links.IsExtracted());
  EXPECT_EQ(Urls(links), std::vector<std::u16string>({
                             u"http://www.example.com",
                             u"http://a.example.org/x",
                             u"https://secure.example.net/p",
                             u"https://example.com",
                             u"mailto:john.doe@example.com",
                             u"http://www.two.com",
                             u"http://www.three.org",
                             u"http://www.old.com",
                             u"HTTP://Upper.example.com/Path",
                         }));
  // The rectangles cover the candidate's records: "(" included, the final
  // ")" not.
  CKL_RectArray rects;
  links.GetLinkRects(1, rects);
  ASSERT_EQ(rects.GetSize(), 1);
  CPDF_PageChars* chars = page.chars();
  const std::u16string text = U(chars->GetText(0, -1));
  const auto open = static_cast<KL_INT32>(text.find(u"(http"));
  const auto close = static_cast<KL_INT32>(text.find(u"/x)") + 2);
  PDF_CharInfo first;
  PDF_CharInfo last;
  PDF_CharInfo after;
  chars->GetCharInfo(chars->TextPosToCharIndex(open), &first);
  chars->GetCharInfo(chars->TextPosToCharIndex(close - 1), &last);
  chars->GetCharInfo(chars->TextPosToCharIndex(close), &after);
  EXPECT_LE(rects[0].left, first.box.left + 0.01);
  EXPECT_GE(rects[0].right, last.box.right - 0.01);
  EXPECT_LT(rects[0].right, after.box.right);
  // Out of range.
  EXPECT_TRUE(links.GetLinkURL(99).IsEmpty());
  EXPECT_TRUE(links.GetLinkURL(-1).IsEmpty());
  CKL_RectArray none;
  links.GetLinkRects(99, none);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(PageCharsLinksTest, PagesWithoutLinks) {
  CPDF_PageCharsLinks links;
  EXPECT_FALSE(links.ExtractLinks(nullptr));
  SearchPage empty("");
  EXPECT_FALSE(links.ExtractLinks(empty.chars()));
  EXPECT_EQ(links.CountLinks(), -1);
  SearchPage plain(Show("F1", "72", "700", "no addresses here, a@b.c www. x"));
  ASSERT_TRUE(links.ExtractLinks(plain.chars()));
  EXPECT_EQ(links.CountLinks(), 0);
  EXPECT_TRUE(links.GetLinkURL(0).IsEmpty());
}

TEST_F(PageCharsLinksTest, WebTest) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"www.example.com", u"http://www.example.com"},
      {u"(www.example.com", u"http://www.example.com"},
      {u"see:http://x.org", u"http://x.org"},
      {u"HTTP://WWW.X.ORG", u"HTTP://WWW.X.ORG"},
      {u"https://x.org/a", u"https://x.org/a"},
      {u"https://www.x.org/a", u"https://www.x.org/a"},
      {u"https://x.org/?u=http://y", u"https://x.org/?u=http://y"},
      {u"example.com", u""},
      {u"ftp://x.org", u""},
  };
  for (const auto& [text, url] : cases) {
    CKL_WideString candidate = W(text);
    EXPECT_EQ(CPDF_PageCharsLinks::CheckWebLink(candidate), !url.empty());
    if (!url.empty()) {
      EXPECT_EQ(U(candidate), url);
    }
  }
}

TEST_F(PageCharsLinksTest, MailTest) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"john@example.com", u"mailto:john@example.com"},
      {u"Mary.Ann@Example.ORG", u"mailto:mary.ann@example.org"},
      {u"<john@example.com", u"mailto:john@example.com"},
      {u"mail:john@example.com", u"mailto:john@example.com"},
      {u"mailto:john@example.com", u"mailto:john@example.com"},
      {u"1234john@example.com", u"mailto:34john@example.com"},
      {u"john@mail.example.com..", u"mailto:john@mail.example.com"},
      {u"john@example.com\u201D", u"mailto:john@example.com"},  // label cut at a non-letter
      {u"john@my-host.example.de", u"mailto:john@my-host.example.de"},
      {u"john.@example.com", u""},
      {u"_@example.com", u""},
      {u"@example.com", u""},
      {u"john@example", u""},
      {u"john.doe@host", u""},  // a dot only before "@"
      {u"john@exa!mple.com", u""},
      {u"john@example.", u""},
  };
  for (const auto& [text, url] : cases) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    CKL_WideString candidate = W(text);
    EXPECT_EQ(CPDF_PageCharsLinks::CheckMailLink(candidate), !url.empty());
    if (!url.empty()) {
      EXPECT_EQ(U(candidate), url);
    }
  }
}

}  // namespace
