// Categories 35, 36, 37 and 51: name trees, outline items, destinations and
// the link annotations of a page, each handle a holder of the dictionary or
// array the core's thin wrapper works on. The link entries build the page's
// link list for the one call and free it before they return.
#include "app/hft/hft_table_navigation.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_wrappers.h"
#include "pdf/interactive/cpdf_bookmark.h"
#include "pdf/interactive/cpdf_bookmarktree.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_link.h"
#include "pdf/interactive/cpdf_linklist.h"
#include "pdf/interactive/cpdf_nametree.h"
#include "pdf/page/cpdf_page.h"

using hft_objects::BytesOut;
using hft_objects::WideOut;
using hft_pdf::Doc;
using hft_pdf::Key;
using hft_wrappers::Held;

namespace hft_navigation {

using hft_pdf::WideText;

CPDF_NameTree TreeOf(HFT_PDFNameTree tree) { return CPDF_NameTree(Held<CPDF_Dictionary>(tree)); }
CPDF_Bookmark BookmarkOf(HFT_PDFBookmark bookmark) {
  return CPDF_Bookmark(Held<CPDF_Dictionary>(bookmark));
}
CPDF_Dest DestOf(HFT_PDFDest dest) { return CPDF_Dest(Held<CPDF_Object>(dest)); }
CPDF_Link LinkOf(HFT_PDFLink link) { return CPDF_Link(Held<CPDF_Dictionary>(link)); }

// The page dictionary a page handle was loaded with.
const CPDF_Dictionary* PageDict(HFT_PDFPage page) {
  const CPDF_Page* loaded = hft_objects::Host<CPDF_Page>(page);
  return loaded ? loaded->form_dict_ : nullptr;
}

}  // namespace hft_navigation

namespace hnv = hft_navigation;

// Category 35.
HFT_PDFNameTree HFT_PDFNameTree_New(HFT_PDFDictionary root) {
  return hft_wrappers::Make<HFT_PDFNameTree>(hft_pdf::Dict(root));
}
HFT_PDFNameTree HFT_PDFNameTree_NewFromDocument(HFT_PDFDocument document, const char* category) {
  return hft_wrappers::Make<HFT_PDFNameTree>(CPDF_NameTree(Doc(document), Key(category)).GetRoot());
}
void HFT_PDFNameTree_Destroy(HFT_PDFNameTree tree) { hft_wrappers::Free(tree); }
HFT_PDFObject HFT_PDFNameTree_LookupValueByIndex(HFT_PDFNameTree tree, int32_t index,
                                                 HFT_WideString* name) {
  CKL_WideString found;
  CPDF_Object* value = hnv::TreeOf(tree).LookupValueByIndex(index, found);
  if (value && name && *name) WideOut(name) = found;
  return hft_pdf::ObjOut(value);
}
HFT_PDFObject HFT_PDFNameTree_LookupValue(HFT_PDFNameTree tree, const char16_t* name) {
  return hft_pdf::ObjOut(hnv::TreeOf(tree).LookupValue(hnv::WideText(name)));
}
HFT_PDFArray HFT_PDFNameTree_LookupNamedDest(HFT_PDFNameTree tree, HFT_PDFDocument document,
                                             const char* name) {
  return hft_pdf::ArrOut(hnv::TreeOf(tree).LookupNamedDest(Doc(document), Key(name)));
}
int32_t HFT_PDFNameTree_SetValue(HFT_PDFNameTree, HFT_PDFDocument document, const char* category,
                                 const char16_t* name, HFT_PDFObject value) {
  CPDF_NameTree tree(static_cast<CPDF_Dictionary*>(nullptr));
  return tree.SetValue(Doc(document), Key(category), hnv::WideText(name), hft_pdf::Obj(value));
}
int32_t HFT_PDFNameTree_GetIndex(HFT_PDFNameTree tree, const char16_t* name) {
  return hnv::TreeOf(tree).GetIndex(hnv::WideText(name));
}
KL_BOOL HFT_PDFNameTree_Remove(HFT_PDFNameTree tree, int32_t index, const char16_t* name) {
  return hnv::TreeOf(tree).Remove(index, hnv::WideText(name)) ? 1 : 0;
}
int32_t HFT_PDFNameTree_GetCount(HFT_PDFNameTree tree) { return hnv::TreeOf(tree).GetCount(); }
HFT_PDFDictionary HFT_PDFNameTree_GetRoot(HFT_PDFNameTree tree) {
  return hft_pdf::DictOut(Held<CPDF_Dictionary>(tree));
}

