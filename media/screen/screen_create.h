// New Screen annotations from the Image and Movie tools: an image screen
// showing a picture, and a media screen whose Rendition action plays a
// file or URL. Neither pushes an undo step (the tools do).
#ifndef MEDIA_SCREEN_SCREEN_CREATE_H_
#define MEDIA_SCREEN_SCREEN_CREATE_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CPDF_Document;
class CReader_App;
class CReader_Document;
class CReader_Page;
class CReader_ScreenAnnot;

// An image screen over the page-space rectangle: the "MediaTool" border
// defaults, "IT" /Img, "F" 4, the picture as its icon at the opacity
// percent, turned by the page's Rotate plus the rotation, placed by the
// icon fit (proportional or not, fit to bounds, scale method 1 bigger,
// 2 smaller, 3 never, else always; position in percent of the free room).
// Borrowed: the object the page made for it (the page owns it); null when
// the page made no Screen object. app may be null (the defaults apply).
CReader_ScreenAnnot* Reader_CreateImageScreenAnnot(
    CReader_App* app, CReader_Page* page, const CKL_FloatRect& rect,
    const CKL_WideString& image_path, int32_t opacity, int32_t rotation, int32_t proportional,
    int32_t fit_bounds, int32_t scale_method, int32_t horizontal, int32_t vertical);

// A media screen over the rectangle with the optional poster picture and a
// Rendition action (play, "OP" 4) of one media rendition of the file or
// URL with the content type, its clip allowed into temporary files. A file
// is referred to relative to the document when it has a path, and its
// bytes embedded with embed set; without show_player the player's window
// is hidden. The title and the names come from the media pack through app
// (empty without it). Same result as above.
CReader_ScreenAnnot* Reader_CreateMediaScreenAnnot(CReader_App* app, CReader_Page* page,
                                                   const CKL_FloatRect& rect,
                                                   const CKL_WideString& poster_path,
                                                   const CKL_WideString& media,
                                                   const CKL_WideString& content_type,
                                                   int32_t embed, int32_t show_player);

// The path as the document refers to a file beside it: relative to the
// document's own path when one can be formed, else empty.
CKL_WideString Media_RelativeToDocument(CReader_Document* document, const CKL_WideString& path);
// The file's bytes as a new indirect stream under the file specification
// dictionary's "EF" "F"; nothing when the file cannot be read.
void Media_EmbedFile(CPDF_Document* document, CPDF_Dictionary* spec, const CKL_WideString& path);

#endif  // MEDIA_SCREEN_SCREEN_CREATE_H_
