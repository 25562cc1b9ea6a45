// The player side of a Screen annotation: the choice of player and media
// file for a Rendition action, the window record that places the player,
// and what the object does with its players' states.
#include <unistd.h>

#include <new>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/media_catalog.h"
#include "media/core/media_document.h"
#include "media/core/media_files.h"
#include "media/players/creader_player.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/creader_screenplayertable.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_mediaplayerinfo.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "platform/system/win_file.h"

// Each player's record, stored as its private data under its own address.
struct CReader_ScreenPlayState {
  CReader_ScreenAnnot* owner = nullptr;
  int32_t repeats_left = -1;
  CKL_WideString media_path;
  bool infinite = false;
  bool detached = false;
  // The last state the player reported (some kinds answer GetState 0 in
  // every mode).
  int32_t last_state = kPlayerStateCreated;
};

namespace screen_playback {

constexpr int kDurationInfinite = -1;
constexpr int kScreenWindowFloating = 0;
constexpr int kScreenWindowFullScreen = 1;
constexpr int kScreenWindowHidden = 2;
constexpr int kScreenWindowInDocument = 3;
constexpr const char kNotUse[] = "Not Use";

void FreeState(void* data) { delete static_cast<CReader_ScreenPlayState*>(data); }

CReader_ScreenPlayState* StateOf(CReader_Player* player) {
  return player ? static_cast<CReader_ScreenPlayState*>(player->GetPrivateData(player)) : nullptr;
}

template <typename Fn>
void ForEachInner(const CKL_MapPtrToPtr& map, Fn fn) {
  KL_POSITION position = map.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    map.GetNextAssoc(position, key, value);
    fn(key, static_cast<CKL_MapPtrToPtr*>(value));
  }
}

template <typename Fn>
void EachPlayer(const CKL_MapPtrToPtr& inner, Fn fn) {
  KL_POSITION position = inner.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    inner.GetNextAssoc(position, key, value);
    fn(static_cast<CReader_Player*>(value));
  }
}

bool ReleaseInner(CKL_MapPtrToPtr* inner) {
  bool released = false;
  EachPlayer(*inner, [&released](CReader_Player* player) {
    if (!player) return;
    player->Release();
    released = true;
  });
  inner->RemoveAll();
  return released;
}

CReader_App* AppOf(CReader_Document* document) {
  return document ? dynamic_cast<CReader_App*>(document->GetApp()) : nullptr;
}

