// The router as the "Annotation" selection handler: Select All, Delete,
// Cut, Copy and Paste through the annotation clipboard, and the Align,
// Center, Distribute and Size commands of the context menu.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annotgroupprovider.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/annots/creader_annotserializer.h"
#include "annot/annots/creader_clipboard.h"
#include "annot/annots/reader_annotedit.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "base/ckl_xmlelement.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace annotcaptureedit {

using annotedit::Height;
using annotedit::RectOf;
using annotedit::Width;

using annotedit::SelectionOf;

CReader_Annot* HeadOf(CReader_AnnotCapture* router, CReader_Annot* annot) {
  CReader_AnnotGroupProvider* provider = router->GetGroupProvider();
  if (!provider || !provider->Contains(annot)) return annot;
  return provider->GetHead(annot);
}

// The selection with each grouped annotation replaced by its head, each
// once; `count` gets the number of annotations they stand for.
std::vector<CReader_Annot*> UniqueSet(CReader_AnnotCapture* router, IReader_Document* document,
                                      int32_t* count = nullptr) {
  std::vector<CReader_Annot*> unique;
  std::unordered_set<CReader_Annot*> seen;
  int32_t total = 0;
  CReader_AnnotGroupProvider* provider = router->GetGroupProvider();
  for (CReader_Annot* annot : SelectionOf(document)) {
    const bool grouped = provider && provider->Contains(annot);
    CReader_Annot* head = grouped ? provider->GetHead(annot) : annot;
    if (!head || !seen.insert(head).second) continue;
    unique.push_back(head);
    total += grouped ? provider->GetMemberCount(head) + 1 : 1;
  }
  if (count) *count = total;
  return unique;
}

// An annotation to delete, kept by its page and dictionary: deleting one
// annotation may take others with it (a comment's replies go with it, and
// their group members with them), releasing their objects, so each is
// found on its page again when its turn comes; one that went with an
// earlier one is gone and is not deleted twice.
struct Doomed {
  CReader_Annot* Find() const { return dict && page ? page->FindAnnotByDict(dict) : annot; }
  // Kept for an annotation without dictionary or page, which no other
  // deletion takes along.
  CReader_Annot* annot;
  CReader_Page* page;
  const CPDF_Dictionary* dict;
};

std::vector<Doomed> DoomedOf(const std::vector<CReader_Annot*>& annots) {
  std::vector<Doomed> doomed;
  doomed.reserve(annots.size());
  for (CReader_Annot* annot : annots) {
    CPDF_Annotation* core = annot->GetCoreAnnot();
    CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
    doomed.push_back({annot, annot->GetOwnerPage(), dict});
  }
  return doomed;
}

std::vector<CReader_Annot*> MembersOf(CReader_AnnotCapture* router, CReader_Annot* head) {
  std::vector<CReader_Annot*> members;
  CReader_AnnotGroupProvider* provider = router->GetGroupProvider();
  if (!provider || !provider->Contains(head)) return members;
  const int32_t count = provider->GetMemberCount(head);
  for (int32_t i = 0; i < count; ++i) {
    CReader_Annot* member = provider->GetMember(head, i);
    if (member && member != head) members.push_back(member);
  }
  return members;
}

// The union of a group's rectangles, or the annotation's own.
CKL_FloatRect GroupRect(CReader_AnnotCapture* router, CReader_Annot* annot) {
  CKL_FloatRect rect = RectOf(annot);
  for (CReader_Annot* member : MembersOf(router, annot)) rect.Union(RectOf(member));
  return rect;
}

// The annotation, and its group's members, moved by (dx, dy).
void MoveWithGroup(CReader_AnnotCapture* router, CReader_PageView* page_view, CReader_Annot* annot,
                   float dx, float dy, int32_t code) {
  if (CReader_AnnotHandler* handler = router->GetHandler(annot))
    handler->SetAnnotRect(page_view, annot, annotedit::Moved(RectOf(annot), dx, dy), code);
  for (CReader_Annot* member : MembersOf(router, annot)) {
    if (CReader_AnnotHandler* handler = router->GetHandler(member))
      handler->SetAnnotRect(page_view, member, annotedit::Moved(RectOf(member), dx, dy), code);
  }
}

