#include "scripting/document/cjs_readerdocument.h"

#include <sys/stat.h>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "js/api/cjs_app.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"
#include "scripting/document/cjs_bookmark.h"
#include "scripting/document/cjs_docmedia.h"

namespace cjs_readerdocument_detail {

// The Document getters refuse quietly: a refused or failed read gives
// undefined and raises nothing, while assignments raise as usual.
template <class Impl, bool (Impl::*Member)(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&)>
int32_t DocQuietGetter(void* host, Dobject* object, JSValue* result, JSValue* /*exception*/,
                       const char16_t* name) {
  CJS_PropertyValue value(CJS_TypedValue::Wrap(result, 0));
  value.BeginGet();
  return JSApi_CallProperty<Impl, Member>(host, object, value, nullptr, name);
}

using Doc = CJS_ReaderDocumentImpl;
using FieldDoc = CJS_FieldDocumentImpl;

#define JSAPI_DOC_ROW(Impl, name, member)                                                     \
  CJS_PropertySpec {                                                                          \
    u## #name, DocQuietGetter<Impl, &Impl::member>, JSApi_PropertySetter<Impl, &Impl::member> \
  }
#define JSAPI_DOC_PROPERTY(name) JSAPI_DOC_ROW(Doc, name, name)
#define JSAPI_DOC_REFUSED(name) JSAPI_DOC_ROW(Doc, name, RefusedProperty)
constexpr CJS_PropertySpec kDocumentProperties[] = {
    JSAPI_DOC_PROPERTY(ADBE),
    JSAPI_DOC_PROPERTY(author),
    JSAPI_DOC_PROPERTY(baseURL),
    JSAPI_DOC_PROPERTY(bookmarkRoot),
    JSAPI_DOC_PROPERTY(calculate),
    JSAPI_DOC_PROPERTY(Collab),
    JSAPI_DOC_PROPERTY(creationDate),
    JSAPI_DOC_PROPERTY(creator),
    JSAPI_DOC_ROW(FieldDoc, delay, delay),
    JSAPI_DOC_PROPERTY(dirty),
    JSAPI_DOC_PROPERTY(documentFileName),
    JSAPI_DOC_PROPERTY(filesize),
    JSAPI_DOC_PROPERTY(icons),
    JSAPI_DOC_PROPERTY(info),
    JSAPI_DOC_PROPERTY(keywords),
    JSAPI_DOC_PROPERTY(layout),
    JSAPI_DOC_PROPERTY(media),
    JSAPI_DOC_PROPERTY(modDate),
    JSAPI_DOC_PROPERTY(mouseX),
    JSAPI_DOC_PROPERTY(mouseY),
    JSAPI_DOC_PROPERTY(numFields),
    JSAPI_DOC_PROPERTY(numPages),
    JSAPI_DOC_PROPERTY(pageNum),
    JSAPI_DOC_PROPERTY(pageWindowRect),
    JSAPI_DOC_PROPERTY(path),
    JSAPI_DOC_PROPERTY(producer),
    JSAPI_DOC_PROPERTY(subject),
    JSAPI_DOC_PROPERTY(title),
    JSAPI_DOC_PROPERTY(zoom),
    JSAPI_DOC_PROPERTY(zoomType),
};
#undef JSAPI_DOC_ROW
#undef JSAPI_DOC_PROPERTY
#undef JSAPI_DOC_REFUSED
static_assert(std::size(kDocumentProperties) == 30);

#define JSAPI_DOC_METHOD(name, count) JSAPI_METHOD(Doc, name, count)
#define JSAPI_DOC_REFUSED(name, count) \
  CJS_MethodSpec { u## #name, JSApi_MethodWrapper<Doc, &Doc::RefusedMethod>, count }
constexpr CJS_MethodSpec kDocumentMethods[] = {
    JSAPI_DOC_METHOD(addAnnot, 0),
    JSAPI_METHOD(FieldDoc, addField, 4),
    JSAPI_DOC_METHOD(addLink, 0),
    JSAPI_DOC_METHOD(addIcon, 0),
    JSAPI_DOC_METHOD(calculateNow, 0),
    JSAPI_DOC_METHOD(closeDoc, 0),
    JSAPI_DOC_METHOD(createDataObject, 0),
    JSAPI_DOC_METHOD(createIcon, 1),
    JSAPI_DOC_METHOD(deletePages, 2),
    JSAPI_DOC_METHOD(exportAsText, 3),
    JSAPI_DOC_METHOD(exportAsFDF, 6),
    JSAPI_DOC_METHOD(exportAsXFDF, 5),
    JSAPI_DOC_METHOD(extractPages, 3),
    JSAPI_DOC_METHOD(getAnnot, 0),
    JSAPI_DOC_METHOD(getAnnots, 2),
    JSAPI_DOC_METHOD(getAnnot3D, 2),
    JSAPI_DOC_METHOD(getAnnots3D, 1),
    JSAPI_METHOD(FieldDoc, getField, 1),
    JSAPI_DOC_METHOD(getIcon, 0),
    JSAPI_DOC_METHOD(getLinks, 0),
    JSAPI_DOC_METHOD(getNthFieldName, 1),
    JSAPI_DOC_METHOD(getOCGs, 0),
    JSAPI_DOC_METHOD(getPageBox, 0),
    JSAPI_DOC_METHOD(getPageNthWord, 3),
    JSAPI_DOC_METHOD(getPageNthWordQuads, 2),
    JSAPI_DOC_METHOD(getPageNumWords, 1),
    JSAPI_DOC_METHOD(getPageRotation, 1),
    JSAPI_DOC_METHOD(getPageTransition, 1),
    JSAPI_DOC_METHOD(getPrintParams, 0),
    JSAPI_DOC_METHOD(getURL, 2),
    JSAPI_DOC_METHOD(importAnFDF, 1),
    JSAPI_DOC_METHOD(importAnXFDF, 1),
    JSAPI_DOC_METHOD(importDataObject, 3),
    JSAPI_DOC_METHOD(importTextData, 2),
    JSAPI_DOC_METHOD(insertPages, 4),
    JSAPI_DOC_METHOD(mailDoc, 0),
    JSAPI_DOC_METHOD(mailForm, 6),
    JSAPI_DOC_METHOD(print, 9),
    JSAPI_DOC_METHOD(removeField, 1),
    JSAPI_DOC_METHOD(replacePages, 4),
    JSAPI_DOC_METHOD(resetForm, 1),
    JSAPI_DOC_METHOD(removeIcon, 0),
    JSAPI_DOC_METHOD(saveAs, 5),
    JSAPI_DOC_METHOD(submitForm, 23),
};
#undef JSAPI_DOC_METHOD
#undef JSAPI_DOC_REFUSED
static_assert(std::size(kDocumentMethods) == 44);

bool DocIsDynamicXFA(CReader_Document* document) { return document->GetXFAKind() == 1; }

CPDF_Dictionary* DocInfo(CReader_Document* document) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  return core ? core->GetInfo() : nullptr;
}

CReader_InterForm* DocForm(CReader_Document* document) {
  return static_cast<CReader_InterForm*>(static_cast<IReader_InterForm*>(document->GetInterForm()));
}

CKL_WideString DocFilePath(CReader_Document* document) {
  CKL_WideString path;
  document->GetFilePath(path, 1);
  return path;
}

// May the user fill the form: modify contents, annotations or fill fields.
bool DocMayFill(CReader_Document* document) {
  return document->CheckPermission(0x08) || document->CheckPermission(0x20) ||
         document->CheckPermission(0x100);
}

// May the user modify the form: contents or annotations and fields.
bool DocMayModifyForm(CReader_Document* document) {
  return document->CheckPermission(0x08) || document->CheckPermission(0x20);
}

void DocClearUndo(CReader_Document* document) {
  if (CReader_UndoManager* undo = Reader_GetUndoManager(document->GetApp())) undo->Clear(document);
}

CReader_DocView* DocCurrentView(CReader_Document* document) {
  return document ? document->GetCurrentView() : nullptr;
}

CReader_PageView* DocCurrentPageView(CReader_Document* document) {
  CReader_DocView* view = DocCurrentView(document);
  return view ? view->GetCurrentPageView() : nullptr;
}

// The zoom type names by destination kind as read; kinds without a name of
// their own read "NoVary".
const char16_t* DocZoomTypeName(int32_t kind) {
  switch (kind) {
    case 1:
    case 5:
      return u"Preferred";
    case 2:
      return u"FitPage";
    case 3:
      return u"FitWidth";
    case 4:
      return u"FitHeight";
    default:
      return u"NoVary";
  }
}

struct DocZoomTypeRow {
  const char16_t* name;
  int32_t kind;  // 0: nothing to show
};
constexpr DocZoomTypeRow kDocZoomTypes[] = {
    {u"NoVary", 0},          {u"FitPage", 2},   {u"FitWidth", 3},    {u"FitHeight", 4},
    {u"FitVisibleWidth", 7}, {u"Preferred", 2}, {u"ReflowWidth", 0},
};

struct DocLayoutRow {
  const char16_t* name;
  int32_t mode;
};
constexpr DocLayoutRow kDocLayouts[] = {
    {u"SinglePage", 0},   {u"OneColumn", 1},     {u"TwoPageLeft", 2},
    {u"TwoPageRight", 2}, {u"TwoColumnLeft", 3}, {u"TwoColumnRight", 3},
};

}  // namespace cjs_readerdocument_detail

