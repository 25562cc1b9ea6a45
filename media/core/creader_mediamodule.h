// CReader_MediaModule: the "MediaAnnot" module. It carries the media
// family's resource pack and the state the media parts share: the last
// media error, the players started by Sound annotations and Sound actions
// per document, the Screen annotations that are playing, the players that
// scripts opened, the cache of player availability, the per-document play
// decision and safe-reading warning, and the temporary media files, which
// it deletes when it ends. The parts above this folder join it through the
// installers of creader_mediaparts.h; it gives the Image and Movie Tools
// their items in the "Edit" menu and on the tabbed toolbar's "Edit" tab.
//
// To scripts it is the list of open media players (CReader_MediaAnnotModule).
#ifndef MEDIA_CORE_CREADER_MEDIAMODULE_H_
#define MEDIA_CORE_CREADER_MEDIAMODULE_H_

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/application/creader_module.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "js/api/creader_mediaannotmodule.h"
#include "media/core/creader_mediaparts.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CPDF_Dictionary;
class CReader_Annot;
class CReader_App;
class CReader_Player;
class CReader_Tool;
class IReader_Document;

// The per-document record of the module: the play choice (0 not decided,
// 1 play, -1 reject) and the safe-reading warning flag (1 show, 0 not).
struct CReader_MediaDocState {
  int32_t play_choice = 0;
  int32_t safe_mode_warning = 1;
};

// The client data of the menu item and the tab item that select a media
// tool. The menu item frees it (Media_FreeToolCommand); the tab item only
// borrows it.
struct CReader_MediaToolCommand {
  CReader_App* app;
  CReader_Tool* tool;
};

class CReader_MediaModule final : public CReader_Module, public CReader_MediaAnnotModule {
 public:
  // Media error codes (SetLastError).
  static constexpr int32_t kErrorFileNotFound = 1;
  static constexpr int32_t kErrorNoPlayer = 2;

  // The factory of the module table: Reader_GetMediaModule(app, instance).
  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);

  CReader_MediaModule();
  ~CReader_MediaModule() override;
  CReader_MediaModule(const CReader_MediaModule&) = delete;
  CReader_MediaModule& operator=(const CReader_MediaModule&) = delete;

  // Fills the module and installs its parts in start-up order; true on
  // success.
  bool Initialize(CReader_App* app, HINSTANCE instance);

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("MediaAnnot"); }

  HINSTANCE GetInstance() const { return instance_; }
  CReader_App* GetApp() const { return app_; }

  // 1 file not found, 2 no suitable player, other non-zero another error.
  void SetLastError(int32_t code) { last_error_ = code; }
  // The last code, which becomes 0.
  int32_t TakeLastError();

  // Lists a media file written to the temporary folder; it is deleted when
  // the module ends. A path listed twice stays twice.
  void AddTempFile(const CKL_WideString& path) { temp_files_.push_back(path); }
  const std::vector<CKL_WideString>& GetTempFiles() const { return temp_files_; }

  // The document's record; the getters answer the values of a new record
  // when it has none, the setters make it first.
  int32_t GetPlayChoice(IReader_Document* document);
  void SetPlayChoice(IReader_Document* document, int32_t value);
  int32_t GetSafeModeWarning(IReader_Document* document);
  void SetSafeModeWarning(IReader_Document* document, int32_t value);
  // Whether media may play in the document: always with safe reading off
  // (the record untouched); with it on never, after the warning with its
  // "do not show again" box while the document's flag asks for it.
  bool CanPlayMedia(IReader_Document* document);

  // The players that Sound annotations (keyed by the annotation) and Sound
  // actions (keyed by the action dictionary) started, per document; the
  // document listener makes and frees each document's map.
  using SoundPlayers = std::map<const void*, CReader_Player*>;
  std::map<IReader_Document*, SoundPlayers>& GetSoundAnnotPlayers() { return annot_players_; }
  std::map<IReader_Document*, SoundPlayers>& GetSoundActionPlayers() { return action_players_; }
  // The Screen annotations whose player a Rendition action started, each
  // listed once.
  std::vector<CReader_Annot*>& GetPlayingScreens() { return playing_screens_; }
  // The cached availability of the player, -1 when not asked yet.
  int GetCachedAvailability(const CKL_WideString& name) const;
  void SetCachedAvailability(const CKL_WideString& name, int value);

  // The players scripts opened (CReader_MediaAnnotModule): NewPlayer
  // makes a CReader_ScriptPlayer, which the provider opens and files.
  CReader_MediaPlayer* NewPlayer(const CReader_MediaOpenParams& params) override;
  int GetPlayerCount() const override { return static_cast<int>(script_players_.size()); }
  CReader_MediaPlayer* GetPlayerAt(int index) const override;
  bool AppendPlayer(CReader_MediaPlayer* player) override;
  // Takes the player out of the list (not deleted); false when not listed.
  bool RemovePlayer(CReader_MediaPlayer* player);

  // Borrowed: the installed part of the kind, null when none.
  CReader_MediaPart* GetPart(CReader_MediaPartKind kind) const {
    return parts_[static_cast<size_t>(kind)].get();
  }

  // Keeps a picture of the items for the module's life; null is ignored.
  CKL_DIBSource* KeepImage(CKL_DIBSource* image);
  size_t GetImageCount() const { return images_.size(); }
  // Frees the command when the module ends (for a command no menu item
  // took).
  void KeepCommand(CReader_MediaToolCommand* command);

 private:
  CReader_MediaDocState* State(IReader_Document* document, bool make);

  HINSTANCE instance_ = nullptr;
  CReader_App* app_ = nullptr;
  int32_t last_error_ = 0;
  std::map<IReader_Document*, SoundPlayers> annot_players_;
  std::map<IReader_Document*, SoundPlayers> action_players_;
  std::vector<CKL_WideString> temp_files_;
  std::vector<CReader_Annot*> playing_screens_;
  std::vector<CReader_MediaPlayer*> script_players_;
  std::map<std::u16string, int> availability_;
  std::vector<std::unique_ptr<CKL_DIBSource>> images_;
  std::array<std::unique_ptr<CReader_MediaPart>, kMediaPartKindCount> parts_;
  // Commands no menu item took.
  std::vector<std::unique_ptr<CReader_MediaToolCommand>> loose_commands_;
};

