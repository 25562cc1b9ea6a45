// What the Hand tool asks of a document's text selection: the text module
// implements it for each document and installs the lookup below, and keeps
// its selection popup in the application's transient-window slot. Points are client coordinates of
// the page view's window unless said otherwise.
#ifndef APP_OBJECTS_TOOLS_IREADER_TEXTSELECTTOOL_H_
#define APP_OBJECTS_TOOLS_IREADER_TEXTSELECTTOOL_H_

#include <cstdint>

#include "base/ckl_basicarray.h"
#include "base/ckl_widestring.h"

class CReader_PageView;
class IReader_Document;

class IReader_TextSelectTool {
 public:
  virtual ~IReader_TextSelectTool() = default;
  // Button down; `begin` 1 starts a new selection.
  virtual void BeginSelection(CReader_PageView* pv, int32_t x, int32_t y, int32_t begin) = 0;
  virtual void EndSelection(CReader_PageView* pv, int32_t x, int32_t y) = 0;
  // Selects the word at a double click.
  virtual void SelectAt(CReader_PageView* pv, int32_t x, int32_t y) = 0;
  // Extends a running selection or shows the text cursor.
  virtual void OnMouseMove(CReader_PageView* pv, int32_t x, int32_t y) = 0;
  // The selection's context menu.
  virtual void ShowContextMenu(CReader_PageView* pv, int32_t x, int32_t y) = 0;
  // Non-zero when text lies at the point.
  virtual int32_t FindTextAt(CReader_PageView* pv, int32_t x, int32_t y) = 0;
  // Non-zero when the page-space point lies inside the page's selection.
  virtual int32_t IsInSelection(CReader_PageView* pv, float x, float y) = 0;
  // Ends any tracking and repaints.
  virtual void EndTracking() = 0;
  virtual CKL_WideString GetSelectedText() = 0;
  // The selection's rectangles on the page (page space), appended to
  // `rects`; 0 when the page holds no selection.
  virtual int32_t GetSelectionRects(int32_t /*page_index*/, CKL_RectArray& /*rects*/) { return 0; }
  // Two values for the selection's operation that takes them; it answers
  // 0.
  virtual int32_t SetValue(intptr_t /*a*/, intptr_t /*b*/) { return 0; }
  // Non-zero while a drag selects a rectangle of text; the three values are
  // not looked at.
  virtual int32_t IsSelecting(intptr_t /*a*/, intptr_t /*b*/, intptr_t /*c*/) { return 0; }
};

// The selection popup the text module keeps in the application's
// transient-window slot.
class IReader_SelectionPopup {
 public:
  virtual ~IReader_SelectionPopup() = default;
  virtual void Hide() = 0;
  // `direction` 0-3: from the drag's corners (see the Hand tool).
  virtual void Show(const CKL_WideString& text, int32_t direction) = 0;
};

// The document's text-selection tool (borrowed), null without one. Until
// the text module installs its lookup no document has one: the Hand tool
// then never enters text mode.
using Reader_TextSelectToolLookup = IReader_TextSelectTool* (*)(IReader_Document* document);
void Reader_SetTextSelectToolLookup(Reader_TextSelectToolLookup lookup);
IReader_TextSelectTool* Reader_GetTextSelectTool(IReader_Document* document);

#endif  // APP_OBJECTS_TOOLS_IREADER_TEXTSELECTTOOL_H_
