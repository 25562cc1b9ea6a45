// The note tool: where clicks and drags put the note, its rotation for the
// page and the view, the defaults it is made with, its open popup, the
// Hand tool afterwards, the panel and comments notices and the creation's
// undo step; the drag frame and a tracking that loses its page view.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/reader_docstamps.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/types/tests/note_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"

namespace notetool_test {
namespace {

using markup_test::Joined;
using note_test::NoteOptions;
using note_test::NoteReader;
using note_test::Numbers;
using note_test::Utf8;

std::string Data(CPDF_Stream* stream) {
  if (!stream || !stream->GetRawData()) return "";
  return std::string(reinterpret_cast<const char*>(stream->GetRawData()), stream->GetRawSize());
}

int Lines(const std::string& text) {
  std::istringstream in(text);
  int count = 0;
  for (std::string line; std::getline(in, line);) ++count;
  return count;
}

// Stored note defaults that go away with the test.
class NoteDefaults {
 public:
  explicit NoteDefaults(CReader_SettingsStore* store) : store_(store) {}
  ~NoteDefaults() {
    if (store_)
      for (const char16_t* name : {u"TextType", u"Color", u"Opacity", u"Author", u"Subject"})
        store_->DeleteValue(u"Annotation\\Text", name);
  }
  void Int(const char16_t* name, uint32_t value) {
    if (store_) store_->WriteInt(u"Annotation\\Text", name, value);
  }

 private:
  CReader_SettingsStore* store_;
};

TEST(NoteTool, PlacesTheTwentyUnitSquareOnThePage) {
  struct Case {
    const char* what;
    float x, y;
    int32_t dx;  // release this many pixels to the right: a drag
    std::vector<float> rect;
  };
  const Case cases[] = {
      {"click centres", 100, 700, 0, {90, 690, 110, 710}},
      {"drag hangs from the press", 100, 700, 30, {100, 680, 120, 700}},
      {"one pixel is a drag", 100, 700, 1, {100, 680, 120, 700}},
      {"left edge shifts right", 5, 400, 0, {0, 390, 20, 410}},
      {"top right corner shifts left and down", 610, 790, 0, {592, 772, 612, 792}},
      {"a drag at the bottom shifts up", 300, 10, 5, {300, 0, 320, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NoteReader r;
    ASSERT_TRUE(r.ok());
    r.Use("TextAnnot Tool");
    CReader_TextAnnot* note = r.Click(0, c.x, c.y, c.dx);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(Numbers(note->GetAnnotDict(), "Rect"), c.rect);
  }
}

TEST(NoteTool, RotationAddsTheViewTurnsUnreduced) {
  struct Case {
    int page_rotate;
    int view_turns;
    int note_rotate;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{90, 1, 180}, Case{270, 1, 360}, Case{0, 3, 270}}) {
    SCOPED_TRACE(std::to_string(c.page_rotate) + " + " + std::to_string(c.view_turns));
    NoteReader r(NoteOptions{{c.page_rotate}, true, c.view_turns});
    ASSERT_TRUE(r.ok());
    r.Use("TextAnnot Tool");
    CReader_TextAnnot* note = r.Click(0, 300, 400);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetAnnotDict()->GetInteger("Rotate"), c.note_rotate);
  }
  EXPECT_EQ(Reader_NoteRotation(270, 1), 360);
}

TEST(NoteTool, NewNoteHasTheDefaultsItsPopupOpenAndOneUndoStep) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  r.Use("TextAnnot Tool");
  markup_test::Log().clear();
  CReader_TextAnnot* note = r.Click(0, 100, 700);
  ASSERT_NE(note, nullptr);
  CPDF_Dictionary* dict = note->GetAnnotDict();
  EXPECT_EQ(Numbers(dict, "C"), (std::vector<float>{1, 1, 0}));
  EXPECT_EQ(dict->GetNumber("CA"), 1.0f);
  EXPECT_EQ(dict->GetString("Name"), "Comment");
  EXPECT_EQ(Utf8(dict->GetWideText("T")), Utf8(Reader_LoginName()));
  EXPECT_EQ(Utf8(dict->GetWideText("Subj")), "Note");
  EXPECT_EQ(dict->GetInteger("F"), 28);
  EXPECT_TRUE(dict->HasKey("CreationDate"));
  ASSERT_NE(dict->GetDict("AP"), nullptr);
  EXPECT_NE(dict->GetDict("AP")->GetStream("N"), nullptr);
  EXPECT_NE(dict->GetDict("AP")->GetStream("D"), nullptr);

  // The popup: open, in the page's list, its window shown with the note's
  // icon and its own item focused.
  CPDF_Dictionary* popup_dict = dict->GetDict("Popup");
  ASSERT_NE(popup_dict, nullptr);
  EXPECT_TRUE(popup_dict->GetBoolean("Open"));
  EXPECT_EQ(popup_dict->GetDict("Parent"), dict);
  EXPECT_EQ(r.Count(0, "Popup"), 1);
  auto* comments = markup_test::FakeCommentsModule::current;
  ASSERT_EQ(comments->controllers.size(), 1u);
  markup_test::FakeController* window = comments->controllers[0].get();
  EXPECT_EQ(window->visible, 1);
  EXPECT_EQ(window->icon, 2);
  EXPECT_EQ(window->focused, &window->own);

