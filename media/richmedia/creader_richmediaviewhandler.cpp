#include "media/richmedia/creader_richmediaviewhandler.h"

#include <utility>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/kl_file.h"
#include "media/richmedia/creader_richmediaannot.h"
#include "media/richmedia/creader_richmediaedithandler.h"
#include "media/richmedia/creader_richmediaplayerdlg.h"
#include "media/richmedia/cshockwaveflash.h"
#include "media/richmedia/richmedia_activation.h"
#include "media/richmedia/richmedia_assets.h"
#include "media/richmedia/richmedia_strings.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_menu.h"

namespace {

constexpr UINT kEmbeddedPlayerId = 10;
constexpr uint32_t kQuestionFlags = 0x34;  // Yes and No, exclamation
constexpr int32_t kAnswerYes = 6;
constexpr int kTooltipDelay = 100;

bool Inside(const KL_RECT& rect, const POINT& point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// The movie the player loads: the main asset below the folder, or the bare
// folder when there is none or its name could reach outside it.
CKL_WideString MoviePath(const std::string& folder, const CKL_WideString& main_asset) {
  std::string path = folder;
  std::vector<std::string> parts;
  if (!main_asset.IsEmpty() && RichMedia_SplitAssetName(main_asset, parts)) {
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i) path += '/';
      path += parts[i];
    }
  }
  // The folder is bytes: those that are not UTF-8 are carried.
  return KL_WideFileName(CKL_ByteStringView(path.data(), static_cast<int>(path.size())));
}

}  // namespace

CReader_RichMediaViewHandler::CReader_RichMediaViewHandler(CReader_App* app) : app_(app) {}

CReader_RichMediaViewHandler::~CReader_RichMediaViewHandler() {
  if (hand_) DestroyCursor(hand_);
  DeactivateAll();
  DestroyTooltip();
}

KL_RECT CReader_RichMediaViewHandler::GetViewBBox(CReader_PageView* page_view,
                                                  CReader_RichMediaAnnot* annot) {
  return RichMedia_DeviceRect(page_view, annot);
}

void CReader_RichMediaViewHandler::OnDraw(CReader_RichMediaAnnot* annot, CKL_RenderDevice* device,
                                          const CKL_Matrix& matrix) {
  if (annot && device) annot->DrawAppearance(device, matrix, kAppearanceNormal, nullptr);
}

HCURSOR CReader_RichMediaViewHandler::GetHandCursor() const {
  if (!hand_loaded_) {
    hand_loaded_ = true;
    hand_ = RichMedia_LoadCursor(kRichMediaCursorHand);
  }
  return hand_;
}

void CReader_RichMediaViewHandler::SetHandCursor() {
  HCURSOR hand = GetHandCursor();
  if (hand && GetCursor() != hand) SetCursor(hand);
}

void CReader_RichMediaViewHandler::OnMouseEnter(CReader_PageView* /*page_view*/,
                                                CReader_RichMediaAnnot* annot) {
  if (annot && !IsActive(annot) && annot->CanActivate()) SetHandCursor();
}

void CReader_RichMediaViewHandler::OnMouseExit() {
  if (tooltip_ && IsWindow(tooltip_) && IsWindowVisible(tooltip_)) DestroyTooltip();
}

int32_t CReader_RichMediaViewHandler::OnMouseMove(CReader_PageView* page_view,
                                                  CReader_RichMediaAnnot* annot,
                                                  const POINT& point) {
  if (!page_view || !annot) return 0;
  // Content that cannot start leaves the move, and the cursor, to the tool.
  if (!Inside(RichMedia_DeviceRect(page_view, annot), point) || IsActive(annot) ||
      !annot->CanActivate())
    return 0;
  SetHandCursor();
  ShowTooltip(page_view, point);
  return 1;
}

