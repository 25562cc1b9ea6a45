// The pack reader over hand-made packs: lookup rules, payload encodings,
// string blocks, enumeration order and damaged directories.
#include "platform/resources/resource_pack.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "platform/resources/tests/pack_builder.h"

namespace {

using plat::ResourcePack;
using plat_test::PackBuilder;

std::string AsText(const std::span<const uint8_t>* p) {
  return p ? std::string(p->begin(), p->end()) : std::string("<none>");
}

TEST(ResourcePack, FirstMatchWinsAndSharedIdsStayApart) {
  PackBuilder b;
  b.AddText(3242032, 10, "first").AddText(3242032, 10, "second").AddText(3242032, 3, "icon");
  b.AddText(3242032, 10, "third").AddText(7, 2, "bitmap bytes");
  auto pack = b.Build();
  EXPECT_EQ(pack->Find(3242032, 10), 1u);
  EXPECT_EQ(AsText(pack->Unpack(3242032, 10)), "first");
  EXPECT_EQ(AsText(pack->Unpack(3242032, 3)), "icon");
  EXPECT_EQ(pack->Find(7, 10), 0u);  // the id exists under another type
  EXPECT_EQ(AsText(pack->Unpack(7, 2)), "bitmap bytes");
  int count = 0;
  pack->EnumNames(10, [&](uint32_t id) {
    EXPECT_EQ(id, 3242032u);
    ++count;
    return true;
  });
  EXPECT_EQ(count, 3);
}

TEST(ResourcePack, SizeZeroEntryEndsTheLookup) {
  PackBuilder b;
  b.AddEntry(5, 10, 0, 0).AddText(5, 10, "later");
  auto pack = b.Build();
  EXPECT_EQ(pack->Find(5, 10), 1u);
  EXPECT_EQ(pack->Payload(1), nullptr);
  EXPECT_EQ(pack->Unpack(5, 10), nullptr);
  EXPECT_EQ(pack->Payload(0), nullptr);
  EXPECT_EQ(pack->Payload(3), nullptr);
}

TEST(ResourcePack, TypeTwoIsRunLengthAndOtherTypesAreZlib) {
  PackBuilder b;
  // The same RunLength bytes under type 2 decode; under type 10 they are no
  // zlib stream.
  const std::vector<uint8_t> run = {2, 'a', 'b', 'c', 253, 'z', 128};
  b.AddRaw(1, 2, run).AddRaw(1, 10, run);
  b.Add(2, 10, {0x78, 0x9C});
  auto pack = b.Build();
  EXPECT_EQ(AsText(pack->Unpack(1, 2)), "abczzzz");
  EXPECT_EQ(pack->Unpack(1, 10), nullptr);
  ResourcePack::Entry e;
  ASSERT_TRUE(pack->ReadEntry(2, &e));
  EXPECT_EQ(b.data()[e.offset], 0x78);
  EXPECT_EQ(b.data()[e.offset + 1], 0x9C);
}

TEST(ResourcePack, StringsByBlockAndIndex) {
  PackBuilder b;
  std::vector<std::u16string> block3(16);
  block3[3] = u"thirty-five";
  b.AddStrings(3, block3);
  std::vector<std::u16string> block1(16);
  block1[0] = u"zero";
  block1[15] = u"fifteen";
  b.AddStrings(1, block1);
  std::vector<std::u16string> block4096(16);
  block4096[15] = u"last";
  b.AddStrings(4096, block4096);
  auto pack = b.Build();
  struct Case {
    uint32_t id;
    std::u16string_view text;
  } cases[] = {{35, u"thirty-five"}, {0, u"zero"}, {15, u"fifteen"}, {16, u""}, {34, u""},
               {65535, u"last"},     {65534, u""}};
  for (const Case& c : cases) EXPECT_EQ(pack->String(c.id), c.text) << c.id;
}

TEST(ResourcePack, TypesInOrderOfFirstAppearance) {
  PackBuilder b;
  b.AddText(1, 10, "a").AddText(2, 10, "b").AddText(1, 16, "v").AddText(3, 10, "c");
  auto pack = b.Build();
  std::vector<uint32_t> types;
  pack->EnumTypes([&](uint32_t t) {
    types.push_back(t);
    return true;
  });
  EXPECT_EQ(types, (std::vector<uint32_t>{10, 16}));
  types.clear();
  EXPECT_FALSE(pack->EnumTypes([&](uint32_t t) {
    types.push_back(t);
    return false;
  }));
  EXPECT_EQ(types.size(), 1u);
}

TEST(ResourcePack, DamagedEntriesHaveNoPayloadAndNothingOutsideIsRead) {
  PackBuilder b;
  b.AddText(1, 10, "good");
  b.AddRaw(5, 2, {0, 'x', 1, 'y'});        // RunLength without end code
  b.AddRaw(6, 10, {0x78, 0x9C, 1, 2, 3});  // not a zlib stream
  // 80 MiB of zeros inflate from a small stream: beyond the limit.
  b.Add(7, 10, std::vector<uint8_t>(80u << 20));
  std::vector<uint8_t> huge_run;
  for (int i = 0; i < 600000; ++i) huge_run.insert(huge_run.end(), {129, 0});
  huge_run.push_back(128);
  b.AddRaw(8, 2, huge_run);  // 77 MiB from RunLength: beyond the limit too
  const uint32_t end = static_cast<uint32_t>(b.data().size());
  b.AddEntry(2, 10, end, 1);             // starts at the end
  b.AddEntry(3, 10, 1, end);             // runs past the end
  b.AddEntry(4, 10, 0xFFFFFFF0u, 0x20);  // wraps around
  auto pack = b.Build(3);                // a partial entry after the last one
  EXPECT_EQ(pack->EntryCount(), 8u);
  // Asked again, each answer comes from what the first lookup left.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(AsText(pack->Unpack(1, 10)), "good") << round;
    for (uint32_t id = 2; id <= 8; ++id) {
      EXPECT_EQ(pack->Unpack(id, id == 5 || id == 8 ? 2 : 10), nullptr) << id << " " << round;
    }
  }
}

