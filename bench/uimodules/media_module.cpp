// The multimedia module stand-in (uiprobe's --media-module): a "MediaAnnot"
// module whose players only record what they were opened with, so that
// whole-program runs can check what scripts ask of the media players.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "bench/uimodules/uimodules.h"
#include "js/api/creader_mediaannotmodule.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/creader_scriptplayer.h"
#include "media/players/creader_player.h"
#include "media/players/cymp_playerwnd.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/media_soundplay.h"

namespace media_module {

class ProbeMediaModule;

class ProbePlayer : public CReader_MediaPlayer {
 public:
  ProbePlayer(ProbeMediaModule* module, const CReader_MediaOpenParams& params) : module_(module) {
    CReader_Page* page = params.owner ? params.owner->GetPage() : nullptr;
    document_ = page ? page->GetDocument() : nullptr;
    if (params.settings) settings_ = *params.settings;
    if (params.settings && params.settings->floating) floating_ = *params.settings->floating;
    settings_.floating = &floating_;
  }
  CReader_Document* GetDocument() override { return document_; }
  bool IsOpen() override { return open_; }
  bool IsPlaying() override { return open_; }
  CReader_MediaPlayerSettings* GetSettings() override { return &settings_; }
  void SetVisible(int32_t visible) override { settings_.visible = visible; }
  void Open() override { open_ = true; }
  void Close() override;

 private:
  ProbeMediaModule* module_;
  CReader_Document* document_ = nullptr;
  CReader_MediaPlayerSettings settings_;
  CReader_MediaFloatingWindow floating_;
  bool open_ = false;
};

class ProbeMediaModule : public CReader_Module, public CReader_MediaAnnotModule {
 public:
  ~ProbeMediaModule() override {
    for (CReader_MediaPlayer* player : players_) delete player;
  }
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("MediaAnnot"); }

  CReader_MediaPlayer* NewPlayer(const CReader_MediaOpenParams& params) override {
    return new ProbePlayer(this, params);
  }
  int GetPlayerCount() const override { return static_cast<int>(players_.size()); }
  CReader_MediaPlayer* GetPlayerAt(int index) const override { return players_[index]; }
  bool AppendPlayer(CReader_MediaPlayer* player) override {
    players_.push_back(player);
    return true;
  }
  void Remove(CReader_MediaPlayer* player) {
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
  }

 private:
  std::vector<CReader_MediaPlayer*> players_;
};

void ProbePlayer::Close() {
  module_->Remove(this);
  delete this;
}

CReader_Module* MakeMediaModule(HINSTANCE, CReader_App*) { return new ProbeMediaModule(); }

}  // namespace media_module

void UiModules_InstallMediaModule() { Reader_AddTestModuleFactory(media_module::MakeMediaModule); }

namespace media_module {

// "<file> windowType <n> page <n> rect <l> <t> <r> <b> visible <n> open <n>",
// read through the player interface, so that the stand-in's players and
// the real module's read alike.
std::string PlayerLine(CReader_MediaPlayer* player) {
  std::string file;
  if (CReader_Document* document = player->GetDocument()) {
    CKL_WideString path;
    document->GetFilePath(path, 0);
    file = static_cast<const char*>(path.UTF8Encode());
    const size_t slash = file.find_last_of('/');
    if (slash != std::string::npos) file = file.substr(slash + 1);
  }
  const CReader_MediaPlayerSettings none;
  const CReader_MediaPlayerSettings* settings = player->GetSettings();
  if (!settings) settings = &none;
  const CReader_MediaFloatingWindow no_window;
  const CReader_MediaFloatingWindow* floating =
      settings->floating ? settings->floating : &no_window;
  char line[256];
  std::snprintf(line, sizeof line, " windowType %d page %d rect %d %d %d %d visible %d open %d",
                settings->windowType, settings->page, floating->left, floating->top,
                floating->right, floating->bottom, settings->visible, player->IsOpen() ? 1 : 0);
  return file + line;
}

}  // namespace media_module

