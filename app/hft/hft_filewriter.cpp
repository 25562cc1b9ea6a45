// Categories 118 and 144: a document saved through the core's file writer,
// with its compression and encryption settings, into a path or a plug-in's
// write stream, and written as the payload of a wrapper document.
//
// A file writer handle holds, beside the writer, the object cipher adapter
// that 118/5 made (released with the writer, since the writer only borrows
// its cipher) and whether the last 118/5 could not make one: the writer's
// encryption then stays what it was and every save fails until the
// encryption is set again, so no file is written whose Encrypt dictionary
// promises a cipher that was never applied.
#include "app/hft/hft_table_filewriter.h"

#include "app/hft/hft_cipheradapters.h"
#include "app/hft/internal/hft_objects.h"
#include "app/hft/internal/hft_pdf.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_wrapperwriter.h"

namespace hft_filewriter {

// Frees the adapter with the holder, after the writer that borrowed it.
struct AdapterSlot {
  CReader_PluginObjectCipher* adapter = nullptr;
  ~AdapterSlot() { hft_objects::Delete(adapter); }
  void Replace(CReader_PluginObjectCipher* next) {
    hft_objects::Delete(adapter);
    adapter = next;
  }
};

struct FileWriterHolder {
  explicit FileWriterHolder(CPDF_Document* document) : writer(document) {}
  // Declared before the writer: destroyed after it.
  AdapterSlot cipher;
  CPDF_FileWriter writer;
  bool encryption_failed = false;
};

FileWriterHolder* Holder(HFT_PDFFileWriter writer) {
  return hft_objects::Host<FileWriterHolder>(writer);
}
CPDF_WrapperWriter* Wrapper(HFT_PDFWrapperWriter writer) {
  return hft_objects::Host<CPDF_WrapperWriter>(writer);
}

// A password; a negative length reads up to its terminating zero (read as
// empty, it would encrypt the file for anyone to open).
CKL_ByteStringView BytesIn(const uint8_t* data, int32_t length) {
  if (!data || length == 0) return CKL_ByteStringView();
  return CKL_ByteStringView(reinterpret_cast<const char*>(data), length);
}

IKL_FileWrite* StreamIn(HFT_FileWrite* file) {
  return file ? hft_objects::Host<IKL_FileWrite>(*file) : nullptr;
}

}  // namespace hft_filewriter

namespace hfw = hft_filewriter;

HFT_PDFFileWriter HFT_FileWriter_New(HFT_PDFDocument document) {
  if (!document) return nullptr;
  return hft_objects::ToHandle<HFT_PDFFileWriter>(
      hft_objects::New<hfw::FileWriterHolder>(hft_pdf::Doc(document)));
}

void HFT_FileWriter_Destroy(HFT_PDFFileWriter writer) { hft_objects::Delete(hfw::Holder(writer)); }

void HFT_FileWriter_SetCompressStreams(HFT_PDFFileWriter writer, KL_BOOL compress) {
  if (writer) hfw::Holder(writer)->writer.SetCompress(compress != 0);
}

int32_t HFT_FileWriter_SetPasswordEncryption(HFT_PDFFileWriter writer, int32_t permissions,
                                             const uint8_t* userPassword, int32_t userLength,
                                             const uint8_t* ownerPassword, int32_t ownerLength,
                                             int32_t cipher, int32_t keyLength,
                                             KL_BOOL encryptMetadata) {
  if (!writer) return 0;
  hfw::FileWriterHolder* holder = hfw::Holder(writer);
  const bool done = holder->writer.SetPasswordEncryption(
      permissions, hfw::BytesIn(userPassword, userLength), hfw::BytesIn(ownerPassword, ownerLength),
      cipher, keyLength, encryptMetadata != 0);
  if (!done) return 0;
  holder->encryption_failed = false;
  holder->cipher.Replace(nullptr);
  return 1;
}

void HFT_FileWriter_RecomputeAES256Entries(HFT_PDFFileWriter writer, KL_BOOL changePermissions,
                                           int32_t permissions, KL_BOOL encryptMetadata,
                                           KL_BOOL changeUser, const uint8_t* userPassword,
                                           int32_t userLength, KL_BOOL changeOwner,
                                           const uint8_t* ownerPassword, int32_t ownerLength) {
  if (!writer) return;
  hfw::Holder(writer)->writer.RecomputeAES256Entries(
      changePermissions != 0, permissions, encryptMetadata != 0, changeUser != 0,
      hfw::BytesIn(userPassword, userLength), changeOwner != 0,
      hfw::BytesIn(ownerPassword, ownerLength));
}

