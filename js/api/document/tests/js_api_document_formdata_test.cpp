// The Document members that move form data in and out, over
// tests/data/formdata.pdf (made by make_formdata.py): FDF export with its
// filters, FDF import, the members that do nothing yet, and the argument
// forms of submission and mail that must not end the program. The
// submission, mail and dialog paths through the whole reader are checked
// with uiprobe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/objects/tests/pdf_test_util.h"
#include "js/api/document/cjs_readerdocument.h"
#include "js/api/fields/tests/field_setup.h"
#include "js/engine/js_engine_runtime.h"

namespace js_api_document_formdata_test {
namespace {

using field_setup::FieldSetup;
using forms_test::Utf8;
using forms_test::Wide;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

class DocumentFormDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(JSEngine_Initialize());
    JSApi_InstallFieldClasses();
    JSApi_InstallDocumentClasses();
  }
  static void TearDownTestSuite() { JSEngine_Terminate(); }

  DocumentFormDataTest() : setup("formdata.pdf") {}
  void SetUp() override { ASSERT_TRUE(setup.document); }

  // The console lines the script printed, then "error: <message>" when it
  // raised.
  std::string Run(const std::string& script) {
    setup.engine_provider.host.console.clear();
    CKL_WideString info;
    const bool ok =
        field_setup::RunDocumentScript(setup.document.get(), Wide(script.c_str()), info);
    std::string out;
    for (const std::string& line : setup.engine_provider.host.console)
      out += (out.empty() ? "" : "\n") + line;
    if (!ok) {
      std::string message = Utf8(info);
      const size_t start = message.find("] : ");
      if (start != std::string::npos) message = message.substr(start + 4);
      out += (out.empty() ? "" : "\n") + std::string("error: ") + message;
    }
    return out;
  }
  std::string Export(const std::string& arguments) {
    const std::string path = temp.Path("out.fdf");
    std::filesystem::remove(path);
    const std::string out = Run("this.exportAsFDF(" + arguments + ", 0, '" + path + "');");
    EXPECT_EQ(out, "") << arguments;
    return ReadFile(path);
  }

  FieldSetup setup;
  pdftest::TempDir temp;
};

// The field names an FDF file lists, in order, comma-separated.
std::string FieldNames(const std::string& fdf) {
  std::string names;
  for (size_t at = fdf.find("/T("); at != std::string::npos; at = fdf.find("/T(", at + 1)) {
    const size_t close = fdf.find(')', at);
    names += (names.empty() ? "" : ",") + fdf.substr(at + 3, close - at - 3);
  }
  return names;
}

TEST_F(DocumentFormDataTest, ExportFiltersEmptyAndPasswordFieldsAndFollowsTheNames) {
  struct Case {
    const char* arguments;
    const char* names;
  } cases[] = {
      {"false, true, null", "name,group.x"},
      {"false, true, undefined", "name,group.x"},
      // The writer leaves out a required field without a value.
      {"true, true, null", "name,group.x,group.y"},
      {"true, false, null", "name,group.x,group.y,pass"},
      // A string is no Array: no field is named.
      {"true, true, 'name'", ""},
      // The file lists them in the form's order.
      {"true, true, ['group', 'name']", "name,group.x,group.y"},
      {"false, true, ['group', 'nothing']", "group.x"},
  };
  for (const Case& c : cases) {
    const std::string fdf = Export(c.arguments);
    EXPECT_EQ(fdf.rfind("%FDF-", 0), 0u) << c.arguments;
    EXPECT_EQ(FieldNames(fdf), c.names) << c.arguments;
    // A password field's value is never written into a file.
    EXPECT_EQ(fdf.find("secret"), std::string::npos) << c.arguments;
  }
}

TEST_F(DocumentFormDataTest, ExportRefusals) {
  const std::string path = temp.Path("out.fdf");
  // An Array too long to walk is refused before the walk.
  EXPECT_EQ(
      Run("var a = []; a.length = 4294967295; this.exportAsFDF(true, true, a, 0, '" + path + "');"),
      "error: Document.exportAsFDF: ");
  setup.owner.permissions &= ~0x200u;
  EXPECT_EQ(Run("this.exportAsFDF(true, true, null, 0, '" + path + "');"),
            "error: Document.exportAsFDF: ");
  EXPECT_EQ(Run("this.exportAsXFDF();"), "error: Document.exportAsXFDF: ");
  EXPECT_EQ(Run("this.mailForm(false, 'x@y');"), "error: Document.mailForm: ");
  EXPECT_FALSE(std::filesystem::exists(path));
  setup.owner.permissions = 0xFFFFFFFF;
  // A folder that does not exist: the write fails, and so does the member.
  EXPECT_EQ(Run("this.exportAsFDF(true, true, null, 0, '" + temp.Path("no/out.fdf") + "');"),
            "error: Document.exportAsFDF: ");
}

