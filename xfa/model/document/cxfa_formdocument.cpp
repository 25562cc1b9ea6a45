#include "xfa/model/cxfa_formdocument.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/kl_number.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/interactive/cpdf_nametree.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/xml/ckl_xmlnode.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/model/document/cxfa_fontmanager.h"
#include "xfa/model/document/cxfa_formdocnotify.h"
#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/document/cxfa_formpageview.h"
#include "xfa/model/document/cxfa_localesetmgr.h"
#include "xfa/model/document/xfa_databinding.h"
#include "xfa/model/document/xfa_decodeimage.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/io/cxfa_documentparser.h"
#include "xfa/model/io/cxfa_packetexporter.h"
#include "xfa/model/io/cxfa_packetimporter.h"
#include "xfa/model/io/cxfa_packetstream.h"
#include "xfa/model/io/cxfa_widetextwritestream.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/script/cxfa_scriptservices.h"

namespace xfa_formdocument {

// A read-only stream over a copy of bytes: a read succeeds only when it
// lies wholly inside them.
class BytesRead final : public IKL_FileRead {
 public:
  BytesRead(const KL_BYTE* data, size_t size) : data_(data, data + size) {}
  void Release() override { delete this; }
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data_.size()); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) > data_.size() ||
        size > data_.size() - static_cast<size_t>(offset))
      return 0;
    if (size) std::memcpy(buffer, data_.data() + offset, size);
    return 1;
  }
  using IKL_FileRead::ReadBlock;

 private:
  std::vector<KL_BYTE> data_;
};

struct ParserReleaser {
  void operator()(CXFA_DocumentParser* parser) const {
    if (parser) parser->Release();
  }
};

struct StreamReleaser {
  void operator()(CKL_Stream* stream) const {
    if (stream) stream->Release();
  }
};

constexpr uint32_t kElementPasswordEdit = 117;

// The first child of that class name; none is created.
CXFA_Node* FirstChild(CXFA_Node* node, const char16_t* class_name) {
  return node ? node->GetChildByClassName(0, class_name, false) : nullptr;
}

// The saved form state of an imported package becomes the document's: its
// markup is converted again by the document's own parser, so that its
// nodes and their sources live as long as the document. The next merge
// applies it.
void AdoptImportedForm(CXFA_DocumentParser* imported, CXFA_DocumentParser* own,
                       CXFA_Document* document) {
  CXFA_Node* form = imported->GetDocument() ? imported->GetDocument()->GetFormRoot() : nullptr;
  if (!form || !own) return;
  CKL_WideTextBuf buffer;
  CKL_Stream* out = new (std::nothrow) CXFA_WideTextWriteStream(buffer);
  if (!out) return;
  const bool saved = imported->SaveNodeSource(form, out);
  out->Release();
  if (!saved) return;
  std::unique_ptr<CXFA_Node> root(
      own->ParseXMLData(CKL_WideStringView(buffer.GetWideString()), XFA_PACKET_Form, false));
  CXFA_Node* converted = root ? root->GetFirstChild() : nullptr;
  if (!converted || !(converted->GetClassNameString() == u"form")) return;
  root->RemoveChild(converted, false);
  document->SetFormRoot(converted);
}

}  // namespace xfa_formdocument

CXFA_FormDocument::CXFA_FormDocument()
    : script_objects_(std::make_unique<CXFA_ScriptObjectCache>()) {}

CXFA_FormDocument::CXFA_FormDocument(CXFA_App* app, IXFA_FormDocHost* host,
                                     CXFA_PacketStream* packets, CPDF_Document* document)
    : host_(host),
      packet_stream_(packets),
      app_(app),
      script_objects_(std::make_unique<CXFA_ScriptObjectCache>()),
      pdf_document_(document) {}

CXFA_FormDocument::~CXFA_FormDocument() { Close(); }