  EXPECT_EQ(r.CurrentTool(), "Hand");
  // Added on its page (relayout, not expanded, no document key, hidden
  // comments applied) and selected by its dictionary.
  EXPECT_NE(Joined("panel:").find("add Text page 0 10-1; select Text"), std::string::npos)
      << Joined("panel:");
  EXPECT_EQ(Joined("comments:new"), " Text");
  ASSERT_TRUE(r.undo()->CanUndo(&r.document));
  EXPECT_EQ(Utf8(r.undo()->GetUndoMenuText(&r.document)), "&Undo Create 'Note'");
  EXPECT_TRUE(r.document.IsModified());
}

TEST(NoteTool, StoredDefaultsWinAndAnUnknownTypeDrawsNoIcon) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  NoteDefaults defaults(r.f.app.GetSettingsStore());
  defaults.Int(u"TextType", 20);
  defaults.Int(u"Color", 0x0000FF);
  defaults.Int(u"Opacity", 50);
  r.Use("TextAnnot Tool");
  CReader_TextAnnot* note = r.Click(0, 200, 200);
  ASSERT_NE(note, nullptr);
  CPDF_Dictionary* dict = note->GetAnnotDict();
  EXPECT_EQ(dict->GetString("Name"), "Unknown");
  EXPECT_EQ(Numbers(dict, "C"), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(dict->GetNumber("CA"), 0.5f);
  const std::string normal = Data(dict->GetDict("AP")->GetStream("N"));
  // The colours, the line width and the opacity state: no outline.
  EXPECT_EQ(Lines(normal), 4) << normal;
  EXPECT_EQ(normal.find(" c\n"), std::string::npos) << normal;

  // A known type draws its outline.
  defaults.Int(u"TextType", 12);
  r.Use("TextAnnot Tool");
  CReader_TextAnnot* star = r.Click(0, 400, 200);
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->GetAnnotDict()->GetString("Name"), "Star");
  EXPECT_GT(Lines(Data(star->GetAnnotDict()->GetDict("AP")->GetStream("N"))), 4);
}

TEST(NoteTool, PressOutsideThePageIsNotTaken) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  r.Use("TextAnnot Tool");
  const POINT outside{700, 100};  // right of the 612-pixel page
  EXPECT_EQ(r.tool()->OnLButtonDown(r.view(0), MK_LBUTTON, &outside), 0);
  EXPECT_FALSE(r.tool()->IsTracking());
  EXPECT_EQ(r.tool()->OnLButtonUp(r.view(0), 0, &outside), 1);
  EXPECT_TRUE(r.Notes(0).empty());
  EXPECT_EQ(r.CurrentTool(), "TextAnnot Tool");
}

TEST(NoteTool, DragFrameIsClippedToThePageAndTrackingEndsWithTheTool) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  r.Use("TextAnnot Tool");
  CReader_TextAnnotTool* tool = r.tool();
  const POINT down = r.Device(0, 600, 100);
  ASSERT_EQ(tool->OnLButtonDown(r.view(0), MK_LBUTTON, &down), 1);
  EXPECT_EQ(tool->OnMouseWheel(r.view(0), MK_LBUTTON, 120, &down), 1);
  const POINT far{down.x + 200, down.y + 50};
  EXPECT_EQ(tool->OnMouseMove(r.view(0), MK_LBUTTON, &far), 1);
  const KL_RECT frame = tool->GetLastFrame();
  EXPECT_EQ(frame.left, down.x);
  EXPECT_EQ(frame.right, 612);  // the page's right edge
  EXPECT_EQ(frame.bottom, down.y + 50);
  // Another tool becomes current: the press is forgotten and makes no note.
  r.Use("Hand");
  EXPECT_FALSE(tool->IsTracking());
  EXPECT_EQ(tool->OnMouseWheel(r.view(0), 0, 120, &down), 0);
  tool->OnLButtonUp(r.view(0), 0, &far);
  EXPECT_TRUE(r.Notes(0).empty());

  // A page view that closes ends the tracking too.
  r.Use("TextAnnot Tool");
  ASSERT_EQ(tool->OnLButtonDown(r.view(0), MK_LBUTTON, &down), 1);
  tool->OnPageViewClosing(r.view(0));
  EXPECT_FALSE(tool->IsTracking());
  tool->OnLButtonUp(r.view(0), 0, &down);
  EXPECT_TRUE(r.Notes(0).empty());
}

TEST(NoteTool, ActivationClearsTheAnnotationSelection) {
  NoteReader r;
  ASSERT_TRUE(r.ok());
  r.Use("TextAnnot Tool");
  CReader_TextAnnot* note = r.Click(0, 100, 100);
  ASSERT_NE(note, nullptr);
  r.document.AddToSelection(note);
  r.document.SetFocusAnnot(note);
  ASSERT_EQ(r.document.GetSelectedAnnotCount(), 1);
  r.Use("TextAnnot Tool");
  EXPECT_EQ(r.document.GetSelectedAnnotCount(), 0);
  EXPECT_EQ(r.document.GetFocusAnnot(), nullptr);
}

}  // namespace
}  // namespace notetool_test
