// The Document members that write the document's data out: data objects,
// saving under a new name, printing (with a PrintParams object or without)
// and closing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/ireader_printjob.h"
#include "js/api/cjs_app.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_printparams.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_engine_runtime.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/document/cjs_readerdocument_gates.h"

namespace cjs_readerdocument_data {

using cjs_readerdocument_gates::ReadingGate;

// A file name alone: no folder, no drive, neither "." nor "..".
bool IsPlainFileName(const CKL_WideString& name) {
  if (name.IsEmpty() || name == u"." || name == u"..") return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    const char16_t c = name[i];
    if (c == u'/' || c == u'\\' || c == u':' || c == 0) return false;
  }
  return true;
}

bool MakePrivateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return false;
  return chmod(folder.c_str(), 0700) == 0;
}

// The print settings a script passes, before they go to the job.
struct PrintRequest {
  bool ui = true;
  int32_t start = -1;
  int32_t end = -1;
  bool reverse = false;
  bool annotations = true;
};

bool IsBoolean(const CJS_TypedValue& value) { return value.GetType() == kJSApiTypeBoolean; }
bool IsNumber(const CJS_TypedValue& value) { return value.GetType() == kJSApiTypeNumber; }

CJS_TypedValue PropertyOf(Dobject* object, const char16_t* name) {
  JSValue* value = object ? JSEngine_GetProperty(object, name) : nullptr;
  return value ? JSApi_TypedValueFromEngine(value) : CJS_TypedValue();
}

// Runs the document's print job set up by `configure`; false without a
// job (no view to print from).
template <class Configure>
bool RunPrintJob(CReader_Document* document, Configure configure) {
  void* made = document->CreatePrintJob();
  if (!made) return false;
  auto* job = static_cast<IReader_PrintJob*>(static_cast<CReader_DocService*>(made));
  configure(*job);
  job->Print();
  document->ReleaseObject(made);
  return true;
}

}  // namespace cjs_readerdocument_data

using namespace cjs_readerdocument_data;

std::string JSApi_DataObjectFolder() {
  std::filesystem::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  const std::filesystem::path folder = base / "kelstreader" / "data-objects";
  if (!MakePrivateFolder(folder)) return {};
  return folder.string();
}

bool CJS_ReaderDocumentImpl::createDataObject(CJS_ContextKey* key,
                                              const CJS_ArgumentList& arguments, CJS_TypedValue&,
                                              CKL_WideString&) {
  if (const std::optional<bool> answer = ReadingGate(GetReaderDocument(), key)) return *answer;
  const CKL_WideString name =
      arguments.GetSize() > 0 ? arguments.GetAt(0).ToWideString() : CKL_WideString();
  const CKL_WideString text =
      arguments.GetSize() > 1 ? arguments.GetAt(1).ToWideString() : CKL_WideString();
  if (!IsPlainFileName(name)) return false;
  // Never the working folder: a reader started from the desktop runs in
  // the home folder, where a document could rewrite the user's files.
  const std::string folder = JSApi_DataObjectFolder();
  if (folder.empty()) return false;
  const std::string path = folder + "/" + static_cast<const char*>(name.UTF8Encode());
  const CKL_ByteString bytes = CKL_ByteString::FromUnicode(text);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const size_t size = static_cast<size_t>(bytes.GetLength());
  const bool written =
      size == 0 || write(fd, static_cast<const char*>(bytes), size) == static_cast<ssize_t>(size);
  close(fd);
  // An empty value leaves nothing to read back.
  std::error_code error;
  return written && std::filesystem::file_size(path, error) > 0 && !error;
}

bool CJS_ReaderDocumentImpl::saveAs(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                    CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (const std::optional<bool> answer = ReadingGate(document, key)) return *answer;
  const int32_t count = arguments.GetSize();
  CKL_WideString path;
  if (count >= 1 && count <= 5) path = JSApi_DOSPathFromDIPath(arguments.GetAt(0).ToWideString());
  if (path.IsEmpty()) return true;
  // A failed save must not look like a saved document: a script may close
  // the document next. An unchanged document is copied to the path, which
  // answers 0 even when the copy is made.
  const bool changed = document->IsModified() != 0;
  if (document->SaveAs(path, 0, 0, 0) != 0) return true;
  std::error_code error;
  return !changed && std::filesystem::is_regular_file(
                         std::filesystem::path(static_cast<const char*>(path.UTF8Encode())), error);
}

