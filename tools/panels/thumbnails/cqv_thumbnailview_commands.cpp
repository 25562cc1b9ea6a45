// The thumbnail window's context menu and page commands, with the rules
// that decide which commands are offered and enabled.
#include <algorithm>
#include <string>

#include "annot/modules/creader_propertybox.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_pageorganizerservice.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/reader_docservices.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"
#include "tools/panels/thumbnails/cqv_thumbnailview.h"
#include "tools/panels/thumbnails/creader_thumbnailpanel.h"

namespace qv_thumbnailcommands {

enum : UINT {
  kEnlarge = 10304,
  kReduce = 10305,
  kProperties = 10306,
  kExtract = 10308,
  kReplace = 10309,
  kDelete = 10310,
  kSwap = 10311,
  kRotate = 10312,
  kCrop = 10313,
  kDuplicate = 10314,
  kMove = 10316,
  kPrint = 10317,
  kSplit = 10337,
  kFromFiles = 10338,
  kFromScanner = 10339,
  kBlankPage = 10400,
};

constexpr uint32_t kPermPrint = 4;
constexpr uint32_t kPermModify = 8;
constexpr uint32_t kPermAssemble = 1024;

// The menu kind of a command (the insert submenu is -1); 0 for the
// commands the kinds do not cover.
int32_t KindOf(UINT id) {
  switch (id) {
    case kDelete:
      return 3;
    case kExtract:
      return 4;
    case kReplace:
      return 5;
    case kSwap:
      return 6;
    case kDuplicate:
      return 7;
    case kMove:
      return 8;
    case kSplit:
      return 9;
    case kCrop:
      return 10;
    case kRotate:
      return 11;
    default:
      return 0;
  }
}

}  // namespace qv_thumbnailcommands

namespace qvc = qv_thumbnailcommands;

// The permission bits written in binary: with more than two digits the
// last two are dropped and any "0" left disables Extract; a text of one or
// two digits disables it when its last digit is "1".
bool Thumb_ExtractAllowed(uint32_t permission_bits) {
  if (permission_bits == 0) return true;  // written "0": its last digit is not "1"
  std::string binary;
  for (uint32_t bits = permission_bits; bits; bits >>= 1)
    binary.insert(binary.begin(), (bits & 1) ? '1' : '0');
  if (binary.size() > 2) return binary.substr(0, binary.size() - 2).find('0') == std::string::npos;
  return binary.back() != '1';
}

bool CQV_ThumbnailView::PageCommandAllowed(int32_t kind) const {
  CReader_App* app = GetApp();
  if (!app || app->IsEmbedded() || app->GetTextViewMode() != 0) return false;
  CReader_Document* model = GetAppDocument();
  if (!model) return kind == 9;
  // A running text search would be reported by the document's searcher;
  // none is installed yet, so no search runs.
  bool allowed = false;
  if (kind == 4 || kind == 9) {
    // Encrypted documents would ask the security service whether they are
    // restricted; without one they count as not restricted.
    allowed = true;
  } else {
    allowed = model->CheckPermission(qvc::kPermModify) != 0 ||
              ((kind <= 3 || kind == 11) && model->CheckPermission(qvc::kPermAssemble) != 0);
  }
  if (model->GetXFAKind() == 1) return false;
  if ((kind == 3 || kind == 6 || kind == 8) && model->GetPageCount() == 1) return false;
  return allowed;
}

int32_t CQV_ThumbnailView::DeletePages(int32_t ask) {
  CReader_App* app = GetApp();
  CReader_PageOrganizerService* organizer = app ? app->GetPageOrganizer() : nullptr;
  CReader_Document* model = GetAppDocument();
  if (!organizer || !model || model->GetPageCount() <= 1 || selection_.GetSize() == 0) return 0;
  return organizer->DeletePages(model, SortedSelection(), ask);
}

