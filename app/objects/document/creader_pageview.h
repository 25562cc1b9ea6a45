// CReader_PageView: one page as shown in one document view. Tools and
// handlers get it with every page-level mouse, key and drawing event and
// convert through it between window pixels and page space, find the
// annotation under a point, read the zoom and navigate. It has no layout of
// its own: it stands for one region of the view's page window and forwards
// to it, so every operation answers 0 or an empty result once the page is
// no longer laid out. It also keeps the page's two ruler guide lists.
//
// The page window's region makes it and destroys it with the region; code
// that keeps a page view beyond one event must expect it to go away.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_PAGEVIEW_H_
#define APP_OBJECTS_DOCUMENT_CREADER_PAGEVIEW_H_

#include <cstdint>
#include <vector>

#include "app/objects/document/creader_guidelines.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_Matrix;
class CPDF_Page;
class CReader_Annot;
class CReader_DocView;
class CReader_Page;
class CReader_PageAccessible;
class CReader_PageRegion;
class IReader_PageWindow;

// The largest device coordinate a page view hands out: far beyond any
// surface, and small enough that margins added to a coordinate and the
// widths between two still fit an int32_t.
inline constexpr int32_t kReaderDeviceLimit = 1 << 29;

// A destination as a page view reads it: kind 1 XYZ (left, top, zoom),
// 2 Fit, 3 FitH (top), 4 FitV (left), 5 FitR (left, bottom, right, top),
// 7 FitBH (top); kinds 6 and 8 carry parameters without a fit name.
struct CReader_ViewDest {
  int32_t kind = 0;
  int32_t count = 0;
  float params[4] = {0, 0, 0, 0};
};

class CReader_PageView {
 public:
  // Borrowed: the page (owned by its document), the page window and the
  // region, all outliving the page view.
  CReader_PageView(CReader_Page* page, IReader_PageWindow* window, CReader_PageRegion* region);
  // Tells the document that the mouse left this page view when it was the
  // page view under the mouse, and clears the document's hover when its
  // annotation was hovered here.
  virtual ~CReader_PageView();
  CReader_PageView(const CReader_PageView&) = delete;
  CReader_PageView& operator=(const CReader_PageView&) = delete;

  virtual CReader_Page* GetPage() { return page_; }
  // The page-to-window matrix at the current zoom, rotation and scroll
  // position; 0 when the page is not laid out.
  virtual int32_t GetPageMatrix(CKL_Matrix& matrix);
  virtual void ClientToScreen(int32_t x, int32_t y, int32_t* out_x, int32_t* out_y);
  virtual void ScreenToClient(int32_t x, int32_t y, int32_t* out_x, int32_t* out_y);
  // Answers 0; leaves `out` unchanged when the page is not laid out.
  virtual int32_t DeviceRectToPage(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   CKL_FloatRect* out);
  virtual void DeviceToPage(int32_t x, int32_t y, float* out_x, float* out_y);
  // Each coordinate rounded by adding 0.5 and truncating toward zero.
  virtual void PageRectToDevice(const CKL_FloatRect& rect, KL_RECT* out);
  virtual void PageToDevice(float x, float y, int32_t* out_x, int32_t* out_y);
  virtual void* GetRegionData();
  // All zero when the page is not laid out.
  virtual void GetPageRect(KL_RECT* out);
  virtual int32_t GetPageHeight();
  virtual int32_t GetPageWidth();
  // The part of the page inside the client area, in page space; all zero
  // when the page is not laid out.
  virtual void GetVisiblePageRect(CKL_FloatRect* out);
  virtual double GetZoom();
  // The topmost annotation whose box holds the client point (right and
  // bottom edges excluded), of the subtype when one is given (null or empty:
  // any), that the annotation event router's HitTest accepts. Borrowed.
  virtual CReader_Annot* GetAnnotAtPoint(int32_t x, int32_t y, const char* subtype);
  // The page-space rectangle of the text at the client point, from the
  // page's text model; 0 without one or when there is no text there.
  virtual int32_t GetTextRectAtPoint(int32_t x, int32_t y, CKL_FloatRect* out);
  virtual HWND GetWindowHandle();
  virtual void NavigateTo(int32_t kind, const float* params, int32_t count);
  virtual void Reserved(intptr_t /*a*/, intptr_t /*b*/) {}
  // Answers the number of parameters written.
  virtual int32_t GetDestination(CReader_ViewDest* out);
  virtual void SetViewState(int32_t mode, double zoom, int32_t x, int32_t y);
  // `add` 1: the rectangles (page space) join the region's highlight region
  // and are painted; 0: they are invalidated and leave it. With `dc`, `add`
  // and `full` set (a page paint) they are painted on `dc` and become the
  // whole highlight region.
  virtual void HighlightRects(HDC dc, const std::vector<CKL_FloatRect>& rects, int32_t add,
                              intptr_t full);
  virtual void GetPageBounds(KL_RECT* out);
  virtual void* GetPenInputPanel();
  // Loads the core page first. The page object (an IAccessible), borrowed:
  // callers that keep it add their own reference.
  virtual void* GetAccessible();
  virtual CReader_DocView* GetDocView();

