// The three measuring tools: "Distance" measures the line between two
// presses, "Perimeter" the open chain of pressed points, "Area" the polygon
// closed on its first point. They share one design, CReader_MeasureTool,
// and differ in a kind; while one is current its measuring window floats
// beside the document with the live values, and a finished figure becomes
// a measurement annotation when the window's markup option is on.
#ifndef MARKUP_DRAWING_MEASURE_CREADER_MEASURETOOLS_H_
#define MARKUP_DRAWING_MEASURE_CREADER_MEASURETOOLS_H_

#include <cstdint>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CPDF_Dictionary;
class CReader_App;
class CReader_Document;
class CReader_MeasureDlg;
class IReader_Document;

class CReader_MeasureTool : public CReader_Tool {
 public:
  enum Kind : int { kDistance = 0, kPerimeter = 1, kArea = 2 };
  enum : uint32_t { kShiftFlag = 4, kEscape = 27 };

  ~CReader_MeasureTool() override;
  CReader_MeasureTool(const CReader_MeasureTool&) = delete;
  CReader_MeasureTool& operator=(const CReader_MeasureTool&) = delete;

  // The Area tool loads its no-entry cursor from the measuring package.
  void Attach(IReader_App* app) override;
  CKL_ByteString GetName() override;
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  int32_t KeepOnDocumentSwitch() override { return IsAvailable(); }
  int32_t IsCapturing() override { return drawing_ ? 1 : 0; }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnLButtonDblClk(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return drawing_ ? 1 : 0;
  }
  // The rubber band of the figure, when its page view belongs to the
  // painted view: a 2-pixel line in the tool's colour, with square marks
  // on the points of a figure kept after it ended without markup.
  int32_t OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* device,
                 intptr_t reserved) override;
  int32_t KeepsCapture() override { return drawing_ ? 1 : 0; }
  // The application's handlers named "Annotation".
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

  // 1 without a current document; else 1 when the document is no dynamic
  // XFA form and lets annotations be changed.
  int32_t IsAvailable();

  // The figure's page view stops existing for the tool.
  void OnDocumentDeactivated(IReader_Document* document);
  void OnAppActivation(int32_t active);
  void OnDocumentClosing(IReader_Document* document);
  // Writes "Measure" from the window's scale into the annotation.
  void BuildMeasureDict(CPDF_Dictionary* annot);
  // Ends the figure: shows the final values and, with the markup option,
  // creates the measurement annotation.
  void FinishMeasurement();
  void SetRubberBandPoint(const POINT& point);
  void ResetPoints();
  void SnapTo45Degrees(const POINT& in, POINT* out);
  // 1 when the point was outside the page area (it is moved onto it), or
  // without a page view.
  int32_t ClampToPageArea(CReader_PageView* page_view, POINT* point);
  // The figure's context menu at the point (window coordinates): complete
  // (greyed when the figure cannot end yet) or cancel. 0 when the menu
  // cannot be loaded.
  int32_t ShowMeasureMenu(CReader_PageView* page_view, const POINT& point);

  // For tests.
  Kind GetKind() const { return kind_; }
  bool IsDrawing() const { return drawing_; }
  bool IsShown() const { return shown_; }
  int32_t GetPointCount() const { return points_.GetSize(); }
  const CKL_ArrayTemplate<CKL_PointF>& GetPoints() const { return points_; }
  CReader_MeasureDlg* GetWindow() const { return window_; }
  // The Area tool's no-entry cursor once it is attached (made at its first
  // use); null for the others.
  HCURSOR GetNoEntryCursor() const;
  CReader_PageView* GetPageView() const { return page_view_; }

 protected:
  CReader_MeasureTool(CReader_App* app, Kind kind);

 private:
  int32_t PressDistance(CReader_PageView* page_view, const POINT& point);
  int32_t PressChain(CReader_PageView* page_view, uint32_t flags, POINT point);
  void StartFigure(CReader_PageView* page_view, const POINT& point);
  void ShowSegment(const POINT& from, const POINT& to);
  bool Crosses(CReader_PageView* page_view, const POINT& point, bool closing);
  bool IsDegenerate(const CKL_PointF& page_point) const;
  void RepaintFigure();
  void RepaintPageArea(CReader_PageView* page_view, int grow);
  void CloseWindow();
  void CreateAnnotation(const CKL_WideString& contents);
  CKL_PointF PagePoint(CReader_PageView* page_view, const POINT& point) const;
  POINT WindowPoint(const CKL_PointF& point) const;

  CReader_App* app_;
  Kind kind_;
  int32_t menu_state_ = 0;
  bool drawing_ = false;
  bool shown_ = false;
  float length_ = 0;
  bool crossing_ = false;
  POINT previous_{0, 0};
  POINT last_{0, 0};
  CKL_PointF last_page_{};
  POINT current_{0, 0};
  CReader_PageView* page_view_ = nullptr;
  CReader_Document* figure_document_ = nullptr;  // of page_view_, never dereferenced
  CReader_MeasureDlg* window_ = nullptr;
  CKL_ArrayTemplate<CKL_PointF> points_;
  bool right_down_ = false;
  bool attached_ = false;
  mutable bool no_entry_loaded_ = false;
  mutable HCURSOR no_entry_ = nullptr;  // Area only; owned
};

class CReader_DistanceTool : public CReader_MeasureTool {
 public:
  // Borrowed: the application outlives the tool (its module owns both).
  explicit CReader_DistanceTool(CReader_App* app) : CReader_MeasureTool(app, kDistance) {}
};

class CReader_PerimeterTool : public CReader_MeasureTool {
 public:
  explicit CReader_PerimeterTool(CReader_App* app) : CReader_MeasureTool(app, kPerimeter) {}
};

class CReader_AreaTool : public CReader_MeasureTool {
 public:
  explicit CReader_AreaTool(CReader_App* app) : CReader_MeasureTool(app, kArea) {}
};

// The angle at (x2, y2) in degrees; see Reader_MeasureAngle.
// Whether the page view is one of the page views of the application's
// current document.
bool Reader_IsMeasurePageViewShown(CReader_PageView* page_view, CReader_App* app);

#endif  // MARKUP_DRAWING_MEASURE_CREADER_MEASURETOOLS_H_
