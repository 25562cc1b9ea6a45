// Fakes of the markup annotation tests and fuzz targets, free of the test
// framework: a markup handler that makes CReader_MarkupAnnot objects for the
// markup subtypes, and recording fakes of the comments module (its popup
// window controllers with note item trees, notify objects, undo items) and
// of the Comments panel.
#ifndef MARKUP_BASE_TESTS_MARKUP_FAKES_H_
#define MARKUP_BASE_TESTS_MARKUP_FAKES_H_

#include <memory>
#include <string>
#include <vector>

#include "annot/annots/creader_annothandler.h"
#include "annot/tests/stub_annot_handler.h"
#include "annot/undo/creader_undoitem.h"
#include "app/objects/application/creader_module.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "widgets/cpwl_color.h"
#include "widgets/cpwl_noteitem.h"

namespace markup_test {

// The process-wide log of the fakes below, in call order.
std::vector<std::string>& Log();
std::string Joined(const std::string& prefix);

// The "NM" of an annotation object or dictionary ("?" without one).
std::string NameOf(CReader_Annot* annot);
std::string NameOf(const CPDF_Dictionary* dict);

// The arguments of the last rectangle-change item made.
struct RectChangeRecord {
  CKL_FloatRect old_rect;
  CKL_FloatRect new_rect;
  std::string old_date;
  std::string new_date;
};

// A markup object whose subtype is its dictionary's, as the annotation
// types' objects answer.
class TestMarkupAnnot : public CReader_MarkupAnnot {
 public:
  using CReader_MarkupAnnot::CReader_MarkupAnnot;
  CKL_ByteString GetSubtype() override;
  void ResetAppearance() override { ++appearance_resets; }
  int32_t appearance_resets = 0;
};

// Makes TestMarkupAnnot objects (plain base objects for "Popup") and loads
// their popups, as the markup handler base does; every event is ignored.
class MarkupHandler : public annot_test::StubAnnotHandler {
 public:
  MarkupHandler(const char* type, bool markup) : type_(type), markup_(markup) {}
  CKL_ByteString GetType() override { return type_; }
  CKL_ByteString GetName() override { return type_ + "Handler"; }
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override;
  void OnLoaded(CReader_Annot* annot) override;
  int32_t OnSetFocus(CReader_Annot*) override { return accept_focus; }

  bool load_popups = true;
  // What OnSetFocus answers: 0 refuses the focus.
  int32_t accept_focus = 0;

 private:
  CKL_ByteString type_;
  bool markup_;
};

class FakeController;

// A note item with its sub-items; CreateSubItem tells the window's notify
// object while the window's notifications are on, as the note widget does.
class FakeNoteItem : public CPWL_NoteItemAccess {
 public:
  FakeNoteItem(FakeController* window, FakeNoteItem* parent) : window_(window), parent_(parent) {}
  ~FakeNoteItem() = default;
  void SetPrivateData(void* data) override { private_data = data; }
  void SetBkColor(const CPWL_Color& color) override { background = color; }
  void SetSubjectName(const CKL_WideString& text) override { subject = text; }
  void SetAuthorName(const CKL_WideString& text) override { author = text; }
  void SetDateTime(const SYSTEMTIME& time, const CKL_WideString& text) override {
    date = time;
    date_text = text;
  }
  void SetContents(const CKL_WideString& text) override { contents = text; }
  void SetStateMark(KL_INT32 kind) override { state_mark = kind; }
  CPWL_NoteItemAccess* CreateSubItem() override;
  KL_INT32 CountSubItems() override { return static_cast<KL_INT32>(children.size()); }
  CPWL_NoteItemAccess* GetSubItems(KL_INT32 index) override;
  void DeleteSubItem(CPWL_NoteItemAccess* item) override;
  void SetFocus() override {}
  void SetEditSel(KL_INT32, KL_INT32) override {}
  void GetEditSel(KL_INT32& start, KL_INT32& end) override { start = end = -1; }
  CPWL_NoteItemAccess* GetParentItem() override { return parent_; }
  void* GetPrivateData() override { return private_data; }
  CKL_WideString GetAuthorName() override { return author; }
  CPWL_Color GetBkColor() override { return background; }
  CKL_WideString GetContents() override { return contents; }
  SYSTEMTIME GetDateTime() override { return date; }
  CKL_WideString GetSubjectName() override { return subject; }
  CPWL_Edit* GetEdit() override { return nullptr; }

