// The embedding block of a document in a container's storage: the path
// header split off raw blocks (whole, missing, cut short), and documents
// stored through an archive over memory and read back.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "platform/com/oleauto_api.h"
#include "platform/framework/fw_archive.h"
#include "platform/framework/fw_file.h"
#include "platform/system/win_file.h"
#include "platform/testing/ui_session.h"
#include "shell/document/ckelstmultidoctemplate.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/reader_olestream.h"
#include "shell/document/tests/pdfview_test_support.h"

namespace olestream_test {
namespace {

std::string Split(const std::string& block, size_t* offset, bool* has_header) {
  const auto parts =
      Reader_SplitOleStream(reinterpret_cast<const uint8_t*>(block.data()), block.size());
  *offset = parts.pdf_offset;
  *has_header = parts.has_header;
  return parts.path.UTF8Encode().operator const char*();
}

TEST(OleStreamSplit, HeadersAreFoundOnlyWhenBothMarkersArePresent) {
  const std::string m = kReaderOleMarker;
  struct Case {
    std::string block;
    bool has_header;
    std::string path;
    size_t offset;
  } cases[] = {
      {m + "D:\\x.pdf" + m + "%PDF-1.4", true, "D:\\x.pdf", 34},
      {m + m + "%PDF", true, "", 26},
      {m + "/t/\xc3\xa9.pdf" + m, true, "/t/\xc3\xa9.pdf", 35},
      {"%PDF-1.4\n" + m, false, "", 0},
      {m, false, "", 0},
      {m + "12345678901234567890%PDF-1.4", false, "", 0},
      {m + "a" + m.substr(0, 7), false, "", 0},
      {"%Document", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    size_t offset = 99;
    bool has_header = !c.has_header;
    EXPECT_EQ(Split(c.block, &offset, &has_header), c.path) << c.block;
    EXPECT_EQ(has_header, c.has_header) << c.block;
    EXPECT_EQ(offset, c.offset) << c.block;
  }
  // A path that is not UTF-8 still gives a path and the right offset.
  size_t offset = 0;
  bool has_header = false;
  Split(m + "\xff\xfe" + m + "%PDF", &offset, &has_header);
  EXPECT_TRUE(has_header);
  EXPECT_EQ(offset, 28u);
}

TEST(OleStreamSplit, TheHeaderIsTheMarkersAroundTheUtf8Path) {
  const std::vector<uint8_t> header = Reader_BuildOleHeader(CKL_WideString(u"D:\\x.pdf"));
  EXPECT_EQ(std::string(header.begin(), header.end()), "%DocumentOle:D:\\x.pdf%DocumentOle:");
  EXPECT_EQ(header.size(), 34u);
  EXPECT_TRUE(Reader_BuildOleHeader(CKL_WideString()).empty());
  const std::vector<uint8_t> wide = Reader_BuildOleHeader(CKL_WideString(u"\u00e9"));
  EXPECT_EQ(std::string(wide.begin(), wide.end()), "%DocumentOle:\xc3\xa9%DocumentOle:");
  // A name's byte that is not UTF-8 (carried in the wide path) is stored as
  // itself and read back carried, so the path names the same file again.
  const CKL_WideString carried(u"/t/caf\xDCE9.pdf");
  const std::vector<uint8_t> bytes = Reader_BuildOleHeader(carried);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "%DocumentOle:/t/caf\xe9.pdf%DocumentOle:");
  EXPECT_EQ(Reader_SplitOleStream(bytes.data(), bytes.size()).path, carried);
}

// Earlier builds wrote a carried byte as its unit's three-byte form; such
// headers, stored in documents, still name the same file. Other bytes that
// are not UTF-8 are carried as they are.
TEST(OleStreamSplit, HeadersStoredByEarlierBuildsNameTheSameFiles) {
  const std::string m = "%DocumentOle:";
  const struct {
    std::string stored;
    std::u16string path;
  } kCases[] = {
      {"/t/caf\xed\xb3\xa9.pdf", u"/t/caf\xDCE9.pdf"},
      {"/\xed\xb2\x80\xed\xb3\xbf", u"/\xDC80\xDCFF"},
      {"/t/caf\xc3\xa9.pdf", u"/t/caf\u00e9.pdf"},
      {"/\xed\xb3", u"/\xDCED\xDCB3"},
      {"/\xed\xa0\x80", u"/\xDCED\xDCA0\xDC80"},
  };
  for (const auto& c : kCases) {
    const std::string block = m + c.stored + m + "%PDF";
    const Reader_OleStreamParts parts =
        Reader_SplitOleStream(reinterpret_cast<const uint8_t*>(block.data()), block.size());
    EXPECT_EQ(std::u16string(parts.path), c.path) << c.stored;
    EXPECT_EQ(parts.pdf_offset, block.size() - 4) << c.stored;
  }
}

std::string Shell(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
  *status = pclose(pipe);
  return out;
}

class OleStream : public pdfview_test::PDFViewFixture {
 protected:
  void SetUp() override {
    PDFViewFixture::SetUp();
    Start();
  }

