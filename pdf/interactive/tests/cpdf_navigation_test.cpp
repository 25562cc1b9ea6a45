// Additional actions, document scripts, destinations, bookmarks and links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_bookmarktree.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_docjsactions.h"
#include "pdf/interactive/cpdf_link.h"
#include "pdf/interactive/cpdf_linklist.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace navigation_test {
namespace {

using interactive_test::OpenedPdf;

std::string U8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

CPDF_Dictionary* Object(CPDF_Document* document, KL_UINT32 objnum) {
  CPDF_Object* object = document->GetObjectTable()->GetObject(objnum);
  return object ? object->AsDictionary() : nullptr;
}

CPDF_ObjectPtr<CPDF_Object> Parse(const std::string& text) {
  return CPDF_ObjectPtr<CPDF_Object>(
      PDF_ParseObjectFromString(CKL_ByteStringView(text.data(), text.size())));
}

TEST(AAction, FieldTriggersIterateWithCAs11) {
  OpenedPdf pdf({"<< /Type /Catalog >>",
                 "<< /K << /S /JavaScript >> /F << /S /JavaScript >> /N 5 /V 3 0 R "
                 "/C << /S /JavaScript >> /Zz << /S /URI >> >>",
                 "<< /S /JavaScript >>"});
  CPDF_AAction aa(Object(pdf.document(), 2));
  std::vector<int> triggers;
  int nulls = 0;
  for (KL_POSITION pos = aa.GetStartPos(); pos;) {
    int trigger = -1;
    CPDF_Action action = aa.GetNextAction(pos, trigger);
    if (!action.GetDict()) {
      EXPECT_EQ(trigger, -1);
      ++nulls;
      continue;
    }
    triggers.push_back(trigger);
  }
  EXPECT_EQ(triggers, (std::vector<int>{12, 13, 14, 11, 21}));
  EXPECT_EQ(nulls, 1);
  EXPECT_TRUE(aa.ActionExist(CPDF_AAction::kCalculate));
  EXPECT_TRUE(aa.ActionExist(CPDF_AAction::kClosePage));
  EXPECT_FALSE(aa.ActionExist(CPDF_AAction::kFormat + 100));
  EXPECT_FALSE(aa.ActionExist(-1));
  EXPECT_FALSE(aa.GetAction(CPDF_AAction::kCursorEnter).GetDict());
  EXPECT_FALSE(aa.GetAction(21).GetDict());
}

TEST(AAction, SetActionMakesTheDictionary) {
  auto document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  CPDF_AAction aa;
  EXPECT_FALSE(aa.GetStartPos());
  aa.SetAction(document.get(), 21, CPDF_Action::Create(document.get(), CPDF_Action::kURI));
  EXPECT_FALSE(aa.GetDict());
  aa.SetAction(document.get(), CPDF_AAction::kPageOpen,
               CPDF_Action::Create(nullptr, CPDF_Action::kJavaScript));
  ASSERT_TRUE(aa.GetDict());
  EXPECT_TRUE(aa.GetDict()->IsIndirect());
  EXPECT_TRUE(aa.GetDict()->GetRawValue("PO")->IsReference());
  EXPECT_EQ(aa.GetAction(CPDF_AAction::kPageOpen).GetType(), CPDF_Action::kJavaScript);
  aa.RemoveAction(CPDF_AAction::kPageOpen);
  EXPECT_FALSE(aa.ActionExist(CPDF_AAction::kPageOpen));

  CPDF_AAction direct;
  direct.SetAction(nullptr, CPDF_AAction::kCalculate,
                   CPDF_Action::Create(nullptr, CPDF_Action::kJavaScript));
  CPDF_ObjectPtr<CPDF_Dictionary> owned(direct.GetDict());
  ASSERT_TRUE(owned);
  EXPECT_FALSE(owned->IsIndirect());
  EXPECT_TRUE(owned->GetRawValue("C")->IsDictionary());
  EXPECT_TRUE(direct.ActionExist(CPDF_AAction::kClosePage));
}

TEST(DocJSActions, WithoutNamesAndInATreeOfLevels) {
  OpenedPdf bare({"<< /Type /Catalog >>"});
  CPDF_DocJSActions none(bare.document());
  EXPECT_EQ(none.CountJSActions(), 0);
  EXPECT_EQ(none.FindJSAction(u"x"), -1);
  EXPECT_FALSE(none.RemoveJSAction(0));

  OpenedPdf pdf({"<< /Type /Catalog /Names << /JavaScript 2 0 R >> >>", "<< /Kids [3 0 R 4 0 R] >>",
                 "<< /Kids [5 0 R] /Limits [(a) (c)] >>",
                 "<< /Limits [(m) (p)] /Names [(m) << /S /JavaScript /JS (m) >> (p) 7] >>",
                 "<< /Limits [(a) (c)] /Names [(a) << /S /JavaScript /JS (a) >> (c) 6 0 R] >>",
                 "<< /S /JavaScript /JS (c) >>"});
  CPDF_Document* document = pdf.document();
  CPDF_DocJSActions scripts(document);
  EXPECT_EQ(scripts.CountJSActions(), 4);
  CKL_WideString name;
  EXPECT_EQ(U8(scripts.GetJSAction(1, name).GetJavaScript()), "c");
  EXPECT_EQ(U8(name), "c");
  EXPECT_FALSE(scripts.GetJSAction(3, name).GetDict());  // a number value
  EXPECT_EQ(U8(scripts.GetJSAction(u"m").GetJavaScript()), "m");
  EXPECT_EQ(U8(scripts.GetJSActionByName(u"c").GetJavaScript()), "c");
  EXPECT_FALSE(scripts.GetJSActionByName(u"p").GetDict());  // a number value
  EXPECT_FALSE(scripts.GetJSActionByName(u"q").GetDict());
  EXPECT_EQ(scripts.FindJSAction(u"p"), 3);
  EXPECT_EQ(scripts.SetJSAction(u"b", CPDF_Action::Create(document, CPDF_Action::kJavaScript)), 1);
  EXPECT_EQ(scripts.SetJSAction(u"z", CPDF_Action::Create(nullptr, CPDF_Action::kJavaScript)), 5);
  EXPECT_EQ(scripts.FindJSAction(u"z"), 5);
  EXPECT_EQ(scripts.FindJSAction(u"m"), 3);
  EXPECT_TRUE(scripts.RemoveJSAction(3));
  EXPECT_EQ(scripts.FindJSAction(u"m"), -1);
  EXPECT_EQ(scripts.CountJSActions(), 5);
  EXPECT_FALSE(scripts.RemoveJSAction(9));
}

TEST(Dest, PagesModesAndParameters) {
  OpenedPdf pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
       "<< /Type /Page /Parent 2 0 R >>", "<< /Type /Page /Parent 2 0 R >>", "<< /Type /Font >>"});
  CPDF_Document* document = pdf.document();
  ASSERT_TRUE(document);
  struct Case {
    const char* dest;
    int page;
    int mode;
    float params[3];
  } cases[] = {
      {"[12 /XYZ 0 792 0]", 12, 1, {0, 792, 0}},
      {"[4 0 R /FitBV 7]", 1, 8, {7, 0, 0}},
      {"[3 0 R /Fit]", 0, 2, {0, 0, 0}},
      {"[5 0 R /FitR 1 2 3 4]", -1, 5, {1, 2, 3}},
      {"[3 0 R /Zoom]", 0, 0, {0, 0, 0}},
      {"[3 0 R /XYZ null null 2]", 0, 1, {0, 0, 2}},
      {"[]", 0, 0, {0, 0, 0}},
      {"[/Name /Fit]", 0, 2, {0, 0, 0}},
      {"[<< /Type /Page >> /FitH]", -1, 3, {0, 0, 0}},
      {"null", 0, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto object = Parse(c.dest);
    ASSERT_TRUE(object) << c.dest;
    CPDF_Object* dest = object.get();
    // Objects with references are read inside the document.
    std::string text = std::string("1000 0 obj ") + c.dest + " endobj";
    CPDF_Object* held = document->GetObjectTable()->ParseObjectFromBuffer(
        reinterpret_cast<const KL_BYTE*>(text.data()), static_cast<KL_UINT32>(text.size()));
    if (held) dest = held;
    CPDF_Dest handle(dest);
    EXPECT_EQ(handle.GetPageIndex(document), c.page) << c.dest;
    EXPECT_EQ(handle.GetZoomMode(), c.mode) << c.dest;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(handle.GetParam(i), c.params[i]) << c.dest;
    document->GetObjectTable()->FreeObject(1000);
  }
  CPDF_Dest none;
  EXPECT_EQ(none.GetPageIndex(document), 0);
  EXPECT_EQ(none.GetRemoteName().GetLength(), 0);
  auto name = Parse("(chapter1)");
  EXPECT_EQ(CPDF_Dest(name.get()).GetRemoteName(), CKL_ByteString("chapter1"));
}

