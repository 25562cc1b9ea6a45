// The document server side of object embedding, as shells: nothing on this
// system hosts the program as an embedded object, so class registration
// succeeds and connects nothing, storage paths never run, and verbs answer
// "not implemented". The start-up calls answer success.
#ifndef PLATFORM_FRAMEWORK_FW_OLE_SERVER_H_
#define PLATFORM_FRAMEWORK_FW_OLE_SERVER_H_

#include <vector>

#include "platform/framework/fw_document.h"
#include "platform/framework/fw_frame_wnd.h"

class FwDC;
class FwDocTemplate;
class FwOleServerItem;
struct IStream;
struct VARIANT;

// The object libraries' start-up: OleInitialize on the calling thread;
// FALSE when it failed. FwAppMain undoes a successful one once at exit
// (FwOleTerm).
BOOL FwOleInit();
// OleUninitialize for a successful FwOleInit of this thread, once.
void FwOleTerm();
// Enables hosting of controls: a no-op that answers TRUE.
BOOL FwEnableControlContainer();

// The thread's message filter of embedding calls.
class FwOleMessageFilter {
 public:
  // Both answer TRUE; there are no calls to filter.
  BOOL Register() { return TRUE; }
  void Revoke() {}
};
// Borrowed: the calling thread's filter. Never fails.
FwOleMessageFilter* FwOleGetMessageFilter();

// Whether the user controls the program's life (FALSE when it was started
// to serve another program); on by default.
void FwOleSetUserCtrl(BOOL user_control);
BOOL FwOleGetUserCtrl();

// What kind of server a class registers as.
enum OLE_APPTYPE {
  OAT_UNKNOWN = -1,
  OAT_INPLACE_SERVER = 0,
  OAT_SERVER = 1,
  OAT_CONTAINER = 2,
  OAT_DISPATCH_OBJECT = 3,
  OAT_DOC_OBJECT_SERVER = 4,
  OAT_DOC_OBJECT_CONTAINER = 5,
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
CKL_WideString FwClsidString(REFCLSID clsid);

// Writes the class's keys under HKEY_CLASSES_ROOT:
//   <type id>                        = long name
//   <type id>\CLSID                  = {clsid}
//   CLSID\{clsid}                    = long name
//   CLSID\{clsid}\ProgID             = type id
//   CLSID\{clsid}\LocalServer32      = the program's path
//   CLSID\{clsid}\DefaultIcon        = "<program path>,<icon index>"
//   CLSID\{clsid}\Verb\0             = "&Edit,0,2"
//   CLSID\{clsid}\AuxUserType\2      = short name
//   CLSID\{clsid}\AuxUserType\3      = the application's name
// and, with a filter extension, "<ext>" = type id. The lists are pairs of
// key and value (null for a key without a value) ended by a null key, with
// %1 the class id,
// %2 the type id, %3 the short name, %4 the long name, %5 the program
// path, %6 the icon index, %7 the filter name and %8 the filter extension
// substituted; entries of `overwrite` replace existing values, those of
// `registration` only fill missing ones. FALSE when a key could not be
// written.
BOOL FwOleRegisterServerClass(REFCLSID clsid, LPCWSTR type_id, LPCWSTR short_name,
                              LPCWSTR long_name, OLE_APPTYPE app_type = OAT_SERVER,
                              const LPCWSTR* registration = nullptr,
                              const LPCWSTR* overwrite = nullptr, int icon_index = 0,
                              LPCWSTR filter_name = nullptr, LPCWSTR filter_ext = nullptr);

// The failure of an embedding step (a new document of an embedding that
// could not be made), thrown where the program expects it.
class FwOleException : public FwException {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  explicit FwOleException(LONG sc = 0) : m_sc(sc) {}
  LONG m_sc;  // the status code
};
// Throws a heap FwOleException (the handler deletes it with Delete()).
[[noreturn]] void FwThrowOleException(LONG sc);

// A document that could serve embeddings.
class FwOleServerDoc : public FwDocument {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  FwOleServerDoc() = default;
  ~FwOleServerDoc() override;