using namespace cjs_readerdocument_detail;

CKL_WideString JSApi_DocumentFileName(const CKL_WideString& path) {
  for (int i = path.GetLength() - 1; i >= 0; --i) {
    if (path[i] == u'/' || path[i] == u'\\')
      return i == path.GetLength() - 1 ? CKL_WideString() : path.Mid(i + 1);
  }
  return CKL_WideString();
}

std::span<const CJS_PropertySpec> CJS_ReaderDocumentImpl::GetPropertyTable() {
  return kDocumentProperties;
}
std::span<const CJS_MethodSpec> CJS_ReaderDocumentImpl::GetMethodTable() {
  return kDocumentMethods;
}

int CJS_ReaderDocumentImpl::DefineClass(JSRuntimeKey* key, int object_type) {
  return JSApi_DefineClass(key, kClassName, object_type,
                           JSApi_ConstructObject<CJS_Document, CJS_ReaderDocumentImpl>,
                           JSApi_DestructObject, {}, GetPropertyTable(), GetMethodTable());
}

CJS_ClassDefinition CJS_ReaderDocumentImpl::Definition() {
  return {DefineClass, CJS_Document::GetConstantTable, GetPropertyTable, GetMethodTable, nullptr};
}

void JSApi_InstallDocumentClasses() {
  JSApi_InstallClassStep(kJSStepDocument, CJS_ReaderDocumentImpl::Definition());
  JSApi_InstallClassStep(kJSStepBookmark, CJS_BookmarkImpl::Definition());
  JSApi_InstallClassStep(kJSStepDocMedia, CJS_DocMediaImpl::Definition());
  JSApi_InstallClassStep(kJSStepRendition, CJS_RenditionImpl::Definition());
  JSApi_InstallClassStep(kJSStepScreenAnnot, CJS_ScreenAnnotImpl::Definition());
}

