// The content types and open-file filters the media dialogs offer, which
// depend on the players present: the RealPlayer ("RMP") and QuickTime
// ("QUICKTIME") families add their own.
#ifndef MEDIA_SCREEN_MEDIA_CONTENTTYPELISTS_H_
#define MEDIA_SCREEN_MEDIA_CONTENTTYPELISTS_H_

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_App;

// Which of the two optional player families can be made; cached as the
// module caches them, or asked anew.
struct CReader_MediaFamilies {
  bool quicktime = false;
  bool real = false;
};
CReader_MediaFamilies Media_GetMediaFamilies(CReader_App* app, bool use_cache);

// The Add Multimedia list: emptied, the placeholder 24671 first, the
// common types, the QuickTime video types, the RealPlayer media types and
// "video/mp4" with either family (availability cached).
void Media_FillMultimediaTypeList(CReader_App* app, HWND list);
// The rendition dialogs' list: the common and audio types, the RealPlayer
// audio and media types, the QuickTime audio and video types, "video/mp4"
// and "audio/mp4" with either family; a type for which the list already
// has an item beginning with it is left out (availability asked anew).
void Media_FillRenditionTypeList(CReader_App* app, HWND list);

// The open-file filters of the Add Multimedia dialog and of the rendition
// dialogs, for the families present.
CKL_WideString Media_MultimediaFilter(CReader_App* app);
CKL_WideString Media_RenditionFilter(CReader_App* app);

#endif  // MEDIA_SCREEN_MEDIA_CONTENTTYPELISTS_H_
