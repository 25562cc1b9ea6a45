// CReader_MediaActionRunner: what the media module does for the media
// actions of an action chain. A Rendition action plays, stops, pauses or
// resumes the media of its Screen annotation in the view; a Sound action
// plays its sound in a hidden player; a Movie action does nothing. The
// media module installs it into the application's action handler.
#ifndef MEDIA_SCREEN_CREADER_MEDIAACTIONRUNNER_H_
#define MEDIA_SCREEN_CREADER_MEDIAACTIONRUNNER_H_

#include "annot/actions/creader_mediaactionhandler.h"
#include "base/ckl_widestring.h"

class CReader_App;

class CReader_MediaActionRunner final : public CReader_MediaActionHandler {
 public:
  // Borrowed: the application outlives the runner.
  explicit CReader_MediaActionRunner(CReader_App* app) : app_(app) {}
  virtual ~CReader_MediaActionRunner() = default;

  // 1 when the action acted, else 0. Playing needs safe reading off, the
  // document's permission to extract content, the action's annotation in
  // a page view of the view and the user's play decision, asked once per
  // document unless remembered. Errors are shown in the message box.
  int32_t DoRendition(const CPDF_Action& action, CReader_Document* document,
                      CReader_DocView* view) override;
  // Plays without any permission test; only safe reading refuses.
  int32_t DoSound(const CPDF_Action& action, CReader_Document* document,
                  CReader_DocView* view) override;
  int32_t DoMovie(const CPDF_Action&, CReader_Document*, CReader_DocView*) override { return 0; }

 private:
  void ShowMessage(const CKL_WideString& text) const;

  CReader_App* app_;
};

#endif  // MEDIA_SCREEN_CREADER_MEDIAACTIONRUNNER_H_
