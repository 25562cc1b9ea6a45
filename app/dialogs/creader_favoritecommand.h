// A command of the favourite toolbar as its page lists it. The lists read
// the caption and the image index; the favourite-toolbar page adds the
// rest.
#ifndef APP_DIALOGS_CREADER_FAVORITECOMMAND_H_
#define APP_DIALOGS_CREADER_FAVORITECOMMAND_H_

#include "base/ckl_widestring.h"

struct CReader_FavoriteCommand {
  CKL_WideString caption;
  // In the kit's shared toolbar images; -1: none.
  int imageIndex = -1;
};

#endif  // APP_DIALOGS_CREADER_FAVORITECOMMAND_H_
