// The media undo items over a document with two views: every member's
// undo and redo, twice, against the saved states before and after the
// change (qpdf --json of the annotation), the swapping items, renditions
// removed, added and moved, a screen moved between pages of different
// Rotate, a deleted sound put back, and annotations that are gone or were
// made anew between steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "media/core/media_renditions.h"
#include "media/core/media_strings.h"
#include "media/screen/creader_mediaundoitem.h"
#include "media/screen/creader_renditionundoitem.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/creader_soundannot.h"
#include "media/screen/screen_create.h"
#include "media/screen/tests/screen_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_iconfit.h"
#include "pdf/interactive/cpdf_rendition.h"

namespace undo_test {
namespace {

using screentest::FileSpec;
using screentest::ScreenSetup;
using screentest::WithAnnots;

// Objects: 3 page, 4 screen, 5 sound, 6 poster form, 7 rendition action,
// 8 and 9 its renditions.
FileSpec MediaFile() {
  return WithAnnots(
      {"<< /Type /Annot /Subtype /Screen /Rect [100 100 300 200] /Contents (alt) /F 4 /CA 0.5 "
       "/C [0 0 1] /BS << /W 1 /S /S >> /MK << /R 0 >> "
       "/AA << /PV 7 0 R >> >>",
       "<< /Type /Annot /Subtype /Sound /Rect [10 10 30 30] >>"},
      {"<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0 >>\nstream\n\nendstream",
       "<< /S /Rendition /OP 0 /AN 4 0 R /R << /S /SR /R [8 0 R 9 0 R] >> >>",
       "<< /S /MR /N (one) /P << /BE << /RC 1 >> >> >>", "<< /S /MR /N (two) >>"});
}

// Undoes and redoes the item twice, comparing the saved annotation with
// the states before and after; the item is released at the end.
void RoundTrip(ScreenSetup& setup, CReader_UndoItem* item, const CPDF_Dictionary* dict,
               const std::string& before, const std::string& after, const char* caption) {
  SCOPED_TRACE(caption);
  EXPECT_EQ(item->GetCaption(), CKL_WideString::FromUTF8(caption));
  for (int round = 0; round < 2; ++round) {
    setup.document->ClearModified();
    item->Undo();
    EXPECT_EQ(setup.Json(setup.Save("undone.pdf"), dict), before) << "round " << round;
    EXPECT_TRUE(setup.document->IsModified());
    item->Redo();
    EXPECT_EQ(setup.Json(setup.Save("redone.pdf"), dict), after) << "round " << round;
  }
  item->Release();
}

struct UndoSetup : ScreenSetup {
  UndoSetup() : ScreenSetup(MediaFile()) {
    // Appearances exist before any step, so that the states compare the
    // values alone.
    if (Screen()) Screen()->ResetAppearance();
    if (Sound()) Sound()->ResetAppearance();
  }
  CPDF_Dictionary* ScreenDict() { return Screen() ? Screen()->GetAnnotDict() : nullptr; }
  std::string State(const CPDF_Dictionary* dict) { return Json(Save("state.pdf"), dict); }
  // Runs the change, makes the item and round-trips it.
  void Check(const CPDF_Dictionary* dict, const std::function<void()>& change,
             const std::function<CReader_UndoItem*()>& make, const char* caption) {
    const std::string before = State(dict);
    change();
    const std::string after = State(dict);
    EXPECT_NE(before, after) << caption;
    RoundTrip(*this, make(), dict, before, after, caption);
  }
};

TEST(MediaUndoTest, EntryItemsOfEveryValueType) {
  UndoSetup setup;
  CReader_ScreenAnnot* screen = setup.Screen();
  ASSERT_TRUE(screen);
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  CPDF_Dictionary* mk = dict->GetDict("MK");
  CPDF_Object* poster = setup.document->GetPDFDocument()->GetObjectTable()->GetObject(6);
  ASSERT_TRUE(poster);

  setup.Check(
      dict, [&] { dict->PutString("Contents", "new alt"); },
      [&] {
        auto* item =
            new CReader_MediaTextUndoItem(screen, setup.Caption(kMediaStringChangeAltText));
        item->Set(dict, "Contents", u"alt", u"new alt", false);
        return item;
      },
      "Change Alternate Text");
  setup.Check(
      dict, [&] { screen->SetTitle(u"Title \u4e2d"); },
      [&] {
        auto* item = new CReader_MediaTextUndoItem(screen, setup.Caption(kMediaStringChangeTitle));
        item->Set(dict, "T", u"", u"Title \u4e2d", false);
        return item;
      },
      "Change Annotation Title");
  // A poster where there was none: undo takes MK/I away.
  setup.Check(
      dict, [&] { mk->PutReference("I", setup.document->GetPDFDocument()->GetObjectTable(), 6); },
      [&] {
        auto* item =
            new CReader_MediaObjectUndoItem(screen, setup.Caption(kMediaStringChangePoster));
        item->Set(mk, "I", nullptr, poster, true);
        return item;
      },
      "Change Poster");
  setup.Check(
      dict, [&] { screen->SetOpacity(25); },
      [&] {
        auto* item =
            new CReader_MediaNumberUndoItem(screen, setup.Caption(kMediaStringChangeImageOpacity));
        item->Set(dict, "CA", 0.5f, 0.25f, true);
        return item;
      },
      "Change 'Image' Opacity");
  setup.Check(
      dict, [&] { screen->SetFlags(6); },
      [&] {
        auto* item =
            new CReader_MediaIntegerUndoItem(screen, setup.Caption(kMediaStringChangeVisible));
        item->Set(dict, "F", 4, 6, true);
        return item;
      },
      "Change Visible Setting");
  setup.Check(
      dict, [&] { screen->SetRotation(90); },
      [&] {
        auto* item =
            new CReader_MediaIntegerUndoItem(screen, setup.Caption(kMediaStringRotateImage));
        item->Set(mk, "R", 0, 90, true);
        return item;
      },
      "Rotate 'Image'");
  setup.Check(
      dict, [&] { screen->SetBorderWidth(3); },
      [&] {
        auto* item = new CReader_MediaBorderWidthUndoItem(
            screen, setup.Caption(kMediaStringChangeBorderWidth));
        item->Set(1, 3);
        return item;
      },
      "Change Border Thickness");
  setup.Check(
      dict, [&] { screen->SetBorderStyle(kBorderDashed); },
      [&] {
        auto* item = new CReader_MediaBorderStyleUndoItem(
            screen, setup.Caption(kMediaStringChangeBorderStyle));
        item->Set(kBorderSolid, kBorderDashed);
        return item;
      },
      "Change Border Style");
  setup.Check(
      dict, [&] { screen->CReader_BaseAnnot::SetColor(0x00FF00); },
      [&] {
        auto* item =
            new CReader_MediaColorUndoItem(screen, setup.Caption(kMediaStringChangeBorderColor));
        item->Set(0xFF0000, 0x00FF00);
        return item;
      },
      "Change Border Color");
}

TEST(MediaUndoTest, TheEntryItemFollowsTheAppearance) {
  UndoSetup setup;
  CReader_ScreenAnnot* screen = setup.Screen();
  ASSERT_TRUE(screen);
  // A visibility change repaints: the rebuilt appearance shows the old
  // opacity line again.
  auto* item =
      new CReader_MediaNumberUndoItem(screen, setup.Caption(kMediaStringChangeImageOpacity));
  screen->SetOpacity(100);
  screen->ResetAppearance();
  item->Set(screen->GetAnnotDict(), "CA", 0.5f, 1.0f, true);
  setup.first->window.log.clear();
  item->Undo();
  CPDF_Dictionary* state = screen->GetAnnotDict()
                               ->GetDict("AP")
                               ->GetStream("N")
                               ->GetDict()
                               ->GetDict("Resources")
                               ->GetDict("ExtGState")
                               ->GetDict("ImageOpacity");
  EXPECT_FLOAT_EQ(state->GetNumber("CA"), 0.5f);
  EXPECT_FALSE(setup.first->window.log.empty()) << "repainted in the first view";
  EXPECT_FALSE(setup.second->window.log.empty()) << "and in the second";
  item->Release();
}

TEST(MediaUndoTest, PlacementAndSoundIconSwap) {
  UndoSetup setup;
  CReader_ScreenAnnot* screen = setup.Screen();
  CReader_SoundAnnot* sound = setup.Sound();
  ASSERT_TRUE(screen && sound);
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  // The Image Placement dialog captures the fit, then writes its own.
  auto* fit_item =
      new CReader_MediaIconFitUndoItem(screen, setup.Caption(kMediaStringChangeImagePlacement));
  fit_item->Capture(screen->GetIconFit());
  const std::string before = setup.State(dict);
  CPDF_Dictionary* chosen = CPDF_Dictionary::Create();
  CPDF_IconFit writer(chosen);
  writer.SetScaleMethod(CPDF_IconFit::kNever);
  writer.SetProportionalScale(true);
  writer.SetFittingBounds(true);
  writer.SetIconPosition(0, 1);
  screen->SetIconFit(chosen);
  const std::string after = setup.State(dict);
  EXPECT_NE(before, after);
  RoundTrip(setup, fit_item, dict, before, after, "Change 'Image' Placement");

  // Without "Name" the sound shows the speaker; the swap brings "Ear".
  CPDF_Dictionary* sound_dict = sound->GetAnnotDict();
  ASSERT_FALSE(sound_dict->HasKey("Name"));
  auto* icon_item =
      new CReader_SoundIconUndoItem(sound, setup.Caption(kMediaStringChangeSoundIcon), "Mic");
  icon_item->Undo();
  EXPECT_EQ(sound_dict->GetString("Name"), "Mic");
  icon_item->Redo();
  EXPECT_EQ(sound_dict->GetString("Name"), "Ear");
  icon_item->Undo();
  EXPECT_EQ(sound_dict->GetString("Name"), "Mic");
  EXPECT_FLOAT_EQ(sound_dict->GetDict("AP")->GetStream("N")->GetDict()->GetRect("BBox").right,
                  13.0f)
      << "rebuilt as the microphone";
  EXPECT_EQ(icon_item->GetCaption(), u"Change 'Sound' Icon");
  icon_item->Release();
}

TEST(MediaUndoTest, RenditionsRemovedAddedAndMoved) {
  UndoSetup setup;
  CReader_ScreenAnnot* screen = setup.Screen();
  ASSERT_TRUE(screen);
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  CPDF_Document* pdf = setup.document->GetPDFDocument();
  CPDF_Dictionary* action = dict->GetDict("AA")->GetDict("PV");
  ASSERT_TRUE(action);
  CPDF_Action play(action);
  ASSERT_EQ(play.CountRenditions(), 2);
  auto names = [&] {
    std::string out;
    for (int i = 0; i < play.CountRenditions(); ++i)
      out += std::string(CPDF_Rendition(play.GetRendition(i)).GetName().UTF8Encode()) + " ";
    return out;
  };

  // Moved up: "two" to the top; undo moves it down again.
  auto* moved = new CReader_RenditionListUndoItem(setup.Page(0), action, 1,
                                                  setup.Caption(kMediaStringMoveRendition));
  CPDF_Dictionary* two = play.GetRendition(1);
  play.RemoveRendition(two);
  play.InsertRendition(pdf, two, 0);
  auto* moved_item = new CReader_RenditionListUndoItem(setup.Page(0), action, 0,
                                                       setup.Caption(kMediaStringMoveRendition));
  moved_item->MarkMovedUp();
  moved->Release();
  EXPECT_EQ(names(), "two one ");
  moved_item->Undo();
  EXPECT_EQ(names(), "one two ");
  moved_item->Redo();
  EXPECT_EQ(names(), "two one ");
  moved_item->Redo();
  EXPECT_EQ(names(), "two one ") << "already at the top";
  moved_item->Undo();
  moved_item->Release();
  EXPECT_EQ(names(), "one two ");

  // Remove both; the last one takes the action off its trigger, and undo
  // puts it back under "PV".
  const std::string full = setup.State(dict);
  std::vector<CReader_RenditionListUndoItem*> removed;
  for (int i = 1; i >= 0; --i) {
    auto* item = new CReader_RenditionListUndoItem(setup.Page(0), action, i,
                                                   setup.Caption(kMediaStringRemoveRendition));
    item->MarkRemoved();
    play.RemoveRendition(play.GetRendition(i));
    if (play.CountRenditions() == 0) Media_DetachRenditionAction(action);
    removed.push_back(item);
  }
  EXPECT_FALSE(dict->HasKey("AA"));
  for (int round = 0; round < 2; ++round) {
    removed[1]->Undo();
    removed[0]->Undo();
    ASSERT_TRUE(dict->GetDict("AA"));
    EXPECT_EQ(dict->GetDict("AA")->GetDict("PV"), action);
    EXPECT_EQ(names(), "one two ");
    EXPECT_EQ(setup.State(dict), full);
    removed[0]->Redo();
    removed[1]->Redo();
    EXPECT_FALSE(dict->HasKey("AA"));
    EXPECT_EQ(play.CountRenditions(), 0);
  }
  removed[1]->Undo();
  removed[0]->Undo();
  for (auto* item : removed) item->Release();

  // Added at the end: undo takes it out, the action stays.
  CPDF_Rendition three;
  three.GetDict()->PutString("N", "three");
  play.InsertRendition(pdf, three.GetDict(), 2);
  auto* added = new CReader_RenditionListUndoItem(setup.Page(0), action, 2,
                                                  setup.Caption(kMediaStringAddRendition));
  added->MarkAdded();
  added->Undo();
  EXPECT_EQ(names(), "one two ");
  added->Redo();
  EXPECT_EQ(names(), "one two three ");
  EXPECT_EQ(added->GetCaption(), u"Add Rendition");
  added->Release();
}

TEST(MediaUndoTest, ADirectRenditionOutlivesItsRemoval) {
  // Objects: 3 page, 4 screen whose "A" holds its rendition directly.
  ScreenSetup setup(
      WithAnnots({"<< /Type /Annot /Subtype /Screen /Rect [0 0 10 10] "
                  "/A << /S /Rendition /AN 4 0 R /R << /S /MR /N (only) >> >> >>"}));
  CPDF_Dictionary* dict = setup.Screen()->GetAnnotDict();
  CPDF_Dictionary* action = dict->GetDict("A");
  auto* item = new CReader_RenditionListUndoItem(setup.Page(0), action, 0,
                                                 setup.Caption(kMediaStringRemoveRendition));
  item->MarkRemoved();
  CPDF_Action play(action);
  ASSERT_EQ(play.CountRenditions(), 1);
  EXPECT_NE(play.GetRendition(0)->GetObjNum(), 0u);
  play.RemoveRendition(play.GetRendition(0));
  Media_DetachRenditionAction(action);
  EXPECT_FALSE(dict->HasKey("A"));
  item->Undo();
  ASSERT_EQ(dict->GetDict("A"), action) << "re-attached as A";
  ASSERT_EQ(play.CountRenditions(), 1);
  EXPECT_EQ(CPDF_Rendition(play.GetRendition(0)).GetName(), u"only");
  item->Release();
}

TEST(MediaUndoTest, RenditionSettingsWriteBackAndToggle) {
  UndoSetup setup;
  CPDF_Dictionary* action = setup.ScreenDict()->GetDict("AA")->GetDict("PV");
  CPDF_Dictionary* one = CPDF_Action(action).GetRendition(0);
  CPDF_Document* pdf = setup.document->GetPDFDocument();
  CPDF_Rendition rendition(one);
  // The edit: repeat count 1 -> 3, named in the document, no title bar.
  rendition.SetRepeatCount(3, true);
  Media_SetRenditionNamed(pdf, rendition, true);
  rendition.SetFloatingWindowTitleBar(false, true);
  rendition.GetDict()->PutString("N", "uno");
  auto* item = new CReader_RenditionSettingsUndoItem(setup.Page(0), one,
                                                     setup.Caption(kMediaStringEditRendition));
  CReader_RenditionChanges& changes = item->Changes();
  changes.repeat_count = {true, 1, 3};
  changes.named = {true, true};
  changes.title_bar = {true, false};
  changes.name = {true, u"one", u"uno"};
  for (int round = 0; round < 2; ++round) {
    item->Undo();
    EXPECT_EQ(rendition.GetRepeatCount(), 1);
    EXPECT_EQ(Media_IsRenditionNamed(pdf, rendition), 0);
    EXPECT_TRUE(rendition.HasFloatingWindowTitleBar());
    EXPECT_EQ(rendition.GetName(), u"one");
    item->Redo();
    EXPECT_EQ(rendition.GetRepeatCount(), 3);
    EXPECT_EQ(Media_IsRenditionNamed(pdf, rendition), 1);
    EXPECT_FALSE(rendition.HasFloatingWindowTitleBar());
    EXPECT_EQ(rendition.GetName(), u"uno");
  }
  EXPECT_EQ(one->GetDict("P")->GetDict("BE")->GetInteger("RC"), 3) << "best effort";
  setup.Save("edited.pdf");
  item->Release();
}

TEST(MediaUndoTest, AScreenMovedBetweenPagesTurnsWithThem) {
  FileSpec spec = MediaFile();
  spec.pages = {"/Rotate 90", ""};
  ScreenSetup setup(spec);
  CReader_Page* turned = setup.Page(0);
  CReader_Page* upright = setup.Page(1);
  CReader_ScreenAnnot* screen = setup.Screen(0);
  ASSERT_TRUE(screen);
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  screen->SetRotation(90);
  const CKL_FloatRect old_rect(100, 300, 100, 200), new_rect(50, 250, 400, 500);
  // The move as the move tool makes it: to the page without Rotate, the
  // picture turned back by 90.
  ASSERT_TRUE(turned->MoveAnnotToPage(upright, screen));
  screen->SetRotation(0);
  dict->PutRect("Rect", new_rect);
  auto* item = new CReader_MediaMoveUndoItem(screen, setup.Caption(kMediaStringMoveMultimedia));
  item->SetRects(old_rect, new_rect, turned, upright);
  for (int round = 0; round < 2; ++round) {
    item->Undo();
    EXPECT_EQ(turned->FindAnnotByDict(dict) != nullptr, true);
    EXPECT_FALSE(upright->FindAnnotByDict(dict));
    EXPECT_EQ(dict->GetDict("MK")->GetInteger("R"), 90) << "gains 90";
    EXPECT_FLOAT_EQ(dict->GetRect("Rect").bottom, 100);
    item->Redo();
    EXPECT_TRUE(upright->FindAnnotByDict(dict));
    EXPECT_EQ(dict->GetDict("MK")->GetInteger("R"), 0);
    EXPECT_FLOAT_EQ(dict->GetRect("Rect").bottom, 400);
  }
  // A stored "R" at the 32-bit limit still turns without overflow.
  dict->GetDict("MK")->PutInteger("R", INT32_MAX);
  item->Undo();
  EXPECT_EQ(dict->GetDict("MK")->GetInteger("R"), 180) << "127 + 90 - 0, down to 180";
  item->Release();
  setup.Save("moved.pdf");
}

TEST(MediaUndoTest, ADeletedSoundComesBackAtTheEnd) {
  UndoSetup setup;
  CReader_Page* page = setup.Page(0);
  CReader_SoundAnnot* sound = setup.Sound();
  ASSERT_TRUE(sound);
  CPDF_Dictionary* dict = sound->GetAnnotDict();
  auto* item = new CReader_MediaCreateDeleteUndoItem(sound, setup.Caption(kMediaStringDeleteSound));
  item->MarkDeleted();
  ASSERT_TRUE(page->RemoveAnnot(sound));
  CPDF_Array* annots = page->GetPageDict()->GetArray("Annots");
  ASSERT_EQ(annots->GetCount(), 1);
  for (int round = 0; round < 2; ++round) {
    item->Undo();
    ASSERT_EQ(annots->GetCount(), 2);
    EXPECT_EQ(annots->GetDict(1), dict) << "the same dictionary, at the end";
    EXPECT_TRUE(Media_AsSoundAnnot(page->FindAnnotByDict(dict)));
    setup.first->window.log.clear();
    item->Redo();
    EXPECT_EQ(annots->GetCount(), 1);
    EXPECT_FALSE(page->FindAnnotByDict(dict));
    // [10 10 30 30] grown by 5: x 5..35, y 792 - 35 .. 792 - 5.
    bool repainted = false;
    for (const std::string& line : setup.first->window.log)
      repainted = repainted || line.rfind("invalidate 5,757,35,787", 0) == 0;
    EXPECT_TRUE(repainted);
  }
  item->Undo();
  item->Release();
  setup.Save("deleted.pdf");
}

TEST(MediaUndoTest, ACreatedScreenGoesAndComesBack) {
  UndoSetup setup;
  CReader_Page* page = setup.Page(0);
  CReader_ScreenAnnot* screen =
      Reader_CreateMediaScreenAnnot(&setup.app, page, CKL_FloatRect(0, 50, 0, 50), u"",
                                    u"http://127.0.0.1/x.mp4", u"video/mp4", 0, 1);
  ASSERT_TRUE(screen);
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  auto* item =
      new CReader_MediaCreateDeleteUndoItem(screen, setup.Caption(kMediaStringCreateMultimedia));
  item->MarkCreated();
  CPDF_Array* annots = page->GetPageDict()->GetArray("Annots");
  for (int round = 0; round < 2; ++round) {
    item->Undo();
    EXPECT_FALSE(page->FindAnnotByDict(dict));
    EXPECT_EQ(annots->GetCount(), 2);
    item->Redo();
    EXPECT_TRUE(Media_AsScreenAnnot(page->FindAnnotByDict(dict)));
    EXPECT_EQ(annots->GetDict(2), dict);
  }
  item->Redo();
  EXPECT_EQ(annots->GetCount(), 3) << "never twice in Annots";
  EXPECT_EQ(item->GetCaption(), u"Create 'Multimedia'");
  item->Release();
  setup.Save("created.pdf");
}

TEST(MediaUndoTest, AnAnnotationGoneOrMadeAnewBetweenSteps) {
  UndoSetup setup;
  CReader_Page* page = setup.Page(0);
  CReader_ScreenAnnot* screen = setup.Screen();
  ASSERT_TRUE(screen);
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  screen->SetBorderWidth(3);
  auto* item =
      new CReader_MediaBorderWidthUndoItem(screen, setup.Caption(kMediaStringChangeBorderWidth));
  item->Set(1, 3);
  // The object goes and a new one is made over the same dictionary.
  ASSERT_TRUE(page->RemoveAnnot(screen));
  ASSERT_TRUE(page->AddAnnotFromDict(dict, -1));
  item->Undo();
  EXPECT_EQ(dict->GetDict("BS")->GetInteger("W"), 1);
  // Gone from the page: nothing is written, the document still changes.
  ASSERT_TRUE(page->RemoveAnnot(page->FindAnnotByDict(dict)));
  setup.document->ClearModified();
  item->Redo();
  EXPECT_EQ(dict->GetDict("BS")->GetInteger("W"), 1);
  EXPECT_TRUE(setup.document->IsModified());
  item->Release();
  auto* fit = new CReader_MediaIconFitUndoItem(setup.Page(0), dict,
                                               setup.Caption(kMediaStringChangeImagePlacement));
  fit->Undo();
  fit->Release();
  auto* moved =
      new CReader_MediaMoveUndoItem(setup.Page(0), dict, setup.Caption(kMediaStringMoveImage));
  moved->SetRects(CKL_FloatRect(0, 1, 0, 1), CKL_FloatRect(2, 3, 2, 3), nullptr, nullptr);
  moved->Undo();
  EXPECT_FLOAT_EQ(dict->GetRect("Rect").left, 100) << "not on the page: unchanged";
  moved->Release();
}

}  // namespace
}  // namespace undo_test
