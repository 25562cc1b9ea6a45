// The annotation context menu: the module's menu trimmed to the command
// groups every selected kind supports, greyed where a command cannot run,
// with the group provider's and the single kind's own items after it.
#include <algorithm>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annotgroupprovider.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/annots/reader_annotedit.h"
#include "annot/modules/creader_propertybox.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"

namespace annotcapturemenu {

constexpr uint32_t kMenuId = 20007;

enum : UINT {
  kCmdProperties = 20025,
  kCmdCut = 20026,
  kCmdCopy = 20027,
  kCmdPaste = 20028,
  kCmdDelete = 20029,
  kCmdAlignFirst = 20030,  // then Center, Distribute and Size: codes 0-13
  kCmdSizeLast = 20043,
};

// Module texts of Copy, Cut and Paste.
enum : uint32_t {
  kTextCut = 20087,
  kTextCopy = 20088,
  kTextPaste = 20089,
};

struct CommandGroup {
  int32_t group;
  UINT first;
  UINT last;
};
constexpr CommandGroup kGroups[] = {
    {kAnnotMenuProperties, kCmdProperties, kCmdProperties},
    {kAnnotMenuCut, kCmdCut, kCmdCut},
    {kAnnotMenuCopy, kCmdCopy, kCmdCopy},
    {kAnnotMenuPaste, kCmdPaste, kCmdPaste},
    {kAnnotMenuDelete, kCmdDelete, kCmdDelete},
    {kAnnotMenuAlign, 20030, 20035},
    {kAnnotMenuCenter, 20036, 20038},
    {kAnnotMenuDistribute, 20039, 20040},
    {kAnnotMenuSize, 20041, 20043},
};

void Grey(HMENU menu, UINT first, UINT last) {
  for (UINT id = first; id <= last; ++id) EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
}

bool IsSeparator(HMENU menu, int position) {
  const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return state != static_cast<UINT>(-1) && (state & MF_SEPARATOR) && !GetSubMenu(menu, position);
}

bool IsEnabledItem(HMENU menu, int position) {
  if (IsSeparator(menu, position)) return false;
  const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

// Appends copies of the source's items (sub-menus copied too, states and
// check marks kept).
void AppendCopies(HMENU source, HMENU target) {
  const int count = source ? GetMenuItemCount(source) : 0;
  for (int i = 0; i < count; ++i) {
    WCHAR text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_DATA;
    info.dwTypeData = text;
    info.cch = 255;
    if (!GetMenuItemInfoW(source, static_cast<UINT>(i), TRUE, &info)) continue;
    // A separator carries no text; asking for one would make it a text
    // item.
    if (info.fType & MFT_SEPARATOR) info.fMask &= ~static_cast<UINT>(MIIM_STRING);
    if (info.hSubMenu) {
      HMENU copy = CreatePopupMenu();
      AppendCopies(info.hSubMenu, copy);
      info.hSubMenu = copy;
    }
    info.dwTypeData = text;
    InsertMenuItemW(target, static_cast<UINT>(GetMenuItemCount(target)), TRUE, &info);
  }
}

// Greys sub-menus without an enabled item and drops empty ones and
// leading, trailing and doubled separators.
void CleanUp(HMENU menu) {
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    HMENU sub = GetSubMenu(menu, i);
    if (!sub) continue;
    CleanUp(sub);
    const int count = GetMenuItemCount(sub);
    if (count == 0) {
      DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
      continue;
    }
    bool enabled = false;
    for (int j = 0; j < count && !enabled; ++j) enabled = IsEnabledItem(sub, j);
    if (!enabled) EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
  }
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    if (!IsSeparator(menu, i)) continue;
    const int count = GetMenuItemCount(menu);
    const bool edge = i == 0 || i == count - 1;
    if (edge || IsSeparator(menu, i + 1)) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
  }
  // A separator that became the first or last one.
  while (GetMenuItemCount(menu) > 0 && IsSeparator(menu, 0)) DeleteMenu(menu, 0, MF_BYPOSITION);
  while (GetMenuItemCount(menu) > 0 && IsSeparator(menu, GetMenuItemCount(menu) - 1))
    DeleteMenu(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), MF_BYPOSITION);
}

