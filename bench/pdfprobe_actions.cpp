#include "bench/pdfprobe_actions.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_bookmarktree.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_docjsactions.h"
#include "pdf/interactive/cpdf_launchwin.h"
#include "pdf/interactive/cpdf_link.h"
#include "pdf/interactive/cpdf_linklist.h"

namespace pdfprobe_actions {

constexpr int kExitMissing = 6;

std::string Utf8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::string Bytes(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::string Number(KL_FLOAT value) { return Bytes(CKL_ByteString::FormatFloat(value)); }

// "page P mode M" of a destination, "page - mode -" without one.
std::string DestText(CPDF_Document* document, CPDF_Array* dest) {
  if (!dest) return "page - mode -";
  CPDF_Dest handle(dest);
  const int mode = handle.GetZoomMode();
  // Widened before the one is added: a destination may name page 2^31 - 1.
  return "page " + std::to_string(int64_t{handle.GetPageIndex(document)} + 1) + " mode " +
         (mode ? CPDF_Dest::kZoomModeNames[mode - 1] : "-");
}

// An item's or link's own destination, else its GoTo action's.
CPDF_Array* DestOf(CPDF_Document* document, CPDF_Array* own, const CPDF_Action& action) {
  if (own) return own;
  return action.GetType() == CPDF_Action::kGoTo ? action.GetDest(document) : nullptr;
}

// The script with backslash, double quote and control characters as C
// escapes.
std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char ch : text) {
    switch (ch) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\v':
        out += "\\v";
        break;
      case '\a':
        out += "\\a";
        break;
      default:
        if (ch < 0x20 || ch == 0x7F) {
          char octal[8];
          std::snprintf(octal, sizeof(octal), "\\%03o", ch);
          out += octal;
        } else {
          out += static_cast<char>(ch);
        }
    }
  }
  return out;
}

// " win file F dir D op O params P" of a Launch action's "Win" entries,
// each part only when set; empty without the dictionary.
std::string LaunchWinText(const CPDF_Action& action) {
  const CPDF_Dictionary* dict = action.GetWinParam();
  if (!dict) return std::string();
  const CPDF_LaunchWin win(dict);
  const std::pair<const char*, CKL_ByteString> parts[] = {{"file", win.GetFileName()},
                                                          {"dir", win.GetDefaultDir()},
                                                          {"op", win.GetOperation()},
                                                          {"params", win.GetParameters()}};
  std::string text = " win";
  for (const auto& [label, value] : parts) {
    if (!value.IsEmpty()) text += std::string(" ") + label + " " + Bytes(value);
  }
  return text;
}

std::string ActionText(CPDF_Document* document, const CPDF_Action& action) {
  const int type = action.GetType();
  std::string text = CPDF_Action::kTypeNames[type];
  const std::string file = " file " + Utf8(action.GetFilePath());
  const std::string fields =
      " fields " + std::to_string(CPDF_ActionFields(&action).GetFieldsCount());
  switch (type) {
    case CPDF_Action::kGoTo:
      return text + " " + DestText(document, action.GetDest(document));
    case CPDF_Action::kGoToR:
      return text + file + " " + DestText(document, action.GetDest(document));
    case CPDF_Action::kLaunch:
      return text + file + LaunchWinText(action);
    case CPDF_Action::kImportData:
      return text + file;
    case CPDF_Action::kNamed: {
      const CKL_ByteString name = action.GetNamedAction();
      return name.IsEmpty() ? text : text + " name " + Bytes(name);
    }
    case CPDF_Action::kURI:
      return text + " uri " + Bytes(action.GetURI(document));
    case CPDF_Action::kJavaScript:
      return text + " script " + Escaped(Utf8(action.GetJavaScript()));
    case CPDF_Action::kHide:
    case CPDF_Action::kResetForm:
      return text + fields;
    case CPDF_Action::kSubmitForm:
      return text + file + fields;
    case CPDF_Action::kSetOCGState: {
      const int count = action.CountOCGStates();
      text += " states " + std::to_string(count);
      for (int i = 0; i < count; ++i) {
        int kind = 0;
        CKL_ArrayTemplate<CPDF_Dictionary*> groups;
        if (!action.GetOCGStates(i, kind, groups)) continue;
        text += std::string(" ") + CPDF_Action::kStateNames[kind] + ":" +
                std::to_string(groups.GetSize());
      }
      return text;
    }
    case CPDF_Action::kRendition:
      return text + " op " + std::to_string(action.GetOperationType()) + " renditions " +
             std::to_string(action.CountRenditions()) + " annot " +
             (action.GetAnnot() ? "yes" : "no");
    case CPDF_Action::kMovie:
      return text + " op " + std::to_string(action.GetOperationType()) + " annot " +
             (action.GetAnnot() ? "yes" : "no");
    default:
      return text;
  }
}

// The action and its "Next" chain, depth first; an action met again on the
// chain is reported and not followed.
void PrintChain(CPDF_Document* document, const std::string& source, const CPDF_Action& action) {
  std::set<const CPDF_Dictionary*> seen;
  std::vector<std::pair<std::string, CPDF_Action>> stack = {{source, action}};
  while (!stack.empty()) {
    auto [where, current] = stack.back();
    stack.pop_back();
    if (!seen.insert(current.GetDict()).second) {
      std::printf("%s: repeated\n", where.c_str());
      continue;
    }
    std::printf("%s: %s\n", where.c_str(), ActionText(document, current).c_str());
    const int count = current.CountSubActions();
    for (int j = count - 1; j >= 0; --j) {
      CPDF_Action next = current.GetSubAction(j);
      if (next.GetDict()) stack.emplace_back(where + " next " + std::to_string(j), next);
    }
  }
}

