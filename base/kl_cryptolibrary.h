// OpenSSL's libcrypto, opened on first use rather than at program start:
// the loader binds several thousand of its symbols and writes over a
// hundred of its pages before the program's first line runs, while most
// runs never decrypt, sign or read a certificate. The entries keep
// libcrypto's own names and signatures; OpenSSL's macros over them are
// written out by their callers.
#ifndef BASE_KL_CRYPTOLIBRARY_H_
#define BASE_KL_CRYPTOLIBRARY_H_

// The digest and RC4 functions work on the caller's record, the only
// allocation-free forms libcrypto has; OpenSSL 3 marks them deprecated.
#ifndef OPENSSL_SUPPRESS_DEPRECATED
#define OPENSSL_SUPPRESS_DEPRECATED
#endif

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rc4.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

// The functions of the table, by name.
#define KL_CRYPTO_FUNCTIONS(X)             \
  X(ASN1_BIT_STRING_free)                  \
  X(ASN1_STRING_get0_data)                 \
  X(ASN1_STRING_length)                    \
  X(ASN1_STRING_to_UTF8)                   \
  X(ASN1_TIME_print)                       \
  X(ASN1_TIME_to_tm)                       \
  X(BIO_ctrl)                              \
  X(BIO_free)                              \
  X(BIO_new)                               \
  X(BIO_new_mem_buf)                       \
  X(BIO_s_mem)                             \
  X(BIO_s_secmem)                          \
  X(CMS_ContentInfo_free)                  \
  X(CMS_RecipientInfo_decrypt)             \
  X(CMS_RecipientInfo_ktri_cert_cmp)       \
  X(CMS_RecipientInfo_ktri_get0_signer_id) \
  X(CMS_RecipientInfo_set0_pkey)           \
  X(CMS_RecipientInfo_type)                \
  X(CMS_decrypt)                           \
  X(CMS_encrypt)                           \
  X(CMS_get0_RecipientInfos)               \
  X(CMS_get0_type)                         \
  X(CRYPTO_free)                           \
  X(ERR_clear_error)                       \
  X(ERR_peek_last_error)                   \
  X(EVP_CIPHER_CTX_ctrl)                   \
  X(EVP_CIPHER_CTX_free)                   \
  X(EVP_CIPHER_CTX_new)                    \
  X(EVP_CIPHER_fetch)                      \
  X(EVP_CIPHER_free)                       \
  X(EVP_DecryptFinal_ex)                   \
  X(EVP_DecryptInit_ex)                    \
  X(EVP_DecryptUpdate)                     \
  X(EVP_DigestFinal_ex)                    \
  X(EVP_DigestInit_ex)                     \
  X(EVP_DigestUpdate)                      \
  X(EVP_EncryptFinal_ex)                   \
  X(EVP_EncryptInit_ex)                    \
  X(EVP_EncryptUpdate)                     \
  X(EVP_MD_CTX_free)                       \
  X(EVP_MD_CTX_get0_md)                    \
  X(EVP_MD_CTX_new)                        \
  X(EVP_MD_get_size)                       \
  X(EVP_PKEY_free)                         \
  X(EVP_PKEY_up_ref)                       \
  X(EVP_aes_256_gcm)                       \
  X(EVP_md5)                               \
  X(EVP_sha1)                              \
  X(GENERAL_NAMES_free)                    \
  X(MD5_Final)                             \
  X(MD5_Init)                              \
  X(MD5_Update)                            \
  X(OBJ_obj2nid)                           \
  X(OBJ_obj2txt)                           \
  X(OPENSSL_cleanse)                       \
  X(OPENSSL_sk_free)                       \
  X(OPENSSL_sk_new_null)                   \
  X(OPENSSL_sk_num)                        \
  X(OPENSSL_sk_push)                       \
  X(OPENSSL_sk_value)                      \
  X(OSSL_PROVIDER_load)                    \
  X(OSSL_PROVIDER_unload)                  \
  X(PEM_read_bio_PrivateKey)               \
  X(PEM_read_bio_X509)                     \
  X(PEM_write_bio_X509)                    \
  X(PKCS12_free)                           \
  X(PKCS12_parse)                          \
  X(RC4)                                   \
  X(RC4_set_key)                           \
  X(SHA1_Final)                            \
  X(SHA1_Init)                             \
  X(SHA1_Update)                           \
  X(SHA256_Final)                          \
  X(SHA256_Init)                           \
  X(SHA256_Update)                         \
  X(SHA384_Final)                          \
  X(SHA384_Init)                           \
  X(SHA384_Update)                         \
  X(SHA512_Final)                          \
  X(SHA512_Init)                           \
  X(SHA512_Update)                         \
  X(X509_ALGOR_get0)                       \
  X(X509_EXTENSION_get_critical)           \
  X(X509_EXTENSION_get_data)               \
  X(X509_EXTENSION_get_object)             \
  X(X509_NAME_ENTRY_get_data)              \
  X(X509_NAME_entry_count)                 \
  X(X509_NAME_get_entry)                   \
  X(X509_NAME_get_index_by_NID)            \
  X(X509_NAME_print_ex)                    \
  X(X509_PUBKEY_get0_param)                \
  X(X509_check_private_key)                \
  X(X509_dup)                              \
  X(X509_free)                             \
  X(X509_get0_notAfter)                    \
  X(X509_get0_notBefore)                   \
  X(X509_get0_serialNumber)                \
  X(X509_get0_signature)                   \
  X(X509_get_X509_PUBKEY)                  \
  X(X509_get_ext)                          \
  X(X509_get_ext_count)                    \
  X(X509_get_ext_d2i)                      \
  X(X509_get_issuer_name)                  \
  X(X509_get_subject_name)                 \
  X(X509_get_version)                      \
  X(X509_up_ref)                           \
  X(d2i_ASN1_BIT_STRING)                   \
  X(d2i_CMS_ContentInfo)                   \
  X(d2i_PKCS12)                            \
  X(d2i_X509)                              \
  X(i2d_CMS_ContentInfo)                   \
  X(i2d_X509)                              \
  X(i2d_X509_NAME)

struct KL_CryptoLibrary {
#define KL_CRYPTO_ENTRY(name) decltype(&::name) name;
  KL_CRYPTO_FUNCTIONS(KL_CRYPTO_ENTRY)
#undef KL_CRYPTO_ENTRY
};

// Borrowed: the process's table, valid until the process ends; the first
// call loads libcrypto (from any thread). Never fails: when libcrypto or one
// of its entries cannot be found, every entry fails as libcrypto reports a
// failure, with a zero or null result (void entries do nothing).
const KL_CryptoLibrary& KL_Crypto();

#endif  // BASE_KL_CRYPTOLIBRARY_H_
