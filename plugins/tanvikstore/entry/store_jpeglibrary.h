// libjpeg, opened the first time the plug-in reads or writes a JPEG. The
// reader does not load it, and the plug-in's start shows no JPEG, so loading
// it with the plug-in would only lengthen the reader's start.
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_JPEGLIBRARY_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_JPEGLIBRARY_H_

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

struct Store_JpegLibrary {
  decltype(&jpeg_std_error) std_error;
  decltype(&jpeg_CreateDecompress) create_decompress;
  decltype(&jpeg_mem_src) mem_src;
  decltype(&jpeg_read_header) read_header;
  decltype(&jpeg_start_decompress) start_decompress;
  decltype(&jpeg_read_scanlines) read_scanlines;
  decltype(&jpeg_finish_decompress) finish_decompress;
  decltype(&jpeg_destroy_decompress) destroy_decompress;
  decltype(&jpeg_CreateCompress) create_compress;
  decltype(&jpeg_mem_dest) mem_dest;
  decltype(&jpeg_set_defaults) set_defaults;
  decltype(&jpeg_set_quality) set_quality;
  decltype(&jpeg_start_compress) start_compress;
  decltype(&jpeg_write_scanlines) write_scanlines;
  decltype(&jpeg_finish_compress) finish_compress;
  decltype(&jpeg_destroy_compress) destroy_compress;
};

// The library's entries, found once for every thread; nullptr when the
// library cannot be opened or lacks one of them. It stays open until the
// plug-in is unloaded.
const Store_JpegLibrary* Store_Jpeg();

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_JPEGLIBRARY_H_
