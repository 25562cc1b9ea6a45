// The comment service routines: the comments module's texts, the display
// names of annotation types, the geometry of popup windows, the comment
// toolbars, the hover tooltip, the comment visibility queries and a few
// look-ups. The module's services (CReader_CommentServices) forward to
// them; the date texts are Reader_FormatSystemTime and Reader_FormatDateTime
// of markup/base/reader_datetimetext.h, the default author the login name
// of Reader_LoginName.
#ifndef MARKUP_COMMENTS_SERVICES_READER_COMMENTSERVICES_H_
#define MARKUP_COMMENTS_SERVICES_READER_COMMENTSERVICES_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CPWL_NoteItemAccess;
class CReader_Annot;
class CReader_MarkupAnnot;
class CReader_PageView;
class CReader_Toolbar;
class IReader_App;

// A module text: the active language file's entry first, else the module's
// string table; empty for an unknown id or a null app.
CKL_WideString Reader_LoadCommentString(IReader_App* app, uint32_t id);

// The display name of the annotation's "Subtype" ("Caret" gives "Insert
// Text"); an unlisted subtype, "Redact" among them, gives its own bytes in
// the system code page. Empty for a null dictionary.
CKL_WideString Reader_GetAnnotTypeName(IReader_App* app, const CPDF_Dictionary* annot_dict);

// The page point (left, top) through the page view; the width and height
// scaled by the screen device context's (Reader_GetScreenDpi)'s dots per inch times scale (1/72
// turns points into screen pixels whatever the zoom), truncated. Zeros without a page view.
void Reader_PopupRectToWindow(CReader_PageView* page_view, float left, float right, float bottom,
                              float top, KL_RECT* out, float scale);
// The inverse: the window point (left, top) back to the page; the size
// divided by the dots per inch and by scale. Zeros without a page view or
// with scale 0.
void Reader_WindowRectToPopup(CReader_PageView* page_view, int32_t left, int32_t top, int32_t right,
                              int32_t bottom, CKL_FloatRect* out, float scale);

// Borrowed: the UI manager's toolbar of that name, returned unchanged when
// it exists, else made and given its captions ("Comments": 22604 and menu
// label 22723; "Drawing": 22712 for both; any other name empty). Null
// without a UI manager or when it cannot be made.
CReader_Toolbar* Reader_GetCommentToolbar(IReader_App* app, const CKL_ByteString& name);
// Borrowed: a new toolbar with the captions above, or null (also when one
// of that name exists).
CReader_Toolbar* Reader_CreateCommentToolbar(IReader_App* app, const CKL_ByteString& name,
                                             int32_t value);

// The module's hovered annotation (null clears it). Nothing without the
// module.
void Reader_SetHoverAnnot(IReader_App* app, CReader_MarkupAnnot* annot);
// Shows the hovered annotation's tooltip under the last message's position:
// 0 with tooltips off; non-zero without a hovered annotation; the "Open"
// flag (and nothing shown) when its popup is open; else 1.
int32_t Reader_ShowHoverTooltip(IReader_App* app);
// Hides the hovered annotation's tooltip when it belongs to the current
// document.
void Reader_HideHoverTooltip(IReader_App* app);

// Exempts the annotation from Hide All Comments of its document (nothing
// for a document without a record).
void Reader_RegisterShownComment(IReader_App* app, CReader_Annot* annot);
// Whether the annotation is drawn as a comment now: never a reply; an
// exempted one by its own visibility; else its own visibility and the
// document's show flag. 0 without the module.
int32_t Reader_IsCommentShown(CReader_Annot* annot);

// Makes a visible property box re-read its current target.
void Reader_RefreshPropertyBox(IReader_App* app);
// False while the current tool is "Magnifier Tool" or "Loupe Tool"; true
// otherwise and without a current tool.
bool Reader_NotInMagnifyTool(IReader_App* app);
// Borrowed: the item, or the first of its descendants (depth first), whose
// bound value is value (a null value matches nothing); null when none.
CPWL_NoteItemAccess* Reader_FindNoteItem(CPWL_NoteItemAccess* item, void* value);

#endif  // MARKUP_COMMENTS_SERVICES_READER_COMMENTSERVICES_H_
