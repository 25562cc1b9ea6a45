// The comments module over a document with markup annotations: popup
// geometry, the comment visibility of replies, exempted and hidden
// comments, the hover tooltip, groups through the comment hook, the
// listener list and the note item search.
#include <memory>
#include <string>

#include "annot/modules/reader_modulelookup.h"
#include "app/objects/tests/view_test_fakes.h"
#include "gtest/gtest.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/tests/markup_test_support.h"
#include "markup/comments/hook/creader_commenthook.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/visibility/creader_commentvisibilitymgr.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace comments_test {
namespace comments_document_test {

constexpr char kCommentsFile[] = "comments.pdf";

CReader_Module* MakeComments(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateMarkupAnnotModule(instance, app);
}

// The markup fixture with the comments module loaded and the document's
// Show/Hide-All record made, as "document loaded" makes it.
struct CommentsSetup : markup_test::MarkupSetup {
  explicit CommentsSetup(double zoom = 1.0) : MarkupSetup(kCommentsFile, false, zoom) {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[21] = MakeComments;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    modules_loaded = true;
    module = Reader_FindModuleAs<CReader_MarkupAnnotModule>(&app, kMarkupAnnotModuleName);
    EXPECT_NE(module, nullptr);
    app.FireDocumentOpened(document.get());
  }
  CReader_CommentVisibilityMgr* Visibility() { return module->GetVisibilityMgr(); }
  CReader_MarkupAnnotModule* module = nullptr;
};

TEST(CommentGeometry, PopupSizesInPointsAreScreenPixelsAtAnyZoom) {
  for (double zoom : {0.5, 1.0, 4.0}) {
    SCOPED_TRACE(zoom);
    CommentsSetup setup(zoom);
    KL_RECT out{};
    setup.module->PopupRectToDevice(setup.page_view, CKL_FloatRect(100, 280, 500, 620), &out,
                                    1.0f / 72);
    int32_t x = 0;
    int32_t y = 0;
    setup.page_view->PageToDevice(100, 620, &x, &y);
    EXPECT_EQ(out.left, x);
    EXPECT_EQ(out.top, y);
    EXPECT_EQ(out.right - out.left, 240);
    EXPECT_EQ(out.bottom - out.top, 160);
    Reader_PopupRectToWindow(setup.page_view, 100, 280, 476, 620, &out, 1.0f / 72);
    EXPECT_EQ(out.right - out.left, 240);
    EXPECT_EQ(out.bottom - out.top, 192);
    CKL_FloatRect back;
    Reader_WindowRectToPopup(setup.page_view, out.left, out.top, out.right, out.bottom, &back,
                             1.0f / 72);
    EXPECT_NEAR(back.left, 100, 1 / zoom);
    EXPECT_NEAR(back.top, 620, 1 / zoom);
    EXPECT_NEAR(back.right, 280, 1);
    EXPECT_NEAR(back.bottom, 476, 1);
  }
  KL_RECT none{1, 2, 3, 4};
  Reader_PopupRectToWindow(nullptr, 0, 10, 0, 10, &none, 1);
  EXPECT_EQ(none.right, 0);
}

TEST(CommentVisibility, RepliesExemptAndHiddenComments) {
  CommentsSetup setup;
  CReader_MarkupAnnot* note = setup.Annot("note1");
  CReader_MarkupAnnot* reply = setup.Annot("r1");     // "IRT" without "RT"
  CReader_MarkupAnnot* reply_r = setup.Annot("r2");   // "RT" "R"
  CReader_MarkupAnnot* member = setup.Annot("mem1");  // "RT" "Group": not a reply
  CReader_CommentServices* services = Reader_GetMarkupAnnotModule(&setup.app);
  ASSERT_NE(services, nullptr);
  EXPECT_TRUE(services->IsCommentShown(note));
  EXPECT_TRUE(services->IsCommentShown(member));
  EXPECT_FALSE(services->IsCommentShown(reply));
  EXPECT_FALSE(services->IsCommentShown(reply_r));
  EXPECT_EQ(Reader_IsCommentShown(note), 1);

  // Hide All in force: only the exempted comment stays.
  setup.Visibility()->SetShowFlag(setup.document.get(), 0);
  EXPECT_FALSE(services->IsCommentShown(note));
  services->ExemptFromHideAll(note);
  services->ExemptFromHideAll(nullptr);
  EXPECT_TRUE(services->IsCommentShown(note));
  EXPECT_FALSE(services->IsCommentShown(member));
  setup.module->RegisterNewAnnot(reply);
  EXPECT_FALSE(services->IsCommentShown(reply));  // a reply never shows by itself
  // A second Hide All clears the exemptions.
  setup.Visibility()->SetShowFlag(setup.document.get(), 0);
  EXPECT_FALSE(services->IsCommentShown(note));

  // Its own Hidden flag hides an exempted comment too.
  services->ExemptFromHideAll(note);
  CPDF_Dictionary* dict = note->GetCoreAnnot()->GetAnnotDict();
  dict->PutInteger("F", 2);
  EXPECT_FALSE(services->IsCommentShown(note));
}

TEST(CommentVisibility, RecordsFollowTheDocumentsLife) {
  CommentsSetup setup;
  CReader_CommentVisibilityMgr* visibility = setup.Visibility();
  IReader_Document* document = setup.document.get();
  EXPECT_TRUE(visibility->HasRecord(document));
  EXPECT_EQ(visibility->GetShowFlag(document), 1);
  visibility->SetShowFlag(document, 0);
  setup.app.FireDocumentOpened(document);  // present: kept as it is
  EXPECT_EQ(visibility->GetShowFlag(document), 0);
  setup.app.FireDocumentWillClose(document);
  EXPECT_FALSE(visibility->HasRecord(document));
  EXPECT_EQ(visibility->GetShowFlag(document), 0);
  // Without a record nothing is exempted and nothing is shown.
  CReader_MarkupAnnot* note = setup.Annot("note1");
  setup.module->ExemptFromHideAll(note);
  EXPECT_FALSE(visibility->IsExempt(note));
  EXPECT_FALSE(setup.module->IsCommentShown(note));
  EXPECT_FALSE(setup.module->IsViewHidingPopups(&setup.first->view));
}

TEST(CommentHover, TooltipFollowsTheFlagAndThePopup) {
  CommentsSetup setup;
  CReader_CommentServices* services = Reader_GetMarkupAnnotModule(&setup.app);
  IReader_CommentsHost* host = Reader_GetCommentsHost(&setup.app);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(Reader_ShowHoverTooltip(&setup.app), 1);  // nothing hovered
  CReader_MarkupAnnot* root = setup.Annot("root");
  host->SetHoverAnnot(root);
  EXPECT_EQ(services->GetHoveredAnnot(), root);
  setup.app.SetActiveDocument(setup.document.get());
  EXPECT_EQ(Reader_ShowHoverTooltip(&setup.app), 1);
  const bool shown = root->GetTooltip() != nullptr;
  services->EnableHoverTooltips(0);
  EXPECT_EQ(root->GetTooltip(), nullptr);  // switching off also hides it
  EXPECT_EQ(Reader_ShowHoverTooltip(&setup.app), 0);
  EXPECT_EQ(root->GetTooltip(), nullptr);
  services->EnableHoverTooltips(1);
  services->ShowHoverTooltip();
  EXPECT_EQ(root->GetTooltip() != nullptr, shown);
  services->HideHoverTooltip();
  EXPECT_EQ(root->GetTooltip(), nullptr);

  // A comment whose popup is open shows no tooltip.
  CReader_MarkupAnnot* note = setup.Annot("note1");
  ASSERT_NE(note->GetPopup(false), nullptr);
  ASSERT_TRUE(note->GetPopup(false)->GetOpen());
  host->SetHoverAnnot(note);
  EXPECT_EQ(Reader_ShowHoverTooltip(&setup.app), 1);
  EXPECT_EQ(note->GetTooltip(), nullptr);
  Reader_SetHoverAnnot(&setup.app, nullptr);
  EXPECT_EQ(services->GetHoveredAnnot(), nullptr);
  setup.app.SetActiveDocument(nullptr);
}

// The hover timer asks for the hovered comment later: a comment that goes
// (its page unloaded, its document closed) must not stay the hovered one.
TEST(CommentHover, AHoveredCommentThatGoesIsNoLongerHovered) {
  CommentsSetup setup;
  CReader_CommentServices* services = Reader_GetMarkupAnnotModule(&setup.app);
  IReader_CommentsHost* host = Reader_GetCommentsHost(&setup.app);
  ASSERT_NE(host, nullptr);
  CReader_MarkupAnnot* root = setup.Annot("root");
  auto going = std::make_unique<CReader_MarkupAnnot>(root->GetCoreAnnot(), root->GetOwnerPage());
  host->SetHoverAnnot(root);
  going.reset();  // another comment going leaves the hover alone
  EXPECT_EQ(services->GetHoveredAnnot(), root);
  going = std::make_unique<CReader_MarkupAnnot>(root->GetCoreAnnot(), root->GetOwnerPage());
  host->SetHoverAnnot(going.get());
  going.reset();
  EXPECT_EQ(services->GetHoveredAnnot(), nullptr);
  EXPECT_EQ(Reader_ShowHoverTooltip(&setup.app), 1);
}

// An annotation over a core annotation of its own dictionary.
class CoreAnnot : public view_test::FakeAnnot {
 public:
  explicit CoreAnnot(const char* subtype)
      : FakeAnnot(subtype, subtype, 0), dict_(CPDF_Dictionary::Create()) {
    dict_->PutName("Subtype", subtype);
    core_ = std::make_unique<CPDF_Annotation>(dict_);
  }
  ~CoreAnnot() override {
    core_.reset();
    dict_->Release();
  }
  CPDF_Annotation* GetCoreAnnot() override { return core_.get(); }

