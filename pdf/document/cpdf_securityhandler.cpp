#include "pdf/document/cpdf_securityhandler.h"

#include <string.h>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_dictionary.h"

namespace securityhandler_detail {

const CPDF_Dictionary* DictionaryEntry(const CPDF_Dictionary* dict, const CKL_ByteStringView& key) {
  const CPDF_Object* value = dict->GetValue(key);
  return value && value->IsDictionary() ? value->AsDictionary() : nullptr;
}

// A Length entry counts in bytes below 40 and in bits from 40 on: writers
// disagree on the unit of a crypt filter's Length, and no key is shorter
// than 40 bits.
KL_INT32 KeyBytes(KL_INT32 length) { return length < 40 ? length : length / 8; }

}  // namespace securityhandler_detail

bool PDF_GetCryptFilterParams(const CPDF_Dictionary* encrypt_dict, KL_INT32& cipher,
                              KL_INT32& key_length) {
  using securityhandler_detail::DictionaryEntry;
  using securityhandler_detail::KeyBytes;
  cipher = PDF_CIPHER_RC4;
  key_length = 0;
  if (!encrypt_dict) return false;
  KL_INT32 version = encrypt_dict->GetInteger("V");
  if (version < 4) {
    key_length = version < 2 ? 5 : encrypt_dict->GetIntegerDefault("Length", 40) / 8;
  } else {
    const CPDF_Dictionary* filters = DictionaryEntry(encrypt_dict, "CF");
    if (!filters) return false;
    CKL_ByteString stream_filter = encrypt_dict->GetString("StmF");
    if (stream_filter != encrypt_dict->GetString("StrF")) return false;
    if (stream_filter == "Identity") {
      cipher = PDF_CIPHER_NONE;
    } else {
      const CPDF_Dictionary* filter = DictionaryEntry(filters, stream_filter);
      if (!filter) return false;
      if (version == 4) {
        KL_INT32 length = filter->GetInteger("Length");
        if (length == 0) length = encrypt_dict->GetIntegerDefault("Length", 128);
        key_length = KeyBytes(length);
      } else {
        key_length = KeyBytes(encrypt_dict->GetIntegerDefault("Length", 256));
      }
      CKL_ByteString method = filter->GetString("CFM");
      if (method == "AESV2" || method == "AESV3") cipher = PDF_CIPHER_AES;
    }
  }
  return key_length >= 0 && key_length <= PDF_MAX_FILE_KEY;
}

bool PDF_HasOwnAttachmentFilter(const CPDF_Dictionary* encrypt_dict) {
  if (!encrypt_dict || encrypt_dict->GetInteger("V") < 4) return false;
  const CKL_ByteString attachment_filter = encrypt_dict->GetString("EFF");
  if (attachment_filter.IsEmpty()) return false;
  CKL_ByteString stream_filter = encrypt_dict->GetString("StmF");
  if (stream_filter.IsEmpty()) stream_filter = "Identity";
  return attachment_filter != stream_filter;
}

void PDF_WipeSecret(void* data, size_t size) {
  if (data && size) explicit_bzero(data, size);
}

void PDF_WipeString(CKL_ByteString& text) {
  KL_INT32 length = text.GetLength();
  // A buffer shared with other strings is copied before the write, so only
  // this string's copy is wiped.
  char* bytes = length > 0 ? text.GetBuffer(0) : nullptr;
  if (bytes) PDF_WipeSecret(bytes, static_cast<size_t>(length));
  text.Empty();
}
