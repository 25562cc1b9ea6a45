// Streams over global memory blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/ole_api.h"
#include "platform/system/win_kernel.h"

namespace {

LARGE_INTEGER Move(LONGLONG v) {
  LARGE_INTEGER m;
  m.QuadPart = v;
  return m;
}
ULARGE_INTEGER Size(ULONGLONG v) {
  ULARGE_INTEGER s;
  s.QuadPart = v;
  return s;
}

std::string ReadAll(IStream* s) {
  EXPECT_EQ(s->Seek(Move(0), STREAM_SEEK_SET, nullptr), S_OK);
  std::string out;
  char buffer[7];
  ULONG got = 0;
  do {
    EXPECT_EQ(s->Read(buffer, sizeof buffer, &got), S_OK);
    out.append(buffer, got);
  } while (got == sizeof buffer);
  return out;
}

ULONGLONG StatSize(IStream* s) {
  STATSTG stat;
  EXPECT_EQ(s->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  EXPECT_EQ(stat.pwcsName, nullptr);
  return stat.cbSize.QuadPart;
}

HGLOBAL BlockWith(UINT flags, const char* text) {
  const size_t n = std::strlen(text);
  HGLOBAL block = GlobalAlloc(flags, n);
  void* p = GlobalLock(block);
  std::memcpy(p, text, n);
  GlobalUnlock(block);
  return block;
}

TEST(HGlobalStream, GivenBlocksOfBothKindsAndANewOne) {
  struct Case {
    const char* name;
    HGLOBAL block;
    std::string initial;
  } cases[] = {
      {"new", nullptr, ""},
      {"moveable", BlockWith(GMEM_MOVEABLE, "moveable bytes"), "moveable bytes"},
      {"fixed", BlockWith(GMEM_FIXED, "fixed"), "fixed"},
  };
  for (Case& c : cases) {
    plat::ComPtr<IStream> s;
    ASSERT_EQ(CreateStreamOnHGlobal(c.block, TRUE, s.Put()), S_OK) << c.name;
    EXPECT_EQ(StatSize(s.Get()), c.initial.size()) << c.name;
    EXPECT_EQ(ReadAll(s.Get()), c.initial) << c.name;
    // Reading at the end is no error.
    char byte;
    ULONG got = 9;
    EXPECT_EQ(s->Read(&byte, 1, &got), S_OK);
    EXPECT_EQ(got, 0u);
    // Growth past the block's size moves the block; the stream's block is
    // the current one.
    std::string big(100000, 'x');
    ULONG written = 0;
    ASSERT_EQ(s->Write(big.data(), static_cast<ULONG>(big.size()), &written), S_OK);
    EXPECT_EQ(written, big.size());
    HGLOBAL now = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(s.Get(), &now), S_OK);
    ASSERT_GE(GlobalSize(now), c.initial.size() + big.size());
    const char* bytes = static_cast<const char*>(GlobalLock(now));
    EXPECT_EQ(std::string(bytes, c.initial.size()), c.initial) << c.name;
    EXPECT_EQ(bytes[c.initial.size() + 99999], 'x');
    GlobalUnlock(now);
    EXPECT_EQ(StatSize(s.Get()), c.initial.size() + big.size());
  }
}

TEST(HGlobalStream, DeleteOnReleaseBothWays) {
  HGLOBAL kept = BlockWith(GMEM_MOVEABLE, "stays");
  {
    plat::ComPtr<IStream> s;
    ASSERT_EQ(CreateStreamOnHGlobal(kept, FALSE, s.Put()), S_OK);
  }
  // Still the caller's: readable and freed here (the sanitizer build
  // reports a leak or a double free otherwise).
  EXPECT_EQ(GlobalSize(kept), 5u);
  EXPECT_EQ(GlobalFree(kept), nullptr);
  HGLOBAL fixed = BlockWith(GMEM_FIXED, "fixed and kept");
  {
    plat::ComPtr<IStream> s;
    ASSERT_EQ(CreateStreamOnHGlobal(fixed, FALSE, s.Put()), S_OK);
    EXPECT_EQ(ReadAll(s.Get()), "fixed and kept");
  }
  EXPECT_EQ(GlobalFree(fixed), nullptr);
  {
    plat::ComPtr<IStream> s;
    ASSERT_EQ(CreateStreamOnHGlobal(BlockWith(GMEM_FIXED, "freed"), TRUE, s.Put()), S_OK);
  }
  // A new block without delete-on-release is the caller's to free.
  plat::ComPtr<IStream> s;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, s.Put()), S_OK);
  ASSERT_EQ(s->Write("abc", 3, nullptr), S_OK);
  HGLOBAL block = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(s.Get(), &block), S_OK);
  s.Reset();
  EXPECT_EQ(std::memcmp(GlobalLock(block), "abc", 3), 0);
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST(HGlobalStream, SeekOriginsGapsAndSizes) {
  plat::ComPtr<IStream> s;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, s.Put()), S_OK);
  ASSERT_EQ(s->Write("0123456789", 10, nullptr), S_OK);
  struct Step {
    LONGLONG move;
    DWORD origin;
    HRESULT hr;
    ULONGLONG position;
  } steps[] = {
      {3, STREAM_SEEK_SET, S_OK, 3},
      {2, STREAM_SEEK_CUR, S_OK, 5},
      {-1, STREAM_SEEK_END, S_OK, 9},
      {-10, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 9},
      {-11, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 9},
      {0, 3, STG_E_INVALIDFUNCTION, 9},
      {4, STREAM_SEEK_END, S_OK, 14},
  };
  for (const Step& step : steps) {
    ULARGE_INTEGER at = Size(12345);
    EXPECT_EQ(s->Seek(Move(step.move), step.origin, &at), step.hr) << step.move;
    ULARGE_INTEGER now;
    ASSERT_EQ(s->Seek(Move(0), STREAM_SEEK_CUR, &now), S_OK);
    EXPECT_EQ(now.QuadPart, step.position) << step.move;
  }
  // Past the end: the size stays until a write, which fills the gap with
  // zeros.
  EXPECT_EQ(StatSize(s.Get()), 10u);
  ASSERT_EQ(s->Write("X", 1, nullptr), S_OK);
  EXPECT_EQ(ReadAll(s.Get()), std::string("0123456789\0\0\0\0X", 15));
  // SetSize both ways; a grown part reads as zeros.
  ASSERT_EQ(s->SetSize(Size(4)), S_OK);
  EXPECT_EQ(ReadAll(s.Get()), "0123");
  ASSERT_EQ(s->SetSize(Size(6)), S_OK);
  EXPECT_EQ(ReadAll(s.Get()), std::string("0123\0\0", 6));
  EXPECT_EQ(s->Commit(STGC_DEFAULT), S_OK);
  EXPECT_EQ(s->Revert(), S_OK);
  EXPECT_EQ(s->LockRegion(Size(0), Size(1), 0), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(s->UnlockRegion(Size(0), Size(1), 0), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(s->Seek(Move(LONGLONG{1} << 62), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
}

TEST(HGlobalStream, ClonesShareTheBlockWithTheirOwnPositions) {
  plat::ComPtr<IStream> a;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, a.Put()), S_OK);
  ASSERT_EQ(a->Write("abcdef", 6, nullptr), S_OK);
  ASSERT_EQ(a->Seek(Move(2), STREAM_SEEK_SET, nullptr), S_OK);
  plat::ComPtr<IStream> b;
  ASSERT_EQ(a->Clone(b.Put()), S_OK);
  char c = 0;
  ASSERT_EQ(b->Read(&c, 1, nullptr), S_OK);
  EXPECT_EQ(c, 'c');  // the clone starts where the original was
  ASSERT_EQ(a->Read(&c, 1, nullptr), S_OK);
  EXPECT_EQ(c, 'c');
  ASSERT_EQ(b->Write("XY", 2, nullptr), S_OK);
  // The block lives while either stream does.
  a.Reset();
  EXPECT_EQ(ReadAll(b.Get()), "abcXYf");
}

TEST(HGlobalStream, CopyToReportsCounts) {
  plat::ComPtr<IStream> from, to;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, from.Put()), S_OK);
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, to.Put()), S_OK);
  std::string data(200000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  ASSERT_EQ(from->Write(data.data(), static_cast<ULONG>(data.size()), nullptr), S_OK);
  ASSERT_EQ(from->Seek(Move(1000), STREAM_SEEK_SET, nullptr), S_OK);
  ULARGE_INTEGER read, written;
  ASSERT_EQ(from->CopyTo(to.Get(), Size(150000), &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 150000u);
  EXPECT_EQ(written.QuadPart, 150000u);
  // Asking for more than is left copies the rest.
  ASSERT_EQ(from->CopyTo(to.Get(), Size(1u << 30), &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 49000u);
  EXPECT_EQ(written.QuadPart, 49000u);
  EXPECT_EQ(ReadAll(to.Get()), data.substr(1000));
}

TEST(HGlobalStream, BadArgumentsAndForeignStreams) {
  plat::ComPtr<IStream> s;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, nullptr), E_INVALIDARG);
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, s.Put()), S_OK);
  EXPECT_EQ(s->Read(nullptr, 4, nullptr), STG_E_INVALIDPOINTER);
  EXPECT_EQ(s->Write(nullptr, 4, nullptr), STG_E_INVALIDPOINTER);
  EXPECT_EQ(s->Stat(nullptr, 0), STG_E_INVALIDPOINTER);
  HGLOBAL block = reinterpret_cast<HGLOBAL>(1);
  EXPECT_EQ(GetHGlobalFromStream(nullptr, &block), E_INVALIDARG);
  EXPECT_EQ(block, nullptr);
  plat::ComPtr<ISequentialStream> seq = s.As<ISequentialStream>();
  EXPECT_TRUE(seq);
  EXPECT_FALSE(s.As<IDispatch>());
}

}  // namespace
