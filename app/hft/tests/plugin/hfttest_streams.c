/* The check "streams": every entry of categories 10, 12 to 16 and 125.
 * ARGUMENT, when given, is a folder for the file 14/4 and 14/5 open. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "hfttest.h"

static void Encodings(HFTTest_Report* r) {
  HFT_ByteString out = E(ByteString, New)();
  HFT_ByteString in = E(ByteString, NewFromText)("A#20B", -1);
  E(PDFEncoding, UnescapeName)("A#20B", &out);
  EXPECT(HFTTest_BytesAre(out, "A B", 3));
  E(PDFEncoding, UnescapeNameString)(in, &out);
  EXPECT(HFTTest_BytesAre(out, "A B", 3));
  E(PDFEncoding, EscapeName)(out, &out);
  EXPECT(HFTTest_BytesAre(out, "A#20B", 5));
  E(ByteString, SetText)(in, "a(b\\");
  E(PDFEncoding, QuoteString)(in, 0, &out);
  EXPECT(HFTTest_BytesAre(out, "(a\\(b\\\\)", 8));
  E(PDFEncoding, QuoteString)(in, 1, &out);
  EXPECT(HFTTest_BytesAre(out, "<6128625C>", 10));

  HFT_WideString wide = E(WideString, New)();
  static const uint8_t utf16[] = {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00};
  HFT_ByteString marked = E(ByteString, NewFromBytes)(utf16, 6);
  E(PDFEncoding, TextStringToWide)(marked, NULL, &wide);
  EXPECT(HFTTest_WideIs(wide, u"\U0001F600"));
  static const uint8_t doc[] = {'a', 0x80, 0xA4};
  E(PDFEncoding, TextBytesToWide)(doc, 3, NULL, &wide);
  EXPECT(HFTTest_WideIs(wide, u"a\u2022\u00a4"));
  E(PDFEncoding, WideToTextString)(u"a\u2022", -1, NULL, &out);
  EXPECT(HFTTest_BytesAre(out, "a\x80", 2));
  E(PDFEncoding, WideToTextString)(u"\u263A", -1, NULL, &out);
  EXPECT(HFTTest_BytesAre(out, "\xFE\xFF\x26\x3A", 4));

  static const char text[] = "hello hello hello hello hello";
  uint8_t* packed = NULL;
  uint32_t packed_size = 0;
  E(PDFEncoding, Deflate)((const uint8_t*)text, sizeof text, &packed, &packed_size);
  EXPECT(packed != NULL && packed_size > 0);
  uint8_t* unpacked = NULL;
  uint32_t unpacked_size = 0;
  EXPECT(E(PDFEncoding, Inflate)(packed, packed_size, &unpacked, &unpacked_size) ==
         (int32_t)packed_size);
  EXPECT(unpacked_size == sizeof text && unpacked && memcmp(unpacked, text, sizeof text) == 0);
  E(PDFEncoding, FreeBuffer)(packed);
  E(PDFEncoding, FreeBuffer)(unpacked);
  static const uint8_t runs[] = {0x02, 'a', 'b', 'c', 0x80};
  uint8_t* decoded = NULL;
  uint32_t decoded_size = 0;
  EXPECT(E(PDFEncoding, DecodeRunLength)(runs, 5, &decoded, &decoded_size) == 5);
  EXPECT(decoded_size == 3 && memcmp(decoded, "abc", 3) == 0);
  E(PDFEncoding, FreeBuffer)(decoded);
  E(PDFEncoding, Reserved)();

  E(ByteString, Release)(out);
  E(ByteString, Release)(in);
  E(ByteString, Release)(marked);
  E(WideString, Release)(wide);
}

static void Buffers(HFTTest_Report* r) {
  HFT_BinaryBuf b = E(BinaryBuf, New)();
  HFT_BinaryBuf other = E(BinaryBuf, New)();
  EXPECT(E(BinaryBuf, GetSize)(b) == 0 && E(BinaryBuf, GetBuffer)(b) == NULL);
  E(BinaryBuf, EstimateSize)(b, 64, 16);
  EXPECT(E(BinaryBuf, AppendBlock)(b, "ab", 2) == 2);
  EXPECT(E(BinaryBuf, AppendFill)(b, 'x', 3) == 5);
  E(BinaryBuf, AppendText)(b, "cd");
  E(BinaryBuf, AppendText)(b, NULL);
  EXPECT(E(BinaryBuf, AppendByte)(b, 0) == 8);
  EXPECT(E(BinaryBuf, InsertBlock)(b, 1, "--", 2) == 10);
  EXPECT(memcmp(E(BinaryBuf, GetBuffer)(b), "a--bxxxcd\0", 10) == 0);
  E(BinaryBuf, Delete)(b, 1, 2);
  E(BinaryBuf, Delete)(b, 5, 100);
  HFT_ByteString bytes = E(ByteString, New)();
  E(BinaryBuf, GetByteString)(b, &bytes);
  EXPECT(HFTTest_BytesAre(bytes, "abxxxcd\0", 8));
  E(BinaryBuf, Clear)(b);
  EXPECT(E(BinaryBuf, GetSize)(b) == 0);
  E(BinaryBuf, CopyData)(other, "zz", 2);
  E(BinaryBuf, TakeOver)(b, other);
  EXPECT(E(BinaryBuf, GetSize)(b) == 2 && E(BinaryBuf, GetSize)(other) == 0);
  /* A detached block belongs to the plug-in, which frees it with 10/11 or
   * hands it to another buffer. */
  uint8_t* block = E(BinaryBuf, GetBuffer)(b);
  E(BinaryBuf, DetachBuffer)(b);
  EXPECT(E(BinaryBuf, GetSize)(b) == 0 && block[0] == 'z');
  E(BinaryBuf, AttachData)(other, block, 2);
  EXPECT(E(BinaryBuf, GetSize)(other) == 2 && E(BinaryBuf, GetBuffer)(other) == block);
  E(BinaryBuf, AppendBlock)(b, "q", 1);
  block = E(BinaryBuf, GetBuffer)(b);
  E(BinaryBuf, DetachBuffer)(b);
  E(PDFEncoding, FreeBuffer)(block);
  E(BinaryBuf, Release)(b);
  E(BinaryBuf, Release)(other);
  E(BinaryBuf, Release)(NULL);
  E(ByteString, Release)(bytes);
}