  // "author[child,child]" down the tree, for comparisons.
  std::string Tree();
  // Items of the tree, this one included.
  int Count();
  int Depth();

  void* private_data = nullptr;
  CPWL_Color background;
  CKL_WideString subject;
  CKL_WideString author;
  SYSTEMTIME date{};
  CKL_WideString date_text;
  CKL_WideString contents;
  KL_INT32 state_mark = -1;
  std::vector<std::unique_ptr<FakeNoteItem>> children;

 private:
  FakeController* window_;
  FakeNoteItem* parent_;
};

class FakeController : public CReader_PopupWndController {
 public:
  FakeController(CReader_PageView* page_view, CPWL_NoteNotify* notify)
      : page_view(page_view), notify(notify), own(this, nullptr) {}
  int32_t Move(const KL_RECT& r) override {
    rect = r;
    return 1;
  }
  void SetNoCopy(int32_t) override {}
  void SetReadOnly(int32_t flag) override { read_only = flag; }
  void SetNotifyEnabled(int32_t flag) override { notify_enabled = flag; }
  void SetDimWhenInactive(int32_t) override {}
  void Show(int32_t flag) override { visible = flag; }
  void SetAnchor(const POINT& point) override { anchor = point; }
  CPWL_NoteItemAccess* GetFocusedItem() override { return focused; }
  void MoveTo(const KL_RECT& r) override { rect = r; }
  void ShowConnector(int32_t flag) override { connector = flag; }
  void SetIconKind(int32_t kind) override { icon = kind; }
  void RepaintParentArea() override { ++repaints; }
  void FocusItem(CPWL_NoteItemAccess* item) override { focused = item; }
  void BringToTop() override { ++raised; }
  void RetranslateTexts() override {}
  void EndEdit() override {}
  int32_t IsVisible() override { return visible; }
  int32_t IsWindow() override { return 1; }
  CPWL_NoteItemAccess* GetOwnItem() override { return &own; }
  int32_t Query() override { return 0; }
  void GetRect(KL_RECT* out) override { *out = rect; }
  void GetAnchor(POINT* out) override { *out = anchor; }
  HWND GetHwnd() override { return nullptr; }
  void Replace() override {}
  void RepaintCaptionArea() override { ++caption_repaints; }

  CReader_PageView* page_view;
  CPWL_NoteNotify* notify;
  FakeNoteItem own;
  KL_RECT rect{};
  POINT anchor{};
  int32_t read_only = 0;
  int32_t notify_enabled = 1;
  int32_t visible = 0;
  int32_t connector = 0;
  int32_t icon = -2;
  int32_t repaints = 0;
  int32_t raised = 0;
  int32_t caption_repaints = 0;
  CPWL_NoteItemAccess* focused = nullptr;
};

// The comments module's notify object: a new reply item gets a reply
// annotation of its parent item's annotation.
class FakeNotify final : public CPWL_NoteNotify {
 public:
  FakeNotify(CReader_MarkupAnnot* annot) : annot_(annot) {}
  ~FakeNotify() = default;
  void OnItemCreate(CPWL_NoteItemAccess* item) override;
  void OnItemDelete(CPWL_NoteItemAccess*) override {}
  void OnSetAuthorName(CPWL_NoteItemAccess*) override { Log().push_back("notify:author"); }
  void OnSetBkColor(CPWL_NoteItemAccess*) override { Log().push_back("notify:color"); }
  void OnSetContents(CPWL_NoteItemAccess*) override { Log().push_back("notify:contents"); }
  void OnSetDateTime(CPWL_NoteItemAccess*) override { Log().push_back("notify:date"); }
  void OnSetSubjectName(CPWL_NoteItemAccess*) override { Log().push_back("notify:subject"); }
  void OnPopupMenu(CPWL_NoteItemAccess*, KL_INT32, KL_INT32) override {}
  void OnPopupMenu(KL_INT32, KL_INT32) override {}

