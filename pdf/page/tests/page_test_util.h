// Helpers of the page-layer tests: a registry with the full page-data
// module and a codec module set, and documents built from object text.
#ifndef PDF_PAGE_TESTS_PAGE_TEST_UTIL_H_
#define PDF_PAGE_TESTS_PAGE_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace page_test {

// For the whole suite, the process-wide registry (created if there is none)
// gets the full page-data module and a codec module set of its own; both
// are taken back afterwards.
class PageDataSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    created_registry_ = !CPDF_ModuleRegistry::Instance();
    ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->InitPageModule(new CPDF_PageDataModule);
    modules_ = CKL_CodecModules::New();
    previous_modules_ = registry->GetCodecModules();
    registry->SetCodecModules(modules_);
  }
  static void TearDownTestSuite() {
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->SetCodecModules(previous_modules_);
    registry->InitPageModule(new CPDF_PageModule);
    CKL_CodecModules::Delete(modules_);
    if (created_registry_) CPDF_ModuleRegistry::DestroyInstance();
  }

  static inline bool created_registry_ = false;
  static inline CKL_CodecModules* modules_ = nullptr;
  static inline CKL_CodecModules* previous_modules_ = nullptr;
};

// A document in memory (made while the page-data module is installed, so
// it has page data) with objects read from "n 0 obj ... endobj" text.
class TestDocument {
 public:
  TestDocument() : document_(CPDF_Document::ConstructNew()) {}
  // Reads each piece into the object table; returns the first object read.
  CPDF_Object* Add(const std::vector<std::string>& pieces) {
    CPDF_Object* first = nullptr;
    for (const std::string& piece : pieces) {
      CPDF_Object* object = document_->GetObjectTable()->ParseObjectFromBuffer(
          reinterpret_cast<const KL_BYTE*>(piece.data()), static_cast<KL_UINT32>(piece.size()));
      EXPECT_NE(object, nullptr) << piece.substr(0, 80);
      if (!first) first = object;
    }
    return first;
  }
  CPDF_Object* Object(KL_UINT32 objnum) { return document_->GetObjectTable()->GetObject(objnum); }
  CPDF_Document* get() { return document_.get(); }
  CPDF_Document* operator->() { return document_.get(); }

 private:
  std::unique_ptr<CPDF_Document> document_;
};

}  // namespace page_test

#endif  // PDF_PAGE_TESTS_PAGE_TEST_UTIL_H_
