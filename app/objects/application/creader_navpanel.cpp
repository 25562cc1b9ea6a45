#include "app/objects/application/creader_navpanel.h"

#include <algorithm>

void CReader_NavPanel::DeferPanelView(CPDF_Document* document, HWND page_window,
                                      CReader_NavViewMaker* maker) {
  if (!maker || IsViewDeferred(document, page_window)) return;
  deferred_views_.push_back({document, page_window, maker});
}

bool CReader_NavPanel::IsViewDeferred(CPDF_Document* document, HWND page_window) const {
  return std::any_of(deferred_views_.begin(), deferred_views_.end(), [&](const DeferredView& d) {
    return d.document == document && d.page_window == page_window;
  });
}

bool CReader_NavPanel::HasDeferredViewOf(CPDF_Document* document) const {
  return std::any_of(deferred_views_.begin(), deferred_views_.end(),
                     [&](const DeferredView& d) { return d.document == document; });
}

void CReader_NavPanel::DropDeferredView(CPDF_Document* document, HWND page_window) {
  std::erase_if(deferred_views_, [&](const DeferredView& d) {
    return d.document == document && d.page_window == page_window;
  });
}

void CReader_NavPanel::DropDeferredViewsOf(CReader_NavViewMaker* maker) {
  std::erase_if(deferred_views_, [&](const DeferredView& d) { return d.maker == maker; });
}

void CReader_NavPanel::MakeDeferred(CPDF_Document* document, HWND page_window, bool one_page) {
  // Each promise leaves the list before its maker runs: making a view calls
  // back into the panel (its activation looks the view up), and a maker may
  // add or drop promises.
  for (;;) {
    auto it =
        std::find_if(deferred_views_.begin(), deferred_views_.end(), [&](const DeferredView& d) {
          return (!document || d.document == document) &&
                 (!one_page || d.page_window == page_window);
        });
    if (it == deferred_views_.end()) return;
    const DeferredView promise = *it;
    deferred_views_.erase(it);
    promise.maker->MakePanelView(this, promise.document, promise.page_window);
  }
}