// Every selected annotation has a handler that lets the document's user
// edit its kind.
bool AllEditable(CReader_AnnotCapture* router, IReader_Document* document) {
  const std::vector<CReader_Annot*> selected = SelectionOf(document);
  if (selected.empty()) return false;
  for (CReader_Annot* annot : selected) {
    CReader_AnnotHandler* handler = router->GetHandler(annot);
    if (!handler || !handler->CanEdit(document, annot->GetToolName())) return false;
  }
  return true;
}

bool AnyLocked(IReader_Document* document) {
  for (CReader_Annot* annot : SelectionOf(document))
    if (annotedit::IsLocked(annot)) return true;
  return false;
}

CReader_PageView* CurrentPageView(IReader_Document* document) {
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  return view ? view->GetCurrentPageView() : nullptr;
}

CKL_FloatRect Centered(const CKL_FloatRect& r, float cx, float cy, bool horizontal, bool vertical) {
  CKL_FloatRect out = r;
  if (horizontal) {
    out.left = cx - Width(r) / 2;
    out.right = out.left + Width(r);
  }
  if (vertical) {
    out.bottom = cy - Height(r) / 2;
    out.top = out.bottom + Height(r);
  }
  return out;
}

// Edges of a page rectangle.
enum Edge { kLeft, kRight, kBottom, kTop };

// The page edge that Align's codes 0-3 (left, right, top, bottom on
// screen) line up, by rotation 0, 90, 180 and 270.
constexpr Edge kAlignEdges[4][4] = {
    {kLeft, kBottom, kRight, kTop},
    {kRight, kTop, kLeft, kBottom},
    {kTop, kLeft, kBottom, kRight},
    {kBottom, kRight, kTop, kLeft},
};

// Each page edge as its member, the opposite member, the direction from
// the edge into the rectangle and whether the pair spans the width: a
// rectangle pinned to an edge takes that edge and keeps its size.
struct EdgeMembers {
  float CKL_FloatRect::*edge;
  float CKL_FloatRect::*opposite;
  float inward;
  bool horizontal;
};
constexpr EdgeMembers kEdgeMembers[] = {
    {&CKL_FloatRect::left, &CKL_FloatRect::right, 1.0f, true},    // kLeft
    {&CKL_FloatRect::right, &CKL_FloatRect::left, -1.0f, true},   // kRight
    {&CKL_FloatRect::bottom, &CKL_FloatRect::top, 1.0f, false},   // kBottom
    {&CKL_FloatRect::top, &CKL_FloatRect::bottom, -1.0f, false},  // kTop
};

CKL_FloatRect AlignedTo(const CKL_FloatRect& r, const CKL_FloatRect& a, int32_t code,
                        int32_t rotation) {
  const bool upright = rotation == 0 || rotation == 180;
  const float acx = (a.left + a.right) / 2;
  const float acy = (a.bottom + a.top) / 2;
  if (code == kAnnotRectAlignVertically) return Centered(r, acx, acy, upright, !upright);
  if (code == kAnnotRectAlignHorizontally) return Centered(r, acx, acy, !upright, upright);
  const float w = Width(r);
  const float h = Height(r);
  CKL_FloatRect out = r;
  const EdgeMembers& pin = kEdgeMembers[kAlignEdges[code][rotation / 90]];
  out.*pin.edge = a.*pin.edge;
  out.*pin.opposite = a.*pin.edge + pin.inward * (pin.horizontal ? w : h);
  return out;
}

