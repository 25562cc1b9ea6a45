#include "js/api/cjs_scriptruntime.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_document.h"
#include "js/api/cjs_runtimeadapter.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/ijs_scripthost.h"
#include "js/engine/js_engine.h"

namespace cjs_scriptruntime {

// The host of a runtime made without one: every answer is the base's.
IJS_ScriptHost& DefaultHost() {
  static IJS_ScriptHost host;
  return host;
}

constexpr int kThis = -1;

struct ListedObject {
  const char16_t* name;  // as listed, before dotting
  int step;              // class step, or kThis
};

// The predefined objects in listing order. Only the names from "ADBC" on
// answer property and method listings.
constexpr std::array<ListedObject, 44> kListed = {{
    {u"border", 1},
    {u"display", 2},
    {u"font", 3},
    {u"highlight", 4},
    {u"position", 5},
    {u"scaleHow", 6},
    {u"scaleWhen", 7},
    {u"style", 8},
    {u"zoomtype", 9},
    {u"ADBC", 10},
    {u"Annotation", 11},
    {u"app", 12},
    {u"app_media", 13},
    {u"Bookmark", 14},
    {u"Collab", 15},
    {u"color", 16},
    {u"Column", 17},
    {u"ColumnInfo", 18},
    {u"Connection", 19},
    {u"console", 20},
    {u"cursor", 21},
    {u"Data", 22},
    {u"DataSourceInfo", 23},
    {u"this", kThis},
    {u"doc_media", 25},
    {u"event", 26},
    {u"FDF", 27},
    {u"Field", 28},
    {u"FullScreen", 30},
    {u"global", 31},
    {u"identity", 33},
    {u"Link", 34},
    {u"MediaData", 35},
    {u"MediaPlayer", 36},
    {u"MediaSettings", 37},
    {u"OCG", 38},
    {u"PlayerInfoList", 39},
    {u"PrintParams", 40},
    {u"Rendition", 41},
    {u"Row", 42},
    {u"ScreenAnnot", 43},
    {u"StatementObj", 44},
    {u"TableInfo", 45},
    {u"util", 46},
}};
constexpr size_t kFirstClassListing = 9;  // "ADBC"

template <class Row>
int32_t AppendNames(std::span<const Row> rows, std::vector<CKL_WideString>& names) {
  for (const Row& row : rows) names.emplace_back(row.name);
  return static_cast<int32_t>(rows.size());
}

}  // namespace cjs_scriptruntime

CKL_WideString JSApi_DottedObjectName(const char16_t* name) {
  CKL_WideString dotted(name);
  dotted.Replace(u"_", u".");
  return dotted;
}

CJS_ScriptRuntime::CJS_ScriptRuntime(IJS_ScriptHost* owner, bool database_off, void* /*reserved*/)
    : owner_(owner ? owner : &cjs_scriptruntime::DefaultHost()), databaseOff_(database_off) {
  if (!JSEngine_CreateRuntime(this)) return;
  classesDefined_ = JSApi_DefineAllClasses(this, !databaseOff_);
  // Without a current document the scripts' this object is app.
  JSEngine_SetThisObjectClass(this, JSEngine_GetClassIndex(this, u"app"));
}

CJS_ScriptRuntime::~CJS_ScriptRuntime() {
  // A context whose run is on the stack (the runtime ends from inside a
  // script) is left to end itself when the run returns.
  for (auto& context : contexts_) {
    if (!context->IsRunning()) continue;
    context->Orphan();
    context.release();
  }
  contexts_.clear();
  JSEngine_DestroyRuntime(this);
  pendingEvents_.clear();
  adapter_.reset();
}

CJS_ScriptContext* CJS_ScriptRuntime::NewContext() {
  auto context = std::make_unique<CJS_ScriptContext>(this);
  contexts_.push_back(std::move(context));
  return contexts_.back().get();
}

void CJS_ScriptRuntime::ReleaseContext(CJS_ScriptContext* context) {
  auto found = std::find_if(contexts_.begin(), contexts_.end(),
                            [context](const auto& listed) { return listed.get() == context; });
  if (found != contexts_.end()) contexts_.erase(found);
}