// Category 36.
HFT_PDFBookmark HFT_PDFBookmark_New(HFT_PDFDictionary dict) {
  return hft_wrappers::Make<HFT_PDFBookmark>(hft_pdf::Dict(dict));
}
void HFT_PDFBookmark_Destroy(HFT_PDFBookmark bookmark) { hft_wrappers::Free(bookmark); }
KL_BOOL HFT_PDFBookmark_IsValid(HFT_PDFBookmark bookmark) {
  const CPDF_Object* held = Held<CPDF_Object>(bookmark);
  return held && held->IsDictionary() ? 1 : 0;
}
uint32_t HFT_PDFBookmark_GetColorRef(HFT_PDFBookmark bookmark) {
  return hnv::BookmarkOf(bookmark).GetColorRef();
}
int32_t HFT_PDFBookmark_GetFontStyle(HFT_PDFBookmark bookmark) {
  return hnv::BookmarkOf(bookmark).GetFontStyle();
}
void HFT_PDFBookmark_GetTitle(HFT_PDFBookmark bookmark, HFT_WideString* title) {
  if (!title || !*title) return;
  WideOut(title) =
      hnv::BookmarkOf(bookmark).GetDict() ? hnv::BookmarkOf(bookmark).GetTitle() : CKL_WideString();
}
void HFT_PDFBookmark_GetDest(HFT_PDFBookmark bookmark, HFT_PDFDocument document,
                             HFT_PDFDest* dest) {
  const CPDF_Bookmark item = hnv::BookmarkOf(bookmark);
  hft_wrappers::Put(dest, item.GetDict() ? item.GetDest(Doc(document)) : nullptr);
}
void HFT_PDFBookmark_GetAction(HFT_PDFBookmark bookmark, HFT_PDFAction* action) {
  const CPDF_Bookmark item = hnv::BookmarkOf(bookmark);
  hft_wrappers::Put(action, item.GetDict() ? item.GetAction().GetDict() : nullptr);
}
HFT_PDFDictionary HFT_PDFBookmark_GetDict(HFT_PDFBookmark bookmark) {
  return hft_pdf::DictOut(Held<CPDF_Dictionary>(bookmark));
}
KL_BOOL HFT_PDFBookmark_GetFirstChild(HFT_PDFDocument document, HFT_PDFBookmark parent,
                                      HFT_PDFBookmark* child) {
  if (!document) return 0;
  const CPDF_Bookmark first =
      CPDF_BookmarkTree(Doc(document)).GetFirstChild(hnv::BookmarkOf(parent));
  if (!first.GetDict()) return 0;
  hft_wrappers::Put(child, first.GetDict());
  return 1;
}
KL_BOOL HFT_PDFBookmark_GetNextSibling(HFT_PDFDocument document, HFT_PDFBookmark bookmark,
                                       HFT_PDFBookmark* next) {
  const CPDF_Bookmark item = hnv::BookmarkOf(bookmark);
  if (!item.GetDict()) return 0;
  const CPDF_Bookmark found = CPDF_BookmarkTree(Doc(document)).GetNextSibling(item);
  if (!found.GetDict()) return 0;
  hft_wrappers::Put(next, found.GetDict());
  return 1;
}

