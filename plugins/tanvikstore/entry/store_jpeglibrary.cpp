#include "plugins/tanvikstore/entry/store_jpeglibrary.h"

#include <dlfcn.h>

#include "base/kl_librarysymbol.h"

// The file name goes with the interface the headers describe.
static_assert(JPEG_LIB_VERSION == 62, "libjpeg.so.62 is opened with the headers of its interface");

namespace store_jpeglibrary {

constexpr char kFile[] = "libjpeg.so.62";

// Closes the library when the plug-in's statics go, as a library linked to
// it would be let go with it.
class Library {
 public:
  Library() : handle_(dlopen(kFile, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) return;
    Store_JpegLibrary& j = entries_;
    complete_ = KL_ResolveSymbol(handle_, "jpeg_std_error", &j.std_error) &&
                KL_ResolveSymbol(handle_, "jpeg_CreateDecompress", &j.create_decompress) &&
                KL_ResolveSymbol(handle_, "jpeg_mem_src", &j.mem_src) &&
                KL_ResolveSymbol(handle_, "jpeg_read_header", &j.read_header) &&
                KL_ResolveSymbol(handle_, "jpeg_start_decompress", &j.start_decompress) &&
                KL_ResolveSymbol(handle_, "jpeg_read_scanlines", &j.read_scanlines) &&
                KL_ResolveSymbol(handle_, "jpeg_finish_decompress", &j.finish_decompress) &&
                KL_ResolveSymbol(handle_, "jpeg_destroy_decompress", &j.destroy_decompress) &&
                KL_ResolveSymbol(handle_, "jpeg_CreateCompress", &j.create_compress) &&
                KL_ResolveSymbol(handle_, "jpeg_mem_dest", &j.mem_dest) &&
                KL_ResolveSymbol(handle_, "jpeg_set_defaults", &j.set_defaults) &&
                KL_ResolveSymbol(handle_, "jpeg_set_quality", &j.set_quality) &&
                KL_ResolveSymbol(handle_, "jpeg_start_compress", &j.start_compress) &&
                KL_ResolveSymbol(handle_, "jpeg_write_scanlines", &j.write_scanlines) &&
                KL_ResolveSymbol(handle_, "jpeg_finish_compress", &j.finish_compress) &&
                KL_ResolveSymbol(handle_, "jpeg_destroy_compress", &j.destroy_compress);
  }
  ~Library() {
    if (handle_) dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  const Store_JpegLibrary* Entries() const { return complete_ ? &entries_ : nullptr; }

 private:
  void* handle_;
  Store_JpegLibrary entries_{};
  bool complete_ = false;
};

}  // namespace store_jpeglibrary

const Store_JpegLibrary* Store_Jpeg() {
  static const store_jpeglibrary::Library library;
  return library.Entries();
}
