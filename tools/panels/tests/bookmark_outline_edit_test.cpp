// The outline surgery of the bookmark panel on files made by pikepdf: each
// edit is written into the document, saved with the file writer, checked
// by qpdf and read back with pikepdf. Only the direct parents' Count
// change; damaged outlines make an edit refuse, never hang.
#include "tools/panels/bookmarks/reader_outlineedit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_bookmark.h"
#include "pdf/interactive/cpdf_outlinewalker.h"

namespace bookmark_outline_edit_test {
namespace {

const std::string kTool = std::string(PAGORY_TEST_DATA) + "/outline_tool.py";

CPDF_Dictionary* Find(CPDF_Document* document, const char* title) {
  for (CPDF_Dictionary* item : CPDF_OutlineWalker(document).ListAll()) {
    CKL_ByteString text = CPDF_Bookmark(item).GetTitle().UTF8Encode();
    if (std::string(static_cast<const char*>(text)) == title) return item;
  }
  return nullptr;
}

// Every item's title, Count and links, in walking order.
std::string Shape(CPDF_Document* document) {
  std::string out;
  for (CPDF_Dictionary* item : CPDF_OutlineWalker(document).ListAll()) {
    CKL_ByteString text = CPDF_Bookmark(item).GetTitle().UTF8Encode();
    out += static_cast<const char*>(text);
    out += ":" + std::to_string(item->GetInteger("Count"));
    for (const char* key : {"Parent", "Prev", "Next", "First", "Last"})
      out += item->GetDict(key) ? key : "";
    out += ' ';
  }
  return out;
}

struct EditCase {
  const char* name;
  const char* spec;
  // Answers whether the edit did its work.
  std::function<bool(CPDF_Document*)> edit;
  const char* expected;
};

class OutlineEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    // Asked once per program: starting Python with pikepdf costs a tenth of
    // a second of CPU time.
    static const bool have_pikepdf = [] {
      int status = 0;
      pdftest::Shell(PAGORY_PYTHON " -c 'import pikepdf'", &status);
      return status == 0;
    }();
    if (!have_pikepdf) GTEST_SKIP() << "pikepdf is missing";
  }
  // Every case's file made, edited, saved and read back; Python starts
  // once to make all the inputs and once to read all the outlines.
  template <size_t N>
  void Run(const EditCase (&cases)[N]) {
    std::string made;
    for (size_t i = 0; i < N; ++i)
      made += " " + pdftest::Quote(In(i)) + " " + pdftest::Quote(cases[i].spec);
    int status = 0;
    pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(kTool) + " makes" + made, &status);
    ASSERT_EQ(status, 0);
    std::string saved;
    for (size_t i = 0; i < N; ++i) {
      SCOPED_TRACE(cases[i].name);
      std::unique_ptr<CPDF_Parser> parser = pdftest::Open(In(i));
      ASSERT_TRUE(parser);
      EXPECT_TRUE(cases[i].edit(parser->GetDocument()));
      ASSERT_TRUE(pdftest::Save(parser->GetDocument(), Out(i)));
      EXPECT_TRUE(pdftest::QpdfCheck(Out(i)));
      saved += " " + pdftest::Quote(Out(i));
    }
    std::istringstream shown(
        pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(kTool) + " show" + saved));
    for (size_t i = 0; i < N; ++i) {
      std::string line;
      std::getline(shown, line);
      EXPECT_EQ(line, cases[i].expected) << cases[i].name;
    }
    EXPECT_TRUE(shown.peek() == EOF) << "more outlines than files";
  }
  std::string In(size_t i) { return dir_.Path("in" + std::to_string(i) + ".pdf"); }
  std::string Out(size_t i) { return dir_.Path("out" + std::to_string(i) + ".pdf"); }
  pdftest::TempDir dir_;
};

