// The embedding server shells: start-up calls, class registration and the
// edits the program makes afterwards, server documents and their items.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/com_base.h"
#include "platform/com/ole_api.h"
#include "platform/framework/fw_archive.h"
#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/framework/tests/fw_doc_test_classes.h"
#include "platform/settings/reg_api.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_module.h"

namespace {

constexpr CLSID kTestClsid = {
    0x12345678, 0x9ABC, 0xDEF0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}};
constexpr char16_t kKey[] = u"CLSID\\{12345678-9ABC-DEF0-1122-334455667788}";

// The default value of a key under HKEY_CLASSES_ROOT, or "<missing>".
std::u16string Read(const std::u16string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    return u"<missing>";
  }
  char16_t value[1024] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  const LONG r =
      RegQueryValueExW(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(handle);
  return r == ERROR_SUCCESS ? std::u16string(value) : u"<no value>";
}

std::u16string Program() {
  char16_t path[4096] = {};
  GetModuleFileNameW(nullptr, path, 4096);
  return path;
}

TEST(OleServer, StartUpCallsAnswerSuccess) {
  EXPECT_TRUE(FwOleInit());
  EXPECT_TRUE(FwEnableControlContainer());
  FwOleGetMessageFilter()->Revoke();
  EXPECT_TRUE(FwOleGetMessageFilter()->Register());
  EXPECT_TRUE(FwOleGetUserCtrl());
  FwOleSetUserCtrl(FALSE);
  EXPECT_FALSE(FwOleGetUserCtrl());
  FwOleSetUserCtrl(TRUE);
  EXPECT_TRUE(FwOleTemplateServer::RegisterAll());
  FwOleTerm();
  EXPECT_EQ(std::u16string(FwClsidString(kTestClsid)), kKey + 6);
  EXPECT_TRUE(FwOleDocIPFrameWnd::kClass.IsDerivedFrom(&FwFrameWnd::kClass));
  EXPECT_TRUE(FwDocObjectServerItem::kClass.IsDerivedFrom(&FwOleServerItem::kClass));
}

TEST(OleServer, RegistrationWritesTheClassKeysAndTakesLaterEdits) {
  plat::test::UiSession ui;
  const LPCWSTR registration[] = {u"%2\\Insertable", nullptr, u"%2\\DefaultIcon", u"%5,%6",
                                  nullptr};
  const LPCWSTR overwrite[] = {u"CLSID\\%1\\MiscStatus", u"32", nullptr};
  ASSERT_TRUE(FwOleRegisterServerClass(kTestClsid, u"Test.Document", u"Test", u"Test Document",
                                       OAT_INPLACE_SERVER, registration, overwrite, 1,
                                       u"Test Files (*.tst)", u".tst"));
  const std::u16string key = kKey;
  const struct {
    std::u16string key;
    std::u16string value;
  } expected[] = {
      {u"Test.Document", u"Test Document"},
      {u"Test.Document\\CLSID", key.substr(6)},
      {u"Test.Document\\Insertable", u""},
      {u"Test.Document\\DefaultIcon", Program() + u",1"},
      {key, u"Test Document"},
      {key + u"\\ProgID", u"Test.Document"},
      {key + u"\\LocalServer32", Program()},
      {key + u"\\DefaultIcon", Program() + u",1"},
      {key + u"\\Verb\\0", u"&Edit,0,2"},
      {key + u"\\AuxUserType\\2", u"Test"},
      {key + u"\\MiscStatus", u"32"},
      {u".tst", u"Test.Document"},
  };
  for (const auto& e : expected) EXPECT_EQ(Read(e.key), e.value);

  // The program then drops the verb and names its own server command.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, (key + u"\\Verb\\0").c_str()), ERROR_SUCCESS);
  const std::u16string command = u"\"/opt/app/reader\" /Embedding";
  EXPECT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, (key + u"\\LocalServer32").c_str(), REG_SZ,
                         command.c_str(), static_cast<DWORD>(command.size() * 2)),
            ERROR_SUCCESS);
  EXPECT_EQ(Read(key + u"\\Verb\\0"), u"<missing>");
  EXPECT_EQ(Read(key + u"\\LocalServer32"), command);
  const std::string dump = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser) +
                           ui.Settings().Dump(plat::SettingsRoot::kLocalMachine);
  EXPECT_NE(dump.find("CLSID\\{12345678-9ABC-DEF0-1122-334455667788}\\LocalServer32"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("/opt/app/reader"), std::string::npos);
  EXPECT_EQ(dump.find("Verb\\0"), std::string::npos);
}

TEST(OleServer, TemplateServerRegistersFromTheDocumentStrings) {
  plat::test::UiSession ui;
  fwdoc::EnsurePack();
  FwMultiDocTemplate templ(fwdoc::kDocId, &fwdoc::TextDoc::kClass, &fwdoc::PlainFrame::kClass,
                           &fwdoc::TextView::kClass);
  FwOleTemplateServer server;
  EXPECT_FALSE(server.UpdateRegistry());
  server.ConnectTemplate(kTestClsid, &templ, FALSE);
  EXPECT_EQ(server.GetDocTemplate(), &templ);
  EXPECT_TRUE(server.GetClassID() == kTestClsid);
  EXPECT_TRUE(server.UpdateRegistry(OAT_INPLACE_SERVER));
  EXPECT_EQ(Read(u"Test.Document"), u"Test Document");
  EXPECT_EQ(Read(std::u16string(kKey) + u"\\AuxUserType\\2"), u"Test Doc");
  EXPECT_EQ(Read(u".tst"), u"Test.Document");
}

