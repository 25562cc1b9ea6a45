// The documents of the last session: one record per document tab kept when
// the main frame closed, written with the preferences' History group and
// reopened at the next start.
#ifndef APP_CORE_CONFIG_CREADER_SESSION_H_
#define APP_CORE_CONFIG_CREADER_SESSION_H_

#include <cstdint>

#include "base/ckl_widestring.h"

// One open document of the last session. Plug-ins fill and read it through
// the application object's session events, so the field order is fixed.
struct CReader_SessionEntry {
  // The page coordinates shown at the top-left corner of the view.
  float left = 0;
  float top = 0;
  // Empty when the tab could not be described.
  CKL_WideString path;
  // Page index.
  int32_t page = 0;
  float zoom = 0;
  // The zoom mode (the nZoomToMode codes), stored but not applied.
  int32_t zoomMode = 0;
  // Stored but not applied.
  int32_t facing = 0;
  // 0 single page, 1 continuous, 2 facing, 3 continuous facing.
  int32_t showMode = 0;
  // 1-based position among the kept tabs; the sub-key's name.
  int32_t ordinal = -1;
};

#endif  // APP_CORE_CONFIG_CREADER_SESSION_H_