// A title of a million characters is shown whole, its control characters
// as spaces; building it one character at a time used to be quadratic.
TEST(Bookmarks, LongTitleIsShownWhole) {
  std::string title;
  for (int i = 0; i < (1 << 20); ++i) title += i % 1000 == 999 ? '\t' : 'x';
  OpenedPdf pdf({"<< /Type /Catalog /Outlines 2 0 R >>", "<< /First 3 0 R >>",
                 "<< /Title (" + title + ") >>"});
  CPDF_BookmarkTree tree(pdf.document());
  CPDF_Bookmark first = tree.GetFirstChild(CPDF_Bookmark());
  ASSERT_TRUE(first.GetDict());
  const CKL_WideString shown = first.GetTitle();
  ASSERT_EQ(shown.GetLength(), 1 << 20);
  EXPECT_EQ(shown[998], u'x');
  EXPECT_EQ(shown[999], u' ');
  EXPECT_EQ(shown.Find(u'\t'), -1);
}

TEST(Bookmarks, TitlesColoursAndSiblings) {
  OpenedPdf pdf(
      {"<< /Type /Catalog /Outlines 2 0 R /Names << /Dests << /Names [(n) [9 /Fit]] >> >> >>",
       "<< /First 3 0 R >>",
       "<< /Title (a\tb\nc) /C [1 0 0] /F 3 /Next 4 0 R /Dest (n) /First 5 0 R >>",
       "<< /Title <FEFF00E9> /C [0.5 0.5 0.5] /Next 4 0 R /A << /S /URI >> >>",
       "<< /Title 5 /Dest [2 /Fit] >>"});
  CPDF_Document* document = pdf.document();
  CPDF_BookmarkTree tree(document);
  CPDF_Bookmark first = tree.GetFirstChild(CPDF_Bookmark());
  ASSERT_TRUE(first.GetDict());
  EXPECT_EQ(U8(first.GetTitle()), "a b c");
  EXPECT_EQ(first.GetColorRef(), 0x0000FFu);
  EXPECT_EQ(first.GetFontStyle(), CPDF_Bookmark::kItalic | CPDF_Bookmark::kBold);
  ASSERT_TRUE(first.GetDest(document));
  EXPECT_EQ(first.GetDest(document)->GetInteger(0), 9);
  EXPECT_FALSE(first.GetAction().GetDict());
  CPDF_Bookmark child = tree.GetFirstChild(first);
  EXPECT_EQ(U8(child.GetTitle()), "");
  EXPECT_EQ(child.GetColorRef(), 0u);
  EXPECT_EQ(child.GetDest(document)->GetInteger(0), 2);
  CPDF_Bookmark second = tree.GetNextSibling(first);
  EXPECT_EQ(U8(second.GetTitle()), "\xc3\xa9");
  EXPECT_EQ(second.GetColorRef(), 0x808080u);
  EXPECT_EQ(second.GetAction().GetType(), CPDF_Action::kURI);
  EXPECT_FALSE(tree.GetNextSibling(second).GetDict());  // "Next" is itself
  EXPECT_FALSE(tree.GetNextSibling(CPDF_Bookmark()).GetDict());
  OpenedPdf bare({"<< /Type /Catalog >>"});
  EXPECT_FALSE(CPDF_BookmarkTree(bare.document()).GetFirstChild(CPDF_Bookmark()).GetDict());
}