int32_t CXFA_FormDocument::StartLoad() {
  // A second start replaces the first parse.
  if (parser_ || document_) {
    if (parser_) parser_->Release();
    parser_ = nullptr;
    document_ = nullptr;
  }
  if (!factory_) factory_ = XFA_CreateNodeFactory();
  if (!notify_) notify_.reset(new (std::nothrow) CXFA_FormDocNotify(this));
  if (!factory_ || !notify_) return -3;
  parser_ = XFA_CreateDocumentParser(factory_, notify_.get());
  if (!parser_) return -3;
  if (!source_stream_ && packet_stream_)
    source_stream_ = KL_CreateStreamFromFileRead(packet_stream_, KL_STREAM_READ);
  const int32_t result = parser_->StartParse(source_stream_, u"");
  document_ = parser_->GetDocument();
  return result;
}

int32_t CXFA_FormDocument::DoLoad(IKL_PauseCheck* pause) {
  if (!parser_) return -3;
  return parser_->DoParse(pause);
}

void CXFA_FormDocument::FinishLoad() {
  if (CXFA_FontManager* fonts = app_ ? app_->GetFontManager() : nullptr)
    fonts->GetDocFontCache(this);
  is_static_ = 1;
  using xfa_formdocument::FirstChild;
  CXFA_Node* config = document_ ? document_->GetPacket(u"config") : nullptr;
  CXFA_Node* render =
      FirstChild(FirstChild(FirstChild(config, u"acrobat"), u"acrobat7"), u"dynamicRender");
  CKL_WideString content;
  if (render && render->GetContent(content, true, false) && content == u"required") is_static_ = 0;
}

CXFA_DocView* CXFA_FormDocument::CreateDocView(uint32_t key) {
  for (auto& entry : doc_views_) {
    if (entry.first == key) return entry.second;
  }
  if (!document_) return nullptr;
  auto* view = new (std::nothrow) CXFA_FormDocView(this);
  if (!view) return nullptr;
  doc_views_.emplace_back(key, view);
  return view;
}

CXFA_FormDocView* CXFA_FormDocument::FirstFormView() {
  // Every view the document makes is a form document view.
  return static_cast<CXFA_FormDocView*>(GetFirstDocView());
}

CXFA_WidgetHandler* CXFA_FormDocument::GetWidgetHandler() {
  CXFA_DocView* view = GetFirstDocView();
  return view ? view->GetWidgetHandler() : nullptr;
}

CXFA_Node* CXFA_FormDocument::GetNodeByName(const CKL_WideString& name) {
  CXFA_FormDocView* view = FirstFormView();
  CXFA_WidgetData* data = view ? view->GetWidgetDataByName(name) : nullptr;
  return data ? data->GetNode() : nullptr;
}

CKL_WideString CXFA_FormDocument::GetNodeName(CXFA_Node* node, int32_t mode) {
  CKL_WideString name;
  if (CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node)) data->GetName(name, mode);
  return name;
}

CXFA_Node* CXFA_FormDocument::GetExclusionGroup(CXFA_Node* node) {
  CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node);
  CXFA_WidgetData* group = data ? data->GetExclGroup() : nullptr;
  return group ? group->GetNode() : nullptr;
}

void CXFA_FormDocument::ResetNode(CXFA_Node* node) {
  CXFA_FormDocView* view = FirstFormView();
  CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node);
  if (!view || !data) return;
  data->ResetToDefault();
  view->QueueCalculation(data);
}

void CXFA_FormDocument::Refresh() {
  if (CXFA_FormDocView* view = FirstFormView()) view->UpdateForm();
}

void CXFA_FormDocument::ResetData(int32_t /*flag*/) {
  if (CXFA_FormDocView* view = FirstFormView()) view->ResetData(nullptr);
}

void CXFA_FormDocument::FinishReset() {
  // The update consumes the reset's pending relayout.
  if (CXFA_FormDocView* view = FirstFormView()) view->UpdateForm();
}

CXFA_DocView* CXFA_FormDocument::FindDocViewByLayout(CXFA_LayoutProcessor* layout) {
  for (auto& entry : doc_views_) {
    if (entry.second && entry.second->GetLayoutProcessor() == layout) return entry.second;
  }
  return nullptr;
}

