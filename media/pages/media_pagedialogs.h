// The dialogs of the media family (media/screen/) that the property pages
// open: the poster, the image placement, the three rendition sources and
// the message box. Each choice answers false on Cancel (and when the
// dialog cannot be made).
#ifndef MEDIA_PAGES_MEDIA_PAGEDIALOGS_H_
#define MEDIA_PAGES_MEDIA_PAGEDIALOGS_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_App;
class FwWnd;

// How an image sits in its rectangle: fit to bounds, proportional, the
// scale method (0 always, 1 when bigger, 2 when smaller, 3 never) and the
// position in percent.
struct Media_ImagePlacement {
  bool fit_bounds = true;
  bool proportional = true;
  int32_t scale_method = 0;
  int32_t x = 50;
  int32_t y = 50;
};

// The Change Poster dialog over the main window: *file the poster file, or
// empty for no poster.
bool Media_ChoosePoster(CReader_App* app, CKL_WideString* file);

// The Image Placement dialog over parent, started from *placement.
bool Media_ChooseImagePlacement(CReader_App* app, FwWnd* parent, Media_ImagePlacement* placement);

// A rendition source: the location (a file path or a URL), its content type
// and, for a file, whether to embed it.
struct Media_RenditionSource {
  CKL_WideString location;
  CKL_ByteString content_type;
  bool embed = false;
};
// The three rendition source dialogs over parent.
bool Media_ChooseRenditionFile(CReader_App* app, FwWnd* parent, Media_RenditionSource* source);
bool Media_ChooseRenditionURL(CReader_App* app, FwWnd* parent, Media_RenditionSource* source);
// *rendition the rendition chosen to copy (borrowed from the document).
bool Media_ChooseRenditionToCopy(CReader_App* app, FwWnd* parent, CPDF_Dictionary** rendition);
// The media family's message box with the text of the pack's id.
void Media_ShowMessage(CReader_App* app, FwWnd* parent, uint32_t text_id);

#endif  // MEDIA_PAGES_MEDIA_PAGEDIALOGS_H_