bool CJS_ReaderDocumentImpl::RefusedProperty(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&) {
  return false;
}

bool CJS_ReaderDocumentImpl::RefusedMethod(CJS_ContextKey*, const CJS_ArgumentList&,
                                           CJS_TypedValue&, CKL_WideString&) {
  return false;
}

bool CJS_ReaderDocumentImpl::ADBE(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsGetting()) value.SetNull();
  return true;
}

bool CJS_ReaderDocumentImpl::baseURL(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsGetting()) {
    value.PutWideStringObject(GetBaseURL());
  } else {
    CKL_WideString url;
    value.GetWideString(url);
    SetBaseURL(url);
  }
  return true;
}

bool CJS_ReaderDocumentImpl::InfoText(const char* key, CJS_PropertyValue& value) {
  CReader_Document* document = GetReaderDocument();
  CPDF_Dictionary* info = DocInfo(document);
  if (!info) return false;
  if (value.IsGetting()) {
    value.PutWideStringObject(info->GetWideText(key));
    return true;
  }
  if (!document->CheckPermission(0x08)) return false;
  CKL_WideString text;
  value.GetWideString(text);
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, static_cast<const char16_t*>(text), text.GetLength());
  info->PutString(key, bytes);
  document->SetChangeMark();
  return true;
}