CXFA_DocView* CXFA_FormDocument::GetFirstDocView() {
  return doc_views_.empty() ? nullptr : doc_views_.front().second;
}

int32_t CXFA_FormDocument::CountPackets() { return document_ ? document_->CountPackets() : 0; }

bool CXFA_FormDocument::GetPacketName(int32_t index, CKL_WideString& name) {
  CXFA_Node* packet = document_ ? document_->GetPacketAt(index) : nullptr;
  if (!packet) return false;
  name = packet->GetClassNameString();
  return true;
}

bool CXFA_FormDocument::ExportPacket(const CKL_WideString& packet, IKL_FileWrite* stream,
                                     bool package, const char* checksum, uint32_t flags) {
  if (!document_) return false;
  CXFA_PacketExporter* exporter = XFA_CreatePacketExporter(document_);
  if (!exporter) return false;
  if (package) flags |= XFA_EXPORT_Wrapper | XFA_EXPORT_DataNamespace;
  const char* text = checksum && *checksum ? checksum : nullptr;
  // Password values stay out of the data; a submission alone carries them,
  // written into the data for the export and taken out again after it.
  std::vector<CXFA_Node*> passwords;
  if (flags & CXFA_DocHandler::kExportForSubmission) {
    CXFA_Node* form = document_->GetPacket(u"form");
    CXFA_NodeTreeWalker walker(form);
    for (CXFA_Node* node = form ? walker.GetRoot() : nullptr; node; node = walker.MoveToNext()) {
      CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node);
      CXFA_Node* bound = data ? node->GetBindingNode() : nullptr;
      if (!bound || data->GetUIType() != xfa_formdocument::kElementPasswordEdit) continue;
      const std::u16string& value = data->GetValueCache().GetText();
      bound->SetContent(CKL_WideString(value.c_str(), static_cast<int>(value.size())), false);
      passwords.push_back(bound);
    }
  }
  const bool written = exporter->Export(
      packet, stream, flags & ~static_cast<uint32_t>(CXFA_DocHandler::kExportForSubmission), text);
  for (CXFA_Node* bound : passwords) bound->SetContent(CKL_WideString(), false);
  exporter->Release();
  return written;
}

void CXFA_FormDocument::ReleaseScriptObjects() {
  for (const CXFA_ScriptObjectCache::Entry* entry : script_objects_->AllEntries()) {
    CXFA_ScriptRuntime* runtime =
        entry->java_script ? js_runtime_ : static_cast<CXFA_ScriptRuntime*>(formcalc_runtime_);
    if (runtime && entry->object) runtime->ReleaseObject(entry->object);
  }
  script_objects_->RemoveAll();
}

void CXFA_FormDocument::ReleaseFormBindings() {
  if (!document_) return;
  CXFA_Node* form = document_->GetPacket(u"form");
  if (form && form->GetKind() == XFA_NODEKIND_Form) XFA_ReleaseDataBindings(form);
  for (CXFA_Node* node : document_->GetPurgeList()) {
    if (node->GetPacket() == XFA_PACKET_Form) XFA_ReleaseDataBindings(node);
  }
}

void CXFA_FormDocument::ReleaseReplacedForm() {
  if (!document_ || document_->IsScriptRunning()) return;
  document_->ClearPurgeList();
  // Its roots list the old form's top nodes.
  delete model_provider_;
  model_provider_ = nullptr;
  // Their nodes are gone: objects scripts may still hold answer as dead
  // ones (their node handles are empty), and the runtime lets them go.
  for (const CXFA_ScriptObjectCache::Entry& entry : script_objects_->TakeDeadEntries()) {
    CXFA_ScriptRuntime* runtime =
        entry.java_script ? js_runtime_ : static_cast<CXFA_ScriptRuntime*>(formcalc_runtime_);
    if (runtime && entry.object) runtime->ReleaseObject(entry.object);
  }
}