std::vector<std::string> UiModules_MediaPlayerLines(CReader_App* app) {
  std::vector<std::string> lines;
  auto* module = app ? dynamic_cast<CReader_MediaAnnotModule*>(
                           app->GetModuleByName(CKL_ByteString("MediaAnnot")))
                     : nullptr;
  if (!module) return lines;
  for (int i = 0; i < module->GetPlayerCount(); ++i)
    if (CReader_MediaPlayer* player = module->GetPlayerAt(i))
      lines.push_back(media_module::PlayerLine(player));
  return lines;
}

namespace media_module {

const char* KindName(CReader_Player* player) {
  if (dynamic_cast<CReader_MCIPlayer*>(player)) return "MCI";
  if (dynamic_cast<CReader_WMPPlayer*>(player)) return "WMP";
  if (dynamic_cast<CReader_FlashPlayer*>(player)) return "FLASH";
  if (dynamic_cast<CReader_QTPlayer*>(player)) return "QUICKTIME";
  if (dynamic_cast<CReader_RMPPlayer*>(player)) return "RMP";
  return "?";
}

// "player SOURCE KIND STATE WINDOW L T R B PATH", the rectangle in
// main-window points (those of "shot"); STATE the last one the player
// reported to its owner where it has one (the MCI kind answers GetState 0
// in every mode).
std::string PlayersLine(const char* source, CReader_Player* player, const CKL_WideString& path,
                        HWND main, int state = -1) {
  CYMP_PlayerWnd* window = player->GetWindow();
  const char* kind = "none";
  RECT rect{};
  if (window) {
    switch (window->GetFlags() & kPlayerKindMask) {
      case kPlayerInDocument:
        kind = "indoc";
        break;
      case kPlayerHidden:
        kind = "hidden";
        break;
      case kPlayerFloating:
        kind = "floating";
        break;
      case kPlayerFullScreen:
        kind = "fullscreen";
        break;
      default:
        break;
    }
    if (window->m_hWnd) ::GetWindowRect(window->m_hWnd, &rect);
  }
  RECT frame{};
  if (main) ::GetWindowRect(main, &frame);
  if (window && window->m_hWnd) ::OffsetRect(&rect, -frame.left, -frame.top);
  char line[160];
  std::snprintf(line, sizeof line, "player %s %s %d %s %ld %ld %ld %ld ", source, KindName(player),
                state >= 0 ? state : player->GetState(), kind, static_cast<long>(rect.left),
                static_cast<long>(rect.top), static_cast<long>(rect.right),
                static_cast<long>(rect.bottom));
  return line + std::string(static_cast<const char*>(path.UTF8Encode()));
}

}  // namespace media_module

std::vector<std::string> UiModules_MediaPlayersReport(CReader_App* app, HWND main) {
  using media_module::PlayersLine;
  std::vector<std::string> lines;
  CReader_MediaModule* module = Media_FindMediaModule(app);
  if (!module) return lines;
  for (CReader_Annot* annot : module->GetPlayingScreens())
    if (CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot))
      screen->ForEachPlayer([&](CReader_PageView*, CReader_Player* player) {
        if (player)
          lines.push_back(PlayersLine("screen", player, screen->GetPlayerMediaPath(player), main,
                                      screen->GetPlayerLastState(player)));
      });
  auto sounds = [&](auto& maps, const char* source) {
    for (auto& [document, players] : maps)
      for (auto& [key, player] : players)
        if (player) lines.push_back(PlayersLine(source, player, Media_GetSoundPath(player), main));
  };
  sounds(module->GetSoundAnnotPlayers(), "sound");
  sounds(module->GetSoundActionPlayers(), "soundaction");
  for (int i = 0; i < module->GetPlayerCount(); ++i)
    if (auto* script = dynamic_cast<CReader_ScriptPlayer*>(module->GetPlayerAt(i)))
      if (CReader_Player* player = script->GetPlayer())
        lines.push_back(
            PlayersLine("script", player, script->GetMediaPath(), main, script->GetLastState()));
  return lines;
}
