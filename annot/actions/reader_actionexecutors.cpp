#include "annot/actions/reader_actionexecutors.h"

#include <limits>
#include <vector>

#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_mapptrtoptr.h"
#include "baseannot_ids.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_launchwin.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "pdf/interactive/cpdf_ocproperties.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"
#include "platform/win/win.h"

namespace action_executors_detail {

// "Could not open the file; File not found." in the BaseAnnot pack.
constexpr uint32_t kFileNotFoundText = 20085;
// The file finder is handed at most this many characters of a path.
constexpr int kMaxFinderPath = 260;

IReader_App* AppOf(CReader_Document* document) { return document ? document->GetApp() : nullptr; }

CKL_WideString FromLocal(const CKL_ByteString& bytes) {
  return CKL_WideString::FromLocal(static_cast<const char*>(bytes), bytes.GetLength());
}

bool IsURL(const CKL_WideString& path) {
  return PathIsURLW(static_cast<const char16_t*>(path)) != FALSE;
}

bool IsRelative(const CKL_WideString& path) {
  return PathIsRelativeW(static_cast<const char16_t*>(path)) != FALSE;
}

bool EndsInPdf(const CKL_WideString& path) {
  return path.GetLength() >= 4 && path.Right(4).CompareNoCase(u".pdf") == 0;
}

// The path a document was opened from: the address for a document that
// came from the web, else its file.
CKL_WideString DocumentPath(IReader_Document* document) {
  CKL_WideString path;
  if (document) document->GetFilePath(path, 0);
  return path;
}

// The drive and folder of the document's path (up to its last separator of
// either kind) in front of a relative path.
CKL_WideString JoinToDocumentFolder(CReader_Document* document, const CKL_WideString& relative) {
  const CKL_WideString base = DocumentPath(document);
  int cut = base.GetLength() - 1;
  while (cut >= 0 && base[cut] != u'/' && base[cut] != u'\\') --cut;
  return base.Left(cut + 1) + relative;
}

// A relative path joined to the document's folder. True when the path
// (as given or joined) is a web address, which then went to the web
// opener; false with `path` the file to go on with.
bool OpenedAsAddress(IReader_App* app, CReader_Document* document, CKL_WideString& path) {
  if (!IsURL(path) && IsRelative(path)) path = JoinToDocumentFolder(document, path);
  if (!IsURL(path)) return false;
  app->OpenURL(path);
  return true;
}

// Paths are the same when they differ only in case or in the kind of
// separator, as a Windows form and the POSIX form of one file do.
bool SamePath(const CKL_WideString& a, const CKL_WideString& b) {
  CKL_WideString left = a;
  CKL_WideString right = b;
  left.Replace(u"\\", u"/");
  right.Replace(u"\\", u"/");
  return left.CompareNoCase(static_cast<const char16_t*>(right)) == 0;
}

// The first open document with that path, brought to the front.
IReader_Document* ActivateOpenDocument(IReader_App* app, const CKL_WideString& path) {
  const int32_t count = app->GetDocumentCount();
  for (int32_t i = 0; i < count; ++i) {
    IReader_Document* open = app->GetDocument(i);
    if (!open || !SamePath(DocumentPath(open), path)) continue;
    app->ActivateDocument(open);
    return open;
  }
  return nullptr;
}

IReader_Document* OpenAsGiven(IReader_App* app, const CKL_WideString& path) {
  return app->OpenDocument(path, 0, 1, CKL_WideString());
}

// Shows the destination's page in the document's current view with the
// destination's fit and every parameter after it. Nulls ("keep the current
// value") are not passed on as 0, which the view reads as the bottom of the
// page: trailing ones are left out and the others passed as NaN, both of
// which the view reads as unchanged.
void ShowDestination(IReader_Document* document, CPDF_Array* dest) {
  CReader_DocView* view = document->GetCurrentView();
  if (!view) return;
  const CPDF_Dest handle(dest);
  KL_INT32 end = dest ? dest->GetCount() : 0;
  while (end > 2) {
    const CPDF_Object* last = dest->GetValue(end - 1);
    if (last && !last->IsNull()) break;
    --end;
  }
  std::vector<float> params;
  for (KL_INT32 i = 2; i < end; ++i) {
    const CPDF_Object* value = dest->GetValue(i);
    params.push_back(value && !value->IsNull() ? dest->GetNumber(i)
                                               : std::numeric_limits<float>::quiet_NaN());
  }
  view->GoToPageWithZoom(handle.GetPageIndex(document->GetPDFDocument()), handle.GetZoomMode(),
                         params.data(), static_cast<int32_t>(params.size()));
}

// The module's text; its own pack's when the module is not running.
CKL_WideString FileNotFoundText(IReader_App* app) {
  if (auto* module = Reader_FindModuleAs<CReader_BaseAnnotModule>(app, "BaseAnnot"))
    return module->LoadText(kFileNotFoundText);
  CReader_CompiledResData data(baseannot_pack());
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  if (!pack) return CKL_WideString();
  CKL_WideString text = app->LoadStringFrom(pack, kFileNotFoundText);
  pack->Release();
  return text;
}

// Tells the user when no file answers to the path. Very long paths are
// looked for by their first characters only, as the finder takes no more.
void CheckFileExists(IReader_App* app, const CKL_WideString& path) {
  const CKL_WideString searched =
      path.GetLength() >= kMaxFinderPath ? path.Left(kMaxFinderPath) : path;
  WIN32_FIND_DATAW found = {};
  HANDLE search = FindFirstFileW(static_cast<const char16_t*>(searched), &found);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    return;
  }
  if (CReader_UIManager* ui = app->GetUIManager())
    ui->MessageBox(FileNotFoundText(app), MB_ICONEXCLAMATION, CKL_WideString(), nullptr, 0,
                   nullptr);
}

}  // namespace action_executors_detail

