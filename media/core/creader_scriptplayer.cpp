#include "media/core/creader_scriptplayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/kl_file.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/media_catalog.h"
#include "media/core/media_document.h"
#include "media/core/media_files.h"
#include "media/core/media_strings.h"
#include "media/players/creader_player.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"
#include "platform/win/win.h"

// The record each played clip carries as its player's private data.
struct CReader_ScriptPlayState {
  int32_t reference = 0;
  int32_t repeat = 1;
  CKL_WideString path;
  int32_t keep_visible = 0;
  int32_t reserved = 0;
};

namespace script_player {

constexpr uint32_t kPermissionExtractAccessible = 0x200;
constexpr uint32_t kPermissionExtract = 0x10;
constexpr uint32_t kExclamationBox = 0x30;
enum : int { kRelativeToPage = 0, kRelativeToFrame = 1 };

void FreeState(void* data) { delete static_cast<CReader_ScriptPlayState*>(data); }

CReader_ScriptPlayState* StateOf(CReader_Player* player) {
  return player ? static_cast<CReader_ScriptPlayState*>(player->GetPrivateData(player)) : nullptr;
}

// A unique system temporary name with "tmp" trimmed (the dot stays) and
// the extension appended; the placeholder is the file the system made.
CKL_WideString TrimmedTempName(const CKL_WideString& extension, CKL_WideString& placeholder) {
  char16_t folder[MAX_PATH + 1] = {};
  char16_t name[MAX_PATH + 1] = {};
  if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, u"", 0, name))
    return CKL_WideString();
  placeholder = CKL_WideString(name);
  CKL_WideString trimmed(name);
  trimmed.TrimRight(u"tmp");
  return trimmed + extension;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t left) {
  while (left > 0) {
    const ssize_t written = ::write(fd, bytes, left);
    if (written <= 0) return false;
    bytes += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

// Writes the stream to a new file of a trimmed temporary name with the
// extension; the path, or empty. The system reserves only the placeholder's
// name, and earlier clips gave theirs back, so a trimmed name can be taken
// (another player's clip): it is never written over, the next name is
// tried while the placeholders are held. A clip named like its placeholder
// is written into it and keeps it.
CKL_WideString WriteTempClip(const CPDF_Stream* stream, const CKL_WideString& extension) {
  constexpr int kAttempts = 8;
  CPDF_StreamAccessor data;
  if (!data.Load(stream)) return CKL_WideString();
  std::vector<CKL_WideString> placeholders;
  CKL_WideString path;
  int fd = -1;
  for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
    CKL_WideString placeholder;
    path = TrimmedTempName(extension, placeholder);
    if (path.IsEmpty()) break;
    if (path == placeholder) {
      CKL_ByteString native;
      if (KL_SystemFileName(path, &native))
        fd = ::open(native, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) DeleteFileW(placeholder);
      break;
    }
    placeholders.push_back(placeholder);
    fd = Media_CreateFileExclusive(path);
    if (fd < 0 && errno != EEXIST) break;
  }
  for (const CKL_WideString& placeholder : placeholders) DeleteFileW(placeholder);
  if (fd < 0) return CKL_WideString();
  const bool written = WriteAll(fd, data.GetData(), data.GetSize());
  if (::close(fd) != 0 || !written) {
    DeleteFileW(path);
    return CKL_WideString();
  }
  return path;
}

}  // namespace script_player

CKL_WideString Media_TempFileNameForContentType(const CKL_ByteString& content_type,
                                                CKL_WideString* placeholder) {
  CKL_WideString made;
  const CKL_WideString path =
      script_player::TrimmedTempName(Media_ExtensionForContentType(content_type), made);
  if (placeholder) {
    *placeholder = made;
  } else if (!made.IsEmpty()) {
    DeleteFileW(made);
  }
  return path;
}

