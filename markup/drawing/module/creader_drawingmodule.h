// CReader_DrawingModule, the module "DrawingAnnot": it owns the drawing
// tools and the handlers of what they draw, registers them, and shows them
// as the "Drawing" toolbar with nine buttons and the "Drawing Markup"
// submenu of the "Comments" menu. Two listeners keep the tools consistent
// when documents go or lose their window, when the program is switched
// away from, and when the interface texts are rebuilt.
//
// The tools and handlers of the shape and line tools are made by their
// own issues in place; until then their fields stay empty and their
// buttons and entries stay disabled.
#ifndef MARKUP_DRAWING_MODULE_CREADER_DRAWINGMODULE_H_
#define MARKUP_DRAWING_MODULE_CREADER_DRAWINGMODULE_H_

#include <cstdint>
#include <memory>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/ui/creader_toolbars.h"
#include "platform/system/win_types.h"

class CReader_AnnotHandler;
class CReader_App;
class CReader_CloudTool;
class CReader_DrawingModule;
class CReader_EraserTool;
class CReader_InkAnnotHandler;
class CReader_LineAnnotHandler;
class CReader_LineTool;
class CReader_PencilTool;
class CReader_PolygonAnnotHandler;
class CReader_PolygonTool;
class CReader_PolyLineAnnotHandler;
class CReader_PolyLineTool;
class CReader_ResourcePack;
class CReader_Tool;
class CReader_VertexTool;
class IReader_App;

inline constexpr char kDrawingModuleName[] = "DrawingAnnot";
inline constexpr char kDrawingToolbarName[] = "Drawing";
inline constexpr char kDrawingMenuName[] = "Drawing Markup";
inline constexpr int32_t kDrawingToolCount = 9;

// What a toolbar button or menu entry of a tool carries; made with the
// button or entry, freed by Reader_FreeToolCommandData.
struct Reader_ToolCommandData {
  IReader_App* app;
  CReader_Tool* tool;  // borrowed; null while the tool does not exist
};