  CPDFDoc* OpenDoc(const std::string& path) {
    auto* doc = FwDynamicDowncast<CPDFDoc>(
        Reader_GetPDFDocTemplate()->OpenDocumentFile(CKL_WideString::FromUTF8(path.c_str()), TRUE));
    ui_->Settle();
    return doc;
  }

  // What the document stores, as bytes. The archive's document (whose path
  // name goes into the header) is owner when given.
  static std::string Store(CPDFDoc* doc, FwDocument* owner = nullptr) {
    FwMemFile file;
    {
      FwArchive archive(&file, FwArchive::store);
      archive.m_pDocument = owner ? owner : doc;
      doc->Serialize(archive);
    }
    const size_t size = static_cast<size_t>(file.GetLength());
    BYTE* bytes = file.Detach();
    std::string out(reinterpret_cast<const char*>(bytes), size);
    free(bytes);
    return out;
  }

  // Reads block into a fresh embedded document.
  static void Load(CPDFDoc* doc, const std::string& block) {
    std::vector<BYTE> copy(block.begin(), block.end());
    FwMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    FwArchive archive(&file, FwArchive::load);
    archive.m_pDocument = doc;
    doc->Serialize(archive);
  }

  static std::string MemoryBytes(CPDFDoc* doc) {
    CReader_PDFDoc& ops = doc->GetPDFDoc();
    if (!ops.GetMemoryData()) return {};
    return std::string(reinterpret_cast<const char*>(ops.GetMemoryData()), ops.GetMemorySize());
  }

  static std::string StoredPath(CPDFDoc* doc) {
    CKL_WideString path;
    doc->GetPDFDoc().CReader_PDFDoc::GetPath(path, 1);
    return static_cast<const char*>(path.UTF8Encode());
  }