void Media_FillPlayerWindowParams(CReader_PlayerWindowParams& params, int32_t kind,
                                  const CReader_MediaPlayerSettings* settings,
                                  const CReader_MediaFloatingWindow* floating) {
  if (kind == kScriptWindowInDocument) {
    params.m_dwFlags |= kPlayerInDocument;
  } else if (kind == kScriptWindowFloating) {
    params.m_dwFlags |= kPlayerFloating | kPlayerPlaceByPosition;
    if (floating) {
      if (floating->align >= 0 && floating->align <= 8) params.m_nPosition = floating->align;
      static constexpr KL_DWORD kResize[] = {kPlayerNotResizable, kPlayerKeepAspect,
                                             kPlayerFreeResize};
      if (floating->canResize >= 0 && floating->canResize <= 2)
        params.m_dwFlags |= kResize[floating->canResize];
      if (floating->hasTitle) {
        params.m_dwFlags |= kPlayerTitleBar;
        params.m_wsTitle = floating->title;
        if (floating->hasClose) params.m_dwFlags |= kPlayerCloseButton;
      }
      params.m_nLeft = floating->left;
      params.m_nTop = floating->top;
      params.m_nRight = floating->right;
      params.m_nBottom = floating->bottom;
    }
  } else if (kind == kScriptWindowFullScreen) {
    params.m_dwFlags = kPlayerFullScreen;
  }
  if (settings && settings->showUI) params.m_dwFlags |= kPlayerShowControls;
}

void Media_DeleteViewScriptPlayers(CReader_MediaModule& module, CReader_DocView* view) {
  std::vector<CReader_ScriptPlayer*> doomed;
  for (int i = 0; i < module.GetPlayerCount(); ++i)
    if (auto* player = dynamic_cast<CReader_ScriptPlayer*>(module.GetPlayerAt(i)))
      if (player->GetOwner() == view) doomed.push_back(player);
  for (CReader_ScriptPlayer* player : doomed) {
    module.RemovePlayer(player);
    delete player;
  }
}

LRESULT CReader_MediaCommandForwarder::Forward(UINT command) {
  return host_ ? SendMessageW(host_, WM_COMMAND, command, 0) : 0;
}

CReader_ScriptPlayer::CReader_ScriptPlayer(CReader_MediaModule* module,
                                           const CReader_MediaOpenParams& params)
    : module_(module), rendition_(params.rendition), url_(params.url), mime_type_(params.mimeType) {
  if (params.owner) {
    view_ = params.owner->GetDocView();
    document_ = view_ ? view_->GetDocument() : nullptr;
  }
  if (params.annot && params.annot->GetCoreAnnot())
    annot_dict_ = params.annot->GetCoreAnnot()->GetAnnotDict();
  if (params.settings) {
    settings_.reset(new (std::nothrow) CReader_MediaPlayerSettings(*params.settings));
    if (settings_ && params.settings->floating) {
      floating_.reset(new (std::nothrow) CReader_MediaFloatingWindow(*params.settings->floating));
      settings_->floating = floating_.get();
    }
  }
}

CReader_ScriptPlayer::~CReader_ScriptPlayer() {
  if (player_) player_->Release();
}

bool CReader_ScriptPlayer::IsOpen() {
  return player_ && player_->GetState() != kPlayerStateDestroyed;
}

bool CReader_ScriptPlayer::IsPlaying() {
  return player_ && player_->GetState() == kPlayerStatePlaying;
}

void CReader_ScriptPlayer::SetVisible(int32_t visible) {
  if (settings_) settings_->visible = visible;
  if (player_) player_->Show(visible != 0);
}

void CReader_ScriptPlayer::Close() {
  if (!view_) return;
  if (module_) module_->RemovePlayer(this);
  delete this;
}

void CReader_ScriptPlayer::ShowMessage(const CKL_WideString& text) const {
  CReader_App* app = module_ ? module_->GetApp() : nullptr;
  if (CReader_UIManager* ui = app ? app->GetUIManager() : nullptr)
    ui->MessageBox(text, script_player::kExclamationBox, CKL_WideString(), nullptr, 0, nullptr);
}

