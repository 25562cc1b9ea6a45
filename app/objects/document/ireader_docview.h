// IReader_DocView: the document view as modules, tools and plug-ins reach
// it: 45 operations in a fixed order (plug-ins call them by position). The
// base bodies do nothing and answer 0 (GetZoom 0.0; ScrollBy writes (0, 0));
// CReader_DocView implements them.
#ifndef APP_OBJECTS_DOCUMENT_IREADER_DOCVIEW_H_
#define APP_OBJECTS_DOCUMENT_IREADER_DOCVIEW_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CPDF_Dest;
class CPDF_Dictionary;
class CPDF_Page;
class CReader_Annot;
class CReader_Document;
class CReader_PageView;
class IReader_PageViewer;
class IReader_PageViewerOwner;

// The caret shown in a view. The rectangle is in page space.
struct CReader_CaretRecord {
  int32_t page_index = 0;
  CKL_FloatRect rect;
  int32_t visible = 0;
  CPDF_Page* core_page = nullptr;
  intptr_t owner = 0;
};

class IReader_DocView {
 public:
  virtual ~IReader_DocView() = default;

  virtual CReader_Document* GetDocument() { return nullptr; }
  virtual void* GetOCContext() { return nullptr; }
  virtual int32_t RelayoutPages() { return 0; }
  virtual int32_t ScrollPointTo(int32_t /*window_x*/, int32_t /*window_y*/, int32_t /*content_x*/,
                                int32_t /*content_y*/) {
    return 0;
  }
  virtual int32_t HasPageView(CReader_PageView* /*page_view*/) { return 0; }
  virtual CReader_PageView* GetPageViewByCorePage(CPDF_Page* /*core_page*/) { return nullptr; }
  virtual CReader_PageView* GetPageView(int32_t /*page_index*/) { return nullptr; }
  virtual CReader_PageView* GetPageViewAtPoint(int32_t /*x*/, int32_t /*y*/) { return nullptr; }
  virtual void SetCaret(CPDF_Page* /*core_page*/, int32_t /*visible*/, float /*left*/,
                        float /*right*/, float /*bottom*/, float /*top*/, intptr_t /*owner*/) {}
  virtual void ShowCaretAt(int32_t /*page_index*/, float /*left*/, float /*right*/,
                           float /*bottom*/, float /*top*/) {}
  virtual CReader_CaretRecord* GetCaretRecord() { return nullptr; }
  virtual void HideCaret() {}
  virtual int32_t GetRotation() { return 0; }
  virtual CReader_PageView* GetCurrentPageView() { return nullptr; }
  virtual int32_t GetVisiblePageViewCount() { return 0; }
  virtual CReader_PageView* GetVisiblePageView(int32_t /*index*/) { return nullptr; }
  virtual int32_t ZoomToRect(int32_t /*page_index*/, float /*left*/, float /*right*/,
                             float /*bottom*/, float /*top*/) {
    return 0;
  }
  virtual int32_t ShowPagePosition(int32_t /*page_index*/, float /*x*/, float /*y*/) { return 0; }
  virtual int32_t GoToPageWithZoom(int32_t /*page_index*/, int32_t /*zoom_kind*/, float /*zoom*/) {
    return 0;
  }
  virtual int32_t ScrollAnnotIntoView(CReader_Annot* /*annot*/) { return 0; }
  virtual int32_t ShowPageOf(CPDF_Page* /*core_page*/) { return 0; }
  virtual int32_t GoToDest(const CPDF_Dest& /*dest*/) { return 0; }
  virtual int32_t DoAction(CPDF_Dictionary* /*action*/) { return 0; }
  virtual POINT& ScrollBy(POINT& out, int32_t /*dx*/, int32_t /*dy*/) {
    out = POINT{0, 0};
    return out;
  }
  virtual void CenterPagePoint(int32_t /*page_index*/, float /*x*/, float /*y*/) {}
  virtual int32_t NotifyAnnots(CReader_Annot* const* /*annots*/, int32_t /*count*/,
                               intptr_t /*value*/) {
    return 0;
  }
  virtual CReader_PageView* FindPageViewByRect(const KL_RECT& /*rect*/,
                                               CReader_PageView* /*hint*/) {
    return nullptr;
  }
  virtual void ExecutePrint() {}
  virtual void ShowPrintSetup() {}
  virtual void SetLayoutPosition(int32_t /*kind*/) {}
  virtual int32_t GetPageLayout() { return 0; }
  virtual int32_t SetZoom(int32_t /*zoom_kind*/, float /*factor*/, int32_t /*x*/, int32_t /*y*/) {
    return 0;
  }
  virtual int32_t GetZoomKind() { return 0; }
  virtual double GetZoom() { return 0.0; }
  virtual int32_t GoToPreviousPage() { return 0; }
  virtual int32_t GoToNextPage() { return 0; }
  virtual HWND GetPageWindowHandle() { return nullptr; }
  virtual IReader_PageViewer* CreatePageViewer(IReader_PageViewerOwner* /*owner*/) {
    return nullptr;
  }
  virtual int32_t OnXFAPageChange(void* /*xfa_page*/, int32_t /*kind*/) { return 0; }
  virtual void* OnXFAWidgetChange(void* /*widget*/, int32_t /*kind*/, intptr_t /*a*/,
                                  intptr_t /*b*/) {
    return nullptr;
  }
  virtual void InvalidateXFARect(CPDF_Page* /*core_page*/, float /*left*/, float /*right*/,
                                 float /*bottom*/, float /*top*/, intptr_t /*ignored*/) {}
  virtual void SetViewFlag(int32_t /*value*/) {}
  virtual int32_t IsDisplayModeTwo() { return 0; }
  virtual void SetStoredValue(intptr_t /*value*/) {}
  virtual intptr_t GetStoredValue() { return 0; }
};

#endif  // APP_OBJECTS_DOCUMENT_IREADER_DOCVIEW_H_
