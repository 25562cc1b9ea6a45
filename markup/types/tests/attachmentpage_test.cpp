// The file attachment's Icon Setting page, the security settings dialog
// and the undo steps of creating and moving attachment annotations, in the
// attachments panel's test host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annot/tests/annot_router_fakes.h"
#include "annot/undo/creader_undomanager.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/types/attachment/creader_attachmentdialogs.h"
#include "markup/types/attachment/creader_attachmentfile.h"
#include "markup/types/attachment/creader_attachmenticonpage.h"
#include "markup/types/attachment/creader_attachmentprompts.h"
#include "markup/types/attachment/creader_attachmentundo.h"
#include "markup/types/attachment/creader_fileattachmentannot.h"
#include "markup/types/tests/attachment_test_util.h"
#include "markup/types/tests/attachments_panel_host.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win.h"

namespace attachmentpage_test {
namespace {

using attachhost::PanelHost;
using attachhost::Utf8;
using plat::test::UiSession;

class Source : public CReader_PropertySource {
 public:
  explicit Source(std::vector<CKL_WideString> kinds) : kinds_(std::move(kinds)) {}
  IReader_Document* GetDocument() override { return nullptr; }
  int32_t CountSelected() override { return 0; }
  void* GetSelected(int32_t) override { return nullptr; }
  void GetKinds(std::vector<CKL_WideString>* kinds) override { *kinds = kinds_; }
  int32_t IsAnyLocked() override { return 0; }
  int32_t CanEditKind(const CKL_WideString&) override { return 1; }
  CKL_WideString GetTitle(const CKL_WideString&) override { return {}; }

 private:
  std::vector<CKL_WideString> kinds_;
};

// A view of the document with page 0 laid out, current while it lives.
struct PageZeroView {
  explicit PageZeroView(CReader_Document* document) : document(document), view(document) {
    document->AddView(&view.view);
    document->SetCurrentView(&view.view);
    page = document->GetPage(0);
    page_view = view.window.Place(0, 0, 0, 1.0, &view.view);
    page->AddPageView(page_view);
  }
  ~PageZeroView() {
    page->RemovePageView(page_view);
    document->RemoveView(&view.view);
  }
  CReader_Document* document;
  router_test::TestView view;
  CReader_Page* page = nullptr;
  CReader_PageView* page_view = nullptr;
};

class AttachmentPage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!attachtest::HavePeers()) GTEST_SKIP() << "qpdf, pdfdetach or pikepdf missing";
    path_ = dir_.Path("annots.pdf");
    ASSERT_TRUE(attachtest::MakeTree("panel", path_));
  }
  // The attachment annotation objects: a and untyped on page 0, b and the
  // locked c on page 1.
  static std::vector<CReader_FileAttachmentAnnot*> Attachments(PanelHost& h) {
    std::vector<CReader_FileAttachmentAnnot*> out;
    for (int32_t index = 0; index < 2; ++index) {
      CReader_Page* page = h.document->GetPage(index);
      page->GetCorePage();
      for (CReader_Annot* annot : page->GetAnnotObjects())
        if (auto* attachment = dynamic_cast<CReader_FileAttachmentAnnot*>(annot))
          out.push_back(attachment);
    }
    return out;
  }

  pdftest::TempDir dir_;
  std::string path_;
};

TEST_F(AttachmentPage, AppliesOnlyToASelectionOfAttachmentsAlone) {
  UiSession ui;
  PanelHost h(ui, path_);
  CReader_AttachmentIconPage page(&h.app, nullptr);
  EXPECT_EQ(Utf8(page.GetTitle()), "Icon Setting");
  EXPECT_EQ(Utf8(page.GetName()), "Icon Setting");
  EXPECT_EQ(page.GetOrder(), 19);
  EXPECT_EQ(page.CanLeave(), 1);
  Source attachments({u"FileAttachment"});
  Source mixed({u"Text", u"FileAttachment"});
  Source notes({u"Text"});
  EXPECT_EQ(page.AppliesTo(0, &attachments), 1);
  EXPECT_EQ(page.AppliesTo(1, &attachments), 0);
  EXPECT_EQ(page.AppliesTo(0, &mixed), 0) << "a note and an attachment";
  EXPECT_EQ(page.AppliesTo(0, &notes), 0);
  EXPECT_EQ(page.AppliesTo(0, nullptr), 0);
}

