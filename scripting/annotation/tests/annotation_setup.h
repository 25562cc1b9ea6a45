// The Annotation tests' and fuzz target's setup: the field tests' document
// setup (scripting/fields/tests/field_setup.h) with an annotation object maker
// for every subtype of the fixtures, and a Document class whose extra
// method bindAnnot(page, name) hands scripts an Annotation object over the
// annotation of that "NM" on that page (the next unnamed one for "").
#ifndef SCRIPTING_ANNOTATION_TESTS_ANNOTATION_SETUP_H_
#define SCRIPTING_ANNOTATION_TESTS_ANNOTATION_SETUP_H_

#include <memory>
#include <string>
#include <vector>

#include "scripting/fields/tests/field_setup.h"

namespace annotation_setup {

// ResetAppearance calls of every annotation object the makers made.
extern int g_reset_count;

// Installs the field, Document and Annotation classes, then the test's
// Document class over them. Call after JSEngine_Initialize.
void InstallTestClasses();

struct AnnotMakers {
  AnnotMakers();
  ~AnnotMakers();
  std::vector<std::unique_ptr<router_test::TestHandler>> makers;
  std::vector<std::string> maker_log;
};

// The makers outlive the document (their base is destroyed last).
struct AnnotSetup : AnnotMakers, field_setup::FieldSetup {
  explicit AnnotSetup(const char* file);
  // Borrowed: the annotation of that "NM" on the page, or null.
  CReader_Annot* Find(int32_t page, const char* nm);
  // Runs the script as a document script: the console lines it printed,
  // then "error: <message>" when it raised.
  std::string Run(const std::string& script);
};

}  // namespace annotation_setup

#endif  // SCRIPTING_ANNOTATION_TESTS_ANNOTATION_SETUP_H_
