#include "annot/undo/creader_undomanager.h"

#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undostack.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/ireader_menus.h"

namespace {

void FreeUndoDocData(void* data) { delete static_cast<CReader_UndoDocData*>(data); }

const char16_t* BuiltinUndoText(int32_t id) {
  switch (id) {
    case kUndoTextUndoMenu:
      return u"&Undo";
    case kUndoTextRedoMenu:
      return u"&Redo";
    case kUndoTextUndoTip:
      return u"Undo the last action";
    case kUndoTextRedoTip:
      return u"Redo the previously undone action";
    case kUndoTextUndoLabel:
      return u"Undo";
    case kUndoTextRedoLabel:
      return u"Redo";
    case kUndoTextUndoButtonTip:
      return u"Undo the last action";
    case kUndoTextRedoButtonTip:
      return u"Redo the previously undone action";
    default:
      return u"";
  }
}

}  // namespace

CReader_UndoDocData::~CReader_UndoDocData() {
  delete secondary_stack;
  delete main_stack;
}

CReader_UndoManager::CReader_UndoManager(IReader_App* app) : app_(app) {}

CReader_UndoManager::~CReader_UndoManager() {
  if (open_group_) open_group_->Release();
}

CReader_UndoDocData* CReader_UndoManager::GetDocData(IReader_Document* document) const {
  if (!document) return nullptr;
  return static_cast<CReader_UndoDocData*>(
      document->GetPrivateData(const_cast<CReader_UndoManager*>(this)));
}

CReader_UndoDocData* CReader_UndoManager::EnsureDocData(IReader_Document* document) {
  if (!document) return nullptr;
  CReader_UndoDocData* data = GetDocData(document);
  if (data) return data;
  data = new CReader_UndoDocData;
  document->SetPrivateData(this, data, FreeUndoDocData);
  // A document that keeps no private data cannot hold a history.
  if (GetDocData(document) != data) {
    delete data;
    return nullptr;
  }
  return data;
}

CReader_UndoStack* CReader_UndoManager::CurrentStack(CReader_UndoDocData* data) const {
  if (!data) return nullptr;
  return data->secondary_active ? data->secondary_stack : data->main_stack;
}

CReader_UndoStack* CReader_UndoManager::StackFor(CReader_UndoDocData* data, bool undo) const {
  if (!data) return nullptr;
  auto can = [undo](CReader_UndoStack* s) { return s && (undo ? s->CanUndo() : s->CanRedo()); };
  if (data->secondary_active && can(data->secondary_stack)) return data->secondary_stack;
  if (can(data->main_stack)) return data->main_stack;
  return nullptr;
}

void CReader_UndoManager::AddItem(IReader_Document* document, CReader_UndoItem* item,
                                  int32_t secondary) {
  if (!item) return;
  if (open_group_) {
    open_group_->Add(item);
    return;
  }
  CReader_UndoDocData* data = EnsureDocData(document);
  if (!data) {
    item->Release();
    return;
  }
  CReader_UndoStack*& stack = secondary ? data->secondary_stack : data->main_stack;
  if (stack && stack->IsReplaying()) {
    item->Release();
    return;
  }
  if (!stack) stack = new CReader_UndoStack(CReader_UndoStack::kDefaultCapacity);
  stack->Push(item);
  RefreshMenuTexts(document);
}

void CReader_UndoManager::AddListener(CReader_UndoListener* listener) {
  if (listener) listeners_.push_back(listener);
}

int32_t CReader_UndoManager::IsSecondaryActive(IReader_Document* document) {
  CReader_UndoDocData* data = GetDocData(document);
  return data ? data->secondary_active : 0;
}

void CReader_UndoManager::BeginSecondary(IReader_Document* document,
                                         CReader_UndoDocData::Callback callback,
                                         uint32_t user_data) {
  CReader_UndoDocData* data = GetDocData(document);
  if (!data) {
    data = EnsureDocData(document);
    if (!data) return;
    data->secondary_active = 1;
    data->secondary_callback = callback;
    data->user_data = user_data;
  } else if (!data->secondary_active) {
    data->secondary_active = 1;
    data->secondary_callback = callback;
    data->user_data = user_data;
    if (data->secondary_stack) data->secondary_stack->Clear();
  }
  RefreshMenuTexts(document);
}

void CReader_UndoManager::EndSecondary(IReader_Document* document) {
  CReader_UndoDocData* data = GetDocData(document);
  if (!data) return;
  data->secondary_active = 0;
  if (data->secondary_stack) data->secondary_stack->Clear();
  RefreshMenuTexts(document);
}

int32_t CReader_UndoManager::IsReplaying(IReader_Document* document) {
  CReader_UndoStack* stack = CurrentStack(GetDocData(document));
  return stack && stack->IsReplaying() ? 1 : 0;
}

