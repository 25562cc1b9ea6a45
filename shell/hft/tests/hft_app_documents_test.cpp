// The document category's entries over an application object with fake
// hosts and a three-page document with one view: every entry with a null
// document, the pending password, the range rules of the page
// announcements, the finders, close, views, modification marks, selection
// and focus names, private data and the writer's cipher adapter.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/hft/hft_counts.h"
#include "app/hft/hft_table_app.h"
#include "app/hft/hft_table_pdfcontainers.h"
#include "app/hft/hft_table_pdfdocuments.h"
#include "app/hft/hft_table_pdfobjects.h"
#include "app/hft/hft_table_widestring.h"
#include "app/hft/hft_tables.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_docowner.h"
#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_filewriter.h"
#include "shell/hft/hft_app_tables.h"
#include "shell/hft/internal/hft_app_support.h"
#include "shell/hft/tests/hft_app_test_docs.h"

namespace hft_app_documents_test {

class PasswordHost : public IReader_AppHost {
 public:
  void SetPendingOpenPassword(const CKL_WideString& password) override {
    pending = static_cast<const char16_t*>(password);
    ++calls;
  }
  std::u16string pending = u"unset";
  int32_t calls = 0;
};

class PostingFrame : public IReader_FrameHost {
 public:
  int32_t PostToDocumentFrames(IReader_Document* document, intptr_t param, int32_t post) override {
    posted.push_back({document, param, post});
    return 0;
  }
  // Notes the pending password while the open is under way; opens nothing.
  int32_t OpenFile(const CKL_WideString&, int32_t, intptr_t, IReader_Document**) override {
    if (watched) seen_at_open.push_back(*watched);
    return 0;
  }
  const std::u16string* watched = nullptr;
  std::vector<std::u16string> seen_at_open;
  struct Post {
    IReader_Document* document;
    intptr_t param;
    int32_t post;
  };
  std::vector<Post> posted;
};

class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return path; }
  CPDF_FileWriter* GetFileWriter() override { return writer.get(); }
  uint32_t GetPermissions() override { return 0xFFFFF0C4; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
  CKL_WideString path = u"/docs/Three.pdf";
  std::unique_ptr<CPDF_FileWriter> writer;
};

using hft_app_test_docs::ThreePages;

class HFTDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ThreePages();
    core_ =
        HFT_PDFDocument_OpenMemory(bytes_.data(), static_cast<uint32_t>(bytes_.size()), nullptr);
    ASSERT_NE(core_, nullptr);
    document_ = std::make_unique<CReader_Document>(&owner_);
    document_->Initialize(reinterpret_cast<CPDF_Document*>(core_));
    document_->AddView(&view_);
    app_.SetAppHost(&host_);
    app_.SetFrameHost(&frame_);
    app_.AddDocument(document_.get());
    Reader_SetApp(&app_);
  }
  void TearDown() override {
    owner_.writer.reset();
    Reader_SetApp(nullptr);
    app_.RemoveDocument(document_.get());
    app_.SetFrameHost(nullptr);
    app_.SetAppHost(nullptr);
    document_->RemoveView(&view_);
    document_.reset();
    if (core_) HFT_PDFDocument_Close(core_);
  }
  HFT_ReaderDocument Handle() { return reinterpret_cast<HFT_ReaderDocument>(document_.get()); }

  std::string bytes_;
  HFT_PDFDocument core_ = nullptr;
  CReader_App app_;
  PasswordHost host_;
  PostingFrame frame_;
  Owner owner_;
  std::unique_ptr<CReader_Document> document_;
  CReader_DocView view_;
};

