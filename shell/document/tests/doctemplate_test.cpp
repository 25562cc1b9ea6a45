// The document templates of a started reader: untitled and adopted
// documents, documents or frames that cannot be made (the message, and
// nothing left behind), and the server registration the file associations
// write.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_document.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_doc_manager.h"
#include "platform/settings/reg_api.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "shell/document/ckelstmultidoctemplate.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

namespace doctemplate_test {
namespace {

using plat::test::UiSession;

TEST(DocTemplates, ServerClassIds) {
  EXPECT_EQ(FwClsidString(kReaderPDFServerClsid),
            CKL_WideString(u"{14E8BBD8-1D1C-4D56-A4DA-D20B75EB814E}"));
  EXPECT_EQ(FwClsidString(kReaderFDFServerClsid),
            CKL_WideString(u"{A43F4073-BEBD-4142-B590-27A74384620B}"));
}

// The default value of a key under HKEY_CLASSES_ROOT, or "<none>" when the
// key is missing.
std::u16string ClassesValue(const std::u16string& key, const char16_t* name = nullptr) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return u"<none>";
  char16_t data[1024] = {};
  DWORD size = sizeof(data);
  DWORD type = 0;
  const LONG result =
      RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(handle);
  return result == ERROR_SUCCESS ? std::u16string(data) : u"<no value>";
}

class Templates : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run-time block lives for the process: made before the session
    // counts what it leaves.
    Reader_GetRuntimeState();
    ui_ = std::make_unique<UiSession>();
    plat::RegisterSystemControls();
    KL_InitWindowsDevices(false);
    const char* argv[] = {"kelstreader"};
    plat::SetCommandLineArguments(1, argv);
    app_ = std::make_unique<CReaderWinApp>();
    ASSERT_TRUE(app_->InitInstance());
    ui_->Settle();
    first_box_ = plat::test::MessageBoxes(*ui_).size();
  }
  void TearDown() override {
    CMainFrame* frame = app_ ? app_->GetMainFrame() : nullptr;
    if (frame && IsWindow(frame->m_hWnd)) DestroyWindow(frame->m_hWnd);
    if (app_) app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
  }
  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> texts;
    const auto boxes = plat::test::MessageBoxes(*ui_);
    for (size_t i = first_box_; i < boxes.size(); ++i) texts.push_back(boxes[i].text);
    return texts;
  }
  static int DocumentsOf(FwDocTemplate* doc_template) {
    int count = 0;
    for (KL_POSITION position = doc_template->GetFirstDocPosition(); position;) {
      doc_template->GetNextDoc(position);
      ++count;
    }
    return count;
  }

  std::unique_ptr<UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
  size_t first_box_ = 0;
};

TEST_F(Templates, OnlyThePDFTemplateJoinsTheDocumentManager) {
  CReader_DocTemplates* templates = Reader_GetDocTemplates();
  ASSERT_NE(templates, nullptr);
  FwDocManager* manager = app_->m_pDocManager;
  ASSERT_NE(manager, nullptr);
  std::vector<FwDocTemplate*> registered;
  for (KL_POSITION position = manager->GetFirstDocTemplatePosition(); position;)
    registered.push_back(manager->GetNextDocTemplate(position));
  EXPECT_EQ(registered, std::vector<FwDocTemplate*>{templates->GetPDFTemplate()});
  CKL_WideString type;
  templates->GetFDFTemplate()->GetDocString(type, FwDocTemplate::regFileTypeId);
  EXPECT_EQ(type, CKL_WideString(u"KelstReader.FDFDoc"));
  EXPECT_EQ(templates->GetPDFServer().GetDocTemplate(), templates->GetPDFTemplate());
  EXPECT_EQ(templates->GetFDFServer().GetDocTemplate(), templates->GetFDFTemplate());
  EXPECT_TRUE(templates->GetPDFServer().IsMultiInstance());
}

TEST_F(Templates, AnUntitledDocumentOfAHiddenOpenIsEmbedded) {
  for (BOOL visible : {FALSE, TRUE}) {
    SCOPED_TRACE(visible);
    auto* doc =
        FwDynamicDowncast<CPDFDoc>(Reader_GetPDFDocTemplate()->OpenDocumentFile(nullptr, visible));
    ui_->RunUntilIdle();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->IsEmbedded(), !visible);
    doc->OnCloseDocument();
    ui_->RunUntilIdle();
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Templates, WhatCannotBeMadeSaysSoAndLeavesNothing) {
  CKL_WideString message;
  Reader_LoadString(message, kReaderFailedToCreateDocString);
  plat::test::AnswerMessageBox(*ui_, {.text = static_cast<const char16_t*>(message)}, IDOK);
  plat::test::AnswerMessageBox(*ui_, {.text = static_cast<const char16_t*>(message)}, IDOK);
  // No frame class: the document is made, its frame is not.
  CKelstMultiDocTemplate no_frame(kReaderPDFTemplateId, &CPDFDoc::kClass, nullptr,
                                  &CPDFView::kClass);
  EXPECT_EQ(no_frame.OpenDocumentFile(nullptr), nullptr);
  EXPECT_EQ(DocumentsOf(&no_frame), 0);
  // No document class.
  CKelstMultiDocTemplate no_document(kReaderPDFTemplateId, nullptr, &CPDFChildFrame::kClass,
                                     &CPDFView::kClass);
  EXPECT_EQ(no_document.OpenDocumentFile(nullptr), nullptr);
  const std::vector<std::u16string> expected(2, static_cast<const char16_t*>(message));
  EXPECT_EQ(Boxes(), expected);
  EXPECT_EQ(app_->GetReaderApp()->GetDocumentCount(), 0);
}

