#include "xfa/model/pagewidgets/xfa_drawbox.h"

#include "base/ckl_rect.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"

void XFA_DrawBox(CKL_Graphics* graphics, CXFA_BorderData& box, const CKL_RectF& rect,
                 const CKL_Matrix* matrix) {
  box.Draw(graphics, rect, matrix, false);
}

KL_INT32 XFA_GetDashStyle(KL_UINT32 stroke) {
  struct DashRow {
    const char16_t* name;
    KL_INT32 style;
  };
  static constexpr DashRow kRows[] = {
      {u"dashed", 1}, {u"dotted", 2}, {u"dashDot", 3}, {u"dashDotDot", 4}};
  for (const DashRow& row : kRows) {
    const XFA_EnumInfo* info = XFA_GetEnumByName(row.name);
    if (info && info->value == stroke) return row.style;
  }
  return 0;
}