int32_t CQV_ThumbnailView::CommandEnabled(UINT id) const {
  CReader_App* app = GetApp();
  CReader_Document* model = GetAppDocument();
  const bool mode0 = app && app->GetTextViewMode() == 0;
  const bool xfa = model && model->GetXFAKind() == 1;
  const bool editable = model && !xfa && mode0;
  const bool modify = model && model->CheckPermission(qvc::kPermModify) != 0;
  const bool several = model && model->GetPageCount() > 1;
  switch (id) {
    case qvc::kEnlarge:
      return Thumb_IsLargestZoom(GetZoom()) ? 0 : 1;
    case qvc::kReduce:
      return Thumb_IsSmallestZoom(GetZoom()) ? 0 : 1;
    case qvc::kFromFiles:
    case qvc::kFromScanner:
    case qvc::kBlankPage:
    case qvc::kDelete:
      return editable ? 1 : 0;
    case qvc::kExtract:
      return model && !xfa && mode0 && Thumb_ExtractAllowed(document_->PermissionBits()) ? 1 : 0;
    case qvc::kReplace:
    case qvc::kDuplicate:
    case qvc::kCrop:
      return editable && modify ? 1 : 0;
    case qvc::kSwap:
      return editable && modify && several ? 1 : 0;
    case qvc::kMove:
      return mode0 && modify && several ? 1 : 0;
    case qvc::kSplit:
      return mode0 ? 1 : 0;
    case qvc::kRotate:
    case qvc::kProperties:
      return !xfa && mode0 ? 1 : 0;
    case qvc::kPrint:
      return model && model->CheckPermission(qvc::kPermPrint) != 0 ? 1 : 0;
    default:
      return -1;
  }
}

// The partner of Swap: a selected page next to the focus, else the
// nearest selected one (the first wins ties), else the page after the
// focus (before it for the last page).
int32_t Thumb_SwapPartner(const std::vector<int32_t>& sorted, int32_t focus, int32_t count) {
  int32_t partner = -1;
  int32_t best = 0;
  for (int32_t page : sorted) {
    if (page == focus) continue;
    const int32_t distance = std::abs(page - focus);
    if (distance == 1) return page;
    if (partner == -1 || distance < best) {
      partner = page;
      best = distance;
    }
  }
  if (partner != -1) return partner;
  return focus == count - 1 ? focus - 1 : focus + 1;
}

void CQV_ThumbnailView::RunCommand(UINT id) {
  if (id == qvc::kEnlarge) return Enlarge();
  if (id == qvc::kReduce) return Reduce();
  CReader_App* app = GetApp();
  CReader_Document* model = GetAppDocument();
  if (!app || !model) return;
  if (id == qvc::kProperties) {
    if (focusPage_ == -1) return;
    if (CReader_PropertyBox* box = Reader_GetPropertyBox(app)) box->Show(kPagePropertyKind);
    return;
  }
  if (id == qvc::kPrint) {
    // The print job is the printing piece's; without it there is nothing
    // to hand the pages to.
    if (void* job = model->CreatePrintJob()) static_cast<CReader_DocService*>(job)->Release();
    return;
  }
  CReader_PageOrganizerService* organizer = app->GetPageOrganizer();
  if (!organizer) return;
  const std::vector<int32_t> sorted = SortedSelection();
  const int32_t count = model->GetPageCount();
  int32_t done = 0;
  switch (id) {
    case qvc::kFromFiles:
      if (focusPage_ >= 0) done = organizer->InsertFromFiles(model, focusPage_);
      break;
    case qvc::kFromScanner:
      if (focusPage_ >= 0) done = organizer->InsertFromScanner(model, focusPage_);
      break;
    case qvc::kBlankPage:
      if (focusPage_ >= 0) done = organizer->InsertBlankPage(model, focusPage_);
      break;
    case qvc::kDelete:
      done = DeletePages(1);
      break;
    case qvc::kExtract:
      done = organizer->ExtractPages(model, sorted);
      break;
    case qvc::kReplace:
      done = organizer->ReplacePages(model, sorted);
      break;
    case qvc::kSwap:
      if (count >= 2 && focusPage_ >= 0)
        done = organizer->SwapPages(model, focusPage_, Thumb_SwapPartner(sorted, focusPage_, count),
                                    1);
      break;
    case qvc::kDuplicate:
      done = organizer->DuplicatePages(model, sorted, 0, 1);
      break;
    case qvc::kMove:
      if (count >= 2) done = organizer->MovePages(model, sorted, -1, 1);
      break;
    case qvc::kSplit:
      done = organizer->SplitDocument(model);
      break;
    case qvc::kCrop:
      done = organizer->CropPages(model, sorted);
      break;
    case qvc::kRotate:
      done = organizer->RotatePages(model, sorted);
      break;
    default:
      return;
  }
  if (done) ClearSelection();
}

