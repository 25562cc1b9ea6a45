// A certificate-encrypted file whose recipients are this module's RC4
// envelopes opens through the core's parser and through pdfprobe with the
// user's certificate in the store folder, and not without it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_publickeysecurityhandler.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/tests/cpdf_parser_test_util.h"
#include "security/creader_recipientset.h"
#include "security/tests/security_test_support.h"

namespace pubsec_file_test {
namespace {

namespace fs = std::filesystem;

std::string Hex(const CKL_ByteString& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = "<";
  for (int i = 0; i < bytes.GetLength(); ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out + ">";
}

TEST(CertificateEncryptedFile, OurRc4EnvelopesOpenThroughTheCoreAndPdfprobe) {
  if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing";
  const std::string work = cert_test::MakeTempFolder("pubsec-work");
  const std::string config = cert_test::MakeTempFolder("pubsec-config");
  const std::string store = config + "/pagory/certificates";
  fs::create_directories(store);
  cert_test::Options options;
  options.bits = 1024;
  options.cn = "Reader";
  options.key_usage = "keyEncipherment";
  cert_test::Cert reader = cert_test::MakeCert(work, "reader", options);
  ASSERT_TRUE(reader.ok);
  ASSERT_TRUE(cert_test::MakePkcs12(reader, store + "/reader.p12", ""));
  PDF_SetCertificateStorePath(CKL_ByteString(store.c_str()));

  std::vector<CKL_ByteString> envelopes;
  {
    security_test::SecurityApp env;
    PCCERT_CONTEXT context = security_test::ContextOf(reader);
    env.ui.SetUtcNow(security_test::FileTimeMs(context->pCertInfo->NotBefore) + 60000);
    CertFreeCertificateContext(context);
    CReader_RecipientSet set(env.app());
    ASSERT_EQ(set.AddEncodedCertificate(reinterpret_cast<const KL_BYTE*>(reader.der.data()),
                                        static_cast<KL_UINT32>(reader.der.size()), nullptr),
              0);
    KL_BYTE seed[20];
    ASSERT_TRUE(set.BuildEnvelopes(&envelopes, seed));
    ASSERT_EQ(envelopes.size(), 1u);
  }
  const std::string encrypt =
      "<< /Filter /Adobe.PubSec /SubFilter /adbe.pkcs7.s5 /V 4 /StmF /DefaultCryptFilter "
      "/StrF /DefaultCryptFilter /CF << /DefaultCryptFilter << /CFM /AESV2 /Length 16 "
      "/Recipients [" +
      Hex(envelopes[0]) + "] >> >> >>";
  CPDF_Object* object = PDF_ParseObjectFromString(
      CKL_ByteStringView(encrypt.data(), static_cast<int>(encrypt.size())));
  ASSERT_TRUE(object && object->AsDictionary());
  CPDF_PublicKeySecurityHandler writer;
  ASSERT_TRUE(writer.Setup(nullptr, object->AsDictionary()));
  std::unique_ptr<CPDF_ObjectCipher> cipher(writer.NewObjectCipher());
  ASSERT_TRUE(cipher && cipher->Setup(object->AsDictionary(), &writer));
  const std::string content = "BT (sealed for the reader) Tj ET";
  std::string sealed(cipher->CipherSizeBound(4, 0, nullptr, content.size()), '\0');
  KL_UINT32 size = static_cast<KL_UINT32>(sealed.size());
  ASSERT_TRUE(cipher->Encrypt(4, 0, reinterpret_cast<const KL_BYTE*>(content.data()),
                              static_cast<KL_UINT32>(content.size()),
                              reinterpret_cast<KL_BYTE*>(sealed.data()), size));
  sealed.resize(size);
  object->Release();
  parser_test::PdfFile file;
  file.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>")
      .Stream(4, "", sealed)
      .Obj(5, encrypt);
  file.XrefTable("/Root 1 0 R /Encrypt 5 0 R /ID [<0011> <0011>]");
  const std::string path = work + "/sealed.pdf";
  std::ofstream(path, std::ios::binary) << file.str();

  {
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(path.c_str()), false), CPDF_Parser::kSuccess);
    CPDF_Object* stream = parser.GetDocument()->GetObjectTable()->GetObject(4);
    ASSERT_TRUE(stream && stream->IsStream());
    CPDF_StreamAccessor accessor;
    ASSERT_TRUE(accessor.Load(stream->AsStream(), false));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize()),
              content);
  }
  PDF_SetCertificateStorePath(CKL_ByteString());

  // pdfprobe reads the store of the user's settings folder.
  const std::string probe = std::string(PAGORY_BIN_DIR) + "/pdfprobe";
  if (!fs::exists(probe)) GTEST_SKIP() << "pdfprobe is not built";
  std::string out;
  EXPECT_EQ(
      cert_test::Run("XDG_CONFIG_HOME=" + config + " " + probe + " stream " + path + " 4", &out),
      0);
  EXPECT_EQ(out, content);
  fs::remove(store + "/reader.p12");
  EXPECT_NE(
      cert_test::Run("XDG_CONFIG_HOME=" + config + " " + probe + " stream " + path + " 4", &out),
      0);
}

}  // namespace
}  // namespace pubsec_file_test
