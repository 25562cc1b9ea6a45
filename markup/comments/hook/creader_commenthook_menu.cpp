// The comment items of the annotation context menu and the commands they
// run on the selected comments; lock changes passed on; the reply threads
// of pasted comments linked again; comments imported for other modules.
#include <memory>
#include <vector>

#include "annot/modules/creader_propertybox.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_xmlelement.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "markup/comments/hook/creader_commenthook.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/set/creader_statehistory.h"
#include "markup/comments/undo/creader_markupgroupundoitem.h"
#include "markupannot_ids.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/win/win.h"

namespace commenthook_menu {

enum : uint32_t {
  kCtxMenuId = 22501,
  kCtxCmdStatusNone = 22510,
  kCtxCmdStatusCompleted = 22514,
  kCtxCmdMark = 22518,
  kCtxCmdUnmark = 22519,
  kCtxCmdOpenPopup = 22520,
  kCtxCmdClosePopup = 22521,
  kCtxCmdResetPopups = 22522,
  kCtxCmdReply = 22523,
  kCtxCmdGroup = 22524,
  kCtxCmdUngroup = 22525,
  kCtxCmdSaveDefaults = 22526,
  kCtxTextSetStatus = 22590,
  kCtxTextGroup = 22591,
  kCtxTextUngroup = 22592,
};
constexpr uint32_t kCtxPermModify = 0x20;

constexpr const char* kCtxStatusStates[] = {"None", "Accepted", "Rejected", "Cancelled",
                                            "Completed"};
constexpr uint32_t kCtxGatedCommands[] = {22510,        22511,         22512,         22513,
                                          22514,        kCtxCmdMark,   kCtxCmdUnmark, kCtxCmdReply,
                                          kCtxCmdGroup, kCtxCmdUngroup};

struct HookPackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};

CReader_MarkupAnnot* CtxHeadOrSelf(CReader_MarkupAnnot* annot) {
  if (!annot) return nullptr;
  CReader_MarkupAnnot* head = annot->GetGroupHead();
  return head ? head : annot;
}

// Opens an undo group that later steps join; closed when it goes.
class CtxUndoGroup {
 public:
  CtxUndoGroup(IReader_App* app, CReader_Document* document, uint32_t caption)
      : manager_(Reader_GetUndoManager(app)), document_(document) {
    if (manager_) manager_->BeginGroup(document_, Reader_LoadCommentString(app, caption), 1);
  }
  ~CtxUndoGroup() {
    if (manager_) manager_->EndGroup(document_);
  }
  CtxUndoGroup(const CtxUndoGroup&) = delete;
  CtxUndoGroup& operator=(const CtxUndoGroup&) = delete;
  void Add(CReader_UndoItem* item) {
    if (!item) return;
    if (manager_) {
      manager_->AddItem(document_, item, 0);
    } else {
      item->Release();
    }
  }

 private:
  CReader_UndoManager* manager_;
  CReader_Document* document_;
};

}  // namespace commenthook_menu

using namespace commenthook_menu;

CReader_CommentHook::~CReader_CommentHook() {
  // The listeners stay registered elsewhere; they are not told.
  listeners_.clear();
  if (menu_) DestroyMenu(menu_);
}

