// The steps of an activation that come before any player: the private
// folder the assets go to, and what the site question asks about.
#ifndef MEDIA_RICHMEDIA_RICHMEDIA_ACTIVATION_H_
#define MEDIA_RICHMEDIA_RICHMEDIA_ACTIVATION_H_

#include <string>

#include "base/ckl_widestring.h"

// A new folder in the program's private temporary folder, named after a
// unique temporary file (whose ".tmp" ending is dropped), with its
// trailing separator; empty when none could be made.
std::string RichMedia_MakeAssetFolder();

// The value of the first FlashVars pair: the text before the first "&",
// then what follows its first "=" (the whole pair without one).
CKL_WideString RichMedia_SiteOfFlashVars(const CKL_WideString& vars);

// Whether folder itself (not its sub-folders) holds a "*.flv" entry, in
// any case.
bool RichMedia_FolderHasFlv(const std::string& folder);

#endif  // MEDIA_RICHMEDIA_RICHMEDIA_ACTIVATION_H_