  // Appended operations.
  virtual IReader_PageWindow* GetPageWindow() { return window_; }
  // Kinds as CReader_ViewDest; answers 1.
  virtual int32_t GoToDestination(int32_t kind, const float* params, int32_t count);
  // Shows the page from its top; answers 1.
  virtual int32_t GoToPage();
  virtual int32_t GetPageIndex();
  // Borrowed: the page's core page, or null.
  virtual CPDF_Page* GetCorePage();

  // Ruler guides (page space, ascending). Add answers the new index; an
  // equal value goes after the existing ones.
  int32_t AddHorizontalGuide(float position) { return horizontal_.Add(position); }
  int32_t AddVerticalGuide(float position) { return vertical_.Add(position); }
  void RemoveHorizontalGuide(int32_t index) { horizontal_.Remove(index); }
  void RemoveVerticalGuide(int32_t index) { vertical_.Remove(index); }
  void ClearGuides() {
    horizontal_.Clear();
    vertical_.Clear();
  }
  int32_t FindHorizontalGuide(float position) const { return horizontal_.Find(position); }
  int32_t FindVerticalGuide(float position) const { return vertical_.Find(position); }
  int32_t FindHorizontalGuideNear(float position, float a, float b) const {
    return horizontal_.FindNear(position, a, b);
  }
  int32_t FindVerticalGuideNear(float position, float a, float b) const {
    return vertical_.FindNear(position, a, b);
  }
  const CReader_GuideLines& HorizontalGuides() const { return horizontal_; }
  const CReader_GuideLines& VerticalGuides() const { return vertical_; }

  // Invalidation (with erase) in the page window. While a
  // BatchedInvalidation lives the boxes are kept and each window gets its
  // boxes at once when the outermost one ends.
  void InvalidatePageRects(const std::vector<CKL_FloatRect>& rects);
  void InvalidateAnnotRect(CReader_Annot* annot);
  // An edit of many annotations (Select All, Delete) in one step: the boxes
  // each one repaints reach the windows together at the end, where one
  // merge into each update region stands for a merge per box. Page boxes
  // are placed in the window then, where the page stands at the end. Boxes
  // of a page view destroyed before then are dropped with it. Nests.
  class BatchedInvalidation {
   public:
    BatchedInvalidation();
    ~BatchedInvalidation();
    BatchedInvalidation(const BatchedInvalidation&) = delete;
    BatchedInvalidation& operator=(const BatchedInvalidation&) = delete;
  };
  // Null or empty subtype: every annotation of the page.
  void InvalidateAnnotsOfType(const char* subtype);
  // Null while the window is busy with its own drag or when the current tool
  // has no input handler; else that handler's HitTest.
  void* GetObjectAtPoint(int32_t x, int32_t y);

  CReader_PageRegion* GetRegion() const { return region_; }
  // Whether the page window shows the page now (set by its region as the
  // layout engine reports it); a page shown anywhere keeps its content.
  void SetShown(bool shown) { shown_ = shown; }
  bool IsShown() const { return shown_; }

  // The client rectangle that a tool taking all input keeps the pointer's
  // x within while it drags on this page; empty (the default) for none.
  void SetCaptureRect(const KL_RECT& rect) { capture_rect_ = rect; }
  const KL_RECT& GetCaptureRect() const { return capture_rect_; }

  // The word of the page's text model at the client point; empty without a
  // model, when the page is not laid out or when no character is there.
  CKL_WideString GetWordTextAtPoint(int32_t x, int32_t y);

  // While a hold lives, the page view answers its page matrix with `matrix`
  // as long as its live region is `region`, instead of asking the page
  // window. The caller has computed `matrix` for that region and keeps the
  // layout unchanged for the hold's lifetime; a loop that asks the view
  // boxes of many annotations computes the matrix once. Borrowed: the page
  // view and `matrix` outlive the hold. Holds nest.
  class MatrixHold {
   public:
    MatrixHold(CReader_PageView* page_view, CReader_PageRegion* region, const CKL_Matrix& matrix);
    ~MatrixHold();
    MatrixHold(const MatrixHold&) = delete;
    MatrixHold& operator=(const MatrixHold&) = delete;

   private:
    CReader_PageView* page_view_;
    const CKL_Matrix* previous_matrix_;
    CReader_PageRegion* previous_region_;
  };

 private:
  // The region while the page is laid out, else null.
  CReader_PageRegion* LiveRegion();
  // The box invalidated with erase now, or kept for the batch.
  void SendBox(const KL_RECT& box);
  bool Matrix(CKL_Matrix& matrix);

  CReader_GuideLines horizontal_;
  CReader_GuideLines vertical_;
  KL_RECT capture_rect_;
  CReader_PageAccessible* accessible_ = nullptr;
  CReader_Page* page_;
  IReader_PageWindow* window_;
  CReader_PageRegion* region_;
  bool shown_ = false;
  // Set by a MatrixHold.
  const CKL_Matrix* held_matrix_ = nullptr;
  CReader_PageRegion* held_region_ = nullptr;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_PAGEVIEW_H_