bool CJS_ReaderDocumentImpl::author(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return InfoText("Author", value);
}
bool CJS_ReaderDocumentImpl::creationDate(CJS_ContextKey*, CJS_PropertyValue& value,
                                          CKL_WideString&) {
  return InfoText("CreationDate", value);
}
bool CJS_ReaderDocumentImpl::creator(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return InfoText("Creator", value);
}
bool CJS_ReaderDocumentImpl::keywords(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return InfoText("Keywords", value);
}
bool CJS_ReaderDocumentImpl::modDate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return InfoText("ModDate", value);
}
bool CJS_ReaderDocumentImpl::producer(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return InfoText("Producer", value);
}
bool CJS_ReaderDocumentImpl::subject(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return InfoText("Subject", value);
}
bool CJS_ReaderDocumentImpl::title(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return InfoText("Title", value);
}

bool CJS_ReaderDocumentImpl::info(CJS_ContextKey* context_key, CJS_PropertyValue& value,
                                  CKL_WideString&) {
  CPDF_Dictionary* dictionary = DocInfo(GetReaderDocument());
  if (!dictionary) return false;
  if (value.IsSetting()) return true;
  CJS_ScriptContext* context = JSApi_ObjectFromKey(context_key);
  CJS_ScriptRuntime* runtime = context ? context->GetRuntime() : nullptr;
  if (!runtime) return false;
  Dobject* object = JSEngine_NewObject(runtime, context_key, -1);
  if (!object) return false;
  KL_POSITION position = dictionary->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* entry = dictionary->NextEntry(position, key);
    // Only strings held in the entry itself: references and other kinds
    // are left out.
    if (!entry || !entry->IsString()) continue;
    const CKL_WideString name = CKL_WideString::FromLocal(key, key.GetLength());
    const CKL_WideString text = entry->GetWideText();
    JSEngine_StorePropertyString(object, static_cast<const char16_t*>(name),
                                 static_cast<const char16_t*>(text));
  }
  value.PutHostObject(object);
  return true;
}

bool CJS_ReaderDocumentImpl::calculate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || DocIsDynamicXFA(document)) return false;
  CReader_InterForm* form = DocForm(document);
  if (!form) return false;
  if (value.IsGetting()) {
    value.PutBool(form->IsCalculationEnabled() != 0);
  } else {
    bool on = false;
    value.GetBool(on);
    form->EnableCalculation(on ? 1 : 0);
  }
  return true;
}

bool CJS_ReaderDocumentImpl::dirty(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document) return false;
  if (value.IsGetting()) {
    value.PutBool(document->IsModified() != 0);
    return true;
  }
  bool on = false;
  value.GetBool(on);
  if (on)
    document->SetChangeMark();
  else
    document->ClearModified();
  return true;
}

bool CJS_ReaderDocumentImpl::documentFileName(CJS_ContextKey*, CJS_PropertyValue& value,
                                              CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || value.IsSetting()) return false;
  value.PutWideStringObject(JSApi_DocumentFileName(DocFilePath(document)));
  return true;
}

bool CJS_ReaderDocumentImpl::path(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || value.IsSetting()) return false;
  value.PutWideStringObject(JSApi_DIPathFromDOSPath(DocFilePath(document)));
  return true;
}

bool CJS_ReaderDocumentImpl::filesize(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || value.IsSetting()) return false;
  const CKL_WideString file = DocFilePath(document);
  double size = 0;
  struct stat status {};
  if (!file.IsEmpty() && stat(static_cast<const char*>(file.UTF8Encode()), &status) == 0 &&
      S_ISREG(status.st_mode))
    size = static_cast<double>(status.st_size);
  value.PutDouble(size);
  return true;
}

bool CJS_ReaderDocumentImpl::numFields(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || value.IsSetting()) return false;
  CReader_InterForm* form = DocForm(document);
  CPDF_InteractiveForm* core = form ? form->GetCoreForm() : nullptr;
  value.PutInt(core ? core->CountFields() : 0);
  return true;
}

