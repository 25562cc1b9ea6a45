// The dictionary surgery behind the bookmark panel's outline edits: links
// between outline items ("Parent", "Prev", "Next", "First", "Last") and the
// direct parent's "Count", written into the document's own dictionaries.
// Every link stored is a reference, so every dictionary an edit links must
// be an indirect object; an edit that would link a direct one changes
// nothing and answers false.
#ifndef TOOLS_PANELS_BOOKMARKS_READER_OUTLINEEDIT_H_
#define TOOLS_PANELS_BOOKMARKS_READER_OUTLINEEDIT_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CPDF_Array;
class CPDF_Dictionary;
class CPDF_Document;

// Borrowed: the catalog's "Outlines" dictionary, or null.
CPDF_Dictionary* Reader_OutlineRoot(CPDF_Document* document);
// The root, made when the catalog has none: {"Type": "Outlines", "First"
// and "Last" null, "Count" 0}, indirect, referenced as the catalog's
// "Outlines". Null when it cannot be made.
CPDF_Dictionary* Reader_EnsureOutlineRoot(CPDF_Document* document);

// "Count" of a parent after a child is added: an item (it has "Title")
// n + 1 when n > 0, else n - 1; the root n + 1 when n >= 0, else n - 1.
int32_t Reader_CountAfterAdding(const CPDF_Dictionary* parent);
// "Count" of a parent after `removed` goes: n > 0 gives n - m - 1 (m > 0)
// or n - 1; n <= 0 gives n + m + 1 (m > 0) or n + 1, m the removed Count.
int32_t Reader_CountAfterRemoving(const CPDF_Dictionary* parent, const CPDF_Dictionary* removed);

// Moves `item` with its subtree under `new_parent` (null: the root) after
// `new_previous` (null: first). The item's place is found along its
// parent's "First" and "Next", whatever its "Prev" says. Only the old and
// the new parent's "Count" change. False, with nothing changed, when the
// item has no "Parent", is not among its parent's children (a sibling
// chain that loops without it ends the search), the target lies inside
// the item (its "Parent" chain or the item's "First" and "Next" reach it),
// or a dictionary to link is direct.
bool Reader_MoveOutlineItem(CPDF_Document* document, CPDF_Dictionary* item,
                            CPDF_Dictionary* new_parent, CPDF_Dictionary* new_previous);

// Links `item` under `parent` (null: the root) between `previous` and
// `next` (either may be null) and counts it in the parent by the adding
// rule, with an open item's own Count (m > 0) added to the parent's
// magnitude as well, so that linking back an unlinked item restores the
// parent's Count. False without a change when a dictionary to link is
// direct.
bool Reader_LinkOutlineItem(CPDF_Document* document, CPDF_Dictionary* item, CPDF_Dictionary* parent,
                            CPDF_Dictionary* previous, CPDF_Dictionary* next);
// Takes `item` out from between `previous` and `next` under `parent`
// (null: the root), with the removing Count rule (an only child takes the
// parent's "First", "Last" and "Count" with it). The item's own
// dictionary, subtree and action stay in the document. False without a
// change when a dictionary to unlink is direct.
bool Reader_UnlinkOutlineItem(CPDF_Document* document, CPDF_Dictionary* item,
                              CPDF_Dictionary* parent, CPDF_Dictionary* previous,
                              CPDF_Dictionary* next);

// The view's place as a destination array: the page's reference, then the
// fit name and its numbers for kinds 1 XYZ, 2 Fit, 3 FitH, 4 FitV, 5 FitR
// and 7 FitBH; the page alone for any other kind. Returns an indirect
// array owned by the document, or null without the page.
CPDF_Array* Reader_MakeViewDestination(CPDF_Document* document, int32_t page_index, int32_t kind,
                                       const float* params);
// {"Type": "Action", "S": "GoTo", "D": reference to the destination},
// indirect; null when it cannot be made.
CPDF_Dictionary* Reader_MakeGoToAction(CPDF_Document* document, CPDF_Array* destination);
// "C" as three reals (each byte of 0x00BBGGRR / 255).
void Reader_PutOutlineColor(CPDF_Dictionary* item, uint32_t color);
// Where a bookmark goes while the zoom is kept: [page index, "XYZ", left,
// top, zoom], left and top taken from the source by its kind and truncated
// toward zero, null where the kind has none (Fit: both; FitH: left; FitV:
// top); another kind gives an empty array. Returns an owned direct array
// (release with Release), null when memory runs out.
CPDF_Array* Reader_MakeKeepZoomDestination(CPDF_Document* document, CPDF_Array* source,
                                           double zoom);
// A new indirect outline item titled `title`; null when it cannot be made.
CPDF_Dictionary* Reader_MakeOutlineItem(CPDF_Document* document, const CKL_WideString& title);

#endif  // TOOLS_PANELS_BOOKMARKS_READER_OUTLINEEDIT_H_
