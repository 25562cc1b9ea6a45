// PDF streams: memory and file bodies, the body-changing operations and the
// stream accessor's raw paths.
#include "pdf/document/cpdf_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_streamaccessor.h"

namespace cpdf_stream_test {

namespace {

template <typename T>
CPDF_ObjectPtr<T> Own(T* object) {
  return CPDF_ObjectPtr<T>(object);
}

KL_BYTE* OwnedBytes(const std::string& text) {
  auto* buffer = static_cast<KL_BYTE*>(KL_Alloc(text.size() ? text.size() : 1));
  memcpy(buffer, text.data(), text.size());
  return buffer;
}

std::string Bytes(const KL_BYTE* data, KL_UINT32 size) {
  return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

std::string Loaded(const CPDF_StreamAccessor& accessor) {
  return Bytes(accessor.GetData(), accessor.GetSize());
}

CPDF_Stream* MemoryStream(const std::string& text, CPDF_Dictionary* dict = nullptr) {
  return CPDF_Stream::Create(OwnedBytes(text), static_cast<KL_UINT32>(text.size()),
                             dict ? dict : CPDF_Dictionary::Create());
}

CPDF_Dictionary* FlateDict() {
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  dict->PutName("Filter", "FlateDecode");
  CPDF_Dictionary* params = CPDF_Dictionary::Create();
  params->PutInteger("Predictor", 12);
  dict->Put("DecodeParms", params);
  return dict;
}

// A file of bytes in memory, with the stream body somewhere inside it.
class FileBody {
 public:
  explicit FileBody(const std::string& text)
      : text_(text),
        reader_(
            KL_CreateMemoryStream(reinterpret_cast<KL_BYTE*>(text_.data()), text_.size(), false)) {}
  ~FileBody() { reader_->Release(); }
  IKL_FileRead* reader() { return reader_; }

 private:
  std::string text_;
  IKL_MemoryStream* reader_;
};

// A reader whose reads fail.
class FailingReader : public IKL_FileRead {
 public:
  void Release() override {}
  KL_FILESIZE GetSize() override { return 100; }
  KL_BOOL ReadBlock(void*, KL_FILESIZE, size_t) override { return 0; }
};

TEST(PdfStreamTest, MemoryStreamKeepsItsDictionaryAsGiven) {
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  dict->PutInteger("Length", 99);
  auto stream = Own(MemoryStream("hello", dict));
  EXPECT_EQ(stream->GetDict(), dict);
  EXPECT_EQ(dict->GetParent(), stream.get());
  EXPECT_EQ(dict->GetInteger("Length"), 99);
  EXPECT_TRUE(stream->IsMemoryBased());
  EXPECT_EQ(stream->GetGeneration(), CPDF_Stream::kMemoryGeneration);
  EXPECT_EQ(stream->GetRawSize(), 5u);
  EXPECT_EQ(stream->GetCipher(), nullptr);
  EXPECT_FALSE(stream->IsModified());
  // Edits of the dictionary mark the stream, the object that gets saved.
  dict->SetModified(false);
  dict->PutInteger("Length", 5);
  EXPECT_TRUE(stream->IsModified());
  EXPECT_FALSE(dict->IsModified());
}

TEST(PdfStreamTest, AccessorUsesAPlainMemoryBodyInPlace) {
  auto stream = Own(MemoryStream("hello"));
  for (bool raw : {false, true}) {
    CPDF_StreamAccessor accessor;
    ASSERT_TRUE(accessor.Load(stream.get(), raw));
    EXPECT_EQ(accessor.GetData(), stream->GetRawData());
    EXPECT_FALSE(accessor.IsOwned());
    EXPECT_EQ(Loaded(accessor), "hello");
    EXPECT_EQ(accessor.GetStream(), stream.get());
    KL_BYTE* taken = accessor.TakeData();
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, stream->GetRawData());
    EXPECT_EQ(Bytes(taken, 5), "hello");
    KL_Free(taken);
  }
}

TEST(PdfStreamTest, AccessorHandsOverItsOwnData) {
  FileBody file("xxhelloyy");
  auto stream = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  stream->InitOverFile(file.reader(), nullptr, 2, 5, CPDF_Dictionary::Create(), 0);
  CPDF_StreamAccessor accessor;
  ASSERT_TRUE(accessor.Load(stream.get(), true));
  EXPECT_TRUE(accessor.IsOwned());
  const KL_BYTE* data = accessor.GetData();
  KL_BYTE* taken = accessor.TakeData();
  EXPECT_EQ(taken, data);
  EXPECT_EQ(Bytes(taken, 5), "hello");
  EXPECT_EQ(accessor.GetData(), nullptr);
  EXPECT_EQ(accessor.GetSize(), 0u);
  KL_Free(taken);
}

// When the filter chain fails (these bytes are no zlib data), the accessor
// gives the bytes as they are stored.
TEST(PdfStreamTest, AccessorKeepsUndecodedBytesWhenTheChainFails) {
  auto memory = Own(MemoryStream("packed", FlateDict()));
  CPDF_StreamAccessor accessor;
  ASSERT_TRUE(accessor.Load(memory.get()));
  EXPECT_EQ(Loaded(accessor), "packed");
  EXPECT_FALSE(accessor.IsOwned());
  EXPECT_TRUE(accessor.GetImageDecoder().IsEmpty());
  EXPECT_EQ(accessor.GetImageParams(), nullptr);

  FileBody file("packed");
  auto filed = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  filed->InitOverFile(file.reader(), nullptr, 0, 6, FlateDict(), 0);
  ASSERT_TRUE(accessor.Load(filed.get()));
  EXPECT_EQ(Loaded(accessor), "packed");
  EXPECT_TRUE(accessor.IsOwned());
}

TEST(PdfStreamTest, AccessorLoadsNothingFromEmptyOrUnreadableBodies) {
  FileBody file("abc");
  auto empty = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  empty->InitOverFile(file.reader(), nullptr, 0, 0, CPDF_Dictionary::Create(), 0);
  CPDF_StreamAccessor accessor;
  EXPECT_TRUE(accessor.Load(empty.get()));
  EXPECT_EQ(accessor.GetData(), nullptr);
  EXPECT_EQ(accessor.GetSize(), 0u);
  EXPECT_EQ(accessor.TakeData(), nullptr);

  FailingReader failing;
  auto unreadable = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  unreadable->InitOverFile(&failing, nullptr, 0, 10, CPDF_Dictionary::Create(), 0);
  EXPECT_FALSE(accessor.Load(unreadable.get()));
  EXPECT_EQ(accessor.GetData(), nullptr);

  // A body that runs past the end of the file is unreadable too.
  auto too_long = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  too_long->InitOverFile(file.reader(), nullptr, 1, 5, CPDF_Dictionary::Create(), 0);
  EXPECT_FALSE(accessor.Load(too_long.get()));

  EXPECT_FALSE(accessor.Load(nullptr));
}

TEST(PdfStreamTest, InitOverFileWritesOnlyAMissingLength) {
  FileBody file("0123456789");
  auto without = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  without->InitOverFile(file.reader(), nullptr, 3, 4, CPDF_Dictionary::Create(), 2);
  EXPECT_EQ(without->GetDict()->GetInteger("Length"), 4);
  EXPECT_EQ(without->GetDict()->GetParent(), without.get());
  EXPECT_FALSE(without->IsModified());
  EXPECT_FALSE(without->IsMemoryBased());
  EXPECT_EQ(without->GetGeneration(), 2);
  EXPECT_EQ(without->GetFileOffset(), 3u);

  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  dict->PutInteger("Length", 7);
  auto with = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  with->InitOverFile(file.reader(), nullptr, 0, 4, dict, 0);
  EXPECT_EQ(dict->GetInteger("Length"), 7);
  EXPECT_EQ(with->GetRawSize(), 4u);
}

TEST(PdfStreamTest, ReadRawBytesStaysInsideTheBody) {
  FileBody file("xxhelloyy");
  auto filed = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  filed->InitOverFile(file.reader(), nullptr, 2, 5, CPDF_Dictionary::Create(), 0);
  auto memory = Own(MemoryStream("hello"));
  for (CPDF_Stream* stream : {filed.get(), memory.get()}) {
    KL_BYTE buffer[8] = {};
    EXPECT_TRUE(stream->ReadRawBytes(1, buffer, 3));
    EXPECT_EQ(Bytes(buffer, 3), "ell");
    EXPECT_TRUE(stream->ReadRawBytes(0, buffer, 5));
    EXPECT_FALSE(stream->ReadRawBytes(3, buffer, 3));
    EXPECT_FALSE(stream->ReadRawBytes(0xFFFFFFFF, buffer, 2));
    EXPECT_TRUE(stream->ReadRawBytes(5, buffer, 0));
  }
}

TEST(PdfStreamTest, ReplaceDataMakesAPlainMemoryBody) {
  FileBody file("compressed");
  // The stream only keeps the cipher's address, and drops it here before any
  // read could use it.
  int cipher_storage = 0;
  auto* cipher = reinterpret_cast<CPDF_ObjectCipher*>(&cipher_storage);
  for (bool still_encoded : {false, true}) {
    auto stream = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
    stream->InitOverFile(file.reader(), cipher, 0, 10, FlateDict(), 3);
    ASSERT_TRUE(stream->ReplaceData(reinterpret_cast<KL_BYTE*>(const_cast<char*>("new")), 3,
                                    still_encoded, false));
    EXPECT_TRUE(stream->IsMemoryBased());
    EXPECT_EQ(stream->GetGeneration(), CPDF_Stream::kMemoryGeneration);
    EXPECT_EQ(stream->GetCipher(), nullptr);
    EXPECT_EQ(stream->GetRawSize(), 3u);
    EXPECT_EQ(stream->GetDict()->GetInteger("Length"), 3);
    EXPECT_EQ(stream->GetDict()->HasKey("Filter"), still_encoded);
    EXPECT_EQ(stream->GetDict()->HasKey("DecodeParms"), still_encoded);
    EXPECT_TRUE(stream->IsModified());
    EXPECT_EQ(Bytes(stream->GetRawData(), 3), "new");
  }
}

TEST(PdfStreamTest, ReplaceDataAdoptsOrCopies) {
  auto stream = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  KL_BYTE* adopted = OwnedBytes("adopted");
  ASSERT_TRUE(stream->ReplaceData(adopted, 7, false, true));
  EXPECT_EQ(stream->GetRawData(), adopted);
  ASSERT_NE(stream->GetDict(), nullptr);  // a stream without one gets one
  EXPECT_EQ(stream->GetDict()->GetParent(), stream.get());

  std::string source = "copied";
  ASSERT_TRUE(stream->ReplaceData(reinterpret_cast<KL_BYTE*>(source.data()), 6, false, false));
  EXPECT_NE(stream->GetRawData(), reinterpret_cast<KL_BYTE*>(source.data()));
  source[0] = 'X';
  EXPECT_EQ(Bytes(stream->GetRawData(), 6), "copied");

  ASSERT_TRUE(stream->ReplaceData(nullptr, 4, false, false));
  EXPECT_EQ(Bytes(stream->GetRawData(), 4), std::string(4, '\0'));
}

TEST(PdfStreamTest, ResetOperations) {
  auto stream = Own(MemoryStream("hello", FlateDict()));
  CPDF_Dictionary* old_dict = stream->GetDict();

  stream->ResetDict(nullptr);  // keeps the dictionary, drops the body
  EXPECT_EQ(stream->GetDict(), old_dict);
  EXPECT_EQ(stream->GetRawData(), nullptr);
  EXPECT_EQ(stream->GetRawSize(), 5u);
  EXPECT_TRUE(stream->IsModified());
  CPDF_StreamAccessor accessor;
  EXPECT_TRUE(accessor.Load(stream.get(), true));
  EXPECT_EQ(accessor.GetData(), nullptr);
  EXPECT_EQ(accessor.GetSize(), 0u);

  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  ASSERT_TRUE(stream->ResetWithData(reinterpret_cast<const KL_BYTE*>("abcd"), 4, dict));
  EXPECT_EQ(stream->GetDict(), dict);
  EXPECT_EQ(dict->GetParent(), stream.get());
  EXPECT_EQ(dict->GetInteger("Length"), 4);
  EXPECT_EQ(Bytes(stream->GetRawData(), 4), "abcd");
  EXPECT_EQ(stream->GetGeneration(), CPDF_Stream::kMemoryGeneration);

  FileBody file("file body");
  stream->ResetWithFileReader(file.reader(), nullptr);
  EXPECT_FALSE(stream->IsMemoryBased());
  EXPECT_EQ(stream->GetRawSize(), 9u);
  EXPECT_EQ(dict->GetInteger("Length"), 9);
  ASSERT_TRUE(accessor.Load(stream.get(), true));
  EXPECT_EQ(Loaded(accessor), "file body");

  FileBody reopened("..file body");
  CPDF_Dictionary* new_dict = CPDF_Dictionary::Create();
  stream->RebindFileData(reopened.reader(), nullptr, 2, new_dict);
  EXPECT_EQ(stream->GetDict(), new_dict);
  EXPECT_EQ(stream->GetRawSize(), 9u);
  EXPECT_EQ(stream->GetGeneration(), 0);
  ASSERT_TRUE(accessor.Load(stream.get(), true));
  EXPECT_EQ(Loaded(accessor), "file body");
}

TEST(PdfStreamTest, EqualsComparesDictionariesAndBodies) {
  FileBody file("..body..");
  auto MakeDict = [] {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutName("Type", "XObject");
    return dict;
  };
  auto memory = Own(MemoryStream("body", MakeDict()));
  auto filed = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  filed->InitOverFile(file.reader(), nullptr, 2, 4, MakeDict(), 0);
  memory->GetDict()->PutInteger("Length", 4);
  auto other_body = Own(MemoryStream("BODY", MakeDict()));
  other_body->GetDict()->PutInteger("Length", 4);
  auto other_dict = Own(MemoryStream("body", CPDF_Dictionary::Create()));
  auto empty_a = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  auto empty_b = Own(CPDF_Stream::Create(nullptr, 0, nullptr));

  EXPECT_TRUE(memory->Equals(filed.get()));
  EXPECT_TRUE(filed->Equals(memory.get()));
  EXPECT_FALSE(memory->Equals(other_body.get()));
  EXPECT_FALSE(memory->Equals(other_dict.get()));
  EXPECT_TRUE(empty_a->Equals(empty_b.get()));
  EXPECT_FALSE(memory->Equals(static_cast<const CPDF_Stream*>(nullptr)));
  // Through the common operation too.
  EXPECT_TRUE(static_cast<CPDF_Object*>(memory.get())->Equals(filed.get()));
}

TEST(PdfStreamTest, CloneCopiesTheRawBodyIntoMemory) {
  FileBody file("..body..");
  auto filed = Own(CPDF_Stream::Create(nullptr, 0, nullptr));
  filed->InitOverFile(file.reader(), nullptr, 2, 4, FlateDict(), 5);
  filed->SetObjNum(9);
  auto copy = Own(filed->Clone());
  ASSERT_NE(copy, nullptr);
  CPDF_Stream* stream = copy->AsStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->IsMemoryBased());
  EXPECT_EQ(Bytes(stream->GetRawData(), stream->GetRawSize()), "body");
  EXPECT_EQ(stream->GetDict()->GetParent(), stream);
  EXPECT_TRUE(stream->GetDict()->HasKey("Filter"));  // still encoded
  EXPECT_TRUE(stream->Equals(filed.get()));
  EXPECT_EQ(stream->GetObjNum(), 0u);
  EXPECT_FALSE(stream->IsModified());

  auto memory = Own(MemoryStream("mem"));
  auto memory_copy = Own(memory->Clone());
  EXPECT_NE(memory_copy->AsStream()->GetRawData(), memory->GetRawData());
  EXPECT_TRUE(memory_copy->Equals(memory.get()));
  filed->SetObjNum(0);
}

TEST(PdfStreamTest, WideTextOfStreams) {
  auto stream = Own(MemoryStream("\xFE\xFF\x4E\x2D"));
  CKL_WideString text = stream->GetWideText();
  EXPECT_TRUE(text == u"\u4E2D");

  CPDF_Dictionary* dict = FlateDict();
  auto packed = Own(MemoryStream("x", dict));
  packed->SetModified(false);
  packed->SetWideText(u"caf\u00E9");
  EXPECT_TRUE(packed->IsModified());
  EXPECT_FALSE(dict->HasKey("Filter"));
  EXPECT_EQ(Bytes(packed->GetRawData(), packed->GetRawSize()), "caf\xE9");
  EXPECT_EQ(dict->GetInteger("Length"), 4);
}

}  // namespace

}  // namespace cpdf_stream_test
