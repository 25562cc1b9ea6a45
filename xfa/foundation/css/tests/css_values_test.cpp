// The property tables, the value parsers and the declaration builder.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_widestring.h"
#include "xfa/foundation/base/ikl_blockallocator.h"
#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/foundation/css/ckl_cssdeclaration.h"
#include "xfa/foundation/css/ckl_cssvalue.h"
#include "xfa/foundation/css/kl_csstables.h"

namespace {

std::u16string Upper(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return text;
}

template <typename Entry>
void ExpectFoundByName(const Entry* entries, KL_INT32 count,
                       const Entry* (*lookup)(const char16_t*, KL_INT32)) {
  for (KL_INT32 i = 0; i < count; ++i) {
    const std::u16string name = entries[i].name;
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    EXPECT_EQ(lookup(name.c_str(), -1), &entries[i]);
    const std::u16string upper = Upper(name);
    EXPECT_EQ(lookup(upper.c_str(), static_cast<KL_INT32>(upper.size())), &entries[i]);
  }
}

TEST(CSSTables, EveryNameIsFoundInBothCasesAndIdsAnswerTheirNames) {
  for (KL_INT32 id = 0; id < KL_CSS_PROPERTY_COUNT; ++id) {
    const KL_CSSPropertyEntry* entry = KL_GetCSSPropertyByIndex(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, id);
    EXPECT_EQ(KL_GetCSSPropertyByName(entry->name, -1), entry);
    const std::u16string upper = Upper(entry->name);
    EXPECT_EQ(KL_GetCSSPropertyByName(upper.c_str(), -1), entry);
    EXPECT_EQ(entry->hash, KL_WideStringHash(entry->name, -1, true));
    if (id) {
      EXPECT_LT(KL_GetCSSPropertyByIndex(id - 1)->hash, entry->hash);
    }
  }
  for (KL_INT32 id = 0; id < KL_CSS_KEYWORD_COUNT; ++id) {
    const KL_CSSKeywordEntry* entry = KL_GetCSSKeywordByIndex(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, id);
    EXPECT_EQ(KL_GetCSSKeywordByName(Upper(entry->name).c_str(), -1), entry);
    if (id) {
      EXPECT_LT(KL_GetCSSKeywordByIndex(id - 1)->hash, entry->hash);
    }
  }
  EXPECT_EQ(KL_GetCSSPropertyByIndex(79), nullptr);
  EXPECT_EQ(KL_GetCSSPropertyByIndex(-1), nullptr);
  EXPECT_EQ(KL_GetCSSKeywordByIndex(103), nullptr);
  KL_INT32 count = 0;
  const KL_CSSUnitEntry* units = KL_GetCSSLengthUnits(&count);
  EXPECT_EQ(count, 8);
  ExpectFoundByName(units, count, KL_GetCSSLengthUnitByName);
  const KL_CSSColorEntry* colors = KL_GetCSSColors(&count);
  EXPECT_EQ(count, 17);
  ExpectFoundByName(colors, count, KL_GetCSSColorByName);
  const KL_CSSMediaEntry* media = KL_GetCSSMediaTypes(&count);
  EXPECT_EQ(count, 9);
  ExpectFoundByName(media, count, KL_GetCSSMediaTypeByName);
  EXPECT_EQ(KL_GetCSSPropertyByName(u"colour", -1), nullptr);
  EXPECT_EQ(KL_GetCSSMediaTypeByName(u"PRINT", -1)->mask, 0x08u);
  EXPECT_EQ(KL_GetCSSPropertyByName(u"font-family", -1)->flags,
            KL_CSSFORM_LIST | KL_CSSACCEPT_STRING);
  EXPECT_EQ(KL_GetCSSPropertyByName(u"background-color", -1)->flags,
            KL_CSSFORM_SINGLE | KL_CSSACCEPT_KEYWORD | KL_CSSACCEPT_COLOR);
}

TEST(CSSValueParsers, Numbers) {
  struct Case {
    const char16_t* text;
    bool ok;
    KL_FLOAT value;
    KL_CSSPrimitiveType type;
  } cases[] = {
      {u"12pt", true, 12, KL_CSSTYPE_PT},      {u"50%", true, 50, KL_CSSTYPE_PERCENT},
      {u"3", true, 3, KL_CSSTYPE_NUMBER},      {u"3px", true, 3, KL_CSSTYPE_PX},
      {u"12ptx", true, 12, KL_CSSTYPE_NUMBER}, {u"12qq", true, 12, KL_CSSTYPE_NUMBER},
      {u"-1.5EM", true, -1.5f, KL_CSSTYPE_EM}, {u"2in", true, 2, KL_CSSTYPE_IN},
      {u"bold", false, 0, KL_CSSTYPE_UNKNOWN}, {u"", false, 0, KL_CSSTYPE_UNKNOWN},
  };
  for (const Case& c : cases) {
    KL_FLOAT value = 0;
    KL_CSSPrimitiveType type = KL_CSSTYPE_UNKNOWN;
    const CKL_WideString text(c.text);
    SCOPED_TRACE(text.GetLength());
    ASSERT_EQ(KL_ParseCSSNumber(c.text, text.GetLength(), &value, &type), c.ok);
    if (!c.ok) continue;
    EXPECT_FLOAT_EQ(value, c.value);
    EXPECT_EQ(type, c.type);
  }
}

TEST(CSSValueParsers, Colors) {
  struct Case {
    const char16_t* text;
    bool ok;
    KL_UINT32 color;
  } cases[] = {
      {u"#abc", true, 0xFFAABBCC},
      {u"#a0b1c2", true, 0xFFA0B1C2},
      {u"#ab", false, 0},
      {u"#abcde", false, 0},
      {u"red", true, 0xFFFF0000},
      {u"Orange", true, 0xFFFFA500},
      {u"nocolour", false, 0},
      {u"rgb(50%, 0, 0)", true, 0xFF800000},
      {u"RGB(1,2,3)", true, 0xFF010203},
      {u"rgb(300, -20, 100%)", true, 0xFFFF00FF},  // clamped after rounding
      {u"rgb(1, 2)", false, 0},
      {u"rgb(a, b, c)", false, 0},
      {u"rgba(1,2,3,4)", false, 0},
  };
  for (const Case& c : cases) {
    KL_UINT32 color = 0;
    const CKL_WideString text(c.text);
    SCOPED_TRACE(std::string(text.GetLength(), 'x') + std::to_string(c.color));
    ASSERT_EQ(KL_ParseCSSColor(c.text, text.GetLength(), &color), c.ok);
    if (c.ok) {
      EXPECT_EQ(color, c.color);
    }
  }
}

TEST(CSSValueParsers, UrlsAndQuotes) {
  KL_INT32 offset = 0, length = 0;
  const char16_t* url = u"url('a b.ttf')";
  ASSERT_TRUE(KL_ParseCSSUrl(url, 14, &offset, &length));
  EXPECT_EQ(std::u16string(url + offset, length), u"a b.ttf");
  EXPECT_TRUE(KL_ParseCSSUrl(u"URL(x)", 6, &offset, &length));
  EXPECT_EQ(length, 1);
  EXPECT_FALSE(KL_ParseCSSUrl(u"url()", 5, &offset, &length));
  EXPECT_FALSE(KL_ParseCSSUrl(u"uri(xx)", 7, &offset, &length));
  KL_UnquoteCSSString(u"\"Times\"", 7, &offset, &length);
  EXPECT_EQ(offset, 1);
  EXPECT_EQ(length, 5);
  KL_UnquoteCSSString(u"\"Times'", 7, &offset, &length);
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(length, 7);
}

// A declaration over its own arena, with the entries readable as text.
class CSSDeclarationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_ = KL_CreateAllocator(KL_ALLOCATOR_ARENA, 1024, 0);
    context_ = {arena_, &strings_};
  }
  void TearDown() override { arena_->Release(); }

  bool Add(const char16_t* name, const char16_t* value) {
    const KL_CSSPropertyEntry* property = KL_GetCSSPropertyByName(name, -1);
    if (!property) {
      declaration_.AddCustomProperty(context_, name, CKL_WideString(name).GetLength(), value,
                                     CKL_WideString(value).GetLength());
      return true;
    }
    return declaration_.AddProperty(context_, property, value, CKL_WideString(value).GetLength());
  }

  static std::string Describe(const IKL_CSSValue* value) {
    if (const CKL_CSSValueList* list = KL_AsCSSList(value)) {
      std::string out = "[";
      for (KL_INT32 i = 0; i < list->CountValues(); ++i)
        out += (i ? "," : "") + Describe(list->GetValue(i));
      return out + "]";
    }
    const CKL_CSSValue* v = KL_AsCSSPrimitive(value);
    char buffer[64];
    switch (v->GetPrimitiveType()) {
      case KL_CSSTYPE_KEYWORD: {
        const std::u16string k = KL_GetCSSKeywordByIndex(v->GetEnum())->name;
        return std::string(k.begin(), k.end());
      }
      case KL_CSSTYPE_RGB:
        snprintf(buffer, sizeof buffer, "#%08X", v->GetRGBColor());
        return buffer;
      case KL_CSSTYPE_STRING:
      case KL_CSSTYPE_URI: {
        const std::u16string s = v->GetString(nullptr);
        return (v->GetPrimitiveType() == KL_CSSTYPE_URI ? "url:" : "'") +
               std::string(s.begin(), s.end());
      }
      default:
        snprintf(buffer, sizeof buffer, "%g/%d", v->GetFloat(), v->GetPrimitiveType());
        return buffer;
    }
  }

  // "name=value" per entry, "!" marking important ones.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (KL_POSITION p = declaration_.GetStartPosition(); p;) {
      KL_INT32 id;
      const IKL_CSSValue* value;
      bool important;
      declaration_.GetNextProperty(p, &id, &value, &important);
      const std::u16string name = KL_GetCSSPropertyByIndex(id)->name;
      out.push_back(std::string(name.begin(), name.end()) + "=" + Describe(value) +
                    (important ? "!" : ""));
    }
    return out;
  }

  IKL_BlockAllocator* arena_ = nullptr;
  CKL_MapPtrToPtr strings_{10};
  KL_CSSDeclarationContext context_;
  CKL_CSSDeclaration declaration_;
};