  BOOL IsEmbedded() const { return m_bEmbedded; }
  void EnableCompoundFile(BOOL enable = TRUE) { compound_file_ = enable != FALSE; }
  BOOL IsCompoundFileEnabled() const { return compound_file_; }
  // Borrowed: the item standing for the whole document, made once by
  // OnGetEmbeddedItem; null when the document makes none.
  FwOleServerItem* GetEmbeddedItem();
  virtual FwOleServerItem* OnGetEmbeddedItem() { return nullptr; }
  // OnUpdate of every item but the sender.
  void UpdateAllItems(FwOleServerItem* sender, LPARAM hint = 0, FwObject* hint_object = nullptr);
  // The embedding's storage: the container's stream the document lives in
  // (held with a reference), or null for a document of a file.
  IStream* GetStorage() const { return storage_; }
  BOOL HasStorage() const { return storage_ != nullptr; }
  // Takes storage (a reference is added), releasing a former one.
  void SetStorage(IStream* storage);
  // Writes the embedding back to its storage when it has one (SaveEmbedding).
  virtual BOOL OnUpdateDocument();
  // Shows (activating its first frame) or hides the document's frames.
  virtual void OnShowDocument(BOOL show);
  // A new embedding in a container's storage: contents deleted, storage
  // taken, path name emptied, marked embedded, then OnNewDocument.
  virtual BOOL OnNewEmbedding(IStream* storage);
  // An embedding loaded from a container's storage: contents deleted,
  // storage taken, path name emptied, marked embedded, then
  // OnOpenDocument without a path (whose embedded branch calls
  // LoadFromStorage).
  virtual BOOL OnOpenEmbedding(IStream* storage);
  // The whole storage read through Serialize with a loading archive. FALSE
  // without storage or when it cannot be read.
  BOOL LoadFromStorage();
  // Serialize with a storing archive, the storage replaced by what it
  // wrote; modified off. FALSE without storage, when writing failed or when
  // Serialize wrote nothing (the storage then keeps what it had).
  BOOL SaveEmbedding();
  // A container's command: E_NOTIMPL for every group and command.
  virtual HRESULT OnExecOleCmd(const GUID* group, DWORD command, DWORD options, VARIANT* in,
                               VARIANT* out) {
    (void)group;
    (void)command;
    (void)options;
    (void)in;
    (void)out;
    return E_NOTIMPL;
  }
  // No document-object site connects: null.
  virtual void* GetDocObjectServer(void* site) {
    (void)site;
    return nullptr;
  }
  // The site of a document-object host showing the document (borrowed),
  // or null for an ordinary container.
  IUnknown* GetDocObjectSite() const { return doc_object_site_; }
  void SetDocObjectSite(IUnknown* site) { doc_object_site_ = site; }

 private:
  friend class FwOleServerItem;
  bool compound_file_ = false;
  IStream* storage_ = nullptr;  // one reference held
  IUnknown* doc_object_site_ = nullptr;
  FwOleServerItem* embedded_item_ = nullptr;
  std::vector<FwOleServerItem*> items_;
};

// An item of a server document.
class FwOleServerItem : public FwCmdTarget {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  // Joins the document's items; with auto_delete the document deletes it.
  FwOleServerItem(FwOleServerDoc* doc, BOOL auto_delete);
  ~FwOleServerItem() override;
  FwOleServerItem(const FwOleServerItem&) = delete;
  FwOleServerItem& operator=(const FwOleServerItem&) = delete;

  // Borrowed: null once the document is gone.
  FwOleServerDoc* GetDocument() const { return document_; }
  virtual BOOL OnDraw(FwDC* dc, SIZE& size) {
    (void)dc;
    (void)size;
    return FALSE;
  }
  virtual void OnUpdate(FwOleServerItem* sender, LPARAM hint, FwObject* hint_object) {
    (void)sender;
    (void)hint;
    (void)hint_object;
  }
  // The item's size in HIMETRIC units for an aspect; the base knows none
  // (FALSE).
  virtual BOOL OnGetExtent(DWORD aspect, SIZE& size) {
    (void)aspect;
    (void)size;
    return FALSE;
  }
  // Drawing for an aspect: the base draws the content aspect with OnDraw
  // and no other.
  virtual BOOL OnDrawEx(FwDC* dc, DWORD aspect, SIZE& size);
  // The verbs: -1 OnShow, -2 OnOpen, -3 OnHide, 0 and the positive ones
  // OnOpen (S_OK); any other negative verb E_NOTIMPL.
  virtual LONG OnDoVerb(LONG verb);
  // Show the document where it lives, in its own window, or hide it
  // (each through the document's OnShowDocument).
  virtual void OnShow();
  virtual void OnOpen();
  virtual void OnHide();
  // Whether the document stands for the item as a whole (its embedded
  // item) rather than a linked part of it.
  BOOL IsEmbeddedItem() const;

  BOOL m_bAutoDelete;

 private:
  friend class FwOleServerDoc;
  FwOleServerDoc* document_;
};

// An item of a document-object server: every verb answers E_NOTIMPL.
class FwDocObjectServerItem : public FwOleServerItem {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwOleServerItem::FwOleServerItem;
  LONG OnDoVerb(LONG verb) override;
};

// The class factory of a template: it registers the class and connects
// nothing.
class FwOleTemplateServer : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  void ConnectTemplate(REFCLSID clsid, FwDocTemplate* doc_template, BOOL multi_instance);
  // The template's class through FwOleRegisterServerClass with its type
  // id, file-new name, type name and filter. FALSE without a template.
  BOOL UpdateRegistry(OLE_APPTYPE app_type = OAT_INPLACE_SERVER,
                      const LPCWSTR* registration = nullptr, const LPCWSTR* overwrite = nullptr);
  // Every connected factory "registered": TRUE.
  static BOOL RegisterAll() { return TRUE; }
  const CLSID& GetClassID() const { return clsid_; }
  FwDocTemplate* GetDocTemplate() const { return template_; }
  BOOL IsMultiInstance() const { return multi_instance_; }

 private:
  CLSID clsid_{};
  FwDocTemplate* template_ = nullptr;  // borrowed
  BOOL multi_instance_ = FALSE;
};

// Frames of in-place activation: their classes exist for the kit and for
// kind tests; no container ever creates them.
class FwOleIPFrameWnd : public FwFrameWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};
class FwOleDocIPFrameWnd : public FwOleIPFrameWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};

#endif  // PLATFORM_FRAMEWORK_FW_OLE_SERVER_H_
