#include "widgets/pwl_icons.h"

#include <vector>

#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "widgets/pwl_drawing.h"

bool PWL_GetIconPath(KL_INT32 icon, const CKL_FloatRect& box, PWL_PathPoint* points,
                     KL_INT32 capacity, KL_INT32& count) {
  const PWL_PathPoint* unit = PWL_GetIconPoints(icon, count);
  if (!unit || capacity < count) return false;
  const KL_FLOAT width = box.right - box.left;
  const KL_FLOAT height = box.top - box.bottom;
  for (KL_INT32 i = 0; i < count; ++i) {
    points[i] = {box.left + width * unit[i].x, box.bottom + height * unit[i].y, unit[i].kind};
  }
  return true;
}

void PWL_BuildPathData(CKL_PathData& path, const PWL_PathPoint* points, KL_INT32 count) {
  if (!path.SetPointCount(count)) return;
  for (KL_INT32 i = 0; i < count; ++i) {
    switch (points[i].kind) {
      case PWL_PATH_MOVETO:
        path.SetPoint(i, points[i].x, points[i].y, KL_PT_MOVETO);
        break;
      case PWL_PATH_LINETO:
        path.SetPoint(i, points[i].x, points[i].y, KL_PT_LINETO);
        break;
      case PWL_PATH_BEZIERTO:
        path.SetPoint(i, points[i].x, points[i].y, KL_PT_BEZIERTO);
        break;
      default:
        break;
    }
  }
}

void PWL_DrawIcon(CKL_RenderDevice* device, const CKL_Matrix* matrix, KL_INT32 icon,
                  const CKL_FloatRect& box, const CPWL_Color& fill, const CPWL_Color& stroke,
                  KL_INT32 transparency) {
  KL_INT32 count = 0;
  if (!PWL_GetIconPoints(icon, count)) return;
  std::vector<PWL_PathPoint> points(count);
  if (!PWL_GetIconPath(icon, box, points.data(), count, count)) return;
  CKL_PathData path;
  PWL_BuildPathData(path, points.data(), count);
  CKL_GraphStateData state;
  state.line_width_ = 1;
  device->DrawPath(&path, matrix, &state, PWL_ColorToARGB(fill, transparency),
                   PWL_ColorToARGB(stroke, transparency), 1);
}
