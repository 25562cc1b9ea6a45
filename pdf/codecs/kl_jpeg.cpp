#include "pdf/codecs/kl_jpeg_imp.h"

#include <algorithm>
#include <cstring>

#include <jerror.h>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/kl_flate.h"

namespace jpeg_detail {

constexpr int kSavedMarkerLimit = 0xFFFF;

// ICC.1 Annex B: "ICC_PROFILE", a zero byte, the chunk's sequence number
// (from 1) and the chunk count, then up to 65519 profile bytes.
constexpr char kIccSignature[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
constexpr KL_UINT32 kIccHeaderSize = 14;
constexpr KL_UINT32 kIccChunkSize = 65519;

// Exif 2.3, 4.5.4: "Exif" and two zero bytes before the TIFF structure.
constexpr char kExifSignature[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr KL_UINT32 kExifPieceSize = 65527;

// The author and time marker: length byte n, n author bytes, the byte 20,
// then 20 bytes of time text.
constexpr KL_UINT32 kTimeSize = 20;
constexpr KL_UINT32 kMaxAuthor = 255;

KL_JpegErrorMgr* ErrorMgrOf(j_common_ptr cinfo) {
  return reinterpret_cast<KL_JpegErrorMgr*>(cinfo->err);
}
KL_JpegErrorMgr* ErrorMgrOf(j_decompress_ptr cinfo) {
  return reinterpret_cast<KL_JpegErrorMgr*>(cinfo->err);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo) { longjmp(ErrorMgrOf(cinfo)->recovery, 1); }
void EmitMessage(j_common_ptr, int) {}
void OutputMessage(j_common_ptr) {}
void ResetErrorMgr(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}
boolean FillSuspend(j_decompress_ptr) { return FALSE; }

// An end-of-image marker after the data: the library then finishes a
// truncated image (filling what is missing) instead of suspending for good.
boolean FillEndOfImage(j_decompress_ptr cinfo) {
  static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
  cinfo->src->next_input_byte = kEndOfImage;
  cinfo->src->bytes_in_buffer = sizeof(kEndOfImage);
  return TRUE;
}

void SkipWithinData(j_decompress_ptr cinfo, long num_bytes) {
  if (num_bytes <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  if (static_cast<unsigned long>(num_bytes) > src->bytes_in_buffer) {
    ERREXIT(cinfo, JERR_INPUT_EOF);
  }
  src->next_input_byte += num_bytes;
  src->bytes_in_buffer -= static_cast<size_t>(num_bytes);
}

}  // namespace jpeg_detail

void KL_JpegInitErrorMgr(KL_JpegErrorMgr* err) {
  jpeg_std_error(&err->pub);
  err->pub.error_exit = jpeg_detail::ErrorExit;
  err->pub.emit_message = jpeg_detail::EmitMessage;
  err->pub.output_message = jpeg_detail::OutputMessage;
  err->pub.reset_error_mgr = jpeg_detail::ResetErrorMgr;
}

void KL_JpegFindSOI(const KL_BYTE** data, KL_UINT32* size) {
  if (*size < 2) return;
  for (KL_UINT32 i = 0; i + 1 < *size; ++i) {
    if ((*data)[i] == 0xFF && (*data)[i + 1] == 0xD8) {
      *data += i;
      *size -= i;
      return;
    }
  }
}

void KL_JpegInitDecompressor(KL_JpegDecompressor* dec, const KL_BYTE* data, KL_UINT32 size,
                             bool supply_eoi) {
  std::memset(dec, 0, sizeof(*dec));
  KL_JpegInitErrorMgr(&dec->err);
  dec->cinfo.err = &dec->err.pub;
  dec->src.data = data;
  dec->src.size = size;
  jpeg_source_mgr& src = dec->src.pub;
  src.next_input_byte = data;
  src.bytes_in_buffer = data ? size : 0;
  src.init_source = jpeg_detail::InitSource;
  src.fill_input_buffer = supply_eoi ? jpeg_detail::FillEndOfImage : jpeg_detail::FillSuspend;
  src.skip_input_data = jpeg_detail::SkipWithinData;
  // The library's own resynchronisation recovers from a damaged restart
  // marker; declining would stall the rest of the image for good.
  src.resync_to_restart = jpeg_resync_to_restart;
  src.term_source = jpeg_detail::TermSource;
}

bool KL_JpegCreateDecompress(j_decompress_ptr cinfo) {
  if (setjmp(jpeg_detail::ErrorMgrOf(cinfo)->recovery)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_create_decompress(cinfo);
  // Without a cap the library allocates whatever the header asks for: the
  // coefficient buffers of a progressive image declaring 65500 x 65500
  // pixels would take tens of gigabytes. With one it reports an error
  // (there is no backing store) instead of allocating past it.
  cinfo->mem->max_memory_to_use = static_cast<long>(KL_MAX_DECODED_SIZE);
  return true;
}

bool KL_JpegCreateDecompress(KL_JpegDecompressor* dec) {
  KL_JpegDestroyDecompress(dec);
  // Creation clears the structure, including the source pointer.
  const KL_BYTE* data = dec->src.data;
  dec->src.pub.next_input_byte = data;
  dec->src.pub.bytes_in_buffer = data ? dec->src.size : 0;
  if (!KL_JpegCreateDecompress(&dec->cinfo)) return false;
  dec->cinfo.src = &dec->src.pub;
  dec->created = true;
  return true;
}

void KL_JpegDestroyDecompress(KL_JpegDecompressor* dec) {
  if (!dec->created) return;
  jpeg_destroy_decompress(&dec->cinfo);
  dec->created = false;
}

KL_UINT32 KL_JpegBytesLeft(const KL_JpegDecompressor* dec) {
  const JOCTET* next = dec->src.pub.next_input_byte;
  const KL_BYTE* data = dec->src.data;
  if (!data || next < data || next > data + dec->src.size) return 0;
  return static_cast<KL_UINT32>(dec->src.pub.bytes_in_buffer);
}

int KL_JpegReadHeader(j_decompress_ptr cinfo) {
  if (setjmp(jpeg_detail::ErrorMgrOf(cinfo)->recovery)) return -1;
  return jpeg_read_header(cinfo, TRUE);
}

bool KL_JpegSizeWithinLimit(j_decompress_ptr cinfo) {
  const KL_UINT64 samples = KL_UINT64{cinfo->image_width} * cinfo->image_height *
                            static_cast<KL_UINT64>(std::max(cinfo->num_components, 1));
  return samples <= KL_MAX_DECODED_SIZE;
}

int KL_JpegStartDecompress(j_decompress_ptr cinfo) {
  if (setjmp(jpeg_detail::ErrorMgrOf(cinfo)->recovery)) return -1;
  return jpeg_start_decompress(cinfo) ? 1 : 0;
}

int KL_JpegReadScanline(j_decompress_ptr cinfo, KL_BYTE* row) {
  if (setjmp(jpeg_detail::ErrorMgrOf(cinfo)->recovery)) return -1;
  JSAMPROW rows[1] = {row};
  return static_cast<int>(jpeg_read_scanlines(cinfo, rows, 1));
}

bool KL_JpegSaveMarkers(j_decompress_ptr cinfo, const int* markers, int count) {
  if (setjmp(jpeg_detail::ErrorMgrOf(cinfo)->recovery)) return false;
  for (int i = 0; i < count; ++i) {
    jpeg_save_markers(cinfo, JPEG_APP0 + markers[i], jpeg_detail::kSavedMarkerLimit);
  }
  return true;
}

void KL_JpegInitContext(KL_JpegContext* context) {
  context->alloc_func = KL_AllocArray;
  context->free_func = KL_Free;
  KL_JpegInitErrorMgr(&context->err);
  context->cinfo.err = &context->err.pub;
  context->cinfo.client_data = context;
  jpeg_source_mgr& src = context->src;
  src.next_input_byte = nullptr;
  src.bytes_in_buffer = 0;
  src.init_source = jpeg_detail::InitSource;
  src.fill_input_buffer = jpeg_detail::FillSuspend;
  src.skip_input_data = KL_JpegContextSkipInput;
  src.resync_to_restart = jpeg_resync_to_restart;
  src.term_source = jpeg_detail::TermSource;
  context->pending_skip = 0;
}

void KL_JpegContextSkipInput(j_decompress_ptr cinfo, long num_bytes) {
  if (num_bytes <= 0) return;
  auto* context = static_cast<KL_JpegContext*>(cinfo->client_data);
  jpeg_source_mgr* src = cinfo->src;
  if (static_cast<unsigned long>(num_bytes) > src->bytes_in_buffer) {
    context->pending_skip = static_cast<unsigned long>(num_bytes) - src->bytes_in_buffer;
    src->next_input_byte += src->bytes_in_buffer;
    src->bytes_in_buffer = 0;
  } else {
    src->next_input_byte += num_bytes;
    src->bytes_in_buffer -= static_cast<size_t>(num_bytes);
  }
}

bool KL_JpegLoadIccProfile(jpeg_saved_marker_ptr markers, KL_BYTE** icc, KL_UINT32* icc_size) {
  using jpeg_detail::kIccHeaderSize;
  *icc = nullptr;
  *icc_size = 0;
  jpeg_saved_marker_ptr chunks[256] = {};
  int count = 0;
  int found = 0;
  KL_UINT32 total = 0;  // at most 255 x 65519 bytes: no overflow
  for (jpeg_saved_marker_ptr m = markers; m; m = m->next) {
    if (m->marker != JPEG_APP0 + 2 || m->data_length < kIccHeaderSize ||
        std::memcmp(m->data, jpeg_detail::kIccSignature, sizeof(jpeg_detail::kIccSignature))) {
      continue;
    }
    const int seq = m->data[12];
    const int chunk_count = m->data[13];
    if (found == 0) count = chunk_count;
    if (chunk_count != count || seq == 0 || seq > count || chunks[seq]) return false;
    chunks[seq] = m;
    ++found;
    total += m->data_length - kIccHeaderSize;
  }
  if (found == 0) return true;
  if (found != count) return false;
  if (total == 0) return true;
  auto* profile = static_cast<KL_BYTE*>(KL_Alloc(total, KL_MEM_NONLEAVE));
  if (!profile) return false;
  KL_BYTE* out = profile;
  for (int seq = 1; seq <= count; ++seq) {
    const KL_UINT32 length = chunks[seq]->data_length - kIccHeaderSize;
    std::memcpy(out, chunks[seq]->data + kIccHeaderSize, length);
    out += length;
  }
  *icc = profile;
  *icc_size = total;
  return true;
}

bool KL_JpegLoadExif(jpeg_saved_marker_ptr markers, KL_BYTE** exif, KL_UINT32* exif_size) {
  constexpr KL_UINT32 kHeader = sizeof(jpeg_detail::kExifSignature);
  *exif = nullptr;
  *exif_size = 0;
  auto is_exif = [](jpeg_saved_marker_ptr m) {
    return m->marker == JPEG_APP0 + 1 && m->data_length > kHeader &&
           !std::memcmp(m->data, jpeg_detail::kExifSignature, kHeader);
  };
  KL_UINT64 total = 0;
  for (jpeg_saved_marker_ptr m = markers; m; m = m->next) {
    if (is_exif(m)) total += m->data_length - kHeader;
  }
  if (total == 0) return true;
  if (total > KL_MAX_ALLOC_SIZE) return false;
  auto* block = static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(total), KL_MEM_NONLEAVE));
  if (!block) return false;
  KL_BYTE* out = block;
  for (jpeg_saved_marker_ptr m = markers; m; m = m->next) {
    if (!is_exif(m)) continue;
    std::memcpy(out, m->data + kHeader, m->data_length - kHeader);
    out += m->data_length - kHeader;
  }
  *exif = block;
  *exif_size = static_cast<KL_UINT32>(total);
  return true;
}

void KL_JpegLoadAttributeText(jpeg_saved_marker_ptr markers, CKL_ImageAttributes* attrs) {
  attrs->author.Empty();
  for (jpeg_saved_marker_ptr m = markers; m; m = m->next) {
    if (m->marker != JPEG_APP0 + 3 || m->data_length < 2 + jpeg_detail::kTimeSize) continue;
    const KL_UINT32 author_size = m->data[0];
    // The length byte comes from the file: the marker must hold the author,
    // the separator and the whole time text.
    if (m->data_length < author_size + 2 + jpeg_detail::kTimeSize) continue;
    if (author_size) {
      attrs->author = CKL_ByteString(m->data + 1, static_cast<int>(author_size));
    }
    std::memcpy(attrs->time, m->data + author_size + 2, jpeg_detail::kTimeSize);
  }
}

void KL_JpegWriteIccProfile(j_compress_ptr cinfo, const KL_BYTE* icc, KL_UINT32 icc_size) {
  using jpeg_detail::kIccChunkSize;
  const KL_UINT32 full_chunks = icc_size / kIccChunkSize;
  if (full_chunks > 254) return;
  for (KL_UINT32 i = 0; i <= full_chunks; ++i) {
    const KL_UINT32 length = i < full_chunks ? kIccChunkSize : icc_size % kIccChunkSize;
    jpeg_write_m_header(cinfo, JPEG_APP0 + 2, jpeg_detail::kIccHeaderSize + length);
    for (char c : jpeg_detail::kIccSignature) jpeg_write_m_byte(cinfo, static_cast<KL_BYTE>(c));
    jpeg_write_m_byte(cinfo, static_cast<int>(i + 1));
    jpeg_write_m_byte(cinfo, static_cast<int>(full_chunks + 1));
    const KL_BYTE* chunk = icc + static_cast<size_t>(i) * kIccChunkSize;
    for (KL_UINT32 j = 0; j < length; ++j) jpeg_write_m_byte(cinfo, chunk[j]);
  }
}

void KL_JpegWriteExif(j_compress_ptr cinfo, const CKL_ImageAttributes* attrs) {
  const CKL_ExifInfo* exif = attrs ? attrs->exif_info.get() : nullptr;
  if (!exif || !exif->GetRawBlock()) return;
  const KL_BYTE* block = exif->GetRawBlock();
  const KL_UINT32 size = exif->GetRawBlockSize();
  for (KL_UINT32 done = 0; done < size;) {
    const KL_UINT32 piece = std::min(size - done, jpeg_detail::kExifPieceSize);
    jpeg_write_m_header(cinfo, JPEG_APP0 + 1, sizeof(jpeg_detail::kExifSignature) + piece);
    for (char c : jpeg_detail::kExifSignature) jpeg_write_m_byte(cinfo, static_cast<KL_BYTE>(c));
    for (KL_UINT32 j = 0; j < piece; ++j) jpeg_write_m_byte(cinfo, block[done + j]);
    done += piece;
  }
}

void KL_JpegWriteAttributeText(j_compress_ptr cinfo, const CKL_ImageAttributes* attrs) {
  // An author of more than 255 bytes is cut to 255 so that the length byte
  // still tells where the time text starts.
  const KL_UINT32 author_size =
      std::min(static_cast<KL_UINT32>(attrs->author.GetLength()), jpeg_detail::kMaxAuthor);
  const auto* author = reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(attrs->author));
  jpeg_write_m_header(cinfo, JPEG_APP0 + 3, author_size + 2 + jpeg_detail::kTimeSize);
  jpeg_write_m_byte(cinfo, static_cast<int>(author_size));
  for (KL_UINT32 i = 0; i < author_size; ++i) jpeg_write_m_byte(cinfo, author[i]);
  jpeg_write_m_byte(cinfo, static_cast<int>(jpeg_detail::kTimeSize));
  for (KL_UINT32 i = 0; i < jpeg_detail::kTimeSize; ++i) {
    jpeg_write_m_byte(cinfo, static_cast<KL_BYTE>(attrs->time[i]));
  }
}