// Usable names for the content type in catalogue order: those whose type
// list has it and that can be made now.
void UsableNames(CReader_App* app, const CKL_ByteString& content_type,
                 std::vector<CKL_ByteString>& names) {
  for (const Media_PlayerInfo& info : Media_PlayerCatalog()) {
    const CKL_ByteString name(info.name.data(), static_cast<int>(info.name.size()));
    if (!Media_PlayerSupportsContentType(name, content_type)) continue;
    if (!Media_IsPlayerAvailableCached(app, CKL_WideString::FromUTF8(name), false)) continue;
    names.push_back(name);
  }
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace screen_playback

int32_t Media_PdfPlayerIndex(const char* name) {
  const Media_PlayerInfo* info = name ? Media_FindPlayerInfo(name) : nullptr;
  return info ? info->pdf_index : -2;
}

bool Media_BuildPlayerTable(const CPDF_Dictionary* rendition_dict,
                            CReader_ScreenPlayerTable& table) {
  const CPDF_Rendition rendition(const_cast<CPDF_Dictionary*>(rendition_dict));
  auto recognised = [](CPDF_Dictionary* player) -> int32_t {
    const CKL_ByteString uri = CPDF_MediaPlayerInfo(player).GetSoftwareURI();
    for (const Media_PlayerInfo& info : Media_PlayerCatalog())
      if (uri ==
          CKL_ByteStringView(info.software_id.data(), static_cast<int>(info.software_id.size())))
        return info.pdf_index;
    return -1;
  };
  constexpr int kMustUseList = 0;
  constexpr int kNotUseList = 2;
  if (const int count = rendition.CountMediaPlayers(kMustUseList); count > 0) {
    table.mode = CReader_ScreenPlayerTable::kMustUse;
    for (int i = 0; i < count; ++i) {
      const int32_t index = recognised(rendition.GetMediaPlayer(kMustUseList, i));
      if (index >= 0) table.players[0] = index;
    }
    return true;
  }
  if (const int count = rendition.CountMediaPlayers(kNotUseList); count > 0) {
    table.mode = CReader_ScreenPlayerTable::kDoNotUse;
    for (int i = 0; i < count; ++i) {
      const int32_t index = recognised(rendition.GetMediaPlayer(kNotUseList, i));
      if (index >= 0 && index < 5) table.players[index] = index;
    }
    return true;
  }
  return false;
}

int32_t CReader_ScreenAnnot::CountUsablePlayers(CPDF_Dictionary* action) {
  const CPDF_Rendition rendition(action ? CPDF_Action(action).GetRendition(0) : nullptr);
  if (!rendition.GetDict() || !rendition.GetDict()->GetDict("C")) return 0;
  std::vector<CKL_ByteString> names;
  screen_playback::UsableNames(screen_playback::AppOf(GetDocument()), rendition.GetContentType(),
                               names);
  return static_cast<int32_t>(names.size());
}

CKL_ByteString CReader_ScreenAnnot::ChoosePlayerName(const CKL_ByteString& content_type,
                                                     int32_t choice) {
  std::vector<CKL_ByteString> names;
  screen_playback::UsableNames(screen_playback::AppOf(GetDocument()), content_type, names);
  if (choice < 0 || static_cast<size_t>(choice) >= names.size()) return CKL_ByteString();
  return names[static_cast<size_t>(choice)];
}

CKL_WideString CReader_ScreenAnnot::TempFileNameFor(const CKL_ByteString& content_type) {
  return Media_MakeTempPathForContentType(content_type);
}

CReader_Player* CReader_ScreenAnnot::GetPlayer(CReader_PageView* page_view, CPDF_Dictionary* action,
                                               CKL_WideString& media_path, bool& temp_file,
                                               bool create, int32_t choice,
                                               const CReader_ScreenPlayerTable* players,
                                               int32_t list_mode) {
  auto* inner = static_cast<CKL_MapPtrToPtr*>(players_.GetValueAt(page_view));
  if (!inner) {
    if (!create) return nullptr;
    inner = new (std::nothrow) CKL_MapPtrToPtr(10);
    if (!inner) return nullptr;
    players_.SetAt(page_view, inner);
  }
  if (auto* found = static_cast<CReader_Player*>(inner->GetValueAt(action))) {
    if (CReader_ScreenPlayState* state = screen_playback::StateOf(found))
      media_path = state->media_path;
    return found;
  }
  if (!create) return nullptr;
  CReader_Player* player =
      CreatePlayer(page_view, action, media_path, temp_file, choice, players, list_mode);
  if (!player) {
    if (inner->GetCount() == 0) {
      delete inner;
      players_.RemoveKey(page_view);
    }
    return nullptr;
  }
  const CPDF_Rendition rendition(CPDF_Action(action).GetRendition(0));
  auto* state = new (std::nothrow) CReader_ScreenPlayState();
  if (state) {
    const int duration = rendition.GetDuration();
    const int window = rendition.GetWindowType();
    state->owner = this;
    state->repeats_left = duration < 0 ? rendition.GetRepeatCount() : -1;
    state->media_path = media_path;
    state->infinite = duration == screen_playback::kDurationInfinite;
    state->detached = window == screen_playback::kScreenWindowFloating ||
                      window == screen_playback::kScreenWindowFullScreen;
    player->SetPrivateData(player, state, screen_playback::FreeState);
  }
  inner->SetAt(action, player);
  return player;
}

CReader_Player* CReader_ScreenAnnot::CreatePlayer(
    CReader_PageView* page_view, CPDF_Dictionary* action, CKL_WideString& media_path,
    bool& temp_file, int32_t choice, const CReader_ScreenPlayerTable* players, int32_t list_mode) {
  CPDF_Rendition rendition(action ? CPDF_Action(action).GetRendition(0) : nullptr);
  CPDF_Dictionary* clip = rendition.GetDict() ? rendition.GetDict()->GetDict("C") : nullptr;
  if (!clip) return nullptr;
  CReader_Document* document = GetDocument();
  CReader_App* app = screen_playback::AppOf(document);
  CReader_MediaModule* module = Reader_GetMediaModule(app, nullptr);
  auto fail = [module](int32_t code) -> CReader_Player* {
    if (module) module->SetLastError(code);
    return nullptr;
  };
  const CPDF_FileSpec spec(clip->GetValue("D"));
  CPDF_Stream* embedded = spec.GetObject() ? spec.GetFileStream() : nullptr;
  const CKL_ByteString content_type = rendition.GetContentType();

  CKL_ByteString name = ChoosePlayerName(content_type, choice);
  if (players && !name.IsEmpty()) {
    const int32_t index = Media_PdfPlayerIndex(name);
    if (list_mode == CReader_ScreenPlayerTable::kDoNotUse) {
      for (int32_t entry : players->players)
        if (entry == index) name = screen_playback::kNotUse;
    } else if (index != players->players[0]) {
      name = screen_playback::kNotUse;
    }
  }
  if (name == screen_playback::kNotUse) return nullptr;
  if (name.IsEmpty()) return fail(CReader_MediaModule::kErrorNoPlayer);

  CKL_WideString path;
  if (embedded) {
    temp_file = true;
    path = TempFileNameFor(content_type);
    if (path.IsEmpty()) return fail(CReader_MediaModule::kErrorNoPlayer);
    CPDF_StreamAccessor data;
    if (!data.Load(embedded)) return nullptr;
    const int fd = Media_CreateFileExclusive(path);
    if (fd < 0) return nullptr;
    const bool written = screen_playback::WriteAll(fd, data.GetData(), data.GetSize());
    close(fd);
    if (!written) {
      DeleteFileW(path);
      return nullptr;
    }
  } else {
    temp_file = false;
    if (spec.GetObject()) spec.GetFileName(path);
    if (!Media_IsURL(path)) {
      path = Media_ResolveRelativePath(document, path);
      if (path.IsEmpty() || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        media_path = path;
        return fail(CReader_MediaModule::kErrorFileNotFound);
      }
    }
  }

  // The copy is recorded by the caller only with a player, so without one
  // it would stay behind in the temporary folder.
  auto drop_copy = [&] {
    if (embedded) DeleteFileW(path);
    return nullptr;
  };
  CReader_Player* player = Media_CreatePlayer(name);
  if (!player) return drop_copy();
  CReader_PlayerWindowParams params;
  params.m_hParent = page_view ? page_view->GetWindowHandle() : nullptr;
  switch (rendition.GetWindowType()) {
    case screen_playback::kScreenWindowFloating: {
      params.m_dwFlags = kPlayerFloating;
      if (rendition.HasFloatingWindowTitleBar()) {
        params.m_dwFlags |= kPlayerTitleBar;
        if (rendition.FloatingWindowHasCloseButton()) params.m_dwFlags |= kPlayerCloseButton;
        static constexpr KL_DWORD kResize[] = {kPlayerNotResizable, kPlayerKeepAspect,
                                               kPlayerFreeResize};
        const int resize = rendition.GetFloatingWindowResizeType();
        if (resize >= 0 && resize <= 2) params.m_dwFlags |= kResize[resize];
        std::vector<CKL_WideString> titles;
        if (rendition.GetFloatingWindowTitle(titles) && titles.size() >= 2)
          params.m_wsTitle = titles[1];
      }
      const int relative = rendition.GetFloatingWindowRelativeType();
      if (relative == 0) params.m_hReference = params.m_hParent;
      if (relative == 1) params.m_hReference = app ? app->GetFrameWindowHandle() : nullptr;
      const int position = rendition.GetFloatingWindowPosition();
      if (position >= 0 && position <= 8) params.m_nPosition = position;
      int width = 0;
      int height = 0;
      rendition.GetFloatingWindowSize(width, height);
      params.m_nRight = width;
      params.m_nBottom = height;
      params.m_dwFlags |= kPlayerPlaceByPosition;
      break;
    }
    case screen_playback::kScreenWindowFullScreen:
      params.m_dwFlags = kPlayerFullScreen;
      break;
    case screen_playback::kScreenWindowHidden:
      params.m_dwFlags = kPlayerHidden;
      break;
    case screen_playback::kScreenWindowInDocument: {
      params.m_dwFlags = kPlayerInDocument;
      const KL_RECT rect = GetPlayerRect(page_view);
      params.m_nLeft = rect.left;
      params.m_nTop = rect.top;
      params.m_nRight = rect.right;
      params.m_nBottom = rect.bottom;
      break;
    }
    default:
      break;
  }
  params.m_dwBackColor = rendition.GetScreenBackgroundColor();
  if (rendition.IsControlBarVisible()) params.m_dwFlags |= kPlayerShowControls;
  params.m_pListener = this;
  if (!player->Open(&params)) {
    player->Release();
    return drop_copy();
  }
  const CKL_ByteString base_url = rendition.GetMediaBaseURL();
  if (!base_url.IsEmpty())
    player->SetBaseURL(CKL_WideString::FromLocal(base_url, base_url.GetLength()));
  media_path = path;
  return player;
}

KL_RECT CReader_ScreenAnnot::GetPlayerRect(CReader_PageView* page_view) {
  KL_RECT out{};
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!page_view || !dict) return out;
  int32_t width = 1;
  if (const CPDF_Dictionary* bs = dict->GetDict("BS")) {
    width = bs->GetIntegerDefault("W", 1);
  } else if (const CPDF_Array* border = dict->GetArray("Border")) {
    width = border->GetInteger(2);
  }
  CKL_FloatRect rect = GetRect();
  rect.Normalize();
  rect.left += width;
  rect.right -= width;
  rect.bottom += width;
  rect.top -= width;
  page_view->PageRectToDevice(rect, &out);
  out.Normalize();
  return out;
}

