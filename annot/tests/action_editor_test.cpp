// The action editor: adds and edits of each type through the dialog
// service, what a cancelled or unchanged dialog leaves, submit addresses
// and field lists, go-to views picked from a document view, and the
// description lines.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/actions/creader_actionundo.h"
#include "annot/actions/reader_actionchain.h"
#include "annot/tests/action_edit_support.h"
#include "annot/tests/tree_items.h"
#include "annot/undo/creader_undostack.h"
#include "app/core/config/creader_settingsstore.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_dest.h"
#include "platform/testing/framework_session.h"

namespace action_edit_test {
namespace {

using ActionEditorTest = ActionEditTest;

CReader_ActionRecord Adding(int32_t trigger, int32_t type) {
  CReader_ActionRecord record;
  record.trigger = trigger;
  record.type = type;
  return record;
}

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

// Which field dictionary is the form's field of that name.
CPDF_Dictionary* FieldNamed(CPDF_Document* pdf, const char* name) {
  CPDF_Array* fields = pdf->GetRoot()->GetDict("AcroForm")->GetArray("Fields");
  for (KL_INT32 i = 0; i < fields->GetCount(); ++i)
    if (fields->GetDict(i)->GetString("T") == name) return fields->GetDict(i);
  return nullptr;
}

TEST_F(ActionEditorTest, EachTypeIsAddedThroughItsDialogAndUndone) {
  struct Case {
    int32_t type;
    const char* op;
    std::function<void(CReader_ActionValues*)> set;
    // Python over the saved file's link "plain": `a` is its A.
    const char* check;
  };
  CPDF_Dictionary* t2 = FieldNamed(PDF(), "t2");
  const Case cases[] = {
      {2, "EditFilePath", [](CReader_ActionValues* v) { v->text = u"/tmp/run me.sh"; },
       "print(a['/S'], resolve(a['/F'])['/F'] if isinstance(resolve(a['/F']),dict) else a['/F'],"
       " a['/NewWindow'])\n"},
      {3, "EditWebLink", [](CReader_ActionValues* v) { v->text = u"http://example.org/\u00e9"; },
       // The address is stored as UTF-8 bytes, which qpdf shows as text.
       "print(a['/S'], a['/URI'][2:].encode('latin-1').decode('utf-8'))\n"},
      {4, "EditShowHideField",
       [t2](CReader_ActionValues* v) {
         v->field = t2;
         v->show = 0;
       },
       "print(a['/S'], a['/T'], a['/H'])\n"},
      {5, "EditMenuItem", [](CReader_ActionValues* v) { v->name = "NextPage"; },
       "print(a['/S'], a['/N'])\n"},
      {8, "EditImportFile", [](CReader_ActionValues* v) { v->text = u"/tmp/data.fdf"; },
       "f=resolve(a['/F'])\nprint(a['/S'], f['/F'] if isinstance(f,dict) else f)\n"},
      {9, "EditJavaScript", [](CReader_ActionValues* v) { v->text = u"app.alert(1)"; },
       "print(a['/S'], a['/JS'])\n"},
  };
  const char* expected[] = {
      "/Launch u:/tmp/run me.sh True\n",
      "/URI http://example.org/\u00e9\n",
      "/Hide u:t2 True\n",
      "/Named /NextPage\n",
      "/ImportData u:/tmp/data.fdf\n",
      "/JavaScript u:app.alert(1)\n",
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Select({"plain"});
    Dialogs().calls.clear();
    Dialogs().answer = [&c](CReader_ActionValues* v) {
      c.set(v);
      return 1;
    };
    CReader_ActionRecord record = Adding(0, c.type);
    EXPECT_EQ(Provider(0)->AddAction(&record), 1) << c.op;
    EXPECT_EQ(Dialogs().calls, std::vector<std::string>{c.op});
    EXPECT_EQ(Saved(std::string("a=resolve(annot('plain')['/A'])\n") + c.check), expected[i])
        << c.op;
    EXPECT_EQ(std::u16string(Undo()->GetUndoMenuText(document.get())), u"&Undo Add Action");
    Undo()->Undo(document.get());
    EXPECT_EQ(ChainOf(AnnotDict("plain")), "none") << c.op;
    Undo()->Redo(document.get());
    EXPECT_NE(ChainOf(AnnotDict("plain")), "none") << c.op;
    Undo()->Undo(document.get());
  }
  EXPECT_EQ(Dialogs().import_mode, 1);
  EXPECT_EQ(Dialogs().import_flags, 0);
}

TEST_F(ActionEditorTest, EditsRewriteTheActionInPlace) {
  Select({"chain"});
  CPDF_Dictionary* link = AnnotDict("chain");
  CReader_ActionRecordList records = Records(0);
  CReader_ActionRecord* y = Find(records, "Y");
  Dialogs().answer = [](CReader_ActionValues* v) {
    v->name = "FirstPage";
    return 1;
  };
  const std::string before = DumpOf(link);
  EXPECT_EQ(Provider(0)->EditAction(y), 1);
  EXPECT_EQ(std::string(Dialogs().shown.name), "NextPage");
  EXPECT_EQ(ChainOf(link), "A=X>Y>Z");
  EXPECT_EQ(std::string(y->action->GetString("N")), "FirstPage");
  EXPECT_EQ(std::u16string(Undo()->GetUndoMenuText(document.get())), u"&Undo Edit Action");
  Undo()->Undo(document.get());
  EXPECT_EQ(DumpOf(link), before);
  Undo()->Redo(document.get());
  EXPECT_EQ(std::string(y->action->GetString("N")), "FirstPage");
}

TEST_F(ActionEditorTest, CancelledAndUnchangedDialogsWriteNothing) {
  Select({"plain"});
  CReader_ActionRecord record = Adding(0, 3);
  // Cancelled.
  EXPECT_EQ(Provider(0)->AddAction(&record), 0);
  // Confirmed with the empty address it started from.
  Dialogs().answer = [](CReader_ActionValues*) { return 1; };
  EXPECT_EQ(Provider(0)->AddAction(&record), 0);
  EXPECT_EQ(ChainOf(AnnotDict("plain")), "none");
  Select({"chain"});
  CReader_ActionRecordList records = Records(0);
  EXPECT_EQ(Provider(0)->EditAction(Find(records, "X")), 0);
  EXPECT_EQ(Dialogs().calls.size(), 3u);
  EXPECT_EQ(Undo()->CanUndo(document.get()), 0);
  EXPECT_FALSE(document->IsModified());
}

TEST_F(ActionEditorTest, TwoAnnotationsGetTheirOwnActionsInOneStep) {
  Select({"plain", "plain2"});
  Dialogs().answer = [](CReader_ActionValues* v) {
    v->text = u"app.beep()";
    return 1;
  };
  CReader_ActionRecord record = Adding(0, 9);
  EXPECT_EQ(Provider(0)->AddAction(&record), 1);
  CPDF_Dictionary* one = AnnotDict("plain")->GetDict("A");
  CPDF_Dictionary* two = AnnotDict("plain2")->GetDict("A");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_NE(one, two);
  CReader_UndoStack* stack = Undo()->GetDocData(document.get())->main_stack;
  ASSERT_EQ(stack->GetCount(), 1);
  auto* group = dynamic_cast<CReader_UndoGroup*>(stack->GetItem(0));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetCount(), 2);
  Undo()->Undo(document.get());
  EXPECT_EQ(ChainOf(AnnotDict("plain")), "none");
  EXPECT_EQ(ChainOf(AnnotDict("plain2")), "none");
}

TEST_F(ActionEditorTest, AnActionAddedToALoopingChainIsAppendedAndTheLoopKept) {
  Select({"loop"});
  CPDF_Dictionary* link = AnnotDict("loop");
  const std::string before = DumpOf(link);
  Dialogs().answer = [](CReader_ActionValues* v) {
    v->text = u"http://example.org/new";
    return 1;
  };
  CReader_ActionRecord record = Adding(0, 3);
  EXPECT_EQ(Provider(0)->AddAction(&record), 1);
  CPDF_Dictionary* added = link->GetDict("A")->GetDict("Next")->GetDict("Next");
  ASSERT_NE(added, nullptr);
  added->PutString("Tag", "NEW");
  EXPECT_EQ(ChainOf(link), "A=L1>L2>NEW>^L1");
  Undo()->Undo(document.get());
  EXPECT_EQ(ChainOf(link), "A=L1>L2>^L1");
  Undo()->Redo(document.get());
  EXPECT_EQ(ChainOf(link), "A=L1>L2>NEW>^L1");
  (void)before;
}

TEST_F(ActionEditorTest, ANextArrayTakesTheAddedActionLast) {
  Select({"arr"});
  CPDF_Dictionary* link = AnnotDict("arr");
  const std::string before = DumpOf(link);
  Dialogs().answer = [](CReader_ActionValues* v) {
    v->text = u"// new";
    return 1;
  };
  CReader_ActionRecord record = Adding(0, 9);
  EXPECT_EQ(Provider(0)->AddAction(&record), 1);
  EXPECT_EQ(ChainOf(link), "A=H>[I,J,JavaScript]");
  const std::string after = DumpOf(link);
  Undo()->Undo(document.get());
  EXPECT_EQ(DumpOf(link), before);
  Undo()->Redo(document.get());
  EXPECT_EQ(DumpOf(link), after);
}

TEST_F(ActionEditorTest, SubmitFlagsFieldsAndAddress) {
  CPDF_Dictionary* t1 = FieldNamed(PDF(), "t1");
  CPDF_Dictionary* t3 = FieldNamed(PDF(), "t3");
  const int32_t formats[][2] = {{0, 0}, {3, 32}, {5, 4}, {6, 256}};
  for (const auto& format : formats) {
    Select({"plain"});
    Dialogs().answer = [&](CReader_ActionValues* v) {
      v->submit.format = format[0];
      v->submit.kind = 2;
      v->submit.address = u"example.org/s";
      v->submit.all_fields = 0;
      v->submit.fields = {t3, t1};
      return 1;
    };
    CReader_ActionRecord record = Adding(0, 6);
    EXPECT_EQ(Provider(0)->AddAction(&record), 1);
    EXPECT_EQ(Saved("a=resolve(annot('plain')['/A'])\nf=resolve(a['/F'])\n"
                    "print(a['/Flags'], [resolve(x) for x in a['/Fields']], f['/FS'], f['/F'])\n"),
              "" + std::to_string(format[1]) + " ['u:t3', 'u:t1'] /URL u:http://example.org/s\n");
    Undo()->Undo(document.get());
  }
}

TEST_F(ActionEditorTest, AnExcludedFieldListShowsTheFieldsThatTakePart) {
  Select({"sub"});
  CPDF_Dictionary* action = AnnotDict("sub")->GetDict("A");
  CReader_ActionRecordList records = Records(0);
  Dialogs().answer = [](CReader_ActionValues*) { return 1; };
  EXPECT_EQ(Provider(0)->EditAction(Find(records, "SUB")), 0);
  const CReader_SubmitFormValues& shown = Dialogs().shown.submit;
  EXPECT_EQ(shown.kind, 2);
  EXPECT_EQ(Utf8(shown.address), "http://example.org/a b%zz");
  EXPECT_EQ(shown.all_fields, 0);
  // t1 is excluded; the push button and the NoExport fields never go.
  EXPECT_EQ(shown.fields,
            (std::vector<CPDF_Dictionary*>{FieldNamed(PDF(), "t2"), FieldNamed(PDF(), "t3")}));
  EXPECT_EQ(action->GetInteger("Flags"), 1);

  Dialogs().answer = [](CReader_ActionValues* v) {
    v->submit.address = u"http://example.org/new";
    return 1;
  };
  EXPECT_EQ(Provider(0)->EditAction(Find(records, "SUB")), 1);
  EXPECT_EQ(Saved("a=resolve(annot('sub')['/A'])\n"
                  "print(a['/Flags'], [resolve(x) for x in a['/Fields']])\n"),
            "0 ['u:t2', 'u:t3']\n");
}

TEST_F(ActionEditorTest, ResetToAllFieldsRemovesFieldsAndFlags) {
  Select({"plain"});
  CPDF_Dictionary* t1 = FieldNamed(PDF(), "t1");
  Dialogs().answer = [t1](CReader_ActionValues* v) {
    v->all_fields = 0;
    v->fields = {t1};
    return 1;
  };
  CReader_ActionRecord record = Adding(0, 7);
  EXPECT_EQ(Provider(0)->AddAction(&record), 1);
  CPDF_Dictionary* action = AnnotDict("plain")->GetDict("A");
  EXPECT_EQ(action->GetInteger("Flags"), 0);
  EXPECT_EQ(action->GetArray("Fields")->GetCount(), 1);
  CReader_ActionRecordList records = Records(0);
  Dialogs().answer = [](CReader_ActionValues* v) {
    v->all_fields = 1;
    v->fields.clear();
    return 1;
  };
  EXPECT_EQ(Provider(0)->EditAction(records[0].get()), 1);
  EXPECT_EQ(Dialogs().shown.fields, std::vector<CPDF_Dictionary*>{t1});
  EXPECT_FALSE(action->HasKey("Fields"));
  EXPECT_FALSE(action->HasKey("Flags"));
}

TEST_F(ActionEditorTest, SubmitAddressesAreReadAndComposed) {
  EXPECT_EQ(Utf8(Reader_DecodePercent(u"a%20b%zz%4a%4")), "a b%zzJ%4");
  struct Case {
    int32_t kind;
    int32_t anonymous;
    const char16_t* address;
    const char16_t* user;
    const char16_t* password;
    const char* url;
  };
  const Case cases[] = {
      {1, 0, u"ftp:/host/dir", u"", u"", "ftp://anonymous:guest@host/dir"},
      {1, 0, u"FTP://host/dir", u" ann ", u" pw ", "ftp://ann:pw@host/dir"},
      {1, 1, u"host/dir", u"", u"", "ftp://host/dir"},
      {1, 1, u"ftp://host/dir", u"", u"", "ftp://host/dir"},
      {2, 1, u"HTTP://example.org/x", u"", u"", "HTTP://example.org/x"},
      {2, 1, u"example.org/x", u"", u"", "http://example.org/x"},
      {2, 1, u"https://example.org/x", u"", u"", "https://example.org/x"},
      {0, 1, u"a@example.org", u"", u"", "mailto:a@example.org"},
      {0, 1, u"MAILTO:a@example.org", u"", u"", "MAILTO:a@example.org"},
      {3, 1, u"tmp/x.fdf", u"", u"", "file:///tmp/x.fdf"},
  };
  for (const Case& c : cases) {
    CReader_SubmitFormValues values;
    values.kind = c.kind;
    values.anonymous = c.anonymous;
    values.address = c.address;
    values.user = c.user;
    values.password = c.password;
    const CKL_WideString url = Reader_ComposeSubmitURL(values, u"guest");
    EXPECT_EQ(Utf8(url), c.url);
    CReader_SubmitFormValues read;
    Reader_ParseSubmitURL(url, &read);
    EXPECT_EQ(read.kind, c.kind) << c.url;
  }
  CReader_SubmitFormValues read;
  Reader_ParseSubmitURL(u"ftp://anonymous:guest@host/dir", &read);
  EXPECT_EQ(Utf8(read.address), "host/dir");
  EXPECT_EQ(Utf8(read.user), "anonymous");
  EXPECT_EQ(Utf8(read.password), "guest");
  EXPECT_EQ(read.anonymous, 0);
  Reader_ParseSubmitURL(u"ftp://host/dir", &read);
  EXPECT_EQ(read.anonymous, 1);
  Reader_ParseSubmitURL(u"not a url", &read);
  EXPECT_EQ(read.kind, 0);
  EXPECT_TRUE(read.address.IsEmpty());
}

TEST_F(ActionEditorTest, TheDefaultFtpPasswordIsASetting) {
  plat::test::TestApp fwapp;
  fwapp.m_pszRegistryKey = u"TestKey";
  fwapp.m_pszProfileName = u"Reader";
  f.app.GetSettingsStore()->WriteString(kReaderActionSettingsSection, kReaderFtpPasswordSetting,
                                        u"visitor");
  Select({"plain"});
  Dialogs().answer = [](CReader_ActionValues* v) {
    v->submit.kind = 1;
    v->submit.anonymous = 0;
    v->submit.address = u"host/in";
    return 1;
  };
  CReader_ActionRecord record = Adding(0, 6);
  EXPECT_EQ(Provider(0)->AddAction(&record), 1);
  EXPECT_EQ(Utf8(CPDF_Action(AnnotDict("plain")->GetDict("A")).GetFilePath()),
            "ftp://anonymous:visitor@host/in");
  f.app.GetSettingsStore()->DeleteSection(kReaderActionSettingsSection);
}

TEST_F(ActionEditorTest, DescriptionsOfGoToAndHide) {
  Select({"goto"});
  CReader_ActionRecordList records = Records(0);
  ASSERT_EQ(records.size(), 1u);
  std::string text;
  for (const CKL_WideString& line : records[0]->lines) text += Utf8(line) + "\n";
  EXPECT_EQ(text, "Document: this document\nPage No: 3\nZoom level: Fit Page Width\n");
  Select({"hide"});
  records = Records(0);
  ASSERT_EQ(records[0]->lines.size(), 1u);
  EXPECT_EQ(Utf8(records[0]->lines[0]), "Show field: t1");
  AnnotDict("hide")->GetDict("A")->PutBoolean("H", true);
  records = Records(0);
  EXPECT_EQ(Utf8(records[0]->lines[0]), "Hide field: t1");
  // A translated text cannot read past its arguments.
  EXPECT_EQ(Utf8(Reader_FillText(u"%s %d %s %x", {u"a", u"1"})), "a 1  %x");
}

TEST_F(ActionEditorTest, AHideWhoseFieldIsGoneIsNotUndone) {
  Select({"hide"});
  CPDF_Dictionary* action = AnnotDict("hide")->GetDict("A");
  CReader_ActionRecordList records = Records(0);
  CPDF_Dictionary* t2 = FieldNamed(PDF(), "t2");
  Dialogs().answer = [t2](CReader_ActionValues* v) {
    EXPECT_EQ(v->show, 1);
    v->field = t2;
    return 1;
  };
  EXPECT_EQ(Provider(0)->EditAction(records[0].get()), 1);
  EXPECT_EQ(std::string(action->GetString("T")), "t2");
  // t1 leaves the form: undo finds nothing to write back.
  CPDF_Array* fields = PDF()->GetRoot()->GetDict("AcroForm")->GetArray("Fields");
  for (KL_INT32 i = 0; i < fields->GetCount(); ++i)
    if (fields->GetDict(i)->GetString("T") == "t1") fields->RemoveAt(i);
  // The document keeps its form object without owning a replaced one.
  auto* old_form = static_cast<IReader_InterForm*>(document->GetInterForm());
  document->SetInterForm(
      static_cast<IReader_InterForm*>(new action_test::TestInterForm(parser->GetDocument())));
  old_form->Release();
  CReader_UndoStack* stack = Undo()->GetDocData(document.get())->main_stack;
  auto* group = dynamic_cast<CReader_UndoGroup*>(stack->GetItem(0));
  ASSERT_NE(group, nullptr);
  auto* item = dynamic_cast<CReader_EditHideUndo*>(group->GetMember(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Apply(false), 0);
  EXPECT_EQ(std::string(action->GetString("T")), "t2");
}

// Picking a view.

class ActionPickTest : public ActionEditTest {
 protected:
  void SetUp() override {
    ActionEditTest::SetUp();
    first = view->window.Place(0, 0, 0, 1.0, &view->view);
    third = view->window.Place(2, 0, 500, 1.0, &view->view);
  }
  CReader_PageView* first = nullptr;
  CReader_PageView* third = nullptr;
};

std::string DestOf(CPDF_Dictionary* action) {
  CPDF_Array* dest = action ? action->GetArray("D") : nullptr;
  return dest ? DumpOf(dest) : "none";
}

TEST_F(ActionPickTest, TheSameDocumentGivesAGoToOfThePickedView) {
  Select({"plain"});
  box->Show(0);
  CReader_ActionRecord record = Adding(0, 1);
  EXPECT_EQ(Provider(0)->AddAction(&record), 0);
  EXPECT_EQ(Dialogs().calls, std::vector<std::string>{"PickGoToView"});
  EXPECT_EQ(Dialogs().pick_page_view, first);
  EXPECT_EQ(box->IsVisible(), 0);
  CReader_GoToViewState state{3, {700, 0, 0, 0}, 1};
  EXPECT_EQ(Dialogs().FinishPick(1, document.get(), third, state), 1);
  EXPECT_EQ(box->IsVisible(), 1);
  CPDF_Dictionary* action = AnnotDict("plain")->GetDict("A");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(std::string(action->GetString("S")), "GoTo");
  EXPECT_EQ(DestOf(action), "[2 /FitH 700]");
  EXPECT_EQ(Saved("a=resolve(annot('plain')['/A'])\nprint(a['/S'], a['/D'])\n"),
            "/GoTo [2, '/FitH', 700]\n");
  Undo()->Undo(document.get());
  EXPECT_EQ(ChainOf(AnnotDict("plain")), "none");
}

TEST_F(ActionPickTest, DestinationsFollowTheZoomMode) {
  struct Case {
    CReader_GoToViewState state;
    const char* dest;
  };
  const Case cases[] = {
      {{5, {10, 20, 30, 40}, 4}, "[2 /FitR 10 20 30 40]"},
      {{1, {5, 6, 2, 0}, 3}, "[2 /XYZ 5 6 2]"},
      // Fewer parameters than the mode needs: zeros, nothing read past.
      {{1, {5, 99, 99, 99}, 1}, "[2 /XYZ 5 0 0]"},
      {{4, {12, 0, 0, 0}, 1}, "[2 /FitV 12]"},
      {{7, {8, 0, 0, 0}, 1}, "[2 /FitBH 8]"},
      {{2, {1, 2, 3, 4}, 4}, "[2 /Fit]"},
  };
  for (const Case& c : cases) {
    Select({"plain"});
    CReader_ActionRecord record = Adding(0, 1);
    Provider(0)->AddAction(&record);
    Dialogs().FinishPick(1, document.get(), third, c.state);
    EXPECT_EQ(DestOf(AnnotDict("plain")->GetDict("A")), c.dest);
    Undo()->Undo(document.get());
  }
}

class OtherOwner : public view_test::Owner {
 public:
  CKL_WideString GetPath(int32_t) override { return u"/tmp/other.pdf"; }
};

TEST_F(ActionPickTest, AnotherOpenDocumentGivesAGoToRWithItsPath) {
  std::unique_ptr<CPDF_Parser> other_parser = pdftest::Open(router_test::Data("edits.pdf"));
  OtherOwner other_owner;
  CReader_Document other(&other_owner);
  other.Initialize(other_parser->GetDocument());
  f.app.AddDocument(&other);
  Select({"plain"});
  CReader_ActionRecord record = Adding(0, 1);
  Provider(0)->AddAction(&record);
  router_test::TestView other_view(&other);
  CReader_PageView* page_view = other_view.window.Place(1, 0, 0, 1.0, &other_view.view);
  Dialogs().FinishPick(1, &other, page_view, CReader_GoToViewState{2, {}, 0});
  CPDF_Dictionary* action = AnnotDict("plain")->GetDict("A");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(std::string(action->GetString("S")), "GoToR");
  EXPECT_EQ(DumpOf(action->GetDict("F")), "<</F (/tmp/other.pdf) /Type /Filespec >>");
  EXPECT_EQ(DestOf(action), "[1 /Fit]");
  f.app.RemoveDocument(&other);
}

TEST_F(ActionPickTest, CancellingLeavesTheActionAndPushesNothing) {
  Select({"goto"});
  CPDF_Dictionary* link = AnnotDict("goto");
  const std::string before = DumpOf(link);
  CReader_ActionRecordList records = Records(0);
  EXPECT_EQ(Provider(0)->EditAction(records[0].get()), 0);
  EXPECT_EQ(Dialogs().FinishPick(0, document.get(), third, {3, {1}, 1}), 1);
  EXPECT_EQ(DumpOf(link), before);
  EXPECT_EQ(Undo()->CanUndo(document.get()), 0);
  EXPECT_EQ(box->IsVisible(), 1);
}

TEST_F(ActionPickTest, UndoneGoToEditsWriteBackTheirDestination) {
  Select({"goto"});
  CPDF_Dictionary* action = AnnotDict("goto")->GetDict("A");
  CReader_ActionRecordList records = Records(0);
  Provider(0)->EditAction(records[0].get());
  Dialogs().FinishPick(1, document.get(), third, {5, {1, 2, 3, 4}, 4});
  EXPECT_EQ(DestOf(action), "[2 /FitR 1 2 3 4]");
  records = Records(0);
  Provider(0)->EditAction(records[0].get());
  Dialogs().FinishPick(1, document.get(), first, {1, {10, 20, 0}, 3});
  EXPECT_EQ(DestOf(action), "[0 /XYZ 10 20 0]");
  EXPECT_EQ(AnnotDict("goto")->GetDict("A"), action);
  // A FitR keeps its four sides; other fits are written with three
  // numbers.
  Undo()->Undo(document.get());
  EXPECT_EQ(DestOf(action), "[2 /FitR 1 2 3 4]");
  Undo()->Undo(document.get());
  EXPECT_EQ(DestOf(action), "[2 /FitH 700 0 0]");
  Undo()->Redo(document.get());
  EXPECT_EQ(DestOf(action), "[2 /FitR 1 2 3 4]");
}

TEST_F(ActionPickTest, ABookmarksDestBecomesItsFirstActionBeforeAnAdd) {
  CPDF_Dictionary* bookmark = Bookmark("bdest");
  bookmarks->selected = {bookmark};
  CReader_ActionRecord record = Adding(0, 1);
  EXPECT_EQ(Provider(1)->AddAction(&record), 0);
  Dialogs().FinishPick(1, document.get(), third, {3, {50}, 1});
  EXPECT_FALSE(bookmark->HasKey("Dest"));
  CPDF_Dictionary* first_action = bookmark->GetDict("A");
  ASSERT_NE(first_action, nullptr);
  EXPECT_EQ(CPDF_Dest(first_action->GetArray("D")).GetPageIndex(PDF()), 1);
  EXPECT_EQ(CPDF_Dest(first_action->GetArray("D")).GetZoomMode(), 2);
  EXPECT_EQ(DestOf(bookmark->GetDict("A")->GetDict("Next")), "[2 /FitH 50]");
  // Pages: a page that is no longer the document's takes nothing.
  pages->selected = {PDF()->PageDictAt(1)};
  Provider(2)->AddAction(&record);
  Dialogs().FinishPick(1, document.get(), third, {3, {50}, 1});
  EXPECT_EQ(DestOf(PDF()->PageDictAt(1)->GetDict("AA")->GetDict("U")), "none");
}

TEST_F(ActionPickTest, TheDialogServiceIsTheGlobalWndModules) {
  EXPECT_EQ(CReader_GlobalWnd::FromApp(&f.app), static_cast<CReader_DialogService*>(&Dialogs()));
  EXPECT_EQ(manager->GetGlobalWnd(), static_cast<CReader_DialogService*>(&Dialogs()));
}

}  // namespace
}  // namespace action_edit_test

