// Submissions, mail and the form actions, against an application that
// records what it was asked to send and a UI session that answers the
// messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "annot/undo/creader_undomanager.h"
#include "forms/creader_interformactionhandler.h"
#include "forms/tests/formdata_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/controls/win_dialog.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"

namespace formdata_submit_test {

namespace {

using formdata_test::Exists;
using formdata_test::FormFixture;
using formdata_test::ReadFile;
using formdata_test::Utf8;
using formdata_test::Wide;
using plat::test::UiSession;

// Owned action dictionaries, released with the object.
class Actions {
 public:
  ~Actions() {
    for (CPDF_Dictionary* dict : made_) dict->Release();
  }
  // An action of the type with the entries set by `fill`.
  template <typename Fill>
  CPDF_Action Make(const char* type, Fill fill) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutName("Type", "Action");
    dict->PutName("S", type);
    fill(*dict);
    made_.push_back(dict);
    return CPDF_Action(dict);
  }

 private:
  std::vector<CPDF_Dictionary*> made_;
};

CPDF_Array* Names(std::initializer_list<const char*> names) {
  CPDF_Array* array = CPDF_Array::Create();
  for (const char* name : names) array->AppendString(name);
  return array;
}

// The texts of the message boxes shown, each answered with OK.
struct Messages {
  explicit Messages(UiSession& ui) : ui_(ui) { Arm(); }
  void Arm() {
    ui_.OnModal(
        {.class_name = u"#32770"},
        [this](UiSession& s, HWND box) {
          char16_t text[1024] = {};
          GetDlgItemTextW(box, plat::kMsgBoxTextId, text, 1024);
          texts.push_back(Utf8(CKL_WideString(text)));
          plat::test::PressButton(IDOK)(s, box);
        },
        false);
  }
  std::vector<std::string> texts;

