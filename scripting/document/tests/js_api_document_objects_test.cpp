// The Document properties handing out other classes' objects and the
// Bookmark walk, over tests/data/media.pdf and outline_loop.pdf (made by
// make_media.py); the walk is compared with qpdf's reading of the outline.
#include <gtest/gtest.h>

#include <string>

#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "js/api/tests/media_fake.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/document/cpdf_dictionary.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/document/tests/document_script_test.h"
#include "scripting/fields/tests/field_setup.h"

namespace js_api_document_objects_test {
namespace {

using forms_test::Utf8;
using forms_test::Wide;

// Prints every item below the root depth first as "<depth>:<title>".
constexpr char kWalkScript[] =
    "function walk(b, d) { var c = b.children; for (var i = 0; i < c.length; i++) {"
    " console.println(d + ':' + c[i].name); walk(c[i], d + 1); } }"
    "walk(this.bookmarkRoot, 0);";

class ObjectsTest : public document_test::DocumentClassesTest,
                    public ::testing::WithParamInterface<const char*> {
 protected:
  explicit ObjectsTest(const char* file = "media.pdf") : DocumentClassesTest(file) {}
};

class LoopTest : public ObjectsTest {
 protected:
  LoopTest() : ObjectsTest("outline_loop.pdf") {}
};

class NoOutlineTest : public ObjectsTest {
 protected:
  NoOutlineTest() : ObjectsTest("document.pdf") {}
};

TEST_F(ObjectsTest, BookmarkWalkAgreesWithQpdf) {
  int status = 0;
  pdftest::Shell("command -v qpdf >/dev/null 2>&1", &status);
  if (status != 0) GTEST_SKIP() << "qpdf is not installed";
  const std::string expected = pdftest::Shell(
      "qpdf --json --json-key=outlines " + pdftest::Quote(forms_test::Data("media.pdf")) +
          " | " PAGORY_PYTHON
          " -c \"import json,sys\n"
          "def walk(items, d):\n"
          "  for i in items:\n"
          "    print('%d:%s' % (d, ''.join(' ' if ord(c) < 32 else c for c in i['title'])))\n"
          "    walk(i['kids'], d + 1)\n"
          "walk(json.load(sys.stdin)['outlines'], 0)\"",
      &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Run(kWalkScript) + "\n", expected);
  EXPECT_EQ(Run(kWalkScript), "0:One\n1:One A\n1:One B\n0:\u6771\u4eac\n0:Three");
}

TEST_F(ObjectsTest, BookmarkMembers) {
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"var r = this.bookmarkRoot; console.println(r.name + ' ' + r.parent);", "Root null"},
      // Every read makes new objects for the same items.
      {"console.println(this.bookmarkRoot == this.bookmarkRoot);", "false"},
      {"var r = this.bookmarkRoot; console.println((r.children[0] == r.children[0]) + ' ' + "
       "r.children[0].name);",
       "false One"},
      // A top-level item's parent stands for the Outlines dictionary itself.
      {"var p = this.bookmarkRoot.children[1].parent; console.println('[' + p.name + '] ' + "
       "p.children.length + ' ' + p.children[2].name + ' ' + (p.parent === null));",
       "[] 3 Three true"},
      {"var b = this.bookmarkRoot.children[0].children[1]; console.println(b.parent.name);", "One"},
      // Placeholders keep nothing.
      {"var b = this.bookmarkRoot.children[0]; b.color = ['RGB', 1, 0, 0]; b.style = 2;"
       " console.println(typeof b.color + ' ' + typeof b.style);",
       "undefined undefined"},
      {"this.bookmarkRoot.children[0].name = 'x';", "error: Bookmark.name: "},
      {"this.bookmarkRoot.children = [];", "error: Bookmark.children: "},
      {"this.bookmarkRoot.parent = null;", "error: Bookmark.parent: "},
      {"this.bookmarkRoot.doc = null;", "error: Bookmark.doc: "},
      // doc is the Document object the walk started from, on every read.
      {"var b = this.bookmarkRoot.children[0]; console.println((b.doc === this) + ' ' + "
       "(b.doc === b.doc));",
       "true true"},
      {"this.bookmarkRoot = 1;", "error: Document.bookmarkRoot: "},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.script;
}

TEST_F(ObjectsTest, IconsCollabAndTheirAssignments) {
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"console.println(this.icons === null);", "true"},
      {"var b = this.getField('push'); this.addIcon('one', b.buttonGetIcon());"
       " this.addIcon('two', b.buttonGetIcon()); var i = this.icons;"
       " console.println((i instanceof Array) + ' ' + i.length + ' ' + i[0].name + ' ' + i[1].name"
       " + ' ' + (i[0] == this.icons[0]));",
       "true 2 one two false"},
      {"this.icons = [];", "error: Document.icons: "},
      {"var c = this.Collab; this.Collab = 5; console.println(typeof c + ' ' + typeof "
       "this.Collab);",
       "object object"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.script;
  // Each run's Document object has a list of its own: the icons added above
  // are not in a new object's list.
  EXPECT_EQ(Run("console.println(this.icons === null);"), "true");
}

TEST_F(ObjectsTest, MediaLookups) {
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"var r = this.media.getRendition('r1'); console.println(r.uiName); r.uiName = 'x';"
       " console.println(r.uiName);",
       "Clip one\nClip one"},
      {"console.println(this.media.getRendition(new String('r1')).uiName);", "Clip one"},
      {"this.media.getRendition(1);", "error: doc_media.getRendition: "},
      {"this.media.getRendition('none');", "error: doc_media.getRendition: "},
      {"this.media.getRendition();", "error: doc_media.getRendition: "},
      {"console.println(this.media.getAnnot({nPage: 0, cAnnotTitle: 's'}).page);", "0"},
      // No title or name: nothing is searched, and page refuses.
      {"var a = this.media.getAnnot({nPage: 0}); console.println(typeof a + ' ' + typeof a.page);",
       "error: ScreenAnnot.page: "},
      {"this.media.getAnnot({nPage: 5, cAnnotTitle: 's'}).page;", "error: ScreenAnnot.page: "},
      {"this.media.getAnnot(0, 'x', 's', 4).page;", "error: ScreenAnnot.page: "},
      {"this.media.getAnnot([0, 'x', 's']).page;", "error: ScreenAnnot.page: "},
      {"console.println(this.media.getAnnot(0, 'x', 's').page);", "0"},
      {"this.media.getAnnot({nPage: 0, cAnnotTitle: 'z'}).page;", "error: ScreenAnnot.page: "},
      {"this.media.getAnnot({nPage: 0}).page = 1;", "error: ScreenAnnot.page: "},
      {"var m = this.media; this.media = 1; console.println(typeof m + ' ' + "
       "(this.media == this.media));",
       "object false"},
      {"console.println(this.media.getOpenPlayers().length);", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.script;
}

CReader_Document* OwnerIsTheDocument(const CReader_MediaOpenParams& params) {
  return reinterpret_cast<CReader_Document*>(params.owner);
}

TEST_F(ObjectsTest, OpenPlayersOfThisDocumentOnly) {
  media_fake::FakeMediaModule module;
  module.documentOf = OwnerIsTheDocument;
  setup.engine_provider.host.mediaModule = &module;
  CReader_MediaOpenParams mine;
  mine.owner = reinterpret_cast<CReader_PageView*>(setup.document.get());
  CReader_MediaOpenParams other;
  other.owner = reinterpret_cast<CReader_PageView*>(&module);
  for (const CReader_MediaOpenParams* params : {&mine, &other, &mine}) {
    CReader_MediaPlayer* player = module.NewPlayer(*params);
    player->Open();
    module.AppendPlayer(player);
  }
  EXPECT_EQ(Run("var m = this.media; var p = m.getOpenPlayers();"
                "console.println(p.length + ' ' + m.getOpenPlayers().length + ' ' + p[0].isOpen);"
                "p[1].close(1); console.println(this.media.getOpenPlayers().length);"),
            "2 2 1\n1");
  EXPECT_EQ(module.GetPlayerCount(), 2);
  setup.engine_provider.host.mediaModule = nullptr;
}

// openPlayer hands the module the found rendition and screen annotation;
// values of other classes are ignored.
TEST_F(ObjectsTest, OpenPlayerTakesRenditionAndScreenAnnot) {
  media_fake::FakeMediaModule module;
  module.documentOf = OwnerIsTheDocument;
  setup.engine_provider.host.mediaModule = &module;
  setup.engine_provider.host.pageView = reinterpret_cast<CReader_PageView*>(setup.document.get());
  setup.engine_provider.host.activeDocument = setup.document.get();
  EXPECT_EQ(Run("var m = this.media; app.media.openPlayer({rendition: m.getRendition('r1'),"
                " annot: m.getAnnot(0, 'x', 's')});"
                "app.media.openPlayer({rendition: m.getAnnot(0, 'x', 's'),"
                " annot: m.getRendition('r1')});"
                "app.media.openPlayer({rendition: {}, annot: this});"
                "console.println(this.media.getOpenPlayers().length);"),
            "3");
  ASSERT_EQ(module.GetPlayerCount(), 3);
  const media_fake::FakeMediaPlayer* found = module.Player(0);
  ASSERT_TRUE(found->params.rendition);
  EXPECT_EQ(found->params.rendition->GetWideText("N"), CKL_WideString(u"Clip one"));
  ASSERT_TRUE(found->params.annot);
  EXPECT_EQ(found->params.annot, setup.document->GetPage(0)->GetAnnot(2));
  for (int i : {1, 2}) {
    EXPECT_EQ(module.Player(i)->params.rendition, nullptr) << i;
    EXPECT_EQ(module.Player(i)->params.annot, nullptr) << i;
  }
  setup.engine_provider.host.mediaModule = nullptr;
  setup.engine_provider.host.pageView = nullptr;
  setup.engine_provider.host.activeDocument = nullptr;
}

TEST_F(ObjectsTest, MediaObjectsOfAClosedDocumentRefuse) {
  EXPECT_EQ(Run("keptMedia = this.media; keptScreen = this.media.getAnnot(0, 'x', 's');"
                "keptRendition = this.media.getRendition('r1');"),
            "");
  JSApi_DropDocumentBindings(setup.document.get());
  for (const char* read : {"keptScreen.page", "keptRendition.uiName",
                           "keptMedia.getRendition('r1')", "keptMedia.getAnnot(0, 'x', 's')"})
    EXPECT_NE(Run(std::string("try { console.println(") + read +
                  "); } catch (e) { console.println('refused ' + e.message); }")
                  .find("refused"),
              std::string::npos)
        << read;
}

TEST_F(LoopTest, NextChainBackToAnEarlierItemEnds) { EXPECT_EQ(Run(kWalkScript), "0:a\n0:b\n0:c"); }

TEST_F(NoOutlineTest, WithoutOutlinesTheRootHasNoChildren) {
  EXPECT_EQ(Run("var c = this.bookmarkRoot.children; console.println((c instanceof Array) + ' ' + "
                "c.length);"),
            "true 0");
}

TEST_F(ObjectsTest, BookmarkOfAClosedDocumentRefuses) {
  // A Bookmark kept past its document's close reads nothing from it.
  EXPECT_EQ(Run("keptBookmark = this.bookmarkRoot.children[0].children[0];"), "");
  JSApi_DropDocumentBindings(setup.document.get());
  for (const char* member : {"name", "parent", "children"})
    EXPECT_EQ(Run(std::string("try { console.println(keptBookmark.") + member +
                  "); } catch (e) { console.println(e.message); }"),
              std::string("Bookmark.") + member + ": ");
}

}  // namespace
}  // namespace js_api_document_objects_test
