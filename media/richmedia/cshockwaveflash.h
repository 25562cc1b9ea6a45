// CShockwaveFlash: the window that plays rich media content. It asks the
// framework for the Flash control and drives it through the control's
// dispatch interface (FlashVars, LoadMovie, Play by dispatch id). When the
// control is refused (no such player is installed), a stand-in window of
// the same placement, id and style takes its place: it shows the
// annotation's own appearance (the poster the file carries) with one line
// saying that no player is available, and keeps what it was asked to play.
// Being the player's window, it is closed, moved and counted like one.
#ifndef MEDIA_RICHMEDIA_CSHOCKWAVEFLASH_H_
#define MEDIA_RICHMEDIA_CSHOCKWAVEFLASH_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_wnd.h"

class CReader_App;
class CReader_RichMediaAnnot;

class CShockwaveFlash final : public FwWnd {
 public:
  // Borrowed: the application (for the stand-in's text) and the annotation
  // whose appearance the stand-in shows; either may be null. The owner
  // closes the player before the annotation object goes.
  CShockwaveFlash(CReader_App* app, CReader_RichMediaAnnot* poster);
  ~CShockwaveFlash() override;
  CShockwaveFlash(const CShockwaveFlash&) = delete;
  CShockwaveFlash& operator=(const CShockwaveFlash&) = delete;

  using FwWnd::Create;
  // The control over rect (in parent's client coordinates for a child, in
  // screen coordinates for a popup) with the style and id; the stand-in
  // when the control is refused. FALSE when neither could be made.
  BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id);

  // Without a control the stand-in records the calls, in order, and plays
  // nothing.
  void SetFlashVars(const CKL_WideString& vars);
  void LoadMovie(int32_t layer, const CKL_WideString& path);
  void Play();

  // Whether the Flash control itself was made.
  bool HasControl() const { return has_control_; }
  // The calls received, as "FlashVars", "LoadMovie" and "Play".
  const std::vector<std::string>& GetCalls() const { return calls_; }
  const CKL_WideString& GetFlashVars() const { return flash_vars_; }
  const CKL_WideString& GetMovie() const { return movie_; }
  CReader_RichMediaAnnot* GetPoster() const { return poster_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  // Calls the control's member by dispatch id; false without a control.
  bool Invoke(int32_t dispid, uint16_t flags, struct VARIANT* args, uint32_t count);

  CReader_App* app_;
  CReader_RichMediaAnnot* poster_;
  bool has_control_ = false;
  std::vector<std::string> calls_;
  CKL_WideString flash_vars_;
  CKL_WideString movie_;
};

#endif  // MEDIA_RICHMEDIA_CSHOCKWAVEFLASH_H_