TEST_F(AttachmentPage, ShowsTheSelectionsIconAndSetsAPickedOneInOneStep) {
  UiSession ui;
  PanelHost h(ui, path_);
  ASSERT_TRUE(h.document);
  CReader_AttachmentIconPage page(&h.app, nullptr);
  ASSERT_EQ(page.CreateWindow(h.pane), 1);
  CPWL_IconList* list = page.Host().GetList();
  ASSERT_TRUE(list);
  EXPECT_EQ(Utf8(list->GetItemText(0)), "Graph");
  EXPECT_EQ(Utf8(list->GetItemText(3)), "Tag");
  EXPECT_EQ(::SendMessageW(page.Host().m_hWnd, WM_GETDLGCODE, 0, 0) & 0x84, 0x84);

  // Nothing selected: "PushPin".
  page.Update();
  EXPECT_EQ(list->GetSelect(), 2);
  EXPECT_TRUE(::IsWindowEnabled(page.Host().m_hWnd));

  std::vector<CReader_FileAttachmentAnnot*> annots = Attachments(h);
  ASSERT_EQ(annots.size(), 4u);
  // "Graph" and "Tag": the list is disabled.
  annots[0]->SetIconIndex(15);
  annots[1]->SetIconIndex(18);
  h.document->AddToSelection(annots[0]);
  h.document->AddToSelection(annots[1]);
  page.Update();
  EXPECT_FALSE(::IsWindowEnabled(page.Host().m_hWnd));

  // Three selected, two already "Graph": one step, three new dates.
  annots[1]->SetIconIndex(15);
  annots[2]->SetIconIndex(16);
  h.document->AddToSelection(annots[2]);
  std::vector<std::string> dates;
  for (int i = 0; i < 3; ++i) {
    annots[i]->GetAnnotDict()->PutString("M", "D:20000101000000Z");
    dates.push_back(std::string(annots[i]->GetAnnotDict()->GetString("M")));
  }
  page.Update();
  EXPECT_FALSE(::IsWindowEnabled(page.Host().m_hWnd)) << "still mixed";
  page.ApplyIcon(0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::string(annots[i]->GetIconName()), "Graph") << i;
    EXPECT_NE(std::string(annots[i]->GetAnnotDict()->GetString("M")), dates[i]) << i;
    EXPECT_TRUE(annots[i]->GetAnnotDict()->GetDict("AP")) << i;
  }
  EXPECT_NE(Utf8(h.Undo()->GetUndoMenuText(h.document.get())).find("Change 'File Attachment' Icon"),
            std::string::npos)
      << "one item, pushed as itself";
  EXPECT_TRUE(h.document->IsModified());
  h.Undo()->Undo(h.document.get());
  EXPECT_EQ(std::string(annots[2]->GetIconName()), "Paperclip");
  EXPECT_EQ(std::string(annots[2]->GetAnnotDict()->GetString("M")).substr(0, 16),
            dates[2].substr(0, 16));
  EXPECT_EQ(std::string(annots[0]->GetIconName()), "Graph");
  EXPECT_FALSE(h.Undo()->CanUndo(h.document.get()));
  h.Undo()->Redo(h.document.get());
  EXPECT_EQ(std::string(annots[2]->GetIconName()), "Graph") << "ends on the picked icon";
}

TEST_F(AttachmentPage, AClickOnTheHostedListPicksTheRowUnderIt) {
  UiSession ui;
  PanelHost h(ui, path_);
  ASSERT_TRUE(h.document);
  CReader_AttachmentIconPage page(&h.app, nullptr);
  ASSERT_EQ(page.CreateWindow(h.pane), 1);
  std::vector<CReader_FileAttachmentAnnot*> annots = Attachments(h);
  ASSERT_FALSE(annots.empty());
  h.document->AddToSelection(annots[0]);
  page.Update();
  ASSERT_EQ(page.Host().GetList()->GetSelect(), 2);
  HWND host = page.Host().m_hWnd;
  ::UpdateWindow(host);
  // The first row is at the top of the window (the widget's y runs up).
  ::SendMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8));
  ::SendMessageW(host, WM_LBUTTONUP, 0, MAKELPARAM(20, 8));
  EXPECT_EQ(page.Host().GetList()->GetSelect(), 0);
  EXPECT_EQ(std::string(annots[0]->GetIconName()), "Graph");
  // Arrow keys reach the list too.
  ::SendMessageW(host, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(page.Host().GetList()->GetSelect(), 1);
  EXPECT_EQ(std::string(annots[0]->GetIconName()), "Paperclip");
}

