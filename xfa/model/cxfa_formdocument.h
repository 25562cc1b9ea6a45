// The XFA form of an open PDF document: it reads the XFA packets of the
// PDF into the XFA DOM, tells a static form from a dynamic one, owns the
// document views, the FormCalc runtime, the script model provider, the
// locale set, the notify object the DOM calls back into and the cache of
// the PDF's named images. The application drives it through the document
// handler; the forms of the reader reach its widgets, its widget handler,
// its nodes by name and the resets and refreshes around value changes
// (answered neutrally until the layers that own them land).
#ifndef XFA_MODEL_CXFA_FORMDOCUMENT_H_
#define XFA_MODEL_CXFA_FORMDOCUMENT_H_

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ckl_widestring.h"

class CKL_Bitmap;
class CKL_Stream;
class CPDF_Document;
class CXFA_App;
class CXFA_DocView;
class CXFA_Document;
class CXFA_DocumentParser;
class CXFA_FormCalcRuntime;
class CXFA_FormDocNotify;
class CXFA_FormDocView;
class CXFA_LayoutProcessor;
class CXFA_LocaleSetMgr;
class CXFA_Node;
class CXFA_NodeFactory;
class CXFA_PacketStream;
class CXFA_PageView;
class CXFA_ScriptContext;
class CXFA_ScriptModelProvider;
class CXFA_ScriptObjectCache;
class CXFA_ScriptRunner;
class CXFA_ScriptRuntime;
class CXFA_Widget;
class CXFA_WidgetHandler;
class CXFA_WidgetIterator;
class IKL_FileRead;
class IKL_FileWrite;
class IKL_PauseCheck;
class IXFA_FormDocHost;
class IXFA_LocaleProvider;

// Filters of CreatePageWidgetIterator.
enum : uint32_t {
  kXFAWidgetFilterVisible = 0x1,
  kXFAWidgetFilterFields = 0x111,
};

// The handle of a form document that the application and its hosts pass:
// the document itself (CXFA_FormDocument derives from it).
class CXFA_FormDoc {};

class CXFA_FormDocument : public CXFA_FormDoc {
 public:
  // An empty document without application, host or packets (Close and
  // the lookups answer nothing).
  CXFA_FormDocument();
  // app, host and document are borrowed and must outlive the document;
  // the packet stream is owned (released at Close).
  CXFA_FormDocument(CXFA_App* app, IXFA_FormDocHost* host, CXFA_PacketStream* packets,
                    CPDF_Document* document);
  // Runs Close.
  virtual ~CXFA_FormDocument();
  CXFA_FormDocument(const CXFA_FormDocument&) = delete;
  CXFA_FormDocument& operator=(const CXFA_FormDocument&) = delete;

  // The forms-facing operations.
  // Borrowed: the widgets of the first view's pages, page by page in
  // layout order (visible and viewable ones); null at the end.
  virtual CXFA_Widget* GetFirstWidget();
  virtual CXFA_Widget* GetNextWidget(CXFA_Widget* widget);
  // Borrowed: the handler that runs the fields' events, null when none.
  virtual CXFA_WidgetHandler* GetWidgetHandler();
  // Borrowed: the field or group node of that name, null when none.
  virtual CXFA_Node* GetNodeByName(const CKL_WideString& name);
  // Mode 2: the node's SOM expression without its leading
  // "xfa[0].form[0].".
  virtual CKL_WideString GetNodeName(CXFA_Node* node, int32_t mode);
  // Borrowed: the exclusion group the node belongs to, null when none.
  virtual CXFA_Node* GetExclusionGroup(CXFA_Node* node);
  // Owned by the caller: the widgets of the page that pass the filter.
  // Walks in layout order; null without a page.
  virtual CXFA_WidgetIterator* CreatePageWidgetIterator(CXFA_PageView* page, uint32_t filter);
  // The node takes its default value again.
  virtual void ResetNode(CXFA_Node* node);
  // Brings the layout and the widgets up to date after scripts ran.
  virtual void Refresh();
  // A form reset: ResetData (0 for the whole form), then FinishReset.
  virtual void ResetData(int32_t flag);
  virtual void FinishReset();

  // Loading. StartLoad: 0 started, -2 no stream, -3 any other failure.
  int32_t StartLoad();
  // The parser's progress: 100 loaded, -1 malformed, -3 not started.
  int32_t DoLoad(IKL_PauseCheck* pause);
  // Registers the document with the application's font manager and
  // decides static (1) or dynamic (0).
  void FinishLoad();
  int32_t IsStaticForm() const { return is_static_; }

