// Private to the JPEG module and its scanline decoder: the JPEG library's
// managers as this system sets them up, the guarded library calls, and the
// marker formats for ICC profiles, Exif data and the author and time texts.
//
// Library errors jump (longjmp) back to the recovery point of the guarded
// call that is running. The guarded calls below set their own recovery
// point; the marker writers run under their caller's. None of them holds an
// object with a destructor, so a jump never skips C++ clean-up.
#ifndef PDF_CODECS_KL_JPEG_IMP_H_
#define PDF_CODECS_KL_JPEG_IMP_H_

#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#include "base/kl_types.h"

class CKL_ImageAttributes;

// Error manager: the exit jumps to `recovery`; messages are discarded.
struct KL_JpegErrorMgr {
  jpeg_error_mgr pub;
  jmp_buf recovery;
};

// Source manager over one caller buffer (borrowed).
struct KL_JpegSourceMgr {
  jpeg_source_mgr pub;
  const KL_BYTE* data;
  KL_UINT32 size;
};

// A decompressor over a whole buffer, as the scanline decoder and LoadInfo
// use it. Plain data: zero it, then KL_JpegInitDecompressor.
struct KL_JpegDecompressor {
  jpeg_decompress_struct cinfo;
  KL_JpegErrorMgr err;
  KL_JpegSourceMgr src;
  bool created;
};

// The incremental decoding context of CKL_JpegModule::Start. Input arrives
// in blocks; a marker skip that reaches past a block is remembered and taken
// from the next one.
struct KL_JpegContext {
  KL_JpegErrorMgr err;
  jpeg_decompress_struct cinfo;
  jpeg_source_mgr src;
  KL_UINT64 pending_skip;
  void* (*alloc_func)(size_t count, size_t unit_size, KL_DWORD flags);
  void (*free_func)(void* block, KL_DWORD flags);
};

// Installs the error manager on a library structure (cinfo->err).
void KL_JpegInitErrorMgr(KL_JpegErrorMgr* err);

// Moves *data to the first FF D8 pair and shrinks *size to match; leaves
// both alone when there is none or fewer than 2 bytes.
void KL_JpegFindSOI(const KL_BYTE** data, KL_UINT32* size);

// Prepares dec over data (borrowed: must outlive dec) without creating the
// library decompressor. With supply_eoi the source hands out an end-of-image
// marker once the data is used up, so the library finishes a truncated image
// instead of waiting for data that will never come; without it the library
// suspends there. Skipping past the end is a library error either way.
void KL_JpegInitDecompressor(KL_JpegDecompressor* dec, const KL_BYTE* data, KL_UINT32 size,
                             bool supply_eoi);
// Creates the library decompressor and attaches the source. False on a
// library error (nothing is then left to destroy).
bool KL_JpegCreateDecompress(KL_JpegDecompressor* dec);
// Creates the library structure of cinfo, whose err must already be set.
// False on a library error (nothing is then left to destroy).
bool KL_JpegCreateDecompress(j_decompress_ptr cinfo);
// Destroys the library decompressor when one exists. Never fails.
void KL_JpegDestroyDecompress(KL_JpegDecompressor* dec);
// Bytes of dec's data not yet handed to the library.
KL_UINT32 KL_JpegBytesLeft(const KL_JpegDecompressor* dec);

// Guarded library calls on a decompressor whose err is a KL_JpegErrorMgr.
// Each returns -1 on a library error, else the library's result:
// jpeg_read_header (requiring an image), jpeg_start_decompress, and
// jpeg_read_scanlines of one row into row.
int KL_JpegReadHeader(j_decompress_ptr cinfo);
int KL_JpegStartDecompress(j_decompress_ptr cinfo);
// Whether the image the header declares (width x height x components
// samples) stays within the decoded-size limit of the other decoders
// (KL_MAX_DECODED_SIZE); decoders refuse larger images before the library
// allocates anything for them.
bool KL_JpegSizeWithinLimit(j_decompress_ptr cinfo);
int KL_JpegReadScanline(j_decompress_ptr cinfo, KL_BYTE* row);
// Asks the library to keep APPn markers (n = each of markers[0..count)) up to
// 65535 bytes before the header is read. False on a library error.
bool KL_JpegSaveMarkers(j_decompress_ptr cinfo, const int* markers, int count);

// Sets up a zeroed context's allocation functions and its error and source
// managers (no input yet; the library suspends when a block runs out). The
// library decompressor is not created.
void KL_JpegInitContext(KL_JpegContext* context);
// Skip function of the incremental context's source manager (client_data of
// cinfo is the context).
void KL_JpegContextSkipInput(j_decompress_ptr cinfo, long num_bytes);

// Joins the ICC profile chunks of the saved APP2 markers. True with *icc
// null when there are none; true with an owned profile in *icc (release with
// KL_Free) of *icc_size bytes when they form one complete set; false for a
// broken set or when memory runs out.
bool KL_JpegLoadIccProfile(jpeg_saved_marker_ptr markers, KL_BYTE** icc, KL_UINT32* icc_size);
// Joins the data of the saved APP1 markers that carry Exif ("Exif" and two
// zero bytes, then a piece of the block) in file order. True with *exif null
// when there are none; false when memory runs out. Release with KL_Free.
bool KL_JpegLoadExif(jpeg_saved_marker_ptr markers, KL_BYTE** exif, KL_UINT32* exif_size);
// Reads the author and time text of the saved APP3 markers into attrs: the
// author is cleared, then each well-formed marker sets it (when its length
// byte is not 0) and the time text; the last marker wins.
void KL_JpegLoadAttributeText(jpeg_saved_marker_ptr markers, CKL_ImageAttributes* attrs);

// Marker writers, called between jpeg_start_compress and the first row.
// Library errors jump to the caller's recovery point. The ICC profile goes
// out as APP2 chunks (nothing when it needs more than 255 of them), the Exif
// block of attrs as APP1 markers of at most 65527 data bytes each, and the
// author and time text as one APP3 marker.
void KL_JpegWriteIccProfile(j_compress_ptr cinfo, const KL_BYTE* icc, KL_UINT32 icc_size);
void KL_JpegWriteExif(j_compress_ptr cinfo, const CKL_ImageAttributes* attrs);
void KL_JpegWriteAttributeText(j_compress_ptr cinfo, const CKL_ImageAttributes* attrs);

#endif  // PDF_CODECS_KL_JPEG_IMP_H_
