#include "dialogs/reader_infotext.h"

#include "base/ckl_bytestring.h"
#include "base/ckl_datetime.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_metadata.h"

namespace reader_infotext {

// The metadata reader is asked by Info key; these two dates are read from
// the packet's "CreateDate" and "MetadataDate" properties.
CKL_ByteString PacketKey(const CKL_ByteStringView& key) {
  if (CKL_ByteString(key).EqualNoCase("CreationDate")) return CKL_ByteString("CreationDate");
  if (CKL_ByteString(key).EqualNoCase("ModDate")) return CKL_ByteString("MetadataDate");
  return CKL_ByteString(key);
}

CKL_WideString PacketText(const CPDF_Metadata* metadata, const CKL_ByteStringView& key) {
  CKL_WideString text;
  if (metadata->GetString(key, text) < 0) text.Empty();
  return text;
}

}  // namespace reader_infotext

CKL_WideString Reader_GetInfoText(const CPDF_Metadata* metadata, const CPDF_Dictionary* info,
                                  const CKL_ByteStringView& key) {
  using reader_infotext::PacketKey;
  using reader_infotext::PacketText;
  CKL_WideString text;
  if (key.IsEmpty()) return text;
  const CKL_ByteString mapped = PacketKey(key);
  if (metadata && !info) {
    text = PacketText(metadata, mapped);
  } else if (info && !metadata) {
    text = info->GetWideText(key);
  } else if (info && metadata) {
    const CKL_WideString packet_date = PacketText(metadata, "MetadataDate");
    const CKL_ByteString info_date = info->GetString("ModDate");
    const CKL_DateTime packet_time(packet_date.UTF8Encode());
    const CKL_DateTime info_time(info_date);
    if (!info_date.IsEmpty() && packet_time >= info_time) {
      text = PacketText(metadata, mapped);
      if (text.IsEmpty()) text = info->GetWideText(key);
    } else {
      text = info->GetWideText(key);
      if (text.IsEmpty()) text = PacketText(metadata, key);
    }
  }
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    if (text[i] < 32) text.SetAt(i, u' ');
  }
  return text;
}