// The edge Size moves from the edge across from it, the sign of the size
// and whether the size is the width, by rotation 0, 90, 180 and 270, for
// the height and for the width on screen.
struct SizedEdge {
  float CKL_FloatRect::*moved;
  float CKL_FloatRect::*kept;
  float sign;
  bool by_width;
};
constexpr SizedEdge kSizedEdges[2][4] = {
    {{&CKL_FloatRect::bottom, &CKL_FloatRect::top, -1.0f, false},
     {&CKL_FloatRect::right, &CKL_FloatRect::left, 1.0f, true},
     {&CKL_FloatRect::top, &CKL_FloatRect::bottom, 1.0f, false},
     {&CKL_FloatRect::left, &CKL_FloatRect::right, -1.0f, true}},
    {{&CKL_FloatRect::right, &CKL_FloatRect::left, 1.0f, true},
     {&CKL_FloatRect::top, &CKL_FloatRect::bottom, 1.0f, false},
     {&CKL_FloatRect::left, &CKL_FloatRect::right, -1.0f, true},
     {&CKL_FloatRect::bottom, &CKL_FloatRect::top, -1.0f, false}},
};

// The new height and width of Size, each keeping the edge shown at the
// top (height) or at the left (width) of the screen; any rotation other
// than 0, 90 and 180 is taken as 270.
CKL_FloatRect Resized(const CKL_FloatRect& r, float width, float height, bool set_height,
                      bool set_width, int32_t rotation) {
  const int turn = rotation == 0 ? 0 : rotation == 90 ? 1 : rotation == 180 ? 2 : 3;
  CKL_FloatRect out = r;
  const bool sets[2] = {set_height, set_width};
  for (int which = 0; which < 2; ++which) {
    if (!sets[which]) continue;
    const SizedEdge& edge = kSizedEdges[which][turn];
    out.*edge.moved = out.*edge.kept + edge.sign * (edge.by_width ? width : height);
  }
  return out;
}

}  // namespace annotcaptureedit

using namespace annotcaptureedit;

// Select All and the selection's own state.

int32_t CReader_AnnotCapture::CanSelectAll(IReader_Document* document, void* /*data*/) {
  CReader_PageView* page_view = CurrentPageView(document);
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (!page) return 0;
  for (CReader_Annot* annot : page->GetAnnotObjects()) {
    CReader_AnnotHandler* handler = GetEventHandler(annot);
    if (handler && handler->IsSelectable(annot->GetToolName())) return 1;
  }
  return 0;
}

void CReader_AnnotCapture::SelectAll(IReader_Document* document, void* /*data*/) {
  CReader_PageView* page_view = CurrentPageView(document);
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (!page) return;
  CReader_Annot* last = nullptr;
  const std::vector<CReader_Annot*> annots = page->GetAnnotObjects();
  const CReader_PageView::BatchedInvalidation repaint;
  for (CReader_Annot* annot : annots) {
    CReader_AnnotHandler* handler = GetEventHandler(annot);
    if (!handler || !handler->IsSelectable(annot->GetToolName()) || annot->IsSelected()) continue;
    SelectAnnot(document, annot);
    last = annot;
  }
  if (last) document->SetFocusAnnot(last);
}

void CReader_AnnotCapture::OnDeselect(IReader_Document* document, void* /*data*/,
                                      int32_t /*notify*/) {
  if (!document) return;
  document->ClearAnnotSelection();
  if (document->GetFocusAnnot()) document->KillFocus();
}

void CReader_AnnotCapture::DeselectAll(IReader_Document* document, void* /*data*/) {
  if (document) document->ClearAnnotSelection();
}

int32_t CReader_AnnotCapture::Char(IReader_Document* document, void* /*data*/, uint32_t ch,
                                   uint32_t /*flags*/) {
  if (left_down_ || right_down_) return 1;
  if (ch != 13 || !document) return 0;
  CReader_Annot* focus = document->GetFocusAnnot();
  CReader_AnnotHandler* handler = GetEventHandler(focus);
  CReader_PageView* page_view = annotedit::CurrentPageViewOf(focus);
  return handler ? handler->OnEnterKey(page_view, focus) : 0;
}

