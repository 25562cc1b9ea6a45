#include "markup/comments/services/reader_commentservices.h"

#include <memory>

#include "annot/modules/creader_propertybox.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/comments/hook/creader_commenthook.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/visibility/creader_commentvisibilitymgr.h"
#include "markupannot_ids.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "widgets/cpwl_noteitem.h"

namespace commentservices_detail {

struct TypeName {
  const char* subtype;
  uint32_t id;
};
constexpr TypeName kTypeNames[] = {
    {"Text", 22705},      {"FreeText", 22701},       {"Line", 22706},      {"Square", 22698},
    {"Circle", 22699},    {"Polygon", 22700},        {"PolyLine", 22697},  {"Highlight", 22693},
    {"Underline", 22692}, {"Squiggly", 22694},       {"StrikeOut", 22695}, {"Caret", 22696},
    {"Ink", 22702},       {"FileAttachment", 22703}, {"Stamp", 22708},
};

struct ToolbarCaptions {
  const char* name;
  uint32_t title;
  uint32_t menu_text;
};
constexpr ToolbarCaptions kToolbarCaptions[] = {
    {"Comments", 22604, 22723},
    {"Drawing", 22712, 22712},
};

struct CommentServicesPackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};

CReader_MarkupAnnotModule* Module(IReader_App* app) {
  return Reader_FindModuleAs<CReader_MarkupAnnotModule>(app, kMarkupAnnotModuleName);
}

CKL_WideString Caption(IReader_App* app, const CKL_ByteString& name, bool menu_text) {
  for (const ToolbarCaptions& row : kToolbarCaptions)
    if (name == row.name)
      return Reader_LoadCommentString(app, menu_text ? row.menu_text : row.title);
  return {};
}

void SetCaptions(IReader_App* app, CReader_Toolbar* toolbar, const CKL_ByteString& name) {
  toolbar->SetTitle(Caption(app, name, false));
  toolbar->SetDisplayTitle(Caption(app, name, true));
}

bool InCurrentDocument(IReader_App* app, CReader_Annot* annot) {
  CReader_Page* page = annot->GetOwnerPage();
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  return document && document == app->GetActiveDocument();
}

}  // namespace commentservices_detail

using namespace commentservices_detail;

CKL_WideString Reader_LoadCommentString(IReader_App* app, uint32_t id) {
  if (!app) return {};
  CReader_CompiledResData data(markupannot_pack());
  std::unique_ptr<CReader_ResourcePack, CommentServicesPackRelease> pack(
      CReader_ResourcePack::Create(&data));
  return pack ? app->LoadStringFrom(pack.get(), id) : CKL_WideString();
}

CKL_WideString Reader_GetAnnotTypeName(IReader_App* app, const CPDF_Dictionary* annot_dict) {
  if (!annot_dict) return {};
  const CKL_ByteString subtype = annot_dict->GetString("Subtype");
  for (const TypeName& row : kTypeNames)
    if (subtype == row.subtype) return Reader_LoadCommentString(app, row.id);
  return CKL_WideString::FromLocal(subtype);
}

void Reader_PopupRectToWindow(CReader_PageView* page_view, float left, float right, float bottom,
                              float top, KL_RECT* out, float scale) {
  if (!out) return;
  *out = KL_RECT{};
  if (!page_view) return;
  int32_t dpi_x = 96;
  int32_t dpi_y = 96;
  Reader_GetScreenDpi(&dpi_x, &dpi_y);
  int32_t x = 0;
  int32_t y = 0;
  page_view->PageToDevice(left, top, &x, &y);
  out->left = x;
  out->top = y;
  out->right = x + static_cast<int32_t>((right - left) * static_cast<float>(dpi_x) * scale);
  out->bottom = y + static_cast<int32_t>((top - bottom) * static_cast<float>(dpi_y) * scale);
}

