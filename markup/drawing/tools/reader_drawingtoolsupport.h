// Steps the drag and click drawing tools (line, arrow, oval, rectangle,
// polyline, polygon, cloud, pencil, measuring) take the same way: the
// page-area test of a press, the child clipping of the page window while a
// gesture runs, the reset of every open document when a tool starts or
// ends, the "Annotation" handler lookups, the marquee outline, and the
// steps around a new shape annotation (its stroke defaults, author and
// subject, default popup, selection and "Create '%s'" undo step).
#ifndef MARKUP_DRAWING_TOOLS_READER_DRAWINGTOOLSUPPORT_H_
#define MARKUP_DRAWING_TOOLS_READER_DRAWINGTOOLSUPPORT_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_DateTime;
class CPDF_Dictionary;
class CReader_Document;
class CReader_InputHandler;
class CReader_MarkupAnnot;
class CReader_Page;
class CReader_PageView;
class CReader_SelectionHandler;
class CReader_SettingsStore;
class IReader_App;

namespace drawing_tool_support {

// Whether the point lies in the page view's page rectangle (right and
// bottom edges excluded); false without page view.
bool InsidePageArea(CReader_PageView* page_view, const POINT& point);
// The same test against a rectangle already fetched.
bool InsideArea(const KL_RECT& area, const POINT& point);

// Child windows of the page window are clipped while a gesture draws over
// them; nothing without a page view or window.
void SetClipChildren(CReader_PageView* page_view, bool on);

// Every open document loses its annotation selection and focus; its
// annotations of `subtype` (none when null) are repainted, and its views
// when `repaint_views` is set.
void ResetOpenDocuments(IReader_App* app, const char* subtype, bool repaint_views);

// Borrowed: the application's handlers named "Annotation"; null without
// application.
CReader_SelectionHandler* AnnotationSelectionHandler(IReader_App* app);
CReader_InputHandler* AnnotationInputHandler(IReader_App* app);

// The handler manager's marquee outline moved to `rect` of the page view,
// or taken away; nothing without manager.
void ShowMarquee(IReader_App* app, CReader_PageView* page_view, const KL_RECT& rect);
void ClearMarquee(IReader_App* app);

KL_RECT Grown(const KL_RECT& rect, int32_t by);
// The smallest rectangle holding both points.
KL_RECT Spanned(const POINT& a, const POINT& b);
// The smallest rectangle holding both rectangles.
KL_RECT BoxUnion(const KL_RECT& a, const KL_RECT& b);

// The section's stroke colour (blue by default), fill colour when the
// section stores one, border width and opacity written into a new shape.
void ApplyStrokeDefaults(CReader_MarkupAnnot* annot, CReader_SettingsStore* store,
                         const CKL_WideString& section);
// The border style written into a new shape; a dashed border takes the
// section's dash pattern.
void ApplyBorderStyle(CReader_MarkupAnnot* annot, CReader_SettingsStore* store,
                      const CKL_WideString& section, int32_t border);
// The section's author (the comment services' default author otherwise),
// the subject and the creation date written into a new shape.
void ApplyAuthorAndSubject(IReader_App* app, CReader_MarkupAnnot* annot,
                           CReader_SettingsStore* store, const CKL_WideString& section,
                           const CKL_WideString& subject, const CKL_DateTime& now);
// The new shape's popup made and placed at its default spot, and added to
// the page when the page does not list it yet. Borrowed: the popup's
// dictionary, null without popup.
CPDF_Dictionary* PlaceNewPopup(CReader_Page* page, CReader_MarkupAnnot* annot);
// The document marked changed, with the new shape as its only selection
// and its focus.
void SelectCreated(CReader_Document* document, CReader_MarkupAnnot* annot);
// The creation's undo step, captioned `caption`, when the application has
// an undo manager.
void RecordCreation(IReader_App* app, CReader_Document* document, CReader_Page* page,
                    CReader_MarkupAnnot* annot, const CKL_WideString& caption,
                    CPDF_Dictionary* popup_dict, const CKL_DateTime& created);

}  // namespace drawing_tool_support

#endif  // MARKUP_DRAWING_TOOLS_READER_DRAWINGTOOLSUPPORT_H_