TEST_F(AttachmentPage, SecuritySettingsStoreEveryChangeAtOnce) {
  UiSession ui;
  PanelHost h(ui, path_);
  CReader_SettingsStore* store = h.app.GetSettingsStore();
  ASSERT_TRUE(store);
  CReader_AttachmentFile(&h.app, nullptr).SetPolicy(u"txt", 1);
  using Dlg = CReader_AttachmentSecurityDlg;
  using Input = CReader_ExtensionInputDlg;
  bool ran = false;
  ui.OnModal(plat::test::FromTemplate(Dlg::kTemplateId), [&](UiSession& session, HWND window) {
    ran = true;
    auto* dialog = dynamic_cast<Dlg*>(FwWnd::FromHandle(window));
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->GetRowCount(), 1);
    EXPECT_EQ(Utf8(dialog->GetCaption(1)), "Always open / save file attachments of this type.");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, Dlg::kDeleteId)));
    FwListCtrl* list = dynamic_cast<FwListCtrl*>(FwWnd::FromHandle(::GetDlgItem(window, 23619)));
    ASSERT_TRUE(list);
    EXPECT_EQ(Utf8(list->GetItemText(0, 1)), Utf8(dialog->GetCaption(1)));
    // "TXT" while "txt" is listed: the row is selected and the message shown.
    session.OnModal(plat::test::FromTemplate(Input::kTemplateId),
                    plat::test::Steps({plat::test::SetItemText(Input::kEditId, u"TXT"),
                                       plat::test::PressButton(Input::kOkId)}));
    plat::test::AnswerMessageBox(session, {}, IDOK);
    dialog->OnAdd();
    EXPECT_EQ(dialog->GetRowCount(), 1);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 0);
    const auto boxes = plat::test::MessageBoxes(session);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Utf8(CKL_WideString(boxes[0].text.c_str())),
              "The extension you are trying to input already exists.");
    // A new one is stored as 0 at once.
    session.OnModal(plat::test::FromTemplate(Input::kTemplateId),
                    plat::test::Steps({plat::test::SetItemText(Input::kEditId, u"CSV"),
                                       plat::test::PressButton(Input::kOkId)}));
    dialog->OnAdd();
    ASSERT_EQ(dialog->GetRowCount(), 2);
    EXPECT_EQ(Utf8(dialog->GetExtension(1)), "csv");
    EXPECT_EQ(store->ReadInt(kReaderAttachmentPolicySection, u"csv", 7), 0u);
    EXPECT_EQ(Utf8(list->GetItemText(1, 1)), Utf8(dialog->GetCaption(0)));
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 1);
    // A radio button changes the value and the row's caption.
    dialog->OnRadio(2);
    EXPECT_EQ(store->ReadInt(kReaderAttachmentPolicySection, u"csv", 7), 2u);
    EXPECT_EQ(Utf8(list->GetItemText(1, 1)), "Never open / save file attachments of this type.");
    EXPECT_EQ(dialog->GetValue(1), 2);
    // Deleting the last rows disables the choices and Delete.
    list->SetSelectionMark(1);
    dialog->OnDelete();
    EXPECT_EQ(store->ReadInt(kReaderAttachmentPolicySection, u"csv", 7), 7u);
    ASSERT_EQ(dialog->GetRowCount(), 1);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, Dlg::kDeleteId)));
    list->SetSelectionMark(0);
    dialog->OnDelete();
    EXPECT_EQ(dialog->GetRowCount(), 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, Dlg::kDeleteId)));
    for (int id = 23623; id <= 23625; ++id)
      EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, id)));
    dialog->EndDialog(IDOK);
  });
  h.panel.RunButton(23606);
  EXPECT_TRUE(ran);
  EXPECT_EQ(store->CountValues(kReaderAttachmentPolicySection), 0);
}