bool CJS_ReaderDocumentImpl::numPages(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || value.IsSetting()) return false;
  value.PutInt(document->GetPageCount());
  return true;
}

bool CJS_ReaderDocumentImpl::getNthFieldName(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                             CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document) return false;
  const int32_t index = arguments.GetSize() > 0 ? arguments.GetAt(0).ToInteger() : -1;
  if (index < 0) return false;
  CReader_InterForm* form = DocForm(document);
  CPDF_InteractiveForm* core = form ? form->GetCoreForm() : nullptr;
  CPDF_Field* field = core && index < core->CountFields() ? core->GetField(index) : nullptr;
  if (!field) return false;
  result.SetWideString(field->GetFullName());
  return true;
}

bool CJS_ReaderDocumentImpl::calculateNow(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&,
                                          CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || DocIsDynamicXFA(document) || !DocMayFill(document)) return false;
  CReader_InterForm* form = DocForm(document);
  if (!form) return false;
  if (form->IsCalculationEnabled()) form->RunCalculations(nullptr);
  return true;
}

bool CJS_ReaderDocumentImpl::removeField(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                         CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || DocIsDynamicXFA(document) || !DocMayModifyForm(document)) return false;
  if (arguments.GetSize() < 1) return true;
  CReader_InterForm* form = DocForm(document);
  CPDF_InteractiveForm* core = form ? form->GetCoreForm() : nullptr;
  if (!core) return true;
  const CKL_WideString name = arguments.GetAt(0).ToWideString();
  std::vector<CReader_Widget*> widgets;
  form->GetWidgetsOfField(name, widgets);
  if (widgets.empty()) return true;
  // Repaint where the widgets were (one unit more for their borders), then
  // take them off their pages before their fields go.
  for (CReader_Widget* widget : widgets) {
    CPDF_FormControl* control = widget->GetFormControl();
    CReader_Page* page = widget->GetOwnerPage();
    if (!page) continue;
    if (control) {
      CKL_FloatRect rect = control->GetRect();
      rect.left -= 1;
      rect.bottom -= 1;
      rect.right += 1;
      rect.top += 1;
      page->InvalidateRects(nullptr, {rect});
    }
    page->RemoveAnnot(widget);
  }
  for (int32_t i = core->CountFields(name) - 1; i >= 0; --i) {
    CPDF_Field* field = core->GetField(i, name);
    if (field) core->DeleteField(field);
  }
  document->SetChangeMark();
  return true;
}

bool CJS_ReaderDocumentImpl::resetForm(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                       CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || DocIsDynamicXFA(document) || !DocMayFill(document)) return false;
  CReader_InterForm* form = DocForm(document);
  CPDF_InteractiveForm* core = form ? form->GetCoreForm() : nullptr;
  if (!core) return true;
  if (arguments.GetSize() < 1) {
    core->ResetForm(true);
    document->SetChangeMark();
    DocClearUndo(document);
    return true;
  }
  std::vector<CKL_WideString> names;
  const CJS_TypedValue& argument = arguments.GetAt(0);
  if (argument.GetType() == kJSApiTypeString) {
    names.push_back(argument.ToWideString());
  } else {
    CJS_ArrayValue array;
    if (argument.ConvertToArray(array)) {
      // No form has this many names; a longer Array (its length set by
      // hand) would keep the native loop running past every script budget.
      if (array.GetLength() > kCJS_MaxWalkedArrayLength) return false;
      for (uint32_t i = 0; i < array.GetLength(); ++i) {
        CJS_TypedValue element;
        array.GetElement(i, element);
        names.push_back(element.ToWideString());
      }
    }
  }
  // Every terminal field below each name, duplicates kept.
  std::vector<CPDF_Field*> fields;
  for (const CKL_WideString& name : names) {
    const int32_t count = core->CountFields(name);
    for (int32_t i = 0; i < count; ++i) {
      if (CPDF_Field* field = core->GetField(i, name)) fields.push_back(field);
    }
  }
  if (fields.empty()) return true;
  core->ResetFields(fields, true, true);
  document->SetChangeMark();
  DocClearUndo(document);
  return true;
}