  // Borrowed: the view under the key, made on first request; null before
  // StartLoad.
  CXFA_DocView* CreateDocView(uint32_t key);
  CXFA_DocView* FindDocViewByLayout(CXFA_LayoutProcessor* layout);
  CXFA_DocView* GetFirstDocView();

  int32_t CountPackets();
  // False (name untouched) for an index out of range.
  bool GetPacketName(int32_t index, CKL_WideString& name);
  // Writes the packet ("xdp" for the whole package) as XML; with package
  // the export flags gain 5 (the wrapper and the data namespace). checksum
  // (may be null) becomes the form packet's checksum attribute when not
  // empty. False without an exporter or for a packet that cannot be
  // written.
  bool ExportPacket(const CKL_WideString& packet, IKL_FileWrite* stream, bool package,
                    const char* checksum, uint32_t flags);
  // See CXFA_DocHandler::ImportData.
  int32_t ImportData(IKL_FileRead* stream, bool whole_packet);
  // 1; safe to run twice.
  int32_t Close();
  // The form packet is about to go (a new merge replaces it): its nodes,
  // and the form nodes waiting in the purge list, let go of their data
  // nodes, which stay for the next merge.
  void ReleaseFormBindings();
  // After the form packet was replaced: frees the nodes the purge list
  // holds (see CXFA_Document::ClearPurgeList) and the script objects of
  // deleted nodes, and lets the script roots be made again over the new
  // form. Nothing while a script runs, as the script and its callers may
  // stand on any of them.
  void ReleaseReplacedForm();

  // Script services; each borrowed, null while it cannot be made.
  CXFA_ScriptContext* SetJavaScriptRuntime(CXFA_ScriptRuntime* runtime);
  CXFA_ScriptRuntime* GetJavaScriptRuntime() const { return js_runtime_; }
  CXFA_FormCalcRuntime* GetFormCalcRuntime();
  // Owned by the caller (Release): a run of the runtime; null without it.
  CXFA_ScriptRunner* GetJavaScriptScriptRunner();
  CXFA_ScriptRunner* GetFormCalcScriptRunner();
  CXFA_ScriptModelProvider* GetScriptModelProvider();
  CXFA_ScriptObjectCache* GetScriptObjectCache() { return script_objects_.get(); }
  IXFA_LocaleProvider* GetLocaleSetProvider();

  // Borrowed: the document's named image (the catalog's XFAImages name
  // tree), decoded on first request and kept until Close; null when there
  // is none or it does not decode.
  CKL_Bitmap* GetImage(const CKL_WideString& name);

  CXFA_App* GetApp() const { return app_; }
  IXFA_FormDocHost* GetDocHost() const { return host_; }
  CPDF_Document* GetPDFDocument() const { return pdf_document_; }
  // Borrowed: the XFA DOM, null outside StartLoad .. Close.
  CXFA_Document* GetXFADocument() const { return document_; }

 private:
  void ReleaseScriptObjects();
  CXFA_FormDocView* FirstFormView();

  IXFA_FormDocHost* host_ = nullptr;
  CXFA_ScriptRuntime* js_runtime_ = nullptr;
  CXFA_FormCalcRuntime* formcalc_runtime_ = nullptr;
  int32_t is_static_ = 0;
  std::vector<std::pair<uint32_t, CXFA_DocView*>> doc_views_;
  CXFA_Document* document_ = nullptr;
  CXFA_DocumentParser* parser_ = nullptr;
  CXFA_NodeFactory* factory_ = nullptr;
  CXFA_PacketStream* packet_stream_ = nullptr;
  // The text source the parser reads the packets through.
  CKL_Stream* source_stream_ = nullptr;
  CXFA_App* app_ = nullptr;
  std::unique_ptr<CXFA_FormDocNotify> notify_;
  std::unique_ptr<CXFA_ScriptObjectCache> script_objects_;
  std::unique_ptr<CXFA_LocaleSetMgr> locale_set_;
  CXFA_ScriptModelProvider* model_provider_ = nullptr;
  CPDF_Document* pdf_document_ = nullptr;
  std::unordered_map<uint32_t, CKL_Bitmap*> images_;
};

// Parses the stream (borrowed; it must outlive the parser's use of it) into
// the parser's document as the packet (empty: the whole package): true when
// the parse starts and completes.
bool XFA_ParseDataStream(CXFA_DocumentParser* parser, CKL_Stream* stream,
                         const CKL_WideString& packet);
// The document was parsed as the datasets packet from a stream whose one
// root is the XFA data namespace's own datasets element.
bool XFA_IsDatasetsRooted(CXFA_DocumentParser* parser);
// The parsed document's data packet exists and has a child.
bool XFA_HasDataContent(CXFA_DocumentParser* parser);

#endif  // XFA_MODEL_CXFA_FORMDOCUMENT_H_
