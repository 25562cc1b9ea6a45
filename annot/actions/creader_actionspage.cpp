#include "annot/actions/creader_actionspage.h"

#include <cstring>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace actions_page_detail {

enum : uint32_t { kTextTriggers = 20044, kTextTypes = 20045, kTextTitle = 20086 };

constexpr char16_t kObjectProp[] = u"Reader_ActionsPageObject";

std::vector<CKL_WideString> SplitLines(const CKL_WideString& text) {
  std::vector<CKL_WideString> out;
  CKL_WideString piece;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == u'\n') {
      if (!piece.IsEmpty()) out.push_back(piece);
      piece = CKL_WideString();
    } else {
      piece += text[i];
    }
  }
  if (!piece.IsEmpty()) out.push_back(piece);
  return out;
}

HTREEITEM NextItem(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM Insert(HWND tree, HTREEITEM parent, const CKL_WideString& text, LPARAM data) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM;
  insert.item.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(text));
  insert.item.lParam = data;
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

}  // namespace actions_page_detail

using namespace actions_page_detail;

CReader_ActionsPage::CReader_ActionsPage(CReader_App* app, CReader_ResourcePack* pack)
    : app_(app), pack_(pack) {
  HRSRC found = pack_ ? pack_->FindResource(MAKEINTRESOURCEW(kDialogId), RT_DIALOG) : nullptr;
  HGLOBAL loaded = found ? pack_->LoadResource(found) : nullptr;
  const void* data = loaded ? pack_->LockResource(loaded) : nullptr;
  if (data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    template_.assign(bytes, bytes + pack_->SizeofResource(found));
  }
  if (pack_) pack_->FreeResource(loaded);
}

CReader_ActionsPage::~CReader_ActionsPage() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

CKL_WideString CReader_ActionsPage::GetTitle() {
  return app_ && pack_ ? app_->LoadStringFrom(pack_, kTextTitle) : CKL_WideString(u"Actions");
}

int32_t CReader_ActionsPage::AppliesTo(int32_t kind, CReader_PropertySource* source) {
  if (kind == 1 || kind == 2) return 1;
  if (kind != 0 || !source) return 0;
  std::vector<CKL_WideString> kinds;
  source->GetKinds(&kinds);
  if (kinds.size() != 1) return 0;
  // Annotation kinds are keyed "<subtype> <kind name>"; a plain Link's
  // key ends in its blank.
  CKL_WideString name = kinds[0];
  if (!name.IsEmpty() && name[name.GetLength() - 1] == u' ') name = name.Left(name.GetLength() - 1);
  if (name == u"Link" || name == u"Screen" || name == u"Screen Movie" || name == u"Screen Image")
    return 1;
  return name.GetLength() >= 6 && std::memcmp(static_cast<const char16_t*>(name), u"Widget",
                                              6 * sizeof(char16_t)) == 0
             ? 1
             : 0;
}

void CReader_ActionsPage::SetActionProvider(int32_t kind, CReader_ActionProvider* provider) {
  if (!provider) return;
  provider->SetHost(box_);
  providers_[kind] = provider;
}

CReader_ActionProvider* CReader_ActionsPage::GetActionProvider(int32_t kind) const {
  auto it = providers_.find(kind);
  return it == providers_.end() ? nullptr : it->second;
}

CReader_ActionProvider* CReader_ActionsPage::CurrentProvider() const {
  return box_ ? GetActionProvider(box_->GetCurrentKind()) : nullptr;
}

int32_t CReader_ActionsPage::CreateWindow(HWND parent) {
  if (template_.empty()) return 0;
  window_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                       reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), parent,
                                       DialogProc, reinterpret_cast<LPARAM>(this));
  return window_ ? 1 : 0;
}

void CReader_ActionsPage::LoadNames() {
  triggers_ =
      SplitLines(app_ && pack_ ? app_->LoadStringFrom(pack_, kTextTriggers) : CKL_WideString());
  types_ = SplitLines(app_ && pack_ ? app_->LoadStringFrom(pack_, kTextTypes) : CKL_WideString());
}

void CReader_ActionsPage::ReloadTexts() {
  if (window_ && app_ && pack_) app_->TranslateWindow(pack_, window_, kDialogId);
  LoadNames();
}

void CReader_ActionsPage::FillList(int id, const std::vector<CKL_WideString>& names, bool trigger,
                                   CReader_ActionProvider* provider) {
  HWND list = GetDlgItem(window_, id);
  const LRESULT previous = SendMessageW(list, CB_GETCURSEL, 0, 0);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < names.size(); ++i) {
    const int32_t index = static_cast<int32_t>(i);
    if (!(trigger ? provider->AcceptsTrigger(index) : provider->AcceptsActionType(index))) continue;
    const LRESULT at = SendMessageW(
        list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char16_t*>(names[i])));
    if (at >= 0) SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(at), index);
  }
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  SendMessageW(list, CB_SETCURSEL, previous >= 0 && previous < count ? previous : 0, 0);
}