void CJS_ScriptRuntime::SelectDocument(CReader_Document* document) {
  if (document == currentDocument_) return;
  currentDocument_ = document;
  const int document_class = JSEngine_GetClassIndex(this, u"Document");
  Dobject* this_object = document ? JSEngine_GetThisObject(this) : nullptr;
  if (this_object && document_class >= 0 &&
      JSEngine_GetObjectClassIndex(this_object) == document_class) {
    if (auto* impl = JSApi_ImplOf<CJS_DocumentImpl>(this_object)) impl->SetDocument(document);
  }
}

void CJS_ScriptRuntime::SetCurrentDocument(CReader_Document* document) {
  SelectDocument(document);
  // Every run takes the this class it was given back off the engine's
  // stack, so the class is given again for each run, also when the
  // document stays: else the second script of a document ran with app.
  JSEngine_SetThisObjectClass(this, JSEngine_GetClassIndex(this, document ? u"Document" : u"app"));
}

CReader_Document* CJS_ScriptRuntime::GetCurrentDocument() { return currentDocument_; }

void CJS_ScriptRuntime::ListPredefinedObjectNames(std::vector<CKL_WideString>& names) {
  names.clear();
  for (const auto& listed : cjs_scriptruntime::kListed)
    names.push_back(JSApi_DottedObjectName(listed.name));
}

int32_t CJS_ScriptRuntime::AppendMemberNames(const CKL_WideString& object, MemberKind kind,
                                             std::vector<CKL_WideString>& names) {
  const auto& listed = cjs_scriptruntime::kListed;
  const size_t first = kind == MemberKind::kConstants ? 0 : cjs_scriptruntime::kFirstClassListing;
  for (size_t i = first; i < listed.size(); ++i) {
    if (!(JSApi_DottedObjectName(listed[i].name) == object)) continue;
    int step = listed[i].step;
    if (step == cjs_scriptruntime::kThis) step = currentDocument_ ? kJSStepDocument : kJSStepApp;
    const CJS_ClassDefinition& definition = JSApi_GetClassStep(step)->definition;
    switch (kind) {
      case MemberKind::kConstants:
        return definition.constants ? cjs_scriptruntime::AppendNames(definition.constants(), names)
                                    : 0;
      case MemberKind::kProperties:
        return definition.properties
                   ? cjs_scriptruntime::AppendNames(definition.properties(), names)
                   : 0;
      case MemberKind::kMethods:
        return definition.methods ? cjs_scriptruntime::AppendNames(definition.methods(), names) : 0;
    }
  }
  return 0;
}

int32_t CJS_ScriptRuntime::GetConstantNames(const CKL_WideString& object,
                                            std::vector<CKL_WideString>& names) {
  return AppendMemberNames(object, MemberKind::kConstants, names);
}

int32_t CJS_ScriptRuntime::GetPropertyNames(const CKL_WideString& object,
                                            std::vector<CKL_WideString>& names) {
  return AppendMemberNames(object, MemberKind::kProperties, names);
}

int32_t CJS_ScriptRuntime::GetMethodNames(const CKL_WideString& object,
                                          std::vector<CKL_WideString>& names) {
  return AppendMemberNames(object, MemberKind::kMethods, names);
}

bool CJS_ScriptRuntime::IsBusy() { return busy_; }

CJS_RuntimeAdapter* CJS_ScriptRuntime::GetAdapter() {
  if (!adapter_) adapter_ = std::make_unique<CJS_RuntimeAdapter>(this);
  return adapter_.get();
}

bool CJS_ScriptRuntime::BeginEvent(const CKL_WideString& target, int32_t event_code) {
  if (target.IsEmpty()) return true;
  for (const PendingEvent& pending : pendingEvents_) {
    if (pending.code == event_code && pending.target == target) return false;
  }
  pendingEvents_.push_back({target, event_code});
  return true;
}

void CJS_ScriptRuntime::EndEvent(const CKL_WideString& target, int32_t event_code) {
  auto found =
      std::find_if(pendingEvents_.begin(), pendingEvents_.end(), [&](const PendingEvent& pending) {
        return pending.code == event_code && pending.target == target;
      });
  pendingEvents_.erase(found, pendingEvents_.end());
}