using V = std::vector<std::string>;

TEST_F(CSSDeclarationTest, ValuesOfEveryForm) {
  struct Case {
    const char16_t* name;
    const char16_t* value;
    V entries;
  } cases[] = {
      {u"margin",
       u"1pt 2pt",
       {"margin-left=2/9", "margin-top=1/9", "margin-right=2/9", "margin-bottom=1/9"}},
      {u"padding",
       u"1 2 3",
       {"padding-left=2/1", "padding-top=1/1", "padding-right=2/1", "padding-bottom=3/1"}},
      {u"border-color",
       u"red #00f green black",
       {"border-left-color=#FF000000", "border-top-color=#FFFF0000", "border-right-color=#FF0000FF",
        "border-bottom-color=#FF008000"}},
      {u"color", u"red !important", {"color=#FFFF0000!"}},
      {u"color", u"blue!IMPORTANT", {"color=#FF0000FF!"}},
      {u"text-indent", u"2em", {"text-indent=2/3"}},
      {u"width", u"auto", {"width=auto"}},
      {u"font-family",
       u"Times New Roman, 'Courier New'",
       {"font-family=['Times,'New,'Roman,'Courier New]"}},
      {u"text-decoration", u"underline line-through", {"text-decoration=[underline,line-through]"}},
      {u"src", u"url(\"f.ttf\")", {"src=url:f.ttf"}},
      {u"font",
       u"bold 12pt/14pt Arial, \"Times New Roman\"",
       {"font-style=normal", "font-variant=normal", "font-weight=bold", "font-size=12/9",
        "line-height=14/9", "font-family=['Arial,'Times New Roman]"}},
      {u"font",
       u"700 12pt Arial",
       {"font-style=normal", "font-variant=normal", "font-weight=700/1", "font-size=12/9",
        "line-height=normal", "font-family=['Arial]"}},
      {u"font",
       u"italic small-caps normal large",
       {"font-style=italic", "font-variant=small-caps", "font-weight=normal", "font-size=large",
        "line-height=normal"}},
      {u"border",
       u"solid 2pt red",
       {"border-left-style=solid", "border-left-width=2/9", "border-left-color=#FFFF0000",
        "border-top-style=solid", "border-top-width=2/9", "border-top-color=#FFFF0000",
        "border-right-style=solid", "border-right-width=2/9", "border-right-color=#FFFF0000",
        "border-bottom-style=solid", "border-bottom-width=2/9", "border-bottom-color=#FFFF0000"}},
      {u"border-top",
       u"thick",
       {"border-top-style=none", "border-top-width=thick", "border-top-color=#00000000"}},
      {u"list-style",
       u"square inside",
       {"list-style-position=inside", "list-style-image=none", "list-style-type=square"}},
      {u"background",
       u"#fff url(a.png) no-repeat center top fixed",
       {"background-color=#FFFFFFFF", "background-image=url:a.png", "background-repeat=no-repeat",
        "background-position=[center,top]", "background-attachment=fixed"}},
      {u"background",
       u"top red",
       {"background-color=#00000000", "background-image=none", "background-repeat=repeat",
        "background-position=[0/1,0/1]", "background-attachment=scroll"}},
  };
  for (const Case& c : cases) {
    declaration_ = CKL_CSSDeclaration();
    SCOPED_TRACE(std::u16string(c.value).size());
    EXPECT_TRUE(Add(c.name, c.value));
    EXPECT_EQ(Entries(), c.entries);
  }
}

