// The creation of a new free text annotation from the format defaults: the
// dictionary on the page, its dates, rotation, flags, author and subject,
// its font, its place around the click point or the dragged rectangle
// (and for a callout its leader and margins), its first appearance and its
// closed popup. Selecting it, starting its editing and recording it for
// undo are the caller's.
#ifndef MARKUP_TYPES_FREETEXT_READER_FREETEXTCREATE_H_
#define MARKUP_TYPES_FREETEXT_READER_FREETEXTCREATE_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_FreeTextAnnot;
class CReader_PageView;
struct CReader_FreeTextFormat;

// The line height a new annotation takes when its font cannot be found.
inline constexpr float kFreeTextDefaultLineHeight = 20.0f;
// The length of a text box placed by a plain click, in page units.
inline constexpr float kFreeTextDefaultBoxLength = 100.0f;

// A new annotation of the intent (0 text box, 1 typewriter, 2 callout) at
// the device point of the page view, with the format's properties. rect
// is the dragged rectangle in device pixels (text boxes and callouts); an
// empty one (width or height not positive) gives a text box its default
// size. Borrowed: owned by the page; null when the page takes no
// annotation.
CReader_FreeTextAnnot* Reader_CreateFreeTextAnnot(CReader_PageView* page_view, const POINT& point,
                                                  int32_t intent,
                                                  const CReader_FreeTextFormat& format,
                                                  const KL_RECT& rect);

// The font name the format stands for: a base-14 family keeps its family,
// any other name is matched against the comment toolbar's font list;
// bold and italic are composed onto either ("Arial" bold: "Arial-Bold").
CKL_ByteString Reader_GetFreeTextFormatFont(CReader_App* app, const CReader_FreeTextFormat& format);

// "Rotate" of a new annotation: the page's rotation and the view's quarter
// turns, in degrees from 0 to 270 (other page rotations keep their
// remainder).
int32_t Reader_GetFreeTextViewRotate(CReader_PageView* page_view);

#endif  // MARKUP_TYPES_FREETEXT_READER_FREETEXTCREATE_H_
