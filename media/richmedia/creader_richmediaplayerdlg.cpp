#include "media/richmedia/creader_richmediaplayerdlg.h"

#include "media/richmedia/creader_richmediaviewhandler.h"
#include "media/richmedia/cshockwaveflash.h"
#include "media/richmedia/richmedia_strings.h"

namespace {

constexpr UINT kFullScreenPlayerId = 10;

}  // namespace

CReader_RichMediaPlayerDlg::CReader_RichMediaPlayerDlg(CReader_App* app,
                                                       CReader_RichMediaViewHandler* owner,
                                                       CReader_RichMediaAnnot* annot)
    : FwDialog(kRichMediaDialogPlayer, nullptr),
      app_(app),
      owner_(owner),
      annot_(annot),
      template_(RichMedia_LoadDialogTemplate(kRichMediaDialogPlayer)) {}

CReader_RichMediaPlayerDlg::~CReader_RichMediaPlayerDlg() {
  // The player's popup goes before the dialog it belongs to.
  flash_.reset();
  if (m_hWnd) DestroyWindow();
}

void CReader_RichMediaPlayerDlg::SetUp(const RECT& rect, const CKL_WideString& movie,
                                       const CKL_WideString& flash_vars, int32_t mode) {
  rect_ = rect;
  movie_ = movie;
  flash_vars_ = flash_vars;
  mode_ = mode;
}

BOOL CReader_RichMediaPlayerDlg::CreatePlayer() {
  if (template_.empty() || m_hWnd) return FALSE;
  if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), nullptr)) return FALSE;
  owns_itself_ = true;
  return TRUE;
}

RECT CReader_RichMediaPlayerDlg::PlayerRect() const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  POINT corner{0, 0};
  ::ClientToScreen(m_hWnd, &corner);
  OffsetRect(&client, corner.x, corner.y);
  return client;
}

BOOL CReader_RichMediaPlayerDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  RichMedia_TranslateDialog(app_, m_hWnd, kRichMediaDialogPlayer);
  flash_ = std::make_unique<CShockwaveFlash>(app_, annot_);
  UINT id = 0;
  if (mode_ == kModeFullScreen) {
    RECT desktop{};
    ::GetClientRect(GetDesktopWindow(), &desktop);
    // No caption and no system menu; over the whole desktop and topmost.
    const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_SYSMENU));
    ::MoveWindow(m_hWnd, desktop.left, desktop.top, desktop.right - desktop.left,
                 desktop.bottom - desktop.top, TRUE);
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    id = kFullScreenPlayerId;
  } else if (mode_ == kModeWindowed) {
    const int width = rect_.right - rect_.left;
    const int height = rect_.bottom - rect_.top;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (width <= 0 || height <= 0) flags |= SWP_NOSIZE;
    SetWindowPos(nullptr, rect_.left, rect_.top, width, height, flags);
  }
  // The player is a popup owned by this window over its client area.
  flash_->Create(WS_POPUP | WS_VISIBLE, PlayerRect(), m_hWnd, id);
  if (flash_->m_hWnd) ::ShowWindow(flash_->m_hWnd, SW_SHOW);
  flash_->SetFlashVars(flash_vars_);
  flash_->LoadMovie(0, movie_);
  flash_->Play();
  return TRUE;
}

void CReader_RichMediaPlayerDlg::OnMove(int x, int y) {
  FwDialog::OnMove(x, y);
  // An owned popup does not follow its owner by itself.
  if (flash_ && flash_->m_hWnd) {
    const RECT rect = PlayerRect();
    ::MoveWindow(flash_->m_hWnd, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, TRUE);
  }
}

void CReader_RichMediaPlayerDlg::OnSize(UINT type, int cx, int cy) {
  FwDialog::OnSize(type, cx, cy);
  OnMove(0, 0);
}

void CReader_RichMediaPlayerDlg::ClosePlayers() {
  // The view handler destroys this window; the object stays valid until
  // this handler has returned (PostNcDestroy).
  if (owner_) owner_->CloseAnnotPlayers();
}

void CReader_RichMediaPlayerDlg::OnCancel() {
  FwDialog::OnCancel();
  ClosePlayers();
}

void CReader_RichMediaPlayerDlg::OnClose() {
  // The dialog manager turns the close box into Cancel; only a window
  // still standing afterwards closes the players here.
  FwDialog::OnClose();
  if (m_hWnd) ClosePlayers();
}

void CReader_RichMediaPlayerDlg::PostNcDestroy() {
  FwDialog::PostNcDestroy();
  if (!owns_itself_) return;
  if (owner_) owner_->ForgetDialog(this);
  delete this;
}
