// CReader_SelectTextAppTool: the application tool "Select Text". It hands
// page input to the select-text tool of the page's document, hides the
// search bar at a press and shows it after a mouse selection.
#ifndef TOOLS_TEXT_SELECT_CREADER_SELECTTEXTAPPTOOL_H_
#define TOOLS_TEXT_SELECT_CREADER_SELECTTEXTAPPTOOL_H_

#include <memory>

#include "app/objects/tools/creader_tool.h"

class CReader_TextSelectionHandler;
class CReader_TextSelectTool;

class CReader_SelectTextAppTool : public CReader_Tool {
 public:
  CReader_SelectTextAppTool();
  ~CReader_SelectTextAppTool() override;
  CReader_SelectTextAppTool(const CReader_SelectTextAppTool&) = delete;
  CReader_SelectTextAppTool& operator=(const CReader_SelectTextAppTool&) = delete;

  // Makes and registers the "Text" handler (borrowed app, outliving the
  // tool).
  void Attach(IReader_App* app) override;
  // Takes the handler back and ends it.
  void OnShutdown() override;
  CKL_ByteString GetName() override { return "Select Text"; }
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  int32_t KeepOnDocumentSwitch() override { return 1; }
  int32_t IsCapturing() override { return button_down_; }
  int32_t OnLButtonDown(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonUp(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView* pv, uint32_t flags, int32_t delta,
                       const POINT* point) override;
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  CReader_SelectionHandler* GetSelectionHandler() override;

  // Whether the tool can be used: a current document whose XFA kind is not
  // 1.
  static int32_t IsAvailable(IReader_App* app);
  // The corner the search bar takes from a drag: 0 right and down, 1 right
  // and up, 2 left and down, 3 left and up.
  static int32_t CornerOf(const POINT& down, const POINT& up);

 private:
  // The select-text tool of the page view's document, or null.
  static CReader_TextSelectTool* ToolOf(CReader_PageView* pv);
  // The page view of the current document's view at the point.
  CReader_PageView* PageViewAt(const POINT* point);

  IReader_App* app_ = nullptr;
  int32_t button_down_ = 0;
  POINT down_{0, 0};
  std::unique_ptr<CReader_TextSelectionHandler> handler_;
};

#endif  // TOOLS_TEXT_SELECT_CREADER_SELECTTEXTAPPTOOL_H_