bool CJS_ReaderDocumentImpl::pageNum(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document) return false;
  CReader_DocView* view = DocCurrentView(document);
  if (!view) return true;
  if (value.IsGetting()) {
    if (CReader_PageView* page_view = view->GetCurrentPageView())
      value.PutInt(page_view->GetPageIndex());
    return true;
  }
  const int32_t count = document->GetPageCount();
  // Nothing to show on a document without pages.
  if (count <= 0) return false;
  int32_t index = 0;
  value.GetInteger(index);
  if (index >= count) index = count - 1;
  if (index < 0) index = 0;
  CReader_PageView* page_view = view->GetPageView(index);
  return page_view && page_view->GoToPage() != 0;
}

bool CJS_ReaderDocumentImpl::zoom(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!GetReaderDocument()) return false;
  CReader_PageView* page_view = DocCurrentPageView(GetReaderDocument());
  if (!page_view) return true;
  if (value.IsGetting()) {
    value.PutInt(static_cast<int32_t>(page_view->GetZoom() * 100));
    return true;
  }
  // Whole percents: 150.7 zooms to 150.
  int32_t percent = 0;
  value.GetInteger(percent);
  const float params[3] = {-32768.0f, -32768.0f, static_cast<float>(percent) * 0.01f};
  page_view->GoToDestination(1, params, 3);
  return true;
}

bool CJS_ReaderDocumentImpl::zoomType(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_PageView* page_view = DocCurrentPageView(GetReaderDocument());
  if (!page_view) return false;
  if (value.IsGetting()) {
    CReader_ViewDest dest;
    page_view->GetDestination(&dest);
    value.PutWideString(DocZoomTypeName(dest.kind));
    return true;
  }
  CKL_WideString name;
  value.GetWideString(name);
  for (const DocZoomTypeRow& row : kDocZoomTypes) {
    if (name != row.name) continue;
    if (row.kind) page_view->GoToDestination(row.kind, nullptr, 0);
    return true;
  }
  return false;
}

bool CJS_ReaderDocumentImpl::layout(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  // Without a document only ADBE and baseURL answer.
  if (!GetReaderDocument()) return false;
  if (value.IsGetting()) {
    value.PutWideString(u"SinglePage");
    return true;
  }
  CReader_DocView* view = DocCurrentView(GetReaderDocument());
  if (!view) return false;
  CKL_WideString name;
  value.GetWideString(name);
  for (const DocLayoutRow& row : kDocLayouts) {
    if (name == row.name) {
      view->SetLayoutPosition(row.mode);
      break;
    }
  }
  return true;
}

bool CJS_ReaderDocumentImpl::MousePoint(float& x, float& y) {
  CReader_PageView* page_view = DocCurrentPageView(GetReaderDocument());
  if (!page_view) return false;
  POINT point{};
  if (!GetCursorPos(&point)) return false;
  HWND window = page_view->GetWindowHandle();
  if (!window || !ScreenToClient(window, &point)) return false;
  x = 0;
  y = 0;
  page_view->DeviceToPage(point.x, point.y, &x, &y);
  return true;
}

bool CJS_ReaderDocumentImpl::mouseX(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  float x = 0, y = 0;
  if (value.IsSetting() || !MousePoint(x, y)) return false;
  value.PutInt(static_cast<int32_t>(x));
  return true;
}

bool CJS_ReaderDocumentImpl::mouseY(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  float x = 0, y = 0;
  if (value.IsSetting() || !MousePoint(x, y)) return false;
  value.PutInt(static_cast<int32_t>(y));
  return true;
}

bool CJS_ReaderDocumentImpl::pageWindowRect(CJS_ContextKey*, CJS_PropertyValue& value,
                                            CKL_WideString&) {
  CReader_PageView* page_view = DocCurrentPageView(GetReaderDocument());
  if (value.IsSetting() || !page_view) return false;
  HWND window = page_view->GetWindowHandle();
  RECT rect{};
  if (!window || !GetWindowRect(window, &rect)) return false;
  CJS_ArrayValue array;
  const int32_t sides[4] = {rect.left, rect.top, rect.right, rect.bottom};
  for (uint32_t i = 0; i < 4; ++i) array.SetElement(i, CJS_TypedValue::FromInt(sides[i]));
  value.PutArray(array);
  return true;
}