TEST_F(AttachmentPage, CreationUndoneAndRedoneBringsBackThePopupAndTheDate) {
  UiSession ui;
  PanelHost h(ui, path_);
  ASSERT_TRUE(h.view);
  h.Show();
  PageZeroView laid_out(h.document.get());
  std::vector<CReader_FileAttachmentAnnot*> annots = Attachments(h);
  ASSERT_FALSE(annots.empty());
  CReader_FileAttachmentAnnot* annot = annots[0];
  CReader_Page* page = annot->GetOwnerPage();
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  CReader_MarkupPopup* popup = annot->GetPopup(true);
  ASSERT_TRUE(popup);
  CPDF_Dictionary* popup_dict = popup->GetPopupDict();
  ASSERT_TRUE(popup_dict);
  const CKL_FloatRect placed = popup->GetDefaultRect();
  popup->SetRect(CKL_FloatRect(300, 400, 300, 400));
  const CKL_DateTime created(CKL_ByteString("D:20220203040506Z"));
  h.Undo()->AddItem(h.document.get(),
                    new CReader_AttachmentCreateUndo(page, dict, popup_dict, created), 0);
  const int rows = h.view->GetRowCount();

  h.Undo()->Undo(h.document.get());
  EXPECT_FALSE(page->FindAnnotByDict(dict));
  EXPECT_FALSE(page->FindAnnotByDict(popup_dict));
  EXPECT_EQ(h.view->GetRowCount(), rows - 1);

  h.Undo()->Redo(h.document.get());
  auto* back = dynamic_cast<CReader_FileAttachmentAnnot*>(page->FindAnnotByDict(dict));
  ASSERT_TRUE(back);
  EXPECT_TRUE(page->FindAnnotByDict(popup_dict));
  EXPECT_EQ(std::string(dict->GetString("M")).substr(0, 16), "D:20220203040506");
  CReader_MarkupPopup* again = back->GetPopup(false);
  ASSERT_TRUE(again);
  const CKL_FloatRect rect = again->GetRect();
  EXPECT_FLOAT_EQ(rect.left, placed.left);
  EXPECT_FLOAT_EQ(rect.top, placed.top);
  EXPECT_EQ(h.view->GetRowCount(), rows) << "the row is back";
  EXPECT_EQ(Utf8(CReader_AttachmentCreateUndo(page, dict, nullptr, created).GetCaption()),
            "Create 'File Attachment'");
}

TEST_F(AttachmentPage, AMoveAcrossPagesUndoneReturnsAnnotationRepliesAndPopup) {
  UiSession ui;
  PanelHost h(ui, path_);
  ASSERT_TRUE(h.view);
  h.Show();
  PageZeroView laid_out(h.document.get());
  std::vector<CReader_FileAttachmentAnnot*> annots = Attachments(h);
  ASSERT_FALSE(annots.empty());
  CReader_FileAttachmentAnnot* annot = annots[0];
  CReader_Page* first = h.document->GetPage(0);
  CReader_Page* second = h.document->GetPage(1);
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  CReader_MarkupAnnot* reply = annot->CreateReply();
  ASSERT_TRUE(reply);
  CPDF_Dictionary* reply_dict = reply->GetAnnotDict();
  CReader_MarkupPopup* popup = annot->GetPopup(true);
  ASSERT_TRUE(popup);
  CPDF_Dictionary* popup_dict = popup->GetPopupDict();

  CReader_AttachmentMoveState before;
  before.page = first;
  before.rect = annot->GetRect();
  before.has_popup_rect = true;
  before.popup_rect = popup->GetRect();
  before.modified = CKL_DateTime(CKL_ByteString("D:20200101000000Z"));
  CReader_AttachmentMoveState after = before;
  after.page = second;
  after.rect = CKL_FloatRect(100, 120, 100, 120);
  after.modified = CKL_DateTime(CKL_ByteString("D:20200202000000Z"));
  // The move itself, as the handler makes it.
  ASSERT_TRUE(first->MoveAnnotToPage(second, annot));
  annot->MoveToPage(first, second);
  popup->MovePopupAnnot(first, second);
  annot->SetRect(after.rect);
  ASSERT_TRUE(second->FindAnnotByDict(reply_dict));
  h.Undo()->AddItem(h.document.get(), new CReader_AttachmentMoveUndo(dict, before, after), 0);

  h.Undo()->Undo(h.document.get());
  auto* moved = dynamic_cast<CReader_MarkupAnnot*>(first->FindAnnotByDict(dict));
  ASSERT_TRUE(moved);
  EXPECT_FALSE(second->FindAnnotByDict(dict));
  EXPECT_TRUE(first->FindAnnotByDict(reply_dict)) << "the reply goes with it";
  EXPECT_TRUE(first->FindAnnotByDict(popup_dict)) << "the popup goes with it";
  EXPECT_FLOAT_EQ(moved->GetRect().left, before.rect.left);
  EXPECT_EQ(std::string(dict->GetString("M")).substr(0, 16), "D:20200101000000");
  h.Undo()->Redo(h.document.get());
  EXPECT_TRUE(second->FindAnnotByDict(dict));
  EXPECT_TRUE(second->FindAnnotByDict(reply_dict));
  EXPECT_FLOAT_EQ(
      second->FindAnnotByDict(dict)
          ? dynamic_cast<CReader_MarkupAnnot*>(second->FindAnnotByDict(dict))->GetRect().left
          : 0,
      100);
}

}  // namespace
}  // namespace attachmentpage_test
