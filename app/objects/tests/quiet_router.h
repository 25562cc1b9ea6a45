// An annotation router for the objects' tests that makes no annotation
// objects and ignores their life, visibility, accessibility and drawing;
// a test derives and answers selection, boxes, hits and focus.
#ifndef APP_OBJECTS_TESTS_QUIET_ROUTER_H_
#define APP_OBJECTS_TESTS_QUIET_ROUTER_H_

#include <cstdint>

#include "app/objects/document/ireader_annotcapture.h"

namespace app_test {

class QuietRouter : public IReader_AnnotCapture {
 public:
  CReader_Annot* NewXFAAnnot(CXFA_Widget*, CReader_Page*) override { return nullptr; }
  CReader_Annot* NewAnnot(CPDF_Dictionary*, CReader_Page*) override { return nullptr; }
  void ReleaseAnnot(CReader_Annot*) override {}
  void OnAnnotCreated(CReader_Annot*) override {}
  void OnAnnotLoaded(CReader_Annot*) override {}
  void* GetAccessible(CReader_PageView*, CReader_Annot*) override { return nullptr; }
  void OnPageVisible(CReader_PageView*, CReader_Annot*) override {}
  void OnPageHidden(CReader_PageView*, CReader_Annot*) override {}
  int32_t Draw(CReader_PageView*, HDC, CReader_Annot*, CKL_RenderDevice*, const CKL_Matrix&,
               const RECT&, uint32_t) override {
    return 0;
  }
};

}  // namespace app_test

#endif  // APP_OBJECTS_TESTS_QUIET_ROUTER_H_