void CReader_RichMediaViewHandler::ShowTooltip(CReader_PageView* page_view, const POINT& point) {
  HWND window = page_view->GetWindowHandle();
  if (!window) return;
  if (tooltip_ && (!IsWindow(tooltip_) || tooltip_window_ != window)) DestroyTooltip();
  if (!tooltip_) {
    tooltip_text_ = RichMedia_LoadString(app_, kRichMediaStringClickToActivate);
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, window, nullptr,
                               nullptr, nullptr);
    if (!tooltip_) return;
    tooltip_window_ = window;
    SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOMATIC, kTooltipDelay);
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = window;
    info.uId = 0;
    ::GetClientRect(window, &info.rect);
    info.lpszText = const_cast<LPWSTR>(tooltip_text_.operator const char16_t*());
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
  SendMessageW(tooltip_, TTM_POP, 0, 0);
  MSG move{window, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y), 0, point};
  SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  SendMessageW(tooltip_, TTM_UPDATE, 0, 0);
}

void CReader_RichMediaViewHandler::DestroyTooltip() {
  if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
  tooltip_ = nullptr;
  tooltip_window_ = nullptr;
}

int32_t CReader_RichMediaViewHandler::OnLButtonDown() {
  return app_ && app_->GetActiveDocument() ? 1 : 0;
}

int32_t CReader_RichMediaViewHandler::OnLButtonUp(CReader_PageView* page_view,
                                                  CReader_RichMediaAnnot* annot) {
  if (annot && !IsActive(annot) && annot->CanActivate() &&
      annot->GetActivationCondition() == kRichMediaByUser)
    Activate(page_view, annot);
  return 1;
}

int32_t CReader_RichMediaViewHandler::OnRButtonDown(CReader_RichMediaAnnot* annot) {
  right_click_ = annot;
  return 1;
}

int32_t CReader_RichMediaViewHandler::OnRButtonUp(CReader_PageView* page_view,
                                                  CReader_RichMediaAnnot* annot,
                                                  const POINT& point) {
  if (!annot || IsActive(annot)) return 1;
  uint32_t command = 0;
  if (app_ && page_view) {
    CReader_RichMediaPackScope scope;
    HMENU menu = scope.pack() ? scope.pack()->LoadMenu(kRichMediaMenuContext) : nullptr;
    if (menu) {
      app_->TranslateMenu(scope.pack(), menu, kRichMediaMenuContext);
      if (HMENU popup = GetSubMenu(menu, 0)) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        int32_t x = point.x;
        int32_t y = point.y;
        page_view->ClientToScreen(point.x, point.y, &x, &y);
        command = app_->TrackPopupMenu(popup, x, y, 1, page_view->GetWindowHandle(), 0);
      }
      DestroyMenu(menu);
    }
  }
  if (command == kRichMediaCommandEnable) {
    Activate(page_view, annot);
  } else if (command == kRichMediaCommandFullScreen) {
    RequestFullScreen();
    Activate(page_view, annot);
  }
  right_click_ = nullptr;
  return 1;
}

void CReader_RichMediaViewHandler::OnPageVisible(CReader_PageView* page_view,
                                                 CReader_RichMediaAnnot* annot) {
  if (annot && annot->GetActivationCondition() == kRichMediaPageVisible) Activate(page_view, annot);
}

void CReader_RichMediaViewHandler::OnPageHidden(CReader_RichMediaAnnot* annot) {
  if (annot) Deactivate(annot);
}

void CReader_RichMediaViewHandler::OnPageViewOpened(CReader_PageView* page_view,
                                                    CReader_RichMediaAnnot* annot) {
  if (annot && annot->GetActivationCondition() == kRichMediaPageOpened) Activate(page_view, annot);
}

void CReader_RichMediaViewHandler::OnPageViewClosed(CReader_RichMediaAnnot* annot) {
  if (annot && annot->GetDeactivationCondition() == kRichMediaPageClosed) Deactivate(annot);
}