void CReader_ActionsPage::Update() {
  CReader_ActionProvider* provider = CurrentProvider();
  if (!provider || !window_) return;
  FillList(kTriggerList, triggers_, true, provider);
  FillList(kTypeList, types_, false, provider);
  RebuildTree(provider);
}

void CReader_ActionsPage::RebuildTree(CReader_ActionProvider* provider) {
  HWND tree = GetDlgItem(window_, kTree);
  // The items point at the records: they go first.
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  records_.clear();
  provider->GetActions(&records_);
  for (const auto& record : records_) {
    if (!record || !provider->AcceptsTrigger(record->trigger)) continue;
    HTREEITEM root = NextItem(tree, nullptr, TVGN_ROOT);
    while (root && ItemData(root) != record->trigger) root = NextItem(tree, root, TVGN_NEXT);
    if (!root) {
      const size_t t = static_cast<size_t>(record->trigger);
      root = Insert(tree, TVI_ROOT, t < triggers_.size() ? triggers_[t] : CKL_WideString(),
                    record->trigger);
    }
    const size_t type = static_cast<size_t>(record->type);
    HTREEITEM action = Insert(tree, root, type < types_.size() ? types_[type] : CKL_WideString(),
                              reinterpret_cast<LPARAM>(record.get()));
    for (const CKL_WideString& line : record->lines) Insert(tree, action, line, 0);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(action));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  }
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
               reinterpret_cast<LPARAM>(NextItem(tree, nullptr, TVGN_ROOT)));
  SetButtons();
}

HTREEITEM CReader_ActionsPage::Selected() const {
  return NextItem(GetDlgItem(window_, kTree), nullptr, TVGN_CARET);
}

int CReader_ActionsPage::Level(HTREEITEM item) const {
  if (!item) return 0;
  int level = 1;
  HWND tree = GetDlgItem(window_, kTree);
  for (HTREEITEM p = NextItem(tree, item, TVGN_PARENT); p; p = NextItem(tree, p, TVGN_PARENT))
    ++level;
  return level;
}