/* A plug-in's stream: writes and releases are counted. */
typedef struct Sink {
  char data[256];
  uint32_t size;
  int releases;
  uint32_t last_offset;
  int writes;
} Sink;

static KL_BOOL SinkWrite(void* client, const void* data, uint32_t size) {
  Sink* sink = client;
  if (sink->size + size > sizeof sink->data) return 0;
  memcpy(sink->data + sink->size, data, size);
  sink->size += size;
  ++sink->writes;
  return 1;
}
static KL_BOOL SinkWriteAt(void* client, const void* data, uint32_t offset, uint32_t size) {
  Sink* sink = client;
  sink->last_offset = offset;
  return SinkWrite(client, data, size);
}
static void SinkRelease(void* client) { ++((Sink*)client)->releases; }

static const char kSource[] = "0123456789";
static KL_BOOL SourceRead(void* client, void* buffer, uint32_t offset, uint32_t size) {
  (void)client;
  if (offset > 10 || size > 10 - offset) return 0;
  memcpy(buffer, kSource + offset, size);
  return 1;
}
static uint32_t SourceSize(void* client) {
  (void)client;
  return 10;
}
static int32_t NeverPause(void) { return 0; }

static void Records(HFTTest_Report* r, const char* folder) {
  HFT_PauseHandlerRecord pause = {sizeof pause, NeverPause};
  HFT_PauseHandler handler = E(PauseHandler, New)(&pause);
  EXPECT(handler != NULL);
  E(PauseHandler, Release)(handler);
  pause.size = 4; /* size only: no callback */
  handler = E(PauseHandler, New)(&pause);
  E(PauseHandler, Release)(handler);
  E(PauseHandler, Release)(NULL);

  Sink read_sink = {{0}, 0, 0, 0, 0};
  HFT_FileReadRecord source = {sizeof source, &read_sink, SourceRead, SourceSize, SinkRelease};
  HFT_FileRead file = E(FileRead, New)(&source);
  char got[4] = {0};
  EXPECT(E(FileRead, GetSize)(file) == 10);
  EXPECT(E(FileRead, ReadBlock)(file, got, 3, 4) && memcmp(got, "3456", 4) == 0);
  EXPECT(!E(FileRead, ReadBlock)(file, got, 8, 4));
  E(FileRead, Release)(file);
  EXPECT(read_sink.releases == 1);

  char path[512];
  snprintf(path, sizeof path, "%s/hfttest_read.bin", folder && *folder ? folder : "/tmp");
  FILE* f = fopen(path, "wb");
  if (f) {
    fwrite("file!", 1, 5, f);
    fclose(f);
  }
  file = E(FileRead, OpenFile)(path);
  EXPECT(file != NULL && E(FileRead, GetSize)(file) == 5);
  if (file) E(FileRead, Release)(file);
  char16_t wide_path[512];
  size_t i = 0;
  for (; path[i] && i + 1 < sizeof wide_path / sizeof wide_path[0]; ++i)
    wide_path[i] = (unsigned char)path[i];
  wide_path[i] = 0;
  file = E(FileRead, OpenFileW)(wide_path);
  EXPECT(file != NULL && E(FileRead, ReadBlock)(file, got, 0, 4) && memcmp(got, "file", 4) == 0);
  if (file) E(FileRead, Release)(file);
  remove(path);
  EXPECT(E(FileRead, OpenFile)(path) == NULL);

  Sink stream_sink = {{0}, 0, 0, 0, 0};
  HFT_StreamWriteRecord writer = {sizeof writer, &stream_sink, SinkWrite, SinkRelease};
  HFT_StreamWrite stream = E(StreamWrite, New)(&writer);
  EXPECT(E(StreamWrite, WriteBlock)(stream, "abc", 3) &&
         E(StreamWrite, WriteBlock)(stream, "d", 1));
  E(StreamWrite, Release)(stream);
  EXPECT(stream_sink.size == 4 && memcmp(stream_sink.data, "abcd", 4) == 0 &&
         stream_sink.releases == 1);

  /* 125/0 with only WriteBlock: the appending writes land at offset 0 and
   * the release calls nothing. */
  Sink file_sink = {{0}, 0, 0, 99, 0};
  HFT_FileWriteRecord only_write = {
      offsetof(HFT_FileWriteRecord, Release), &file_sink, NULL, NULL, SinkWriteAt, SinkRelease};
  HFT_FileWrite out = E(FileWrite, New)(&only_write);
  HFT_XMLElement element = E(XMLElement, NewQualified)("a");
  E(XMLElement, OutputStreamToFile)(element, out);
  E(FileWrite, Release)(out);
  EXPECT(file_sink.writes > 0 && file_sink.last_offset == 0 && file_sink.releases == 0);
  EXPECT(file_sink.size >= 4 && memcmp(file_sink.data, "<a/>", 4) == 0);
  E(XMLElement, Release)(element);
}