TEST(ResourcePack, PayloadsAreUnpackedOnceAndShared) {
  PackBuilder b;
  b.AddText(1, 10, std::string(100000, 'q'));
  auto pack = b.Build();
  std::vector<const uint8_t*> seen(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] { seen[i] = pack->Unpack(1, 10)->data(); });
  }
  for (auto& t : threads) t.join();
  for (const uint8_t* p : seen) EXPECT_EQ(p, seen[0]);
}

// Many slots decoded from several threads at once, each thread in its own
// order, the first lookup among them: every slot is decoded once, every
// reader sees the whole payload, damaged slots stay without one.
TEST(ResourcePack, ManySlotsDecodedConcurrentlyAreDecodedOnceEach) {
  constexpr uint32_t kEntries = 300;
  PackBuilder b;
  std::vector<std::string> texts(kEntries + 1);
  for (uint32_t id = 1; id <= kEntries; ++id) {
    texts[id] =
        std::to_string(id) + std::string(200 + id * 37 % 5000, static_cast<char>('a' + id % 26));
    if (id % 10 == 0) {
      b.AddRaw(id, 10, {0x78, 0x9C, 1, 2, 3});  // damaged: no payload
      texts[id].clear();
    } else {
      b.AddText(id, id % 3 == 0 ? 2 : 10, texts[id]);
    }
  }
  auto pack = b.Build();
  constexpr int kThreads = 6;
  std::vector<std::vector<const std::span<const uint8_t>*>> seen(
      kThreads, std::vector<const std::span<const uint8_t>*>(kEntries + 1));
  std::vector<std::vector<std::string>> read(kThreads, std::vector<std::string>(kEntries + 1));
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::vector<uint32_t> order(kEntries);
      for (uint32_t i = 0; i < kEntries; ++i) order[i] = i + 1;
      std::shuffle(order.begin(), order.end(), std::mt19937(t));
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      for (uint32_t id : order) {
        const auto* payload = pack->Unpack(id, id % 10 != 0 && id % 3 == 0 ? 2 : 10);
        seen[t][id] = payload;
        read[t][id] = payload ? AsText(payload) : std::string();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (uint32_t id = 1; id <= kEntries; ++id) {
    for (int t = 0; t < kThreads; ++t) {
      ASSERT_EQ(seen[t][id], seen[0][id]) << id;
      ASSERT_EQ(read[t][id], texts[id]) << id;
    }
    EXPECT_EQ(seen[0][id] == nullptr, id % 10 == 0) << id;
  }
}

// zlib streams of stored blocks, as the pack writer keeps pictures: what is
// read is what inflating gives, damage is refused as inflate refuses it, and
// one aligned block is used in place.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes, int level) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level);
  out.resize(size);
  return out;
}