class Item : public FwDocObjectServerItem {
 public:
  using FwDocObjectServerItem::FwDocObjectServerItem;
  void OnUpdate(FwOleServerItem*, LPARAM hint, FwObject*) override { last_hint = hint; }
  LPARAM last_hint = 0;
};

class ServerDoc : public FwOleServerDoc {
 public:
  FwOleServerItem* OnGetEmbeddedItem() override { return new Item(this, TRUE); }
};

TEST(OleServer, ServerDocumentsKeepTheirItems) {
  auto* doc = new ServerDoc;
  doc->EnableCompoundFile();
  EXPECT_TRUE(doc->IsCompoundFileEnabled());
  EXPECT_FALSE(doc->IsEmbedded());
  FwOleServerItem* embedded = doc->GetEmbeddedItem();
  ASSERT_NE(embedded, nullptr);
  EXPECT_EQ(doc->GetEmbeddedItem(), embedded);
  EXPECT_EQ(embedded->GetDocument(), doc);
  Item kept(doc, FALSE);
  doc->UpdateAllItems(embedded, 7);
  EXPECT_EQ(kept.last_hint, 7);
  EXPECT_EQ(static_cast<Item*>(embedded)->last_hint, 0);
  for (LONG verb : {0L, -1L, 1L, 42L}) {
    EXPECT_EQ(static_cast<uint32_t>(kept.OnDoVerb(verb)), 0x80004001u);
  }
  EXPECT_EQ(doc->GetDocObjectServer(nullptr), nullptr);
  EXPECT_TRUE(doc->OnUpdateDocument());
  delete doc;  // deletes the embedded item, leaves the kept one
  EXPECT_EQ(kept.GetDocument(), nullptr);
}

TEST(OleServer, TheEmbeddingFailureIsThrownAsTheFrameworkException) {
  try {
    FwThrowOleException(static_cast<LONG>(0x80004005));
  } catch (FwException* e) {
    auto* ole = FwDynamicDowncast<FwOleException>(e);
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(ole->m_sc), 0x80004005u);
    e->Delete();
  }
}

// A document whose Serialize stores and loads one text.
class TextDoc : public FwOleServerDoc {
 public:
  void Serialize(FwArchive& archive) override {
    if (archive.IsStoring()) {
      archive.Write(text.data(), static_cast<UINT>(text.size()));
      return;
    }
    text.clear();
    char chunk[7];
    for (UINT got; (got = archive.Read(chunk, sizeof(chunk))) > 0;) text.append(chunk, got);
  }
  BOOL OnOpenDocument(LPCWSTR path) override {
    opened_without_path = path == nullptr;
    return LoadFromStorage();
  }
  std::string text;
  bool opened_without_path = false;
};

TEST(OleServer, AnEmbeddingIsWrittenToItsStorageAndReadBack) {
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  TextDoc doc;
  doc.m_bAutoDelete = FALSE;
  EXPECT_FALSE(doc.SaveEmbedding());
  EXPECT_FALSE(doc.LoadFromStorage());
  EXPECT_TRUE(doc.OnUpdateDocument());  // no storage: nothing to write
  doc.text = std::string(5000, 'x') + "end";
  doc.SetPathName(u"/t/kept.txt", FALSE);
  EXPECT_TRUE(doc.OnNewEmbedding(stream));
  EXPECT_TRUE(doc.IsEmbedded());
  EXPECT_TRUE(doc.GetPathName().IsEmpty());
  EXPECT_EQ(doc.GetStorage(), stream);
  doc.SetModifiedFlag(TRUE);
  EXPECT_TRUE(doc.OnUpdateDocument());
  EXPECT_FALSE(doc.IsModified());
  // A shorter text replaces the stored one whole; nothing written (a failed
  // write) keeps it.
  doc.text = "short";
  EXPECT_TRUE(doc.SaveEmbedding());
  doc.text.clear();
  doc.SetModifiedFlag(TRUE);
  EXPECT_FALSE(doc.SaveEmbedding());
  EXPECT_TRUE(doc.IsModified());

  TextDoc loaded;
  loaded.m_bAutoDelete = FALSE;
  EXPECT_TRUE(loaded.OnOpenEmbedding(stream));
  EXPECT_TRUE(loaded.opened_without_path);
  EXPECT_TRUE(loaded.IsEmbedded());
  EXPECT_EQ(loaded.text, "short");
  loaded.SetStorage(nullptr);
  EXPECT_FALSE(loaded.HasStorage());
  stream->Release();  // the first document still holds one reference
}

class VerbItem : public FwOleServerItem {
 public:
  using FwOleServerItem::FwOleServerItem;
  void OnShow() override { ran += "show "; }
  void OnOpen() override { ran += "open "; }
  void OnHide() override { ran += "hide "; }
  std::string ran;
};

TEST(OleServer, TheBaseItemRunsTheStandardVerbsAndRefusesOthers) {
  ServerDoc doc;
  doc.m_bAutoDelete = FALSE;
  VerbItem item(&doc, FALSE);
  for (LONG verb : {0L, -1L, -2L, -3L, 3L}) EXPECT_EQ(item.OnDoVerb(verb), 0) << verb;
  EXPECT_EQ(item.ran, "open show open hide open ");
  for (LONG verb : {-4L, -5L, -7L})
    EXPECT_EQ(static_cast<uint32_t>(item.OnDoVerb(verb)), 0x80004001u) << verb;
  EXPECT_FALSE(item.IsEmbeddedItem());
  EXPECT_TRUE(doc.GetEmbeddedItem()->IsEmbeddedItem());
  SIZE size{1, 2};
  EXPECT_FALSE(item.OnGetExtent(1, size));
  EXPECT_FALSE(item.OnDrawEx(nullptr, 4, size));
}

}  // namespace
