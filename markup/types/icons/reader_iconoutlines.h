// The icon outlines of notes and file attachments: fixed lists of points
// placed relative to the appearance box, written as content-stream
// operators and painted with the even-odd rule.
#ifndef MARKUP_TYPES_ICONS_READER_ICONOUTLINES_H_
#define MARKUP_TYPES_ICONS_READER_ICONOUTLINES_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"

// One point of an outline. Curve points come in threes: two control points,
// then the end point of one cubic segment.
struct CReader_IconPoint {
  enum Kind : int32_t { kMoveTo = 1, kLineTo = 2, kCurveTo = 3 };
  float x = 0;
  float y = 0;
  int32_t kind = kMoveTo;
};

// A colour of the icon drawing: kind 0 none, 1 grey, 2 RGB, 3 CMYK, with its
// components (0..1) in that order.
struct CReader_ColorF {
  int32_t kind = 0;
  float components[4] = {0, 0, 0, 0};
};

// One colour operator line ("g"/"G", "rg"/"RG", "k"/"K" with a line feed),
// numbers as CKL_ByteString::FormatFloat writes them; empty for kind 0 and
// unknown kinds.
CKL_ByteString Reader_ColorToContent(const CReader_ColorF& color, bool fill);

// The operators of count points ("m", "l", "c" lines). Points of other
// kinds write nothing, as does a curve point without its two followers.
// Subpaths are not closed with "h".
CKL_ByteString Reader_IconPointsToContent(const CReader_IconPoint* points, int count);

// The outline chosen by name (compared exactly) for box. Notes: the
// fifteen note names, "Checkmark" as "Check", anything else "Note". File
// attachments: "Graph", "Paperclip", "PushPin", "Tag", anything else
// "PushPin".
std::vector<CReader_IconPoint> Reader_GetNoteIconPoints(const CKL_ByteString& name,
                                                        const CKL_FloatRect& box);
// For the note outline chosen by name for box, as above: sets *opaque to a
// rectangle (in box's space) that its even-odd fill covers all over and
// returns true; false for outlines without one listed.
bool Reader_GetNoteIconOpaqueBox(const CKL_ByteString& name, const CKL_FloatRect& box,
                                 CKL_FloatRect* opaque);
std::vector<CReader_IconPoint> Reader_GetAttachmentIconPoints(const CKL_ByteString& name,
                                                              const CKL_FloatRect& box);

// The content text of an icon: the stroke colour line, the fill colour
// line, the outline, then "B*" (a stroke colour is set) or "f*".
CKL_ByteString Reader_DrawNoteIcon(const CKL_ByteString& name, const CKL_FloatRect& box,
                                   const CReader_ColorF& fill, const CReader_ColorF& stroke);
CKL_ByteString Reader_DrawAttachmentIcon(const CKL_ByteString& name, const CKL_FloatRect& box,
                                         const CReader_ColorF& fill, const CReader_ColorF& stroke);

#endif  // MARKUP_TYPES_ICONS_READER_ICONOUTLINES_H_
