#include "app/objects/tools/creader_builtintools.h"

#include <cstring>

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/tools/reader_toolcursors.h"
#include "app/objects/tools/reader_weblink.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace builtintools_detail {

// The program's cursor resources.
constexpr int kHandCursor = 132;
constexpr int kPointingHandCursor = 137;

void ShowProgramCursor(int id) { Reader_ShowToolCursor(id); }

}  // namespace builtintools_detail

// An annotation object's second 32-bit field is the upper half of its
// virtual table pointer on 64-bit Linux; user-space addresses never put
// 0xFFFF there, so only a web-link record carries the marker.
bool Reader_IsWebLinkObject(const void* object) {
  if (!object) return false;
  uint32_t field = 0;
  std::memcpy(&field, static_cast<const uint8_t*>(object) + sizeof(uint32_t), sizeof(field));
  return field == kReaderWebLinkMarker;
}

CReader_HandTool::CReader_HandTool() : listener_(this) {}

CKL_ByteString CReader_HandTool::GetName() { return "Hand"; }

void CReader_HandTool::Activate(intptr_t) {
  builtintools_detail::ShowProgramCursor(builtintools_detail::kHandCursor);
}

CReader_SelectionHandler* CReader_HandTool::GetSelectionHandler() {
  return app_ ? app_->FindSelectionHandler("Text") : nullptr;
}

CReader_InputHandler* CReader_HandTool::GetInputHandler() {
  return app_ ? app_->FindInputHandler("Annotation&TextLink") : nullptr;
}

CKL_ByteString CReader_TextLinkHandler::GetName() { return "TextLink"; }

void* CReader_TextLinkHandler::HitTest(CReader_PageView* pv, int32_t x, int32_t y) {
  IReader_PageWindow* window = pv ? pv->GetPageWindow() : nullptr;
  return window ? window->FindWebLinkAt(x, y) : nullptr;
}

int32_t CReader_TextLinkHandler::OnLButtonUp(CReader_PageView* pv, void* object, uint32_t,
                                             const POINT*) {
  IReader_PageWindow* window = pv ? pv->GetPageWindow() : nullptr;
  return window && object ? window->OpenWebLink(object) : 0;
}

int32_t CReader_TextLinkHandler::OnLButtonDown(CReader_PageView*, void* object, uint32_t,
                                               const POINT*) {
  if (!object) return 0;
  builtintools_detail::ShowProgramCursor(builtintools_detail::kPointingHandCursor);
  return 1;
}

int32_t CReader_TextLinkHandler::OnMouseMove(CReader_PageView*, void* object, uint32_t,
                                             const POINT*) {
  if (!object) return 0;
  builtintools_detail::ShowProgramCursor(builtintools_detail::kPointingHandCursor);
  return 1;
}

CKL_ByteString CReader_AnnotTextLinkHandler::GetName() { return "Annotation&TextLink"; }

CReader_InputHandler* CReader_AnnotTextLinkHandler::Target(const void* object) {
  return app_->FindInputHandler(Reader_IsWebLinkObject(object) ? "TextLink" : "Annotation");
}

void* CReader_AnnotTextLinkHandler::HitTest(CReader_PageView* pv, int32_t x, int32_t y) {
  if (CReader_InputHandler* annot = app_->FindInputHandler("Annotation")) {
    if (void* found = annot->HitTest(pv, x, y)) return found;
  }
  CReader_InputHandler* link = app_->FindInputHandler("TextLink");
  return link ? link->HitTest(pv, x, y) : nullptr;
}

int32_t CReader_AnnotTextLinkHandler::OnLButtonDown(CReader_PageView* pv, void* object,
                                                    uint32_t flags, const POINT* point) {
  return Forward(&CReader_InputHandler::OnLButtonDown, pv, object, flags, point);
}

int32_t CReader_AnnotTextLinkHandler::OnLButtonUp(CReader_PageView* pv, void* object,
                                                  uint32_t flags, const POINT* point) {
  return Forward(&CReader_InputHandler::OnLButtonUp, pv, object, flags, point);
}

int32_t CReader_AnnotTextLinkHandler::OnLButtonDblClk(CReader_PageView* pv, void* object,
                                                      uint32_t flags, const POINT* point) {
  return Forward(&CReader_InputHandler::OnLButtonDblClk, pv, object, flags, point);
}

int32_t CReader_AnnotTextLinkHandler::OnMouseMove(CReader_PageView* pv, void* object,
                                                  uint32_t flags, const POINT* point) {
  return Forward(&CReader_InputHandler::OnMouseMove, pv, object, flags, point);
}

int32_t CReader_AnnotTextLinkHandler::OnRButtonDown(CReader_PageView* pv, void* object,
                                                    uint32_t flags, const POINT* point) {
  return Forward(&CReader_InputHandler::OnRButtonDown, pv, object, flags, point);
}

int32_t CReader_AnnotTextLinkHandler::OnRButtonUp(CReader_PageView* pv, void* object,
                                                  uint32_t flags, const POINT* point) {
  return Forward(&CReader_InputHandler::OnRButtonUp, pv, object, flags, point);
}

int32_t CReader_AnnotTextLinkHandler::OnRButtonDblClk(CReader_PageView* pv, void* object,
                                                      uint32_t flags, const POINT* point) {
  return Forward(&CReader_InputHandler::OnRButtonDblClk, pv, object, flags, point);
}

int32_t CReader_AnnotTextLinkHandler::OnMouseWheel(CReader_PageView* pv, void* object,
                                                   uint32_t flags, int32_t delta,
                                                   const POINT* point) {
  return Forward(&CReader_InputHandler::OnMouseWheel, pv, object, flags, delta, point);
}

void CReader_AnnotTextLinkHandler::OnMouseEnter(CReader_PageView* pv, void* object) {
  if (CReader_InputHandler* target = Target(object)) target->OnMouseEnter(pv, object);
}

void CReader_AnnotTextLinkHandler::OnMouseLeave(CReader_PageView* pv, void* object) {
  if (CReader_InputHandler* target = Target(object)) target->OnMouseLeave(pv, object);
}