using annotedit::SelectionOf;

std::vector<CKL_ByteString> KindKeys(const std::vector<CReader_Annot*>& selected) {
  std::vector<CKL_ByteString> keys;
  for (CReader_Annot* annot : selected) {
    const CKL_ByteString key = Reader_GetAnnotKindKey(annot);
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  return keys;
}

int32_t UniqueCount(CReader_AnnotGroupProvider* provider,
                    const std::vector<CReader_Annot*>& selected) {
  std::vector<CReader_Annot*> unique;
  for (CReader_Annot* annot : selected) {
    CReader_Annot* head = provider && provider->Contains(annot) ? provider->GetHead(annot) : annot;
    if (head && std::find(unique.begin(), unique.end(), head) == unique.end())
      unique.push_back(head);
  }
  return static_cast<int32_t>(unique.size());
}

}  // namespace annotcapturemenu

using namespace annotcapturemenu;

int32_t CReader_AnnotCapture::ShowContextMenu(CReader_PageView* page_view, const POINT& point) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  const std::vector<CReader_Annot*> selected = SelectionOf(document);
  const std::vector<CKL_ByteString> keys = KindKeys(selected);
  if (keys.empty() || !pack_) return 0;
  HMENU resource = pack_->LoadMenu(kMenuId);
  if (!resource) return 0;
  if (app_) app_->TranslateMenu(pack_, resource, kMenuId);
  HMENU menu = GetSubMenu(resource, 0);
  if (!menu) {
    DestroyMenu(resource);
    return 0;
  }

  for (const CommandGroup& group : kGroups) {
    for (const CKL_ByteString& key : keys) {
      CKL_ByteString type;
      CKL_ByteString kind;
      Reader_SplitAnnotKindKey(key, &type, &kind);
      CReader_AnnotHandler* handler = GetHandlerByType(type);
      if (handler && handler->SupportsMenuGroup(kind, group.group)) continue;
      for (UINT id = group.first; id <= group.last; ++id) DeleteMenu(menu, id, MF_BYCOMMAND);
      break;
    }
  }
  const std::pair<UINT, uint32_t> texts[] = {
      {kCmdCopy, kTextCopy}, {kCmdCut, kTextCut}, {kCmdPaste, kTextPaste}};
  for (const auto& [id, text_id] : texts) {
    const CKL_WideString text = LoadText(text_id);
    if (!text.IsEmpty() && GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1))
      ModifyMenuW(menu, id, MF_BYCOMMAND | MF_STRING, id, static_cast<const char16_t*>(text));
  }

  // Enabling.
  const int32_t n = UniqueCount(group_provider_, selected);
  const int32_t s = static_cast<int32_t>(selected.size());
  bool all_edit = true, any_locked = false, all_move = true, all_resize = true;
  bool all_delete = true, all_copy = true, all_cut = true;
  for (CReader_Annot* annot : selected) {
    CReader_AnnotHandler* handler = GetHandler(annot);
    const CKL_ByteString kind = annot->GetToolName();
    if (!handler) {
      all_edit = all_move = all_resize = all_delete = all_copy = all_cut = false;
      continue;
    }
    all_edit = all_edit && handler->CanEdit(document, kind);
    any_locked = any_locked || annotedit::IsLocked(annot);
    all_move = all_move && handler->CanMove(kind);
    all_resize = all_resize && handler->CanResize(kind);
    all_delete = all_delete && handler->CanDelete(annot);
    all_copy = all_copy && handler->CanCopy(kind);
    all_cut = all_cut && handler->CanCut(kind);
  }
  if (!all_edit || any_locked) {
    Grey(menu, 20030, kCmdSizeLast);
    Grey(menu, kCmdDelete, kCmdDelete);
    Grey(menu, kCmdCut, kCmdCut);
    if (!all_edit) Grey(menu, kCmdCopy, kCmdPaste);
  }
  if (n < 2 || !all_move) Grey(menu, 20030, 20035);
  if (!all_move) Grey(menu, 20036, 20038);
  if (!(n > 1 && all_resize) || s != n) Grey(menu, 20041, 20043);
  if (n < 3 || !all_move) Grey(menu, 20039, 20040);
  if (!all_delete) Grey(menu, kCmdDelete, kCmdDelete);
  if (!all_copy) Grey(menu, kCmdCopy, kCmdCopy);
  if (!(all_cut && all_delete)) Grey(menu, kCmdCut, kCmdCut);
  if (!CanPasteOnPage(document, page)) Grey(menu, kCmdPaste, kCmdPaste);

  bool all_grouped = group_provider_ != nullptr;
  for (CReader_Annot* annot : selected)
    all_grouped = all_grouped && group_provider_->Contains(annot);
  if (all_grouped) AppendCopies(group_provider_->GetGroupMenu(), menu);
  if (keys.size() == 1) {
    CKL_ByteString type;
    CKL_ByteString kind;
    Reader_SplitAnnotKindKey(keys.front(), &type, &kind);
    if (CReader_AnnotHandler* handler = GetHandlerByType(type))
      AppendCopies(handler->GetContextMenu(kind), menu);
  }
  CleanUp(menu);
  CleanUp(menu);
  if (GetMenuItemCount(menu) == 0) {
    DestroyMenu(resource);
    return 0;
  }

  int32_t x = point.x;
  int32_t y = point.y;
  page_view->ClientToScreen(point.x, point.y, &x, &y);
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  const uint32_t command =
      app_ ? app_->TrackPopupMenu(menu, x, y, 1, page_view->GetWindowHandle(), 0) : 0;
  DestroyMenu(resource);
  if (!command) return 0;
  RunContextCommand(page_view, command, point);
  return 1;
}