// The module of the application: the one registered as "MediaAnnot" when
// it is a CReader_MediaModule, else the one this application's module
// table made; only when neither exists a new one is made and initialised
// (null when that fails). Other media parts pass instance 0. Null without
// an application.
CReader_MediaModule* Reader_GetMediaModule(CReader_App* app, HINSTANCE instance);

// The module of the application when one exists, never made here: for
// the parts that end while the application shuts down.
CReader_MediaModule* Media_FindMediaModule(CReader_App* app);

// The item helpers of the tools. The separator and the tab item go to the
// tabbed toolbar's "Edit" tab at the index (nothing without that tab); the
// menu item is appended to the "Edit" menu (nothing without it) with the
// 32-pixel picture in the tabbed layout, else the 24- and 16-pixel ones.
// Every loaded picture is kept by the module. The menu item takes the
// command with its release function, the tab item only borrows it; a
// command no menu item took is freed by the module.
void Media_AddTabSeparator(CReader_MediaModule& module, int32_t index);
void Media_AddTabItem(CReader_MediaModule& module, const char* name, uint32_t title,
                      uint32_t tooltip, uint32_t image, int32_t index,
                      CReader_MediaToolCommand* command);
void Media_AddMenuItem(CReader_MediaModule& module, const char* name, uint32_t title,
                       uint32_t tooltip, uint32_t tabbed_image, uint32_t image24, uint32_t image16,
                       CReader_MediaToolCommand* command, void (*release)(void*));
// Both items of the Image Tool ("Image", index 17 on the tab) or the Movie
// Tool ("Movie", index 18) with their texts and pictures; nothing for a
// null tool.
void Media_AddImageToolItems(CReader_MediaModule& module, CReader_Tool* tool);
void Media_AddMovieToolItems(CReader_MediaModule& module, CReader_Tool* tool);

// The "Edit" tab's and "Edit" menu's "Image" and "Movie" items take their
// texts again from the active language; a missing item is skipped.
void Media_RetitleToolItems(CReader_MediaModule& module);

// The item callbacks, each given the item's CReader_MediaToolCommand: make
// the tool current at once (1); the tool's own enabled test (its
// KeepOnDocumentSwitch, where the media tools answer it); whether the
// tool is the current one; free the command.
int Media_SelectTool(void* command);
int Media_CanUseTool(void* command);
int Media_IsToolCurrent(void* command);
void Media_FreeToolCommand(void* command);

// The player's availability (Media_IsPlayerAvailable) through the module's
// cache: with use_cache and an entry, the cached value; otherwise asked
// now and stored. Never cleared during the run. Without a module asked
// each time.
int Media_IsPlayerAvailableCached(CReader_App* app, const CKL_WideString& name, bool use_cache);

#endif  // MEDIA_CORE_CREADER_MEDIAMODULE_H_