int32_t CXFA_FormDocument::ImportData(IKL_FileRead* file, bool whole_packet) {
  using namespace xfa_formdocument;
  if (!document_ || !factory_ || !file) return 0;
  // Declared before the parser: it reads them until it is released.
  std::unique_ptr<CKL_Stream, StreamReleaser> stream(
      KL_CreateStreamFromFileRead(file, KL_STREAM_READ));
  std::unique_ptr<CKL_Stream, StreamReleaser> second;
  std::unique_ptr<CXFA_DocumentParser, ParserReleaser> parser(
      XFA_CreateDocumentParser(factory_, nullptr));
  if (!stream || !parser) return 0;
  if (whole_packet) {
    if (!XFA_ParseDataStream(parser.get(), stream.get(), CKL_WideString())) return 0;
  } else {
    if (!XFA_ParseDataStream(parser.get(), stream.get(), u"datasets")) return 0;
    if (!XFA_HasDataContent(parser.get())) {
      // A stream rooted at its own datasets element is the datasets packet
      // itself: read as a package body it becomes that packet, and its data
      // the data. Read as data, it would nest under the data packet and the
      // old values would stay first.
      const bool own_root = XFA_IsDatasetsRooted(parser.get());
      second.reset(KL_CreateStreamFromFileRead(file, KL_STREAM_READ));
      if (!XFA_ParseDataStream(parser.get(), second.get(), own_root ? u"xdp" : u"data")) return 0;
    }
  }
  CXFA_Document* parsed = parser->GetDocument();
  // The data goes below, and the form with it: no form node may be left
  // naming a freed data node.
  ReleaseFormBindings();
  if (parsed) {
    if (CXFA_Node* data = document_->GetPacket(u"data")) {
      while (CXFA_Node* child = data->GetFirstChild()) {
        if (!data->RemoveChild(child, true)) break;
      }
      // The data's children come again from the loaded XML when first
      // asked for; the imported data is merged over them.
      data->SetFlag(XFA_NODEFLAG_ChildrenPending, true, false);
    }
    ReleaseScriptObjects();
    delete model_provider_;
    model_provider_ = nullptr;
    for (auto& entry : doc_views_) {
      if (entry.second) entry.second->ClearWidgets();
    }
  }
  document_->RemovePacket(u"form");
  document_->ClearPurgeList();
  int32_t result = 0;
  if (parsed) {
    if (CXFA_PacketImporter* importer = XFA_CreatePacketImporter(document_)) {
      result = importer->ImportAll(parsed) ? 1 : 0;
      importer->Release();
    }
    AdoptImportedForm(parser.get(), parser_, document_);
  }
  return result;
}

int32_t CXFA_FormDocument::Close() {
  for (auto& entry : doc_views_) {
    if (entry.second) entry.second->RunDocCloseEvents();
  }
  if (script_objects_) ReleaseScriptObjects();
  if (js_runtime_) {
    js_runtime_->DestroyContext();
    js_runtime_ = nullptr;
  }
  if (formcalc_runtime_) {
    formcalc_runtime_->DestroyContext();
    XFA_DestroyFormCalcRuntime(formcalc_runtime_);
    formcalc_runtime_ = nullptr;
  }
  delete model_provider_;
  model_provider_ = nullptr;
  // Taken out first: the views' layouts report their pages leaving while
  // the views go, and must find none of them.
  std::vector<std::pair<uint32_t, CXFA_DocView*>> views;
  views.swap(doc_views_);
  for (auto& entry : views) delete entry.second;
  if (parser_) {
    // The parser owns the DOM document.
    parser_->Release();
    parser_ = nullptr;
  }
  document_ = nullptr;
  delete factory_;
  factory_ = nullptr;
  notify_.reset();
  if (CXFA_FontManager* fonts = app_ ? app_->GetFontManager() : nullptr)
    fonts->ReleaseDocFontCache(this);
  locale_set_.reset();
  if (source_stream_) {
    source_stream_->Release();
    source_stream_ = nullptr;
  }
  if (packet_stream_) {
    packet_stream_->Release();
    packet_stream_ = nullptr;
  }
  for (auto& entry : images_) delete entry.second;
  images_.clear();
  return 1;
}