LPARAM CReader_ActionsPage::ItemData(HTREEITEM item) const {
  if (!item) return 0;
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  SendMessageW(GetDlgItem(window_, kTree), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  return data.lParam;
}

CReader_ActionRecord* CReader_ActionsPage::RecordOf(HTREEITEM item) const {
  return Level(item) == 2 ? reinterpret_cast<CReader_ActionRecord*>(ItemData(item)) : nullptr;
}

int CReader_ActionsPage::SelectedListData(int id) const {
  HWND list = GetDlgItem(window_, id);
  const LRESULT at = SendMessageW(list, CB_GETCURSEL, 0, 0);
  return at < 0 ? -1 : static_cast<int>(SendMessageW(list, CB_GETITEMDATA, at, 0));
}

void CReader_ActionsPage::SetButtons() {
  HWND tree = GetDlgItem(window_, kTree);
  HTREEITEM item = Selected();
  const int level = Level(item);
  CReader_ActionRecord* record = RecordOf(item);
  const int trigger = SelectedListData(kTriggerList);
  bool various = false;
  for (const auto& r : records_)
    various = various || (r->trigger == trigger && r->type == kReaderActionTypeVarious);
  EnableWindow(GetDlgItem(window_, kAdd), !various);
  EnableWindow(GetDlgItem(window_, kUp), level == 2 && NextItem(tree, item, TVGN_PREVIOUS));
  EnableWindow(GetDlgItem(window_, kDown), level == 2 && NextItem(tree, item, TVGN_NEXT));
  EnableWindow(GetDlgItem(window_, kEdit),
               record && record->type != kReaderActionTypeVarious && record->action);
  EnableWindow(GetDlgItem(window_, kDelete), level == 1 || level == 2);
}

void CReader_ActionsPage::SelectAction(int32_t trigger, CPDF_Dictionary* action) {
  HWND tree = GetDlgItem(window_, kTree);
  for (HTREEITEM root = NextItem(tree, nullptr, TVGN_ROOT); root;
       root = NextItem(tree, root, TVGN_NEXT)) {
    for (HTREEITEM item = NextItem(tree, root, TVGN_CHILD); item;
         item = NextItem(tree, item, TVGN_NEXT)) {
      CReader_ActionRecord* record = RecordOf(item);
      if (record && record->trigger == trigger && record->action == action) {
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        SetButtons();
        return;
      }
    }
  }
}

void CReader_ActionsPage::SelectTrigger(int32_t trigger) {
  HWND tree = GetDlgItem(window_, kTree);
  for (HTREEITEM root = NextItem(tree, nullptr, TVGN_ROOT); root;
       root = NextItem(tree, root, TVGN_NEXT)) {
    if (ItemData(root) == trigger) {
      SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
      SetButtons();
      return;
    }
  }
}

void CReader_ActionsPage::OnAdd() {
  CReader_ActionProvider* provider = CurrentProvider();
  if (!provider) return;
  CReader_ActionRecord record;
  record.trigger = SelectedListData(kTriggerList);
  record.type = SelectedListData(kTypeList);
  if (record.trigger < 0 || record.type < 0) return;
  if (provider->AddAction(&record)) Update();
}

void CReader_ActionsPage::OnMove(bool up) {
  CReader_ActionProvider* provider = CurrentProvider();
  if (!provider) return;
  HWND tree = GetDlgItem(window_, kTree);
  HTREEITEM item = Selected();
  CReader_ActionRecord* record = RecordOf(item);
  HTREEITEM other = record ? NextItem(tree, item, up ? TVGN_PREVIOUS : TVGN_NEXT) : nullptr;
  CReader_ActionRecord* neighbour = RecordOf(other);
  if (!record || !neighbour) return;
  const int32_t trigger = record->trigger;
  CPDF_Dictionary* action = record->action;
  if (up)
    provider->MoveUp(neighbour, record);
  else
    provider->MoveDown(record, neighbour);
  Update();
  SelectAction(trigger, action);
  SetFocus(tree);
}

void CReader_ActionsPage::OnEdit() {
  CReader_ActionProvider* provider = CurrentProvider();
  CReader_ActionRecord* record = RecordOf(Selected());
  if (!provider || !record || record->type == kReaderActionTypeVarious || !record->action) return;
  const int32_t trigger = record->trigger;
  CPDF_Dictionary* action = record->action;
  if (!provider->EditAction(record)) return;
  Update();
  SelectAction(trigger, action);
}

void CReader_ActionsPage::OnDelete() {
  CReader_ActionProvider* provider = CurrentProvider();
  if (!provider) return;
  HWND tree = GetDlgItem(window_, kTree);
  HTREEITEM item = Selected();
  const int level = Level(item);
  if (level == 2) {
    CReader_ActionRecord* record = RecordOf(item);
    if (!record) return;
    const int32_t trigger = record->trigger;
    HTREEITEM before = NextItem(tree, item, TVGN_PREVIOUS);
    HTREEITEM after = NextItem(tree, item, TVGN_NEXT);
    CReader_ActionRecord* keep = RecordOf(before ? before : after);
    CPDF_Dictionary* keep_action = keep ? keep->action : nullptr;
    // With no sibling the whole trigger goes: the trigger beside it is
    // selected instead.
    HTREEITEM root = NextItem(tree, item, TVGN_PARENT);
    HTREEITEM root_beside = NextItem(tree, root, TVGN_PREVIOUS);
    if (!root_beside) root_beside = NextItem(tree, root, TVGN_NEXT);
    const LPARAM beside_trigger = root_beside ? ItemData(root_beside) : -1;
    provider->DeleteAction(record);
    Update();
    if (keep)
      SelectAction(trigger, keep_action);
    else if (beside_trigger >= 0)
      SelectTrigger(static_cast<int32_t>(beside_trigger));
    SetFocus(tree);
  } else if (level == 1) {
    CReader_ActionRecord record;
    record.trigger = static_cast<int32_t>(ItemData(item));
    record.type = kReaderActionTypeVarious;
    HTREEITEM beside = NextItem(tree, item, TVGN_PREVIOUS);
    if (!beside) beside = NextItem(tree, item, TVGN_NEXT);
    const LPARAM beside_trigger = beside ? ItemData(beside) : -1;
    provider->DeleteAction(&record);
    Update();
    if (beside_trigger >= 0) SelectTrigger(static_cast<int32_t>(beside_trigger));
  }
}

INT_PTR CReader_ActionsPage::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<CReader_ActionsPage*>(lParam);
    SetPropW(hwnd, kObjectProp, reinterpret_cast<HANDLE>(self));
    if (self) self->window_ = hwnd;
  }
  auto* self = reinterpret_cast<CReader_ActionsPage*>(GetPropW(hwnd, kObjectProp));
  if (message == WM_NCDESTROY) {
    RemovePropW(hwnd, kObjectProp);
    if (self && self->window_ == hwnd) self->window_ = nullptr;
    return FALSE;
  }
  return self ? self->OnMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CReader_ActionsPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (app_ && pack_) app_->TranslateWindow(pack_, window_, kDialogId);
      if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
        if (CReader_DialogThemer* themer = ui->GetThemer()) themer->Apply(window_);
      LoadNames();
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      // Enter and Escape must not end the page.
      if (id == IDOK || id == IDCANCEL) return TRUE;
      if (code == BN_CLICKED) {
        switch (id) {
          case kAdd:
            OnAdd();
            return TRUE;
          case kUp:
            OnMove(true);
            return TRUE;
          case kDown:
            OnMove(false);
            return TRUE;
          case kEdit:
            OnEdit();
            return TRUE;
          case kDelete:
            OnDelete();
            return TRUE;
          default:
            break;
        }
      }
      if (id == kTriggerList && code == CBN_SELCHANGE) {
        SetButtons();
        return TRUE;
      }
      break;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (!header || header->idFrom != static_cast<UINT_PTR>(kTree)) break;
      if (header->code == static_cast<UINT>(TVN_SELCHANGEDW)) {
        SetButtons();
        return TRUE;
      }
      if (header->code == static_cast<UINT>(NM_DBLCLK)) {
        if (Level(Selected()) == 2) OnEdit();
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  return FALSE;
}