 private:
  CReader_MarkupAnnot* annot_;
};

// An undo item that logs "undo:<kind> <verb>".
class FakeUndoItem : public CReader_UndoItem {
 public:
  explicit FakeUndoItem(std::string kind) : kind_(std::move(kind)) {}
  void Undo() override { Log().push_back("undo:" + kind_ + " undone"); }
  void Redo() override { Log().push_back("undo:" + kind_ + " redone"); }
  CKL_WideString GetCaption() override { return u"Fake"; }
  void Release() override {
    Log().push_back("undo:" + kind_ + " released");
    delete this;
  }

 private:
  std::string kind_;
};

// The "MarkupAnnot" module of the tests: records every call as
// "comments:<operation>".
class FakeCommentsModule : public CReader_Module,
                           public IReader_MarkupAnnotModule,
                           public CReader_CommentServices,
                           public IReader_CommentsHost {
 public:
  ~FakeCommentsModule() override;
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kMarkupAnnotModuleName; }
  CReader_CommentServices* GetCommentServices() override { return this; }
  IReader_CommentsHost* GetCommentsHost() override { return this; }

  CReader_Toolbar* GetToolbar(const CKL_ByteString&) override { return nullptr; }
  CReader_Toolbar* CreateToolbar(const CKL_ByteString&, int32_t) override { return nullptr; }
  bool IsCommentShown(CReader_Annot*) override { return true; }
  void ExemptFromHideAll(CReader_Annot*) override {}
  CKL_WideString GetDefaultAuthor(CKL_WideString& out) override { return out; }
  void EnableHoverTooltips(int32_t) override {}
  void ShowHoverTooltip() override { Log().push_back("comments:show tooltip"); }
  void HideHoverTooltip() override { Log().push_back("comments:hide tooltip"); }
  void RefreshPropertyBox() override { Log().push_back("comments:property box"); }
  void PopupRectToDevice(CReader_PageView*, const CKL_FloatRect&, KL_RECT*, float) override {}
  CReader_MarkupAnnot* GetHoveredAnnot() override { return hovered; }

  void SetHoverAnnot(CReader_MarkupAnnot* annot) override {
    Log().push_back("comments:hover " + (annot ? NameOf(annot) : std::string("null")));
    hovered = annot;
  }
  bool IsViewHidingPopups(CReader_DocView*) override { return false; }
  CReader_PopupWndController* CreateController(CReader_PageView* page_view,
                                               CPWL_FontResolver* font_resolver,
                                               CPWL_NoteNotify* notify) override;
  void DestroyController(CReader_PopupWndController* controller) override;
  CPWL_NoteNotify* CreateNotify(CReader_MarkupAnnot* annot, CReader_PageView*) override;
  void DestroyNotify(CPWL_NoteNotify* notify) override;
  CReader_UndoItem* MakeCreateDeleteUndo(CReader_MarkupAnnot*, int32_t mode) override;
  CReader_UndoItem* MakeGroupDeleteUndo(CReader_MarkupAnnot* head,
                                        const std::vector<CReader_MarkupAnnot*>& members,
                                        int32_t mode) override;
  CReader_UndoItem* MakeRectChangeUndo(CReader_MarkupAnnot* annot, const CKL_FloatRect& old_rect,
                                       const CKL_FloatRect& new_rect, const CKL_DateTime& old_date,
                                       const CKL_DateTime& new_date) override;
  CReader_UndoItem* MakeReplyCreateUndo(CReader_MarkupAnnot*, CReader_PageView*) override {
    return nullptr;
  }
  void RegisterNewAnnot(CReader_Annot*) override {}
  IReader_MenuItem* GetCommentsMenu() override { return nullptr; }
  CReader_CommentListenerList* GetListenerList() override { return nullptr; }
  void ReplaceReplyItems(CReader_MarkupAnnot* annot) override {
    Log().push_back("comments:replace replies " + NameOf(annot));
  }