TEST_F(OutlineEdit, MovesChangeOnlyTheOldAndTheNewParentsCount) {
  const EditCase cases[] = {
      {"the only child leaves its parent without First, Last and Count",
       "[('A',1,[('a1',None,[])]),('B',None,[])]",
       [](CPDF_Document* d) {
         return Reader_MoveOutlineItem(d, Find(d, "a1"), Find(d, "B"), nullptr);
       },
       "A:-{} B:1{a1:-{}} | -"},
      {"a closed item with 3 hidden descendants out of Count 5 leaves 4",
       "[('P',5,[('c',-3,[('c1',None,[]),('c2',None,[]),('c3',None,[])]),('d',None,[])]),"
       "('Q',None,[])]",
       [](CPDF_Document* d) {
         return Reader_MoveOutlineItem(d, Find(d, "c"), Find(d, "Q"), nullptr);
       },
       "P:4{d:-{}} Q:1{c:-3{c1:-{} c2:-{} c3:-{}}} | -"},
      {"an open item with Count 3 out of Count 5 leaves 1, the ancestors keep theirs",
       "[('R',6,[('P',5,[('o',3,[('o1',None,[]),('o2',None,[]),('o3',None,[])]),"
       "('d',None,[])])]),('Q',2,[('q1',None,[])])]",
       [](CPDF_Document* d) {
         return Reader_MoveOutlineItem(d, Find(d, "o"), Find(d, "Q"), Find(d, "q1"));
       },
       "R:6{P:1{d:-{}}} Q:6{q1:-{} o:3{o1:-{} o2:-{} o3:-{}}} | -"},
      {"Count 2 under a childless item gives 3",
       "[('t',2,[('t1',None,[]),('t2',None,[])]),('u',None,[])]",
       [](CPDF_Document* d) {
         return Reader_MoveOutlineItem(d, Find(d, "t"), Find(d, "u"), nullptr);
       },
       "u:3{t:2{t1:-{} t2:-{}}} | -"},
      {"to the first place of the outline", "[('a',None,[]),('b',1,[('b1',None,[])])]",
       [](CPDF_Document* d) { return Reader_MoveOutlineItem(d, Find(d, "b1"), nullptr, nullptr); },
       "b1:-{} a:-{} b:-{} | 1"},
  };
  Run(cases);
}

TEST_F(OutlineEdit, AddingAndRemovingFollowTheCountRules) {
  const auto add_under = [](const char* parent) {
    return [parent](CPDF_Document* d) {
      CPDF_Dictionary* p = parent ? Find(d, parent) : nullptr;
      CPDF_Dictionary* last = p ? p->GetDict("Last") : nullptr;
      return Reader_LinkOutlineItem(d, Reader_MakeOutlineItem(d, u"new"), p, last, nullptr);
    };
  };
  const EditCase cases[] = {
      {"under an item without Count gives -1", "[('A',None,[('a1',None,[])])]", add_under("A"),
       "A:-1{a1:-{} new:-{}} | -"},
      {"under an item with Count 3 gives 4",
       "[('A',3,[('a1',None,[]),('a2',None,[]),('a3',None,[])])]", add_under("A"),
       "A:4{a1:-{} a2:-{} a3:-{} new:-{}} | -"},
      {"under a root without Count gives 1", "[]", add_under(nullptr), "new:-{} | 1"},
      {"deleting the only child", "[('A',1,[('a1',None,[])])]",
       [](CPDF_Document* d) {
         return Reader_UnlinkOutlineItem(d, Find(d, "a1"), Find(d, "A"), nullptr, nullptr);
       },
       "A:-{} | -"},
      {"deleting one of three under Count 5 whose Count is 2 leaves 2",
       "[('A',5,[('a1',None,[]),('a2',2,[('x',None,[]),('y',None,[])]),('a3',None,[])])]",
       [](CPDF_Document* d) {
         return Reader_UnlinkOutlineItem(d, Find(d, "a2"), Find(d, "A"), Find(d, "a1"),
                                         Find(d, "a3"));
       },
       "A:2{a1:-{} a3:-{}} | -"},
      // The undo of a delete links the item back: the Count it took away
      // with its open subtree comes back with it.
      {"an open item deleted and linked back restores the parent's 5",
       "[('A',5,[('a1',None,[]),('a2',2,[('x',None,[]),('y',None,[])]),('a3',None,[])])]",
       [](CPDF_Document* d) {
         CPDF_Dictionary *a = Find(d, "A"), *a1 = Find(d, "a1"), *a2 = Find(d, "a2"),
                         *a3 = Find(d, "a3");
         return Reader_UnlinkOutlineItem(d, a2, a, a1, a3) &&
                Reader_LinkOutlineItem(d, a2, a, a1, a3);
       },
       "A:5{a1:-{} a2:2{x:-{} y:-{}} a3:-{}} | -"},
      {"the same under a closed parent restores its -5",
       "[('A',-5,[('a1',None,[]),('a2',2,[('x',None,[]),('y',None,[])]),('a3',None,[])])]",
       [](CPDF_Document* d) {
         CPDF_Dictionary *a = Find(d, "A"), *a1 = Find(d, "a1"), *a2 = Find(d, "a2"),
                         *a3 = Find(d, "a3");
         return Reader_UnlinkOutlineItem(d, a2, a, a1, a3) &&
                Reader_LinkOutlineItem(d, a2, a, a1, a3);
       },
       "A:-5{a1:-{} a2:2{x:-{} y:-{}} a3:-{}} | -"},
      {"a closed item linked back under the root adds itself only",
       "[('a',None,[]),('b',-2,[('x',None,[]),('y',None,[])])]",
       [](CPDF_Document* d) {
         CPDF_Dictionary *a = Find(d, "a"), *b = Find(d, "b");
         return Reader_UnlinkOutlineItem(d, b, nullptr, a, nullptr) &&
                Reader_LinkOutlineItem(d, b, nullptr, a, nullptr);
       },
       "a:-{} b:-2{x:-{} y:-{}} | 2"},
  };
  Run(cases);
}

