#include "pdf/devices/ckl_gdiplusmemstream.h"

#include <gtest/gtest.h>

#include "platform/system/win_constants.h"

namespace {

struct Releaser {
  void operator()(CKL_GdiplusMemStream* stream) const { stream->Release(); }
};
using StreamPtr = std::unique_ptr<CKL_GdiplusMemStream, Releaser>;

LARGE_INTEGER Offset(LONGLONG value) {
  LARGE_INTEGER offset;
  offset.QuadPart = value;
  return offset;
}

TEST(GdiplusMemStreamTest, WriteAppendsAndReadEndsWithEndOfMedia) {
  StreamPtr stream(new CKL_GdiplusMemStream);
  const HRESULT end_of_media = HRESULT_FROM_WIN32(ERROR_END_OF_MEDIA);
  char byte;
  ULONG count = 99;
  // Empty: even a read of 0 bytes answers the end.
  EXPECT_EQ(stream->Read(&byte, 0, &count), end_of_media);
  EXPECT_EQ(count, 0u);
  ULONG written = 0;
  EXPECT_EQ(stream->Write("abcdef", 6, &written), S_OK);
  EXPECT_EQ(written, 6u);
  EXPECT_EQ(stream->Write("gh", 2, nullptr), S_OK);
  // Writes leave the position at the start.
  char buffer[16] = {};
  EXPECT_EQ(stream->Read(buffer, 5, &count), S_OK);
  EXPECT_EQ(count, 5u);
  EXPECT_STREQ(buffer, "abcde");
  EXPECT_EQ(stream->Read(buffer, 10, &count), S_OK);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(std::string(buffer, 3), "fgh");
  EXPECT_EQ(stream->Read(buffer, 0, &count), end_of_media);
  EXPECT_EQ(stream->Read(buffer, 4, &count), end_of_media);
  EXPECT_EQ(count, 0u);
}

TEST(GdiplusMemStreamTest, SeekOrigins) {
  StreamPtr stream(new CKL_GdiplusMemStream);
  ASSERT_EQ(stream->Write("0123456789", 10, nullptr), S_OK);
  struct Case {
    LONGLONG offset;
    DWORD origin;
    HRESULT want;
    ULONGLONG position;
  };
  const Case cases[] = {
      {4, CKL_GdiplusMemStream::kSeekSet, S_OK, 4},
      {2, CKL_GdiplusMemStream::kSeekCur, S_OK, 6},
      {-3, CKL_GdiplusMemStream::kSeekEnd, S_OK, 7},
      {0, CKL_GdiplusMemStream::kSeekEnd, S_OK, 10},
      {11, CKL_GdiplusMemStream::kSeekSet, KL_STG_E_SEEKERROR, 10},
      {-1, CKL_GdiplusMemStream::kSeekSet, KL_STG_E_SEEKERROR, 10},
      {0, 3, KL_STG_E_INVALIDFUNCTION, 10},
      // Only the low 32 bits of the offset count.
      {(1LL << 32) + 2, CKL_GdiplusMemStream::kSeekSet, S_OK, 2},
  };
  for (const Case& c : cases) {
    ULARGE_INTEGER position;
    position.QuadPart = 12345;
    EXPECT_EQ(stream->Seek(Offset(c.offset), c.origin, &position), c.want) << c.offset;
    ULARGE_INTEGER now;
    stream->Seek(Offset(0), CKL_GdiplusMemStream::kSeekCur, &now);
    EXPECT_EQ(now.QuadPart, c.position) << c.offset;
  }
}

TEST(GdiplusMemStreamTest, InterfacesStatAndUnimplementedSlots) {
  StreamPtr stream(new CKL_GdiplusMemStream);
  void* object = nullptr;
  for (const KL_GdipIID& iid : {KL_IID_IUnknown, KL_IID_IStream, KL_IID_ISequentialStream}) {
    EXPECT_EQ(stream->QueryInterface(iid, &object), S_OK);
    EXPECT_EQ(object, static_cast<IStream*>(stream.get()));
    EXPECT_EQ(stream->Release(), 1u);
  }
  const KL_GdipIID other = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  EXPECT_EQ(stream->QueryInterface(other, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(stream->Write("xyz", 3, nullptr), S_OK);
  KL_GdipStreamStat stat;
  EXPECT_EQ(stream->Stat(&stat, 0), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, 3u);
  EXPECT_EQ(stat.pwcsName, nullptr);
  EXPECT_EQ(stream->Stat(nullptr, 0), KL_STG_E_INVALIDFUNCTION);
  ULARGE_INTEGER size{};
  EXPECT_EQ(stream->SetSize(size), E_NOTIMPL);
  EXPECT_EQ(stream->Commit(0), E_NOTIMPL);
  EXPECT_EQ(stream->Revert(), E_NOTIMPL);
  EXPECT_EQ(stream->LockRegion(size, size, 0), E_NOTIMPL);
  EXPECT_EQ(stream->UnlockRegion(size, size, 0), E_NOTIMPL);
  EXPECT_EQ(stream->CopyTo(nullptr, size, nullptr, nullptr), E_NOTIMPL);
  IStream* clone = nullptr;
  EXPECT_EQ(stream->Clone(&clone), E_NOTIMPL);
}

}  // namespace