void Reader_WindowRectToPopup(CReader_PageView* page_view, int32_t left, int32_t top, int32_t right,
                              int32_t bottom, CKL_FloatRect* out, float scale) {
  if (!out) return;
  *out = CKL_FloatRect();
  if (!page_view || scale == 0) return;
  int32_t dpi_x = 96;
  int32_t dpi_y = 96;
  Reader_GetScreenDpi(&dpi_x, &dpi_y);
  float x = 0;
  float y = 0;
  page_view->DeviceToPage(left, top, &x, &y);
  out->left = x;
  out->top = y;
  out->right = x + static_cast<float>(right - left) / static_cast<float>(dpi_x) / scale;
  out->bottom = y - static_cast<float>(bottom - top) / static_cast<float>(dpi_y) / scale;
}

CReader_Toolbar* Reader_GetCommentToolbar(IReader_App* app, const CKL_ByteString& name) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return nullptr;
  if (CReader_Toolbar* toolbar = ui->FindToolbar(name, nullptr)) return toolbar;
  // Made in the main frame when there is one; a headless application
  // without a frame still gets the toolbar object.
  HWND frame = app->GetFrameWindowHandle();
  CReader_Toolbar* toolbar = frame ? ui->FindToolbar(name, FwWnd::FromHandlePermanent(frame))
                                   : ui->CreateToolbar(name, CKL_WideString(u" "), nullptr, 1);
  if (toolbar) SetCaptions(app, toolbar, name);
  return toolbar;
}

CReader_Toolbar* Reader_CreateCommentToolbar(IReader_App* app, const CKL_ByteString& name,
                                             int32_t /*value*/) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return nullptr;
  CReader_Toolbar* toolbar = ui->CreateToolbar(name, Caption(app, name, false), nullptr, 1);
  if (toolbar) SetCaptions(app, toolbar, name);
  return toolbar;
}

void Reader_SetHoverAnnot(IReader_App* app, CReader_MarkupAnnot* annot) {
  if (CReader_MarkupAnnotModule* module = Module(app)) module->SetHoverAnnot(annot);
}

int32_t Reader_ShowHoverTooltip(IReader_App* app) {
  CReader_MarkupAnnotModule* module = Module(app);
  CReader_MarkupAnnot* annot = module ? module->GetHoveredAnnot() : nullptr;
  if (!annot) return 1;
  if (!module->GetHoverTooltipsEnabled()) return 0;
  if (CReader_MarkupPopup* popup = annot->GetPopup(false); popup && popup->GetOpen()) return 1;
  const DWORD position = ::GetMessagePos();
  POINT point{static_cast<int16_t>(position & 0xFFFF),
              static_cast<int16_t>((position >> 16) & 0xFFFF)};
  HWND window = ::WindowFromPoint(point);
  if (window) ::ScreenToClient(window, &point);
  annot->ShowTooltip(window, point);
  return 1;
}

void Reader_HideHoverTooltip(IReader_App* app) {
  CReader_MarkupAnnotModule* module = Module(app);
  CReader_MarkupAnnot* annot = module ? module->GetHoveredAnnot() : nullptr;
  if (annot && InCurrentDocument(app, annot)) annot->HideTooltip();
}

void Reader_RegisterShownComment(IReader_App* app, CReader_Annot* annot) {
  CReader_MarkupAnnotModule* module = annot ? Module(app) : nullptr;
  if (module && module->GetVisibilityMgr()) module->GetVisibilityMgr()->ExemptFromHideAll(annot);
}

int32_t Reader_IsCommentShown(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_MarkupAnnotModule* module = document ? Module(document->GetApp()) : nullptr;
  return module && module->GetHook() ? module->GetHook()->IsActive(annot) : 0;
}

void Reader_RefreshPropertyBox(IReader_App* app) {
  CReader_PropertyBox* box = Reader_GetPropertyBox(app);
  if (box && box->IsVisible()) box->Update(box->GetCurrentKind());
}

bool Reader_NotInMagnifyTool(IReader_App* app) {
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (!tool) return true;
  const CKL_ByteString name = tool->GetName();
  return name != "Magnifier Tool" && name != "Loupe Tool";
}

CPWL_NoteItemAccess* Reader_FindNoteItem(CPWL_NoteItemAccess* item, void* value) {
  if (!item || !value) return nullptr;
  if (item->GetPrivateData() == value) return item;
  for (KL_INT32 i = 0; i < item->CountSubItems(); ++i)
    if (CPWL_NoteItemAccess* found = Reader_FindNoteItem(item->GetSubItems(i), value)) return found;
  return nullptr;
}
