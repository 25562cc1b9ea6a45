#include "xfa/model/io/cxfa_checksumcontext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ckl_base64encoder.h"
#include "pdf/document/kl_sha1.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace {

using xfa_io_test::MemoryRead;

// The checksum of packets as the context computes it.
std::string Checksum(const std::vector<std::string>& packets) {
  std::unique_ptr<CXFA_ChecksumContext> context(XFA_CreateChecksumContext());
  EXPECT_TRUE(context->StartChecksum());
  for (const std::string& packet : packets) {
    MemoryRead source(packet);
    context->UpdateChecksum(&source);
  }
  context->FinishChecksum();
  CKL_ByteString text;
  context->GetChecksum(text);
  return std::string(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
}

// Base64 of the SHA-1 of a canonical text written by hand.
std::string Expected(const std::string& canonical) {
  KL_BYTE digest[20];
  PDF_SHA1Digest(canonical.data(), static_cast<KL_INT32>(canonical.size()), digest);
  CKL_ByteString text;
  CKL_Base64Encoder(u'=').Encode(CKL_ByteStringView(digest, 20), text);
  return std::string(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
}

TEST(XFAChecksumTest, CanonicalForms) {
  struct Case {
    std::vector<std::string> packets;
    std::string canonical;
  } cases[] = {
      {{""}, ""},
      {{}, ""},
      {{"<a/>"}, "<a></a>"},
      {{"<a></a>"}, "<a></a>"},
      {{"<a>\n  <b x=\"1\"/>\n  <c>t t</c>\n</a>"}, "<a><b x=\"1\"></b><c>t t</c>\n</a>"},
      {{"<a><!--note--></a>"}, "<a><!--note--></a>"},
      {{"<a>&amp;&lt;<![CDATA[<x>]]></a>"}, "<a>&amp;&lt;<![CDATA[<x>]]></a>"},
      {{"<?acrobat JavaScript strictScoping?><a y='2'/>"},
       "<?acrobat JavaScript strictScoping?><a y=\"2\"></a>"},
      {{"<t><f/></t>", "\n<d>\n <v> 1</v></d>"}, "<t><f></f></t><d><v> 1</v></d>"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& p : c.packets) joined += p + "|";
    EXPECT_EQ(Checksum(c.packets), Expected(c.canonical)) << joined;
  }
  EXPECT_EQ(Expected(""), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
}

TEST(XFAChecksumTest, RestartAndResults) {
  std::unique_ptr<CXFA_ChecksumContext> context(XFA_CreateChecksumContext());
  MemoryRead source("<a/>");
  EXPECT_FALSE(context->UpdateChecksum(&source));
  ASSERT_TRUE(context->StartChecksum());
  EXPECT_FALSE(context->UpdateChecksum(nullptr));
  EXPECT_TRUE(context->UpdateChecksum(&source));
  // A second start closes the first computation and hashes afresh.
  ASSERT_TRUE(context->StartChecksum());
  MemoryRead other("<b/>");
  EXPECT_TRUE(context->UpdateChecksum(&other));
  context->FinishChecksum();
  CKL_ByteString text;
  context->GetChecksum(text);
  EXPECT_EQ(std::string(static_cast<const char*>(text)), Expected("<b></b>"));
  // Finishing again keeps the text.
  context->FinishChecksum();
  context->GetChecksum(text);
  EXPECT_EQ(std::string(static_cast<const char*>(text)), Expected("<b></b>"));
}

}  // namespace
