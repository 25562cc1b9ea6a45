// The two book panels' resource packs: texts (an active language file's
// translation first), tab pictures, the bookmark tree's images and cursor.
#ifndef EPUB_PANELS_EPUB_PANELRESOURCES_H_
#define EPUB_PANELS_EPUB_PANELRESOURCES_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CReader_App;

enum class EPUB_PanelPack { kPages, kBookmarks };

CKL_WideString EPUB_PanelString(CReader_App* app, EPUB_PanelPack pack, uint32_t id);
// Owned; null when missing.
CKL_Bitmap* EPUB_PanelImage(CReader_App* app, EPUB_PanelPack pack, uint32_t id);
HBITMAP EPUB_PanelBitmap(EPUB_PanelPack pack, uint32_t id);
HCURSOR EPUB_PanelCursor(EPUB_PanelPack pack, uint32_t id);

#endif  // EPUB_PANELS_EPUB_PANELRESOURCES_H_