/* 16/0's callbacks: the latest pair serves every map. */
static void FirstToWide(HFT_CharMap map, HFT_ByteString bytes, HFT_WideString* out) {
  (void)map;
  (void)bytes;
  E(WideString, SetText)(*out, u"first");
}
static void SecondToWide(HFT_CharMap map, HFT_ByteString bytes, HFT_WideString* out) {
  (void)map;
  E(WideString, FromLocalString)(bytes, out);
  E(WideString, AppendText)(*out, u"+2");
}
static void SecondToBytes(HFT_CharMap map, HFT_WideString text, HFT_ByteString* out) {
  (void)map;
  E(ByteString, FromWideString)(text, out);
  E(ByteString, AppendText)(*out, "-2");
}

static void CharMaps(HFTTest_Report* r) {
  HFT_CharMap first = E(CharMap, New)(FirstToWide, NULL);
  HFT_WideString wide = E(WideString, New)();
  HFT_ByteString bytes = E(ByteString, NewFromText)("xy", -1);
  E(PDFEncoding, TextStringToWide)(bytes, first, &wide);
  EXPECT(HFTTest_WideIs(wide, u"first"));
  E(PDFEncoding, WideToTextString)(u"q", -1, first, &bytes);
  EXPECT(E(ByteString, IsEmpty)(bytes));
  HFT_CharMap second = E(CharMap, New)(SecondToWide, SecondToBytes);
  E(ByteString, SetText)(bytes, "xy");
  E(PDFEncoding, TextStringToWide)(bytes, first, &wide);
  EXPECT(HFTTest_WideIs(wide, u"xy+2"));
  E(PDFEncoding, WideToTextString)(u"q", -1, first, &bytes);
  EXPECT(HFTTest_BytesAre(bytes, "q-2", 3));
  HFT_CharMap system = E(CharMap, GetDefault)();
  EXPECT(system != NULL && system == E(CharMap, GetDefault)());
  E(ByteString, SetText)(bytes, "\xC3\xA9");
  E(PDFEncoding, TextStringToWide)(bytes, system, &wide);
  EXPECT(HFTTest_WideIs(wide, u"\u00e9"));
  E(CharMap, Release)(first);
  E(CharMap, Release)(second);
  E(WideString, Release)(wide);
  E(ByteString, Release)(bytes);
}

int HFTTest_Streams(const char* argument, char* report, int capacity) {
  HFTTest_Report state;
  HFTTest_Report* r = &state;
  HFTTest_Begin(r, report, capacity);
  Encodings(r);
  Buffers(r);
  Records(r, argument);
  CharMaps(r);
  return HFTTest_End(r, "streams");
}
