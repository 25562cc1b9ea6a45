// Categories 35, 36, 37 and 51 through GetEntry on small files: name trees
// edited in trees of one leaf and of Kids (the names stay in order and every
// Limits covers its names), outline walks, destinations and the links of a
// page, with the holders the plug-in made as out parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hft/tests/hft_pdf_test_support.h"

namespace hft_navigation_test {

using hft_test::Bytes;
using hft_test::Doc;
using hft_test::Wide;

HFT_PDFObject Parse(const char* text) { return HFT_T(PDFObject, ParseFromString)(text); }
using hft_test::O;
using hft_test::Text;
// Category 51 has no GetDict: the holder's one pointer is the dictionary,
// as a plug-in reads it.
HFT_PDFDictionary LinkDict(HFT_PDFLink link) { return *reinterpret_cast<HFT_PDFDictionary*>(link); }
std::string U8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Every name of a tree in order with its value, and whether each node's
// Limits cover the names below it.
struct Walk {
  std::vector<std::string> names;
  bool limits_hold = true;
  bool names_beside_kids = false;
};
void WalkNode(HFT_PDFDictionary node, Walk& walk, std::string* low, std::string* high) {
  HFT_PDFArray names = HFT_T(PDFDictionary, GetArray)(node, "Names");
  HFT_PDFArray kids = HFT_T(PDFDictionary, GetArray)(node, "Kids");
  if (names && kids) walk.names_beside_kids = true;
  std::vector<std::string> mine;
  if (names) {
    for (int32_t i = 0; i + 1 < HFT_T(PDFArray, GetCount)(names); i += 2) {
      Bytes key;
      HFT_T(PDFArray, GetString)(names, i, &key.h);
      mine.push_back(key.str());
      walk.names.push_back(key.str() + "=" + Text(HFT_T(PDFArray, GetDirectElement)(names, i + 1)));
    }
  } else if (kids) {
    for (int32_t i = 0; i < HFT_T(PDFArray, GetCount)(kids); ++i) {
      std::string kid_low, kid_high;
      WalkNode(HFT_T(PDFArray, GetDict)(kids, i), walk, &kid_low, &kid_high);
      if (!kid_low.empty()) mine.push_back(kid_low), mine.push_back(kid_high);
    }
  }
  if (mine.empty()) return;
  std::string first = mine.front(), last = mine.front();
  for (const std::string& name : mine) first = std::min(first, name), last = std::max(last, name);
  if (HFT_PDFArray limits = HFT_T(PDFDictionary, GetArray)(node, "Limits")) {
    Bytes a, b;
    HFT_T(PDFArray, GetString)(limits, 0, &a.h);
    HFT_T(PDFArray, GetString)(limits, 1, &b.h);
    if (a.str() > first || b.str() < last) walk.limits_hold = false;
  }
  *low = first;
  *high = last;
}
Walk WalkTree(HFT_PDFDictionary root) {
  Walk walk;
  std::string low, high;
  if (root) WalkNode(root, walk, &low, &high);
  return walk;
}
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += name + " ";
  return out;
}

// A Dests tree of two levels: a root whose Kids are an inner node over
// leaves [b d] and [f h], and a leaf [m p].
const std::vector<std::string> kTwoLevels = {
    "<< /Type /Catalog /Names << /Dests 2 0 R >> >>",
    "<< /Kids [3 0 R 6 0 R] >>",
    "<< /Kids [4 0 R 5 0 R] /Limits [(b) (h)] >>",
    "<< /Limits [(b) (d)] /Names [(b) 1 (d) 2] >>",
    "<< /Limits [(f) (h)] /Names [(f) 3 (h) 4] >>",
    "<< /Limits [(m) (p)] /Names [(m) 5 (p) 6] >>",
};

