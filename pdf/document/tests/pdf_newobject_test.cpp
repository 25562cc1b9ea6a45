// The allocating constructors: direct objects of the right kind and value,
// owned by the caller.
#include "pdf/document/pdf_newobject.h"

#include <gtest/gtest.h>

#include <bit>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"

namespace pdf_newobject_test {

TEST(PDFNewObject, NumbersKeepTheirKindAndBits) {
  const struct {
    CPDF_Number* number;
    bool integer;
    KL_UINT32 bits;
  } cases[] = {
      {PDF_NewInteger(-5), true, static_cast<KL_UINT32>(-5)},
      {PDF_NewFloat(2.0f), false, std::bit_cast<KL_UINT32>(2.0f)},
      {PDF_NewNumberFromString("17"), true, 17},
      {PDF_NewNumberFromString("1.5"), false, std::bit_cast<KL_UINT32>(1.5f)},
      {PDF_NewNumberFromValue(false, std::bit_cast<KL_UINT32>(-0.0f)), false,
       std::bit_cast<KL_UINT32>(-0.0f)},
      {PDF_NewNumberFromValue(true, 7), true, 7},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.number, nullptr);
    EXPECT_EQ(c.number->GetObjNum(), 0u);
    EXPECT_EQ(c.number->GetParent(), nullptr);
    EXPECT_EQ(c.number->IsInteger(), c.integer);
    const KL_UINT32 bits = c.integer ? static_cast<KL_UINT32>(c.number->GetIntegerValue())
                                     : std::bit_cast<KL_UINT32>(c.number->GetFloatValue());
    EXPECT_EQ(bits, c.bits);
    c.number->Release();
  }
  // 2 and 2.0 are different numbers.
  CPDF_ObjectPtr<CPDF_Number> two(PDF_NewInteger(2)), real(PDF_NewFloat(2.0f));
  EXPECT_FALSE(two->Equals(real.get()));
}

TEST(PDFNewObject, NamesNullDictionariesAndStreams) {
  CPDF_ObjectPtr<CPDF_Name> name(PDF_NewName("Type"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetName(), "Type");
  CPDF_ObjectPtr<CPDF_Null> null(PDF_NewNull());
  ASSERT_NE(null, nullptr);
  EXPECT_TRUE(null->IsNull());
  CPDF_ObjectPtr<CPDF_Dictionary> dict(PDF_NewDictionary());
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(dict->GetCount(), 0);
  CPDF_ObjectPtr<CPDF_Stream> stream(PDF_NewStream());
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetDict(), nullptr);
  EXPECT_EQ(stream->GetRawSize(), 0u);
  EXPECT_EQ(stream->GetGeneration(), CPDF_Stream::kMemoryGeneration);
  EXPECT_TRUE(stream->IsMemoryBased());
}

}  // namespace pdf_newobject_test