int32_t CReader_AnnotCapture::MouseWheel(CReader_PageView* /*page_view*/, void* /*data*/,
                                         int32_t /*delta*/, const POINT* /*point*/) {
  return left_down_ || right_down_ || key_held_ ? 1 : 0;
}

// Delete, Cut and Copy.

int32_t CReader_AnnotCapture::CanDelete(IReader_Document* document, void* /*data*/) {
  if (!AllEditable(this, document) || AnyLocked(document)) return 0;
  return CanHandleSelection(document);
}

void CReader_AnnotCapture::DeleteSelection(IReader_Document* document, void* /*data*/) {
  DeleteAnnots(document, false);
}

void CReader_AnnotCapture::DeleteAnnotSelection(IReader_Document* document) {
  DeleteAnnots(document, false);
}

int32_t CReader_AnnotCapture::CanCopy(IReader_Document* document, void* /*data*/) {
  if (!AllEditable(this, document)) return 0;
  for (CReader_Annot* annot : SelectionOf(document)) {
    if (!GetHandler(annot)->CanCopy(annot->GetToolName())) return 0;
  }
  return 1;
}

void CReader_AnnotCapture::CopySelection(IReader_Document* document, void* /*data*/) {
  CopyAnnots(document);
}

int32_t CReader_AnnotCapture::CanCut(IReader_Document* document, void* /*data*/) {
  if (!AllEditable(this, document) || AnyLocked(document)) return 0;
  for (CReader_Annot* annot : SelectionOf(document)) {
    CReader_AnnotHandler* handler = GetHandler(annot);
    if (!handler->CanCut(annot->GetToolName()) || !handler->CanDelete(annot)) return 0;
  }
  return 1;
}

void CReader_AnnotCapture::Cut(IReader_Document* document, void* /*data*/) {
  // What the clipboard did not take stays: a cut never only deletes.
  if (CopyAnnots(document)) DeleteAnnots(document, true);
}

void CReader_AnnotCapture::DeleteAnnots(IReader_Document* document, bool cut) {
  if (!document) return;
  BeginOperation(document, kAnnotOperationDelete);
  int32_t count = 0;
  const std::vector<CReader_Annot*> unique = UniqueSet(this, document, &count);
  {
    const CReader_PageView::BatchedInvalidation repaint;
    const uint32_t text = cut ? annotedit::kTextCut : annotedit::kTextDelete;
    annotedit::UndoGroup group(app_, document, LoadText(text), cut || count >= 2);
    // Each deletion marks the document changed (twice): after the first the
    // titles show the change, and they are brought up to date once more at
    // the end rather than for every note.
    const CReader_Document::BatchedTitleRefresh titles;
    for (const Doomed& each : DoomedOf(unique)) {
      CReader_Annot* annot = each.Find();
      CReader_AnnotHandler* handler = annot ? GetHandler(annot) : nullptr;
      if (!handler) continue;
      handler->OnWillDelete(annot);
      handler->DeleteAnnot(annot);
    }
  }
  EndOperation();
}

bool CReader_AnnotCapture::CopyAnnots(IReader_Document* document) {
  CReader_Clipboard* clipboard = Reader_GetClipboard(app_);
  if (!clipboard || !clipboard->Open(1)) return false;
  for (CReader_Annot* annot : SelectionOf(document)) {
    CReader_AnnotHandler* handler = GetHandler(annot);
    if (!handler) continue;
    if (CKL_XMLElement* item = handler->CopyToClipboard(annot)) clipboard->AddItem(item);
  }
  clipboard->Close();
  return true;
}

// Paste.

int32_t CReader_AnnotCapture::CanPaste(IReader_Document* document) {
  CReader_PageView* page_view = CurrentPageView(document);
  return page_view ? CanPasteOnPage(document, page_view->GetPage()) : 0;
}

