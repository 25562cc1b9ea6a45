// The program's configuration block found among its own resources.
#include <gtest/gtest.h>

#include "app/chrome/controls/creader_configresource.h"
#include "base/ckl_bytestring.h"
#include "chrometest_ids.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"

namespace chrome_configresource_test {

// The block's byte strings are flate data, which the codec modules inflate.
class ChromeConfigResource : public pdf_test::CodecRegistrySuite<ChromeConfigResource> {};

// The block's keys as the languages tests' generator writes them: 1 holds
// integers, 2 byte strings, 99 nothing.
TEST_F(ChromeConfigResource, ReadsByteStringEntriesOfTheProgramsBlock) {
  plat::RegisterModuleResources(GetModuleHandleW(nullptr), chrometest_pack());
  CReader_ConfigResource resource;
  ASSERT_NE(resource.GetReader(), nullptr);
  CKL_ByteString text("stale");
  EXPECT_TRUE(resource.GetBytes(2, text));
  EXPECT_EQ(text, "Open File");
  text = "stale";
  EXPECT_FALSE(resource.GetBytes(99, text));
  EXPECT_TRUE(text.IsEmpty());
  text = "stale";
  EXPECT_FALSE(resource.GetBytes(1, text));  // integers, not bytes
  EXPECT_TRUE(text.IsEmpty());
  KL_INT32 number = 0;
  EXPECT_TRUE(resource.GetReader()->GetInteger(1, number));
  EXPECT_EQ(number, 42);
  EXPECT_EQ(resource.Load(MAKEINTRESOURCEW(954), u"CONFIGRES"), 1);
}

TEST_F(ChromeConfigResource, WithoutTheResourceEveryLookupFails) {
  plat::RegisterModuleResources(GetModuleHandleW(nullptr), chrometest_pack());
  CReader_ConfigResource resource(MAKEINTRESOURCEW(955), u"CONFIGRES");
  CKL_ByteString text("stale");
  EXPECT_FALSE(resource.GetBytes(2, text));
  EXPECT_TRUE(text.IsEmpty());
  KL_INT32 number = 0;
  EXPECT_FALSE(resource.GetReader()->GetInteger(1, number));
  EXPECT_EQ(resource.Load(MAKEINTRESOURCEW(954), u"XML"), 0);
}

}  // namespace chrome_configresource_test
