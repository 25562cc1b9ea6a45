#include "shell/document/reader_xfapackets.h"

#include <algorithm>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"

namespace reader_xfapackets {

// The stream's body becomes a copy of bytes (Filter dropped); the bytes
// are only read.
bool SetBody(CPDF_Stream* stream, const std::vector<uint8_t>& bytes) {
  return stream->ReplaceData(const_cast<KL_BYTE*>(bytes.data()),
                             static_cast<KL_UINT32>(bytes.size()), false, false);
}

// The stream that follows the first element naming the packet, or null.
CPDF_Stream* FindPacket(const CPDF_Array* array, const char* name) {
  for (KL_INT32 i = 0; i + 1 < array->GetCount(); ++i) {
    const CPDF_Object* element = array->GetValue(i);
    if (!element || (!element->IsString() && element->GetType() != CPDF_Object::kName)) continue;
    if (element->GetString() != name) continue;
    if (CPDF_Stream* stream = array->GetStream(i + 1)) return stream;
  }
  return nullptr;
}

// A new indirect stream over bytes with the name before it at index; false
// (with the array and the table as they were) when the core refuses.
bool InsertPacket(CPDF_Document* document, CPDF_Array* array, KL_INT32 index, const char* name,
                  const std::vector<uint8_t>& bytes) {
  CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, CPDF_Dictionary::Create());
  if (!stream) return false;
  if (!SetBody(stream, bytes)) {
    stream->Release();
    return false;
  }
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  const KL_UINT32 objnum = table->AddObject(stream);
  if (!objnum) {
    stream->Release();
    return false;
  }
  CPDF_String* label = CPDF_String::Create(CKL_ByteString(name));
  if (!label || !array->InsertAt(index, label)) {
    if (label) label->Release();
    table->FreeObject(objnum);
    return false;
  }
  if (!array->InsertAt(index + 1, stream, table)) {
    array->RemoveAt(index);
    table->FreeObject(objnum);
    return false;
  }
  return true;
}

// The new bytes into the packet's stream, or a new pair at *insert_at
// (moved past it).
bool PutPacket(CPDF_Document* document, CPDF_Array* array, CPDF_Stream* existing, const char* name,
               const std::vector<uint8_t>& bytes, KL_INT32* insert_at) {
  if (existing) return SetBody(existing, bytes);
  *insert_at = std::clamp(*insert_at, 0, array->GetCount());
  if (!InsertPacket(document, array, *insert_at, name, bytes)) return false;
  *insert_at += 2;
  return true;
}

}  // namespace reader_xfapackets

bool Reader_WriteXFAPackets(CPDF_Document* document, IReader_XFAPacketSource& source,
                            Reader_XFAPackets& written) {
  using namespace reader_xfapackets;
  CPDF_Dictionary* root = document ? document->GetRoot() : nullptr;
  CPDF_Dictionary* form = root ? root->GetDict("AcroForm") : nullptr;
  CPDF_Array* array = form ? form->GetArray("XFA") : nullptr;
  if (!array) return false;

  CPDF_Stream* datasets = FindPacket(array, "datasets");
  CPDF_Stream* form_packet = FindPacket(array, "form");
  std::vector<uint8_t> template_bytes;
  const CPDF_Stream* template_packet = FindPacket(array, "template");
  if (template_packet) {
    CPDF_StreamAccessor accessor;
    if (accessor.Load(template_packet) && accessor.GetData())
      template_bytes.assign(accessor.GetData(), accessor.GetData() + accessor.GetSize());
  }
  KL_INT32 insert_at = array->GetCount() - 2;

  std::vector<uint8_t> bytes;
  if (source.ExportDatasets(bytes) && !bytes.empty() &&
      PutPacket(document, array, datasets, "datasets", bytes, &insert_at)) {
    written.datasets = std::move(bytes);
    written.has_datasets = true;
  }
  bytes.clear();
  if (!source.ExportForm(template_packet != nullptr, template_bytes, bytes)) return true;
  if (PutPacket(document, array, form_packet, "form", bytes, &insert_at)) {
    written.form = std::move(bytes);
    written.has_form = true;
  }
  return true;
}