TEST(HFTNameTree, SetValueKeepsOrderAndLimitsInATreeWithKids) {
  struct Case {
    const char16_t* name;
    int32_t index;     // what 35/6 answers
    const char* tree;  // every name=value afterwards
  } cases[] = {
      // Before every leaf: the first leaf, its Limits and its parent's widened.
      {u"a", 0, "a=9 b=1 d=2 f=3 h=4 m=5 p=6 "},
      // Inside a leaf's Limits.
      {u"c", 1, "b=1 c=9 d=2 f=3 h=4 m=5 p=6 "},
      // Between two leaves: the leaf whose Limits end below the name.
      {u"e", 2, "b=1 d=2 e=9 f=3 h=4 m=5 p=6 "},
      {u"k", 4, "b=1 d=2 f=3 h=4 k=9 m=5 p=6 "},
      // After every leaf.
      {u"z", 6, "b=1 d=2 f=3 h=4 m=5 p=6 z=9 "},
      // An existing name: its value replaced, no pair added.
      {u"f", 2, "b=1 d=2 f=9 h=4 m=5 p=6 "},
  };
  for (const Case& c : cases) {
    Doc doc(kTwoLevels);
    ASSERT_TRUE(doc.get());
    HFT_PDFNameTree tree = HFT_T(PDFNameTree, NewFromDocument)(doc.get(), "Dests");
    EXPECT_EQ(HFT_T(PDFNameTree, GetRoot)(tree), doc.Dict(2));
    // The tree handle is not used: the category names the tree.
    EXPECT_EQ(HFT_T(PDFNameTree, SetValue)(nullptr, doc.get(), "Dests", c.name,
                                           HFT_T(PDFNumber, NewInteger)(9)),
              c.index)
        << U8(c.name);
    const Walk walk = WalkTree(HFT_T(PDFNameTree, GetRoot)(tree));
    EXPECT_EQ(Joined(walk.names), c.tree) << U8(c.name);
    EXPECT_TRUE(walk.limits_hold) << U8(c.name);
    EXPECT_FALSE(walk.names_beside_kids) << U8(c.name);
    EXPECT_EQ(HFT_T(PDFNameTree, GetIndex)(tree, c.name), c.index) << U8(c.name);
    HFT_T(PDFNameTree, Destroy)(tree);
  }
}

TEST(HFTNameTree, LookupsRemovalAndTheMissingTree) {
  Doc doc(kTwoLevels);
  HFT_PDFNameTree tree = HFT_T(PDFNameTree, NewFromDocument)(doc.get(), "Dests");
  EXPECT_EQ(HFT_T(PDFNameTree, GetCount)(tree), 6);
  Wide name(u"untouched");
  EXPECT_EQ(Text(HFT_T(PDFNameTree, LookupValueByIndex)(tree, 3, &name.h)), "4");
  EXPECT_EQ(name.str(), u"h");
  Wide kept(u"kept");
  EXPECT_EQ(HFT_T(PDFNameTree, LookupValueByIndex)(tree, 6, &kept.h), nullptr);
  EXPECT_EQ(kept.str(), u"kept");
  EXPECT_EQ(Text(HFT_T(PDFNameTree, LookupValue)(tree, u"m")), "5");
  EXPECT_EQ(HFT_T(PDFNameTree, LookupValue)(tree, u"c"), nullptr);
  EXPECT_EQ(HFT_T(PDFNameTree, GetIndex)(tree, u"p"), 5);
  EXPECT_EQ(HFT_T(PDFNameTree, GetIndex)(tree, u"q"), -1);
  // An empty name removes by index: 0 is the first leaf entry.
  EXPECT_TRUE(HFT_T(PDFNameTree, Remove)(tree, 0, u""));
  EXPECT_EQ(HFT_T(PDFNameTree, GetIndex)(tree, u"b"), -1);
  EXPECT_TRUE(HFT_T(PDFNameTree, Remove)(tree, 99, u"m"));
  EXPECT_FALSE(HFT_T(PDFNameTree, Remove)(tree, 0, u"m"));
  EXPECT_FALSE(HFT_T(PDFNameTree, Remove)(tree, 9, nullptr));
  EXPECT_EQ(Joined(WalkTree(HFT_T(PDFNameTree, GetRoot)(tree)).names), "d=2 f=3 h=4 p=6 ");
  HFT_T(PDFNameTree, Destroy)(tree);

  // A category the document lacks: a holder of null that counts nothing.
  HFT_PDFNameTree none = HFT_T(PDFNameTree, NewFromDocument)(doc.get(), "EmbeddedFiles");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(HFT_T(PDFNameTree, GetRoot)(none), nullptr);
  EXPECT_EQ(HFT_T(PDFNameTree, GetCount)(none), 0);
  EXPECT_EQ(HFT_T(PDFNameTree, GetIndex)(none, u"a"), -1);
  HFT_T(PDFNameTree, Destroy)(none);
  EXPECT_EQ(HFT_T(PDFNameTree, SetValue)(nullptr, doc.get(), "Dests", u"x", nullptr), -1);
}

