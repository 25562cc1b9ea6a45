#include "markup/drawing/module/creader_drawingmodule.h"

#include <memory>
#include <new>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/kl_memory.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/drawing/dialogs/creader_inksettingsdlgs.h"
#include "markup/drawing/handlers/creader_boxshapehandler.h"
#include "markup/drawing/handlers/creader_inkannothandler.h"
#include "markup/drawing/handlers/creader_lineannothandler.h"
#include "markup/drawing/handlers/creader_vertexannothandler.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/tools/creader_boxshapetool.h"
#include "markup/drawing/tools/creader_erasertool.h"
#include "markup/drawing/tools/creader_linetool.h"
#include "markup/drawing/tools/creader_penciltool.h"
#include "markup/drawing/tools/creader_vertextool.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/win/win_menu.h"

namespace drawing_module_detail {

constexpr uint32_t kToolbarTemplate = 24019;
constexpr uint32_t kFirstToolbarCommand = 24020;
constexpr uint32_t kMenuInkMenu = 24016;
constexpr uint32_t kCommandTimeOut = 24017;
constexpr uint32_t kCommandAllowCreate = 24018;
constexpr uint32_t kStringTitle = 24053;
constexpr uint32_t kStringCaption = 24066;
constexpr uint32_t kModifyAnnots = 0x20;
constexpr uint32_t kCbrsAlignTop = 0x2000;
constexpr int32_t kPencilIndex = 7;
constexpr int32_t kSplitArrow = 1;

// One tool of the toolbar, in toolbar order.
struct ToolEntry {
  const char* button_name;
  uint32_t caption;
  uint32_t tooltip;
  const char* menu_name;
  uint32_t menu_text;
  uint32_t small_image;
  uint32_t classic_image;
  uint32_t tabbed_image;
};

constexpr ToolEntry kTools[kDrawingToolCount] = {
    {"Cloudy Tool", 24033, 24022, "Cloudy", 24056, 24071, 24002, 24088},
    {"Arrow Tool", 24032, 24021, "Arrow", 24057, 24070, 24001, 24081},
    {"Line Tool", 24030, 24019, "Line", 24058, 24073, 24004, 24087},
    {"Rectangle Tool", 24034, 24023, "Rectangle", 24059, 24077, 24008, 24084},
    {"Oval Tool", 24031, 24020, "Oval", 24060, 24072, 24003, 24086},
    {"Polygon Tool", 24035, 24024, "Polygon", 24061, 24075, 24007, 24085},
    {"PolyLine Tool", 24036, 24025, "Polyline", 24062, 24076, 24006, 24082},
    {"Pencil Tool", 24015, 24026, "Annots:Tool:InkMenuItem", 24063, 24074, 24005, 24089},
    {"Rubber Tool", 24037, 24027, "Rubber", 24064, 24078, 24009, 24083},
};

struct PackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};
using PackPtr = std::unique_ptr<CReader_ResourcePack, PackRelease>;

Reader_ToolCommandData* NewCommandData(IReader_App* app, CReader_Tool* tool) {
  return new (std::nothrow) Reader_ToolCommandData{app, tool};
}

CReader_ToolButton* FindToolButton(CReader_Toolbar* bar, int32_t index) {
  if (!bar) return nullptr;
  if (CReader_ToolButton* button = bar->FindButtonByName(kTools[index].button_name)) return button;
  return bar->FindButtonById(static_cast<int32_t>(kFirstToolbarCommand) + index);
}

bool DocumentUsable(IReader_App* app) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  return document && document->GetXFAKind() != 1 &&
         (document->CheckPermission(kModifyAnnots) & kModifyAnnots) != 0;
}

CReader_Menu* CommentsSubMenu(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* comments = bar ? bar->FindItem("Comments", false) : nullptr;
  return comments ? comments->GetSubMenu() : nullptr;
}

}  // namespace drawing_module_detail