TEST_F(CSSDeclarationTest, RejectedValuesAddNothing) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"color", u"!important"},    {u"color", u"nocolour"}, {u"margin", u"1 2 3 4 5"},
      {u"width", u"wide"},          {u"padding", u"x y"},    {u"color", u""},
      {u"text-decoration", u"1pt"},
  };
  for (const auto& [name, value] : cases) {
    EXPECT_FALSE(Add(name, value));
    EXPECT_TRUE(Entries().empty());
  }
}

TEST_F(CSSDeclarationTest, SmallUnitlessNumbersShareTheZeroAndRepeatsStay) {
  ASSERT_TRUE(Add(u"width", u"0"));
  ASSERT_TRUE(Add(u"height", u"0.0001"));
  ASSERT_TRUE(Add(u"width", u"3px"));
  EXPECT_EQ(declaration_.GetProperty(KL_CSSPROP_WIDTH, nullptr), CKL_CSSValue::Zero());
  EXPECT_EQ(declaration_.GetProperty(KL_CSSPROP_HEIGHT, nullptr), CKL_CSSValue::Zero());
  EXPECT_EQ(Entries(), (V{"width=0/1", "height=0/1", "width=3/5"}));
  ASSERT_TRUE(Add(u"x-custom", u"raw value"));
  CKL_WideString name, value;
  KL_POSITION p = declaration_.GetStartCustom();
  declaration_.GetNextCustom(p, &name, &value);
  EXPECT_EQ(std::u16string(name), u"x-custom");
  EXPECT_EQ(std::u16string(value), u"raw value");
  EXPECT_EQ(p, nullptr);
}

TEST_F(CSSDeclarationTest, InternedStringsAreSharedOnlyWhenTheTextsAreEqual) {
  const char16_t* a = context_.InternString(u"Arial", 5);
  EXPECT_EQ(context_.InternString(u"Arial", 5), a);
  // "ARIAL" folds to the same hash but is a different text.
  const char16_t* b = context_.InternString(u"ARIAL", 5);
  EXPECT_NE(a, b);
  EXPECT_EQ(std::u16string(b), u"ARIAL");
}

}  // namespace