int32_t CReader_AnnotCapture::CanPasteOnPage(IReader_Document* document, CReader_Page* page) {
  if (!document || !page || document->GetXFAKind() == 1) return 0;
  CReader_Clipboard* clipboard = Reader_GetClipboard(app_);
  if (!clipboard || !clipboard->Open(0)) return 0;
  int32_t answer = clipboard->GetCount() > 0 ? 1 : 0;
  CKL_FloatRect united;
  for (int32_t i = 0; answer && i < clipboard->GetCount(); ++i) {
    CKL_XMLElement* item = clipboard->GetItem(i);
    CReader_AnnotHandler* handler =
        item ? GetHandlerByType(CReader_AnnotSerializer::GetSubtype(item)) : nullptr;
    const CKL_ByteString kind = item ? CReader_AnnotSerializer::GetTypeName(item) : "";
    if (!handler || !handler->CanEdit(document, kind) || !handler->CanPaste(kind)) {
      answer = 0;
      break;
    }
    CKL_FloatRect rect = CReader_AnnotSerializer::GetRect(item);
    rect.Normalize();
    if (i == 0)
      united = rect;
    else
      united.Union(rect);
  }
  clipboard->Close();
  if (!answer) return 0;
  const CKL_FloatRect box = annotedit::PageBox(page);
  return Width(box) >= Width(united) && Height(box) >= Height(united) ? 1 : 0;
}

int32_t CReader_AnnotCapture::PasteAt(CReader_PageView* page_view, float page_x, float page_y) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_Clipboard* clipboard = Reader_GetClipboard(app_);
  if (!document || !clipboard || !clipboard->Open(0)) return 0;
  paste_place_.digest = clipboard->GetDigest();
  std::vector<std::pair<CKL_XMLElement*, CReader_AnnotHandler*>> items;
  CKL_FloatRect united;
  for (int32_t i = 0; i < clipboard->GetCount(); ++i) {
    CKL_XMLElement* item = clipboard->GetItem(i);
    CReader_AnnotHandler* handler =
        item ? GetHandlerByType(CReader_AnnotSerializer::GetSubtype(item)) : nullptr;
    if (!handler) continue;
    CKL_FloatRect rect = CReader_AnnotSerializer::GetRect(item);
    rect.Normalize();
    if (items.empty())
      united = rect;
    else
      united.Union(rect);
    items.emplace_back(item, handler);
  }
  if (items.empty()) {
    clipboard->Close();
    return 0;
  }
  const CKL_FloatRect placed = annotedit::KeepInside(
      CKL_FloatRect(page_x, page_x + Width(united), page_y - Height(united), page_y),
      annotedit::PageBox(page));
  const float dx = placed.left - united.left;
  const float dy = placed.bottom - united.bottom;

  BeginOperation(document, kAnnotOperationPaste);
  document->ClearAnnotSelection();
  std::vector<CKL_XMLElement*> grouped_items;
  std::vector<CReader_Annot*> grouped_annots;
  {
    annotedit::UndoGroup group(app_, document, LoadText(annotedit::kTextPaste), true);
    for (auto& [item, handler] : items) {
      CKL_FloatRect rect = CReader_AnnotSerializer::GetRect(item);
      rect.Normalize();
      CReader_Annot* annot =
          handler->PasteFromClipboard(item, page, annotedit::Moved(rect, dx, dy));
      if (!annot) continue;
      SelectAnnot(document, annot);
      if (group_provider_ && group_provider_->Contains(annot)) {
        grouped_items.push_back(item);
        grouped_annots.push_back(annot);
      }
    }
    // The items go with the clipboard: the provider re-creates the groups
    // now.
    if (group_provider_ && !grouped_annots.empty())
      group_provider_->RelinkPastedReplies(grouped_items, grouped_annots);
  }
  EndOperation();
  clipboard->Close();
  return 1;
}

