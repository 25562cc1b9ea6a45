// libFuzzer target over the action handler: the input is a PDF opened from
// memory; every action of its catalog (open action, additional actions,
// document scripts), of its pages and their annotations and of its outline
// runs through CReader_ActionHandler. The application records what would
// reach the shell, the web or another document, the form and media
// handlers record their actions, and there is no script engine.
// Seeds: annot/tests/data/chains.pdf and loop.pdf (the suite replays them,
// and long.pdf, through Reader_ActionChainFuzzOne; long.pdf's chain of
// 10,000 actions is too slow to fuzz from).
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "annot/actions/creader_actionhandler.h"
#include "annot/actions/creader_fieldeventdata.h"
#include "annot/actions/creader_formactionhandler.h"
#include "annot/actions/creader_mediaactionhandler.h"
#include "annot/fuzz/reader_codecscope.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_docowner.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_bookmark.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/cpdf_nametree.h"

namespace action_chain_fuzz {

// Pages and outline items looked at per input; enough for every seed.
constexpr int kMaxPages = 64;
constexpr int kMaxOutlineItems = 4096;

class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return CKL_WideString(u"/fuzz/input.pdf"); }
  uint32_t GetPermissions() override { return 0xFFFFFFFF; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
};

// Counts what would leave the process instead of doing it.
class RecordingApp : public CReader_App {
 public:
  IReader_Document* OpenDocument(const CKL_WideString&, intptr_t, int32_t,
                                 const CKL_WideString&) override {
    ++calls;
    return nullptr;
  }
  int32_t ActivateDocument(IReader_Document*) override { return ++calls, 1; }
  int32_t LaunchFile(const CKL_WideString&, const CKL_WideString&, const CKL_WideString&,
                     int32_t) override {
    return ++calls, 1;
  }
  int32_t OpenURL(const CKL_WideString&) override { return ++calls, 0; }
  int calls = 0;
};

class RecordingHandlers : public CReader_FormActionHandler, public CReader_MediaActionHandler {
 public:
  int32_t DoHide(const CPDF_Action&, CReader_Document*) override { return ++calls, 1; }
  int32_t DoSubmitForm(const CPDF_Action&, CReader_Document*, CReader_DocView*) override {
    return ++calls, 1;
  }
  int32_t DoResetForm(const CPDF_Action&, CReader_Document*) override { return ++calls, 1; }
  int32_t DoImportData(const CPDF_Action&, CReader_Document*, CReader_DocView*) override {
    return ++calls, 1;
  }
  int32_t DoRendition(const CPDF_Action&, CReader_Document*, CReader_DocView*) override {
    return ++calls, 1;
  }
  int32_t DoSound(const CPDF_Action&, CReader_Document*, CReader_DocView*) override {
    return ++calls, 1;
  }
  int32_t DoMovie(const CPDF_Action&, CReader_Document*, CReader_DocView*) override {
    return ++calls, 1;
  }
  int calls = 0;
};

// Runs the actions of one input against one document and view.
class Runner {
 public:
  Runner(CReader_ActionHandler& handler, CReader_Document& document, CReader_DocView& view,
         CPDF_InteractiveForm& form)
      : handler_(handler), document_(document), view_(view), form_(form) {}

  void RunCatalog(CPDF_Document* core) {
    CPDF_Dictionary* root = core->GetRoot();
    if (!root) return;
    if (CPDF_Dictionary* open = root->GetDict("OpenAction"))
      handler_.DoAction(CPDF_Action(open), &document_, View(), 0);
    RunDocumentActions(root->GetDict("AA"));
    CPDF_NameTree scripts(core, "JavaScript");
    const int count = scripts.GetCount();
    for (int i = 0; i < count && i < kMaxOutlineItems; ++i) {
      CKL_WideString name;
      CPDF_Object* value = scripts.LookupValueByIndex(i, name);
      if (CPDF_Dictionary* dict = value ? value->GetDict() : nullptr)
        handler_.RunDocJavaScript(CPDF_Action(dict), name, &document_, 0);
    }
  }

