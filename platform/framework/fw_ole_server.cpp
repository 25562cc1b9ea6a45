#include "platform/framework/fw_ole_server.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "platform/com/com_base.h"
#include "platform/com/ole_api.h"
#include "platform/com/ole_dragdrop.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_archive.h"
#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_file.h"
#include "platform/framework/fw_view.h"
#include "platform/settings/reg_api.h"
#include "platform/system/win_module.h"

const FwRuntimeClass FwOleException::kClass =
    FwRuntimeClassOf<FwOleException, FwException>("FwOleException");
const FwRuntimeClass FwOleServerDoc::kClass =
    FwRuntimeClassOf<FwOleServerDoc, FwDocument>("FwOleServerDoc");
const FwRuntimeClass FwOleServerItem::kClass =
    FwRuntimeClassOf<FwOleServerItem, FwCmdTarget>("FwOleServerItem");
const FwRuntimeClass FwDocObjectServerItem::kClass =
    FwRuntimeClassOf<FwDocObjectServerItem, FwOleServerItem>("FwDocObjectServerItem");
const FwRuntimeClass FwOleTemplateServer::kClass =
    FwRuntimeClassOf<FwOleTemplateServer, FwObject>("FwOleTemplateServer");
const FwRuntimeClass FwOleIPFrameWnd::kClass =
    FwRuntimeClassOf<FwOleIPFrameWnd, FwFrameWnd>("FwOleIPFrameWnd");
const FwRuntimeClass FwOleDocIPFrameWnd::kClass =
    FwRuntimeClassOf<FwOleDocIPFrameWnd, FwOleIPFrameWnd>("FwOleDocIPFrameWnd");

namespace {

// E_NOTIMPL: what a host is answered for a verb or request the server
// does not take.
constexpr LONG kRefusedByServer = static_cast<LONG>(0x80004001);

std::atomic<bool> g_user_control{true};

std::u16string Str(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

// One "key" or "key\0value" entry with %1 ... %8 replaced.
std::u16string Substitute(std::u16string_view text, const std::u16string (&values)[8]) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'8') {
      out += values[text[i + 1] - u'1'];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool SetValue(const std::u16string& key, const std::u16string& value, bool replace) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool ok = true;
  DWORD type = 0;
  const bool exists =
      RegQueryValueExW(handle, nullptr, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS;
  if (replace || !exists) {
    ok = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
  }
  RegCloseKey(handle);
  return ok;
}

// Pairs of key and value (a null value for a key without one), ended by a
// null key.
bool WriteEntries(const LPCWSTR* entries, const std::u16string (&values)[8], bool replace) {
  bool ok = true;
  for (; entries && entries[0]; entries += 2) {
    const std::u16string key = Substitute(entries[0], values);
    const std::u16string value = entries[1] ? Substitute(entries[1], values) : std::u16string();
    ok = SetValue(key, value, replace) && ok;
  }
  return ok;
}

}  // namespace

namespace {
thread_local bool t_ole_initialised = false;
}  // namespace

BOOL FwOleInit() {
  if (t_ole_initialised) return TRUE;
  if (FAILED(OleInitialize(nullptr))) return FALSE;
  t_ole_initialised = true;
  return TRUE;
}

void FwOleTerm() {
  if (!t_ole_initialised) return;
  t_ole_initialised = false;
  OleUninitialize();
}

BOOL FwEnableControlContainer() { return TRUE; }

FwOleMessageFilter* FwOleGetMessageFilter() {
  thread_local FwOleMessageFilter filter;
  return &filter;
}

void FwOleSetUserCtrl(BOOL user_control) { g_user_control = user_control != FALSE; }

BOOL FwOleGetUserCtrl() { return g_user_control ? TRUE : FALSE; }

CKL_WideString FwClsidString(REFCLSID clsid) {
  char text[40];
  snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
           static_cast<unsigned>(clsid.Data1), clsid.Data2, clsid.Data3, clsid.Data4[0],
           clsid.Data4[1], clsid.Data4[2], clsid.Data4[3], clsid.Data4[4], clsid.Data4[5],
           clsid.Data4[6], clsid.Data4[7]);
  return CKL_WideString::FromUTF8(text);
}

