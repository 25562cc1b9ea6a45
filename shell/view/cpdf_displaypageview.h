// CPDF_DisplayPageView: the page-mode child of a document view. It owns and
// lays out the page window and the two rulers, shows or hides the rulers,
// draws the square where they meet and the cursor marks on them, carries
// the ruler menu's commands, and passes the view's zoom, page and wheel
// requests to the page window.
//
// Life: constructed with its page window and ruler objects (no windows);
// Attach, then CreateDisplayView makes the windows. The owner deletes it
// after destroying its window (it does not delete itself).
#ifndef SHELL_VIEW_CPDF_DISPLAYPAGEVIEW_H_
#define SHELL_VIEW_CPDF_DISPLAYPAGEVIEW_H_

#include <cstdint>
#include <memory>

#include "platform/framework/fw_view.h"

class CPDF_Array;
class CPDF_RulerView;
class CPDF_TVPreview;
class CPDF_TVPreviewOwner;
class CPDFDoc;

class CPDF_DisplayPageView : public FwView {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  static constexpr UINT kWindowId = 1012;
  static constexpr UINT kHorizontalRulerId = 1013;
  static constexpr UINT kVerticalRulerId = 1014;
  static constexpr UINT kPageWindowId = 1012;
  static constexpr UINT kRulerMenuId = 868;
  // Ruler menu commands: the units (2347 points ... 2351 inches), then the
  // guides and hiding.
  static constexpr UINT kCmdFirstUnit = 2347;
  static constexpr UINT kCmdLastUnit = 2351;
  static constexpr UINT kCmdShowGuides = 2352;
  static constexpr UINT kCmdClearPageGuides = 2353;
  static constexpr UINT kCmdClearAllGuides = 2354;
  static constexpr UINT kCmdHideRulers = 2355;
  static constexpr COLORREF kCornerColor = RGB(210, 210, 210);
  static constexpr COLORREF kMarkColor = RGB(150, 150, 150);

  CPDF_DisplayPageView();
  // Deletes the page window and the rulers with their windows.
  ~CPDF_DisplayPageView() override;

  // The page window works for `owner` (the document view) and the view's
  // document. Borrowed: both outlive this object.
  void Attach(CPDF_TVPreviewOwner* owner, CPDFDoc* document);
  // The child window "DisplayPageView" of `parent`.
  BOOL CreateDisplayView(FwWnd* parent, const RECT& rect, UINT id = kWindowId);

  // Borrowed: lives as long as this object.
  CPDF_TVPreview* GetPageWindow() const { return page_window_.get(); }
  CPDF_RulerView* GetHorizontalRuler() const { return horizontal_ruler_.get(); }
  CPDF_RulerView* GetVerticalRuler() const { return vertical_ruler_.get(); }
  CPDFDoc* GetPDFDoc() const { return document_; }

  int32_t SetZoom(int32_t kind, double factor);
  void ZoomIn();
  void ZoomOut();
  // With a destination (borrowed for the call): its page; a negative page
  // answers it unchanged, a page beyond the document answers the page
  // count, both without moving. Without one: the top of `page`. Otherwise
  // answers the page shown.
  int32_t GoToPage(int32_t page, CPDF_Array* dest);
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;

  void ShowRulers(int32_t show);
  int32_t AreRulersShown() const { return rulers_shown_; }
  // Ignored unless above 0.
  void SetRulerScale(double factor);
  void SetRulerOrigin(int32_t x, int32_t y);
  void DrawRulerCorner();
  // Marks at page-window client point (x, y) on both rulers, the previous
  // ones removed (they are drawn with XOR).
  void DrawCursorMarks(UINT flags, int32_t x, int32_t y);
  void EndCursorMarks();
  // Forgets the marks without drawing: the page window painted over them.
  void ResetCursorMarks();
  bool IsRulerDragging() const;
  void ShowRulerMenu();
  void SetGuides(int32_t show);
  int32_t AreGuidesShown() const { return guides_shown_; }
  // The ruler unit a new view starts with: centimetres for the Japanese
  // interface, inches otherwise.
  static int32_t InitialRulerUnit();

  // Commands: only this object's own tables (not the document's).
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
  void OnRulerUnit(UINT id);
  void OnShowGuides();
  void OnClearPageGuides();
  void OnClearAllGuides();
  void OnHideRulers();

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnSetFocus(FwWnd* old) override;
  void OnMouseMove(UINT flags, POINT point) override;
  int OnMouseActivate(FwWnd* top, UINT hit_test, UINT message) override;
  void PostNcDestroy() override {}

 private:
  void LayOut(int cx, int cy);
  void DrawMarkLines(HDC dc, int32_t x, int32_t y);
  void RepaintRulers();

  std::unique_ptr<CPDF_TVPreview> page_window_;
  CPDFDoc* document_ = nullptr;
  std::unique_ptr<CPDF_RulerView> horizontal_ruler_;
  std::unique_ptr<CPDF_RulerView> vertical_ruler_;
  int32_t rulers_shown_ = 0;
  int32_t guides_shown_ = 0;
  int32_t last_mark_x_ = -1;
  int32_t last_mark_y_ = -1;
};

#endif  // SHELL_VIEW_CPDF_DISPLAYPAGEVIEW_H_