CXFA_ScriptContext* CXFA_FormDocument::SetJavaScriptRuntime(CXFA_ScriptRuntime* runtime) {
  js_runtime_ = runtime;
  if (!runtime) return nullptr;
  runtime->SetOwner(app_ ? app_->GetScriptProvider() : nullptr);
  return runtime->CreateContext();
}

CXFA_FormCalcRuntime* CXFA_FormDocument::GetFormCalcRuntime() {
  if (formcalc_runtime_) return formcalc_runtime_;
  formcalc_runtime_ = XFA_CreateFormCalcRuntime();
  if (!formcalc_runtime_) return nullptr;
  formcalc_runtime_->SetOwner(app_ ? app_->GetScriptProvider() : nullptr);
  formcalc_runtime_->CreateContext();
  XFA_SetFormCalcLocaleProvider(GetLocaleSetProvider());
  return formcalc_runtime_;
}

CXFA_ScriptRunner* CXFA_FormDocument::GetJavaScriptScriptRunner() {
  return js_runtime_ ? js_runtime_->NewScriptRunner() : nullptr;
}

CXFA_ScriptRunner* CXFA_FormDocument::GetFormCalcScriptRunner() {
  CXFA_FormCalcRuntime* runtime = GetFormCalcRuntime();
  return runtime ? runtime->NewScriptRunner() : nullptr;
}

CXFA_ScriptModelProvider* CXFA_FormDocument::GetScriptModelProvider() {
  // A provider made before the first view has none of the roots a view
  // gives; the first view replaces it.
  if (model_provider_ && !model_provider_->GetDocView() && GetFirstDocView()) {
    delete model_provider_;
    model_provider_ = nullptr;
  }
  if (!model_provider_) model_provider_ = XFA_CreateScriptModelProvider(app_, GetFirstDocView());
  return model_provider_;
}

IXFA_LocaleProvider* CXFA_FormDocument::GetLocaleSetProvider() {
  if (!locale_set_) {
    CXFA_Node* packet = document_ ? document_->GetPacket(u"localeSet") : nullptr;
    locale_set_.reset(new (std::nothrow) CXFA_LocaleSetMgr(packet));
  }
  return locale_set_.get();
}

CKL_Bitmap* CXFA_FormDocument::GetImage(const CKL_WideString& name) {
  if (!pdf_document_) return nullptr;
  const KL_UINT32 key = KL_HashCodeW(name, name.GetLength(), 0);
  if (auto it = images_.find(key); it != images_.end()) return it->second;
  CPDF_NameTree tree(pdf_document_, "XFAImages");
  CPDF_Object* value = tree.LookupValue(name);
  if (!value) {
    const int count = tree.GetCount();
    for (int i = 0; i < count && !value; ++i) {
      CKL_WideString entry_name;
      CPDF_Object* entry = tree.LookupValueByIndex(i, entry_name);
      if (entry && entry_name == name) value = entry;
    }
  }
  CPDF_Object* resolved = value ? value->Resolve() : nullptr;
  CPDF_Stream* stream = resolved ? resolved->AsStream() : nullptr;
  if (!stream) return nullptr;
  CPDF_StreamAccessor accessor;
  CKL_Bitmap* bitmap = nullptr;
  if (accessor.Load(stream)) {
    auto* bytes =
        new (std::nothrow) xfa_formdocument::BytesRead(accessor.GetData(), accessor.GetSize());
    if (bytes) {
      bitmap = XFA_DecodeImage(bytes, XFA_IMAGE_Unknown);
      bytes->Release();
    }
  }
  // Kept also when it does not decode, so that it is not decoded again.
  images_[key] = bitmap;
  return bitmap;
}