TEST(HFTDocumentsWithoutDocument, EveryEntryAnswersNothing) {
  Reader_SetApp(nullptr);
  EXPECT_EQ(HFT_ReaderDocument_Open(u"/a.pdf", "pw"), nullptr);
  EXPECT_EQ(HFT_ReaderDocument_FindByPath(1, "/a.pdf"), nullptr);
  EXPECT_EQ(HFT_ReaderDocument_FindByPDFDocument(nullptr), nullptr);
  EXPECT_EQ(HFT_ReaderDocument_Close(nullptr, 0), 0);
  EXPECT_EQ(HFT_ReaderDocument_GetPDFDocument(nullptr), nullptr);
  HFT_ReaderDocument_SetWriteEncryption(nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(HFT_ReaderDocument_ClearSaveCallback(nullptr), 0);
  HFT_ReaderDocument_SaveAs(nullptr);
  HFT_ReaderDocument_SetModified(nullptr);
  EXPECT_EQ(HFT_ReaderDocument_IsModified(nullptr), 0);
  HFT_ReaderDocument_ClearModified(nullptr);
  EXPECT_EQ(HFT_ReaderDocument_BeginInsertPages(nullptr, 0, 1), 0);
  EXPECT_EQ(HFT_ReaderDocument_EndInsertPages(nullptr, 0, 1), 0);
  EXPECT_EQ(HFT_ReaderDocument_BeginDeletePages(nullptr, 0, 1), 0);
  EXPECT_EQ(HFT_ReaderDocument_EndDeletePages(nullptr, 0, 1), 0);
  EXPECT_EQ(HFT_ReaderDocument_BeginChangePage(nullptr, 0), 0);
  EXPECT_EQ(HFT_ReaderDocument_EndChangePage2(nullptr, 0), 0);
  HFT_ReaderDocument_Print(nullptr);
  HFT_ReaderDocument_PrintPages(nullptr, 0, 1);
  HFT_ReaderDocument_ShowPrintSetup(nullptr);
  HFT_ReaderDocument_Print2(nullptr);
  EXPECT_EQ(HFT_ReaderDocument_GetViewCount(nullptr), 0);
  EXPECT_EQ(HFT_ReaderDocument_GetView(nullptr, 0), nullptr);
  HFT_ReaderDocument_GetPath(nullptr, nullptr);
  EXPECT_EQ(HFT_ReaderDocument_SetSelection(nullptr, nullptr, "x", 0), 0);
  EXPECT_EQ(HFT_ReaderDocument_GetSelection(nullptr), nullptr);
  EXPECT_STREQ(HFT_ReaderDocument_GetSelectionHandler(nullptr), "");
  EXPECT_STREQ(HFT_ReaderDocument_GetFocusHandler(nullptr), "");
  EXPECT_EQ(HFT_ReaderDocument_ClearFocus(nullptr), 0);
  HFT_ReaderDocument_SetPrivateData(nullptr, "key", 5);
  EXPECT_EQ(HFT_ReaderDocument_GetFileValue(nullptr), 0);
  EXPECT_EQ(HFT_ReaderDocument_GetFileWriter(nullptr), nullptr);
  EXPECT_EQ(HFT_ReaderDocument_GetTextSelection(nullptr), nullptr);
  EXPECT_EQ(HFT_ReaderDocument_GetKind(nullptr), 0);
  EXPECT_EQ(HFT_ReaderDocument_SaveTo(nullptr, u"/b.pdf", 0, nullptr), 0);
  EXPECT_EQ(HFT_ReaderDocument_Operation1(nullptr), 0);
  EXPECT_EQ(HFT_ReaderDocument_Operation2(nullptr), 0);
  EXPECT_EQ(HFT_ReaderDocument_Operation3(nullptr), 0);
}

TEST_F(HFTDocuments, OpenSetsThePendingPasswordForThatOpenOnlyAndANullOneClearsIt) {
  frame_.watched = &host_.pending;
  // A failed open does not leave the password for the next file opened.
  EXPECT_EQ(HFT_ReaderDocument_Open(u"/nowhere/a.pdf", "secret"), nullptr);
  EXPECT_EQ(host_.pending, u"");
  host_.pending = u"left by someone else";
  HFT_ReaderDocument_Open(u"/nowhere/a.pdf", nullptr);
  EXPECT_EQ(frame_.seen_at_open, (std::vector<std::u16string>{u"secret", u""}));
  EXPECT_EQ(host_.pending, u"");
}

TEST_F(HFTDocuments, FindersMatchPathAndCoreDocument) {
  EXPECT_EQ(HFT_ReaderDocument_FindByPath(1, "/docs/Three.pdf"), Handle());
  EXPECT_EQ(HFT_ReaderDocument_FindByPath(0, "/docs/Three.pdf"), nullptr);
  EXPECT_EQ(HFT_ReaderDocument_FindByPath(1, "/docs/Other.pdf"), nullptr);
  EXPECT_EQ(HFT_ReaderDocument_FindByPDFDocument(core_), Handle());
  EXPECT_EQ(HFT_ReaderDocument_GetPDFDocument(Handle()), core_);
  HFT_WideString path = HFT_WideString_New();
  HFT_ReaderDocument_GetPath(Handle(), &path);
  EXPECT_EQ(HFT_WideString_EqualsText(path, u"/docs/Three.pdf"), 1);
  HFT_WideString_Release(path);
  EXPECT_EQ(HFT_ReaderDocument_GetKind(Handle()), 2);
}

TEST_F(HFTDocuments, ClosePostsToTheFramesAndAnswersZero) {
  EXPECT_EQ(HFT_ReaderDocument_Close(Handle(), 7), 0);
  ASSERT_EQ(frame_.posted.size(), 1u);
  EXPECT_EQ(frame_.posted[0].document, document_.get());
  EXPECT_EQ(frame_.posted[0].param, 7);
  EXPECT_EQ(frame_.posted[0].post, 1);
  // Still counted until the posted messages are handled.
  EXPECT_EQ(app_.GetDocumentCount(), 1);
  CReader_Document other(&owner_);
  EXPECT_EQ(HFT_ReaderDocument_Close(reinterpret_cast<HFT_ReaderDocument>(&other), 0), 0);
  EXPECT_EQ(frame_.posted.size(), 1u);
}

TEST_F(HFTDocuments, PageAnnouncementsKeepTheirRanges) {
  struct Case {
    const char* what;
    int32_t result;
    int32_t expected;
  };
  const Case cases[] = {
      {"insert at the count appends", HFT_ReaderDocument_BeginInsertPages(Handle(), 3, 1), 1},
      {"insert at 0", HFT_ReaderDocument_BeginInsertPages(Handle(), 0, 2), 1},
      {"insert past the count", HFT_ReaderDocument_BeginInsertPages(Handle(), 4, 1), 0},
      {"insert before 0", HFT_ReaderDocument_BeginInsertPages(Handle(), -1, 1), 0},
      {"inserted none", HFT_ReaderDocument_EndInsertPages(Handle(), 0, 0), 0},
      {"deleted none", HFT_ReaderDocument_EndDeletePages(Handle(), 0, 0), 0},
      {"change the last page", HFT_ReaderDocument_BeginChangePage(Handle(), 2), 1},
      {"change at the count", HFT_ReaderDocument_BeginChangePage(Handle(), 3), 0},
      {"change before 0", HFT_ReaderDocument_BeginChangePage(Handle(), -1), 0},
      {"second form, at the count", HFT_ReaderDocument_BeginChangePage2(Handle(), 3), 0},
      {"second form, first page", HFT_ReaderDocument_BeginChangePage2(Handle(), 0), 1},
      {"end change at the count", HFT_ReaderDocument_EndChangePage(Handle(), 3), 0},
      {"end change, second form", HFT_ReaderDocument_EndChangePage2(Handle(), -1), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  // The announcements marked the document changed.
  EXPECT_EQ(HFT_ReaderDocument_IsModified(Handle()), 1);
}

// A plug-in's count past the pages: the page list and the layouts take no
// more entries than there are pages (a count near 2^31 would ask for
// gigabytes), ranges outside the pages change nothing, and the document
// keeps its pages.
TEST_F(HFTDocuments, EndsBoundTheCountByThePages) {
  EXPECT_EQ(HFT_ReaderDocument_EndInsertPages(Handle(), 0, INT32_MAX), 1);
  EXPECT_EQ(HFT_ReaderDocument_EndInsertPages(Handle(), 4, 1), 0);
  EXPECT_EQ(HFT_ReaderDocument_EndInsertPages(Handle(), INT32_MIN, 1), 0);
  EXPECT_EQ(HFT_ReaderDocument_EndDeletePages(Handle(), 1, INT32_MAX), 1);
  EXPECT_EQ(HFT_ReaderDocument_EndDeletePages(Handle(), 3, 1), 0);
  EXPECT_EQ(HFT_ReaderDocument_EndDeletePages(Handle(), -1, 2), 0);
  EXPECT_EQ(document_->GetPageCount(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(document_->GetPage(i)) << i;
}

TEST_F(HFTDocuments, WithoutAMainFrameTheEndsChangeNothing) {
  app_.SetFrameHost(nullptr);
  EXPECT_EQ(HFT_ReaderDocument_EndInsertPages(Handle(), 3, 1), 0);
  EXPECT_EQ(HFT_ReaderDocument_EndDeletePages(Handle(), 0, 1), 0);
  EXPECT_EQ(HFT_ReaderDocument_EndChangePage(Handle(), 0), 0);
  EXPECT_EQ(document_->GetPageCount(), 3);
}

TEST_F(HFTDocuments, ViewsByIndexWithinTheList) {
  EXPECT_EQ(HFT_ReaderDocument_GetViewCount(Handle()), 1);
  EXPECT_EQ(HFT_ReaderDocument_GetView(Handle(), 0), reinterpret_cast<HFT_DocView>(&view_));
  EXPECT_EQ(HFT_ReaderDocument_GetView(Handle(), 1), nullptr);
  EXPECT_EQ(HFT_ReaderDocument_GetView(Handle(), -1), nullptr);
}

TEST_F(HFTDocuments, ModificationCountsAndClears) {
  EXPECT_EQ(HFT_ReaderDocument_IsModified(Handle()), 0);
  HFT_ReaderDocument_SetModified(Handle());
  HFT_ReaderDocument_SetModified(Handle());
  EXPECT_EQ(document_->GetChangeCount(), 2);
  EXPECT_EQ(HFT_ReaderDocument_IsModified(Handle()), 1);
  HFT_ReaderDocument_ClearModified(Handle());
  EXPECT_EQ(HFT_ReaderDocument_IsModified(Handle()), 0);
}

TEST_F(HFTDocuments, SelectionAndFocusNeedAKnownHandler) {
  int object = 0;
  EXPECT_EQ(HFT_ReaderDocument_SetSelection(Handle(), &object, "Nobody", 0), 0);
  EXPECT_EQ(HFT_ReaderDocument_GetSelection(Handle()), nullptr);
  EXPECT_STREQ(HFT_ReaderDocument_GetSelectionHandler(Handle()), "");
  EXPECT_EQ(HFT_ReaderDocument_SelectionOperation1(Handle(), &object, 1), 0);
  EXPECT_EQ(HFT_ReaderDocument_SelectionOperation2(Handle(), &object, 1), 0);
  EXPECT_EQ(HFT_ReaderDocument_ClearSelection(Handle()), 1);
  EXPECT_EQ(HFT_ReaderDocument_SetFocus(Handle(), &object, "Nobody", 0), 0);
  EXPECT_EQ(HFT_ReaderDocument_GetFocus(Handle()), nullptr);
  EXPECT_STREQ(HFT_ReaderDocument_GetFocusHandler(Handle()), "");
  EXPECT_EQ(HFT_ReaderDocument_ClearFocus(Handle()), 1);
}

TEST_F(HFTDocuments, PrivateDataAndValuesPassThrough) {
  HFT_ReaderDocument_SetPrivateData(Handle(), "plugin.key", 5);
  HFT_ReaderDocument_SetPrivateData(Handle(), "plugin.key", 6);
  HFT_ReaderDocument_SetPrivateData(Handle(), "other", 1);
  HFT_ReaderDocument_SetPrivateData(Handle(), nullptr, 1);
  document_->SetStoredValue(42);
  EXPECT_EQ(HFT_ReaderDocument_GetValue(Handle()), 42);
  HFT_ReaderDocument_SetViewMode(Handle(), 1);
  EXPECT_EQ(HFT_ReaderDocument_GetViewMode(Handle()), 1);
  EXPECT_EQ(HFT_ReaderDocument_GetFileValue(Handle()), static_cast<int32_t>(0xFFFFF0C4));
  // No document service: the operations answer 0.
  EXPECT_EQ(HFT_ReaderDocument_Operation1(Handle()), 0);
  // No text-selection factory yet.
  EXPECT_EQ(HFT_ReaderDocument_GetTextSelection(Handle()), nullptr);
}

// The writer borrows each cipher adapter; the document keeps it, frees the
// one a later call replaces and the last with itself (LeakSanitizer and
// AddressSanitizer watch this in the sanitizer build).
TEST_F(HFTDocuments, TheWritersCipherAdapterIsKeptByTheDocument) {
  owner_.writer = std::make_unique<CPDF_FileWriter>(reinterpret_cast<CPDF_Document*>(core_));
  EXPECT_EQ(HFT_ReaderDocument_GetFileWriter(Handle()), owner_.writer.get());
  HFT_ObjectCipherRecord cipher{};
  cipher.size = static_cast<int32_t>(sizeof cipher);
  HFT_PDFDictionary encrypt = HFT_PDFDictionary_New();
  HFT_ReaderDocument_SetWriteEncryption(Handle(), encrypt, &cipher, nullptr, 1);
  HFT_ReaderDocument_SetWriteEncryption(Handle(), encrypt, &cipher, nullptr, 0);
  // Cleared: the writer drops the encryption before the adapter goes.
  HFT_ReaderDocument_SetWriteEncryption(Handle(), nullptr, nullptr, nullptr, 0);
  HFT_ReaderDocument_SetWriteEncryption(Handle(), encrypt, &cipher, nullptr, 1);
  owner_.writer->UseEncryption(nullptr, nullptr, false);
  HFT_PDFObject_Release(reinterpret_cast<HFT_PDFObject>(encrypt));
}

}  // namespace hft_app_documents_test

namespace hft_whole_table_test {

// Every category of the table with both libraries installed: each has its
// rows registered but the reserved ones, categories 127 to 141, 146 and up
// and -1 answer null. Every category 1 to 145 outside 127 to 141 has its
// rows: the table holds 2,259 indexes and 2,074 entries.
TEST(HFTWholeTable, EveryCategoryIsRegisteredWhereTheTableSaysAndNullElsewhere) {
  HFT_InstallCoreBuilders();
  HFT_InstallAppBuilders();
  HFT_BuildTables();
  std::vector<bool> listed(147, false);
  int32_t indexes = 0, entries = 0;
  for (const HFT_GeneratedCount& count : kHFTGeneratedCounts) {
    listed[static_cast<size_t>(count.category)] = true;
    int32_t present = 0;
    for (int32_t index = 0; index < count.rows; ++index)
      present += HFT_GetEntry(count.category, index) != nullptr;
    EXPECT_EQ(present, count.rows - count.reserved) << count.category;
    EXPECT_EQ(HFT_GetEntry(count.category, count.rows), nullptr) << count.category;
    indexes += count.rows;
    entries += present;
  }
  for (int32_t category = 127; category <= 141; ++category) {
    EXPECT_FALSE(listed[static_cast<size_t>(category)]) << category;
    for (int32_t index = 0; index < 64; ++index)
      EXPECT_EQ(HFT_GetEntry(category, index), nullptr) << category << "/" << index;
  }
  for (const auto& [category, index] : std::vector<std::pair<int32_t, int32_t>>{{20, 77},
                                                                                {20, 81},
                                                                                {20, 82},
                                                                                {20, 85},
                                                                                {20, 86},
                                                                                {142, 6},
                                                                                {143, 5},
                                                                                {143, 6},
                                                                                {143, 7},
                                                                                {143, 10}})
    EXPECT_EQ(HFT_GetEntry(category, index), nullptr) << category << "/" << index;
  for (int32_t index = 0; index < 64; ++index) {
    EXPECT_EQ(HFT_GetEntry(-1, index), nullptr);
    EXPECT_EQ(HFT_GetEntry(146, index), nullptr);
    EXPECT_EQ(HFT_GetEntry(147, index), nullptr);
  }
  std::string missing;
  for (int32_t category = 1; category <= 145; ++category)
    if ((category < 127 || category > 141) && !listed[static_cast<size_t>(category)])
      missing += " " + std::to_string(category);
  EXPECT_EQ(missing, "") << "categories without rows";
  // Categories 127 to 141 count with their entry counts, unregistered.
  int32_t empty_indexes = 0;
  for (int32_t category = 127; category <= 141; ++category)
    empty_indexes += HFT_CategoryTable()[category].entry_count;
  EXPECT_EQ(empty_indexes, 175);
  EXPECT_EQ(indexes + empty_indexes, 2259);
  EXPECT_EQ(entries, 2074);
  HFT_ShutdownTables();
}

}  // namespace hft_whole_table_test