TEST(HFTNameTree, SetValueMakesNamesAndTheCategory) {
  Doc doc({"<< /Type /Catalog >>"});
  EXPECT_EQ(HFT_T(PDFNameTree, SetValue)(nullptr, doc.get(), "JavaScript", u"m",
                                         Parse("<< /S /JavaScript /JS (m) >>")),
            0);
  // A new smallest name goes to the front of the leaf.
  EXPECT_EQ(HFT_T(PDFNameTree, SetValue)(nullptr, doc.get(), "JavaScript", u"a",
                                         Parse("<< /S /JavaScript /JS (a) >>")),
            0);
  HFT_PDFDictionary names =
      HFT_T(PDFDictionary, GetDict)(HFT_T(PDFDocument, GetRoot)(doc.get()), "Names");
  ASSERT_TRUE(names);
  EXPECT_EQ(HFT_T(PDFObject, GetObjNum)(O(names)), 0u);
  HFT_PDFDictionary category = HFT_T(PDFDictionary, GetDict)(names, "JavaScript");
  ASSERT_TRUE(category);
  EXPECT_NE(HFT_T(PDFObject, GetObjNum)(O(category)), 0u);
  HFT_PDFNameTree tree = HFT_T(PDFNameTree, New)(category);
  Wide name;
  HFT_T(PDFNameTree, LookupValueByIndex)(tree, 0, &name.h);
  EXPECT_EQ(name.str(), u"a");
  HFT_T(PDFNameTree, Destroy)(tree);
}

TEST(HFTNameTree, NamedDestinationsThroughTheTreeAndTheOldDictionary) {
  Doc doc({"<< /Type /Catalog /Names << /Dests 2 0 R >> /Dests << /old [4 0 R /Fit] >> >>",
           "<< /Names [(intro) << /D [4 0 R /XYZ 0 700 0] >> (plain) [4 0 R /FitH 500]] >>",
           "<< >>", "<< /Type /Page >>"});
  HFT_PDFNameTree tree = HFT_T(PDFNameTree, NewFromDocument)(doc.get(), "Dests");
  EXPECT_EQ(
      HFT_T(PDFArray, GetCount)(HFT_T(PDFNameTree, LookupNamedDest)(tree, doc.get(), "intro")), 5);
  EXPECT_EQ(
      HFT_T(PDFArray, GetCount)(HFT_T(PDFNameTree, LookupNamedDest)(tree, doc.get(), "plain")), 3);
  EXPECT_EQ(HFT_T(PDFArray, GetCount)(HFT_T(PDFNameTree, LookupNamedDest)(tree, doc.get(), "old")),
            2);
  EXPECT_EQ(HFT_T(PDFNameTree, LookupNamedDest)(tree, doc.get(), "none"), nullptr);
  HFT_T(PDFNameTree, Destroy)(tree);
}

