// The process's run-time state that is never stored: view and frame modes,
// the command-line password and the text viewer's font and colours.
#ifndef APP_CORE_CONFIG_CREADER_RUNTIMESTATE_H_
#define APP_CORE_CONFIG_CREADER_RUNTIMESTATE_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_RuntimeState {
 public:
  // Makes the text viewer's font.
  CReader_RuntimeState();
  // Deletes the font.
  ~CReader_RuntimeState();
  CReader_RuntimeState(const CReader_RuntimeState&) = delete;
  CReader_RuntimeState& operator=(const CReader_RuntimeState&) = delete;

  int32_t bFullScreen = 0;  // while the main frame is in full-screen mode
  int32_t reserved1 = 0;
  int32_t bInPlace = 0;         // set when the in-place frame is made
  int32_t nViewMode = 0;        // 0 page view, 1 text viewer
  int32_t bUpdaterPending = 0;  // with the installer path, used at exit
  int32_t reserved2 = 0;
  CKL_WideString csUpdaterPath;
  // The pending open password: from the command line, a second instance's
  // hand-over or a plug-in's open. The next document opened takes it.
  CKL_WideString csPassword;
  // Owned: fixed pitch, height 18, face "Thanoma" (the font mapper's
  // default face stands in for it).
  HFONT hTextViewFont = nullptr;
  COLORREF clrTextViewText = 0;
  COLORREF clrTextViewBack = 0xFFFFFF;
  int32_t flags[3] = {1, 1, 1};  // two of them set by the safe-reading prompts
};

// Borrowed: the process's one block, made on first use and living until the
// process ends.
CReader_RuntimeState& Reader_GetRuntimeState();

// Overwrites the text of a password this string alone holds, then empties
// the string: a secret must not stay readable in freed memory.
void Reader_WipePassword(CKL_WideString& password);

#endif  // APP_CORE_CONFIG_CREADER_RUNTIMESTATE_H_