// Category 37.
HFT_PDFDest HFT_PDFDest_New(HFT_PDFObject object) {
  return hft_wrappers::Make<HFT_PDFDest>(hft_pdf::Obj(object));
}
void HFT_PDFDest_Destroy(HFT_PDFDest dest) { hft_wrappers::Free(dest); }
void HFT_PDFDest_GetName(HFT_PDFDest dest, HFT_ByteString* name) {
  if (!name || !*name) return;
  const CPDF_Object* held = Held<CPDF_Object>(dest);
  BytesOut(name) = held ? held->GetString() : CKL_ByteString();
}
int32_t HFT_PDFDest_GetPageIndex(HFT_PDFDocument document, HFT_PDFDest dest) {
  return hnv::DestOf(dest).GetPageIndex(Doc(document));
}
uint32_t HFT_PDFDest_GetPageObjNum(HFT_PDFDest* dest) {
  const CPDF_Object* held = dest ? Held<CPDF_Object>(*dest) : nullptr;
  const CPDF_Array* array = held ? held->AsArray() : nullptr;
  if (!array || array->GetCount() < 1) return 0;
  const CPDF_Object* first = array->GetRawValue(0);
  if (first && first->IsNumber()) return static_cast<uint32_t>(first->GetInteger());
  const CPDF_Dictionary* page = array->GetDict(0);
  return page ? page->GetObjNum() : 0;
}
int32_t HFT_PDFDest_GetZoomMode(HFT_PDFDest dest) { return hnv::DestOf(dest).GetZoomMode(); }
float HFT_PDFDest_GetParam(HFT_PDFDest dest, int32_t index) {
  return hnv::DestOf(dest).GetParam(index);
}
void HFT_PDFDest_Copy(HFT_PDFDest source, HFT_PDFDest target) {
  hft_wrappers::Put(&target, Held<CPDF_Object>(source));
}

// Category 51.
HFT_PDFLink HFT_PDFLink_New(HFT_PDFDictionary dict) {
  return hft_wrappers::Make<HFT_PDFLink>(hft_pdf::Dict(dict));
}
void HFT_PDFLink_Destroy(HFT_PDFLink link) { hft_wrappers::Free(link); }
void HFT_PDFLink_GetLinkAtPoint(HFT_PDFDocument document, HFT_PDFPage page, float x, float y,
                                HFT_PDFLink* link) {
  CPDF_LinkList links(Doc(document));
  const CPDF_Dictionary* dict = hnv::PageDict(page);
  hft_wrappers::Put(link, dict ? links.GetLinkAtPoint(dict, x, y) : nullptr);
}
int32_t HFT_PDFLink_CountLinks(HFT_PDFDocument document, HFT_PDFPage page) {
  CPDF_LinkList links(Doc(document));
  const CPDF_Dictionary* dict = hnv::PageDict(page);
  return dict ? links.CountLinks(dict) : 0;
}
void HFT_PDFLink_GetLink(HFT_PDFDocument document, HFT_PDFPage page, int32_t index,
                         HFT_PDFLink* link) {
  CPDF_LinkList links(Doc(document));
  const CPDF_Dictionary* dict = hnv::PageDict(page);
  hft_wrappers::Put(link, dict ? links.GetLink(dict, index) : nullptr);
}
HFT_FloatRect HFT_PDFLink_GetRect(HFT_PDFLink link) {
  const CPDF_Link item = hnv::LinkOf(link);
  return item.GetDict() ? hft_pdf::RectOut(item.GetRect()) : HFT_FloatRect{0, 0, 0, 0};
}
void HFT_PDFLink_GetDest(HFT_PDFLink link, HFT_PDFDocument document, HFT_PDFDest* dest) {
  const CPDF_Link item = hnv::LinkOf(link);
  hft_wrappers::Put(dest, item.GetDict() ? item.GetDest(Doc(document)) : nullptr);
}
void HFT_PDFLink_GetAction(HFT_PDFLink link, HFT_PDFAction* action) {
  const CPDF_Link item = hnv::LinkOf(link);
  hft_wrappers::Put(action, item.GetDict() ? item.GetAction().GetDict() : nullptr);
}
