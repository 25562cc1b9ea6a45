// libFuzzer target over actions, destinations, bookmarks and links: the
// input is a PDF file, opened from memory. The outline is walked with a
// visited set, the links of every page read, and every action found (open
// action, document, page and annotation triggers, document scripts,
// outline and link actions) goes through every reader, its "Next" chain
// followed once per action.
// The seed corpus is pdf/interactive/tests/data/actions_seeds; the test
// suite replays it on every build through PDF_ActionsFuzzOne.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_bookmarktree.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_docjsactions.h"
#include "pdf/interactive/cpdf_link.h"
#include "pdf/interactive/cpdf_linklist.h"

namespace actions_fuzzer_detail {

// Bounds the work one input may cause.
constexpr int kMaxItems = 4096;
constexpr int kMaxPages = 256;
constexpr int kMaxEntries = 256;

void ReadDest(CPDF_Document* document, CPDF_Array* array) {
  CPDF_Dest dest(array);
  (void)dest.GetPageIndex(document);
  (void)dest.GetZoomMode();
  for (int i = 0; i < 4; ++i) (void)dest.GetParam(i);
  (void)dest.GetRemoteName();
}

void ReadAction(CPDF_Document* document, const CPDF_Action& action) {
  (void)action.GetType();
  ReadDest(document, action.GetDest(document));
  (void)action.GetFilePath();
  (void)action.GetURI(document);
  (void)action.GetWinParam();
  (void)action.GetJavaScript();
  const int renditions = action.CountRenditions();
  for (int i = 0; i < renditions && i < kMaxEntries; ++i) (void)action.GetRendition(i);
  (void)action.GetAnnot();
  (void)action.GetOperationType();
  const int states = action.CountOCGStates();
  for (int i = 0; i < states && i < kMaxEntries; ++i) {
    int kind = 0;
    CKL_ArrayTemplate<CPDF_Dictionary*> groups;
    (void)action.GetOCGStates(i, kind, groups);
  }
  CPDF_ActionFields fields(&action);
  const int count = fields.GetFieldsCount();
  CKL_ArrayTemplate<CPDF_Object*> all;
  fields.GetAllFields(all);
  for (int i = 0; i < count && i < kMaxEntries; ++i) (void)fields.GetField(i);
}

// The action and its chain, each dictionary once.
void ReadChain(CPDF_Document* document, const CPDF_Action& first, int& budget) {
  std::set<const CPDF_Dictionary*> seen;
  std::vector<CPDF_Action> stack = {first};
  while (!stack.empty() && budget-- > 0) {
    CPDF_Action action = stack.back();
    stack.pop_back();
    if (!action.GetDict() || !seen.insert(action.GetDict()).second) continue;
    ReadAction(document, action);
    const int count = action.CountSubActions();
    for (int j = 0; j < count && j < kMaxEntries; ++j) stack.push_back(action.GetSubAction(j));
  }
}

void ReadAA(CPDF_Document* document, CPDF_Dictionary* dict, int& budget) {
  CPDF_AAction aa(dict);
  for (int trigger = 0; trigger < CPDF_AAction::kTriggerCount; ++trigger)
    (void)aa.ActionExist(trigger);
  for (KL_POSITION pos = aa.GetStartPos(); pos && budget > 0;) {
    int trigger = 0;
    ReadChain(document, aa.GetNextAction(pos, trigger), budget);
  }
}

void Walk(CPDF_Document* document) {
  int budget = kMaxItems;
  CPDF_Dictionary* catalog = document->GetRoot();
  if (catalog) {
    if (CPDF_Dictionary* open = catalog->GetDict("OpenAction"))
      ReadChain(document, CPDF_Action(open), budget);
    ReadAA(document, catalog->GetDict("AA"), budget);
  }
  CPDF_DocJSActions scripts(document);
  const int script_count = scripts.CountJSActions();
  for (int i = 0; i < script_count && i < kMaxEntries; ++i) {
    CKL_WideString name;
    ReadChain(document, scripts.GetJSAction(i, name), budget);
    (void)scripts.FindJSAction(name);
  }

  CPDF_BookmarkTree tree(document);
  std::set<const CPDF_Dictionary*> seen;
  std::vector<CPDF_Bookmark> stack = {tree.GetFirstChild(CPDF_Bookmark())};
  int items = 0;
  while (!stack.empty() && items++ < kMaxItems) {
    CPDF_Bookmark item = stack.back();
    stack.pop_back();
    if (!item.GetDict() || !seen.insert(item.GetDict()).second) continue;
    (void)item.GetTitle();
    (void)item.GetColorRef();
    (void)item.GetFontStyle();
    ReadDest(document, item.GetDest(document));
    ReadChain(document, item.GetAction(), budget);
    stack.push_back(tree.GetNextSibling(item));
    stack.push_back(tree.GetFirstChild(item));
  }

  CPDF_LinkList links(document);
  const KL_INT32 pages = document->PageCount() < kMaxPages ? document->PageCount() : kMaxPages;
  for (KL_INT32 n = 0; n < pages; ++n) {
    CPDF_Dictionary* page = document->PageDictAt(n);
    if (!page) continue;
    ReadAA(document, page->GetDict("AA"), budget);
    const int count = links.CountLinks(page);
    for (int i = 0; i < count && i < kMaxEntries; ++i) {
      CPDF_Link link(links.GetLink(page, i));
      const CKL_FloatRect rect = link.GetRect();
      (void)links.GetLinkAtPoint(page, rect.left, rect.bottom);
      ReadDest(document, link.GetDest(document));
      ReadChain(document, link.GetAction(), budget);
      ReadAA(document, link.GetDict()->GetDict("AA"), budget);
    }
  }
}

void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules())
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
}

}  // namespace actions_fuzzer_detail

// One input; the seed-corpus test calls it directly.
int PDF_ActionsFuzzOne(const uint8_t* data, size_t size) {
  using namespace actions_fuzzer_detail;
  if (size == 0 || size > (1 << 22)) return 0;
  EnsureCodecs();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) == CPDF_Parser::kSuccess)
    Walk(parser.GetDocument());
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_ActionsFuzzOne(data, size);
}
#endif