 private:
  UiSession& ui_;
};

// An action test whose message boxes are kept: the session, the boxes shown,
// the form, the action handler and the actions made, taken down in the
// reverse order.
struct ShownActions {
  UiSession ui;
  Messages shown{ui};
  FormFixture f;
  CReader_InterFormActionHandler handler;
  Actions actions;
};

TEST(FormSubmit, EachFormatIsWrittenSentAndItsTemporaryFileDeleted) {
  UiSession ui;
  FormFixture f;
  ASSERT_TRUE(f.document);
  struct Case {
    int format;
    const char* extension;
    const char* must_hold;
  };
  const Case cases[] = {
      {0, ".fdf", "%FDF-1.2"},
      {1, ".xml", "<TextField1 xfdf:original=\"pw\">s3cret</TextField1>"},
      {2, ".txt", "Alice\ts3cret\t"},
      {3, ".xfdf", "<field name=\"pw\"><value>s3cret</value></field>"},
      {5, ".tmp", "name=\"pw\"\r\n\r\ns3cret\r\n"},
      {6, ".pdf", "%PDF-"},
  };
  for (const Case& c : cases) {
    f.app.sent.clear();
    EXPECT_EQ(f.form().SubmitForm(c.format, Wide("http://127.0.0.1/in"), 0), 1) << c.format;
    ASSERT_EQ(f.app.sent.size(), 1u) << c.format;
    const std::string file = f.app.sent[0].file;
    EXPECT_EQ(file.substr(file.size() - std::string(c.extension).size()), c.extension);
    EXPECT_NE(file.find("/form."), std::string::npos) << file;
    EXPECT_NE(f.app.sent[0].body.find(c.must_hold), std::string::npos)
        << c.format << ": " << f.app.sent[0].body;
    EXPECT_FALSE(Exists(file)) << file;
  }
  // FDF carries the password to the server.
  f.app.sent.clear();
  ASSERT_EQ(f.form().SubmitFields(0, Wide("http://h/x"), {f.Field("pw")}, true, 0), 1);
  EXPECT_NE(f.app.sent[0].body.find("(s3cret)"), std::string::npos) << f.app.sent[0].body;
  // Nothing for an unknown format or an empty address; XDP without XFA
  // fails before sending.
  f.app.sent.clear();
  EXPECT_EQ(f.form().SubmitForm(7, Wide("http://h/x"), 0), 0);
  EXPECT_EQ(f.form().SubmitForm(0, CKL_WideString(), 0), 0);
  EXPECT_EQ(f.form().SubmitForm(4, Wide("http://h/x"), 0), 0);
  EXPECT_TRUE(f.app.sent.empty());
  // A failed send is reported.
  f.app.send_result = 0;
  EXPECT_EQ(f.form().SubmitForm(0, Wide("http://h/x"), 0), 0);
  EXPECT_FALSE(Exists(f.app.sent.back().file));
}

TEST(FormSubmit, TheTextFlagSendsPercentEncodedFields) {
  UiSession ui;
  FormFixture f({{"a", "Tx", 0, "/V (1)", {}},
                 {"b", "Tx", 0, "/V (x&y)", {}},
                 {"c", "Tx", 0, "/V (50% off + tax)", {}},
                 {"d", "Tx", 0, "/V <FEFF00E9003D0031>", {}},
                 {"p", "Tx", 0x2000, "/V (s3cret)", {}}});
  ASSERT_TRUE(f.document);
  ASSERT_EQ(f.form().SubmitForm(0, Wide("http://h/x"), 1), 1);
  ASSERT_EQ(f.app.sent.size(), 1u);
  EXPECT_EQ(f.app.sent[0].body, "a=1&b=x%26y&c=50%25+off+%2B+tax&d=%C3%A9%3D1&p=s3cret");
  EXPECT_EQ(f.app.sent[0].file.substr(f.app.sent[0].file.size() - 4), ".txt");
  EXPECT_FALSE(Exists(f.app.sent[0].file));
  EXPECT_FALSE(Exists(Utf8(f.form().MakeTempFileName(u".fdf"))));
  // A PDF copy converts to nothing: an empty text is sent.
  f.app.sent.clear();
  ASSERT_EQ(f.form().SubmitForm(6, Wide("http://h/x"), 1), 1);
  EXPECT_EQ(f.app.sent[0].body, "");
  EXPECT_FALSE(Exists(Utf8(f.form().MakeTempFileName(u".pdf"))));
}

TEST(FormSubmit, AnAddressEndingInTheTemporaryFileKeepsIt) {
  UiSession ui;
  FormFixture f;
  ASSERT_TRUE(f.document);
  const std::string temp = Utf8(f.form().MakeTempFileName(u".fdf"));
  EXPECT_EQ(f.form().SubmitForm(0, Wide("file://" + temp), 0), 1);
  EXPECT_TRUE(Exists(temp));
  std::filesystem::remove(temp);
}

// An FDF reply whose "Before" script is the text.
std::string ScriptReply(const std::string& script) {
  return "%FDF-1.2\n1 0 obj\n<< /FDF << /JavaScript << /Before (" + script +
         ") >> >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

TEST(FormSubmit, AReplyScriptRunsOnceOnlyForAConfirmedSubmission) {
  UiSession ui;
  FormFixture f;
  ASSERT_TRUE(f.document);
  f.EnableScripts();
  f.app.reply_ = ScriptReply("app.alert\\(1\\)");
  ASSERT_EQ(f.form().SubmitForm(0, Wide("http://h/x"), 0), 1);
  forms_test::RecordingRuntime* runtime = f.provider.last;
  ASSERT_NE(runtime, nullptr);
  ASSERT_EQ(runtime->events.size(), 1u);
  EXPECT_EQ(runtime->events[0].type, "External");
  EXPECT_EQ(runtime->events[0].script, "app.alert(1)");
  EXPECT_EQ(runtime->GetCurrentDocument(), f.document.get());
  EXPECT_EQ(runtime->OpenContexts(), 0u);
  // The same reply handed in from outside a submission runs nothing.
  f.form().ProcessSubmitResponse(CKL_ByteString(f.app.reply_.c_str()));
  // Neither does one of a failed send, one in safe reading mode, another
  // kind of reply, or any reply with scripting off.
  f.app.send_result = 0;
  f.form().SubmitForm(0, Wide("http://h/x"), 0);
  f.app.send_result = 1;
  f.app.safe_reading = 1;
  f.form().SubmitForm(0, Wide("http://h/x"), 0);
  f.app.safe_reading = 0;
  f.app.reply_ = "plain text";
  f.form().SubmitForm(0, Wide("http://h/x"), 0);
  EXPECT_EQ(runtime->events.size(), 1u);
  // With scripting off the document has no runtime to run it in.
  formdata_test::FormFixture off;
  ASSERT_TRUE(off.document);
  off.app.SetScriptRuntimeProvider(&off.provider);
  off.app.reply_ = ScriptReply("x\\(\\)");
  ASSERT_EQ(off.form().SubmitForm(0, Wide("http://h/x"), 0), 1);
  EXPECT_EQ(off.provider.last, nullptr);
}

TEST(FormMail, TheWholeFormIsAttachedWithoutPasswordsAndTheFileRemoved) {
  UiSession ui;
  FormFixture f;
  ASSERT_TRUE(f.document);
  for (int format : {0, 1, 2, 3}) {
    f.app.mailed.clear();
    ASSERT_EQ(f.form().MailFormData(format), 1) << format;
    ASSERT_EQ(f.app.mailed.size(), 1u);
    EXPECT_EQ(f.app.mailed[0].subject, "Data from form.pdf");
    EXPECT_EQ(f.app.mailed[0].body.rfind("The attached file contains data", 0), 0u);
    EXPECT_NE(f.app.mailed[0].attachment.find("Alice"), std::string::npos) << format;
    EXPECT_EQ(f.app.mailed[0].attachment.find("s3cret"), std::string::npos) << format;
    EXPECT_FALSE(Exists(f.app.mailed[0].file));
  }
  f.app.settings.values["GlobalData\\Widget/DefaultTitle"] = "Order 100% done";
  f.app.settings.values["GlobalData\\Widget/DefaultContents"] = "See attached";
  ASSERT_EQ(f.form().MailFormData(0), 1);
  EXPECT_EQ(f.app.mailed.back().subject, "Order 100% done");
  EXPECT_EQ(f.app.mailed.back().body, "See attached");
  f.app.settings_on = false;
  ASSERT_EQ(f.form().MailFormData(0), 1);
  EXPECT_EQ(f.app.mailed.back().subject, "");
  EXPECT_EQ(f.form().MailFormData(6), 0);
}

TEST(FormMail, TheMailClientGetsOneCallWithTheSubjectAndTheFile) {
  UiSession ui;
  FormFixture f;
  ASSERT_TRUE(f.document);
  f.app.real_mail = true;
  for (int format : {0, 1, 2, 3}) ASSERT_EQ(f.form().MailFormData(format), 1) << format;
  std::vector<std::string> mails;
  for (const std::string& call : ui.ShellCalls())
    if (call.rfind("mail", 0) == 0) mails.push_back(call);
  ASSERT_EQ(mails.size(), 4u);
  const char* extensions[] = {"form.fdf", "form.xml", "form.txt", "form.xfdf"};
  for (size_t i = 0; i < mails.size(); ++i) {
    EXPECT_NE(mails[i].find("Data from form.pdf"), std::string::npos) << mails[i];
    EXPECT_NE(mails[i].find(extensions[i]), std::string::npos) << mails[i];
    EXPECT_FALSE(Exists(f.app.mailed[i].file));
  }
}

TEST(FormActions, SubmitFormChoosesTheFormatAndChecksRequiredFields) {
  ShownActions run;
  auto& [ui, shown, f, handler, actions] = run;
  ASSERT_TRUE(f.document);
  auto submit = [&](int flags, CPDF_Array* fields) {
    return actions.Make("SubmitForm", [&](CPDF_Dictionary& d) {
      d.PutString("F", "http://h/submit");
      d.PutInteger("Flags", flags);
      if (fields) d.Put("Fields", fields);
    });
  };
  // The required field "req" is empty: the whole form is refused.
  EXPECT_EQ(handler.DoSubmitForm(submit(0, nullptr), f.document.get(), nullptr), 0);
  EXPECT_TRUE(f.app.sent.empty());
  ASSERT_EQ(shown.texts.size(), 1u);
  EXPECT_EQ(shown.texts[0],
            "Field \"req\" has no value. Please fill in this field before proceeding.");
  // Unknown names submit the whole form, also refused.
  EXPECT_EQ(handler.DoSubmitForm(submit(0, Names({"nobody"})), f.document.get(), nullptr), 0);
  // Listed fields pass the check; excluding them still checks "req".
  EXPECT_EQ(
      handler.DoSubmitForm(submit(0x20 | 0x4, Names({"name", "pw"})), f.document.get(), nullptr),
      1);
  EXPECT_EQ(handler.DoSubmitForm(submit(1, Names({"name"})), f.document.get(), nullptr), 0);
  EXPECT_EQ(handler.DoSubmitForm(submit(1, Names({"req"})), f.document.get(), nullptr), 1);
  ASSERT_EQ(f.app.sent.size(), 2u);
  EXPECT_EQ(f.app.sent[0].file.substr(f.app.sent[0].file.size() - 5), ".xfdf");
  EXPECT_NE(f.app.sent[0].body.find("name=\"pw\"><value>s3cret<"), std::string::npos);
  EXPECT_EQ(f.app.sent[0].body.find("combo"), std::string::npos);
  EXPECT_NE(f.app.sent[1].body.find("(combo)"), std::string::npos);
  EXPECT_EQ(f.app.sent[1].body.find("(req)"), std::string::npos);
  EXPECT_EQ(shown.texts.back(), "Your form submission is successful ! ");
  // Flags pick the format: PDF over XFDF over HTML over FDF.
  f.SetValue("req", "filled");
  struct Case {
    int flags;
    const char* extension;
  };
  for (const Case& c : {Case{0x100 | 0x20, ".pdf"}, Case{0x20 | 0x4, ".xfdf"}, Case{0x4, ".tmp"},
                        Case{0, ".fdf"}}) {
    f.app.sent.clear();
    EXPECT_EQ(handler.DoSubmitForm(submit(c.flags, nullptr), f.document.get(), nullptr), 1);
    ASSERT_EQ(f.app.sent.size(), 1u);
    const std::string& file = f.app.sent[0].file;
    EXPECT_EQ(file.substr(file.size() - std::string(c.extension).size()), c.extension) << c.flags;
  }
  // A failed send says so; no "F" does nothing and says nothing.
  f.app.send_result = 0;
  EXPECT_EQ(handler.DoSubmitForm(submit(0, nullptr), f.document.get(), nullptr), 0);
  EXPECT_EQ(shown.texts.back(), "Sorry, failed to submit your form. Please try again. ");
  const size_t count = shown.texts.size();
  f.app.sent.clear();
  CPDF_Action no_target = actions.Make("SubmitForm", [](CPDF_Dictionary&) {});
  EXPECT_EQ(handler.DoSubmitForm(no_target, f.document.get(), nullptr), 0);
  EXPECT_TRUE(f.app.sent.empty());
  EXPECT_EQ(shown.texts.size(), count);
}

TEST(FormActions, HideRewritesTheViewFlagsOfTheFirstTerminalField) {
  UiSession ui;
  FormFixture f;
  ASSERT_TRUE(f.document);
  CReader_InterFormActionHandler handler;
  Actions actions;
  CPDF_Dictionary* name_widget = f.Field("name")->GetControl(0)->GetWidget();
  name_widget->PutInteger("F", 0x100 | 0x20 | 0x4 | 0x1);  // ToggleNoView, NoView, Print, Invisible
  CPDF_Action show = actions.Make("Hide", [](CPDF_Dictionary& d) {
    d.Put("T", Names({"name", "addr"}));
    d.PutBoolean("H", false);
  });
  EXPECT_EQ(handler.DoHide(show, f.document.get()), 1);
  EXPECT_EQ(name_widget->GetInteger("F"), 0x100 | 0x4);
  EXPECT_EQ(f.document->IsModified(), 1);
  CPDF_Action hide = actions.Make("Hide", [](CPDF_Dictionary& d) { d.PutString("T", "addr"); });
  EXPECT_EQ(handler.DoHide(hide, f.document.get()), 1);
  EXPECT_EQ(f.Field("addr.city")->GetControl(0)->GetWidget()->GetInteger("F"), 0x4 | 0x2);
  CPDF_Action nothing = actions.Make("Hide", [](CPDF_Dictionary& d) { d.PutString("T", "none"); });
  EXPECT_EQ(handler.DoHide(nothing, f.document.get()), 0);
}

TEST(FormActions, ResetFormResetsTheNamedOrOtherFieldsAndClearsUndo) {
  UiSession ui;
  FormFixture f;
  ASSERT_TRUE(f.document);
  CReader_InterFormActionHandler handler;
  Actions actions;
  auto reset = [&](int flags, CPDF_Array* fields) {
    return actions.Make("ResetForm", [&](CPDF_Dictionary& d) {
      d.PutInteger("Flags", flags);
      if (fields) d.Put("Fields", fields);
    });
  };
  EXPECT_EQ(handler.DoResetForm(reset(0, Names({"name"})), f.document.get()), 1);
  EXPECT_EQ(f.Value("name"), "");
  EXPECT_EQ(f.Value("combo"), "B");
  EXPECT_EQ(handler.DoResetForm(reset(1, Names({"combo"})), f.document.get()), 1);
  EXPECT_EQ(f.Value("combo"), "B");
  EXPECT_EQ(f.Value("addr.city"), "");
  EXPECT_EQ(handler.DoResetForm(reset(0, nullptr), f.document.get()), 1);
  EXPECT_EQ(f.Value("combo"), "");
  EXPECT_EQ(f.document->IsModified(), 1);
}

// With no field to reset, a ResetForm action changes nothing: the document
// is not marked modified (nothing to save at close) and gains no form.
TEST(FormActions, ResetFormWithoutFieldsLeavesTheDocumentUnchanged) {
  struct Case {
    const char* what;
    const char* source;  // null: a form of no fields
  } cases[] = {
      {"a form of no fields", nullptr},
      // Its one widget joins a form only when its page loads.
      {"a catalog without a form", "/noacroform.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiSession ui;
    std::unique_ptr<FormFixture> made =
        c.source ? std::make_unique<FormFixture>(std::string(PAGORY_TEST_DATA) + c.source)
                 : std::make_unique<FormFixture>(std::vector<formdata_test::FieldSpec>{});
    FormFixture& f = *made;
    ASSERT_TRUE(f.document);
    ASSERT_EQ(f.core().CountFields(), 0);
    const bool had_form = f.parser->GetDocument()->GetRoot()->GetDict("AcroForm") != nullptr;
    CReader_InterFormActionHandler handler;
    Actions actions;
    for (const bool named : {false, true}) {
      CPDF_Action reset = actions.Make("ResetForm", [&](CPDF_Dictionary& d) {
        if (named) d.Put("Fields", Names({"name"}));
      });
      EXPECT_EQ(handler.DoResetForm(reset, f.document.get()), 0) << named;
    }
    EXPECT_EQ(f.document->IsModified(), 0);
    EXPECT_EQ(f.parser->GetDocument()->GetRoot()->GetDict("AcroForm") != nullptr, had_form);
  }
}

TEST(FormActions, ResetFormNamingNoFieldOfTheFormLeavesTheDocumentUnchanged) {
  UiSession ui;
  FormFixture f;
  ASSERT_TRUE(f.document);
  ASSERT_GT(f.core().CountFields(), 0);
  CReader_InterFormActionHandler handler;
  Actions actions;
  CPDF_Action reset = actions.Make(
      "ResetForm", [&](CPDF_Dictionary& d) { d.Put("Fields", Names({"no such field"})); });
  EXPECT_EQ(handler.DoResetForm(reset, f.document.get()), 0);
  EXPECT_EQ(f.document->IsModified(), 0);
}

TEST(FormActions, ImportDataReadsOnlyFromTheDocumentFolder) {
  ShownActions run;
  auto& [ui, shown, f, handler, actions] = run;
  ASSERT_TRUE(f.document);
  f.SetValue("name", "FromFile");
  std::filesystem::create_directories(f.Path("sub"));
  ASSERT_EQ(f.form().ExportFormToFDF(Wide(f.Path("good.fdf"))), 1);
  ASSERT_EQ(f.form().ExportFormToFDF(Wide(f.Path("sub/inner.fdf"))), 1);
  const std::string outside = f.Path("../dat167_outside.fdf");
  ASSERT_EQ(f.form().ExportFormToFDF(Wide(outside)), 1);
  std::filesystem::create_symlink(outside, f.Path("link.fdf"));
  auto import = [&](const std::string& path) {
    return actions.Make("ImportData", [&](CPDF_Dictionary& d) { d.PutString("F", path.c_str()); });
  };
  for (const std::string& path : {std::string("good.fdf"), std::string("sub/inner.fdf")}) {
    f.SetValue("name", "");
    EXPECT_EQ(handler.DoImportData(import(path), f.document.get(), nullptr), 1) << path;
    EXPECT_EQ(f.Value("name"), "FromFile") << path;
  }
  EXPECT_TRUE(shown.texts.empty());
  for (const std::string& path : {std::string("missing.fdf"), std::string("../dat167_outside.fdf"),
                                  outside, std::string("link.fdf")}) {
    f.SetValue("name", "kept");
    EXPECT_EQ(handler.DoImportData(import(path), f.document.get(), nullptr), 0) << path;
    EXPECT_EQ(f.Value("name"), "kept") << path;
  }
  ASSERT_EQ(shown.texts.size(), 4u);
  EXPECT_EQ(shown.texts[0], "Cannot open the form data file or file not found. ");
  std::filesystem::remove(outside);
}

}  // namespace

}  // namespace formdata_submit_test