void CReader_AnnotCapture::Paste(IReader_Document* document) {
  CReader_PageView* page_view = CurrentPageView(document);
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  CReader_Clipboard* clipboard = Reader_GetClipboard(app_);
  if (!page || !clipboard || !clipboard->Open(0)) return;
  const CKL_ByteString digest = clipboard->GetDigest();
  CKL_FloatRect united;
  bool any = false;
  for (int32_t i = 0; i < clipboard->GetCount(); ++i) {
    CKL_XMLElement* item = clipboard->GetItem(i);
    if (!item || !GetHandlerByType(CReader_AnnotSerializer::GetSubtype(item))) continue;
    CKL_FloatRect rect = CReader_AnnotSerializer::GetRect(item);
    rect.Normalize();
    if (any)
      united.Union(rect);
    else
      united = rect;
    any = true;
  }
  clipboard->Close();
  if (!any) return;

  CKL_FloatRect visible;
  page_view->GetVisiblePageRect(&visible);
  visible.Normalize();
  const float cx = (visible.left + visible.right) / 2;
  const float cy = (visible.bottom + visible.top) / 2;
  PastePlace& place = paste_place_;
  const bool same = place.page == page && place.digest == digest &&
                    place.visible.left == visible.left && place.visible.right == visible.right &&
                    place.visible.bottom == visible.bottom && place.visible.top == visible.top;
  if (same) {
    static constexpr float kSteps[4][2] = {{10, -10}, {10, 10}, {-10, 10}, {-10, -10}};
    const int32_t turn = annotedit::Rotation(page_view) / 90;
    const float x = place.x + kSteps[turn][0];
    const float y = place.y + kSteps[turn][1];
    // The step is kept while the pasted copy still lies in the visible
    // area; otherwise the next copy starts again at its centre.
    const CKL_FloatRect stepped = annotedit::KeepInside(
        CKL_FloatRect(x, x + Width(united), y - Height(united), y), annotedit::PageBox(page));
    if (visible.Contains(stepped)) {
      place.x = x;
      place.y = y;
    } else {
      place.x = cx;
      place.y = cy;
    }
  } else {
    place.page = page;
    place.visible = visible;
    place.x = cx;
    place.y = cy;
  }
  const float x = place.x;
  const float y = place.y;
  PasteAt(page_view, x, y);
  // PasteAt read the digest again; the place stays the one for this
  // clipboard.
  place.digest = digest;
}

// Align, Center, Distribute and Size.

