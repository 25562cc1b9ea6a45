// A picture of the program's resource package whose PNG rows are decoded
// when its pixels are first read: the bars and menus are given far more
// pictures at start than they ever show, most of them waiting on hidden bars
// and in menus nobody opens.
#ifndef APP_CORE_IMAGES_READER_PNGPICTURE_H_
#define APP_CORE_IMAGES_READER_PNGPICTURE_H_

#include <memory>
#include <vector>

#include "base/kl_types.h"
#include "pdf/graphics/ckl_dibsource.h"

class IReader_ImagePackage;

// Size, format and pitch are the decoded bitmap's from the start, read from
// the PNG header; the first call that reads pixels (GetBuffer, GetScanline,
// DownSampleScanline, and everything built on them), from whichever thread,
// decodes the rows once. Copies made by Reader_KeepPicture share that one
// decode. Rows that turn out damaged leave the picture fully transparent
// (zero bytes) and are reported in the program's log.
class CReader_PngPicture final : public CKL_DIBSource {
 public:
  // The entry's bytes must stay unchanged as long as the program runs (a
  // package with lasting entries). Null when the header alone already makes
  // Reader_LoadPngMemory refuse the bytes.
  static std::unique_ptr<CReader_PngPicture> FromLastingBytes(const KL_BYTE* data, KL_UINT32 size,
                                                              KL_UINT32 id);
  ~CReader_PngPicture() override;

  KL_BYTE* GetBuffer() const override;
  const KL_BYTE* GetScanline(KL_INT32 line) const override;
  void DownSampleScanline(KL_INT32 line, KL_BYTE* dest_scan, KL_INT32 dest_bpp, KL_INT32 dest_width,
                          bool flip, KL_INT32 clip_left, KL_INT32 clip_width) const override;

  // Another picture over the same bytes and decode, which outlives this one.
  std::unique_ptr<CReader_PngPicture> Share() const;
  // Whether the rows are decoded yet (for tests and measurements).
  bool IsDecoded() const;
  // Sets the process's picture thread to decode the rows of the pictures
  // among `pictures` that are package pictures not decoded yet, each once
  // (Reader_DecodeLastingPngsAhead): their first read then takes the rows
  // made there, or decodes them itself when that thread has not made them.
  // Other pictures, and null, are left alone.
  static void DecodeAhead(const std::vector<const CKL_DIBSource*>& pictures);

 private:
  struct Rows;
  explicit CReader_PngPicture(std::shared_ptr<Rows> rows);
  // The decoded rows, made on the first call.
  const CKL_DIBSource& Pixels() const;

  std::shared_ptr<Rows> rows_;
};

// The package's PNG entry `id` as a picture decoded when first read, when
// the package's entries last (HasLastingEntries); for other packages the
// bitmap Reader_LoadPngPackage decodes now. Null when the entry is missing
// or its header (for other packages: its rows too) cannot be decoded.
std::unique_ptr<CKL_DIBSource> Reader_LoadPngPackageWhenUsed(IReader_ImagePackage* package,
                                                             KL_UINT32 id);

// A picture that stays as it is for as long as the caller holds it, for a
// list that draws it later: a CReader_PngPicture is shared without decoding
// it, any other picture is copied. Null for null or a copy that fails.
std::shared_ptr<const CKL_DIBSource> Reader_KeepPicture(const CKL_DIBSource* picture);

#endif  // APP_CORE_IMAGES_READER_PNGPICTURE_H_