bool CJS_ReaderDocumentImpl::print(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                   CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (const std::optional<bool> answer = ReadingGate(document, key)) return *answer;
  const int32_t last_page = document->GetPageCount() - 1;
  const int32_t count = arguments.GetSize();
  PrintRequest request;
  const CJS_TypedValue first = arguments.GetAt(0);
  if (count == 1 && first.GetType() == kJSApiTypeHostObject) {
    CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
    CJS_ScriptRuntime* runtime = context ? context->GetRuntime() : nullptr;
    Dobject* object = first.ToHostObject();
    if (!runtime || !object ||
        JSEngine_GetObjectClassIndex(object) !=
            JSEngine_GetClassIndex(runtime, CJS_PrintParamsImpl::kClassName))
      return false;
    auto* params = JSApi_ImplOf<CJS_PrintParamsImpl>(object);
    if (!params) return false;
    const CJS_TypedValue first_page = PropertyOf(object, u"firstPage");
    const CJS_TypedValue last = PropertyOf(object, u"lastPage");
    const CJS_TypedValue subset = PropertyOf(object, u"subset");
    const CJS_TypedValue printer = PropertyOf(object, u"printerName");
    int32_t from = 0, to = -1;
    if (IsNumber(first_page) && IsNumber(last)) {
      from = first_page.ToInteger();
      to = last.ToInteger();
    }
    if (from < 0 || from > last_page) from = 0;
    if (to < from || to > last_page) to = last_page;
    const int32_t interactive = params->GetInteractive();
    const int32_t subset_value = IsNumber(subset) ? subset.ToInteger() : -3;
    const CKL_WideString printer_name =
        printer.GetType() == kJSApiTypeString ? printer.ToWideString() : CKL_WideString();
    return RunPrintJob(document, [&](IReader_PrintJob& job) {
      job.SetPrintRange(3, from + 1, to + 1);
      job.SetSilent(interactive == 1 || interactive == 2 ? 1 : 0);
      job.SetSubset(subset_value == -5 ? 2 : subset_value == -4 ? 1 : 0);
      if (!printer_name.IsEmpty()) job.SetPrinterName(printer_name);
    });
  }
  if (count == 1 && first.GetType() == kJSApiTypeObject) {
    Dobject* object = first.ToPlainObject();
    if (!object) return false;
    const CJS_TypedValue ui = PropertyOf(object, u"bUI");
    const CJS_TypedValue reverse = PropertyOf(object, u"bReverse");
    const CJS_TypedValue annotations = PropertyOf(object, u"bAnnotations");
    const CJS_TypedValue start = PropertyOf(object, u"nStart");
    const CJS_TypedValue end = PropertyOf(object, u"nEnd");
    if (IsBoolean(ui)) request.ui = ui.ToBool();
    if (IsBoolean(reverse)) request.reverse = reverse.ToBool();
    if (IsBoolean(annotations)) request.annotations = annotations.ToBool();
    if (IsNumber(start)) request.start = start.ToInteger();
    if (IsNumber(end)) request.end = end.ToInteger();
  } else if (count == 1 && !IsBoolean(first)) {
    return false;
  } else if (count >= 1 && count <= 10) {
    if (IsBoolean(first)) request.ui = first.ToBool();
    if (IsNumber(arguments.GetAt(1))) request.start = arguments.GetAt(1).ToInteger();
    if (IsNumber(arguments.GetAt(2))) request.end = arguments.GetAt(2).ToInteger();
    if (IsBoolean(arguments.GetAt(6))) request.reverse = arguments.GetAt(6).ToBool();
    if (IsBoolean(arguments.GetAt(7))) request.annotations = arguments.GetAt(7).ToBool();
  }
  if (request.start >= 0) {
    if (request.end < 0)
      request.end = request.start;
    else
      request.ui = false;
  } else if (request.end >= 0) {
    request.start = 0;
  }
  request.start = std::min(request.start, last_page);
  request.end = std::min(request.end, last_page);
  return RunPrintJob(document, [&](IReader_PrintJob& job) {
    if (request.start < 0 || request.end < 0)
      job.SetPrintRange(0, 0, 0);
    else
      job.SetPrintRange(3, request.start + 1, request.end + 1);
    job.SetSilent(request.ui ? 0 : 1);
    job.SetReversePages(request.reverse ? 1 : 0);
    job.SetPrintWhat(request.annotations ? 1 : 0);
  });
}

bool CJS_ReaderDocumentImpl::getPrintParams(CJS_ContextKey* key, const CJS_ArgumentList&,
                                            CJS_TypedValue& result, CKL_WideString&) {
  if (!GetReaderDocument()) return false;
  Dobject* object = JSApi_NewObjectOfClass(key, CJS_PrintParamsImpl::kClassName);
  auto* params = JSApi_ImplOf<CJS_PrintParamsImpl>(object);
  if (!params) return false;
  result.SetHolder(params->GetHolder());
  return true;
}

bool CJS_ReaderDocumentImpl::getURL(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                    CJS_TypedValue&, CKL_WideString&) {
  if (const std::optional<bool> answer = ReadingGate(GetReaderDocument(), key)) return *answer;
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  CJS_ScriptRuntime* runtime = context ? context->GetRuntime() : nullptr;
  CReader_Document* current = runtime ? runtime->GetCurrentDocument() : nullptr;
  if (!current || !current->GetInterForm()) return false;
  IReader_App* app = current->GetApp();
  if (!app) return false;
  const CKL_WideString url =
      arguments.GetSize() > 0 ? arguments.GetAt(0).ToWideString() : CKL_WideString();
  // No timer script runs while the desktop takes the address.
  runtime->SetBusy(true);
  const bool opened = app->OpenURL(url) != 0;
  runtime->SetBusy(false);
  return opened;
}

bool CJS_ReaderDocumentImpl::closeDoc(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                      CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document) return false;
  const bool no_save = arguments.GetSize() > 0 && arguments.GetAt(0).ToInteger() != 0;
  // The frames close after the script has returned; without asking to save
  // the change mark goes first.
  if (no_save) document->ClearModified();
  if (IReader_App* app = document->GetApp())
    app->PostToDocumentFrames(document, no_save ? 0 : 1, 1);
  return true;
}
