// An annotation object for the objects' tests that only has a name, a kind
// and a subtype: no core annotation or form object, never selected, page
// and order index not kept. A fake that keeps one of those derives and
// overrides its pair.
#ifndef APP_OBJECTS_TESTS_STUB_ANNOT_H_
#define APP_OBJECTS_TESTS_STUB_ANNOT_H_

#include <cstdint>
#include <string>
#include <utility>

#include "app/objects/document/creader_annot.h"

namespace app_test {

class StubAnnot : public CReader_Annot {
 public:
  StubAnnot(std::string name, int32_t kind, std::string subtype)
      : name_(std::move(name)), kind_(kind), subtype_(std::move(subtype)) {}
  CPDF_Annotation* GetCoreAnnot() override { return nullptr; }
  void* GetFormObject() override { return nullptr; }
  CReader_Page* GetOwnerPage() override { return nullptr; }
  void SetOwnerPage(CReader_Page*) override {}
  int32_t GetFlags() override { return 0; }
  int32_t IsSelected() override { return 0; }
  void SetSelected(int32_t) override {}
  int32_t GetOrderIndex() override { return 0; }
  void SetOrderIndex(int32_t) override {}
  CKL_ByteString GetSubtype() override { return CKL_ByteString(subtype_.c_str()); }
  CKL_ByteString GetToolName() override { return CKL_ByteString(); }
  int32_t Query(int32_t) override { return 0; }
  int32_t GetKind() override { return kind_; }
  void ScrollIntoView(CReader_PageView*) override {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  int32_t kind_;
  std::string subtype_;
};

}  // namespace app_test

#endif  // APP_OBJECTS_TESTS_STUB_ANNOT_H_