namespace dmd = drawing_module_detail;

void Reader_FreeToolCommandData(void* data) { delete static_cast<Reader_ToolCommandData*>(data); }

int Reader_SelectDrawingTool(void* data) {
  auto* record = static_cast<Reader_ToolCommandData*>(data);
  if (!record || !record->app || !record->tool) return 0;
  // A command id reaches this without the button's enabled test (keyboard,
  // scripts, plug-ins): a document that may not be marked up stays so.
  if (!dmd::DocumentUsable(record->app)) return 0;
  record->app->SetCurrentTool(record->tool, 1, 0);
  return 1;
}

int Reader_CanUseDrawingTool(void* data) {
  auto* record = static_cast<Reader_ToolCommandData*>(data);
  if (!record || !record->tool) return 0;
  return dmd::DocumentUsable(record->app) ? 1 : 0;
}

int Reader_IsDrawingToolCurrent(void* data) {
  auto* record = static_cast<Reader_ToolCommandData*>(data);
  return record && record->tool && record->app && record->app->GetCurrentTool() == record->tool;
}

void Reader_RunInkMenuCommand(IReader_App* app, uint32_t command) {
  HWND frame = app ? app->GetFrameWindowHandle() : nullptr;
  FwWnd* parent = frame ? FwWnd::FromHandle(frame) : nullptr;
  if (command == dmd::kCommandTimeOut) {
    CReader_InkTimeOutDlg dialog(app, parent);
    dialog.DoModal();
  } else if (command == dmd::kCommandAllowCreate) {
    CReader_InkAllowCreateDlg dialog(app, parent);
    dialog.DoModal();
  }
}

int Reader_ShowInkMenu(void* data, int32_t left, int32_t /*top*/, int32_t /*right*/,
                       int32_t bottom) {
  auto* record = static_cast<Reader_ToolCommandData*>(data);
  IReader_App* app = record ? record->app : nullptr;
  if (!app) return 0;
  dmd::PackPtr pack(Reader_CreateDrawingPack());
  if (!pack) return 0;
  HMENU menu = pack->LoadMenu(dmd::kMenuInkMenu);
  if (!menu) return 0;
  app->TranslateMenu(pack.get(), menu, dmd::kMenuInkMenu);
  uint32_t command = 0;
  if (HMENU sub = GetSubMenu(menu, 0))
    command = app->TrackPopupMenu(sub, left, bottom, 1, app->GetFrameWindowHandle(), 0);
  DestroyMenu(menu);
  Reader_RunInkMenuCommand(app, command);
  return 1;
}

// ---- the toolbar handler ----

int32_t CReader_DrawingToolbarHandler::OnClick(int32_t button_id) {
  if (button_id == static_cast<int32_t>(dmd::kCommandTimeOut) ||
      button_id == static_cast<int32_t>(dmd::kCommandAllowCreate))
    Reader_RunInkMenuCommand(app_, static_cast<uint32_t>(button_id));
  return 1;
}

int32_t CReader_DrawingToolbarHandler::Update(FwCmdUI* state) {
  const bool usable = dmd::DocumentUsable(app_);
  if (state) state->Enable(usable ? TRUE : FALSE);
  return usable ? 1 : 0;
}

void CReader_DrawingToolbarHandler::OnUpdate(int32_t /*button_id*/, FwCmdUI* state) {
  Update(state);
}

void CReader_DrawingToolbarHandler::OnDropDown(int32_t /*button_id*/, int32_t /*same_id*/,
                                               int32_t left, int32_t top, int32_t right,
                                               int32_t bottom) {
  Reader_ToolCommandData record{app_, nullptr};
  Reader_ShowInkMenu(&record, left, top, right, bottom);
}

// ---- the listeners ----

void CReader_DrawingDocListener::OnDocumentClosed(IReader_Document* document) {
  if (CReader_PencilTool* pencil = module_ ? module_->GetPencilTool() : nullptr)
    pencil->ForgetDocument(document);
}

