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

  // "<file> windowType <n> page <n> rect <l> <t> <r> <b> visible <n> open <n>"
  std::string Line() {
    std::string file;
    if (document_) {
      CKL_WideString path;
      document_->GetFilePath(path, 0);
      file = static_cast<const char*>(path.UTF8Encode());
      const size_t slash = file.find_last_of('/');
      if (slash != std::string::npos) file = file.substr(slash + 1);
    }
    char line[256];
    std::snprintf(line, sizeof line, " windowType %d page %d rect %d %d %d %d visible %d open %d",
                  settings_.windowType, settings_.page, floating_.left, floating_.top,
                  floating_.right, floating_.bottom, settings_.visible, open_ ? 1 : 0);
    return file + line;
  }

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

std::vector<std::string> UiModules_MediaPlayerLines(CReader_App* app) {
  std::vector<std::string> lines;
  auto* module = app ? dynamic_cast<CReader_MediaAnnotModule*>(
                           app->GetModuleByName(CKL_ByteString("MediaAnnot")))
                     : nullptr;
  if (!module) return lines;
  for (int i = 0; i < module->GetPlayerCount(); ++i)
    lines.push_back(static_cast<media_module::ProbePlayer*>(module->GetPlayerAt(i))->Line());
  return lines;
}