TEST(HFTBookmark, WalkColoursStylesAndTheSelfReferringNext) {
  Doc doc({"<< /Type /Catalog /Outlines 2 0 R /Names << /Dests 7 0 R >> >>",
           "<< /First 3 0 R /Last 4 0 R >>",
           "<< /Title (One\tTwo) /C [1 0.5 0] /F 3 /Dest [6 0 R /Fit] /Next 4 0 R /First 5 0 R >>",
           "<< /Title (Last) /Dest (named) /Next 4 0 R /A << /S /URI /URI (http://a) >> >>",
           "<< /Title (Child) >>", "<< /Type /Page >>", "<< /Names [(named) [6 0 R /FitH 10]] >>"});
  HFT_PDFBookmark item = HFT_T(PDFBookmark, New)(nullptr);
  HFT_PDFBookmark next = HFT_T(PDFBookmark, New)(nullptr);
  EXPECT_FALSE(HFT_T(PDFBookmark, IsValid)(item));
  ASSERT_TRUE(HFT_T(PDFBookmark, GetFirstChild)(doc.get(), nullptr, &item));
  EXPECT_TRUE(HFT_T(PDFBookmark, IsValid)(item));
  EXPECT_EQ(HFT_T(PDFBookmark, GetDict)(item), doc.Dict(3));
  Wide title;
  HFT_T(PDFBookmark, GetTitle)(item, &title.h);
  EXPECT_EQ(title.str(), u"One Two");
  EXPECT_EQ(HFT_T(PDFBookmark, GetColorRef)(item), 0x000080FFu);
  EXPECT_EQ(HFT_T(PDFBookmark, GetFontStyle)(item), 3);
  HFT_PDFDest dest = HFT_T(PDFDest, New)(nullptr);
  HFT_T(PDFBookmark, GetDest)(item, doc.get(), &dest);
  EXPECT_EQ(HFT_T(PDFDest, GetZoomMode)(dest), 2);
  HFT_PDFBookmark child = HFT_T(PDFBookmark, New)(nullptr);
  EXPECT_TRUE(HFT_T(PDFBookmark, GetFirstChild)(doc.get(), item, &child));
  EXPECT_EQ(HFT_T(PDFBookmark, GetDict)(child), doc.Dict(5));
  // The child has no child: the handle stays as it was.
  EXPECT_FALSE(HFT_T(PDFBookmark, GetFirstChild)(doc.get(), child, &next));
  EXPECT_EQ(HFT_T(PDFBookmark, GetDict)(next), nullptr);

  ASSERT_TRUE(HFT_T(PDFBookmark, GetNextSibling)(doc.get(), item, &next));
  EXPECT_EQ(HFT_T(PDFBookmark, GetDict)(next), doc.Dict(4));
  HFT_T(PDFBookmark, GetDest)(next, doc.get(), &dest);
  EXPECT_EQ(HFT_T(PDFDest, GetZoomMode)(dest), 3);
  HFT_PDFAction action = HFT_T(PDFAction, New)(nullptr);
  HFT_T(PDFBookmark, GetAction)(next, &action);
  EXPECT_EQ(HFT_T(PDFAction, GetType)(action), 6);
  HFT_T(PDFBookmark, GetAction)(item, &action);
  EXPECT_EQ(HFT_T(PDFAction, GetDict)(action), nullptr);
  // Next refers to the item itself: the walk ends, the handle untouched.
  EXPECT_FALSE(HFT_T(PDFBookmark, GetNextSibling)(doc.get(), next, &item));
  EXPECT_EQ(HFT_T(PDFBookmark, GetDict)(item), doc.Dict(3));
  for (HFT_PDFBookmark b : {item, next, child}) HFT_T(PDFBookmark, Destroy)(b);
  HFT_T(PDFDest, Destroy)(dest);
  HFT_T(PDFAction, Destroy)(action);

  Doc bare({"<< /Type /Catalog >>"});
  HFT_PDFBookmark first = HFT_T(PDFBookmark, New)(doc.Dict(5));
  EXPECT_FALSE(HFT_T(PDFBookmark, GetFirstChild)(bare.get(), nullptr, &first));
  EXPECT_EQ(HFT_T(PDFBookmark, GetDict)(first), doc.Dict(5));
  HFT_T(PDFBookmark, Destroy)(first);
}