BOOL FwOleRegisterServerClass(REFCLSID clsid, LPCWSTR type_id, LPCWSTR short_name,
                              LPCWSTR long_name, OLE_APPTYPE, const LPCWSTR* registration,
                              const LPCWSTR* overwrite, int icon_index, LPCWSTR filter_name,
                              LPCWSTR filter_ext) {
  if (!type_id || !*type_id) return FALSE;
  char16_t program[4096] = {};
  GetModuleFileNameW(nullptr, program, 4096);
  const CKL_WideString id = FwClsidString(clsid);
  const std::u16string values[8] = {
      std::u16string(static_cast<const char16_t*>(id), id.GetLength()),
      Str(type_id),
      Str(short_name),
      Str(long_name),
      Str(program),
      [&] {
        std::string n = std::to_string(icon_index);
        return std::u16string(n.begin(), n.end());
      }(),
      Str(filter_name),
      Str(filter_ext),
  };
  const std::u16string& clsid_text = values[0];
  const std::u16string& prog_id = values[1];
  const std::u16string key = u"CLSID\\" + clsid_text;
  const FwApp* app = FwGetApp();
  const std::u16string app_name =
      app ? std::u16string(static_cast<const char16_t*>(app->m_pszAppName),
                           app->m_pszAppName.GetLength())
          : values[2];
  bool ok = SetValue(prog_id, values[3], true) &&
            SetValue(prog_id + u"\\CLSID", clsid_text, true) && SetValue(key, values[3], true) &&
            SetValue(key + u"\\ProgID", prog_id, true) &&
            SetValue(key + u"\\LocalServer32", values[4], true) &&
            SetValue(key + u"\\DefaultIcon", values[4] + u"," + values[5], true) &&
            SetValue(key + u"\\Verb\\0", u"&Edit,0,2", true) &&
            SetValue(key + u"\\AuxUserType\\2", values[2], true) &&
            SetValue(key + u"\\AuxUserType\\3", app_name, true);
  if (ok && !values[7].empty()) {
    const std::u16string& ext = values[7];
    ok = SetValue(ext[0] == u'.' ? ext : u"." + ext, prog_id, false);
  }
  ok = WriteEntries(registration, values, false) && ok;
  ok = WriteEntries(overwrite, values, true) && ok;
  return ok ? TRUE : FALSE;
}

void FwThrowOleException(LONG sc) { throw new FwOleException(sc); }

// ---------------------------------------------------------------------------

FwOleServerDoc::~FwOleServerDoc() {
  const std::vector<FwOleServerItem*> items = items_;
  for (FwOleServerItem* item : items) {
    item->document_ = nullptr;
    if (item->m_bAutoDelete) delete item;
  }
  SetStorage(nullptr);
}

void FwOleServerDoc::SetStorage(IStream* storage) {
  if (storage) storage->AddRef();
  if (storage_) storage_->Release();
  storage_ = storage;
}

BOOL FwOleServerDoc::OnUpdateDocument() { return HasStorage() ? SaveEmbedding() : TRUE; }

BOOL FwOleServerDoc::OnNewEmbedding(IStream* storage) {
  DeleteContents();
  SetStorage(storage);
  ClearPathName();
  m_bEmbedded = TRUE;
  return OnNewDocument();
}

BOOL FwOleServerDoc::OnOpenEmbedding(IStream* storage) {
  DeleteContents();
  SetStorage(storage);
  ClearPathName();
  m_bEmbedded = TRUE;
  return OnOpenDocument(nullptr);
}

BOOL FwOleServerDoc::LoadFromStorage() {
  if (!storage_) return FALSE;
  LARGE_INTEGER start{};
  if (FAILED(storage_->Seek(start, STREAM_SEEK_SET, nullptr))) return FALSE;
  FwMemFile file;
  BYTE chunk[4096];
  for (;;) {
    ULONG got = 0;
    if (FAILED(storage_->Read(chunk, sizeof(chunk), &got))) return FALSE;
    if (got == 0) break;
    if (!file.Write(chunk, got)) return FALSE;
  }
  file.Seek(0, FwFile::begin);
  FwArchive archive(&file, FwArchive::load);
  archive.m_pDocument = this;
  Serialize(archive);
  return TRUE;
}