void PrintAA(CPDF_Document* document, const std::string& source, CPDF_Dictionary* dict) {
  CPDF_AAction aa(dict);
  for (KL_POSITION pos = aa.GetStartPos(); pos;) {
    int trigger = CPDF_AAction::kTriggerCount;
    CPDF_Action action = aa.GetNextAction(pos, trigger);
    if (!action.GetDict()) continue;
    const char* key =
        trigger < CPDF_AAction::kTriggerCount ? CPDF_AAction::kTriggerKeys[trigger] : "";
    PrintChain(document, source + " " + key, action);
  }
}

// The outline items in depth-first order, each once; an item met again
// ends its sibling chain.
std::vector<std::pair<int, CPDF_Bookmark>> OutlineItems(CPDF_Document* document) {
  std::vector<std::pair<int, CPDF_Bookmark>> items;
  CPDF_BookmarkTree tree(document);
  std::set<const CPDF_Dictionary*> seen;
  std::vector<std::pair<int, CPDF_Bookmark>> stack;
  CPDF_Bookmark first = tree.GetFirstChild(CPDF_Bookmark());
  if (first.GetDict()) stack.emplace_back(0, first);
  while (!stack.empty()) {
    auto [depth, item] = stack.back();
    stack.pop_back();
    if (!seen.insert(item.GetDict()).second) continue;
    items.emplace_back(depth, item);
    CPDF_Bookmark next = tree.GetNextSibling(item);
    if (next.GetDict()) stack.emplace_back(depth, next);
    CPDF_Bookmark child = tree.GetFirstChild(item);
    if (child.GetDict()) stack.emplace_back(depth + 1, child);
  }
  return items;
}

}  // namespace pdfprobe_actions

int PDFProbe_Outline(CPDF_Document* document) {
  using namespace pdfprobe_actions;
  for (const auto& [depth, item] : OutlineItems(document)) {
    CPDF_Array* dest = DestOf(document, item.GetDest(document), item.GetAction());
    std::printf("outline %d %s: %s\n", depth, DestText(document, dest).c_str(),
                Utf8(item.GetTitle()).c_str());
  }
  return 0;
}

int PDFProbe_Links(CPDF_Document* document, long page_number) {
  using namespace pdfprobe_actions;
  CPDF_Dictionary* page = page_number >= 1 && page_number <= document->PageCount()
                              ? document->PageDictAt(static_cast<KL_INT32>(page_number - 1))
                              : nullptr;
  if (!page) {
    std::fprintf(stderr, "error: %d no page %ld\n", pdfprobe_actions::kExitMissing, page_number);
    return pdfprobe_actions::kExitMissing;
  }
  CPDF_LinkList links(document);
  const int count = links.CountLinks(page);
  for (int i = 0; i < count; ++i) {
    CPDF_Link link(links.GetLink(page, i));
    const CKL_FloatRect rect = link.GetRect();
    std::string text = "link " + std::to_string(i) + ": rect " + Number(rect.left) + " " +
                       Number(rect.bottom) + " " + Number(rect.right) + " " + Number(rect.top);
    CPDF_Action action = link.GetAction();
    if (CPDF_Array* dest = DestOf(document, link.GetDest(document), action)) {
      text += " " + DestText(document, dest);
    } else if (action.GetType() == CPDF_Action::kURI) {
      text += " uri " + Bytes(action.GetURI(document));
    } else if (action.GetDict()) {
      const CPDF_Object* kind = action.GetDict()->GetValue("S");
      text += " action " + (kind && kind->IsName() ? Bytes(kind->GetString()) : "Unknown");
    } else {
      text += " none";
    }
    std::printf("%s\n", text.c_str());
  }
  return 0;
}

int PDFProbe_Actions(CPDF_Document* document) {
  using namespace pdfprobe_actions;
  CPDF_Dictionary* catalog = document->GetRoot();
  if (catalog) {
    CPDF_Object* open = catalog->GetValue("OpenAction");
    if (open && open->IsDictionary())
      PrintChain(document, "open", CPDF_Action(open->AsDictionary()));
    PrintAA(document, "doc", catalog->GetDict("AA"));
  }
  CPDF_DocJSActions scripts(document);
  const int script_count = scripts.CountJSActions();
  for (int i = 0; i < script_count; ++i) {
    CKL_WideString name;
    CPDF_Action action = scripts.GetJSAction(i, name);
    if (action.GetDict()) PrintChain(document, "js " + Utf8(name), action);
  }
  for (KL_INT32 n = 0; n < document->PageCount(); ++n) {
    CPDF_Dictionary* page = document->PageDictAt(n);
    if (!page) continue;
    const std::string source = "page " + std::to_string(n + 1);
    PrintAA(document, source, page->GetDict("AA"));
    const CPDF_Array* annots = page->GetArray("Annots");
    for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
      CPDF_Dictionary* annot = annots->GetDict(i);
      if (!annot) continue;
      const std::string annot_source = source + " annot " + std::to_string(i);
      if (CPDF_Dictionary* action = annot->GetDict("A"))
        PrintChain(document, annot_source + " A", CPDF_Action(action));
      PrintAA(document, annot_source, annot->GetDict("AA"));
    }
  }
  const auto items = OutlineItems(document);
  for (size_t k = 0; k < items.size(); ++k) {
    CPDF_Action action = items[k].second.GetAction();
    if (action.GetDict()) PrintChain(document, "outline " + std::to_string(k), action);
  }
  return 0;
}
