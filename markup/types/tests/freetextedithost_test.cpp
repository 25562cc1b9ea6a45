// The free text edit host: text matrix, origin and edit rectangle by
// rotation and alignment, the growing rectangle of a host being edited,
// content rectangles and the laid-out text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/access/ireader_inputpanel.h"
#include "app/objects/tests/view_test_fakes.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/creader_freetextedithost.h"
#include "markup/types/freetext/reader_freetextgeometry.h"
#include "markup/types/tests/freetext_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "widgets/cpwl_edit.h"

namespace freetextedithost_test {
namespace {

using freetexttest::FreeTextSetup;
using freetexttest::PageSpec;
using freetexttest::Str;

void ExpectRect(const CKL_FloatRect& actual, const CKL_FloatRect& expected) {
  EXPECT_FLOAT_EQ(actual.left, expected.left);
  EXPECT_FLOAT_EQ(actual.right, expected.right);
  EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
  EXPECT_FLOAT_EQ(actual.top, expected.top);
}

TEST(FreeTextEditHost, TextMatrixAndOriginByRotationAndAlignment) {
  const CKL_FloatRect t(101, 299, 101, 199);
  struct {
    int rotate;
    float a, b, c, d;
    CKL_PointF origin[3];
  } cases[] = {
      {0, 1, 0, 0, 1, {{101, 199}, {200, 199}, {299, 199}}},
      {90, 0, 1, -1, 0, {{101, 101}, {101, 150}, {101, 199}}},
      {180, -1, 0, 0, -1, {{299, 101}, {200, 101}, {101, 101}}},
      {270, 0, -1, 1, 0, {{299, 199}, {299, 150}, {299, 101}}},
      {450, 0, 1, -1, 0, {{101, 101}, {101, 150}, {101, 199}}},
      {45, 1, 0, 0, 1, {{0, 0}, {0, 0}, {0, 0}}},
      {-90, 1, 0, 0, 1, {{0, 0}, {0, 0}, {0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotate);
    const CKL_Matrix m = Reader_GetFreeTextRotation(c.rotate);
    EXPECT_EQ(m.a, c.a);
    EXPECT_EQ(m.b, c.b);
    EXPECT_EQ(m.c, c.c);
    EXPECT_EQ(m.d, c.d);
    for (int q = 0; q < 3; ++q) {
      const CKL_PointF o = Reader_GetFreeTextOrigin(t, c.rotate, q);
      EXPECT_FLOAT_EQ(o.x, c.origin[q].x) << q;
      EXPECT_FLOAT_EQ(o.y, c.origin[q].y) << q;
    }
    EXPECT_FLOAT_EQ(Reader_GetFreeTextOrigin(t, c.rotate, 3).x, 0);
  }
}

struct RectCase {
  const char* name;
  std::string dict;
  int editing;
  CKL_FloatRect rect;
  uint32_t style;
};

TEST(FreeTextEditHost, EditRectangleByIntentFlagRotationAndAlignment) {
  const std::string tw = "/Subtype /FreeText /IT /FreeTextTypewriter /Rect [100 100 300 200] ";
  const std::string box = "/Subtype /FreeText /Rect [100 100 300 200] ";
  const std::vector<RectCase> cases = {
      {"typewriter left", tw, 0, {0, 200, -100, 0}, 0x4000425},
      {"typewriter centre", tw + "/Q 1", 0, {-100, 100, -100, 0}, 0x4000431},
      {"typewriter right", tw + "/Q 2", 0, {-200, 0, -100, 0}, 0x4000429},
      {"typewriter 90", tw + "/Rotate 90", 0, {0, 100, -200, 0}, 0x4000425},
      {"typewriter 180 right", tw + "/Rotate 180 /Q 2", 0, {-200, 0, -100, 0}, 0x4000429},
      {"typewriter 270 centre", tw + "/Rotate 270 /Q 1", 0, {-50, 50, -200, 0}, 0x4000431},
      {"typewriter 45", tw + "/Rotate 45", 0, {0, 0, 0, 0}, 0x4000425},
      // Editing: up to 792 units (the larger side of the page) to the right
      // and down, clipped to the page in text space: origin (100, 200).
      {"typewriter editing left", tw, 1, {0, 512, -200, 0}, 0x4000625},
      // n = 200, the distance from the centre (200) to the left edge.
      {"typewriter editing centre", tw + "/Q 1", 1, {-200, 200, -200, 0}, 0x4000631},
      {"typewriter editing right", tw + "/Q 2", 1, {-300, 0, -200, 0}, 0x4000629},
      // Turned: origin (100, 100), text space x runs up the page and y
      // towards the left edge.
      {"typewriter editing 90", tw + "/Rotate 90", 1, {0, 692, -512, 0}, 0x4000625},
      // Text box, border 1: text box (101, 299, 101, 199); the bottom is
      // raised by the border width and the "RD" bottom margin.
      {"box left", box, 0, {0, 198, -98, 0}, 0x4000425},
      {"box editing", box, 1, {0, 198, -198, 0}, 0x4000625},
      {"box editing with RD", box + "/RD [0 5 0 0]", 1, {0, 198, -193, 0}, 0x4000625},
  };
  std::vector<std::string> annots;
  for (const RectCase& c : cases) annots.push_back(c.dict);
  FreeTextSetup setup({PageSpec{0, annots}});
  ASSERT_TRUE(setup.page);
  for (size_t i = 0; i < cases.size(); ++i) {
    const RectCase& c = cases[i];
    SCOPED_TRACE(c.name);
    auto annot = setup.Make(static_cast<int>(i));
    ASSERT_TRUE(annot);
    CReader_FreeTextEditHost host(annot.get(), c.editing);
    ExpectRect(host.GetEditRect(), c.rect);
    EXPECT_EQ(host.GetStyle(), c.style);
  }
}

TEST(FreeTextEditHost, MissingMediaBoxIsLetterSize) {
  FreeTextSetup setup({PageSpec{0, {}, ""}, PageSpec{0, {}, "/MediaBox [0 0 200 300]"}});
  ASSERT_TRUE(setup.page);
  ExpectRect(Reader_GetPageMediaBox(setup.Page(0)), CKL_FloatRect(0, 612, 0, 792));
  ExpectRect(Reader_GetPageMediaBox(setup.Page(1)), CKL_FloatRect(0, 200, 0, 300));
  ExpectRect(Reader_GetPageMediaBox(nullptr), CKL_FloatRect(0, 612, 0, 792));
  EXPECT_EQ(Reader_GetPageRotate(setup.Page(1)), 0);
}

TEST(FreeTextEditHost, ContentRectanglesAndLaidOutText) {
  FreeTextSetup setup(
      {PageSpec{0,
                {"/Subtype /FreeText /IT /FreeTextTypewriter /Rect [100 100 300 200] "
                 "/DA (/Helv 9 Tf 0 g) /Contents (Hi)",
                 "/Subtype /FreeText /Rect [100 100 300 200] /DA (/Helv 9 Tf 0 g) /Contents (Hi)",
                 "/Subtype /FreeText /Rect [100 100 300 200] /Rotate 90 /DA (/Helv 9 Tf 0 g) "
                 "/Contents (Hi)"}}});
  ASSERT_TRUE(setup.page);
  auto typewriter = setup.Make(0);
  CReader_FreeTextEditHost tw_host(typewriter.get(), 0);
  ASSERT_TRUE(tw_host.IsUsable());
  EXPECT_EQ(Str(tw_host.GetText().UTF8Encode()), "Hi");
  EXPECT_EQ(tw_host.GetCharCount(), 2);
  const CKL_FloatRect tw_rect = tw_host.GetContentRect();
  EXPECT_GE(tw_rect.top - tw_rect.bottom, 10.0f);
  EXPECT_GE(tw_rect.right - tw_rect.left, 1.0f);
  EXPECT_FLOAT_EQ(tw_rect.left, 100);
  EXPECT_LE(tw_rect.top, 200.0f + 0.01f);
  const std::string content = Str(tw_host.GetTextContent());
  EXPECT_EQ(content.find("BT"), std::string::npos) << content;
  EXPECT_EQ(content.find("ET\n"), std::string::npos) << content;
  EXPECT_NE(content.find("(Hi) Tj"), std::string::npos) << content;

  auto box = setup.Make(1);
  CReader_FreeTextEditHost box_host(box.get(), 0);
  ASSERT_TRUE(box_host.IsUsable());
  const CKL_FloatRect box_rect = box_host.GetContentRect();
  EXPECT_FLOAT_EQ(box_rect.top - box_rect.bottom, 98);  // the whole text box
  EXPECT_FLOAT_EQ(box_rect.left, 101);

  // Turned a quarter: the content runs up the page from the left edge.
  auto turned = setup.Make(2);
  CReader_FreeTextEditHost turned_host(turned.get(), 0);
  const CKL_FloatRect turned_rect = turned_host.GetContentRect();
  EXPECT_FLOAT_EQ(turned_rect.right - turned_rect.left, 98);
  EXPECT_EQ(turned_host.GetCaret() >= -1, true);
  const CKL_FloatRect window = turned_host.GetWindowRect();
  EXPECT_FLOAT_EQ(window.bottom, 101);
}

TEST(FreeTextEditHost, UndoNeedsTheEditAndTheDocument) {
  FreeTextSetup setup({PageSpec{0, {"/Subtype /FreeText /Rect [100 100 300 200] /Contents (a)"}}});
  auto annot = setup.Make(0);
  CReader_FreeTextEditHost host(annot.get(), 0);
  ASSERT_TRUE(host.IsUsable());
  // Nothing to undo in a fresh edit, and no undo module in this fixture.
  EXPECT_FALSE(host.CanUndo(nullptr));
  EXPECT_FALSE(host.CanRedo(nullptr));
  EXPECT_FALSE(host.Undo(nullptr));
}

// The page window's input panel, recording what the host asks of it.
class RecordingPanel : public IReader_InputPanel {
 public:
  void SetIMEHandler(CReader_IMEHandler* h) override { handler = h; }
  void ClearIMEHandler() override { handler = nullptr; }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  CReader_IMEHandler* handler = nullptr;
  bool shown = false;
};

class PanelWindow : public view_test::FakePageWindow {
 public:
  using view_test::FakePageWindow::FakePageWindow;
  void* GetPenInputPanel() override { return static_cast<IReader_InputPanel*>(&panel); }
  RecordingPanel panel;
};

class NoopItem : public CReader_UndoItem {
 public:
  void Undo() override {}
  void Redo() override {}
  CKL_WideString GetCaption() override { return u"Typing"; }
  void Release() override { delete this; }
};

// An editing host over the first annotation, with the undo module loaded
// and a page view whose window has an input panel.
struct EditingSetup {
  EditingSetup()
      : setup({PageSpec{0, {"/Subtype /FreeText /Rect [100 100 300 200] /Contents (a)"}}}) {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = Reader_CreateUndoModule;
    table[4] = Reader_CreateBaseAnnotModule;
    setup.app.SetModuleFactoryTable(table);
    setup.app.InitModules();
    window = std::make_unique<PanelWindow>(setup.document.get());
    page_view = window->Place(0, 0, 0, 1.0);
    annot = setup.Make(0);
    undo = Reader_GetUndoManager(&setup.app);
  }
  ~EditingSetup() {
    annot.reset();
    window.reset();
    setup.app.ReleaseModulesAndPlugins();
  }
  FreeTextSetup setup;
  std::unique_ptr<PanelWindow> window;
  CReader_PageView* page_view = nullptr;
  std::unique_ptr<CReader_FreeTextAnnot> annot;
  CReader_UndoManager* undo = nullptr;
};

TEST(FreeTextEditHost, FocusBindsTheInputMethodAndTheSecondaryHistory) {
  EditingSetup s;
  ASSERT_TRUE(s.page_view && s.undo);
  CReader_Document* document = s.setup.document.get();
  {
    CReader_FreeTextEditHost host(s.page_view, s.annot.get());
    ASSERT_TRUE(host.IsUsable());
    EXPECT_EQ(host.GetStyle() & kFreeTextEditStyleWithView, kFreeTextEditStyleWithView);
    EXPECT_EQ(s.window->panel.handler, nullptr) << "nothing bound before the focus";
    host.SetFocus();
    ASSERT_TRUE(host.IsFocused());
    EXPECT_NE(s.window->panel.handler, nullptr);
    EXPECT_TRUE(s.window->panel.shown);
    EXPECT_EQ(s.undo->IsSecondaryActive(document), 1);
    // The input method's result goes into the edit.
    host.SetCaret(1);
    s.window->panel.handler->OnResultString(u"xy", 2);
    EXPECT_EQ(Str(host.GetText().UTF8Encode()), "axy");
    // A step of the main history while typing ends the document's
    // selection through the callback (nothing is selected here).
    s.undo->AddItem(document, new NoopItem, 0);
    s.undo->Undo(document);
    host.KillFocus();
    EXPECT_EQ(s.window->panel.handler, nullptr);
    EXPECT_FALSE(s.window->panel.shown);
    EXPECT_EQ(s.undo->IsSecondaryActive(document), 0);
    // Destroyed with the focus: the history is given back all the same.
    host.SetFocus();
    EXPECT_EQ(s.undo->IsSecondaryActive(document), 1);
  }
  EXPECT_EQ(s.undo->IsSecondaryActive(document), 0);
  EXPECT_EQ(s.window->panel.handler, nullptr);
}

TEST(FreeTextEditHost, EditingHostUndoNeedsTheEditAndTheDocumentHistory) {
  EditingSetup s;
  ASSERT_TRUE(s.page_view && s.undo);
  CReader_Document* document = s.setup.document.get();
  CReader_FreeTextEditHost host(s.page_view, s.annot.get());
  ASSERT_TRUE(host.IsUsable());
  host.SetFocus();
  host.SetCaret(1);
  EXPECT_TRUE(host.OnChar('b'));
  EXPECT_EQ(Str(host.GetText().UTF8Encode()), "ab");
  EXPECT_TRUE(host.GetEdit()->CanUndo());
  EXPECT_FALSE(host.CanUndo(nullptr)) << "the document's history is empty";
  s.undo->AddItem(document, new NoopItem, 1);
  EXPECT_TRUE(host.CanUndo(nullptr));
  EXPECT_TRUE(host.Undo(nullptr));
  EXPECT_FALSE(host.CanUndo(nullptr));
  EXPECT_TRUE(host.CanRedo(nullptr) || !host.GetEdit()->CanRedo());
  host.KillFocus();
  // The context menu's entries are the document's edit command texts.
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(&s.setup.app);
  ASSERT_TRUE(manager);
  for (int32_t index : {0, 2, 6}) {
    EXPECT_FALSE(host.LoadMenuItemText(nullptr, index).IsEmpty()) << index;
    EXPECT_EQ(Str(host.LoadMenuItemText(nullptr, index).UTF8Encode()),
              Str(manager->GetEditCommandText(document, index).UTF8Encode()));
  }
}

}  // namespace
}  // namespace freetextedithost_test