bool XFA_ParseDataStream(CXFA_DocumentParser* parser, CKL_Stream* stream,
                         const CKL_WideString& packet) {
  if (!parser || !stream) return false;
  if (parser->StartParse(stream, packet) < 0) return false;
  return parser->DoParse(nullptr) == 100;
}

bool XFA_IsDatasetsRooted(CXFA_DocumentParser* parser) {
  CXFA_Document* document = parser ? parser->GetDocument() : nullptr;
  CXFA_Node* datasets = document ? document->GetPacket(u"datasets") : nullptr;
  // Instructions (the XML declaration) may stand beside the root.
  CXFA_Node* root = nullptr;
  for (CXFA_Node* child = datasets ? datasets->GetFirstChild() : nullptr; child;
       child = child->GetNextSibling()) {
    if (child->GetKind() == XFA_NODEKIND_Instruction) continue;
    if (root) return false;
    root = child;
  }
  if (!root || !(root->GetClassNameString() == u"datasets")) return false;
  CKL_XMLNode* xml = parser->GetSourceNode(root);
  if (!xml || xml->GetType() != KL_XMLNODE_ELEMENT) return false;
  CKL_WideString uri;
  static_cast<CKL_XMLElementNode*>(xml)->GetNamespaceURI(uri);
  return uri == CKL_WideString(kXFA_DataNamespace);
}

bool XFA_HasDataContent(CXFA_DocumentParser* parser) {
  CXFA_Document* document = parser ? parser->GetDocument() : nullptr;
  CXFA_Node* data = document ? document->GetPacket(u"data") : nullptr;
  return data && data->GetFirstChild();
}

// The forms-facing walk: the first view's pages in order, each in layout
// order through a fresh iterator positioned at the widget.
CXFA_Widget* CXFA_FormDocument::GetFirstWidget() {
  CXFA_DocView* view = GetFirstDocView();
  for (int32_t page = 0; view && page < view->CountPageViews(); ++page) {
    std::unique_ptr<CXFA_WidgetIterator, void (*)(CXFA_WidgetIterator*)> walk(
        CreatePageWidgetIterator(view->GetPageView(page), kXFAWidgetFilterFields | 0xF00),
        [](CXFA_WidgetIterator* it) {
          if (it) it->Release();
        });
    if (CXFA_Widget* first = walk ? walk->MoveToNext() : nullptr) return first;
  }
  return nullptr;
}

CXFA_Widget* CXFA_FormDocument::GetNextWidget(CXFA_Widget* widget) {
  CXFA_DocView* view = GetFirstDocView();
  if (!view || !widget) return nullptr;
  // The page is the one whose layout page holds the widget's piece; a
  // widget not yet bound to its page view is found that way too.
  CXFA_LayoutItem* item = widget->GetLayoutItem();
  CXFA_LayoutPage* layout_page = item && item->block ? item->block->GetPage() : nullptr;
  int32_t start = view->GetPageViewIndex(widget->GetPageView());
  for (int32_t page = 0; start < 0 && layout_page && page < view->CountPageViews(); ++page) {
    auto* form_page = static_cast<CXFA_FormPageView*>(view->GetPageView(page));
    if (form_page && form_page->GetLayoutPage() == layout_page) start = page;
  }
  if (start < 0) return nullptr;
  for (int32_t page = start; page < view->CountPageViews(); ++page) {
    std::unique_ptr<CXFA_WidgetIterator, void (*)(CXFA_WidgetIterator*)> walk(
        CreatePageWidgetIterator(view->GetPageView(page), kXFAWidgetFilterFields | 0xF00),
        [](CXFA_WidgetIterator* it) {
          if (it) it->Release();
        });
    if (!walk) continue;
    if (page == start && !walk->SetCurrentWidget(widget)) return nullptr;
    if (CXFA_Widget* next = walk->MoveToNext()) return next;
  }
  return nullptr;
}

CXFA_WidgetIterator* CXFA_FormDocument::CreatePageWidgetIterator(CXFA_PageView* page,
                                                                 uint32_t filter) {
  return page ? page->CreateWidgetIterator(2, filter) : nullptr;
}
