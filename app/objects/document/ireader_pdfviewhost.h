// IReader_PDFViewHost: what the document operations object needs of the
// application core's view of a PDF document (and of its frame) to apply the
// catalog's initial view and open action. The view implements it.
#ifndef APP_OBJECTS_DOCUMENT_IREADER_PDFVIEWHOST_H_
#define APP_OBJECTS_DOCUMENT_IREADER_PDFVIEWHOST_H_

#include <cstdint>

#include "base/ckl_bytestring.h"

class CPDF_Array;
class CReader_DocView;

class IReader_PDFViewHost {
 public:
  // Page layout positions of the page display window.
  enum LayoutPosition : int32_t {
    kSinglePage = 0,
    kOneColumn = 1,
    kTwoPage = 2,
    kTwoColumn = 3,
  };

  virtual int32_t GetCurrentPageIndex() = 0;
  // Goes to the page; with a destination array, to that destination.
  virtual void GoToPage(int32_t index, CPDF_Array* destination) = 0;
  // The view's flags that the document hid the toolbars / the menu bar, and
  // hiding them in the main frame.
  virtual void SetDocHidesToolbar(int32_t flag) = 0;
  virtual void SetDocHidesMenuBar(int32_t flag) = 0;
  virtual void HideMainFrameToolbars() = 0;
  virtual void HideMainFrameMenuBar() = 0;
  virtual void CenterMainFrame() = 0;
  // The view's frame shows a navigation panel by its name.
  virtual void ShowNavigationPanel(const CKL_ByteString& name) = 0;
  virtual void SetFullScreenRequested() = 0;
  // Posts WM_COMMAND with the command id to the view.
  virtual void PostCommand(uint32_t id) = 0;
  // The page display window's layout position; first_page_right switches
  // the layout engine's first-page-on-the-right option on.
  virtual void SetLayoutPosition(int32_t position, bool first_page_right) = 0;

 protected:
  ~IReader_PDFViewHost() = default;
};

// The active view, installed by the application core (null without one or
// without a hook).
using Reader_ActiveViewProc = IReader_PDFViewHost* (*)();
void Reader_SetActiveViewProc(Reader_ActiveViewProc proc);
IReader_PDFViewHost* Reader_GetActivePDFView();

#endif  // APP_OBJECTS_DOCUMENT_IREADER_PDFVIEWHOST_H_