  void RunPage(CPDF_Dictionary* page) {
    RunDocumentActions(page->GetDict("AA"));
    CPDF_Array* annots = page->GetArray("Annots");
    for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
      CPDF_Dictionary* annot = annots->GetDict(i);
      if (!annot) continue;
      if (CPDF_Dictionary* action = annot->GetDict("A"))
        handler_.DoLinkAction(CPDF_Action(action), &document_, View());
      const CKL_ByteString subtype = annot->GetString("Subtype");
      CPDF_AAction aa(annot->GetDict("AA"));
      for (KL_POSITION pos = aa.GetStartPos(); pos;) {
        int trigger = 0;
        const CPDF_Action action = aa.GetNextAction(pos, trigger);
        if (subtype == "Widget") {
          CReader_FieldEventData event;
          CPDF_Field* field = form_.GetFieldByDict(annot);
          if (trigger == CPDF_AAction::kKeyStroke || trigger == CPDF_AAction::kValidate)
            handler_.RunFieldJavaScript(action, trigger, &document_, field, &event);
          else
            handler_.DoFieldAction(action, trigger, &document_, View(), field, &event);
        } else {
          handler_.DoScreenAction(action, trigger, &document_, View(), nullptr);
        }
      }
    }
  }

  void RunOutline(CPDF_Dictionary* outlines) {
    // Items are walked iteratively and each at most once: outlines from
    // files may be cyclic or deep.
    std::unordered_set<const CPDF_Dictionary*> seen;
    std::vector<CPDF_Dictionary*> pending;
    if (outlines) pending.push_back(outlines->GetDict("First"));
    while (!pending.empty() && static_cast<int>(seen.size()) < kMaxOutlineItems) {
      CPDF_Dictionary* item = pending.back();
      pending.pop_back();
      if (!item || !seen.insert(item).second) continue;
      const CPDF_Bookmark bookmark(item);
      if (CPDF_Dictionary* action = item->GetDict("A"))
        handler_.DoBookmarkAction(&bookmark, CPDF_Action(action), 0, &document_, View());
      pending.push_back(item->GetDict("Next"));
      pending.push_back(item->GetDict("First"));
    }
  }

 private:
  void RunDocumentActions(CPDF_Dictionary* dict) {
    CPDF_AAction aa(dict);
    for (KL_POSITION pos = aa.GetStartPos(); pos;) {
      int trigger = 0;
      const CPDF_Action action = aa.GetNextAction(pos, trigger);
      handler_.DoDocumentAction(action, trigger, &document_, View());
    }
  }
  // A chain may have taken the view away; later chains then run without.
  CReader_DocView* View() { return document_.HasView(&view_) ? &view_ : nullptr; }

  CReader_ActionHandler& handler_;
  CReader_Document& document_;
  CReader_DocView& view_;
  CPDF_InteractiveForm& form_;
};

}  // namespace action_chain_fuzz

// One input; the seed-corpus test calls it directly. Answers the number of
// calls that reached the recording application and handlers, -1 when the
// input does not open.
int Reader_ActionChainFuzzOne(const uint8_t* data, size_t size) {
  using namespace action_chain_fuzz;
  if (size > 0xFFFFFFFFu) return -1;
  Reader_CodecScope codecs;
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess ||
      !parser.GetDocument())
    return -1;
  CPDF_Document* core = parser.GetDocument();
  CReader_App* previous = Reader_GetApp();
  int calls = 0;
  {
    RecordingApp app;
    Reader_SetApp(&app);
    Owner owner;
    CPDF_InteractiveForm form(core, false);
    RecordingHandlers handlers;
    CReader_ActionHandler handler(&app);
    handler.SetFormActionHandler(&handlers);
    handler.SetMediaActionHandler(&handlers);
    {
      CReader_Document document(&owner);
      document.Initialize(core);
      CReader_DocView view;
      document.AddView(&view);
      document.SetCurrentView(&view);
      app.AddDocument(&document);
      Runner runner(handler, document, view, form);
      runner.RunCatalog(core);
      const int pages = core->PageCount();
      for (int i = 0; i < pages && i < kMaxPages; ++i)
        if (CPDF_Dictionary* page = core->PageDictAt(i)) runner.RunPage(page);
      if (CPDF_Dictionary* root = core->GetRoot()) runner.RunOutline(root->GetDict("Outlines"));
      app.RemoveDocument(&document);
      if (document.HasView(&view)) document.RemoveView(&view);
    }
    calls = app.calls + handlers.calls;
    Reader_SetApp(previous);
  }
  return calls;
}

// The test suite, which has its own entry point, replays the seeds through
// Reader_ActionChainFuzzOne instead.
#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader_ActionChainFuzzOne(data, size);
  return 0;
}
#endif
