// A markup handler of the tests over the markup handler base: it makes
// TestMarkupAnnot objects for its subtype and lets the framework move the
// whole annotation (handle kind 1), so the base runs before any type
// handler exists.
#ifndef MARKUP_BASE_TESTS_MARKUP_TEST_HANDLER_H_
#define MARKUP_BASE_TESTS_MARKUP_TEST_HANDLER_H_

#include "markup/base/creader_markuphandler.h"

namespace markup_test {

class BaseTestHandler final : public CReader_MarkupHandler {
 public:
  BaseTestHandler(CReader_App* app, const char* type) : CReader_MarkupHandler(app), type_(type) {}
  ~BaseTestHandler() override = default;

  int32_t CanHandle(CReader_Annot*) override { return 1; }
  int32_t IsSelectable(const CKL_ByteString&) override { return 1; }
  int32_t CanResize(const CKL_ByteString&) override { return 1; }
  int32_t CanMove(const CKL_ByteString&) override { return 1; }
  CKL_ByteString GetType() override { return type_; }
  CKL_ByteString GetName() override { return CKL_ByteString("MarkupBase") + type_; }
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  int32_t HitTestHandle(CReader_PageView*, CReader_Annot*, const POINT&) override { return 1; }
  CKL_WideString GetKindTitle(const CKL_ByteString&) override { return CKL_WideString(u"Test"); }
  // The tests run the hover timer on a host of their own.
  CPWL_SystemHandle* GetSystemHandle() const override {
    return timer_host ? timer_host : CReader_MarkupHandler::GetSystemHandle();
  }

  CPWL_SystemHandle* timer_host = nullptr;

 private:
  CKL_ByteString type_;
};

}  // namespace markup_test

#endif  // MARKUP_BASE_TESTS_MARKUP_TEST_HANDLER_H_
