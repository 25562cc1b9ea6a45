// The built-in vector icons (note, attachment and mark symbols), each a
// fixed list of path points in the unit box, scaled into a box and drawn
// on a render device.
#ifndef WIDGETS_PWL_ICONS_H_
#define WIDGETS_PWL_ICONS_H_

#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "widgets/cpwl_color.h"
#include "widgets/pwl_appstream.h"

class CKL_Matrix;
class CKL_PathData;
class CKL_RenderDevice;

enum PWL_IconType : KL_INT32 {
  PWL_ICON_CHECKMARK = 0,
  PWL_ICON_CIRCLE,
  PWL_ICON_COMMENT,
  PWL_ICON_CROSS,
  PWL_ICON_HELP,
  PWL_ICON_INSERT,
  PWL_ICON_KEY,
  PWL_ICON_NEWPARAGRAPH,
  PWL_ICON_NOTE,
  PWL_ICON_PARAGRAPH,
  PWL_ICON_RIGHTARROW,
  PWL_ICON_RIGHTPOINTER,
  PWL_ICON_STAR,
  PWL_ICON_UPARROW,
  PWL_ICON_UPLEFTARROW,
  PWL_ICON_GRAPH,
  PWL_ICON_PAPERCLIP,
  PWL_ICON_PUSHPIN,
  PWL_ICON_TAG,
  PWL_ICON_WAVEBANDS,
  PWL_ICON_PROHIBITED,
  PWL_ICON_TICK,
  PWL_ICON_COUNT
};

// Borrowed: the icon's points in the unit box (static data); null and a
// count of 0 for an unknown icon.
const PWL_PathPoint* PWL_GetIconPoints(KL_INT32 icon, KL_INT32& count);
// The icon's points scaled into the box, each axis by its own size
// (x = left + width * p, y = bottom + height * q). False for an unknown
// icon or when memory runs out.
bool PWL_GetIconPath(KL_INT32 icon, const CKL_FloatRect& box, PWL_PathPoint* points,
                     KL_INT32 capacity, KL_INT32& count);
// Sets the path's point count and converts every point; points of an
// unknown kind are left unset.
void PWL_BuildPathData(CKL_PathData& path, const PWL_PathPoint* points, KL_INT32 count);
// Fills (even-odd) and strokes (width 1) the icon in the box; a
// transparent colour contributes nothing; unknown icons draw nothing.
void PWL_DrawIcon(CKL_RenderDevice* device, const CKL_Matrix* matrix, KL_INT32 icon,
                  const CKL_FloatRect& box, const CPWL_Color& fill, const CPWL_Color& stroke,
                  KL_INT32 transparency);

#endif  // WIDGETS_PWL_ICONS_H_