  // The controllers alive, in creation order.
  std::vector<std::unique_ptr<FakeController>> controllers;
  CReader_MarkupAnnot* hovered = nullptr;
  int32_t font_resolvers_seen = 0;
  CPWL_FontResolver* last_font_resolver = nullptr;
  int32_t notifies_alive = 0;
  RectChangeRecord last_rect_change;

  // The module the factory made last (null after its release).
  static FakeCommentsModule* current;
};

// The "MarkupPanel" module of the tests: logs "panel:<operation> <NM>".
class FakePanelModule : public CReader_Module,
                        public IReader_MarkupPanelModule,
                        public CReader_AnnotListPanel {
 public:
  ~FakePanelModule() override;
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kMarkupPanelModuleName; }
  CReader_AnnotListPanel* GetAnnotListPanel() override { return this; }

  void SetShowHideHandler(CReader_CommentShowHideHandler*) override {}
  int32_t AddAnnot(CPDF_Dictionary*, int32_t, int32_t, int32_t, CPDF_Document*, int32_t) override {
    return 1;
  }
  int32_t AddAnnot(CReader_Annot* annot, int32_t relayout, int32_t hidden) override;
  int32_t RemoveAnnot(CPDF_Dictionary*, int32_t, CPDF_Document*) override { return 1; }
  int32_t RemoveAnnot(CReader_Annot*, int32_t) override { return 1; }
  int32_t UpdateAnnot(CPDF_Dictionary*, int32_t, int32_t, CPDF_Document*) override { return 1; }
  int32_t UpdateAnnot(CReader_Annot* annot, int32_t relayout) override;
  int32_t SelectAnnot(CPDF_Dictionary*, CPDF_Document*) override { return 1; }
  int32_t SelectAnnot(CReader_Annot* annot) override;
  int32_t SetAnnotVisible(CPDF_Dictionary*, int32_t, int32_t, CPDF_Document*) override { return 1; }
  int32_t SetAnnotVisible(CReader_Annot*, int32_t, int32_t) override { return 1; }
  int32_t SetReviewState(CPDF_Dictionary*, CPDF_Dictionary*, int32_t, CPDF_Document*) override {
    return 1;
  }
  int32_t SetReviewState(CReader_Annot* annot, CPDF_Dictionary* state, int32_t relayout) override;
  int32_t SetMarked(CPDF_Dictionary*, int32_t, int32_t, CPDF_Document*) override { return 1; }
  int32_t SetMarked(CReader_Annot*, int32_t, int32_t) override { return 1; }
  int32_t Rebuild(IReader_Document*) override { return 0; }
  int32_t Refresh(CPDF_Document*) override { return 0; }
  void SetUpdatesEnabled(int32_t) override {}
  int32_t Regroup(CPDF_Document*, int32_t) override { return 0; }
  // Logged as an add: the tests read where an item is listed, not how.
  int32_t RestoreAnnot(CReader_Annot* annot, int32_t relayout, int32_t hidden) override {
    return AddAnnot(annot, relayout, hidden);
  }
};

// The fake modules' factories for a module table.
CReader_Module* MakeFakeCommentsModule(HINSTANCE instance, CReader_App* app);
CReader_Module* MakeFakePanelModule(HINSTANCE instance, CReader_App* app);

}  // namespace markup_test

#endif  // MARKUP_BASE_TESTS_MARKUP_FAKES_H_