using namespace action_executors_detail;

void Reader_RunGoToAction(const CPDF_Action& action, CReader_Document* document,
                          CReader_DocView* view) {
  if (!view) return;
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  view->GoToDest(CPDF_Dest(action.GetDest(core)));
}

void Reader_RunGoToRAction(const CPDF_Action& action, CReader_Document* document) {
  IReader_App* app = AppOf(document);
  if (!app) return;
  CKL_WideString path = action.GetFilePath();
  IReader_Document* target = nullptr;
  if (EndsInPdf(path)) {
    if (OpenedAsAddress(app, document, path)) return;
    target = ActivateOpenDocument(app, path);
  }
  if (!target) target = OpenAsGiven(app, path);
  if (!target) return;
  // The destination belongs to the target: a page reference or a named
  // destination is looked up there.
  ShowDestination(target, action.GetDest(target->GetPDFDocument()));
}

void Reader_RunLaunchAction(const CPDF_Action& action, CReader_Document* document) {
  IReader_App* app = AppOf(document);
  if (!app) return;
  CKL_WideString path = action.GetFilePath();
  const CPDF_LaunchWin win(action.GetWinParam());
  const CKL_ByteString win_file = win.GetFileName();
  if (!win_file.IsEmpty()) path = FromLocal(win_file);
  const bool print = win.GetOperation().EqualNoCase("Print");
  if (path.IsEmpty() || OpenedAsAddress(app, document, path)) return;
  if (!EndsInPdf(path)) {
    if (app->LaunchFile(path, FromLocal(win.GetParameters()), FromLocal(win.GetDefaultDir()),
                        print ? 0 : 1))
      return;
  } else {
    if (ActivateOpenDocument(app, path)) return;
    if (GetFileAttributesW(static_cast<const char16_t*>(path)) != INVALID_FILE_ATTRIBUTES) {
      if (!app->IsSafeReadingMode()) {
        if (OpenAsGiven(app, path)) return;
      } else if (CReader_UIManager* ui = app->GetUIManager()) {
        ui->ShowFileMessage(path);
      }
    }
  }
  CheckFileExists(app, path);
}

void Reader_RunURIAction(const CPDF_Action& action, CReader_Document* document) {
  IReader_App* app = AppOf(document);
  if (!app) return;
  const CKL_ByteString uri = action.GetURI(document->GetPDFDocument());
  app->OpenURL(CKL_WideString::FromUTF8(static_cast<const char*>(uri), uri.GetLength()));
}

void Reader_RunNamedAction(const CPDF_Action& action, CReader_Document* document) {
  IReader_App* app = AppOf(document);
  if (!app) return;
  // Nameless items (separators) are never run.
  const CKL_ByteString name = action.GetNamedAction();
  if (name.IsEmpty()) return;
  app->QueryUIManager(reinterpret_cast<intptr_t>(&name));
}

void Reader_RunSetOCGStateAction(const CPDF_Action& action, CReader_Document* document,
                                 CReader_DocView* view) {
  CPDF_OCProperties* properties = document ? document->GetOCProperties() : nullptr;
  if (!properties || !view) return;
  auto* context = static_cast<CPDF_OCContext*>(view->GetOCContext());
  if (!context) return;

  // The wanted visibility per group; a Toggle flips what the entries
  // before it decided, so the State array acts in order.
  CKL_MapPtrToPtr wanted(10);
  std::vector<CPDF_Dictionary*> order;
  const int state_count = action.CountOCGStates();
  for (int i = 0; i < state_count; ++i) {
    int kind = 0;
    CKL_ArrayTemplate<CPDF_Dictionary*> groups;
    if (!action.GetOCGStates(i, kind, groups)) continue;
    for (KL_INT32 g = 0; g < groups.GetSize(); ++g) {
      CPDF_Dictionary* group = groups[g];
      if (!group) continue;
      void* before = nullptr;
      const bool known = wanted.Lookup(group, before);
      bool visible = kind == 0;
      if (kind == 2) visible = known ? before == nullptr : !context->GetOCGVisible(group);
      if (!known) order.push_back(group);
      wanted.SetAt(group, visible ? group : nullptr);
    }
  }

  struct Shown {
    CReader_PageView* page_view;
    CPDF_Dictionary* page;
    int changes;
  };
  std::vector<Shown> shown;
  CPDF_Document* core = document->GetPDFDocument();
  for (CReader_PageView* page_view : view->GetVisiblePageViews()) {
    shown.push_back({page_view, core ? core->PageDictAt(page_view->GetPageIndex()) : nullptr, 0});
  }

  for (CPDF_Dictionary* group : order) {
    void* state = nullptr;
    wanted.Lookup(group, state);
    const bool visible = state != nullptr;
    if (context->GetOCGVisible(group) == visible) continue;
    context->SetOCGState(group, visible, true);
    for (Shown& entry : shown) {
      if (entry.page && properties->IsOCGInPage(entry.page, group)) ++entry.changes;
    }
  }

  for (const Shown& entry : shown) {
    if (!entry.changes) continue;
    IReader_PageWindow* window = entry.page_view->GetPageWindow();
    if (!window) continue;
    KL_RECT rect;
    entry.page_view->GetPageRect(&rect);
    // What was rendered before still shows the old visibility.
    window->ResetPageRendering(entry.page_view->GetPageIndex());
    window->InvalidateRect(rect, 1);
  }
}