TEST(HFTDest, ModesParamsPagesAndNames) {
  Doc doc({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
           "<< /Type /Page /Parent 2 0 R >>", "<< /Type /Page /Parent 2 0 R >>"});
  struct Case {
    const char* dest;
    int32_t mode;
    float param0;
    uint32_t objnum;
    int32_t page;
  } cases[] = {
      {"[4 0 R /FitBH 700]", 7, 700, 4, 1},
      {"[3 0 R /XYZ 10 20 1.5]", 1, 10, 3, 0},
      {"[1 /FitR 1 2 3 4]", 5, 1, 1, 1},
      {"[3 0 R /Zoom 5]", 0, 5, 3, 0},
      {"/Chapter", 0, 0, 0, 0},
      {"(Chapter)", 0, 0, 0, 0},
      {"[]", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    HFT_PDFObject object = Parse(c.dest);
    ASSERT_TRUE(object) << c.dest;
    // References in a parsed object resolve through no table: bind them.
    HFT_PDFArray array = HFT_T(PDFObject, GetArray)(object);
    if (array && HFT_T(PDFArray, GetCount)(array) > 0 &&
        HFT_T(PDFObject, GetType)(HFT_T(PDFArray, GetElement)(array, 0)) == 9) {
      const uint32_t objnum = HFT_T(PDFReference, GetObjNum)(HFT_T(PDFArray, GetElement)(array, 0));
      HFT_T(PDFArray, SetAt)(array, 0, HFT_T(PDFReference, New)(doc.get(), objnum));
    }
    HFT_PDFDest dest = HFT_T(PDFDest, New)(object);
    EXPECT_EQ(HFT_T(PDFDest, GetZoomMode)(dest), c.mode) << c.dest;
    EXPECT_EQ(HFT_T(PDFDest, GetParam)(dest, 0), c.param0) << c.dest;
    EXPECT_EQ(HFT_T(PDFDest, GetPageObjNum)(&dest), c.objnum) << c.dest;
    EXPECT_EQ(HFT_T(PDFDest, GetPageIndex)(doc.get(), dest), c.page) << c.dest;
    Bytes name;
    HFT_T(PDFDest, GetName)(dest, &name.h);
    if (!array) {
      EXPECT_EQ(name.str(), "Chapter") << c.dest;
    }
    HFT_PDFDest copy = HFT_T(PDFDest, New)(nullptr);
    HFT_T(PDFDest, Copy)(dest, copy);
    EXPECT_EQ(HFT_T(PDFDest, GetZoomMode)(copy), c.mode) << c.dest;
    HFT_T(PDFDest, Destroy)(copy);
    HFT_T(PDFDest, Destroy)(dest);
    HFT_T(PDFObject, Release)(object);
  }
  HFT_PDFDest empty = HFT_T(PDFDest, New)(nullptr);
  Bytes name(std::string("old"));
  HFT_T(PDFDest, GetName)(empty, &name.h);
  EXPECT_EQ(name.str(), "");
  EXPECT_EQ(HFT_T(PDFDest, GetPageObjNum)(&empty), 0u);
  EXPECT_EQ(HFT_T(PDFDest, GetPageObjNum)(nullptr), 0u);
  HFT_T(PDFDest, Destroy)(empty);
}

TEST(HFTLink, LinksOfAPageByIndexAndByPoint) {
  Doc doc({"<< /Type /Catalog /Pages 2 0 R /Names << /Dests 8 0 R >> >>",
           "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>",
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 5 0 R 6 0 R] >>",
           "<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] /Dest (there) >>",
           "<< /Type /Annot /Subtype /Text /Rect [0 0 200 200] >>",
           "<< /Type /Annot /Subtype /Link /Rect [40 20 90 60] /A << /S /Named /N /NextPage >> >>",
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
           "<< /Names [(there) [7 0 R /Fit]] >>"});
  HFT_PDFPage page = HFT_T(PDFPage, New)();
  HFT_T(PDFPage, Load)(page, doc.get(), doc.Dict(3), 0);
  EXPECT_EQ(HFT_T(PDFLink, CountLinks)(doc.get(), page), 2);
  HFT_PDFLink link = HFT_T(PDFLink, New)(nullptr);
  HFT_T(PDFLink, GetLink)(doc.get(), page, 1, &link);
  EXPECT_EQ(LinkDict(link), doc.Dict(6));
  const HFT_FloatRect rect = HFT_T(PDFLink, GetRect)(link);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.bottom, 20);
  EXPECT_EQ(rect.right, 90);
  EXPECT_EQ(rect.top, 60);
  HFT_PDFAction action = HFT_T(PDFAction, New)(nullptr);
  HFT_T(PDFLink, GetAction)(link, &action);
  EXPECT_EQ(HFT_T(PDFAction, GetType)(action), 10);
  // The count as index writes null.
  HFT_T(PDFLink, GetLink)(doc.get(), page, 2, &link);
  EXPECT_EQ(LinkDict(link), nullptr);
  // A point on the border of the first link, and one inside both: the
  // first in Annots order.
  for (float x : {10.0f, 50.0f, 45.0f}) {
    HFT_T(PDFLink, GetLinkAtPoint)(doc.get(), page, x, 30.0f, &link);
    EXPECT_EQ(LinkDict(link), doc.Dict(4)) << x;
  }
  HFT_T(PDFLink, GetLinkAtPoint)(doc.get(), page, 100, 100, &link);
  EXPECT_EQ(LinkDict(link), nullptr);
  HFT_T(PDFLink, GetLinkAtPoint)(doc.get(), page, 60, 50, &link);
  EXPECT_EQ(LinkDict(link), doc.Dict(6));
  HFT_PDFLink first = HFT_T(PDFLink, New)(doc.Dict(4));
  HFT_PDFDest dest = HFT_T(PDFDest, New)(nullptr);
  HFT_T(PDFLink, GetDest)(first, doc.get(), &dest);
  EXPECT_EQ(HFT_T(PDFDest, GetPageIndex)(doc.get(), dest), 1);
  HFT_T(PDFLink, GetDest)(link, doc.get(), &dest);
  EXPECT_EQ(HFT_T(PDFDest, GetPageIndex)(doc.get(), dest), 0);

  HFT_PDFPage bare = HFT_T(PDFPage, New)();
  HFT_T(PDFPage, Load)(bare, doc.get(), doc.Dict(7), 0);
  EXPECT_EQ(HFT_T(PDFLink, CountLinks)(doc.get(), bare), 0);
  HFT_T(PDFLink, GetLink)(doc.get(), bare, 0, &first);
  EXPECT_EQ(LinkDict(first), nullptr);
  EXPECT_EQ(HFT_T(PDFLink, CountLinks)(doc.get(), nullptr), 0);
  for (HFT_PDFLink l : {link, first}) HFT_T(PDFLink, Destroy)(l);
  HFT_T(PDFAction, Destroy)(action);
  HFT_T(PDFDest, Destroy)(dest);
  HFT_T(PDFPage, Destroy)(page);
  HFT_T(PDFPage, Destroy)(bare);
}