// A file may store any Count; one more or one fewer at the end of the
// 32-bit range stays there, where it used to wrap to the other sign (an
// open parent shown closed, and the reverse).
TEST_F(OutlineEdit, CountsAtTheEndsOfTheRangeStayThereInsteadOfWrapping) {
  const auto add_under = [](const char* parent) {
    return [parent](CPDF_Document* d) {
      CPDF_Dictionary* p = Find(d, parent);
      return Reader_LinkOutlineItem(d, Reader_MakeOutlineItem(d, u"new"), p, p->GetDict("Last"),
                                    nullptr);
    };
  };
  const EditCase cases[] = {
      {"adding under the largest Count", "[('A',2147483647,[('a1',None,[])])]", add_under("A"),
       "A:2147483647{a1:-{} new:-{}} | -"},
      {"adding under a Count of 2^31, read as the largest", "[('A',2147483648,[('a1',None,[])])]",
       add_under("A"), "A:2147483647{a1:-{} new:-{}} | -"},
      {"adding under the smallest Count", "[('A',-2147483648,[('a1',None,[])])]", add_under("A"),
       "A:-2147483648{a1:-{} new:-{}} | -"},
      {"an open item of the largest Count moved under an open parent",
       "[('P',5,[('x',None,[])]),('t',2147483647,[('t1',None,[])])]",
       [](CPDF_Document* d) {
         return Reader_MoveOutlineItem(d, Find(d, "t"), Find(d, "P"), Find(d, "x"));
       },
       "P:2147483647{x:-{} t:2147483647{t1:-{}}} | -"},
      {"an open item of the largest Count moved under a closed parent",
       "[('P',-5,[('x',None,[])]),('t',2147483647,[('t1',None,[])])]",
       [](CPDF_Document* d) {
         return Reader_MoveOutlineItem(d, Find(d, "t"), Find(d, "P"), Find(d, "x"));
       },
       "P:-2147483648{x:-{} t:2147483647{t1:-{}}} | -"},
      {"an open item of the largest Count moved under a childless item",
       "[('P',None,[]),('t',2147483647,[('t1',None,[])])]",
       [](CPDF_Document* d) {
         return Reader_MoveOutlineItem(d, Find(d, "t"), Find(d, "P"), nullptr);
       },
       "P:2147483647{t:2147483647{t1:-{}}} | -"},
      {"an open item of the largest Count deleted from a parent of Count 0",
       "[('A',0,[('a1',None,[]),('a2',2147483647,[('x',None,[])])])]",
       [](CPDF_Document* d) {
         return Reader_UnlinkOutlineItem(d, Find(d, "a2"), Find(d, "A"), Find(d, "a1"), nullptr);
       },
       "A:2147483647{a1:-{}} | -"},
      {"an item of the largest Count linked under an open parent", "[('A',1,[('a1',None,[])])]",
       [](CPDF_Document* d) {
         CPDF_Dictionary *a = Find(d, "A"), *item = Reader_MakeOutlineItem(d, u"new");
         item->PutInteger("Count", 2147483647);
         return Reader_LinkOutlineItem(d, item, a, Find(d, "a1"), nullptr);
       },
       "A:2147483647{a1:-{} new:2147483647{}} | -"},
  };
  Run(cases);
}