 private:
  CPDF_Dictionary* dict_;
  std::unique_ptr<CPDF_Annotation> core_;
};

TEST(CommentHook, ContainsTheFourteenCommentSubtypes) {
  CReader_CommentHook hook(nullptr);
  for (const char* subtype :
       {"Text", "FreeText", "Line", "Square", "Circle", "Polygon", "PolyLine", "Highlight",
        "Underline", "Squiggly", "StrikeOut", "Caret", "Ink", "FileAttachment"}) {
    CoreAnnot annot(subtype);
    EXPECT_EQ(hook.Contains(&annot), 1) << subtype;
  }
  for (const char* subtype : {"Stamp", "Redact", "Link", "Popup", "Widget", "text"}) {
    CoreAnnot annot(subtype);
    EXPECT_EQ(hook.Contains(&annot), 0) << subtype;
  }
  // A subtype written as a string is read as its text; none is no comment.
  for (const bool as_string : {true, false}) {
    CoreAnnot annot("Text");
    CPDF_Dictionary* dict = annot.GetCoreAnnot()->GetAnnotDict();
    if (as_string)
      dict->PutString("Subtype", "Ink");
    else
      dict->Remove("Subtype");
    EXPECT_EQ(hook.Contains(&annot), as_string ? 1 : 0) << as_string;
  }
  view_test::FakeAnnot xfa_widget("xfa", "Text", 0);  // no core annotation
  EXPECT_FALSE(Reader_IsCommentAnnot(&xfa_widget));
  EXPECT_FALSE(Reader_IsCommentAnnot(nullptr));
  EXPECT_EQ(hook.GetHead(&xfa_widget), nullptr);
  EXPECT_EQ(hook.IsActive(&xfa_widget), 0);
}

TEST(CommentHook, GroupsAndReplies) {
  CommentsSetup setup;
  CReader_CommentHook* hook = setup.module->GetHook();
  CReader_MarkupAnnot* head = setup.Annot("head");
  CReader_MarkupAnnot* member = setup.Annot("mem1");
  CReader_MarkupAnnot* note = setup.Annot("note1");
  EXPECT_EQ(hook->GetHead(member), head);
  EXPECT_EQ(hook->GetHead(head), head);
  EXPECT_EQ(hook->GetHead(note), note);  // ungrouped: heads itself
  EXPECT_EQ(hook->GetHead(setup.Annot("r1")), nullptr);
  CReader_MarkupAnnot* second = setup.Annot("mem2");
  EXPECT_EQ(hook->GetHead(second), head);
  EXPECT_EQ(hook->GetMemberCount(head), 2);
  EXPECT_EQ(hook->GetMemberCount(setup.Annot("root")), 0);  // replies are not members
  EXPECT_EQ(hook->GetMember(head, 0), member);
  EXPECT_EQ(hook->GetMember(head, 1), second);
  EXPECT_EQ(hook->GetMember(head, 2), nullptr);
  EXPECT_EQ(hook->GetMember(head, -1), nullptr);
}

// The router asks the hook: a group member's events go through its group,
// replies and hidden comments get none.
TEST(CommentHook, TheRouterTreatsTheGroupAsOne) {
  CommentsSetup setup;
  setup.router.SetGroupProvider(setup.module->GetHook());
  CReader_MarkupAnnot* head = setup.Annot("head");
  CReader_MarkupAnnot* second = setup.Annot("mem2");
  EXPECT_EQ(setup.router.GetEventHandler(second), &setup.square);
  EXPECT_EQ(setup.router.GetEventHandler(head), &setup.square);
  EXPECT_EQ(setup.router.GetEventHandler(setup.Annot("r1")), nullptr);
  setup.Visibility()->SetShowFlag(setup.document.get(), 0);
  EXPECT_EQ(setup.router.GetEventHandler(second), nullptr);
  setup.module->ExemptFromHideAll(second);
  EXPECT_EQ(setup.router.GetEventHandler(second), &setup.square);
  setup.router.SetGroupProvider(nullptr);
}

class Listener : public CReader_CommentListener {};

TEST(CommentHook, ListenerListKeepsEachListenerOnce) {
  CReader_CommentHook hook(nullptr);
  Listener a;
  Listener b;
  EXPECT_EQ(hook.AddListener(nullptr), 0);
  EXPECT_EQ(hook.AddListener(&a), 1);
  EXPECT_EQ(hook.AddListener(&a), 1);
  EXPECT_EQ(hook.AddListener(&b), 1);
  EXPECT_EQ(hook.GetListeners().size(), 2u);
  Listener unknown;
  hook.RemoveListener(&unknown);
  hook.RemoveListener(nullptr);
  EXPECT_EQ(hook.GetListeners().size(), 2u);
  hook.RemoveListener(&a);
  ASSERT_EQ(hook.GetListeners().size(), 1u);
  EXPECT_EQ(hook.GetListeners()[0], &b);
}

TEST(CommentRoutines, FindNoteItemSearchesDepthFirst) {
  int note_value = 0;
  int reply_value = 0;
  int other_value = 0;
  int nested_value = 0;
  markup_test::FakeNoteItem note(nullptr, nullptr);
  note.SetPrivateData(&note_value);
  auto* reply = static_cast<markup_test::FakeNoteItem*>(note.CreateSubItem());
  auto* other = static_cast<markup_test::FakeNoteItem*>(note.CreateSubItem());
  ASSERT_NE(reply, nullptr);
  ASSERT_NE(other, nullptr);
  reply->SetPrivateData(&reply_value);
  other->SetPrivateData(&other_value);
  auto* nested = static_cast<markup_test::FakeNoteItem*>(reply->CreateSubItem());
  ASSERT_NE(nested, nullptr);
  nested->SetPrivateData(&nested_value);
  EXPECT_EQ(Reader_FindNoteItem(&note, &note_value), &note);
  EXPECT_EQ(Reader_FindNoteItem(&note, &nested_value), nested);
  EXPECT_EQ(Reader_FindNoteItem(&note, &other_value), other);
  EXPECT_EQ(Reader_FindNoteItem(other, &nested_value), nullptr);
  int missing = 0;
  EXPECT_EQ(Reader_FindNoteItem(&note, &missing), nullptr);
  EXPECT_EQ(Reader_FindNoteItem(&note, nullptr), nullptr);
  EXPECT_EQ(Reader_FindNoteItem(nullptr, &note_value), nullptr);
}

}  // namespace comments_document_test
}  // namespace comments_test
