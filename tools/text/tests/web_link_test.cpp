// The web-link finder: tokens, the web and e-mail address rules, and the
// links' character ranges, over a model that answers a fixed text.
#include "tools/text/creader_weblinkfinder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/text/ireader_pagetext.h"

namespace web_link_test {

// One unit per character; each character's rectangle spans (index,
// index + 1) horizontally, so a link's rectangle names its range.
class FixedText : public IReader_PageText {
 public:
  explicit FixedText(const char16_t* text) : text_(text) {}
  CKL_WideString GetAllText() const override { return text_; }
  int32_t CountChars() const override { return text_.GetLength(); }
  int32_t TextIndexToCharIndex(int32_t text_index) const override { return text_index; }
  int32_t GetCharRects(int32_t start, int32_t count, CKL_RectArray& rects) const override {
    (void)rects.Add(
        CKL_FloatRect(static_cast<float>(start), static_cast<float>(start + count), 0, 10));
    return 1;
  }

 private:
  CKL_WideString text_;
};

std::string Narrow(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

// (address, first character, count) of every link.
struct Link {
  std::string address;
  int32_t first;
  int32_t count;
  bool operator==(const Link&) const = default;
};

std::vector<Link> Links(const char16_t* text) {
  FixedText model(text);
  CReader_WebLinkFinder finder(&model);
  EXPECT_EQ(finder.Detect(), 1);
  std::vector<Link> out;
  for (int32_t i = 0; i < finder.CountLinks(); ++i) {
    CKL_WideString address;
    finder.GetLinkAddress(address, i);
    CKL_RectArray rects;
    finder.GetLinkRects(i, rects);
    EXPECT_EQ(rects.GetSize(), 1);
    if (rects.GetSize() != 1) continue;
    out.push_back({Narrow(address), static_cast<int32_t>(rects[0].left),
                   static_cast<int32_t>(rects[0].right - rects[0].left)});
  }
  return out;
}

TEST(WebLinkFinderTest, TokensAndAddresses) {
  const struct {
    const char16_t* text;
    std::vector<Link> links;
  } cases[] = {
      {u"(see www.example.com).", {{"www.example.com", 5, 15}}},
      {u"(www.example.com).", {{"www.example.com", 1, 15}}},
      {u"label:http://x.org/a,b c", {{"http://x.org/a", 6, 14}}},
      {u"https://www.x.org/p", {{"www.x.org/p", 8, 11}}},
      {u"go to https://x.org/p now", {{"https://x.org/p", 6, 15}}},
      {u"FTP://Host.Org/File", {{"FTP://Host.Org/File", 0, 19}}},
      {u"Some.Name@Example.COM", {{"some.name@example.com", 0, 21}}},
      {u"-x@y.z", {{"x@y.z", 1, 5}}},
      {u"a@b", {}},
      {u"abc@defgh", {}},
      // Exactly five characters never link; six do.
      {u"www.a", {}},
      {u"www.ab", {{"www.ab", 0, 6}}},
      {u"www.one.org\xFF0Cwww.two.org", {{"www.one.org", 0, 11}, {"www.two.org", 12, 11}}},
      {u"mail last@example.org", {{"last@example.org", 5, 16}}},
      {u"end at www.last.org ", {{"www.last.org", 7, 12}}},
      {u"line www.a.org\r\nnext", {{"www.a.org", 5, 9}}},
      // "(" and ";" belong to tokens.
      {u"x;www.y.org;", {{"www.y.org;", 2, 10}}},
      // The e-mail rules: a separator before "@", a cut at other
      // characters, leading digits, and the domain checks.
      {u"name.@example.org", {}},
      {u"a:b@example.org", {{"b@example.org", 2, 13}}},
      {u"12ab@example.org", {{"ab@example.org", 2, 14}}},
      {u"1234@example.org", {}},
      {u"ab@.example.org", {}},
      {u"ab@example..org", {}},
      {u"ab@exa!mple.org", {}},
      {u"ab@example.org>", {{"ab@example.org", 0, 14}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(Links(c.text), c.links);
  }
}

TEST(WebLinkFinderTest, CountsAndIndicesBeforeAndAfterDetect) {
  FixedText empty(u"");
  CReader_WebLinkFinder finder(&empty);
  EXPECT_EQ(finder.CountLinks(), -1);
  EXPECT_EQ(finder.Detect(), 0);
  EXPECT_EQ(finder.CountLinks(), -1);
  FixedText text(u"see www.example.com");
  CReader_WebLinkFinder found(&text);
  ASSERT_EQ(found.Detect(), 1);
  ASSERT_EQ(found.CountLinks(), 1);
  CKL_WideString address = u"stale";
  found.GetLinkAddress(address, 1);
  EXPECT_TRUE(address.IsEmpty());
  CKL_RectArray rects;
  found.GetLinkRects(-1, rects);
  EXPECT_EQ(rects.GetSize(), 0);
  EXPECT_EQ(Narrow(found.GetLinkText(0)), "www.example.com");
  EXPECT_EQ(found.GetLinkRects(0).size(), 1u);
  // A second Detect replaces the links.
  ASSERT_EQ(found.Detect(), 1);
  EXPECT_EQ(found.CountLinks(), 1);
  found.Clear();
  EXPECT_EQ(found.CountLinks(), 0);
  CReader_WebLinkFinder none(nullptr);
  EXPECT_FALSE(none.Find(nullptr));
  EXPECT_EQ(none.CountLinks(), -1);
  std::unique_ptr<CReader_WebLinkFinder> made(Reader_CreateWebLinkDetector(&text));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Detect(), 1);
}

}  // namespace web_link_test