void Reader_FreeToolCommandData(void* data);
// Makes the record's tool current, posted. Answers 1.
int Reader_SelectDrawingTool(void* data);
// 1 when there is a tool and a current document that is no dynamic XFA
// form and lets annotations be changed.
int Reader_CanUseDrawingTool(void* data);
// 1 when the record's tool is current.
int Reader_IsDrawingToolCurrent(void* data);
// The pencil button's drop-down: the "Ink Menu" at the button.
int Reader_ShowInkMenu(void* data, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Runs the command of the pencil's menu: 24017 the time-out dialog, 24018
// the allow-create dialog; other commands do nothing.
void Reader_RunInkMenuCommand(IReader_App* app, uint32_t command);

// The "Drawing" toolbar's click handler.
class CReader_DrawingToolbarHandler : public CReader_ToolbarHandler {
 public:
  explicit CReader_DrawingToolbarHandler(IReader_App* app) : app_(app) {}
  void OnAttach(CReader_Toolbar* toolbar) override { toolbar_ = toolbar; }
  int32_t OnClick(int32_t button_id) override;
  void OnUpdate(int32_t button_id, FwCmdUI* state) override;
  void OnDropDown(int32_t button_id, int32_t same_id, int32_t left, int32_t top, int32_t right,
                  int32_t bottom) override;
  // 1 enabled, 0 disabled, as OnUpdate tells the state.
  int32_t Update(FwCmdUI* state);

 private:
  IReader_App* app_;
  CReader_Toolbar* toolbar_ = nullptr;
};

class CReader_DrawingDocListener : public CReader_DocEventHandler {
 public:
  explicit CReader_DrawingDocListener(CReader_DrawingModule* module) : module_(module) {}
  void OnDocumentClosed(IReader_Document* document) override;
  // The line and vertex tools and the caption editor let go of the document.
  void OnDocumentWillClose(IReader_Document* document) override;
  void OnDocumentDeactivated(IReader_Document* document) override;

 private:
  CReader_DrawingModule* module_;
};

class CReader_DrawingAppListener : public CReader_AppEventHandler {
 public:
  explicit CReader_DrawingAppListener(CReader_DrawingModule* module) : module_(module) {}
  void OnUILanguageChanged() override;
  void OnActivateApp(int32_t active) override;

 private:
  CReader_DrawingModule* module_;
};

class CReader_DrawingModule : public CReader_Module {
 public:
  // Borrowed: the application outlives the module.
  CReader_DrawingModule(HINSTANCE instance, CReader_App* app);
  // Deletes what it made; the registrations are the application's to end.
  ~CReader_DrawingModule() override;
  CReader_DrawingModule(const CReader_DrawingModule&) = delete;
  CReader_DrawingModule& operator=(const CReader_DrawingModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kDrawingModuleName; }

  void BuildToolbar(CReader_ResourcePack* pack);
  void BuildMenu(CReader_ResourcePack* pack);
  void RefreshTexts();

  // Borrowed: null when not made. Index in toolbar order (0 cloud ... 7
  // pencil, 8 rubber).
  CReader_Tool* GetTool(int32_t index) const;
  CReader_LineTool* GetLineTool() const { return line_tool_.get(); }
  CReader_LineTool* GetArrowTool() const { return arrow_tool_.get(); }
  CReader_PencilTool* GetPencilTool() const { return pencil_tool_.get(); }
  CReader_InkAnnotHandler* GetInkHandler() const { return ink_handler_.get(); }
  CReader_LineAnnotHandler* GetLineHandler() const { return line_handler_.get(); }
  CReader_EraserTool* GetEraserTool() const { return eraser_tool_.get(); }
  // Borrowed: the shape handlers, null when not made.
  CReader_AnnotHandler* GetRectangleHandler() const { return rectangle_handler_; }
  CReader_AnnotHandler* GetOvalHandler() const { return oval_handler_; }
  CReader_DrawingToolbarHandler* GetToolbarHandler() const { return toolbar_handler_.get(); }
  CReader_PolygonAnnotHandler* GetPolygonHandler() const { return polygon_handler_.get(); }
  CReader_PolyLineAnnotHandler* GetPolyLineHandler() const { return polyline_handler_.get(); }
  // The current tool when it is the polygon, polyline or cloud tool.
  CReader_VertexTool* GetCurrentVertexTool() const;

 private:
  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_Tool> rectangle_tool_;
  CReader_AnnotHandler* rectangle_handler_ = nullptr;
  std::unique_ptr<CReader_Tool> oval_tool_;
  CReader_AnnotHandler* oval_handler_ = nullptr;
  std::unique_ptr<CReader_LineTool> line_tool_;
  std::unique_ptr<CReader_LineAnnotHandler> line_handler_;
  std::unique_ptr<CReader_LineTool> arrow_tool_;
  std::unique_ptr<CReader_PolygonTool> polygon_tool_;
  std::unique_ptr<CReader_PolygonAnnotHandler> polygon_handler_;
  std::unique_ptr<CReader_PolyLineTool> polyline_tool_;
  std::unique_ptr<CReader_PolyLineAnnotHandler> polyline_handler_;
  std::unique_ptr<CReader_PencilTool> pencil_tool_;
  std::unique_ptr<CReader_InkAnnotHandler> ink_handler_;
  std::unique_ptr<CReader_EraserTool> eraser_tool_;
  std::unique_ptr<CReader_CloudTool> cloud_tool_;
  std::unique_ptr<CReader_DrawingToolbarHandler> toolbar_handler_;
  std::unique_ptr<CReader_DrawingDocListener> doc_listener_;
  std::unique_ptr<CReader_DrawingAppListener> app_listener_;
};

// The module's factory (entry 25 "DrawingAnnot" of the module table); null
// when it cannot be made.
CReader_Module* Reader_CreateDrawingModule(HINSTANCE instance, CReader_App* app);
// Borrowed: the application's drawing module, or null.
CReader_DrawingModule* Reader_GetDrawingModule(IReader_App* app);

#endif  // MARKUP_DRAWING_MODULE_CREADER_DRAWINGMODULE_H_
