#include "pdf/document/kl_dsa.h"

#include <crypto++/dsa.h>

#include "pdf/document/kl_pubkey_imp.h"

bool PDF_DSAGenerateKeyPair(CKL_ByteStringView seed, CKL_ByteString& public_blob,
                            CKL_ByteString& private_blob) {
  try {
    std::unique_ptr<pubkey_imp::KeyGenerator> generator = pubkey_imp::NewKeyGenerator(seed);
    CryptoPP::DSA::PrivateKey key;
    key.GenerateRandomWithKeySize(*generator, 1024);
    const CryptoPP::DL_GroupParameters_DSA& params = key.GetGroupParameters();
    const CryptoPP::Integer& p = params.GetModulus();
    const CryptoPP::Integer& q = params.GetSubgroupOrder();
    const CryptoPP::Integer& g = params.GetSubgroupGenerator();
    const CryptoPP::Integer& x = key.GetPrivateExponent();
    const CryptoPP::Integer y = params.ExponentiateBase(x);
    CKL_ByteString public_result;
    CKL_ByteString private_result;
    if (!pubkey_imp::WriteKeyBlob({&p, &q, &g, &y}, 0, public_result) ||
        !pubkey_imp::WriteKeyBlob({&p, &q, &g, &y, &x}, 0, private_result)) {
      return false;
    }
    public_blob = std::move(public_result);
    private_blob = std::move(private_result);
    return true;
  } catch (...) {
    return false;
  }
}

bool PDF_DSASignSHA1(CKL_ByteStringView data, CKL_ByteStringView private_blob,
                     CKL_ByteString& signature) {
  try {
    CryptoPP::Integer p, q, g, y, x;
    pubkey_imp::KeyBlobReader reader(private_blob);
    if (!reader.Read(p) || !reader.Read(q) || !reader.Read(g) || !reader.Read(y) ||
        !reader.Read(x)) {
      return false;
    }
    CryptoPP::DSA::PrivateKey key;
    key.Initialize(p, q, g, x);
    const CryptoPP::DSA::Signer signer(key);
    CryptoPP::SecByteBlock result(signer.MaxSignatureLength());
    pubkey_imp::CryptoSource source;
    const size_t size =
        signer.SignMessage(source, data.GetRawPtr(), static_cast<size_t>(data.GetLength()), result);
    return pubkey_imp::AssignBytes(result, size, signature);
  } catch (...) {
    return false;
  }
}

bool PDF_DSAVerifySHA1(CKL_ByteStringView data, CKL_ByteStringView signature,
                       CKL_ByteStringView public_blob) {
  try {
    CryptoPP::Integer p, q, g, y;
    pubkey_imp::KeyBlobReader reader(public_blob);
    if (!reader.Read(p) || !reader.Read(q) || !reader.Read(g) || !reader.Read(y)) return false;
    CryptoPP::DSA::PublicKey key;
    key.Initialize(p, q, g, y);
    const CryptoPP::DSA::Verifier verifier(key);
    if (static_cast<size_t>(signature.GetLength()) != verifier.SignatureLength()) return false;
    return verifier.VerifyMessage(data.GetRawPtr(), static_cast<size_t>(data.GetLength()),
                                  signature.GetRawPtr(),
                                  static_cast<size_t>(signature.GetLength()));
  } catch (...) {
    return false;
  }
}
