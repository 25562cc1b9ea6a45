// The border, fill and font colour accessors that the container and
// widget classes publish (borderColor, borderWidth, fillColor, fontColor):
// each class's accessor forwards here with its object's node. Colours are
// texts "red,green,blue"; the width is a measurement text.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMCOLORACCESSORS_H_
#define XFA_SCRIPT_METHODS_XFA_SOMCOLORACCESSORS_H_

#include <cstdint>

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"

class CXFA_ScriptNodeRef;
class CXFA_ScriptPropertyArg;
class CXFA_ScriptRunner;

// A colour text as scripts write it: a comma moves to the next component
// (the third comma ends the text), digits build the current component,
// everything else is skipped. Each component saturates at 255; missing
// ones are 0.
void XFA_ParseScriptColorTriplet(CKL_WideStringView text, int32_t& r, int32_t& g, int32_t& b);

// Each reads (getting) or writes (setting) the value of the node's widget
// in the document view of the running script. Without widget data of that
// view they answer false with an empty error and change nothing.
//
// borderColor: the first edge's colour; writing stores the colour, with
// alpha 100, on every edge the border has.
bool XFA_AccessUIBorderColor(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& value,
                             CKL_WideString& error, const CXFA_ScriptNodeRef& node);
// borderWidth: the first edge's thickness as a measurement in points;
// writing stores the measurement (in points, 0 for a text without a unit)
// on every edge.
bool XFA_AccessUIBorderWidth(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& value,
                             CKL_WideString& error, const CXFA_ScriptNodeRef& node);
// fillColor: the border's fill colour (white without one); nothing for a
// container without border.
bool XFA_AccessUIFillColor(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& value,
                           CKL_WideString& error, const CXFA_ScriptNodeRef& node);
// fontColor: the colour of the font's fill (black without one).
bool XFA_AccessUIFontColor(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& value,
                           CKL_WideString& error, const CXFA_ScriptNodeRef& node);

#endif  // XFA_SCRIPT_METHODS_XFA_SOMCOLORACCESSORS_H_
