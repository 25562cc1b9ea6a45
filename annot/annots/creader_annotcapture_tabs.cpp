// Keyboard focus navigation: Tab and Shift+Tab walk the pages' tab orders,
// the arrows move among the peers of the focused annotation (radio buttons
// of one group).
#include <algorithm>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/annots/creader_annottaborder.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/win/win.h"
#include "xfa/model/cxfa_docview.h"

namespace annottabs {

bool IsArrow(uint32_t key) { return key >= VK_LEFT && key <= VK_DOWN; }

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// The peer query of `origin` about `other`: annotations of one page are
// asked with the other's index among the page's annotation objects;
// annotations of other pages are never peers.
int32_t PeerQuery(CReader_Annot* origin, CReader_Annot* other) {
  CReader_Page* page = origin->GetOwnerPage();
  if (!page || page != other->GetOwnerPage()) return 0;
  const std::vector<CReader_Annot*>& annots = page->GetAnnotObjects();
  const auto it = std::find(annots.begin(), annots.end(), other);
  if (it == annots.end()) return 0;
  return origin->Query(static_cast<int32_t>(it - annots.begin()));
}

// Loading the core page makes the page's annotation objects, once.
void EnsureAnnots(CReader_Page* page) { page->GetCorePage(); }

}  // namespace annottabs

int32_t CReader_AnnotCapture::OnKeyDown(CReader_DocView* view, uint32_t key, uint32_t /*flags*/) {
  if (left_down_ && key != VK_CONTROL) return 1;
  if (right_down_) return 1;
  if (annottabs::KeyDown(VK_CONTROL) || annottabs::KeyDown(VK_MENU)) return 0;
  const bool arrow = annottabs::IsArrow(key);
  if (key != VK_TAB && !arrow) return 0;
  CReader_Document* document = view ? view->GetDocument() : nullptr;
  if (!document) return 0;

  CReader_Annot* focus = document->GetFocusAnnot();
  CReader_Page* start = nullptr;
  if (focus) {
    if (CReader_AnnotHandler* handler = GetHandler(focus)) {
      // Arrows on a selectable annotation move the selection instead.
      if (arrow && handler->IsSelectable(focus->GetToolName())) return 0;
      if (!handler->CanHandle(focus)) return 0;
    }
    start = focus->GetOwnerPage();
  } else {
    CReader_PageView* current = view->GetCurrentPageView();
    start = current ? current->GetPage() : nullptr;
  }
  if (!start || (arrow && !focus)) return 0;
  const bool forward = arrow ? (key == VK_RIGHT || key == VK_DOWN) : !annottabs::KeyDown(VK_SHIFT);

  CReader_Annot* next = FindNextAnnot(start, focus, focus, forward, arrow);
  if (!next || (next == focus && arrow)) return 0;
  if (next == focus) {
    // Tab comes back to the only annotation it reaches: leaving it first
    // commits what was typed there, as Tab between two fields does, and
    // the focus then comes back as it would to any other.
    if (!document->KillFocusAnnot(0)) return 1;
  }
  CReader_Page* page = next->GetOwnerPage();
  CReader_PageView* page_view = view->GetPageView(page->GetIndex());
  if (!page_view) {
    // Its page is not laid out: go to the annotation's top left there.
    CPDF_Annotation* core = next->GetCoreAnnot();
    CKL_FloatRect rect = core ? core->GetRect() : CKL_FloatRect(0, 0, 0, 0);
    rect.Normalize();
    view->ShowPagePosition(page->GetIndex(), rect.left, rect.top);
    page_view = view->GetPageView(page->GetIndex());
  }
  if (page_view) next->ScrollIntoView(page_view);
  FocusAnnot(next);
  DeselectOthers(document, nullptr);
  SelectAnnot(document, next);
  return 1;
}

CReader_Annot* CReader_AnnotCapture::FindNextAnnot(CReader_Page* start, CReader_Annot* current,
                                                   CReader_Annot* origin, bool forward,
                                                   bool arrow) {
  CReader_Document* document = start ? start->GetDocument() : nullptr;
  if (!document) return nullptr;
  const int32_t count = document->GetPageCount();
  std::vector<bool> searched(static_cast<size_t>(std::max(count, 0)), false);
  int32_t start_searches = 0;
  CReader_Page* page = start;
  while (page) {
    const int32_t index = page->GetIndex();
    if (index < 0 || index >= count) return nullptr;
    if (page == start) {
      // The start page is searched once from the current annotation and
      // once more from its beginning.
      if (++start_searches > 2) return nullptr;
    } else if (searched[static_cast<size_t>(index)]) {
      return nullptr;
    }
    searched[static_cast<size_t>(index)] = true;

    if (page->IsDynamicXFA()) {
      // The form's own order answers there; arrows never move between XFA
      // widgets.
      if (arrow) return nullptr;
      auto* xfa_view = static_cast<CXFA_DocView*>(document->GetXFADocView());
      auto* widget = current ? static_cast<CXFA_Widget*>(current->GetFormObject()) : nullptr;
      CXFA_Widget* next =
          xfa_view ? xfa_view->GetNextWidget(index, widget, forward ? 1 : 0) : nullptr;
      if (CReader_Annot* found = next ? page->FindAnnotByFormObject(next) : nullptr) return found;
    } else {
      annottabs::EnsureAnnots(page);
      CReader_AnnotTabOrder order(page, CKL_ByteString(), CKL_ByteString());
      CReader_Annot* candidate = forward ? order.Next(current, 0) : order.Previous(current, 0);
      while (candidate) {
        const bool peer_ok = !origin || candidate == origin ||
                             (annottabs::PeerQuery(origin, candidate) ? arrow : !arrow);
        if (GetEventHandler(candidate) && peer_ok) return candidate;
        candidate = forward ? order.Next(candidate, 0) : order.Previous(candidate, 0);
      }
    }
    if (arrow) return nullptr;
    const int32_t next_index = forward ? (index + 1) % count : (index - 1 + count) % count;
    page = document->GetPage(next_index);
    current = nullptr;
  }
  return nullptr;
}