// Stored blocks, then the rest deflated: a stream that is not all stored.
std::vector<uint8_t> StoredThenDeflated(const std::vector<uint8_t>& bytes, size_t stored) {
  z_stream z{};
  deflateInit(&z, Z_NO_COMPRESSION);
  std::vector<uint8_t> out(compressBound(static_cast<uLong>(bytes.size())) + 64);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(stored);
  deflate(&z, Z_FULL_FLUSH);
  deflateParams(&z, Z_BEST_COMPRESSION, Z_DEFAULT_STRATEGY);
  z.avail_in = static_cast<uInt>(bytes.size() - stored);
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::vector<uint8_t> Noise(size_t n) {
  std::mt19937 random(7);
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = static_cast<uint8_t>(random());
  return v;
}

TEST(ResourcePack, StoredStreamsReadAsInflatedAndDamageIsRefusedTheSame) {
  const std::vector<uint8_t> small = Noise(3000), large = Noise(200000);
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    const std::vector<uint8_t>* expected;  // null: no payload
  };
  std::vector<uint8_t> bad_check = Deflate(small, 0);
  bad_check.back() ^= 1;
  std::vector<uint8_t> bad_length = Deflate(small, 0);
  bad_length[3] ^= 1;
  std::vector<uint8_t> bad_block_check = Deflate(large, 0);
  bad_block_check[bad_block_check.size() / 2] ^= 0x40;
  std::vector<uint8_t> truncated = Deflate(small, 0);
  truncated.resize(truncated.size() - 5);
  std::vector<uint8_t> bad_header = Deflate(small, 0);
  bad_header[1] ^= 0x20;  // asks for a preset dictionary
  const std::vector<uint8_t> empty;
  Case cases[] = {
      {"one block", Deflate(small, 0), &small},
      {"four blocks", Deflate(large, 0), &large},
      {"stored then deflated", StoredThenDeflated(large, 70000), &large},
      {"nothing", Deflate(empty, 0), &empty},
      {"wrong checksum", bad_check, nullptr},
      {"wrong block length", bad_length, nullptr},
      {"damaged bytes", bad_block_check, nullptr},
      {"truncated", truncated, nullptr},
      {"preset dictionary", bad_header, nullptr},
  };
  for (const Case& c : cases) {
    // One entry at each alignment of its bytes, and the same under the
    // string type.
    for (uint32_t shift = 0; shift < 3; ++shift) {
      PackBuilder b;
      b.AddRaw(99, 10, std::vector<uint8_t>(shift * 5 + 9));
      b.AddRaw(1, 10, c.stream).AddRaw(2, 6, c.stream);
      auto pack = b.Build();
      for (uint32_t type : {10u, 6u}) {
        const std::span<const uint8_t>* p = pack->Unpack(type == 10 ? 1 : 2, type);
        if (!c.expected) {
          EXPECT_EQ(p, nullptr) << c.name;
          continue;
        }
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_TRUE(std::equal(p->begin(), p->end(), c.expected->begin(), c.expected->end()))
            << c.name << " shift " << shift << " type " << type;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p->data()) % alignof(std::max_align_t), 0u) << c.name;
      }
    }
  }
}

TEST(ResourcePack, OneAlignedStoredBlockIsUsedInPlace) {
  const std::vector<uint8_t> bytes = Noise(5000);
  PackBuilder b;
  b.AddRaw(99, 10, std::vector<uint8_t>(9));  // the stored bytes start at 16
  b.AddRaw(1, 10, Deflate(bytes, 0));
  auto pack = b.Build();
  const std::span<const uint8_t>* p = pack->Unpack(1, 10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->data(), b.data().data() + 16);
  EXPECT_EQ(p->size(), bytes.size());
}

TEST(ResourcePack, NamedTypesIgnoreCase) {
  EXPECT_EQ(ResourcePack::NamedType(u"PNG"), 0xF001u);
  EXPECT_EQ(ResourcePack::NamedType(u"xml"), 0xF002u);
  EXPECT_EQ(ResourcePack::NamedType(u"ConfigRes"), 0xF003u);
  EXPECT_EQ(ResourcePack::NamedType(u"PDF"), 0xF004u);
  EXPECT_EQ(ResourcePack::NamedType(u"gif"), 0xF005u);
  EXPECT_EQ(ResourcePack::NamedType(u"JPG"), 0u);
}

}  // namespace