// Writers that leave out "Prev" (or store a wrong one) are common; a move
// takes the item out from between its neighbours along its parent's
// "First" and "Next" chain. Trusting "Prev" cut every item before the
// moved one out of the outline.
TEST_F(OutlineEdit, MovesFindThePreviousItemAlongTheChainNotThroughPrev) {
  const auto damaged_move = [](const char* removed, const char* pointed) {
    return [removed, pointed](CPDF_Document* d) {
      CPDF_Dictionary* b = Find(d, "b");
      if (pointed)
        b->PutReference("Prev", d->GetObjectTable(), Find(d, pointed)->GetObjNum());
      else
        for (const char* title : {removed, "b", "c"}) Find(d, title)->Remove("Prev");
      return Reader_MoveOutlineItem(d, b, Find(d, "Q"), nullptr);
    };
  };
  const EditCase cases[] = {
      {"no item has Prev", "[('a',None,[]),('b',None,[]),('c',None,[]),('Q',None,[])]",
       damaged_move("a", nullptr), "a:-{} c:-{} Q:1{b:-{}} | -"},
      {"Prev names an item further on", "[('a',None,[]),('b',None,[]),('c',None,[]),('Q',None,[])]",
       damaged_move(nullptr, "c"), "a:-{} c:-{} Q:1{b:-{}} | -"},
      {"under an open parent without Prev",
       "[('P',3,[('a',None,[]),('b',None,[]),('c',None,[])]),('Q',None,[])]",
       damaged_move("a", nullptr), "P:2{a:-{} c:-{}} Q:1{b:-{}} | -"},
  };
  Run(cases);
}