int32_t CReader_AnnotCapture::RunContextCommand(CReader_PageView* page_view, UINT command,
                                                const POINT& point) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return 0;
  switch (command) {
    case kCmdProperties:
      if (CReader_PropertyBox* box = Reader_GetPropertyBox(app_)) box->Show(0);
      return 1;
    case kCmdCut:
      Cut(document, nullptr);
      return 1;
    case kCmdCopy:
      CopyAnnots(document);
      return 1;
    case kCmdPaste: {
      float x = 0, y = 0;
      page_view->DeviceToPage(point.x, point.y, &x, &y);
      PasteAt(page_view, x, y);
      return 1;
    }
    case kCmdDelete:
      DeleteAnnots(document, false);
      return 1;
    default:
      break;
  }
  if (command >= kCmdAlignFirst && command <= kCmdSizeLast) {
    ArrangeSelection(page_view, static_cast<int32_t>(command - kCmdAlignFirst));
    return 1;
  }
  const std::vector<CReader_Annot*> selected = SelectionOf(document);
  bool all_grouped = group_provider_ != nullptr && !selected.empty();
  for (CReader_Annot* annot : selected)
    all_grouped = all_grouped && group_provider_->Contains(annot);
  if (all_grouped && group_provider_->OnGroupMenuCommand(page_view, command, point)) return 1;
  const std::vector<CKL_ByteString> keys = KindKeys(selected);
  if (keys.size() != 1) return 0;
  CKL_ByteString type;
  CKL_ByteString kind;
  Reader_SplitAnnotKindKey(keys.front(), &type, &kind);
  CReader_AnnotHandler* handler = GetHandlerByType(type);
  if (!handler) return 0;
  handler->OnMenuCommand(page_view, kind, command);
  return 1;
}
