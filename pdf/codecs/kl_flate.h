// Thin wrappers over zlib's inflate stream and one-call compressor
// (RFC 1950/1951), and the whole-buffer inflater of the flate module.
//
// The inflate stream's memory comes from the allocation callbacks it is
// given; the module always gives KL_FlateAlloc/KL_FlateFree so that zlib's
// memory comes from the program's memory manager.
#ifndef PDF_CODECS_KL_FLATE_H_
#define PDF_CODECS_KL_FLATE_H_

#include "base/kl_types.h"

struct z_stream_s;
// zlib's stream record (z_stream); opaque outside kl_flate.cpp.
using KL_InflateStream = z_stream_s;

// zlib's allocation callbacks (alloc_func, free_func).
using KL_FlateAllocFunc = void* (*)(void* opaque, unsigned int items, unsigned int size);
using KL_FlateFreeFunc = void (*)(void* opaque, void* address);

// The most bytes one whole-buffer decode (flate or LZW) produces. Output past
// it is dropped, as if the data ended there, so that a small stream cannot
// make the decoder allocate without bound (a flate stream expands at most
// about 1032 times, an LZW one about 2700 times).
constexpr KL_UINT32 KL_MAX_DECODED_SIZE = 1u << 30;

// Returns an owned block of items x size bytes from the memory manager, or
// null (also when the product overflows); release with KL_FlateFree.
void* KL_FlateAlloc(void* opaque, unsigned int items, unsigned int size);
// Releases a block of KL_FlateAlloc; a null block is ignored.
void KL_FlateFree(void* opaque, void* address);

// Returns an owned stream record, allocated zeroed through alloc_func and
// initialised for inflating zlib (RFC 1950) data; release with KL_InflateEnd.
// Null when memory runs out. The data's trailing checksum is read but not
// checked: a stream whose data decodes ends normally whatever it holds.
KL_InflateStream* KL_InflateInit(KL_FlateAllocFunc alloc_func, KL_FlateFreeFunc free_func);
// Sets the input: data is borrowed and must stay valid while the stream
// reads it.
void KL_InflateSetInput(KL_InflateStream* stream, const KL_BYTE* data, KL_UINT32 size);
// Inflates with a sync flush into size bytes at buffer. Returns zlib's result:
// 0 (Z_OK) more to do, 1 (Z_STREAM_END) the data ended, negative an error
// (-5, Z_BUF_ERROR: no progress was possible, input or output exhausted).
int KL_InflateOutput(KL_InflateStream* stream, KL_BYTE* buffer, KL_UINT32 size);
// Bytes produced and consumed since KL_InflateInit.
KL_UINT32 KL_InflateTotalOut(const KL_InflateStream* stream);
KL_UINT32 KL_InflateTotalIn(const KL_InflateStream* stream);
// Output space left by the last KL_InflateOutput; input bytes not yet read.
KL_UINT32 KL_InflateAvailOut(const KL_InflateStream* stream);
KL_UINT32 KL_InflateAvailIn(const KL_InflateStream* stream);
// Ends inflating and frees the record through its free callback. A null
// stream is ignored.
void KL_InflateEnd(KL_InflateStream* stream);

// Deleter for std::unique_ptr over a KL_InflateStream.
struct KL_InflateStreamDeleter {
  void operator()(KL_InflateStream* stream) const { KL_InflateEnd(stream); }
};

// zlib's one-call compression (compress2 at the default level) of src_size
// bytes into dest, which holds *dest_size bytes; *dest_size becomes the
// compressed size. Returns zlib's result: 0 (Z_OK), -5 (Z_BUF_ERROR) when
// dest is too small, -4 (Z_MEM_ERROR) when memory runs out.
int KL_Compress(KL_BYTE* dest, KL_UINT32* dest_size, const KL_BYTE* src, KL_UINT32 src_size);

// Inflates src_size bytes of zlib data into a new buffer. estimated_size, when
// not 0, is the expected output size. Damaged or truncated data ends the
// output where the damage starts; what was produced before is a normal
// result. Output is cut at max_size bytes. On success *dest is an owned block
// (never null, even for 0 bytes) of *dest_size bytes, release with KL_Free,
// and *consumed is the input the zlib stream took. False, with *dest null and
// the sizes 0, when memory runs out.
[[nodiscard]] bool KL_FlateUncompress(const KL_BYTE* src, KL_UINT32 src_size,
                                      KL_UINT32 estimated_size, KL_BYTE** dest,
                                      KL_UINT32* dest_size, KL_UINT32* consumed,
                                      KL_UINT32 max_size = KL_MAX_DECODED_SIZE);

#endif  // PDF_CODECS_KL_FLATE_H_