namespace action_edit_test {
namespace {

std::string TreeOf(HWND tree) {
  auto next = [tree](HTREEITEM item, UINT how) { return annot_test::TreeNext(tree, item, how); };
  std::function<std::string(HTREEITEM)> walk = [&](HTREEITEM first) {
    std::string out;
    for (HTREEITEM item = first; item; item = next(item, TVGN_NEXT)) {
      if (!out.empty()) out += ",";
      out += Utf8(CKL_WideString(annot_test::TreeItemText(tree, item).c_str()));
      if (HTREEITEM child = next(item, TVGN_CHILD)) out += "[" + walk(child) + "]";
    }
    return out;
  };
  return walk(next(nullptr, TVGN_ROOT));
}

TEST_F(ActionEditorTest, TheActionsPageShowsAndEditsTheSelectedLink) {
  Select({"chain"});
  box->Show(0);
  ui.RunUntilIdle();
  auto* module = Reader_FindModuleAs<CReader_BaseAnnotModule>(&f.app, "BaseAnnot");
  HWND page = module->GetActionsPage()->GetWindow();
  ASSERT_NE(page, nullptr);
  HWND tree = GetDlgItem(page, CReader_ActionsPage::kTree);
  const std::string before = TreeOf(tree);
  EXPECT_EQ(before,
            "Mouse Up[Open a web link[URL: http://example.org/X],Execute a menu item[Menu: "
            "NextPage],Run a JavaScript]");
  // "Open a web link" is the third type the list offers.
  HWND types = GetDlgItem(page, CReader_ActionsPage::kTypeList);
  SendMessageW(types, CB_SETCURSEL, 2, 0);
  Dialogs().answer = [](CReader_ActionValues* v) {
    v->text = u"http://example.org/added";
    return 1;
  };
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(CReader_ActionsPage::kAdd, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(page, CReader_ActionsPage::kAdd)));
  ui.RunUntilIdle();
  EXPECT_EQ(TreeOf(tree),
            "Mouse Up[Open a web link[URL: http://example.org/X],Execute a menu item[Menu: "
            "NextPage],Run a JavaScript,Open a web link[URL: http://example.org/added]]");
  // The undo item refreshes the shown page.
  Undo()->Undo(document.get());
  ui.RunUntilIdle();
  EXPECT_EQ(TreeOf(tree), before);
}

}  // namespace
}  // namespace action_edit_test