bool CReader_RichMediaViewHandler::AllowSite(const std::string& folder,
                                             const CKL_WideString& flash_vars) {
  if (!app_ || !app_->IsSafeReadingMode() || RichMedia_FolderHasFlv(folder)) return true;
  const CKL_WideString site = RichMedia_SiteOfFlashVars(flash_vars);
  if (site.IsEmpty()) return true;
  CReader_UIManager* ui = app_->GetUIManager();
  if (!ui) return false;
  const CKL_WideString text = RichMedia_FormatString(app_, kRichMediaStringSiteQuestion, site);
  const CKL_WideString caption = RichMedia_LoadString(app_, kRichMediaStringSecurityWarning);
  return ui->MessageBox(text, kQuestionFlags, caption, nullptr, 0, nullptr) == kAnswerYes;
}

bool CReader_RichMediaViewHandler::Activate(CReader_PageView* page_view,
                                            CReader_RichMediaAnnot* annot) {
  // A full-screen request is for this activation only, whatever comes of it.
  const bool full_screen = full_screen_request_ != 0;
  full_screen_request_ = 0;
  if (!annot || !annot->GetAnnotDict()) return false;
  // The player takes the place the tip was inviting to click.
  if (tooltip_ && IsWindow(tooltip_)) SendMessageW(tooltip_, TTM_POP, 0, 0);
  const std::string folder = RichMedia_MakeAssetFolder();
  if (folder.empty()) return false;
  RichMedia_ExtractAssets(annot->GetAnnotDict(), folder);
  const CKL_WideString main_asset = RichMedia_GetMainAssetName(*annot);
  const CKL_ByteString vars_bytes = annot->GetFlashVars();
  const CKL_WideString flash_vars = CKL_WideString::FromLocal(vars_bytes, vars_bytes.GetLength());
  if (!AllowSite(folder, flash_vars)) {
    // Nothing will play from it: the folder goes at once.
    RichMedia_DeleteFolderTree(folder);
    return false;
  }
  const CKL_WideString movie = MoviePath(folder, main_asset);
  const KL_RECT rect = RichMedia_DeviceRect(page_view, annot);

  auto entry = std::make_unique<RichMediaPlayerEntry>();
  entry->annot = annot;
  entry->folder = folder;
  if (full_screen || annot->IsWindowed()) {
    RECT place{};
    int32_t mode = CReader_RichMediaPlayerDlg::kModeFullScreen;
    if (!full_screen) {
      mode = CReader_RichMediaPlayerDlg::kModeWindowed;
      int32_t width = 0;
      int32_t height = 0;
      annot->GetWindowSize(width, height);
      int32_t x = rect.right;
      int32_t y = rect.top;
      if (page_view) page_view->ClientToScreen(rect.right, rect.top, &x, &y);
      place = RECT{x, y, x + width, y + height};
    }
    auto dialog = std::make_unique<CReader_RichMediaPlayerDlg>(app_, this, annot);
    dialog->SetUp(place, movie, flash_vars, mode);
    if (dialog->CreatePlayer()) {
      // The dialog owns itself from now on.
      CReader_RichMediaPlayerDlg* shown = dialog.release();
      entry->dialog = shown;
      entry->flash = shown->GetFlash();
      ::ShowWindow(shown->m_hWnd, SW_SHOW);
    }
  } else {
    auto flash = std::make_unique<CShockwaveFlash>(app_, annot);
    HWND parent = page_view ? page_view->GetWindowHandle() : nullptr;
    const RECT place{rect.left, rect.top, rect.right, rect.bottom};
    if (flash->Create(WS_CHILD | WS_VISIBLE, place, parent, kEmbeddedPlayerId))
      ::ShowWindow(flash->m_hWnd, SW_SHOW);
    flash->SetFlashVars(flash_vars);
    flash->LoadMovie(0, movie);
    flash->Play();
    entry->embedded = 1;
    entry->rect = rect;
    entry->flash = flash.release();
    last_embedded_ = entry->flash;
  }
  entries_.push_back(std::move(entry));
  return true;
}

bool CReader_RichMediaViewHandler::HasWindow(const RichMediaPlayerEntry& entry) {
  return entry.flash && entry.flash->m_hWnd && IsWindow(entry.flash->m_hWnd);
}

