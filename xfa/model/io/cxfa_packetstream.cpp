#include "xfa/model/io/cxfa_packetstream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"

bool CXFA_PacketStream::AddPiece(const KL_BYTE* data, size_t size) {
  if (size > static_cast<size_t>(KL_MAX_FILESIZE - size_)) return false;
  pieces_.emplace_back(data, data + size);
  size_ += static_cast<KL_FILESIZE>(size);
  return true;
}

KL_BOOL CXFA_PacketStream::ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) {
  if (!buffer || offset < 0) return 0;
  auto* out = static_cast<KL_BYTE*>(buffer);
  size_t position = static_cast<size_t>(offset);
  for (const std::vector<KL_BYTE>& piece : pieces_) {
    if (size == 0) break;
    if (position >= piece.size()) {
      position -= piece.size();
      continue;
    }
    const size_t count = std::min(size, piece.size() - position);
    std::memcpy(out, piece.data() + position, count);
    out += count;
    size -= count;
    position = 0;
  }
  return size == 0;
}

CXFA_PacketStream* XFA_LoadPacketStream(CPDF_Document* document) {
  CPDF_Dictionary* root = document ? document->GetRoot() : nullptr;
  CPDF_Dictionary* acroform = root ? root->GetDict("AcroForm") : nullptr;
  CPDF_Object* xfa = acroform ? acroform->GetValue("XFA") : nullptr;
  if (!xfa) return nullptr;
  std::vector<CPDF_Stream*> streams;
  if (CPDF_Array* array = xfa->AsArray()) {
    // Pairs of a name and a stream; an odd last element has no stream.
    const KL_INT32 pairs = array->GetCount() / 2;
    for (KL_INT32 pair = 0; pair < pairs; ++pair) {
      if (CPDF_Stream* stream = array->GetStream(pair * 2 + 1)) streams.push_back(stream);
    }
  } else if (CPDF_Stream* stream = xfa->AsStream()) {
    streams.push_back(stream);
  }
  if (streams.empty()) return nullptr;
  auto* packets = new (std::nothrow) CXFA_PacketStream;
  if (!packets) return nullptr;
  for (CPDF_Stream* stream : streams) {
    CPDF_StreamAccessor accessor;
    if (!accessor.Load(stream) || !packets->AddPiece(accessor.GetData(), accessor.GetSize())) {
      packets->Release();
      return nullptr;
    }
  }
  return packets;
}