// Null handles and holders of null: zero answers, nothing written, no
// crash.
TEST(HFTNavigationEmpty, HoldersOfNothingAnswerZero) {
  Doc doc({"<< /Type /Catalog >>"});
  for (HFT_PDFNameTree tree :
       {static_cast<HFT_PDFNameTree>(nullptr), HFT_T(PDFNameTree, New)(nullptr)}) {
    Wide name(u"kept");
    EXPECT_EQ(HFT_T(PDFNameTree, LookupValueByIndex)(tree, 0, &name.h), nullptr);
    EXPECT_EQ(HFT_T(PDFNameTree, LookupValueByIndex)(tree, -1, nullptr), nullptr);
    EXPECT_EQ(name.str(), u"kept");
    EXPECT_EQ(HFT_T(PDFNameTree, LookupValue)(tree, nullptr), nullptr);
    EXPECT_EQ(HFT_T(PDFNameTree, LookupNamedDest)(tree, nullptr, nullptr), nullptr);
    EXPECT_EQ(HFT_T(PDFNameTree, GetIndex)(tree, u"a"), -1);
    EXPECT_FALSE(HFT_T(PDFNameTree, Remove)(tree, 0, nullptr));
    EXPECT_EQ(HFT_T(PDFNameTree, GetCount)(tree), 0);
    EXPECT_EQ(HFT_T(PDFNameTree, GetRoot)(tree), nullptr);
    HFT_T(PDFNameTree, Destroy)(tree);
  }
  EXPECT_EQ(HFT_T(PDFNameTree, SetValue)(nullptr, nullptr, "Dests", u"a",
                                         HFT_T(PDFNumber, NewInteger)(1)),
            -1);
  for (HFT_PDFBookmark item :
       {static_cast<HFT_PDFBookmark>(nullptr), HFT_T(PDFBookmark, New)(nullptr)}) {
    EXPECT_FALSE(HFT_T(PDFBookmark, IsValid)(item));
    EXPECT_EQ(HFT_T(PDFBookmark, GetColorRef)(item), 0u);
    EXPECT_EQ(HFT_T(PDFBookmark, GetFontStyle)(item), 0);
    Wide title(u"kept");
    HFT_T(PDFBookmark, GetTitle)(item, &title.h);
    EXPECT_EQ(title.str(), u"");
    HFT_T(PDFBookmark, GetDest)(item, doc.get(), nullptr);
    HFT_T(PDFBookmark, GetAction)(item, nullptr);
    EXPECT_FALSE(HFT_T(PDFBookmark, GetNextSibling)(doc.get(), item, nullptr));
    EXPECT_FALSE(HFT_T(PDFBookmark, GetFirstChild)(nullptr, item, nullptr));
    HFT_T(PDFBookmark, Destroy)(item);
  }
  for (HFT_PDFDest dest : {static_cast<HFT_PDFDest>(nullptr), HFT_T(PDFDest, New)(nullptr)}) {
    EXPECT_EQ(HFT_T(PDFDest, GetPageIndex)(doc.get(), dest), 0);
    EXPECT_EQ(HFT_T(PDFDest, GetZoomMode)(dest), 0);
    EXPECT_EQ(HFT_T(PDFDest, GetParam)(dest, -5), 0.0f);
    HFT_T(PDFDest, Copy)(dest, nullptr);
    HFT_T(PDFDest, Destroy)(dest);
  }
  HFT_PDFLink link = HFT_T(PDFLink, New)(nullptr);
  const HFT_FloatRect rect = HFT_T(PDFLink, GetRect)(link);
  EXPECT_EQ(rect.left + rect.bottom + rect.right + rect.top, 0.0f);
  HFT_T(PDFLink, GetDest)(link, doc.get(), nullptr);
  HFT_T(PDFLink, GetAction)(nullptr, nullptr);
  HFT_T(PDFLink, GetLinkAtPoint)(doc.get(), nullptr, 0, 0, &link);
  HFT_T(PDFLink, GetLink)(nullptr, nullptr, -1, nullptr);
  EXPECT_EQ(LinkDict(link), nullptr);
  HFT_T(PDFLink, Destroy)(link);
}

}  // namespace hft_navigation_test