BOOL CQV_ThumbnailView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (CommandEnabled(id) == -1) return CQV_ScrollWnd::OnCommand(wParam, lParam);
  if (CommandEnabled(id) == 1) RunCommand(id);
  return TRUE;
}

namespace qv_thumbnailcommands {

void ApplyEnableStates(const CQV_ThumbnailView& window, HMENU menu) {
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      ApplyEnableStates(window, sub);
      continue;
    }
    const UINT id = ::GetMenuItemID(menu, i);
    const int32_t enabled = window.CommandEnabled(id);
    if (enabled == -1) continue;
    ::EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
}

bool IsSeparatorAt(HMENU menu, int index) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE;
  return ::GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &info) &&
         (info.fType & MFT_SEPARATOR) != 0;
}

// Keeps only the two zoom items.
void KeepZoomItems(HMENU menu) {
  for (int i = ::GetMenuItemCount(menu) - 1; i >= 0; --i) {
    const UINT id = ::GetMenuItemID(menu, i);
    if (id != kEnlarge && id != kReduce) ::DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
  }
}

}  // namespace qv_thumbnailcommands

void CQV_ThumbnailView::ShowContextMenu(POINT client) {
  CReader_App* app = GetApp();
  CReader_ThumbnailPack opened;
  if (!app || !opened.pack) return;
  HMENU bar = opened.pack->LoadMenu(kThumbMenu);
  HMENU menu = bar ? ::GetSubMenu(bar, 0) : nullptr;
  if (!menu) {
    if (bar) ::DestroyMenu(bar);
    return;
  }
  app->TranslateMenu(opened.pack, bar, kThumbMenu);
  CReader_Document* model = GetAppDocument();
  const bool xfa = model && model->GetXFAKind() == 1;
  if (focusPage_ == -1) {
    qvc::KeepZoomItems(menu);
  } else if (!xfa) {
    for (int i = ::GetMenuItemCount(menu) - 1; i >= 0; --i) {
      const bool submenu = ::GetSubMenu(menu, i) != nullptr;
      const int32_t kind = submenu ? -1 : qvc::KindOf(::GetMenuItemID(menu, i));
      if ((submenu || kind != 0) && !PageCommandAllowed(kind))
        ::DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    for (int i = ::GetMenuItemCount(menu) - 1; i >= 0; --i) {
      if (!qvc::IsSeparatorAt(menu, i)) continue;
      const int count = ::GetMenuItemCount(menu);
      if (i == 0 || i == count - 1 || qvc::IsSeparatorAt(menu, i - 1))
        ::DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
    }
  } else {
    int first_separator = -1;
    for (int i = 0; i < ::GetMenuItemCount(menu) && first_separator == -1; ++i)
      if (qvc::IsSeparatorAt(menu, i)) first_separator = i;
    const int count = ::GetMenuItemCount(menu);
    for (int i = count - 3; first_separator != -1 && i > first_separator; --i)
      ::DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
    ::DeleteMenu(menu, qvc::kProperties, MF_BYCOMMAND);
  }
  ::DeleteMenu(menu, qvc::kPrint, MF_BYCOMMAND);
  qvc::ApplyEnableStates(*this, menu);
  POINT screen = client;
  ::ClientToScreen(m_hWnd, &screen);
  app->TrackPopupMenu(menu, screen.x, screen.y, 0, m_hWnd, 0);
  ::DestroyMenu(bar);
}

void CQV_ThumbnailView::OnInitMenuPopup(HMENU popup, UINT, BOOL) {
  if (popup) qvc::ApplyEnableStates(*this, popup);
}