void CReader_DrawingDocListener::OnDocumentWillClose(IReader_Document* document) {
  if (!module_) return;
  // Before its views go: a shape or caption edit on it must not reach them later.
  if (CReader_LineAnnotHandler* line = module_->GetLineHandler()) line->ForgetDocument(document);
  if (CReader_LineTool* tool = module_->GetLineTool()) tool->ForgetDocument(document);
  if (CReader_LineTool* tool = module_->GetArrowTool()) tool->ForgetDocument(document);
  for (int32_t index : {0, 5, 6})
    if (auto* tool = dynamic_cast<CReader_VertexTool*>(module_->GetTool(index)))
      tool->ForgetDocument(document);
  for (int32_t index : {3, 4})
    if (auto* tool = dynamic_cast<CReader_BoxShapeTool*>(module_->GetTool(index)))
      tool->ForgetDocument(document);
  if (CReader_PencilTool* pencil = module_->GetPencilTool()) pencil->ForgetDocument(document);
  if (auto* eraser = dynamic_cast<CReader_EraserTool*>(module_->GetTool(8)))
    eraser->ForgetDocument(document);
}

void CReader_DrawingAppListener::OnUILanguageChanged() {
  if (module_) module_->RefreshTexts();
}

void CReader_DrawingDocListener::OnDocumentDeactivated(IReader_Document* /*document*/) {
  if (CReader_VertexTool* tool = module_ ? module_->GetCurrentVertexTool() : nullptr)
    tool->DropDrawing(0);
}

void CReader_DrawingAppListener::OnActivateApp(int32_t active) {
  if (CReader_VertexTool* tool = module_ ? module_->GetCurrentVertexTool() : nullptr)
    tool->OnAppActivate(active);
}

// ---- the module ----

CReader_Module* Reader_CreateDrawingModule(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_DrawingModule(instance, app);
}

CReader_DrawingModule* Reader_GetDrawingModule(IReader_App* app) {
  return Reader_FindModuleAs<CReader_DrawingModule>(app, kDrawingModuleName);
}