void CReader_RichMediaViewHandler::CloseEntry(size_t index) {
  if (index >= entries_.size()) return;
  // Out of the list first: closing a window may reach this handler again.
  std::unique_ptr<RichMediaPlayerEntry> entry = std::move(entries_[index]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  if (last_embedded_ && last_embedded_ == entry->flash) last_embedded_ = nullptr;
  if (entry->embedded) {
    if (HasWindow(*entry)) entry->flash->DestroyWindow();
    delete entry->flash;
  } else if (CReader_RichMediaPlayerDlg* dialog = std::exchange(entry->dialog, nullptr)) {
    // The dialog goes with its window, taking its player along; inside one
    // of its own handlers, once that has returned.
    if (dialog->m_hWnd) dialog->DestroyWindow();
  }
  RichMedia_DeleteFolderTree(entry->folder);
}

template <typename Pick>
void CReader_RichMediaViewHandler::CloseWhere(Pick pick) {
  // Closing may close other entries (a dialog's last handler), so each
  // pass looks the list over again.
  for (size_t i = 0; i < entries_.size();) {
    if (pick(*entries_[i])) {
      CloseEntry(i);
      i = 0;
      continue;
    }
    ++i;
  }
}

void CReader_RichMediaViewHandler::Deactivate(CReader_RichMediaAnnot* annot) {
  CloseWhere([annot](const RichMediaPlayerEntry& e) { return e.annot == annot && HasWindow(e); });
}

void CReader_RichMediaViewHandler::DeactivateAll() {
  while (!entries_.empty()) CloseEntry(entries_.size() - 1);
}

void CReader_RichMediaViewHandler::CloseAnnotPlayers() {
  CloseWhere([](const RichMediaPlayerEntry& e) { return e.annot && e.flash; });
}

void CReader_RichMediaViewHandler::CloseLastPlayer() {
  if (!entries_.empty() && HasWindow(*entries_.back())) CloseEntry(entries_.size() - 1);
}

void CReader_RichMediaViewHandler::CloseEmbeddedPlayers() {
  CloseWhere([](const RichMediaPlayerEntry& e) { return e.embedded && HasWindow(e); });
}

void CReader_RichMediaViewHandler::OnRelease(CReader_RichMediaAnnot* annot) {
  if (!annot) return;
  CloseWhere([annot](const RichMediaPlayerEntry& e) { return e.annot == annot; });
  if (right_click_ == annot) right_click_ = nullptr;
}

void CReader_RichMediaViewHandler::ForgetDialog(CReader_RichMediaPlayerDlg* dialog) {
  for (auto& entry : entries_) {
    if (entry->dialog != dialog) continue;
    entry->dialog = nullptr;
    entry->flash = nullptr;
  }
}

void CReader_RichMediaViewHandler::RepositionPlayers(CReader_DocView* view) {
  if (!view) return;
  for (auto& entry : entries_) {
    if (!entry->embedded || !entry->annot || !HasWindow(*entry)) continue;
    CReader_Page* page = entry->annot->GetOwnerPage();
    CReader_PageView* page_view = page ? page->GetPageViewOfDocView(view) : nullptr;
    // Only the page view the player stands in places it.
    if (!page_view || page_view->GetWindowHandle() != ::GetParent(entry->flash->m_hWnd)) continue;
    const KL_RECT rect = RichMedia_DeviceRect(page_view, entry->annot);
    if (rect.left == entry->rect.left && rect.top == entry->rect.top &&
        rect.right == entry->rect.right && rect.bottom == entry->rect.bottom)
      continue;
    ::MoveWindow(entry->flash->m_hWnd, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, TRUE);
    entry->rect = rect;
  }
}

CShockwaveFlash* CReader_RichMediaViewHandler::IsActive(CReader_RichMediaAnnot* annot) const {
  for (const auto& entry : entries_) {
    if (entry->annot != annot) continue;
    return HasWindow(*entry) ? entry->flash : nullptr;
  }
  return nullptr;
}