void CReader_AnnotCapture::ArrangeSelection(CReader_PageView* page_view, int32_t code) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document || code < kAnnotRectAlignLeft || code > kAnnotRectSizeBoth) return;
  const int32_t rotation = annotedit::Rotation(page_view);
  CReader_Annot* focus = document->GetFocusAnnot();
  const std::vector<CReader_Annot*> selected = SelectionOf(document);

  if (code <= kAnnotRectAlignHorizontally) {
    CReader_Annot* anchor = focus ? HeadOf(this, focus) : nullptr;
    if (!anchor) return;
    const CKL_FloatRect box = annotedit::PageBox(anchor->GetOwnerPage());
    const CKL_FloatRect a = GroupRect(this, anchor);
    BeginOperation(document, kAnnotOperationAlign);
    {
      annotedit::UndoGroup group(
          app_, document, LoadText(annotedit::kTextAlignFirst + static_cast<uint32_t>(code)), true);
      for (CReader_Annot* annot : UniqueSet(this, document)) {
        if (annot == anchor) continue;
        const CKL_FloatRect r = GroupRect(this, annot);
        const CKL_FloatRect moved = annotedit::KeepInside(AlignedTo(r, a, code, rotation), box);
        MoveWithGroup(this, page_view, annot, moved.left - r.left, moved.bottom - r.bottom, code);
      }
    }
    EndOperation();
    return;
  }

  const CKL_FloatRect box = annotedit::PageBox(page);
  if (code <= kAnnotRectCenterBoth) {
    if (selected.empty()) return;
    CKL_FloatRect u = focus ? RectOf(focus) : RectOf(selected.front());
    for (CReader_Annot* annot : selected) u.Union(RectOf(annot));
    const float shift_x = (box.left + box.right) / 2 - (u.left + u.right) / 2;
    const float shift_y = (box.bottom + box.top) / 2 - (u.bottom + u.top) / 2;
    const bool upright = rotation == 0 || rotation == 180;
    // Vertically on screen is along page y when the page stands upright.
    const bool screen_vertical = code != kAnnotRectCenterHorizontally;
    const bool screen_horizontal = code != kAnnotRectCenterVertically;
    const bool along_y = upright ? screen_vertical : screen_horizontal;
    const bool along_x = upright ? screen_horizontal : screen_vertical;
    BeginOperation(document, kAnnotOperationCenter);
    {
      annotedit::UndoGroup group(app_, document,
                                 LoadText(annotedit::kTextCenterFirst +
                                          static_cast<uint32_t>(code - kAnnotRectCenterVertically)),
                                 true);
      for (CReader_Annot* annot : selected) {
        CReader_AnnotHandler* handler = GetHandler(annot);
        if (!handler) continue;
        const CKL_FloatRect r = annotedit::KeepInside(
            annotedit::Moved(RectOf(annot), along_x ? shift_x : 0, along_y ? shift_y : 0), box);
        handler->SetAnnotRect(page_view, annot, r, code);
      }
    }
    EndOperation();
    return;
  }

  if (code <= kAnnotRectDistributeHorizontally) {
    std::vector<CReader_Annot*> unique = UniqueSet(this, document);
    const size_t n = unique.size();
    if (n < 3) return;
    const bool upright = rotation == 0 || rotation == 180;
    const bool vertical = (code == kAnnotRectDistributeVertically) == upright;
    struct Placed {
      CReader_Annot* annot;
      CKL_FloatRect rect;
      float centre;
    };
    std::vector<Placed> placed;
    for (CReader_Annot* annot : unique) {
      const CKL_FloatRect r = GroupRect(this, annot);
      placed.push_back({annot, r, vertical ? (r.bottom + r.top) / 2 : (r.left + r.right) / 2});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.centre < b.centre; });
    const float first = placed.front().centre;
    const float step = (placed.back().centre - first) / static_cast<float>(n - 1);
    BeginOperation(document, kAnnotOperationDistribute);
    {
      annotedit::UndoGroup group(
          app_, document,
          LoadText(code == kAnnotRectDistributeVertically ? annotedit::kTextDistributeVertically
                                                          : annotedit::kTextDistributeHorizontally),
          true);
      for (size_t i = 1; i + 1 < n; ++i) {
        const CKL_FloatRect& r = placed[i].rect;
        const float centre = first + static_cast<float>(i) * step;
        const CKL_FloatRect moved =
            annotedit::KeepInside(Centered(r, centre, centre, !vertical, vertical), box);
        MoveWithGroup(this, page_view, placed[i].annot, moved.left - r.left,
                      moved.bottom - r.bottom, code);
      }
    }
    EndOperation();
    return;
  }

  // Size: the focus annotation gives the measures.
  if (!focus) return;
  const CKL_FloatRect reference = RectOf(focus);
  static constexpr uint32_t kSizeTexts[3] = {annotedit::kTextSizeHeight, annotedit::kTextSizeWidth,
                                             annotedit::kTextSizeBoth};
  BeginOperation(document, kAnnotOperationSize);
  {
    annotedit::UndoGroup group(app_, document, LoadText(kSizeTexts[code - kAnnotRectSizeHeight]),
                               true);
    for (CReader_Annot* annot : selected) {
      CReader_AnnotHandler* handler = GetHandler(annot);
      if (!handler) continue;
      const float height = std::max(Height(reference), annotedit::MinHeight(annot));
      const float width = std::max(Width(reference), annotedit::MinWidth(annot));
      const CKL_FloatRect r =
          annotedit::KeepInside(Resized(RectOf(annot), width, height, code != kAnnotRectSizeWidth,
                                        code != kAnnotRectSizeHeight, rotation),
                                box);
      handler->SetAnnotRect(page_view, annot, r, code);
    }
  }
  EndOperation();
}
