// CReader_ScriptPlayer: a media player a document script opened
// (app.media.openPlayer). It prepares the clip (an embedded one written
// to a temporary file, a file name resolved beside the document), chooses
// a catalogue player for its content type, places the window in the page,
// floating or full screen, plays, repeats as the settings ask, and keeps
// an in-document window over its annotation after every paint.
//
// Page edits free page views and annotation objects while a script player
// lives, so it keeps the document, the document view and the annotation's
// dictionary, and finds the page view and the rectangle again at each use.
#ifndef MEDIA_CORE_CREADER_SCRIPTPLAYER_H_
#define MEDIA_CORE_CREADER_SCRIPTPLAYER_H_

#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "js/api/creader_mediaannotmodule.h"
#include "media/players/creader_playerwindowparams.h"

class CReader_DocView;
class CReader_MediaModule;
class CReader_PageView;

// The window kinds of script settings (windowType bits), the first set one
// wins.
inline constexpr int32_t kScriptWindowInDocument = 0x01;
inline constexpr int32_t kScriptWindowFloating = 0x02;
inline constexpr int32_t kScriptWindowFullScreen = 0x04;

class CReader_ScriptPlayer final : public CReader_MediaPlayer, public CReader_PlayerListener {
 public:
  // Copies everything the parameters give; the module outlives the player.
  CReader_ScriptPlayer(CReader_MediaModule* module, const CReader_MediaOpenParams& params);
  // Releases the player.
  ~CReader_ScriptPlayer() override;
  CReader_ScriptPlayer(const CReader_ScriptPlayer&) = delete;
  CReader_ScriptPlayer& operator=(const CReader_ScriptPlayer&) = delete;

  // CReader_MediaPlayer.
  CReader_Document* GetDocument() override { return document_; }
  bool IsOpen() override;
  bool IsPlaying() override;
  CReader_MediaPlayerSettings* GetSettings() override { return settings_.get(); }
  void SetVisible(int32_t visible) override;
  // Refusals show one message (24684 permissions, 24679 a missing file,
  // 24677 no player) and leave no new player.
  void Open() override;
  void Close() override;
  int32_t Reserved() override { return 1; }

  // The document view the player was opened in.
  CReader_DocView* GetOwner() const { return view_; }
  // Moves an in-document window over the annotation in the page view that
  // shows it now; nothing when no page view does.
  void UpdatePlacement();
  // Borrowed: the playing player, null before a successful Open.
  CReader_Player* GetPlayer() const { return player_; }
  // The file or URL it plays, empty before a successful Open.
  const CKL_WideString& GetMediaPath() const { return media_path_; }
  // The state the player last reported.
  int32_t GetLastState() const { return last_state_; }

  // CReader_PlayerListener: repeats on states 5 and 6, then hides.
  void OnPlayerStateChanged(CReader_Player* player, int state) override;

  // Opened so far: 1 handled (also a refusal with its message), 0 not.
  bool WasHandled() const { return handled_; }

 private:
  bool DoOpen();
  // The annotation's rectangle in the page view's pixels, shrunk by its
  // border width.
  bool AnnotRect(CReader_PageView* page_view, KL_RECT& out) const;
  void ShowMessage(const CKL_WideString& text) const;

  CReader_MediaModule* module_;
  CReader_Document* document_ = nullptr;
  CReader_DocView* view_ = nullptr;
  CPDF_Dictionary* annot_dict_ = nullptr;
  CPDF_Dictionary* rendition_ = nullptr;
  CKL_WideString url_;
  CKL_WideString mime_type_;
  std::unique_ptr<CReader_MediaPlayerSettings> settings_;
  std::unique_ptr<CReader_MediaFloatingWindow> floating_;
  CReader_Player* player_ = nullptr;
  CKL_WideString media_path_;
  int32_t last_state_ = kPlayerStateCreated;
  bool reopened_ = false;
  bool handled_ = false;
};

// Fills the record for the window kind (kScriptWindow...): in document
// |0x01; floating |0x84 with the floating record's position 0-8, resize
// 0/1/2 as 0x100/0x200/0x400, a title bar 0x20 with the title and then a
// close button 0x40, and the floating rectangle; full screen = 0x08. The
// settings' showUI adds 0x10.
void Media_FillPlayerWindowParams(CReader_PlayerWindowParams& params, int32_t kind,
                                  const CReader_MediaPlayerSettings* settings,
                                  const CReader_MediaFloatingWindow* floating);

// A new temporary file name with the content type's extension: a unique
// system temporary name with its "tmp" trimmed. The placeholder file the
// system made is given back for the caller to delete once the clip is
// written; without placeholder it is deleted at once.
CKL_WideString Media_TempFileNameForContentType(const CKL_ByteString& content_type,
                                                CKL_WideString* placeholder = nullptr);

// Deletes the script players of the view (the module's list loses them).
void Media_DeleteViewScriptPlayers(CReader_MediaModule& module, CReader_DocView* view);

// Forwards a command id to the player host window's command handler.
class CReader_MediaCommandForwarder {
 public:
  explicit CReader_MediaCommandForwarder(HWND host) : host_(host) {}
  virtual ~CReader_MediaCommandForwarder() = default;
  virtual LRESULT Forward(UINT command);

 private:
  HWND host_;
};

#endif  // MEDIA_CORE_CREADER_SCRIPTPLAYER_H_
