// The chrome's picture object: a PNG (or, from an open file, any image the
// progressive decoder knows) decoded by the program's own codecs into a
// CKL_Bitmap kept beside a top-down DIB section, which the object holds as
// a framework bitmap (attach, detach and select it like any other).
#ifndef APP_CHROME_LOOK_CREADER_PNGIMAGE_H_
#define APP_CHROME_LOOK_CREADER_PNGIMAGE_H_

#include <memory>

#include "base/kl_stream.h"
#include "platform/framework/fw_gdi.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CKL_CodecModules;
class FwFile;
class IKL_PngReader;

// The resource type PNG pictures are found under.
inline constexpr const char16_t kReaderPngResourceType[] = u"PNG";

// An open framework file as a positioned reader. Release does nothing (its
// user deletes it); the stream-style reads answer 0.
class CReader_FileReadAdapter : public IKL_FileRead {
 public:
  // file: borrowed, must stay open while the adapter is used.
  explicit CReader_FileReadAdapter(FwFile* file) : file_(file) {}
  void Release() override {}
  KL_BOOL IsEOF() override { return 0; }
  KL_FILESIZE GetPosition() override { return 0; }
  size_t ReadBlock(void*, size_t) override { return 0; }
  KL_FILESIZE GetSize() override;
  // Nonzero only when all size bytes at offset were read.
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override;

 private:
  FwFile* file_;
};

class CReader_PngImage : public FwBitmap {
 public:
  // Empty, with a codec module set of its own.
  CReader_PngImage();
  ~CReader_PngImage() override;
  CReader_PngImage(const CReader_PngImage&) = delete;
  CReader_PngImage& operator=(const CReader_PngImage&) = delete;

  // Every load answers nonzero on success and then holds the new picture;
  // on failure it keeps the previous one (a decoding that failed after
  // its bitmap was made leaves that bitmap, without a new DIB section).

  // The "PNG" resource id (low 16 bits) of module; null is the framework's
  // current resource module.
  BOOL LoadFromResourceId(UINT id, HMODULE module = nullptr);
  BOOL LoadFromResource(LPCWSTR name, HMODULE module = nullptr);
  // PNG bytes in memory (borrowed for the call).
  BOOL LoadFromBuffer(const KL_BYTE* data, KL_UINT32 size);
  // A PNG file; the file must be readable with sharing allowed.
  BOOL LoadFromFile(LPCWSTR path);
  // Frame 0 of a BMP, GIF, JPEG, PNG or TIFF file through the progressive
  // decoder, over grey 80, 80, 80 where the image leaves pixels out. A
  // picture of more than 2^26 pixels, and a PNG whose image data is too
  // short for the rows it declares, are refused before anything is made.
  BOOL LoadFromOpenFile(FwFile* file);

  // Borrowed: the decoded picture of the last load that made one; null
  // before. Valid until the next load.
  CKL_Bitmap* GetDecodedBitmap() const { return decoded_.get(); }

 private:
  BOOL DecodePng(std::unique_ptr<IKL_PngReader> reader);
  BOOL AttachSection();

  std::unique_ptr<CKL_Bitmap> decoded_;
  CKL_CodecModules* modules_ = nullptr;
};

// Installs the program's picture decoding into the kit: by-id loads try the
// "PNG" resource first, ".png" files decode through the program's codecs.
void Reader_InstallKitImageCodecs();
void Reader_UninstallKitImageCodecs();

#endif  // APP_CHROME_LOOK_CREADER_PNGIMAGE_H_