TEST_F(DocumentFormDataTest, ImportSetsTheValuesAndMarksTheDocument) {
  const std::string path = temp.Path("in.fdf");
  std::ofstream(path, std::ios::binary)
      << "%FDF-1.2\n1 0 obj\n<</FDF<</Fields[<</T(name)/V(Zed)>><</T(group)/Kids[<</T(y)/V(Why)"
         ">>]>>]>>>>\nendobj\ntrailer\n<</Root 1 0 R>>\n%%EOF\n";
  ASSERT_FALSE(setup.document->IsModified());
  EXPECT_EQ(Run("this.importAnFDF('  " + path + "  ');"), "");
  EXPECT_EQ(setup.Value("name"), "Zed");
  EXPECT_EQ(setup.Value("group.y"), "Why");
  EXPECT_TRUE(setup.document->IsModified());
  EXPECT_EQ(Run("this.importAnFDF('" + temp.Path("missing.fdf") + "');"),
            "error: Document.importAnFDF: ");
  // Filling is not allowed: nothing is imported.
  setup.owner.permissions &= ~(0x08u | 0x20u | 0x100u);
  std::ofstream(path, std::ios::binary)
      << "%FDF-1.2\n1 0 obj\n<</FDF<</Fields[<</T(name)/V(Eve)>>]>>>>\nendobj\ntrailer\n<</Root 1 "
         "0 R>>\n%%EOF\n";
  EXPECT_EQ(Run("this.importAnFDF('" + path + "');"), "error: Document.importAnFDF: ");
  for (const char* member : {"importAnXFDF", "importDataObject", "importTextData"})
    EXPECT_EQ(Run(std::string("this.") + member + "();"),
              std::string("error: Document.") + member + ": ");
  EXPECT_EQ(setup.Value("name"), "Zed");
}

TEST_F(DocumentFormDataTest, PlaceholdersSucceedWithoutDoingAnything) {
  EXPECT_EQ(Run("console.println(typeof this.exportAsXFDF()); this.exportAsText(); "
                "this.importAnXFDF(); this.importDataObject('a', 'b'); this.importTextData('c');"),
            "undefined");
  EXPECT_FALSE(setup.document->IsModified());
}

TEST_F(DocumentFormDataTest, ArgumentObjectsThatAreNoPlainObjectsReadNothing) {
  // Without a form server nothing is sent; each call returns normally.
  for (const char* script :
       {"this.submitForm([1]);", "this.submitForm(new Date());", "this.submitForm(5);",
        "this.submitForm({cURL: 'http://127.0.0.1:9/', cSubmitAs: 'XFD'});",
        "this.submitForm({cURL: 'http://127.0.0.1:9/', aFields: ['name'], bFDF: false});",
        "this.submitForm('http://127.0.0.1:9/', true, true, []);"}) {
    EXPECT_EQ(Run(script), "") << script;
  }
  EXPECT_EQ(Run("this.submitForm();"), "error: Document.submitForm: ");
  EXPECT_EQ(Run("var a = []; a.length = 70000; this.submitForm({cURL: 'http://127.0.0.1:9/', "
                "aFields: a});"),
            "error: Document.submitForm: ");
}

TEST_F(DocumentFormDataTest, SafeReadingExportsImportsAndMailsNothing) {
  const std::string path = temp.Path("out.fdf");
  const std::string in = temp.Path("in.fdf");
  std::ofstream(in, std::ios::binary)
      << "%FDF-1.2\n1 0 obj\n<</FDF<</Fields[<</T(name)/V(Eve)>>]>>>>\nendobj\ntrailer\n<</Root 1 "
         "0 R>>\n%%EOF\n";
  setup.engine_provider.host.secure = true;
  setup.engine_provider.host.boxes.clear();
  EXPECT_EQ(Run("this.exportAsFDF(true, true, null, 0, '" + path + "'); this.importAnFDF('" + in +
                "'); this.mailForm(false, 'x@y'); this.mailDoc(false, 'x@y'); "
                "this.exportAsXFDF(); this.importTextData();"),
            "");
  EXPECT_EQ(setup.engine_provider.host.boxes.size(), 1u);
  setup.engine_provider.host.secure = false;
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(setup.Value("name"), "Ann");
  EXPECT_FALSE(setup.document->IsModified());
}

}  // namespace
}  // namespace js_api_document_formdata_test