CReader_DrawingModule::CReader_DrawingModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {
  if (!app_) return;
  if (CKL_MemoryMgr* memory = app_->GetMemoryManager()) KL_SetDefaultMemoryMgr(memory);
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  // The shape, line, vertex and cloud tools join here, in this order,
  // when they exist: rectangle, oval, line, arrow, polygon, polyline.
  rectangle_tool_.reset(new (std::nothrow) CReader_RectangleTool(app_));
  if (rectangle_tool_) app_->RegisterTool(rectangle_tool_.get());
  rectangle_handler_ = new (std::nothrow) CReader_RectangleAnnotHandler(app_);
  if (rectangle_handler_ && manager) manager->RegisterHandler(rectangle_handler_);
  oval_tool_.reset(new (std::nothrow) CReader_EllipseTool(app_));
  if (oval_tool_) app_->RegisterTool(oval_tool_.get());
  oval_handler_ = new (std::nothrow) CReader_EllipseAnnotHandler(app_);
  if (oval_handler_ && manager) manager->RegisterHandler(oval_handler_);
  line_handler_.reset(new (std::nothrow) CReader_LineAnnotHandler(app_));
  if (line_handler_ && manager) manager->RegisterHandler(line_handler_.get());
  line_tool_.reset(new (std::nothrow) CReader_LineTool(app_));
  if (line_tool_) app_->RegisterTool(line_tool_.get());
  arrow_tool_.reset(new (std::nothrow) CReader_ArrowTool(app_));
  if (arrow_tool_) app_->RegisterTool(arrow_tool_.get());
  polygon_handler_.reset(new (std::nothrow) CReader_PolygonAnnotHandler(app_));
  if (polygon_handler_ && manager) manager->RegisterHandler(polygon_handler_.get());
  polygon_tool_.reset(new (std::nothrow) CReader_PolygonTool(app_));
  if (polygon_tool_) app_->RegisterTool(polygon_tool_.get());
  polyline_handler_.reset(new (std::nothrow) CReader_PolyLineAnnotHandler(app_));
  if (polyline_handler_ && manager) manager->RegisterHandler(polyline_handler_.get());
  polyline_tool_.reset(new (std::nothrow) CReader_PolyLineTool(app_));
  if (polyline_tool_) app_->RegisterTool(polyline_tool_.get());
  ink_handler_.reset(new (std::nothrow) CReader_InkAnnotHandler(app_));
  if (ink_handler_ && manager) manager->RegisterHandler(ink_handler_.get());
  pencil_tool_.reset(new (std::nothrow) CReader_PencilTool(app_));
  if (pencil_tool_) app_->RegisterTool(pencil_tool_.get());
  eraser_tool_.reset(new (std::nothrow) CReader_EraserTool(app_));
  if (eraser_tool_) app_->RegisterTool(eraser_tool_.get());
  cloud_tool_.reset(new (std::nothrow) CReader_CloudTool(app_));
  if (cloud_tool_) app_->RegisterTool(cloud_tool_.get());
  toolbar_handler_.reset(new (std::nothrow) CReader_DrawingToolbarHandler(app_));
  doc_listener_.reset(new (std::nothrow) CReader_DrawingDocListener(this));
  if (doc_listener_) app_->RegisterDocEventHandler(doc_listener_.get());
  if (line_handler_) {
    app_->RegisterSelectionHandler(line_handler_->GetSelectionFacet());
    app_->RegisterCaptureHandler(line_handler_->GetCaptureFacet());
  }
  app_listener_.reset(new (std::nothrow) CReader_DrawingAppListener(this));
  if (app_listener_) app_->RegisterAppEventHandler(app_listener_.get());
  dmd::PackPtr pack(Reader_CreateDrawingPack());
  if (!pack) return;
  BuildToolbar(pack.get());
  BuildMenu(pack.get());
}

CReader_DrawingModule::~CReader_DrawingModule() {
  // The application keeps plain pointers to the line handler's listeners,
  // which go with the handler.
  if (app_ && line_handler_) {
    app_->UnregisterSelectionHandler(line_handler_->GetSelectionFacet());
    app_->UnregisterCaptureHandler(line_handler_->GetCaptureFacet());
  }
  // The toolbar belongs to the UI manager and may outlive the handler.
  if (app_ && toolbar_handler_) {
    if (CReader_UIManager* ui = app_->GetUIManager())
      if (CReader_Toolbar* bar = ui->FindToolbar(CKL_ByteString(kDrawingToolbarName), nullptr);
          bar && bar->GetHandler() == toolbar_handler_.get())
        bar->SetHandler(nullptr);
  }
  // The handler interface has no virtual destructor: each goes as what it is.
  delete static_cast<CReader_RectangleAnnotHandler*>(rectangle_handler_);
  delete static_cast<CReader_EllipseAnnotHandler*>(oval_handler_);
}

CReader_Tool* CReader_DrawingModule::GetTool(int32_t index) const {
  switch (index) {
    case 0:
      return cloud_tool_.get();
    case 1:
      return arrow_tool_.get();
    case 2:
      return line_tool_.get();
    case 3:
      return rectangle_tool_.get();
    case 4:
      return oval_tool_.get();
    case 5:
      return polygon_tool_.get();
    case 6:
      return polyline_tool_.get();
    case 7:
      return pencil_tool_.get();
    case 8:
      return eraser_tool_.get();
    default:
      return nullptr;
  }
}

