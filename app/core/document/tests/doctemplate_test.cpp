// The document templates' server registration and the class ids the
// registry and containers know the program's documents by.
#include <gtest/gtest.h>

#include "app/core/document/ckelstmultidoctemplate.h"

namespace doctemplate_test {
namespace {

TEST(DocTemplates, ServerClassIds) {
  EXPECT_EQ(FwClsidString(kReaderPDFServerClsid),
            CKL_WideString(u"{14E8BBD8-1D1C-4D56-A4DA-D20B75EB814E}"));
  EXPECT_EQ(FwClsidString(kReaderFDFServerClsid),
            CKL_WideString(u"{A43F4073-BEBD-4142-B590-27A74384620B}"));
}

}  // namespace
}  // namespace doctemplate_test
