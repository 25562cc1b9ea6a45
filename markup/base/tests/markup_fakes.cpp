#include "markup/base/tests/markup_fakes.h"

#include <algorithm>

#include <deque>

#include "base/ckl_datetime.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace markup_test {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

std::string Joined(const std::string& prefix) {
  std::string out;
  for (const std::string& entry : Log()) {
    if (entry.compare(0, prefix.size(), prefix) != 0) continue;
    out += (out.empty() ? "" : "; ") + entry.substr(prefix.size());
  }
  return out;
}

std::string NameOf(const CPDF_Dictionary* dict) {
  const CKL_ByteString name = dict ? dict->GetString("NM") : CKL_ByteString();
  return name.IsEmpty() ? "?" : std::string(static_cast<const char*>(name));
}

std::string NameOf(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  return NameOf(core ? core->GetAnnotDict() : nullptr);
}

CKL_ByteString TestMarkupAnnot::GetSubtype() {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetString("Subtype") : CKL_ByteString();
}

CReader_Annot* MarkupHandler::NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
  if (!core) return nullptr;
  if (!markup_) return new CReader_BaseAnnot(core, page);
  return new TestMarkupAnnot(core, page);
}

void MarkupHandler::OnLoaded(CReader_Annot* annot) {
  if (!load_popups) return;
  if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot)) markup->LoadPopup();
}

CPWL_NoteItemAccess* FakeNoteItem::CreateSubItem() {
  children.push_back(std::make_unique<FakeNoteItem>(window_, this));
  FakeNoteItem* item = children.back().get();
  if (window_ && window_->notify_enabled && window_->notify) window_->notify->OnItemCreate(item);
  return item;
}

CPWL_NoteItemAccess* FakeNoteItem::GetSubItems(KL_INT32 index) {
  return index >= 0 && index < CountSubItems() ? children[static_cast<size_t>(index)].get()
                                               : nullptr;
}

void FakeNoteItem::DeleteSubItem(CPWL_NoteItemAccess* item) {
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (it->get() == item) {
      children.erase(it);
      return;
    }
  }
}

std::string FakeNoteItem::Tree() {
  std::string out = author.UTF8Encode().IsEmpty() ? "-" : std::string(author.UTF8Encode());
  if (children.empty()) return out;
  out += "[";
  for (size_t i = 0; i < children.size(); ++i) out += (i ? "," : "") + children[i]->Tree();
  return out + "]";
}

int FakeNoteItem::Count() {
  int count = 1;
  for (auto& child : children) count += child->Count();
  return count;
}

int FakeNoteItem::Depth() {
  int depth = 0;
  for (auto& child : children) depth = std::max(depth, child->Depth());
  return depth + 1;
}

void FakeNotify::OnItemCreate(CPWL_NoteItemAccess* item) {
  CPWL_NoteItemAccess* parent = item->GetParentItem();
  auto* owner = parent ? static_cast<CReader_MarkupAnnot*>(parent->GetPrivateData()) : nullptr;
  if (!owner) owner = annot_;
  CReader_MarkupAnnot* reply = owner ? owner->CreateReply() : nullptr;
  Log().push_back("notify:reply " + (reply ? NameOf(owner) : std::string("none")));
  if (reply) item->SetPrivateData(reply);
}

FakeCommentsModule* FakeCommentsModule::current = nullptr;

FakeCommentsModule::~FakeCommentsModule() {
  if (current == this) current = nullptr;
}

CReader_PopupWndController* FakeCommentsModule::CreateController(CReader_PageView* page_view,
                                                                 CPWL_FontResolver* resolver,
                                                                 CPWL_NoteNotify* notify) {
  Log().push_back("comments:create-controller");
  if (resolver != last_font_resolver) ++font_resolvers_seen;
  last_font_resolver = resolver;
  controllers.push_back(std::make_unique<FakeController>(page_view, notify));
  return controllers.back().get();
}

void FakeCommentsModule::DestroyController(CReader_PopupWndController* controller) {
  Log().push_back("comments:destroy-controller");
  for (auto it = controllers.begin(); it != controllers.end(); ++it) {
    if (it->get() == controller) {
      controllers.erase(it);
      return;
    }
  }
}

CPWL_NoteNotify* FakeCommentsModule::CreateNotify(CReader_MarkupAnnot* annot, CReader_PageView*) {
  ++notifies_alive;
  return new FakeNotify(annot);
}

void FakeCommentsModule::DestroyNotify(CPWL_NoteNotify* notify) {
  --notifies_alive;
  delete static_cast<FakeNotify*>(notify);
}

CReader_UndoItem* FakeCommentsModule::MakeCreateDeleteUndo(CReader_MarkupAnnot* annot,
                                                           int32_t mode) {
  Log().push_back("comments:undo " +
                  std::string(mode == kCommentUndoCreate ? "create " : "delete ") + NameOf(annot));
  return new FakeUndoItem(mode == kCommentUndoCreate ? "create" : "delete");
}

CReader_UndoItem* FakeCommentsModule::MakeGroupDeleteUndo(
    CReader_MarkupAnnot* head, const std::vector<CReader_MarkupAnnot*>& members, int32_t mode) {
  std::string line = "comments:undo group " + NameOf(head);
  for (CReader_MarkupAnnot* member : members) line += " " + NameOf(member);
  Log().push_back(line);
  return new FakeUndoItem(mode == kCommentUndoCreate ? "group create" : "group delete");
}

CReader_UndoItem* FakeCommentsModule::MakeRectChangeUndo(CReader_MarkupAnnot* annot,
                                                         const CKL_FloatRect& old_rect,
                                                         const CKL_FloatRect& new_rect,
                                                         const CKL_DateTime& old_date,
                                                         const CKL_DateTime& new_date) {
  Log().push_back("comments:undo rect " + NameOf(annot));
  last_rect_change = {old_rect, new_rect,
                      std::string(static_cast<const char*>(old_date.ToPDFDateString())),
                      std::string(static_cast<const char*>(new_date.ToPDFDateString()))};
  return new FakeUndoItem("rect");
}

FakePanelModule::~FakePanelModule() = default;

int32_t FakePanelModule::UpdateAnnot(CReader_Annot* annot, int32_t relayout) {
  Log().push_back("panel:update " + NameOf(annot) + " " + std::to_string(relayout));
  return 1;
}

int32_t FakePanelModule::AddAnnot(CReader_Annot* annot, int32_t relayout, int32_t hidden) {
  Log().push_back("panel:add " + NameOf(annot) + " " + std::to_string(relayout) +
                  std::to_string(hidden));
  return 1;
}

int32_t FakePanelModule::SelectAnnot(CReader_Annot* annot) {
  Log().push_back("panel:select " + NameOf(annot));
  return 1;
}

int32_t FakePanelModule::SetReviewState(CReader_Annot* annot, CPDF_Dictionary* state,
                                        int32_t relayout) {
  Log().push_back("panel:review " + NameOf(annot) + " " + NameOf(state) + " " +
                  std::to_string(relayout));
  return 1;
}

CReader_Module* MakeFakeCommentsModule(HINSTANCE, CReader_App*) {
  FakeCommentsModule::current = new FakeCommentsModule;
  return FakeCommentsModule::current;
}

CReader_Module* MakeFakePanelModule(HINSTANCE, CReader_App*) { return new FakePanelModule; }

}  // namespace markup_test