CReader_VertexTool* CReader_DrawingModule::GetCurrentVertexTool() const {
  CReader_Tool* current = app_ ? app_->GetCurrentTool() : nullptr;
  if (!current) return nullptr;
  for (CReader_VertexTool* tool : {static_cast<CReader_VertexTool*>(polygon_tool_.get()),
                                   static_cast<CReader_VertexTool*>(polyline_tool_.get()),
                                   static_cast<CReader_VertexTool*>(cloud_tool_.get())})
    if (tool && current == tool) return tool;
  return nullptr;
}

void CReader_DrawingModule::BuildToolbar(CReader_ResourcePack* pack) {
  CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_);
  CReader_Toolbar* bar =
      comments ? comments->GetToolbar(CKL_ByteString(kDrawingToolbarName)) : nullptr;
  if (!bar) return;
  bar->SetHandler(toolbar_handler_.get());
  if (toolbar_handler_) toolbar_handler_->OnAttach(bar);
  if (bar->GetButtonCount() > 0) {
    CReader_ToolButtonDesc separator;
    separator.name = "Drawing Separator";
    separator.separator = 1;
    bar->AddButton(&separator, -1);
  }
  HWND frame = app_->GetFrameWindowHandle();
  bar->LoadFromPackage(pack, frame ? FwWnd::FromHandle(frame) : nullptr, dmd::kToolbarTemplate);
  bar->SetTitle(app_->LoadStringFrom(pack, dmd::kStringTitle));
  const bool tabbed = app_->IsTabbedToolbarMode() != 0;
  for (int32_t i = 0; i < kDrawingToolCount; ++i) {
    const dmd::ToolEntry& entry = dmd::kTools[i];
    std::unique_ptr<CKL_DIBSource> small = Reader_LoadPngPackageWhenUsed(pack, entry.small_image);
    std::unique_ptr<CKL_DIBSource> normal =
        Reader_LoadPngPackageWhenUsed(pack, tabbed ? entry.tabbed_image : entry.classic_image);
    CReader_ToolButton* button = dmd::FindToolButton(bar, i);
    if (!button) {
      // A toolbar that already had a window takes the buttons one by one.
      CReader_ToolButtonDesc desc;
      desc.name = entry.button_name;
      desc.normal_icon = normal.get();
      desc.small_icon = small.get();
      desc.large_icon = normal.get();
      button = bar->AddButton(&desc, -1);
    } else if (normal) {
      button->SetIcons(normal.get(), small.get());
    }
    if (!button) continue;
    button->SetTooltip(app_->LoadStringFrom(pack, entry.tooltip));
    button->SetLabel(app_->LoadStringFrom(pack, entry.caption));
    button->SetName(entry.button_name);
    // A button this module set up before keeps its record: the toolbar
    // does not free the data it replaces.
    if (auto* record = static_cast<Reader_ToolCommandData*>(button->GetClientData()))
      *record = Reader_ToolCommandData{app_, GetTool(i)};
    else
      button->SetClientData(dmd::NewCommandData(app_, GetTool(i)), Reader_FreeToolCommandData);
    button->SetExecuteProc(Reader_SelectDrawingTool);
    button->SetComputeEnabledProc(Reader_CanUseDrawingTool);
    button->SetComputeMarkedProc(Reader_IsDrawingToolCurrent);
    if (i == dmd::kPencilIndex) {
      button->MakeMenuButton(dmd::kSplitArrow);
      button->SetDropDownProc(Reader_ShowInkMenu);
    }
  }
  bar->AdjustStyle();
  if (KitToolbar* window = bar->GetBarWnd(); window && window->m_hWnd) {
    window->EnableDocking(dmd::kCbrsAlignTop);
    window->AdjustLayout();
  }
  if (CReader_UIManager* ui = app_->GetUIManager()) ui->DockToolbar(bar);
  // Docked but hidden until asked for, as the other comment bars: the
  // tools are at hand in the "Drawing Markup" menu meanwhile.
  bar->Show(0, 0);
}

