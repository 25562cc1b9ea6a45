// The fixture of the document object tests: the script engine started once
// per suite with the field and document classes, and a file of the test
// data opened as the document whose scripts the tests run.
#ifndef SCRIPTING_DOCUMENT_TESTS_DOCUMENT_SCRIPT_TEST_H_
#define SCRIPTING_DOCUMENT_TESTS_DOCUMENT_SCRIPT_TEST_H_

#include <gtest/gtest.h>

#include "js/engine/js_engine_runtime.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/fields/tests/field_setup.h"

namespace document_test {

class DocumentClassesTest : public field_setup::DocumentScriptTest {
 protected:
  using DocumentScriptTest::DocumentScriptTest;

  static void SetUpTestSuite() {
    ASSERT_TRUE(JSEngine_Initialize());
    JSApi_InstallFieldClasses();
    JSApi_InstallDocumentClasses();
  }
  static void TearDownTestSuite() { JSEngine_Terminate(); }
};

inline bool HasQpdf() {
  int status = 0;
  pdftest::Shell("command -v qpdf >/dev/null 2>&1", &status);
  return status == 0;
}

}  // namespace document_test

#endif  // SCRIPTING_DOCUMENT_TESTS_DOCUMENT_SCRIPT_TEST_H_