BOOL FwOleServerDoc::SaveEmbedding() {
  if (!storage_) return FALSE;
  FwMemFile file;
  {
    FwArchive archive(&file, FwArchive::store);
    archive.m_pDocument = this;
    Serialize(archive);
    if (!archive.Close()) return FALSE;
  }
  // A document that wrote nothing (its write failed) leaves the container's
  // copy as it was rather than emptying it.
  const ULONGLONG length = file.GetLength();
  if (length == 0) return FALSE;
  file.Seek(0, FwFile::begin);
  LARGE_INTEGER start{};
  ULARGE_INTEGER size{};
  if (FAILED(storage_->Seek(start, STREAM_SEEK_SET, nullptr)) || FAILED(storage_->SetSize(size)))
    return FALSE;
  BYTE chunk[4096];
  for (ULONGLONG done = 0; done < length;) {
    const UINT got = file.Read(chunk, sizeof(chunk));
    if (got == 0) return FALSE;
    ULONG written = 0;
    if (FAILED(storage_->Write(chunk, got, &written)) || written != got) return FALSE;
    done += got;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

FwOleServerItem* FwOleServerDoc::GetEmbeddedItem() {
  if (!embedded_item_) embedded_item_ = OnGetEmbeddedItem();
  return embedded_item_;
}

void FwOleServerDoc::UpdateAllItems(FwOleServerItem* sender, LPARAM hint, FwObject* hint_object) {
  const std::vector<FwOleServerItem*> items = items_;
  for (FwOleServerItem* item : items) {
    if (item != sender) item->OnUpdate(sender, hint, hint_object);
  }
}

void FwOleServerDoc::OnShowDocument(BOOL show) {
  KL_POSITION pos = GetFirstViewPosition();
  while (pos) {
    FwView* view = GetNextView(pos);
    FwFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    if (!frame) continue;
    if (show) {
      frame->ActivateFrame();
      return;
    }
    frame->ShowWindow(SW_HIDE);
  }
}

FwOleServerItem::FwOleServerItem(FwOleServerDoc* doc, BOOL auto_delete)
    : m_bAutoDelete(auto_delete), document_(doc) {
  if (doc) doc->items_.push_back(this);
}

FwOleServerItem::~FwOleServerItem() {
  if (!document_) return;
  std::erase(document_->items_, this);
  if (document_->embedded_item_ == this) document_->embedded_item_ = nullptr;
}

BOOL FwOleServerItem::OnDrawEx(FwDC* dc, DWORD aspect, SIZE& size) {
  return aspect == DVASPECT_CONTENT ? OnDraw(dc, size) : FALSE;
}

LONG FwOleServerItem::OnDoVerb(LONG verb) {
  switch (verb) {
    case -1:
      OnShow();
      return 0;
    case -2:
      OnOpen();
      return 0;
    case -3:
      OnHide();
      return 0;
    default:
      if (verb < 0) return kRefusedByServer;
      OnOpen();
      return 0;
  }
}

void FwOleServerItem::OnShow() {
  if (document_) document_->OnShowDocument(TRUE);
}
void FwOleServerItem::OnOpen() {
  if (document_) document_->OnShowDocument(TRUE);
}
void FwOleServerItem::OnHide() {
  if (document_) document_->OnShowDocument(FALSE);
}

BOOL FwOleServerItem::IsEmbeddedItem() const {
  return document_ && document_->embedded_item_ == this;
}

LONG FwDocObjectServerItem::OnDoVerb(LONG) { return kRefusedByServer; }

void FwOleTemplateServer::ConnectTemplate(REFCLSID clsid, FwDocTemplate* doc_template,
                                          BOOL multi_instance) {
  clsid_ = clsid;
  template_ = doc_template;
  multi_instance_ = multi_instance;
  if (doc_template) doc_template->m_pAttachedFactory = this;
}

BOOL FwOleTemplateServer::UpdateRegistry(OLE_APPTYPE app_type, const LPCWSTR* registration,
                                         const LPCWSTR* overwrite) {
  if (!template_) return FALSE;
  CKL_WideString type_id, short_name, long_name, filter_name, filter_ext;
  template_->GetDocString(type_id, FwDocTemplate::regFileTypeId);
  template_->GetDocString(short_name, FwDocTemplate::fileNewName);
  template_->GetDocString(long_name, FwDocTemplate::regFileTypeName);
  template_->GetDocString(filter_name, FwDocTemplate::filterName);
  template_->GetDocString(filter_ext, FwDocTemplate::filterExt);
  if (short_name.IsEmpty()) short_name = long_name;
  return FwOleRegisterServerClass(clsid_, type_id, short_name, long_name, app_type, registration,
                                  overwrite, 0, filter_name.IsEmpty() ? nullptr : filter_name,
                                  filter_ext.IsEmpty() ? nullptr : filter_ext);
}
