/* The file and wrapper writers: the document at the argument's first line
 * saved under the second line's prefix with three password encryptions,
 * incrementally and in full, and as a wrapper payload at offset 1,000 behind
 * a header the plug-in writes itself. The test reads the files with qpdf. */
#include <stdio.h>
#include <string.h>

#include "hfttest.h"

/* A write stream over a C file, written at the offsets the writer gives
 * plus a base. */
typedef struct WriterFile {
  FILE* file;
  uint32_t base;
  uint32_t size;
} WriterFile;

static uint32_t WriterFileSize(void* data) { return ((WriterFile*)data)->size; }

static KL_BOOL WriterFileWrite(void* data, const void* bytes, uint32_t offset, uint32_t size) {
  WriterFile* out = (WriterFile*)data;
  if (fseek(out->file, (long)(out->base + offset), SEEK_SET) != 0) return 0;
  if (fwrite(bytes, 1, size, out->file) != size) return 0;
  if (offset + size > out->size) out->size = offset + size;
  return 1;
}

static void WriterFileRelease(void* data) { (void)data; }

static int SaveEncrypted(HFTTest_Report* r, HFT_PDFDocument doc, const char* path, int cipher,
                         int key_length) {
  HFT_PDFFileWriter writer = E(FileWriter, New)(doc);
  if (!writer) return 0;
  const int set = E(FileWriter, SetPasswordEncryption)(
      writer, -4, (const uint8_t*)"u", 1, (const uint8_t*)"o", 1, cipher, key_length, 1);
  EXPECT(set != 0);
  const int saved = E(FileWriter, SaveToPath)(writer, path, 0);
  EXPECT(saved);
  E(FileWriter, Destroy)(writer);
  return set && saved;
}

int HFTTest_Writer(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  char out[HFTTEST_PATH_CAPACITY], path[1100];
  HFT_PDFDocument doc = HFTTest_BeginOnPair(r, text, capacity, argument, out);
  if (!doc) return HFTTest_End(r, "writer");

  snprintf(path, sizeof path, "%s-rc4.pdf", out);
  SaveEncrypted(r, doc, path, 1, 16);
  snprintf(path, sizeof path, "%s-aes128.pdf", out);
  SaveEncrypted(r, doc, path, 2, 16);
  snprintf(path, sizeof path, "%s-aes256.pdf", out);
  SaveEncrypted(r, doc, path, 2, 32);

  /* Incremental and full saves; the full one reports its offsets. */
  HFT_PDFFileWriter writer = E(FileWriter, New)(doc);
  snprintf(path, sizeof path, "%s-incremental.pdf", out);
  EXPECT(E(FileWriter, SaveToPath)(writer, path, 1));
  snprintf(path, sizeof path, "%s-full.pdf", out);
  E(FileWriter, SetCompressStreams)(writer, 0);
  EXPECT(E(FileWriter, SaveToPath)(writer, path, 0));
  for (int objnum = 1; objnum < 64; ++objnum) {
    const int offset = E(FileWriter, GetObjectOffset)(writer, objnum);
    if (offset)
      HFTTest_Say(r, "object %d offset %d size %d\n", objnum, offset,
                  E(FileWriter, GetObjectSize)(writer, objnum));
  }
  E(FileWriter, Destroy)(writer);

  /* The wrapper: a header of 1,000 bytes, then the payload. */
  snprintf(path, sizeof path, "%s-wrapper.pdf", out);
  FILE* file = fopen(path, "wb");
  EXPECT(file != NULL);
  if (file) {
    char header[1000];
    memset(header, '\n', sizeof header);
    memcpy(header, "%PDF-1.4\n%wrapper\n", 18);
    fwrite(header, 1, sizeof header, file);
    WriterFile target = {file, 1000, 0};
    HFT_FileWriteRecord record = {(int32_t)sizeof record, &target,          WriterFileSize, NULL,
                                  WriterFileWrite,        WriterFileRelease};
    HFT_FileWrite stream = E(FileWrite, New)(&record);
    HFT_PDFWrapperWriter wrapper = E(WrapperWriter, New)(doc, 1000);
    E(WrapperWriter, SetWrapperInfo)(wrapper, NULL, 0, "HFTTest", NULL, NULL);
    EXPECT(E(WrapperWriter, SaveToStream)(wrapper, &stream) == 0);
    E(WrapperWriter, Destroy)(wrapper);
    E(FileWrite, Release)(stream);
    fclose(file);
  }
  E(PDFDocument, Close)(doc);
  return HFTTest_End(r, "writer");
}
