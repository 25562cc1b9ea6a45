// The Document JavaScript and Document Actions dialogs driven as the user
// would, their writes checked in the saved file with qpdf and pdfinfo, and
// their undo and redo.
#include <gtest/gtest.h>

#include "pdf/interactive/cpdf_docjsactions.h"
#include "platform/controls/controls_api.h"
#include "scripting/docprocess/cjs_docactionsdlg.h"
#include "scripting/docprocess/cjs_docjavascriptdlg.h"
#include "scripting/docprocess/tests/docprocess_test_support.h"

namespace docprocess_test {
namespace docprocess_dialogs_test {
namespace {

using plat::test::FromTemplate;
using plat::test::PressButton;
using plat::test::SetItemText;
using plat::test::Steps;
using plat::test::UiSession;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

// The name tree as "name=script" lines in tree order.
std::string Scripts(OpenedDocument* opened) {
  CPDF_DocJSActions scripts(opened->parser->GetDocument());
  std::string out;
  for (int i = 0; i < scripts.CountJSActions(); ++i) {
    CKL_WideString name;
    CPDF_Action action = scripts.GetJSAction(i, name);
    out += Utf8(name) + "=" + Utf8(action.GetJavaScript()) + ";";
  }
  return out;
}

UiSession::ModalAction Select(int list, int line, WORD notification) {
  return [list, line, notification](UiSession& ui, HWND dialog) {
    HWND box = GetDlgItem(dialog, list);
    SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(list, notification), reinterpret_cast<LPARAM>(box));
    ui.RunUntilIdle();
  };
}

UiSession::ModalAction Read(int id, std::string* out) {
  return [id, out](UiSession&, HWND dialog) {
    char16_t buffer[512] = {};
    GetDlgItemTextW(dialog, id, buffer, 512);
    *out = Utf8(CKL_WideString(buffer));
  };
}

UiSession::ModalAction Enabled(int id, bool* out) {
  return [id, out](UiSession&, HWND dialog) { *out = IsWindowEnabled(GetDlgItem(dialog, id)); };
}

const char* kInitScript = "function init(){ app.viewerType; }";

TEST(DocJavaScriptDialog, AddStoresRunsOnceAndSavesTheScriptUnderItsName) {
  Fixture f;
  f.Start();
  OpenedDocument* opened = f.Open(MakePdf());
  ASSERT_TRUE(opened);
  f.dialogs.edit = [](const std::string&, std::u16string& out) {
    out = u"function init(){ app.viewerType; }";
    return true;
  };
  bool add_before = true, edit_before = true, add_typed = false;
  std::string name_after = "x", list_line;
  f.ui.OnModal(
      FromTemplate(kDocJSDialog),
      Steps({Enabled(kDocJSAdd, &add_before), Enabled(kDocJSEdit, &edit_before),
             SetItemText(kDocJSName, u"init"), Enabled(kDocJSAdd, &add_typed),
             PressButton(kDocJSAdd), Read(kDocJSName, &name_after), PressButton(IDCANCEL)}));
  CReader_DocProcessModule::ExecuteDocJavaScript(&f.app);
  EXPECT_FALSE(add_before) << "Add waits for a name";
  EXPECT_FALSE(edit_before) << "nothing to edit in a document without scripts";
  EXPECT_TRUE(add_typed);
  EXPECT_EQ(name_after, "") << "the name box is emptied after Add";
  ASSERT_EQ(f.dialogs.offered.size(), 1u);
  EXPECT_EQ(f.dialogs.offered[0], "function init()\r\n{\r\n}");
  EXPECT_EQ(Scripts(opened), std::string("init=") + kInitScript + ";");
  ASSERT_EQ(f.runner.runs.size(), 1u) << "the new script runs once";
  EXPECT_EQ(f.runner.runs[0], kInitScript);
  EXPECT_EQ(f.runner.last_document, opened->document.get());
  EXPECT_EQ(f.runner.last_view, opened->view.get());
  EXPECT_EQ(f.runner.last_flags, 0);
  EXPECT_TRUE(opened->document->IsModified());
  EXPECT_EQ(Utf8(f.Undo()->GetUndoMenuText(opened->document.get()))
                    .find("Create  'Document "
                          "JaveScript'") != std::string::npos,
            true)
      << Utf8(f.Undo()->GetUndoMenuText(opened->document.get()));

  const std::string saved = f.Path("saved.pdf");
  ASSERT_TRUE(f.Save(opened, saved));
  if (!HaveTool("qpdf") || !HaveTool("pdfinfo")) GTEST_SKIP() << "qpdf or pdfinfo not installed";
  const std::string json = RunTool("qpdf --json " + saved);
  EXPECT_NE(json.find("\"/JavaScript\""), std::string::npos) << json;
  EXPECT_NE(json.find("u:init"), std::string::npos) << json;
  const std::string js = RunTool("pdfinfo -js " + saved);
  EXPECT_NE(js.find(kInitScript), std::string::npos) << js;
}

TEST(DocJavaScriptDialog, EditAndDeleteUndoAndRedoRestoreTheNameTree) {
  Fixture f;
  f.Start();
  // Three scripts; "Init" and "init" are different names.
  const std::vector<std::pair<int, std::string>> extra = {
      {20, "<< /S /JavaScript /JS (var a = 1;) >>"},
      {21, "<< /S /JavaScript /JS (var b = 2;) >>"},
      {22, "<< /S /JavaScript /JS (var c = 3;) >>"}};
  OpenedDocument* opened = f.Open(
      MakePdf("/Names << /JavaScript << /Names [(Init) 20 0 R (a) 21 0 R (init) 22 0 R] >> >>", 1,
              false, "", extra));
  ASSERT_TRUE(opened);
  const std::string original = "Init=var a = 1;;a=var b = 2;;init=var c = 3;;";
  ASSERT_EQ(Scripts(opened), original);
  f.dialogs.edit = [](const std::string& offered, std::u16string& out) {
    if (offered != "var c = 3;") return false;
    out = u"var c = 4;";
    return true;
  };
  std::string shown_first, name_after_delete, script_after_delete;
  bool edit_after_last = false;
  f.ui.OnModal(
      FromTemplate(kDocJSDialog),
      Steps({Read(kDocJSScript, &shown_first),
             // Edit with an empty name box edits the selected line.
             Select(kDocJSList, 2, LBN_SELCHANGE), SetItemText(kDocJSName, u""),
             PressButton(kDocJSEdit),
             // Deleting the last of three selects the first line.
             Select(kDocJSList, 2, LBN_SELCHANGE), PressButton(kDocJSDelete),
             Read(kDocJSName, &name_after_delete), Read(kDocJSScript, &script_after_delete),
             Enabled(kDocJSEdit, &edit_after_last), PressButton(IDCANCEL)}));
  CReader_DocProcessModule::ExecuteDocJavaScript(&f.app);
  EXPECT_EQ(shown_first, "var a = 1;");
  EXPECT_EQ(name_after_delete, "Init");
  EXPECT_EQ(script_after_delete, "var a = 1;");
  EXPECT_TRUE(edit_after_last);
  EXPECT_EQ(Scripts(opened), "Init=var a = 1;;a=var b = 2;;");
  const KL_UINT32 deleted_objnum = 22;

  CReader_Document* document = opened->document.get();
  f.Undo()->Undo(document);  // the delete
  EXPECT_EQ(Scripts(opened), "Init=var a = 1;;a=var b = 2;;init=var c = 4;;");
  EXPECT_EQ(
      CPDF_DocJSActions(opened->parser->GetDocument()).GetJSAction(u"init").GetDict()->GetObjNum(),
      deleted_objnum)
      << "the same action object comes back";
  f.Undo()->Undo(document);  // the edit
  EXPECT_EQ(Scripts(opened), original);
  f.Undo()->Redo(document);
  EXPECT_EQ(Scripts(opened), "Init=var a = 1;;a=var b = 2;;init=var c = 4;;");
  f.Undo()->Redo(document);
  EXPECT_EQ(Scripts(opened), "Init=var a = 1;;a=var b = 2;;");
}

TEST(DocJavaScriptDialog, UndoOfAddRemovesTheScriptAndRedoStoresTheSameObject) {
  Fixture f;
  f.Start();
  OpenedDocument* opened = f.Open(MakePdf());
  f.dialogs.edit = [](const std::string&, std::u16string& out) {
    out = u"function go(){}";
    return true;
  };
  f.ui.OnModal(FromTemplate(kDocJSDialog), Steps({SetItemText(kDocJSName, u"  go "),
                                                  PressButton(kDocJSAdd), PressButton(IDCANCEL)}));
  CReader_DocProcessModule::ExecuteDocJavaScript(&f.app);
  ASSERT_EQ(Scripts(opened), "go=function go(){};");
  const KL_UINT32 objnum =
      CPDF_DocJSActions(opened->parser->GetDocument()).GetJSAction(u"go").GetDict()->GetObjNum();
  f.Undo()->Undo(opened->document.get());
  EXPECT_EQ(Scripts(opened), "");
  f.Undo()->Redo(opened->document.get());
  EXPECT_EQ(Scripts(opened), "go=function go(){};");
  EXPECT_EQ(
      CPDF_DocJSActions(opened->parser->GetDocument()).GetJSAction(u"go").GetDict()->GetObjNum(),
      objnum);
}

int RefusingStore(CPDF_Document*, const CKL_WideString&, CPDF_Dictionary*) { return -1; }

TEST(DocJavaScriptDialog, AScriptTheNameTreeRefusesIsNotAdded) {
  Fixture f;
  f.Start();
  OpenedDocument* opened = f.Open(MakePdf());
  CPDF_Document* core = opened->parser->GetDocument();
  const KL_UINT32 last_before = core->GetObjectTable()->GetLastObjNum();
  f.dialogs.edit = [](const std::string&, std::u16string& out) {
    out = u"function init(){}";
    return true;
  };
  CJS_DocJavaScriptDlg::SetStoreProc(RefusingStore);
  int list_count = -1;
  f.ui.OnModal(FromTemplate(kDocJSDialog),
               Steps({SetItemText(kDocJSName, u"init"), PressButton(kDocJSAdd),
                      [&](UiSession&, HWND dialog) {
                        list_count = static_cast<int>(
                            SendDlgItemMessageW(dialog, kDocJSList, LB_GETCOUNT, 0, 0));
                      },
                      PressButton(IDCANCEL)}));
  CReader_DocProcessModule::ExecuteDocJavaScript(&f.app);
  CJS_DocJavaScriptDlg::SetStoreProc(nullptr);
  EXPECT_EQ(list_count, 0);
  EXPECT_FALSE(opened->document->IsModified()) << "no change mark";
  EXPECT_TRUE(f.runner.runs.empty()) << "nothing run";
  EXPECT_FALSE(f.Undo()->CanUndo(opened->document.get())) << "no undo item";
  for (KL_UINT32 n = last_before + 1; n <= core->GetObjectTable()->GetLastObjNum(); ++n)
    EXPECT_EQ(core->GetObjectTable()->GetObject(n), nullptr) << "object " << n << " left behind";
}

TEST(DocActionsDialog, WillPrintScriptOfADocumentWithoutAAIsAnIndirectAction) {
  Fixture f;
  f.Start();
  OpenedDocument* opened = f.Open(MakePdf());
  f.dialogs.edit = [](const std::string& offered, std::u16string& out) {
    if (!offered.empty()) return false;
    out = u"app.alert('printing');";
    return true;
  };
  std::string shown;
  f.ui.OnModal(FromTemplate(kDocActionsDialog),
               Steps({Select(kDocActionsList, 3, LBN_SELCHANGE), PressButton(kDocActionsEdit),
                      Read(kDocActionsScript, &shown), PressButton(IDOK)}));
  CReader_DocProcessModule::ExecuteDocActions(&f.app);
  EXPECT_EQ(shown, "app.alert('printing');");
  CPDF_Dictionary* root = opened->parser->GetDocument()->GetRoot();
  CPDF_Dictionary* aa = root->GetDict("AA");
  ASSERT_TRUE(aa);
  CPDF_Dictionary* wp = aa->GetDict("WP");
  ASSERT_TRUE(wp);
  EXPECT_NE(wp->GetObjNum(), 0u) << "an indirect action";
  EXPECT_EQ(std::string(wp->GetString("S")), "JavaScript");
  EXPECT_EQ(Utf8(wp->GetWideText("JS")), "app.alert('printing');");

  const std::string saved = f.Path("saved.pdf");
  ASSERT_TRUE(f.Save(opened, saved));
  if (HaveTool("qpdf")) {
    const std::string json = RunTool("qpdf --json " + saved);
    EXPECT_NE(json.find("\"/WP\": \""), std::string::npos) << "a reference under /WP: " << json;
  }
  f.Undo()->Undo(opened->document.get());
  EXPECT_EQ(root->GetDict("AA"), nullptr) << "AA held only WP";
  f.Undo()->Redo(opened->document.get());
  ASSERT_TRUE(root->GetDict("AA"));
  EXPECT_EQ(Utf8(root->GetDict("AA")->GetDict("WP")->GetWideText("JS")), "app.alert('printing');");
}

TEST(DocActionsDialog, EditsOfOneRunUndoTogetherAndSameTextPushesNothing) {
  Fixture f;
  f.Start();
  const std::vector<std::pair<int, std::string>> extra = {
      {20, "<< /S /JavaScript /JS (saved();) >>"}};
  OpenedDocument* opened = f.Open(MakePdf("/AA << /DS 20 0 R >>", 1, false, "", extra));
  f.dialogs.edit = [](const std::string& offered, std::u16string& out) {
    out = offered == "saved();" ? u"saved();" : u"closing();";
    return true;
  };
  std::string ds_shown;
  f.ui.OnModal(FromTemplate(kDocActionsDialog),
               Steps({Select(kDocActionsList, 2, LBN_SELCHANGE), Read(kDocActionsScript, &ds_shown),
                      PressButton(kDocActionsEdit), Select(kDocActionsList, 0, LBN_SELCHANGE),
                      PressButton(kDocActionsEdit), Select(kDocActionsList, 4, LBN_SELCHANGE),
                      PressButton(kDocActionsEdit), PressButton(IDOK)}));
  CReader_DocProcessModule::ExecuteDocActions(&f.app);
  EXPECT_EQ(ds_shown, "saved();");
  CPDF_Dictionary* root = opened->parser->GetDocument()->GetRoot();
  CPDF_Dictionary* aa = root->GetDict("AA");
  ASSERT_TRUE(aa && aa->GetDict("WC") && aa->GetDict("DP"));
  EXPECT_EQ(Utf8(aa->GetDict("DS")->GetWideText("JS")), "saved();");
  EXPECT_EQ(Utf8(f.Undo()->GetUndoMenuText(opened->document.get())).find("Edit DocAction") !=
                std::string::npos,
            true);
  f.Undo()->Undo(opened->document.get());
  aa = root->GetDict("AA");
  ASSERT_TRUE(aa);
  EXPECT_FALSE(aa->GetDict("WC"));
  EXPECT_FALSE(aa->GetDict("DP"));
  EXPECT_TRUE(aa->GetDict("DS"));
  EXPECT_FALSE(f.Undo()->CanUndo(opened->document.get())) << "one step for the run";
}

TEST(DocActionsDialog, OKWithoutEditsAddsAnEmptyAAAndMarksTheDocumentChanged) {
  Fixture f;
  f.Start();
  OpenedDocument* opened = f.Open(MakePdf());
  f.ui.OnModal(FromTemplate(kDocActionsDialog), PressButton(IDOK));
  CReader_DocProcessModule::ExecuteDocActions(&f.app);
  CPDF_Dictionary* aa = opened->parser->GetDocument()->GetRoot()->GetDict("AA");
  ASSERT_TRUE(aa);
  EXPECT_EQ(aa->GetCount(), 0);
  EXPECT_TRUE(opened->document->IsModified());
  EXPECT_FALSE(f.Undo()->CanUndo(opened->document.get()));
}

TEST(DocActionsDialog, CancelWritesNothingAndEditWithoutALineIsNeverWritten) {
  Fixture f;
  f.Start();
  OpenedDocument* opened = f.Open(MakePdf());
  f.dialogs.edit = [](const std::string&, std::u16string& out) {
    out = u"lost();";
    return true;
  };
  std::string shown;
  f.ui.OnModal(
      FromTemplate(kDocActionsDialog),
      Steps({PressButton(kDocActionsEdit), Read(kDocActionsScript, &shown), PressButton(IDOK)}));
  CReader_DocProcessModule::ExecuteDocActions(&f.app);
  EXPECT_EQ(shown, "lost();");
  EXPECT_EQ(opened->parser->GetDocument()->GetRoot()->GetDict("AA")->GetCount(), 0);
  OpenedDocument* other = f.Open(MakePdf(), "other.pdf");
  f.ui.OnModal(FromTemplate(kDocActionsDialog),
               Steps({Select(kDocActionsList, 1, LBN_SELCHANGE), PressButton(kDocActionsEdit),
                      PressButton(IDCANCEL)}));
  CReader_DocProcessModule::ExecuteDocActions(&f.app);
  EXPECT_EQ(other->parser->GetDocument()->GetRoot()->GetDict("AA"), nullptr);
  EXPECT_FALSE(other->document->IsModified());
}

TEST(DocumentTriggers, RunnersNeedTheActionAndARuntime) {
  Fixture f;
  f.Start();
  OpenedDocument* plain = f.Open(MakePdf());
  EXPECT_FALSE(Reader_RunWillPrintScript(plain->document.get())) << "no AA";
  OpenedDocument* with_aa =
      f.Open(MakePdf("/AA << /WS 20 0 R >>", 1, false, "", {{20, "<< /S /JavaScript /JS (1;) >>"}}),
             "aa.pdf");
  EXPECT_FALSE(Reader_RunDidSaveScript(with_aa->document.get())) << "no DS action";
  EXPECT_FALSE(Reader_RunWillSaveScript(with_aa->document.get()))
      << "scripts off: the document has no runtime";
}

}  // namespace
}  // namespace docprocess_dialogs_test
}  // namespace docprocess_test
