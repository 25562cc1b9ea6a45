// Small services of the application core that modules and plug-ins reach
// too: the per-user data folder, the product name, the tool switch and the
// measurement units.
#ifndef SHELL_DESKTOP_READER_UTILITIES_H_
#define SHELL_DESKTOP_READER_UTILITIES_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CReader_Tool;

// The per-user data folder "<data home>/TVreader/<display name>/", both
// levels created when missing; ends with a separator. Returns path.
CKL_WideString& Reader_GetAppDataFolder(CKL_WideString& path);

// The product's display name (string 62021) in the interface language.
CKL_WideString& Reader_GetProductName(CKL_WideString& name);

// Makes tool (null for none) current: the active document's selection is
// cleared and the selection popup hidden, the old tool is deactivated, the
// new one activated with value and the listeners hear of the change once. The
// tool already current again only becomes the previous tool too. Borrowed:
// the tool must stay alive while current or previous. UI thread only.
void Reader_SetCurrentTool(CReader_Tool* tool, intptr_t value);
// The tool that was current before the last switch (null at first).
CReader_Tool* Reader_GetPreviousTool();
// 0 while an authoring tool (annotations, form fields, links, media) is
// current, else 1.
int Reader_IsViewingTool();

// Measurement units by code: 0 points, 1 inches, 2 centimetres, 3 picas.
// An unknown source unit gives 0; an unknown target unit gives inches.
float Reader_ConvertUnits(float value, int from_unit, int to_unit);
// The unit's name in the interface language; empty for unknown codes.
CKL_WideString& Reader_GetUnitName(int unit, CKL_WideString& name);

#endif  // SHELL_DESKTOP_READER_UTILITIES_H_