  void ExpectValidPdf(const std::string& bytes) {
    const std::string path = Write("stored.pdf", bytes);
    int status = -1;
    Shell("qpdf --check '" + path + "'", &status);
    if (status != -1 && WEXITSTATUS(status) == 127) GTEST_SKIP() << "qpdf is not installed";
    EXPECT_EQ(status, 0);
  }
};

TEST_F(OleStream, ADocumentWithAPathStoresTheHeaderThenThePdfAndReadsBack) {
  CPDFDoc* doc = OpenDoc(Write("a.pdf", pdfview_test::MakePdf(2)));
  ASSERT_NE(doc, nullptr);
  doc->GetReaderDocument()->SetChangeMark();
  // The framework makes the name absolute on this system; a path of the
  // same length keeps the header at 34 bytes.
  doc->SetPathName(u"/D/x.pdf", FALSE);
  const std::string block = Store(doc);
  ASSERT_GT(block.size(), 34u);
  EXPECT_EQ(block.substr(0, 34), "%DocumentOle:/D/x.pdf%DocumentOle:");
  const std::string pdf = block.substr(34);
  EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  ExpectValidPdf(pdf);
  EXPECT_FALSE(doc->GetReaderDocument()->IsModified());
  EXPECT_FALSE(doc->IsModified());

  CPDFDoc loaded;
  loaded.m_bEmbedded = TRUE;
  Load(&loaded, block);
  EXPECT_EQ(StoredPath(&loaded), "/D/x.pdf");
  EXPECT_EQ(MemoryBytes(&loaded), pdf);
}

TEST_F(OleStream, WithoutAPathTheBlockIsThePdfAlone) {
  CPDFDoc* doc = OpenDoc(Write("b.pdf", pdfview_test::MakePdf(1)));
  ASSERT_NE(doc, nullptr);
  CPDFDoc unnamed;
  const std::string block = Store(doc, &unnamed);
  EXPECT_EQ(block.compare(0, 5, "%PDF-"), 0);
  ExpectValidPdf(block);
}

TEST_F(OleStream, AnIncrementalStoreIsTheOldFilePlusAnUpdate) {
  const std::string before = pdfview_test::MakePdf(2);
  CPDFDoc* doc = OpenDoc(Write("c.pdf", before));
  ASSERT_NE(doc, nullptr);
  doc->GetReaderDocument()->SetIncrementalSave(1);
  doc->GetPDFDocument()->GetRoot()->PutString("Lang", "en");
  CPDFDoc unnamed;
  const std::string block = Store(doc, &unnamed);
  ASSERT_GT(block.size(), before.size());
  EXPECT_EQ(block.compare(0, before.size(), before), 0);
  ExpectValidPdf(block);
}

TEST_F(OleStream, BlocksWithoutAWholeHeaderLoadAsTheyAre) {
  const std::string pdf = pdfview_test::MakePdf(1);
  const std::string m = kReaderOleMarker;
  for (const std::string& block : {pdf, m + "12345678901234567890" + pdf}) {
    CPDFDoc loaded;
    loaded.m_bEmbedded = TRUE;
    Load(&loaded, block);
    EXPECT_EQ(MemoryBytes(&loaded), block);
    EXPECT_EQ(StoredPath(&loaded), "");
  }
  // A header with nothing after it leaves nothing to open.
  CPDFDoc empty;
  empty.m_bEmbedded = TRUE;
  Load(&empty, m + "p" + m);
  EXPECT_EQ(MemoryBytes(&empty), "");
  EXPECT_EQ(StoredPath(&empty), "p");
  // A document outside a container's storage reads nothing from an archive.
  CPDFDoc plain;
  Load(&plain, pdf);
  EXPECT_EQ(MemoryBytes(&plain), "");
}

TEST_F(OleStream, AModuleAskingForTheBytesGetsThemAndTheViewClosesTheDocument) {
  CPDFDoc* doc = OpenDoc(Write("d.pdf", pdfview_test::MakePdf(1)));
  ASSERT_NE(doc, nullptr);
  struct Got {
    std::string bytes;
    void* data = nullptr;
  } got;
  CReader_App* app = Reader_GetApp();
  ASSERT_NE(app, nullptr);
  app->SetEmbeddedItemOpen(1);
  doc->GetReaderDocument()->UpdateContainer(
      [](IReader_Document*, const uint8_t* bytes, uint32_t length, void* data) {
        static_cast<Got*>(data)->bytes.assign(reinterpret_cast<const char*>(bytes), length);
        static_cast<Got*>(data)->data = data;
      },
      &got);
  CPDFDoc unnamed;
  const std::string block = Store(doc, &unnamed);
  app->SetEmbeddedItemOpen(0);
  EXPECT_EQ(got.bytes, block);
  EXPECT_EQ(got.data, &got);
  ASSERT_NE(Reader_GetPDFDocTemplate()->GetFirstDocPosition(), nullptr);
  ui_->Settle();
  EXPECT_EQ(Reader_GetPDFDocTemplate()->GetFirstDocPosition(), nullptr);
}

// A moniker that only knows its display name.
struct NameMoniker final : IMoniker {
  HRESULT QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
  HRESULT IsDirty() override { return E_NOTIMPL; }
  HRESULT Load(IStream*) override { return E_NOTIMPL; }
  HRESULT Save(IStream*, BOOL) override { return E_NOTIMPL; }
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT BindToObject(IBindCtx*, IMoniker*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT BindToStorage(IBindCtx*, IMoniker*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT Reduce(IBindCtx*, DWORD, IMoniker**, IMoniker**) override { return E_NOTIMPL; }
  HRESULT ComposeWith(IMoniker*, BOOL, IMoniker**) override { return E_NOTIMPL; }
  HRESULT Enum(BOOL, IEnumMoniker**) override { return E_NOTIMPL; }
  HRESULT IsEqual(IMoniker*) override { return E_NOTIMPL; }
  HRESULT Hash(DWORD*) override { return E_NOTIMPL; }
  HRESULT IsRunning(IBindCtx*, IMoniker*, IMoniker*) override { return E_NOTIMPL; }
  HRESULT GetTimeOfLastChange(IBindCtx*, IMoniker*, FILETIME*) override { return E_NOTIMPL; }
  HRESULT Inverse(IMoniker**) override { return E_NOTIMPL; }
  HRESULT CommonPrefixWith(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
  HRESULT RelativePathTo(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
  HRESULT GetDisplayName(IBindCtx* context, IMoniker*, LPOLESTR* name) override {
    context_seen = context;
    const std::u16string text = u"http://h/a.pdf";
    auto* copy = static_cast<char16_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = 0;
    *name = copy;
    return S_OK;
  }
  HRESULT ParseDisplayName(IBindCtx*, IMoniker*, LPOLESTR, ULONG*, IMoniker**) override {
    return E_NOTIMPL;
  }
  HRESULT IsSystemMoniker(DWORD*) override { return E_NOTIMPL; }
  IBindCtx* context_seen = reinterpret_cast<IBindCtx*>(1);
};

TEST_F(OleStream, ThePersistMonikerGivesTheFactorysClassAndKeepsTheDisplayName) {
  CPDFDoc* doc = OpenDoc(Write("e.pdf", pdfview_test::MakePdf(1)));
  ASSERT_NE(doc, nullptr);
  IPersistMoniker* persist = nullptr;
  ASSERT_EQ(doc->GetControllingUnknown()->QueryInterface(IID_IPersistMoniker,
                                                         reinterpret_cast<void**>(&persist)),
            S_OK);
  ASSERT_NE(persist, nullptr);
  CLSID clsid{};
  EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, kReaderPDFServerClsid));
  for (HRESULT answer : {persist->IsDirty(), persist->Save(nullptr, nullptr, TRUE),
                         persist->SaveCompleted(nullptr, nullptr), persist->GetCurMoniker(nullptr)})
    EXPECT_EQ(answer, E_NOTIMPL);
  NameMoniker moniker;
  EXPECT_EQ(persist->Load(TRUE, &moniker, reinterpret_cast<IBindCtx*>(2), 0), E_NOTIMPL);
  EXPECT_EQ(moniker.context_seen, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(doc->GetMonikerName())), u"http://h/a.pdf");
  persist->Release();

  // A document no template made has no factory.
  CPDFDoc loose;
  clsid = kReaderPDFServerClsid;
  EXPECT_EQ(loose.m_xPersistMoniker.GetClassID(&clsid), E_FAIL);
  EXPECT_TRUE(IsEqualGUID(clsid, CLSID_NULL));
}

TEST_F(OleStream, TheHostsTextCommandIsKeptAndEveryCommandAnswersNotImplemented) {
  CPDFDoc doc;
  VARIANT text{};
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"host words");
  EXPECT_EQ(doc.OnExecOleCmd(nullptr, CPDFDoc::kHostCmdSetText, 0, &text, nullptr), E_NOTIMPL);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(doc.GetHostText())), u"host words");
  SysFreeString(text.bstrVal);
  // Another command leaves the text as it was.
  VARIANT number{};
  number.vt = VT_I4;
  number.lVal = 7;
  EXPECT_EQ(doc.OnExecOleCmd(nullptr, 49, 0, &number, nullptr), E_NOTIMPL);
  EXPECT_EQ(doc.OnExecOleCmd(nullptr, CPDFDoc::kHostCmdSetText, 0, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(doc.GetHostText())), u"host words");
}

}  // namespace
}  // namespace olestream_test