bool CReader_ScriptPlayer::AnnotRect(CReader_PageView* page_view, KL_RECT& out) const {
  if (!page_view || !annot_dict_) return false;
  int32_t width = 1;
  if (const CPDF_Dictionary* bs = annot_dict_->GetDict("BS")) {
    width = bs->GetIntegerDefault("W", 1);
  } else if (const CPDF_Array* border = annot_dict_->GetArray("Border")) {
    width = border->GetInteger(2);
  }
  CKL_FloatRect rect = annot_dict_->GetRect("Rect");
  rect.Normalize();
  page_view->PageRectToDevice(rect, &out);
  out.Normalize();
  // The width is any integer the file holds: the sides are moved in 64 bits
  // and kept within the page view's device limit, as every rectangle it
  // hands out, so the window's extent between two of them fits as well.
  const auto moved = [](int32_t side, int64_t by) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(side + by, -kReaderDeviceLimit, kReaderDeviceLimit));
  };
  out.left = moved(out.left, width);
  out.top = moved(out.top, width);
  out.right = moved(out.right, -static_cast<int64_t>(width));
  out.bottom = moved(out.bottom, -static_cast<int64_t>(width));
  return true;
}

void CReader_ScriptPlayer::Open() { handled_ = DoOpen(); }

bool CReader_ScriptPlayer::DoOpen() {
  if (!view_ || !document_ || !settings_) return false;
  if (!document_->CheckPermission(script_player::kPermissionExtractAccessible) &&
      !document_->CheckPermission(script_player::kPermissionExtract)) {
    ShowMessage(
        Media_LoadString(module_ ? module_->GetApp() : nullptr, kMediaStringSecurityRefused));
    return true;
  }
  CReader_App* app = module_ ? module_->GetApp() : nullptr;
  CReader_PlayerWindowParams params;
  CKL_WideString path;
  CKL_ByteString content_type;
  CKL_WideString base_url;
  auto reference = [&](CReader_PageView* page_view) -> HWND {
    if (!floating_) return nullptr;
    if (floating_->over == script_player::kRelativeToPage)
      return page_view ? page_view->GetWindowHandle() : nullptr;
    if (floating_->over == script_player::kRelativeToFrame)
      return app ? app->GetFrameWindowHandle() : nullptr;
    return nullptr;
  };
  if (url_.IsEmpty()) {
    if (!annot_dict_ || !rendition_) return false;
    CPDF_Rendition rendition(rendition_);
    CPDF_Dictionary* clip = rendition_->GetDict("C");
    const CPDF_FileSpec spec(clip ? clip->GetValue("D") : nullptr);
    CPDF_Stream* embedded = spec.GetObject() ? spec.GetFileStream() : nullptr;
    CKL_WideString name;
    if (spec.GetObject()) spec.GetFileName(name);
    if (embedded) {
      int dot = -1;
      for (int at = name.Find(u'.'); at >= 0; at = name.Find(u'.', at + 1)) dot = at;
      const CKL_WideString extension =
          dot < 0 ? Media_ExtensionForContentType(rendition.GetContentType())
                  : name.Right(name.GetLength() - dot - 1);
      path = script_player::WriteTempClip(embedded, extension);
      if (path.IsEmpty()) return false;
      if (module_) module_->AddTempFile(path);
    } else if (spec.GetObject() && spec.IsURL()) {
      path = name;
    } else {
      path = Media_ResolveRelativePath(document_, name);
      WIN32_FIND_DATAW found{};
      HANDLE search = path.IsEmpty() ? INVALID_HANDLE_VALUE : FindFirstFileW(path, &found);
      if (search == INVALID_HANDLE_VALUE) {
        ShowMessage(Media_LoadString(app, kMediaStringCannotFindFile) + path);
        return false;
      }
      FindClose(search);
    }
    CReader_PageView* page_view = Media_FindPageView(view_, annot_dict_);
    if (!page_view) return false;
    params.m_hParent = page_view->GetWindowHandle();
    const int32_t kinds = settings_->windowType;
    if (kinds & kScriptWindowInDocument) {
      Media_FillPlayerWindowParams(params, kScriptWindowInDocument, settings_.get(), nullptr);
      KL_RECT rect{};
      AnnotRect(page_view, rect);
      params.m_nLeft = rect.left;
      params.m_nTop = rect.top;
      params.m_nRight = rect.right;
      params.m_nBottom = rect.bottom;
    } else if (kinds & kScriptWindowFloating) {
      if (!floating_) return false;
      Media_FillPlayerWindowParams(params, kScriptWindowFloating, settings_.get(), floating_.get());
      params.m_hReference = reference(page_view);
    } else if (kinds & kScriptWindowFullScreen) {
      Media_FillPlayerWindowParams(params, kScriptWindowFullScreen, settings_.get(), nullptr);
    } else {
      return false;
    }
    content_type = rendition.GetContentType();
    base_url = settings_->baseURL;
    reopened_ = true;
  } else {
    if (settings_->windowType != kScriptWindowFloating || !floating_) return false;
    if (!reopened_ && player_) {
      player_->Release();
      player_ = nullptr;
    }
    CReader_PageView* page_view = annot_dict_ ? Media_FindPageView(view_, annot_dict_) : nullptr;
    if (!page_view) page_view = view_->GetCurrentPageView();
    params.m_hParent = page_view ? page_view->GetWindowHandle() : nullptr;
    Media_FillPlayerWindowParams(params, kScriptWindowFloating, settings_.get(), floating_.get());
    params.m_hReference = reference(page_view);
    path = url_;
    content_type = mime_type_.UTF8Encode();
    base_url = settings_->baseURL;
    reopened_ = false;
  }
  const CKL_ByteString name = Media_ChoosePlayerForContentType(content_type);
  if (name.IsEmpty()) {
    ShowMessage(Media_LoadString(app, kMediaStringFileNotSupported));
    return false;
  }
  CReader_Player* player = Media_CreatePlayer(name);
  if (!player) return false;
  params.m_pListener = this;
  if (!player->Open(&params)) {
    player->Release();
    return false;
  }
  if (!base_url.IsEmpty()) player->SetBaseURL(base_url);
  auto* state = new (std::nothrow) CReader_ScriptPlayState();
  if (state) {
    state->repeat = settings_->repeat;
    player->SetPrivateData(player, state, script_player::FreeState);
  }
  if (!player->Play(path, 0)) {
    player->Release();
    return false;
  }
  if (state) state->path = path;
  if (player_) player_->Release();
  player_ = player;
  media_path_ = path;
  if (settings_->visible == 0) player_->Show(false);
  return true;
}

void CReader_ScriptPlayer::UpdatePlacement() {
  if (!player_ || !settings_ || !view_) return;
  if (settings_->windowType & kScriptWindowFloating) return;
  if (!(settings_->windowType & kScriptWindowInDocument)) return;
  CReader_PageView* page_view = annot_dict_ ? Media_FindPageView(view_, annot_dict_) : nullptr;
  KL_RECT rect{};
  if (!AnnotRect(page_view, rect)) return;
  player_->SetWindowPos(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void CReader_ScriptPlayer::OnPlayerStateChanged(CReader_Player* player, int state) {
  if (player == player_ || !player_) last_state_ = state;
  if (state != kPlayerStateStopped && state != kPlayerStateEnded) return;
  CReader_ScriptPlayState* record = script_player::StateOf(player);
  if (!record) return;
  if (record->repeat == 0) {
    player->Play(CKL_WideString(), 0);
  } else if (record->repeat > 1) {
    --record->repeat;
    player->Play(CKL_WideString(), 0);
  } else if (!record->keep_visible) {
    player->Show(false);
  }
}
