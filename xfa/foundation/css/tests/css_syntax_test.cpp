// The syntax scanner's event streams and the sheet loader's rules and
// selector chains.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/ckl_widestring.h"
#include "xfa/foundation/base/ikl_blockallocator.h"
#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/foundation/css/ckl_cssselector.h"
#include "xfa/foundation/css/ckl_cssstylesheet.h"
#include "xfa/foundation/css/ckl_csssyntaxparser.h"
#include "xfa/foundation/css/ckl_widetextbuffer.h"

namespace {

const char* kNames[] = {"Error",    "End",   "None",     "Charset", "Import",    "ImportEnd",
                        "Page",     "Style", "FontFace", "Media",   "MediaType", "URI",
                        "Selector", "Open",  "Close",    "Name",    "Value"};

// Every event up to the end, with the current string where it carries one.
std::string Scan(const std::u16string& text, bool declarations_only = false) {
  CKL_CSSSyntaxParser* parser = KL_CreateCSSSyntaxParser();
  EXPECT_TRUE(parser->Init(text.data(), static_cast<KL_INT32>(text.size()), 32, declarations_only));
  std::string out;
  for (int guard = 0; guard < 1000; ++guard) {
    const KL_CSSSyntaxStatus status = parser->DoSyntaxParse();
    out += out.empty() ? "" : " ";
    out += kNames[status];
    if (status == KL_CSSSYNTAX_CHARSET || status == KL_CSSSYNTAX_MEDIA_TYPE ||
        status == KL_CSSSYNTAX_URI || status == KL_CSSSYNTAX_SELECTOR ||
        status == KL_CSSSYNTAX_PROPERTY_NAME || status == KL_CSSSYNTAX_PROPERTY_VALUE) {
      KL_INT32 length = 0;
      const std::u16string s(parser->GetCurrentString(&length));
      EXPECT_EQ(static_cast<size_t>(length), s.size());
      out += "(" + std::string(s.begin(), s.end()) + ")";
    }
    if (status == KL_CSSSYNTAX_ERROR || status == KL_CSSSYNTAX_END_OF_TEXT) {
      EXPECT_EQ(parser->DoSyntaxParse(), status);  // final
      break;
    }
  }
  parser->Release();
  return out;
}

TEST(CSSSyntaxParser, EventStreams) {
  struct Case {
    const char16_t* text;
    bool declarations_only;
    const char* events;
  } cases[] = {
      {u"p{color:red}", false, "Style Selector(p) Open Name(color) Value(red) Close End"},
      {u"color:red;font-size:12pt", true, "Name(color) Value(red) Name(font-size) Value(12pt) End"},
      {u"color:red}", true, "Name(color) Value(red) Error"},
      {u"h1 , div  p{x:1pt/2pt ;}", false,
       "Style Selector(h1) Selector(div  p) Open Name(x) Value(1pt/2pt) Close End"},
      {u"@media{p{a:b}} q{c:d}", false, "End"},
      {u"@media{p{a:b}} ; q{c:d}", false, "Style Selector(q) Open Name(c) Value(d) Close End"},
      {u"@charset \"utf-8\"; @charset x; p{}", false,
       "Charset(\"utf-8\") Style Selector(p) Open Close End"},
      {u"@import url(a.css) print; p{}", false,
       "Import URI(a.css) MediaType(print) ImportEnd Style Selector(p) Open Close End"},
      {u"@media print { @import url(a.css); p{} }", false,
       "Media MediaType(print) Open Style Selector(p) Open Close Close End"},
      {u"@me screen,tv{}", false, "Media MediaType(screen) MediaType(tv) Open Close End"},
      {u"@page {margin:1pt}", false, "Page Open Name(margin) Value(1pt) Close End"},
      {u"@font-face {src:url(f.ttf)}", false,
       "FontFace Open Name(src) Value(url(f.ttf)) Close End"},
      {u"/*/ p{a:b/*c*/}", false, "Style Selector(p) Open Name(a) Value(b) Value() Close End"},
      {u"p/*x*/{a:b}", false, "Style Selector(p) Open Name(a) Value(b) Close End"},
      {u"}", false, "Error"},
      {u"1p{}", false, "Error"},
      {u"@media print; p{}", false, "Media Error"},
      {u"@media print{ p{} } }", false,
       "Media MediaType(print) Open Style Selector(p) Open Close Close Error"},
      {u"", false, "End"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    EXPECT_EQ(Scan(c.text, c.declarations_only), c.events);
  }
}

TEST(CSSSyntaxParser, LongTokensGrowTheBuffer) {
  std::u16string value(5000, u'x');
  EXPECT_EQ(Scan(u"a:" + value, true), "Name(a) Value(" + std::string(5000, 'x') + ") End");
}

TEST(CSSWideTextBuffer, KeepRangeAndCapacity) {
  CKL_WideTextBuffer buffer;
  ASSERT_TRUE(buffer.SetCapacity(4));
  for (char16_t c : std::u16string(u"  abc  ")) ASSERT_TRUE(buffer.Append(c));
  buffer.KeepRange(2, 4);
  EXPECT_EQ(buffer.TrimAndTerminate(), 3);
  EXPECT_EQ(std::u16string(buffer.GetData()), u"abc");
  buffer.KeepRange(1, 100);
  EXPECT_EQ(std::u16string(buffer.GetData(), buffer.GetLength()), u"bc");
}

// A chain as text: e(name) for element, d(name) descendant, c/i class and
// id, with hashes shown by their names when known.
std::string Chain(const CKL_CSSSelector* node) {
  const std::vector<std::u16string> names = {u"*", u"p", u"div", u"note", u"main", u"a", u"Note"};
  std::string out;
  for (; node; node = node->GetNext()) {
    std::string name = "?";
    for (const std::u16string& n : names) {
      const bool fold = node->GetType() <= KL_CSSSELECTOR_DESCENDANT;
      if (KL_WideStringHash(n.data(), static_cast<KL_INT32>(n.size()), fold) == node->GetNameHash())
        name = std::string(n.begin(), n.end());
    }
    out += "edci"[node->GetType()];
    out += "(" + name + ")";
  }
  return out;
}

TEST(CSSSelectorParser, Chains) {
  struct Case {
    const char16_t* text;
    const char* chain;
  } cases[] = {
      {u"div.note p", "e(p)d(div)c(note)"},
      {u"#main", "e(*)i(main)"},
      {u"P", "e(p)"},
      {u"* .Note", "e(*)c(Note)d(*)"},
      {u"a.note#main", "e(a)c(note)i(main)"},
      {u"a:hover", ""},
      {u"div > p", ""},
      {u"a[href]", ""},
      {u"p.", ""},
      {u"p\tdiv", ""},
      {u"1p", ""},
  };
  IKL_BlockAllocator* arena = KL_CreateAllocator(KL_ALLOCATOR_ARENA, 1024, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain);
    EXPECT_EQ(Chain(KL_ParseCSSSelector(arena, c.text, CKL_WideString(c.text).GetLength())),
              c.chain);
  }
  EXPECT_EQ(KL_WideStringHash(u"*", 1, true), KL_CSS_UNIVERSAL_HASH);
  arena->Release();
}

// "style(selectors|property count)" per rule; media rules as
// "media<mask>{...}", font-face rules as "font-face".
std::string Describe(const IKL_CSSRule* rule) {
  switch (rule->GetType()) {
    case KL_CSSRULE_STYLE: {
      const auto* style = static_cast<const CKL_CSSStyleRule*>(rule);
      std::string out = "style(";
      for (KL_INT32 i = 0; i < style->CountSelectors(); ++i)
        out += (i ? "," : "") + Chain(style->GetSelector(i));
      int count = 0;
      for (KL_POSITION p = style->GetDeclaration()->GetStartPosition(); p; ++count)
        style->GetDeclaration()->GetNextProperty(p, nullptr, nullptr, nullptr);
      return out + "|" + std::to_string(count) + ")";
    }
    case KL_CSSRULE_MEDIA: {
      const auto* media = static_cast<const CKL_CSSMediaRule*>(rule);
      std::string out = "media" + std::to_string(media->GetMediaList()) + "{";
      for (KL_INT32 i = 0; i < media->CountRules(); ++i) out += Describe(media->GetRule(i));
      return out + "}";
    }
    default:
      return "font-face";
  }
}

std::string Load(const std::u16string& text, KL_UINT32 media = KL_CSSMEDIA_ALL) {
  CKL_CSSStyleSheet* sheet = KL_CreateCSSStyleSheet(
      CKL_WideString(), text.data(), static_cast<KL_INT32>(text.size()), 65001, media);
  if (!sheet) return "failed";
  std::string out;
  for (KL_INT32 i = 0; i < sheet->CountRules(); ++i) out += Describe(sheet->GetRule(i));
  EXPECT_EQ(sheet->GetCodePage(), 65001);
  sheet->Release();
  return out;
}

TEST(CSSStyleSheet, Rules) {
  struct Case {
    const char16_t* text;
    KL_UINT32 media;
    const char* rules;
  } cases[] = {
      {u"h1,p{font-weight:bolder}", 255, "style(e(?),e(p)|1)"},
      {u"a:hover{color:red}", 255, ""},
      {u"a:hover, p{color:red}", 255, "style(e(p)|1)"},
      {u"p{} div{x-unknown:1} a{color:red}", 255, "style(e(a)|1)"},
      {u"p{color:nocolour}", 255, ""},
      {u"@media print{p{color:red}}", 255, "media8{style(e(p)|1)}"},
      {u"@media print{p{color:red}} a{color:red}", 0x20, "style(e(a)|1)"},
      {u"@media print, tv{p{color:red}}", 0x80, "media136{style(e(p)|1)}"},
      {u"@media print{@media tv{p{color:red}}}", 255, "failed"},
      {u"@media print{@page {margin:0}}", 255, "failed"},
      {u"@import url(x.css); p{color:red}", 255, "style(e(p)|1)"},
      {u"@import url(x.css) print; p{color:red}", 255, "failed"},
      {u"@page :first {margin:1pt} p{color:red}", 255, "style(e(p)|1)"},
      {u"@font-face {font-family:F; src:url(f.ttf)}", 255, "font-face"},
      {u"@font-face x {src:url(f.ttf)}", 255, "failed"},
      {u"p{color:red", 255, "style(e(p)|1)"},
      {u"p{color:red}}", 255, "failed"},
      {u"div.note p{margin:1pt}", 255, "style(e(p)d(div)c(note)|4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules);
    EXPECT_EQ(Load(c.text, c.media), c.rules);
  }
}

TEST(CSSStyleSheet, UrlAndReferenceCount) {
  const std::u16string text = u"p{color:red}";
  CKL_CSSStyleSheet* sheet =
      KL_CreateCSSStyleSheet(CKL_WideString(u"/fonts/sheet.css"), text.data(),
                             static_cast<KL_INT32>(text.size()), 65001, 255);
  ASSERT_NE(sheet, nullptr);
  CKL_WideString url;
  EXPECT_TRUE(sheet->GetUrl(url));
  EXPECT_EQ(std::u16string(url), u"/fonts/sheet.css");
  EXPECT_EQ(sheet->Retain(), 2);
  sheet->Release();
  EXPECT_EQ(sheet->CountRules(), 1);
  EXPECT_EQ(sheet->GetRule(1), nullptr);
  sheet->Release();
}

}  // namespace