void CReader_ScreenAnnot::UpdatePlayerRects(CReader_PageView* page_view) {
  auto* inner = static_cast<CKL_MapPtrToPtr*>(players_.GetValueAt(page_view));
  if (!inner) return;
  screen_playback::EachPlayer(*inner, [&](CReader_Player* player) {
    CReader_ScreenPlayState* state = screen_playback::StateOf(player);
    if (!player || (state && state->detached)) return;
    const KL_RECT rect = GetPlayerRect(page_view);
    player->SetWindowPos(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  });
}

bool CReader_ScreenAnnot::ReleaseAllPlayers() {
  bool listed = false;
  CReader_Document* document = GetDocument();
  if (CReader_MediaModule* module = Media_FindMediaModule(screen_playback::AppOf(document))) {
    std::vector<CReader_Annot*>& playing = module->GetPlayingScreens();
    for (size_t i = playing.size(); i-- > 0;) {
      if (playing[i] != this) continue;
      playing.erase(playing.begin() + static_cast<std::ptrdiff_t>(i));
      listed = true;
    }
  }
  screen_playback::ForEachInner(players_, [](void*, CKL_MapPtrToPtr* inner) {
    if (!inner) return;
    screen_playback::ReleaseInner(inner);
    delete inner;
  });
  players_.RemoveAll();
  return listed;
}

void CReader_ScreenAnnot::ReleasePagePlayers(CReader_PageView* page_view) {
  if (auto* inner = static_cast<CKL_MapPtrToPtr*>(players_.GetValueAt(page_view)))
    screen_playback::ReleaseInner(inner);
}

void CReader_ScreenAnnot::RemovePlayer(CReader_Player* player) {
  if (!player) return;
  void* owner_view = nullptr;
  void* owner_action = nullptr;
  CKL_MapPtrToPtr* owner = nullptr;
  screen_playback::ForEachInner(players_, [&](void* page_view, CKL_MapPtrToPtr* inner) {
    if (owner || !inner) return;
    KL_POSITION position = inner->GetStartPosition();
    while (position) {
      void* action = nullptr;
      void* value = nullptr;
      inner->GetNextAssoc(position, action, value);
      if (value != player) continue;
      owner = inner;
      owner_view = page_view;
      owner_action = action;
      return;
    }
  });
  if (!owner) return;
  owner->RemoveKey(owner_action);
  // Inside the player's own state-8 report the player defers its deletion.
  player->Release();
  if (owner->GetCount() == 0) {
    delete owner;
    players_.RemoveKey(owner_view);
  }
}

void CReader_ScreenAnnot::PauseAll() {
  screen_playback::ForEachInner(players_, [](void*, CKL_MapPtrToPtr* inner) {
    if (inner) screen_playback::EachPlayer(*inner, [](CReader_Player* player) { player->Pause(); });
  });
}

void CReader_ScreenAnnot::ResumeAll() {
  screen_playback::ForEachInner(players_, [](void*, CKL_MapPtrToPtr* inner) {
    if (inner)
      screen_playback::EachPlayer(*inner, [](CReader_Player* player) { player->Resume(); });
  });
}

CKL_WideString CReader_ScreenAnnot::GetPlayerMediaPath(CReader_Player* player) const {
  CReader_ScreenPlayState* state = screen_playback::StateOf(player);
  return state && state->owner == this ? state->media_path : CKL_WideString();
}

int32_t CReader_ScreenAnnot::CountPlayers() const {
  int32_t count = 0;
  screen_playback::ForEachInner(players_, [&count](void*, CKL_MapPtrToPtr* inner) {
    if (inner) count += inner->GetCount();
  });
  return count;
}

void CReader_ScreenAnnot::ForEachPlayer(
    const std::function<void(CReader_PageView*, CReader_Player*)>& fn) const {
  screen_playback::ForEachInner(players_, [&fn](void* page_view, CKL_MapPtrToPtr* inner) {
    if (!inner) return;
    screen_playback::EachPlayer(*inner, [&](CReader_Player* player) {
      fn(static_cast<CReader_PageView*>(page_view), player);
    });
  });
}

int32_t CReader_ScreenAnnot::GetPlayerLastState(CReader_Player* player) const {
  CReader_ScreenPlayState* state = screen_playback::StateOf(player);
  return state && state->owner == this ? state->last_state : -1;
}

void CReader_ScreenAnnot::OnPlayerStateChanged(CReader_Player* player, int state) {
  if (CReader_ScreenPlayState* record = screen_playback::StateOf(player))
    record->last_state = state;
  if (state == kPlayerStateStopped || state == kPlayerStateEnded) {
    CReader_ScreenPlayState* record = screen_playback::StateOf(player);
    if (!record) return;
    if (record->repeats_left == 0) {
      player->Play(CKL_WideString(), 0);
    } else if (record->repeats_left > 1) {
      --record->repeats_left;
      player->Play(CKL_WideString(), 0);
    } else if (!record->infinite) {
      player->Show(false);
    }
  } else if (state == kPlayerStateDestroyed) {
    RemovePlayer(player);
  }
}