HMENU CReader_CommentHook::GetGroupMenu() {
  if (menu_) DestroyMenu(menu_);
  menu_ = nullptr;
  CReader_CompiledResData data(markupannot_pack());
  std::unique_ptr<CReader_ResourcePack, HookPackRelease> pack(CReader_ResourcePack::Create(&data));
  HMENU loaded = pack ? pack->LoadMenu(kCtxMenuId) : nullptr;
  if (!loaded) return nullptr;
  if (app_) app_->TranslateMenu(pack.get(), loaded, kCtxMenuId);
  HMENU menu = GetSubMenu(loaded, 0);
  if (!menu) {
    DestroyMenu(loaded);
    return nullptr;
  }
  // The sub-menu is kept (the router copies its items); its parent goes.
  RemoveMenu(loaded, 0, MF_BYPOSITION);
  DestroyMenu(loaded);
  menu_ = menu;

  auto* document = app_ ? dynamic_cast<CReader_Document*>(app_->GetActiveDocument()) : nullptr;
  CReader_StateHistory set(document);
  const int32_t n = set.Count();
  int32_t locked = 0;
  const bool enabled = document && document->CheckPermission(kCtxPermModify) &&
                       set.GetCommonLocked(locked) && !locked;
  if (!enabled)
    for (uint32_t command : kCtxGatedCommands)
      EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
  EnableMenuItem(menu, kCtxCmdResetPopups, MF_BYCOMMAND | MF_ENABLED);

  int32_t groupable = 0;
  const bool one_group = set.IsOneGroup();
  if (!set.GetCommonGroupable(groupable) || !groupable || set.CountPages() > 1 || n < 2) {
    DeleteMenu(menu, kCtxCmdGroup, MF_BYCOMMAND);
    DeleteMenu(menu, kCtxCmdUngroup, MF_BYCOMMAND);
  } else {
    DeleteMenu(menu, one_group ? kCtxCmdGroup : kCtxCmdUngroup, MF_BYCOMMAND);
  }

  if (n <= 1 || one_group) {
    CReader_MarkupAnnot* first = CtxHeadOrSelf(set.At(0));
    if (CReader_MarkupPopup* popup = first ? first->GetPopup(true) : nullptr)
      DeleteMenu(menu, popup->GetWndValue(nullptr) ? kCtxCmdOpenPopup : kCtxCmdClosePopup,
                 MF_BYCOMMAND);
  } else {
    DeleteMenu(menu, kCtxCmdOpenPopup, MF_BYCOMMAND);
    DeleteMenu(menu, kCtxCmdClosePopup, MF_BYCOMMAND);
  }

  CKL_ByteString review;
  if (set.GetCommonReviewState(review)) {
    uint32_t checked = kCtxCmdStatusNone;
    for (uint32_t i = 1; i < std::size(kCtxStatusStates); ++i)
      if (review == kCtxStatusStates[i]) checked = kCtxCmdStatusNone + i;
    CheckMenuItem(menu, checked, MF_BYCOMMAND | MF_CHECKED);
  }

  CKL_ByteString marked;
  const bool is_marked = set.GetCommonMarkedState(marked) && marked == "Marked";
  DeleteMenu(menu, is_marked ? kCtxCmdMark : kCtxCmdUnmark, MF_BYCOMMAND);

  if (n > 1 || !set.AllSupportDefaults()) DeleteMenu(menu, kCtxCmdSaveDefaults, MF_BYCOMMAND);
  return menu;
}

int32_t CReader_CommentHook::OnGroupMenuCommand(CReader_PageView* /*page_view*/, UINT command,
                                                const POINT& /*point*/) {
  auto* document = app_ ? dynamic_cast<CReader_Document*>(app_->GetActiveDocument()) : nullptr;
  auto* focus = document ? dynamic_cast<CReader_MarkupAnnot*>(document->GetFocusAnnot()) : nullptr;
  if (!focus) return 0;
  CReader_DocView* view = document->GetCurrentView();
  CReader_Page* page = focus->GetOwnerPage();
  CReader_PageView* page_view = view && page ? page->GetPageViewOfDocView(view) : nullptr;
  CReader_MarkupAnnot* target = CtxHeadOrSelf(focus);
  CReader_StateHistory set(document);

  if (command >= kCtxCmdStatusNone && command <= kCtxCmdStatusCompleted) {
    const CKL_ByteString state = kCtxStatusStates[command - kCtxCmdStatusNone];
    CKL_ByteString before;
    const bool common = set.GetCommonReviewState(before);
    {
      CtxUndoGroup group(app_, document, kCtxTextSetStatus);
      set.SetReviewState(state);
      if (CReader_PropertyBox* box = Reader_GetPropertyBox(app_)) box->Update(0);
      if (!common || before != state) document->SetChangeMark();
    }
  } else if (command == kCtxCmdMark || command == kCtxCmdUnmark) {
    const CKL_ByteString state = command == kCtxCmdMark ? "Marked" : "Unmarked";
    CKL_ByteString before;
    const bool common = set.GetCommonMarkedState(before);
    CtxUndoGroup group(app_, document, kCtxTextSetStatus);
    set.SetMarkedState(state);
    if (!common || before != state) document->SetChangeMark();
  } else if (command == kCtxCmdOpenPopup || command == kCtxCmdReply) {
    CReader_MarkupPopup* popup = target->GetPopup(true);
    if (popup) {
      if (app_) app_->ExitFullScreen();
      if (command == kCtxCmdOpenPopup) popup->SetWndAnchor(target->GetAnchorPoint(), nullptr);
      popup->SetOpen(true);
      popup->ShowWnd(true, nullptr);
      if (command == kCtxCmdOpenPopup) {
        popup->ShowWndConnector(false, nullptr);
        if (page_view) popup->ShowWndConnector(true, page_view);
      }
      CReader_PopupWndController* window = page_view ? popup->GetWnd(page_view) : nullptr;
      if (window) popup->FocusWndItem(window->GetOwnItem(), page_view);
      if (command == kCtxCmdReply && page_view) popup->AddReplyItem(page_view);
    }
  } else if (command == kCtxCmdClosePopup) {
    if (CReader_MarkupPopup* popup = target->GetPopup(true)) {
      popup->SetOpen(false);
      popup->ShowWnd(false, nullptr);
    }
  } else if (command == kCtxCmdResetPopups) {
    set.ResetPopupLocations();
    document->SetChangeMark();
  } else if (command == kCtxCmdGroup || command == kCtxCmdUngroup) {
    CtxUndoGroup group(app_, document, command == kCtxCmdGroup ? kCtxTextGroup : kCtxTextUngroup);
    group.Add(Reader_MakeUngroupUndo(document, nullptr));
    set.Ungroup();
    if (command == kCtxCmdGroup) {
      group.Add(Reader_MakeGroupUndo(target, nullptr));
      set.GroupUnder(target);
    }
    document->SetChangeMark();
  } else if (command == kCtxCmdSaveDefaults) {
    set.SaveAsDefaults();
  } else {
    return 0;
  }
  Reader_RefreshPropertyBox(app_);
  return 1;
}