void CReader_UndoManager::Clear(IReader_Document* document) {
  CReader_UndoStack* stack = CurrentStack(GetDocData(document));
  if (!stack) return;
  stack->Clear();
  RefreshMenuTexts(document);
}

void CReader_UndoManager::DropHistory(IReader_Document* document) {
  CReader_UndoDocData* data = GetDocData(document);
  if (!data) return;
  for (CReader_UndoStack* stack : {data->main_stack, data->secondary_stack}) {
    if (stack && !stack->IsReplaying()) stack->Clear();
  }
  RefreshMenuTexts(document);
}

void CReader_UndoManager::BeginGroup(IReader_Document* /*document*/, const CKL_WideString& caption,
                                     int32_t keep_group) {
  ++group_depth_;
  if (open_group_) return;
  open_group_ = new CReader_UndoGroup(caption);
  keep_group_ = keep_group;
}

void CReader_UndoManager::EndGroup(IReader_Document* document) {
  if (!open_group_) return;
  if (--group_depth_ > 0) return;
  group_depth_ = 0;
  CReader_UndoGroup* group = open_group_;
  open_group_ = nullptr;
  if (group->GetCount() == 0) {
    group->Release();
    return;
  }
  CReader_UndoDocData* data = EnsureDocData(document);
  if (!data) {
    group->Release();
    return;
  }
  if (!data->main_stack)
    data->main_stack = new CReader_UndoStack(CReader_UndoStack::kDefaultCapacity);
  if (group->GetCount() == 1 && !keep_group_) {
    CReader_UndoItem* member = group->GetMember(0);
    group->Detach();
    group->Release();
    data->main_stack->Push(member);
  } else {
    data->main_stack->Push(group);
  }
  RefreshMenuTexts(document);
}

int32_t CReader_UndoManager::CanUndo(IReader_Document* document) {
  if (!enabled_) return 0;
  return StackFor(GetDocData(document), true) ? 1 : 0;
}

int32_t CReader_UndoManager::CanRedo(IReader_Document* document) {
  if (!enabled_) return 0;
  return StackFor(GetDocData(document), false) ? 1 : 0;
}

void CReader_UndoManager::Replay(IReader_Document* document, bool undo) {
  CReader_UndoDocData* data = GetDocData(document);
  if (!data) return;
  CReader_UndoStack* stack = StackFor(data, undo);
  if (!stack) return;
  // Moving the main history while a text edits in place: its owner ends
  // that editing first.
  if (stack == data->main_stack && data->secondary_active && data->secondary_callback)
    data->secondary_callback(data->user_data);
  for (CReader_UndoListener* listener : listeners_)
    undo ? listener->OnBeforeUndo(document) : listener->OnBeforeRedo(document);
  undo ? stack->Undo() : stack->Redo();
  for (CReader_UndoListener* listener : listeners_)
    undo ? listener->OnAfterUndo(document) : listener->OnAfterRedo(document);
  RefreshMenuTexts(document);
}

void CReader_UndoManager::Undo(IReader_Document* document) { Replay(document, true); }

void CReader_UndoManager::Redo(IReader_Document* document) { Replay(document, false); }

CKL_WideString CReader_UndoManager::LoadText(int32_t id) const {
  if (text_source_) return text_source_(id);
  return CKL_WideString(BuiltinUndoText(id));
}

CKL_WideString CReader_UndoManager::GetUndoCaption() { return LoadText(kUndoTextUndoMenu); }

CKL_WideString CReader_UndoManager::GetRedoCaption() { return LoadText(kUndoTextRedoMenu); }

CKL_WideString CReader_UndoManager::MenuText(IReader_Document* document, bool undo) {
  CKL_WideString text = undo ? GetUndoCaption() : GetRedoCaption();
  CReader_UndoStack* stack = StackFor(GetDocData(document), undo);
  if (!stack) return text;
  CReader_UndoItem* item = stack->GetItem(undo ? stack->GetPosition() - 1 : stack->GetPosition());
  if (item) {
    text += u' ';
    text += item->GetCaption();
  }
  return text;
}

CKL_WideString CReader_UndoManager::GetUndoMenuText(IReader_Document* document) {
  return MenuText(document, true);
}

CKL_WideString CReader_UndoManager::GetRedoMenuText(IReader_Document* document) {
  return MenuText(document, false);
}

void CReader_UndoManager::RefreshMenuTexts(IReader_Document* document) {
  if (undo_item_) undo_item_->SetTitle(GetUndoMenuText(document));
  if (redo_item_) redo_item_->SetTitle(GetRedoMenuText(document));
}