TEST_F(Templates, ACoreDocumentMadeElsewhereOpensUnderItsName) {
  CReader_PDFDoc maker;
  ASSERT_TRUE(maker.CreateNew());
  auto* doc = FwDynamicDowncast<CPDFDoc>(
      Reader_GetPDFDocTemplate()->OpenFromSource(maker.ReleaseCreatedDocument(), u"made.pdf"));
  ui_->RunUntilIdle();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), CKL_WideString(u"made.pdf"));
  ASSERT_NE(doc->GetReaderDocument(), nullptr);
  EXPECT_EQ(doc->GetReaderDocument()->GetPageCount(), 1);
  EXPECT_TRUE(doc->GetReaderDocument()->IsModified());
  EXPECT_EQ(app_->GetReaderApp()->GetDocumentCount(), 1);
  // Without a core document nothing opens.
  EXPECT_EQ(Reader_GetPDFDocTemplate()->OpenFromSource(nullptr, u"none.pdf"), nullptr);
  EXPECT_EQ(app_->GetReaderApp()->GetDocumentCount(), 1);
}

// The frame of a plug-in tab as the template sees it.
class PluginTabFrame : public KitMDIChildWnd, public IReader_PluginTabFrame {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  void SetPluginCloseInfo(const CReader_PluginCloseInfo* info) override {
    ++handed;
    close_info = info;
  }
  void SetPluginWndHandler(CReader_PluginWndHandler* handler) override {
    ++handed;
    wnd_handler = handler;
  }
  int handed = 0;
  const CReader_PluginCloseInfo* close_info = nullptr;
  CReader_PluginWndHandler* wnd_handler = nullptr;
};
const FwRuntimeClass PluginTabFrame::kClass =
    FwRuntimeClassOf<PluginTabFrame, KitMDIChildWnd>("DocTemplateTestPluginTabFrame");

TEST_F(Templates, PluginTabsGetTheirRecordTitleAndPath) {
  CKelstMultiDocTemplate tabs(kReaderPluginTemplateId, &FwDocument::kClass, &PluginTabFrame::kClass,
                              &FwView::kClass);
  const auto* record = reinterpret_cast<const CReader_PluginCloseInfo*>(0x1234);
  const HWND first = tabs.OpenPluginDocument(u"First tab", TRUE, record);
  ui_->RunUntilIdle();
  ASSERT_NE(first, nullptr);
  auto* frame = FwDynamicDowncast<PluginTabFrame>(FwGetParentFrame(first));
  ASSERT_NE(frame, nullptr);
  // The answer is the frame's view.
  ASSERT_NE(frame->GetActiveView(), nullptr);
  EXPECT_EQ(frame->GetActiveView()->m_hWnd, first);
  EXPECT_EQ(frame->handed, 1);
  EXPECT_EQ(frame->close_info, record);
  KL_POSITION position = tabs.GetFirstDocPosition();
  FwDocument* doc = tabs.GetNextDoc(position);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), CKL_WideString(u"First tab"));
  EXPECT_TRUE(doc->GetPathName().IsEmpty());

  auto* handler = reinterpret_cast<CReader_PluginWndHandler*>(0x5678);
  const HWND second =
      tabs.OpenPluginDocumentWithPath(u"Second tab", u"/books/b.epub", TRUE, handler);
  ui_->RunUntilIdle();
  auto* frame2 = FwDynamicDowncast<PluginTabFrame>(FwGetParentFrame(second));
  ASSERT_NE(frame2, nullptr);
  EXPECT_EQ(frame2->wnd_handler, handler);
  EXPECT_EQ(frame2->close_info, nullptr);
  position = tabs.GetFirstDocPosition();
  tabs.GetNextDoc(position);
  doc = position ? tabs.GetNextDoc(position) : nullptr;
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetPathName(), CKL_WideString(u"/books/b.epub"));
  EXPECT_EQ(DocumentsOf(&tabs), 2);
  tabs.CloseAllDocuments(FALSE);
  ui_->RunUntilIdle();
  EXPECT_EQ(DocumentsOf(&tabs), 0);
}

TEST_F(Templates, TheServerRegistryStartsTheBareProgramAndOffersNoVerb) {
  char16_t program[4096] = {};
  const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<LPWSTR>(program), 4096);
  const std::u16string bare(program, length);
  CReader_DocTemplates* templates = Reader_GetDocTemplates();
  struct Case {
    CKelstOleTemplateServer* server;
    const char16_t* type_id;
  };
  for (const Case& c : {Case{&templates->GetPDFServer(), u"KelstReader.Document"},
                        Case{&templates->GetFDFServer(), u"KelstReader.FDFDoc"}}) {
    SCOPED_TRACE(std::string(c.type_id, c.type_id + 10));
    ASSERT_TRUE(c.server->UpdateServerRegistry(OAT_SERVER));
    EXPECT_EQ(c.server->GetAppType(), OAT_SERVER);
    const std::u16string key =
        u"CLSID\\" +
        std::u16string(static_cast<const char16_t*>(FwClsidString(c.server->GetClassID())));
    EXPECT_EQ(ClassesValue(key + u"\\LocalServer32"), bare);
    EXPECT_EQ(ClassesValue(key + u"\\Verb\\0"), u"<none>");
    EXPECT_EQ(ClassesValue(key + u"\\ProgID"), c.type_id);
  }
  // The PDF template is the first of the application's: its icon is 1.
  EXPECT_EQ(ClassesValue(u"CLSID\\{14E8BBD8-1D1C-4D56-A4DA-D20B75EB814E}\\DefaultIcon"),
            bare + u",1");
  // A server without a template registers nothing.
  CKelstOleTemplateServer unconnected;
  EXPECT_FALSE(unconnected.UpdateServerRegistry());
}

}  // namespace
}  // namespace doctemplate_test