void CReader_CommentHook::OnLockChanged(CReader_Annot* annot, int32_t locked) {
  if (!annot) return;
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
  if (CReader_MarkupPopup* popup = markup ? markup->GetPopupPart() : nullptr) {
    if (locked) popup->FocusWndItem(nullptr, nullptr);
    popup->SetWndEditable(!locked, nullptr);
  }
  // A copy: a listener may remove itself while it is told.
  const std::vector<CReader_CommentListener*> listeners = listeners_;
  for (CReader_CommentListener* listener : listeners) listener->OnLockChanged(annot, locked);
}

void CReader_CommentHook::RelinkPastedReplies(const std::vector<CKL_XMLElement*>& items,
                                              const std::vector<CReader_Annot*>& annots) {
  if (items.empty() || items.size() != annots.size()) return;
  CReader_UndoManager* manager = Reader_GetUndoManager(app_);
  for (size_t k = 0; k < items.size(); ++k) {
    auto* parent = dynamic_cast<CReader_MarkupAnnot*>(annots[k]);
    CPDF_Dictionary* parent_dict = parent ? parent->GetAnnotDict() : nullptr;
    if (!items[k] || !parent_dict) continue;
    int object_number = 0;
    if (!items[k]->GetAttrInteger("ObjNum", object_number)) object_number = 0;
    std::vector<CReader_MarkupAnnot*> linked;
    for (size_t i = 0; i < items.size(); ++i) {
      CKL_XMLElement* item = items[i];
      if (i == k || !item || !item->HasAttr("RT") || !item->HasAttr("IRT")) continue;
      int target_number = 0;
      if (!item->GetAttrInteger("IRT", target_number) || target_number != object_number) continue;
      auto* child = dynamic_cast<CReader_MarkupAnnot*>(annots[i]);
      CPDF_Dictionary* child_dict = child ? child->GetAnnotDict() : nullptr;
      if (!child_dict) continue;
      child_dict->PutName("RT", item->GetAttrString("RT").UTF8Encode());
      child->SetReplyTarget(parent);
      linked.push_back(child);
    }
    if (linked.empty()) continue;
    parent->RebuildRelations();
    CReader_Page* page = parent->GetOwnerPage();
    IReader_Document* document = page ? page->GetDocument() : nullptr;
    if (manager && document)
      manager->AddItem(document, new CReader_MarkupGroupUndoItem(parent, linked, kGroupUndoGroup),
                       0);
  }
}

int32_t CReader_CommentHook::ImportComments(const CKL_WideString& path) {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return 0;
  CReader_CommentFdf fdf(dynamic_cast<CReader_App*>(app_));
  return fdf.Import(document, path, true) ? 1 : 0;
}