TEST(Links, AnnotsOrderAndCache) {
  OpenedPdf pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /Annots [4 0 R 5 5 0 R << /Subtype /Text >> 6 0 R] >>",
       "<< /Subtype /Link /Rect [100 100 0 0] /Dest [3 0 R /Fit] >>",
       "<< /Subtype /Link /Rect [50 50 150 150] /A << /S /URI /URI (http://x) >> >>",
       "<< /Subtype /Link >>"});
  CPDF_Document* document = pdf.document();
  CPDF_Dictionary* page = Object(document, 3);
  CPDF_LinkList links(document);
  EXPECT_EQ(links.CountLinks(page), 3);
  EXPECT_EQ(links.GetPageLinks(page), links.GetPageLinks(page));
  EXPECT_EQ(links.GetLink(page, 0), Object(document, 4));
  EXPECT_FALSE(links.GetLink(page, 3));
  EXPECT_FALSE(links.GetLink(page, -1));
  // Both rectangles hold (75, 75): the first in "Annots" order wins; the
  // borders count, and the stored rectangle is read as it is.
  EXPECT_EQ(links.GetLinkAtPoint(page, 75, 75), Object(document, 4));
  EXPECT_EQ(links.GetLinkAtPoint(page, 150, 150), Object(document, 5));
  EXPECT_EQ(links.GetLinkAtPoint(page, 100, 0), Object(document, 4));
  EXPECT_FALSE(links.GetLinkAtPoint(page, 151, 0));
  CPDF_Link link(Object(document, 4));
  EXPECT_EQ(link.GetRect().left, 100);
  EXPECT_EQ(link.GetRect().top, 0);
  EXPECT_EQ(CPDF_Dest(link.GetDest(document)).GetPageIndex(document), 0);
  EXPECT_EQ(CPDF_Link(Object(document, 5)).GetAction().GetType(), CPDF_Action::kURI);
  auto direct_page = Parse("<< /Type /Page /Annots [] >>");
  EXPECT_FALSE(links.GetPageLinks(direct_page->AsDictionary()));
  EXPECT_EQ(links.CountLinks(nullptr), 0);
}

}  // namespace
}  // namespace navigation_test