// A parent whose "Last" names a child that is not the last: when that
// child moves or goes, "Last" names the child that ends the chain instead
// of one now under another parent or out of the outline.
TEST_F(OutlineEdit, ALastThatIsNotTheLastFollowsTheChainWhenItsItemLeaves) {
  struct Case {
    const char* name;
    std::function<bool(CPDF_Document*)> edit;
  };
  const Case cases[] = {
      {"moved under another item",
       [](CPDF_Document* d) {
         return Reader_MoveOutlineItem(d, Find(d, "b"), Find(d, "Q"), nullptr);
       }},
      {"moved to the first place",
       [](CPDF_Document* d) { return Reader_MoveOutlineItem(d, Find(d, "b"), nullptr, nullptr); }},
      {"moved first out of a chain that loops",
       [](CPDF_Document* d) {
         Find(d, "Q")->PutReference("Next", d->GetObjectTable(), Find(d, "c")->GetObjNum());
         return Reader_MoveOutlineItem(d, Find(d, "b"), nullptr, nullptr);
       }},
      {"deleted",
       [](CPDF_Document* d) {
         return Reader_UnlinkOutlineItem(d, Find(d, "b"), nullptr, Find(d, "a"), Find(d, "c"));
       }},
      {"the first deleted",
       [](CPDF_Document* d) {
         Reader_OutlineRoot(d)->PutReference("Last", d->GetObjectTable(),
                                             Find(d, "a")->GetObjNum());
         return Reader_UnlinkOutlineItem(d, Find(d, "a"), nullptr, nullptr, Find(d, "b"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir_.Path("in.pdf");
    int status = 0;
    pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(kTool) + " make " + pdftest::Quote(in) +
                       " \"[('a',None,[]),('b',None,[]),('c',None,[]),('Q',None,[])]\"",
                   &status);
    ASSERT_EQ(status, 0);
    std::unique_ptr<CPDF_Parser> parser = pdftest::Open(in);
    ASSERT_TRUE(parser);
    CPDF_Document* d = parser->GetDocument();
    CPDF_Dictionary* root = Reader_OutlineRoot(d);
    root->PutReference("Last", d->GetObjectTable(), Find(d, "b")->GetObjNum());
    ASSERT_TRUE(c.edit(d));
    CPDF_Dictionary* last = root->GetDict("Last");
    ASSERT_TRUE(last);
    EXPECT_EQ(CPDF_Bookmark(last).GetTitle().UTF8Encode(), "Q");
  }
}

// A sibling chain that loops without the item, and direct item
// dictionaries: the move refuses at once and changes nothing.
TEST_F(OutlineEdit, DamagedOrDirectOutlinesRefuseTheMove) {
  struct Refusal {
    const char* name;
    const char* spec;
    const char* mode;
  };
  const Refusal cases[] = {
      {"Next circle", "[('a',None,[]),('b',None,[]),('c',None,[])]", "nextloop"},
      {"direct items", "[('a',None,[]),('b',None,[('c',None,[])])]", "direct"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir_.Path("in.pdf");
    int status = 0;
    pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(kTool) + " make " + pdftest::Quote(in) + " " +
                       pdftest::Quote(c.spec) + " " + c.mode,
                   &status);
    ASSERT_EQ(status, 0);
    std::unique_ptr<CPDF_Parser> parser = pdftest::Open(in);
    ASSERT_TRUE(parser);
    CPDF_Document* d = parser->GetDocument();
    CPDF_Dictionary* a = Find(d, "a");
    CPDF_Dictionary* c_item = Find(d, "c");
    ASSERT_TRUE(a && c_item);
    if (std::string(c.mode) == "nextloop") {
      // a's parent claims a child chain that loops through b and c only.
      CPDF_Dictionary* root = Reader_OutlineRoot(d);
      root->PutReference("First", d->GetObjectTable(), Find(d, "b")->GetObjNum());
      Find(d, "c")->PutReference("Next", d->GetObjectTable(), Find(d, "b")->GetObjNum());
    }
    const std::string before = Shape(d);
    EXPECT_FALSE(
        Reader_MoveOutlineItem(d, c.mode == std::string("direct") ? c_item : a, nullptr, nullptr));
    EXPECT_EQ(Shape(d), before);
  }
}

// A target inside the moved item's subtree, as First and Next reach it,
// while its "Parent" says otherwise (a wrong Parent, an item shared as a
// child and a sibling): the move refuses, where it linked the item under
// its own descendant and cut both out of the outline.
TEST_F(OutlineEdit, MovesIntoTheItemsOwnSubtreeRefuseWhateverParentSays) {
  struct Refusal {
    const char* name;
    const char* spec;
    std::function<void(CPDF_Document*)> damage;
    const char* target;
  };
  const auto link = [](CPDF_Document* d, const char* from, const char* key, const char* to) {
    CPDF_Dictionary* dict = to ? Find(d, to) : Reader_OutlineRoot(d);
    Find(d, from)->PutReference(key, d->GetObjectTable(), dict->GetObjNum());
  };
  const Refusal cases[] = {
      {"a child whose Parent names the root", "[('A',1,[('a1',None,[])]),('B',None,[])]",
       [&](CPDF_Document* d) { link(d, "a1", "Parent", nullptr); }, "a1"},
      {"a grandchild whose Parent names the root",
       "[('A',1,[('a1',1,[('g',None,[])])]),('B',None,[])]",
       [&](CPDF_Document* d) { link(d, "g", "Parent", nullptr); }, "g"},
      {"the next item shared as the first child", "[('A',-1,[('x',None,[])]),('B',None,[])]",
       [&](CPDF_Document* d) {
         link(d, "A", "First", "B");
         link(d, "A", "Last", "B");
       },
       "B"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir_.Path("in.pdf");
    int status = 0;
    pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(kTool) + " make " + pdftest::Quote(in) + " " +
                       pdftest::Quote(c.spec),
                   &status);
    ASSERT_EQ(status, 0);
    std::unique_ptr<CPDF_Parser> parser = pdftest::Open(in);
    ASSERT_TRUE(parser);
    CPDF_Document* d = parser->GetDocument();
    c.damage(d);
    const std::string before = Shape(d);
    EXPECT_FALSE(Reader_MoveOutlineItem(d, Find(d, "A"), Find(d, c.target), nullptr));
    EXPECT_EQ(Shape(d), before);
  }
}

// A direct item dictionary is held by the key that names it: deleting one
// refuses and changes nothing, where relinking that key freed the item
// while it was still being unlinked.
TEST_F(OutlineEdit, DirectItemsRefuseTheDeletion) {
  struct Refusal {
    const char* name;
    const char* spec;
    const char* mode;
  };
  const Refusal cases[] = {
      {"the root's only child", "[('a',None,[])]", "direct"},
      // The root's First replaced by a direct copy of a, whose Next is b.
      {"a first item before an indirect one", "[('a',None,[]),('b',None,[])]", "copy"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir_.Path("in.pdf");
    const bool copy = std::string(c.mode) == "copy";
    int status = 0;
    pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(kTool) + " make " + pdftest::Quote(in) + " " +
                       pdftest::Quote(c.spec) + (copy ? "" : std::string(" ") + c.mode),
                   &status);
    ASSERT_EQ(status, 0);
    std::unique_ptr<CPDF_Parser> parser = pdftest::Open(in);
    ASSERT_TRUE(parser);
    CPDF_Document* d = parser->GetDocument();
    CPDF_Dictionary* next = copy ? Find(d, "b") : nullptr;
    if (copy) {
      CPDF_Object* direct = Find(d, "a")->Clone();
      ASSERT_TRUE(direct);
      Reader_OutlineRoot(d)->Put("First", direct);
    }
    CPDF_Dictionary* a = Find(d, "a");
    ASSERT_TRUE(a);
    ASSERT_FALSE(a->IsIndirect());
    const std::string before = Shape(d);
    EXPECT_FALSE(Reader_UnlinkOutlineItem(d, a, nullptr, nullptr, next));
    EXPECT_EQ(Shape(d), before);
  }
}

// Going to a bookmark while the zoom is kept: the page, "XYZ", left and top
// of the bookmark's destination (truncated toward zero, null when its kind
// has none) and the view's zoom.
TEST_F(OutlineEdit, KeepZoomDestinationsKeepThePlaceAndTheZoom) {
  const std::string in = dir_.Path("in.pdf");
  int status = 0;
  pdftest::Shell(
      PAGORY_PYTHON " " + pdftest::Quote(kTool) + " make " + pdftest::Quote(in) + " '[]'", &status);
  ASSERT_EQ(status, 0);
  std::unique_ptr<CPDF_Parser> parser = pdftest::Open(in);
  ASSERT_TRUE(parser);
  CPDF_Document* d = parser->GetDocument();
  struct Case {
    const char* fit;
    std::vector<float> numbers;
    const char* expected;
  };
  const Case cases[] = {
      {"FitH", {700.5f}, "[4 /XYZ null 700 1.5]"},
      {"XYZ", {10.7f, -20.9f, 3}, "[4 /XYZ 10 -20 1.5]"},
      {"Fit", {}, "[4 /XYZ null null 1.5]"},
      {"FitV", {33.3f}, "[4 /XYZ 33 null 1.5]"},
      {"FitR", {1.9f, 2, 3, 4.8f}, "[4 /XYZ 1 4 1.5]"},
      {"FitB", {}, "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fit);
    CPDF_Array* source = CPDF_Array::Create();
    source->AppendReference(d->GetObjectTable(), d->PageDictAt(4)->GetObjNum());
    source->AppendName(c.fit);
    for (float n : c.numbers) source->AppendNumber(n);
    CPDF_Array* dest = Reader_MakeKeepZoomDestination(d, source, 1.5);
    ASSERT_TRUE(dest);
    std::string text = "[";
    for (KL_INT32 i = 0; i < dest->GetCount(); ++i) {
      CPDF_Object* element = dest->GetValue(i);
      if (i) text += ' ';
      if (!element || element->IsNull())
        text += "null";
      else if (element->IsName())
        text += "/" + std::string(static_cast<const char*>(element->GetString()));
      else
        text += static_cast<const char*>(CKL_ByteString::FormatFloat(element->GetNumber()));
    }
    EXPECT_EQ(text + "]", c.expected);
    dest->Release();
    source->Release();
  }
}

}  // namespace
}  // namespace bookmark_outline_edit_test
