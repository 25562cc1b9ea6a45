#include "bench/uiprobe_popups.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "annot/modules/reader_modulelookup.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/creader_markupannot.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/popup/creader_popupconnectorwnd.h"
#include "markup/comments/popup/creader_popupwnd.h"
#include "markup/comments/popup/creader_popupwndcontroller.h"
#include "markup/comments/popup/creader_popupwndlist.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfview.h"
#include "shell/view/cpdf_tvpreview.h"
#include "widgets/cpwl_note.h"

namespace uiprobe_popups {

constexpr int kUsage = 2, kMissing = 4;

POINT WindowToMain(HWND window, HWND main, POINT point) {
  ClientToScreen(window, &point);
  RECT frame{};
  GetWindowRect(main, &frame);
  return POINT{point.x - frame.left, point.y - frame.top};
}

// A rectangle of the note's space in main-window points.
void PrintWidgetRect(const char* label, HWND window, HWND main, int32_t height,
                     const CKL_FloatRect& rect) {
  const POINT a = WindowToMain(
      window, main, POINT{static_cast<LONG>(rect.left), static_cast<LONG>(height - rect.top)});
  const POINT b = WindowToMain(
      window, main, POINT{static_cast<LONG>(rect.right), static_cast<LONG>(height - rect.bottom)});
  std::printf("  %s: %ld %ld %ld %ld\n", label, static_cast<long>(a.x), static_cast<long>(a.y),
              static_cast<long>(b.x), static_cast<long>(b.y));
}

// The header of a reply item in the note's space: its width, from its top
// down to the top of its text. A widget's window rectangle is in its own
// space, which its own chain of matrices maps to the note's.
CKL_FloatRect ReplyHeader(CPWL_NoteItem* item) {
  CKL_FloatRect box = item->GetWindowRect();
  item->GetChildToRootMatrix().TransformRect(box.left, box.right, box.top, box.bottom);
  KL_FLOAT bottom = box.bottom;
  if (const CPWL_Note_Contents* contents = item->GetContentsWindow()) {
    KL_FLOAT x = 0;
    bottom = contents->GetWindowRect().top;
    contents->GetChildToRootMatrix().TransformPoint(x, bottom);
  }
  return CKL_FloatRect(box.left, box.right, std::min(bottom, box.top), box.top);
}

void PrintReplies(CPWL_NoteItemAccess* item, HWND window, HWND main, int32_t height,
                  CPWL_Note* note, int depth) {
  if (!item || depth > 32) return;
  for (KL_INT32 i = 0; i < item->CountSubItems(); ++i) {
    CPWL_NoteItemAccess* reply = item->GetSubItems(i);
    if (CPWL_NoteItem* widget = note->FindItem(reply))
      PrintWidgetRect("item", window, main, height, ReplyHeader(widget));
    PrintReplies(reply, window, main, height, note, depth + 1);
  }
}

}  // namespace uiprobe_popups

bool UiProbe_IsPopupsCommand(const std::string& word) { return word == "popups"; }

bool UiProbe_PopupsCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                           HWND main, int* rc) {
  using namespace uiprobe_popups;
  if (!UiProbe_IsPopupsCommand(cmd)) return false;
  if (i >= words.size()) return *rc = kUsage, true;
  char* end = nullptr;
  const long page = std::strtol(words[i].c_str(), &end, 10);
  if (words[i].empty() || *end) return *rc = kUsage, true;
  ++i;
  CPDFView* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  CPDF_TVPreview* window = view ? view->GetPageWindow() : nullptr;
  if (!view || !window || page < 1 || page > view->GetPageCount()) {
    std::fprintf(stderr, "uiprobe: popups needs an open document and page %ld\n", page);
    return *rc = kMissing, true;
  }
  CReader_PageView* page_view = window->GetPageView(static_cast<int32_t>(page - 1));
  auto* module =
      Reader_FindModuleAs<CReader_MarkupAnnotModule>(Reader_GetApp(), kMarkupAnnotModuleName);
  CReader_PopupWndList* list = module ? module->GetPopupWndList() : nullptr;
  if (!page_view || !list) return true;
  for (int32_t n = 0; n < list->CountControllers(); ++n) {
    CReader_PopupWndControllerImp* controller = list->GetController(n);
    CReader_PopupWnd* popup = controller ? controller->GetWindowObject() : nullptr;
    if (!popup || controller->GetPageView() != page_view || !popup->m_hWnd) continue;
    CPWL_Note* note = popup->GetNote();
    auto* annot =
        note ? static_cast<CReader_MarkupAnnot*>(note->GetAccess()->GetPrivateData()) : nullptr;
    CPDF_Dictionary* dict = annot ? annot->GetAnnotDict() : nullptr;
    const CKL_ByteString name = dict ? dict->GetString("NM") : CKL_ByteString();
    RECT client{};
    GetClientRect(popup->m_hWnd, &client);
    const POINT a = WindowToMain(popup->m_hWnd, main, POINT{0, 0});
    const POINT b = WindowToMain(popup->m_hWnd, main, POINT{client.right, client.bottom});
    CReader_PopupConnectorWnd* connector = popup->GetConnector();
    std::printf("popup %s: %ld %ld %ld %ld %ldx%ld %s %s transparency %d connector %d\n",
                name.IsEmpty() ? "?" : static_cast<const char*>(name), static_cast<long>(a.x),
                static_cast<long>(a.y), static_cast<long>(b.x), static_cast<long>(b.y),
                static_cast<long>(client.right), static_cast<long>(client.bottom),
                IsWindowVisible(popup->m_hWnd) ? "visible" : "hidden",
                popup->IsActive() ? "active" : "inactive", popup->GetTransparency(),
                connector && connector->IsVisible() ? 1 : 0);
    if (!note) continue;
    PrintWidgetRect("item", popup->m_hWnd, main, client.bottom, note->GetCaptionRect());
    PrintReplies(note->GetAccess(), popup->m_hWnd, main, client.bottom, note, 0);
  }
  return true;
}