void HFT_FileWriter_UseEncryption(HFT_PDFFileWriter writer, HFT_PDFDictionary encryptDict,
                                  const HFT_ObjectCipherRecord* cipher, KL_BOOL encryptMetadata) {
  if (!writer) return;
  hfw::FileWriterHolder* holder = hfw::Holder(writer);
  if (!encryptDict || !cipher) {
    holder->writer.UseEncryption(nullptr, nullptr, false);
    holder->cipher.Replace(nullptr);
    holder->encryption_failed = false;
    return;
  }
  auto* adapter = hft_objects::New<CReader_PluginObjectCipher>(cipher, nullptr);
  if (!adapter) {
    holder->encryption_failed = true;
    return;
  }
  holder->writer.UseEncryption(hft_pdf::Dict(encryptDict), adapter, encryptMetadata != 0);
  holder->cipher.Replace(adapter);
  holder->encryption_failed = false;
}

int32_t HFT_FileWriter_RemoveEncryption(HFT_PDFFileWriter writer) {
  if (!writer) return 0;
  hfw::FileWriterHolder* holder = hfw::Holder(writer);
  holder->writer.DropEncryption();
  holder->cipher.Replace(nullptr);
  holder->encryption_failed = false;
  return 0;
}

KL_BOOL HFT_FileWriter_SaveToWidePath(HFT_PDFFileWriter writer, const char16_t* path,
                                      uint32_t flags) {
  if (!writer || !path || hfw::Holder(writer)->encryption_failed) return 0;
  return hfw::Holder(writer)->writer.BeginFile(CKL_WideStringView(path), flags) ? 1 : 0;
}

KL_BOOL HFT_FileWriter_SaveToPath(HFT_PDFFileWriter writer, const char* path, uint32_t flags) {
  if (!writer || !path || hfw::Holder(writer)->encryption_failed) return 0;
  return hfw::Holder(writer)->writer.BeginFileA(hft_pdf::Key(path), flags) ? 1 : 0;
}

KL_BOOL HFT_FileWriter_SaveToStream(HFT_PDFFileWriter writer, HFT_FileWrite* file, uint32_t flags) {
  IKL_FileWrite* output = hfw::StreamIn(file);
  if (!writer || !output || hfw::Holder(writer)->encryption_failed) return 0;
  return hfw::Holder(writer)->writer.Begin(output, flags) ? 1 : 0;
}

int32_t HFT_FileWriter_GetObjectOffset(HFT_PDFFileWriter writer, int32_t objnum) {
  if (!writer || objnum < 0) return 0;
  return static_cast<int32_t>(
      hfw::Holder(writer)->writer.GetObjectOffset(static_cast<KL_UINT32>(objnum)));
}

int32_t HFT_FileWriter_GetObjectSize(HFT_PDFFileWriter writer, int32_t objnum) {
  if (!writer || objnum < 0) return 0;
  return static_cast<int32_t>(
      hfw::Holder(writer)->writer.GetObjectSize(static_cast<KL_UINT32>(objnum)));
}

HFT_PDFWrapperWriter HFT_WrapperWriter_New(HFT_PDFDocument document, int32_t wrapperOffset) {
  // A payload cannot start before the wrapper's first byte.
  if (!document || wrapperOffset < 0) return nullptr;
  return hft_objects::ToHandle<HFT_PDFWrapperWriter>(hft_objects::New<CPDF_WrapperWriter>(
      hft_pdf::Doc(document), static_cast<KL_FILESIZE>(wrapperOffset)));
}

void HFT_WrapperWriter_Destroy(HFT_PDFWrapperWriter writer) {
  hft_objects::Delete(hfw::Wrapper(writer));
}

void HFT_WrapperWriter_SetWrapperInfo(HFT_PDFWrapperWriter writer, const char* type,
                                      int32_t version, const char* application, const char* uri,
                                      const char* description) {
  if (!writer) return;
  hfw::Wrapper(writer)->SetWrapperInfo(hft_pdf::Key(type), version, hft_pdf::Key(application),
                                       hft_pdf::Key(uri), hft_pdf::Key(description));
}

int32_t HFT_WrapperWriter_SaveToStream(HFT_PDFWrapperWriter writer, HFT_FileWrite* file) {
  IKL_FileWrite* output = hfw::StreamIn(file);
  if (!writer || !output) return 0;
  return hfw::Wrapper(writer)->Write(output);
}
