#include "pdf/codecs/tests/jbig2_test_check.h"

#include <string>

#include <gtest/gtest.h>

#include "pdf/codecs/ckl_jbig2context.h"
#include "pdf/codecs/tests/jbig2_test_allocator.h"

namespace jbig2_test {

void ExpectFileDecodesTo(const Bytes& file, const Bitmap& expected, const char* jbig2dec_gap) {
  TestAllocator allocator;
  CKL_JBig2Context* context =
      CKL_JBig2Context::Create(&allocator, nullptr, 0, file.data(),
                               static_cast<KL_UINT32>(file.size()), CKL_JBig2Context::kFile);
  ASSERT_TRUE(context);
  KL_JBig2Ptr<CKL_JBig2Image> page;
  const KL_INT32 code = context->DecodePage(&page);
  CKL_JBig2Context::Destroy(context);
  std::string errors;
  for (const std::string& error : allocator.errors) errors += error + "; ";
  ASSERT_EQ(code, KL_JBIG2_SUCCESS) << errors;
  ASSERT_TRUE(page && page->GetData());
  const Bitmap ours =
      UnpackRows(page->GetData(), page->GetWidth(), page->GetHeight(), page->GetStride());
  page.reset();
  EXPECT_EQ(allocator.live(), 0);
  EXPECT_TRUE(ours == expected) << "this decoder differs from the source";
  if (jbig2dec_gap || !HaveJbig2dec()) return;
  std::string messages;
  std::optional<Bitmap> theirs = DecodeWithJbig2dec(file, &messages);
  ASSERT_TRUE(theirs.has_value()) << messages;
  EXPECT_TRUE(*theirs == expected) << "jbig2dec differs from the source: " << messages;
}

}  // namespace jbig2_test