void CReader_DrawingModule::BuildMenu(CReader_ResourcePack* pack) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_Menu* comments = dmd::CommentsSubMenu(app_);
  if (!ui || !comments || comments->FindItemByName(kDrawingMenuName)) return;
  std::vector<std::unique_ptr<CKL_DIBSource>> icons;
  for (const dmd::ToolEntry& entry : dmd::kTools)
    icons.emplace_back(Reader_LoadPngPackageWhenUsed(pack, entry.small_image));
  CReader_Menu* sub_menu = ui->NewMenu();
  if (!sub_menu) return;
  CReader_CommandDesc desc;
  desc.name = kDrawingMenuName;
  desc.caption = app_->LoadStringFrom(pack, dmd::kStringTitle);
  CReader_MenuItem* item = ui->NewMenuItem(desc, sub_menu, 1);
  if (!item) {
    ui->DeleteMenu(sub_menu);
    return;
  }
  CReader_CommandDesc separator;
  separator.separator = 1;
  if (CReader_MenuItem* line = ui->NewMenuItem(separator, nullptr, 1);
      line && !comments->AddItem(line, 0, 1))
    delete line;
  for (int32_t i = 0; i < kDrawingToolCount; ++i) {
    const dmd::ToolEntry& entry = dmd::kTools[i];
    CReader_CommandDesc tool_desc;
    tool_desc.name = entry.menu_name;
    tool_desc.caption = app_->LoadStringFrom(pack, entry.menu_text);
    tool_desc.tooltip = app_->LoadStringFrom(pack, entry.tooltip);
    tool_desc.bitmap = icons[i].get();
    CReader_MenuItem* tool_item = ui->NewMenuItem(tool_desc, nullptr, 1);
    if (!tool_item) continue;
    tool_item->SetClientData(dmd::NewCommandData(app_, GetTool(i)), Reader_FreeToolCommandData);
    tool_item->SetExecuteProc(Reader_SelectDrawingTool);
    tool_item->SetComputeEnabledProc(Reader_CanUseDrawingTool);
    tool_item->SetTooltip(tool_desc.tooltip);
    if (!sub_menu->AddItem(tool_item, -1, 1)) delete tool_item;
  }
  if (!comments->AddItem(item, 1, 1)) delete item;
}

void CReader_DrawingModule::RefreshTexts() {
  if (!app_) return;
  dmd::PackPtr pack(Reader_CreateDrawingPack());
  if (!pack) return;
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_)) {
    if (CReader_Toolbar* bar = comments->GetToolbar(CKL_ByteString(kDrawingToolbarName))) {
      bar->SetTitle(app_->LoadStringFrom(pack.get(), dmd::kStringTitle));
      bar->SetDisplayTitle(app_->LoadStringFrom(pack.get(), dmd::kStringCaption));
      for (int32_t i = 0; i < kDrawingToolCount; ++i) {
        CReader_ToolButton* button = dmd::FindToolButton(bar, i);
        if (!button) continue;
        button->SetLabel(app_->LoadStringFrom(pack.get(), dmd::kTools[i].caption));
        button->SetTooltip(app_->LoadStringFrom(pack.get(), dmd::kTools[i].tooltip));
      }
    }
  }
  CReader_Menu* comments_menu = dmd::CommentsSubMenu(app_);
  CReader_MenuItem* item =
      comments_menu ? comments_menu->FindItemByName(kDrawingMenuName) : nullptr;
  if (!item) return;
  item->SetTitle(app_->LoadStringFrom(pack.get(), dmd::kStringTitle));
  CReader_Menu* sub_menu = item->GetSubMenu();
  for (int32_t i = 0; sub_menu && i < kDrawingToolCount; ++i) {
    CReader_MenuItem* entry = sub_menu->GetItem(i);
    if (!entry) continue;
    entry->SetTitle(app_->LoadStringFrom(pack.get(), dmd::kTools[i].caption));
    entry->SetTooltip(app_->LoadStringFrom(pack.get(), dmd::kTools[i].tooltip));
  }
}
