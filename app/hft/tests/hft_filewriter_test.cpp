// Categories 118 and 144 through GetEntry: saves into a plug-in's stream
// and into paths, checked by reading the output back and by qpdf (password
// encryption, the cross-reference offsets, the wrapper payload); the save
// flags; and a plug-in cipher whose adapter cannot be made.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "app/hft/tests/hft_test_support.h"
#include "base/kl_memory.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_filewriter_test {

namespace fs = std::filesystem;

// A plug-in's write stream over a string.
struct Sink {
  std::string bytes;
  static uint32_t Size(void* self) {
    return static_cast<uint32_t>(static_cast<Sink*>(self)->bytes.size());
  }
  static KL_BOOL Write(void* self, const void* data, uint32_t offset, uint32_t size) {
    std::string& bytes = static_cast<Sink*>(self)->bytes;
    if (bytes.size() < offset + size) bytes.resize(offset + size);
    std::memcpy(&bytes[offset], data, size);
    return 1;
  }
  static void Release(void* self) { static_cast<Sink*>(self)->released = true; }
  bool released = false;
  HFT_FileWriteRecord record{sizeof(HFT_FileWriteRecord), this, Size, nullptr, Write, Release};
  HFT_FileWrite file = HFT_T(FileWrite, New)(&record);
  Sink() = default;
  ~Sink() { HFT_T(FileWrite, Release)(file); }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
};

// With a file identifier, which encrypted output needs (it is in the keys).
std::string Source() {
  std::string bytes =
      page_test::OnePagePdf(200, 100, "<< >>", "0 0 50 50 re f", {"5 0 obj\n(kept)\nendobj\n"});
  const std::string root = " /Root 1 0 R >>\nstartxref";
  bytes.replace(bytes.rfind(root), root.size(),
                " /Root 1 0 R /ID [<00112233445566778899aabbccddeeff> "
                "<00112233445566778899aabbccddeeff>] >>\nstartxref");
  return bytes;
}

// A document opened from bytes (kept alive with it).
struct Opened {
  explicit Opened(std::string data, const char* password = nullptr) : bytes(std::move(data)) {
    doc =
        HFT_T(PDFDocument, OpenMemory)(bytes.data(), static_cast<uint32_t>(bytes.size()), password);
  }
  ~Opened() {
    if (doc) HFT_T(PDFDocument, Close)(doc);
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  std::string bytes;
  HFT_PDFDocument doc = nullptr;
};

bool HaveQpdf() { return std::system("qpdf --version >/dev/null 2>&1") == 0; }

TEST(HFTFileWriter, SavesIntoAStreamThatStaysThePluginsAndReadsBack) {
  Opened source(Source());
  ASSERT_NE(source.doc, nullptr);
  HFT_PDFFileWriter writer = HFT_T(FileWriter, New)(source.doc);
  ASSERT_NE(writer, nullptr);
  Sink sink;
  EXPECT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &sink.file, 0), 1);
  EXPECT_FALSE(sink.released);
  EXPECT_EQ(sink.bytes.compare(0, 5, "%PDF-"), 0);
  // The offsets of the last save point at each object's header.
  const int32_t offset = HFT_T(FileWriter, GetObjectOffset)(writer, 5);
  const int32_t size = HFT_T(FileWriter, GetObjectSize)(writer, 5);
  ASSERT_GT(offset, 0);
  EXPECT_EQ(sink.bytes.compare(static_cast<size_t>(offset), 8, "5 0 obj\n"), 0);
  EXPECT_NE(
      sink.bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(size)).find("endobj"),
      std::string::npos);
  // Outside the arrays, before any save, null handles and streams.
  EXPECT_EQ(HFT_T(FileWriter, GetObjectOffset)(writer, -1), 0);
  EXPECT_EQ(HFT_T(FileWriter, GetObjectSize)(writer, 99999), 0);
  EXPECT_EQ(HFT_T(FileWriter, SaveToStream)(writer, nullptr, 0), 0);
  HFT_FileWrite none = nullptr;
  EXPECT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &none, 0), 0);
  HFT_T(FileWriter, Destroy)(writer);
  HFT_T(FileWriter, Destroy)(nullptr);
  HFT_T(WrapperWriter, Destroy)(nullptr);
  EXPECT_EQ(HFT_T(FileWriter, New)(nullptr), nullptr);

  Opened again(sink.bytes);
  ASSERT_NE(again.doc, nullptr);
  EXPECT_EQ(HFT_T(PDFDocument, GetPageCount)(again.doc), 1);
}

// Flag 1 appends to the bytes as read; a changed encryption makes it a
// full file unless flag 2 says the output holds the file already; a
// document built in memory has nothing to append to.
TEST(HFTFileWriter, IncrementalFlagsByTheirRules) {
  Opened source(Source());
  HFT_PDFFileWriter writer = HFT_T(FileWriter, New)(source.doc);
  {
    Sink sink;
    ASSERT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &sink.file, 1), 1);
    EXPECT_EQ(sink.bytes.compare(0, source.bytes.size(), source.bytes), 0);
  }
  EXPECT_EQ(HFT_T(FileWriter, RemoveEncryption)(writer), 0);
  {
    Sink sink;
    ASSERT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &sink.file, 1), 1);
    EXPECT_NE(sink.bytes.compare(0, source.bytes.size(), source.bytes), 0);
    EXPECT_EQ(sink.bytes.compare(0, 5, "%PDF-"), 0);
  }
  {
    Sink sink;
    ASSERT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &sink.file, 1 | 2), 1);
    EXPECT_NE(sink.bytes.compare(0, 5, "%PDF-"), 0);  // only the update
    EXPECT_NE(sink.bytes.find("trailer"), std::string::npos);
  }
  {
    // Progressive: prepared, nothing written.
    Sink sink;
    EXPECT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &sink.file, 4), 1);
    EXPECT_TRUE(sink.bytes.empty());
  }
  HFT_T(FileWriter, Destroy)(writer);

  HFT_PDFDocument built = HFT_T(PDFDocument, New)();
  ASSERT_NE(built, nullptr);
  ASSERT_NE(HFT_T(PDFDocument, CreateNewPage)(built, 0), nullptr);
  writer = HFT_T(FileWriter, New)(built);
  Sink sink;
  ASSERT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &sink.file, 1), 1);
  EXPECT_EQ(sink.bytes.compare(0, 5, "%PDF-"), 0);
  HFT_T(FileWriter, Destroy)(writer);
  HFT_T(PDFDocument, Destroy)(built);
}

// Password encryption with the user password "u" and the owner password
// "o", every permission but the two lowest bits.
int32_t SetUserAndOwner(HFT_PDFFileWriter writer, int32_t cipher, int32_t key_length) {
  return HFT_T(FileWriter, SetPasswordEncryption)(writer, -4, reinterpret_cast<const uint8_t*>("u"),
                                                  1, reinterpret_cast<const uint8_t*>("o"), 1,
                                                  cipher, key_length, 1);
}

struct PasswordCase {
  const char* name;
  int32_t cipher;
  int32_t key_length;
  const char* qpdf_method;  // in qpdf --show-encryption
  // Revision 6 with RC4 is a combination peers do not decrypt the way this
  // writer encrypts (they take revision 6's file key for every object), so
  // qpdf's content check reads noise there; only its dictionary is compared.
  bool qpdf_reads_contents = true;
};

TEST(HFTFileWriter, PasswordEncryptionPassesQpdfAndShowsTheMethod) {
  const fs::path dir = hft_test::MakeTempDir("hft_filewriter_");
  ASSERT_FALSE(dir.empty());
  const PasswordCase cases[] = {
      {"rc4", 1, 16, "R = 3"},
      {"aes128", 2, 16, "AESv2"},
      {"aes256", 2, 32, "AESv3"},
      {"rc4r6", 3, 32, "R = 6", false},
  };
  Opened source(Source());
  for (const PasswordCase& c : cases) {
    SCOPED_TRACE(c.name);
    HFT_PDFFileWriter writer = HFT_T(FileWriter, New)(source.doc);
    ASSERT_EQ(SetUserAndOwner(writer, c.cipher, c.key_length), 1);
    const std::string out = (dir / (std::string(c.name) + ".pdf")).string();
    ASSERT_EQ(HFT_T(FileWriter, SaveToPath)(writer, out.c_str(), 0), 1);
    HFT_T(FileWriter, Destroy)(writer);

    Opened wrong(hft_test::ReadFile(out), "x");
    EXPECT_EQ(wrong.doc, nullptr);
    Opened right(hft_test::ReadFile(out), "u");
    ASSERT_NE(right.doc, nullptr);
    EXPECT_EQ(HFT_T(PDFDocument, GetPageCount)(right.doc), 1);
    if (!HaveQpdf()) continue;
    if (c.qpdf_reads_contents) {
      const hft_test::Run check = hft_test::RunIn(dir, "qpdf --password=u --check '" + out + "'");
      const std::string written = hft_test::ReadFile(out);
      EXPECT_EQ(check.code, 0) << check.out << check.err
                               << written.substr(written.rfind("trailer"));
    }
    const hft_test::Run show =
        hft_test::RunIn(dir, "qpdf --password=u --show-encryption '" + out + "'");
    EXPECT_NE(show.out.find(c.qpdf_method), std::string::npos) << show.out;
  }
  // A key length the cipher cannot take is refused.
  HFT_PDFFileWriter writer = HFT_T(FileWriter, New)(source.doc);
  EXPECT_EQ(HFT_T(FileWriter, SetPasswordEncryption)(
                writer, -4, reinterpret_cast<const uint8_t*>("u"), 1, nullptr, 0, 2, 7, 1),
            0);
  HFT_T(FileWriter, Destroy)(writer);
  fs::remove_all(dir);
}

// A source without a file identifier: the output carries the identifier
// its keys were made with, so that peers open it without a warning.
TEST(HFTFileWriter, EncryptingASourceWithoutIdentifierWritesOne) {
  const fs::path dir = hft_test::MakeTempDir("hft_filewriter_id_");
  ASSERT_FALSE(dir.empty());
  Opened source(page_test::OnePagePdf(200, 100, "<< >>", "0 0 50 50 re f", {}));
  ASSERT_NE(source.doc, nullptr);
  const struct {
    const char* name;
    int32_t cipher;
    int32_t key_length;
  } cases[] = {{"rc4-40", 1, 5}, {"rc4", 1, 16}, {"aes128", 2, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HFT_PDFFileWriter writer = HFT_T(FileWriter, New)(source.doc);
    ASSERT_EQ(SetUserAndOwner(writer, c.cipher, c.key_length), 1);
    const std::string out = (dir / (std::string(c.name) + ".pdf")).string();
    ASSERT_EQ(HFT_T(FileWriter, SaveToPath)(writer, out.c_str(), 0), 1);
    // A second save keeps the same identifier.
    const std::string again = out + ".again.pdf";
    ASSERT_EQ(HFT_T(FileWriter, SaveToPath)(writer, again.c_str(), 0), 1);
    HFT_T(FileWriter, Destroy)(writer);
    const std::string written = hft_test::ReadFile(out);
    const std::string trailer = written.substr(written.rfind("trailer"));
    const size_t id = trailer.find("/ID[<");
    ASSERT_NE(id, std::string::npos) << trailer;
    const std::string first = trailer.substr(id + 5, 32);
    EXPECT_EQ(trailer.substr(id + 5 + 32 + 2, 32), first) << trailer;
    const std::string rewritten = hft_test::ReadFile(again);
    EXPECT_NE(rewritten.find("/ID[<" + first), std::string::npos);
    Opened right(written, "u");
    EXPECT_NE(right.doc, nullptr);
    if (!HaveQpdf()) continue;
    const hft_test::Run check = hft_test::RunIn(dir, "qpdf --password=u --check '" + out + "'");
    EXPECT_EQ(check.code, 0) << check.out << check.err << trailer;
    EXPECT_EQ(check.err.find("ID"), std::string::npos) << check.err;
  }
  // Without encryption no identifier is made up.
  HFT_PDFFileWriter plain = HFT_T(FileWriter, New)(source.doc);
  const std::string out = (dir / "plain.pdf").string();
  ASSERT_EQ(HFT_T(FileWriter, SaveToPath)(plain, out.c_str(), 0), 1);
  HFT_T(FileWriter, Destroy)(plain);
  EXPECT_EQ(hft_test::ReadFile(out).find("/ID"), std::string::npos);
  fs::remove_all(dir);
}

// 118/4 on a file of revision 6 read with its user password: new
// passwords, the same file key, so an incremental save stays readable.
TEST(HFTFileWriter, RecomputedAES256EntriesTakeTheNewPasswords) {
  Opened source(Source());
  HFT_PDFFileWriter writer = HFT_T(FileWriter, New)(source.doc);
  ASSERT_EQ(
      HFT_T(FileWriter, SetPasswordEncryption)(writer, -4, reinterpret_cast<const uint8_t*>("u"), 1,
                                               reinterpret_cast<const uint8_t*>("o"), 1, 2, 32, 1),
      1);
  Sink first;
  ASSERT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &first.file, 0), 1);
  HFT_T(FileWriter, Destroy)(writer);

  Opened encrypted(first.bytes, "u");
  ASSERT_NE(encrypted.doc, nullptr);
  writer = HFT_T(FileWriter, New)(encrypted.doc);
  HFT_T(FileWriter, RecomputeAES256Entries)
  (writer, 0, 0, 1, 1, reinterpret_cast<const uint8_t*>("new"), 3, 0, nullptr, 0);
  Sink second;
  ASSERT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &second.file, 1), 1);
  EXPECT_EQ(second.bytes.compare(0, first.bytes.size(), first.bytes), 0);
  HFT_T(FileWriter, Destroy)(writer);
  Opened with_new(second.bytes, "new");
  EXPECT_NE(with_new.doc, nullptr);
  Opened with_old(second.bytes, "u");
  EXPECT_EQ(with_old.doc, nullptr);

  // A file that is not encrypted is left alone.
  writer = HFT_T(FileWriter, New)(source.doc);
  HFT_T(FileWriter, RecomputeAES256Entries)
  (writer, 1, -4, 1, 1, reinterpret_cast<const uint8_t*>("x"), 1, 0, nullptr, 0);
  Sink plain;
  ASSERT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &plain.file, 0), 1);
  EXPECT_EQ(plain.bytes.find("/Encrypt"), std::string::npos);
  HFT_T(FileWriter, Destroy)(writer);
}

// Passwords given with a negative length are read up to their terminating
// zero; they never turn into the empty password that opens the file for
// anyone.
TEST(HFTFileWriter, PasswordsOfNegativeLengthAreReadToTheirZero) {
  Opened source(Source());
  HFT_PDFFileWriter writer = HFT_T(FileWriter, New)(source.doc);
  ASSERT_EQ(HFT_T(FileWriter, SetPasswordEncryption)(
                writer, -4, reinterpret_cast<const uint8_t*>("u"), -1,
                reinterpret_cast<const uint8_t*>("o"), -1, 2, 32, 1),
            1);
  Sink first;
  ASSERT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &first.file, 0), 1);
  HFT_T(FileWriter, Destroy)(writer);
  for (const char* password : {static_cast<const char*>(nullptr), "", "x"}) {
    Opened refused(first.bytes, password);
    EXPECT_EQ(refused.doc, nullptr) << (password ? password : "(none)");
  }
  Opened user(first.bytes, "u");
  EXPECT_NE(user.doc, nullptr);
  Opened owner(first.bytes, "o");
  ASSERT_NE(owner.doc, nullptr);

  writer = HFT_T(FileWriter, New)(owner.doc);
  HFT_T(FileWriter, RecomputeAES256Entries)
  (writer, 0, 0, 1, 1, reinterpret_cast<const uint8_t*>("new"), -1, 0, nullptr, 0);
  Sink second;
  ASSERT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &second.file, 0), 1);
  HFT_T(FileWriter, Destroy)(writer);
  Opened with_new(second.bytes, "new");
  EXPECT_NE(with_new.doc, nullptr);
  Opened without(second.bytes, nullptr);
  EXPECT_EQ(without.doc, nullptr);
}

TEST(HFTFileWriter, OffsetsAndSizesEqualQpdfsCrossReference) {
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
  const fs::path dir = hft_test::MakeTempDir("hft_filewriter_");
  Opened source(Source());
  HFT_PDFFileWriter writer = HFT_T(FileWriter, New)(source.doc);
  HFT_T(FileWriter, SetCompressStreams)(writer, 0);
  const std::u16string wide = (dir / "full.pdf").u16string();
  ASSERT_EQ(HFT_T(FileWriter, SaveToWidePath)(writer, wide.c_str(), 0), 1);
  const hft_test::Run xref = hft_test::RunIn(dir, "qpdf --show-xref full.pdf");
  ASSERT_EQ(xref.code, 0) << xref.err;
  // "1/0: uncompressed; offset = 15"
  std::istringstream lines(xref.out);
  std::string line;
  std::vector<std::pair<int, long>> offsets;
  while (std::getline(lines, line)) {
    int objnum = 0, generation = 0;
    long offset = 0;
    if (std::sscanf(line.c_str(), "%d/%d: uncompressed; offset = %ld", &objnum, &generation,
                    &offset) == 3)
      offsets.push_back({objnum, offset});
  }
  ASSERT_EQ(offsets.size(), 5u);
  const std::string bytes = hft_test::ReadFile(dir / "full.pdf");
  for (const auto& [objnum, offset] : offsets) {
    EXPECT_EQ(HFT_T(FileWriter, GetObjectOffset)(writer, objnum), offset) << objnum;
    const int32_t size = HFT_T(FileWriter, GetObjectSize)(writer, objnum);
    const std::string text = bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(size));
    EXPECT_EQ(text.compare(0, std::to_string(objnum).size() + 6, std::to_string(objnum) + " 0 obj"),
              0);
    EXPECT_NE(text.rfind("endobj"), std::string::npos) << objnum;
  }
  HFT_T(FileWriter, Destroy)(writer);
  fs::remove_all(dir);
}

TEST(HFTWrapperWriter, TrailerNamesTheWrapperAndTheOffset) {
  Opened source(Source());
  HFT_PDFWrapperWriter wrapper = HFT_T(WrapperWriter, New)(source.doc, 1000);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(HFT_T(WrapperWriter, New)(source.doc, -1), nullptr);
  // Null texts and version 0: the defaults.
  HFT_T(WrapperWriter, SetWrapperInfo)(wrapper, nullptr, 0, nullptr, nullptr, nullptr);
  Sink sink;
  ASSERT_EQ(HFT_T(WrapperWriter, SaveToStream)(wrapper, &sink.file), 0);
  EXPECT_EQ(HFT_T(WrapperWriter, SaveToStream)(wrapper, nullptr), 0);
  const std::string& payload = sink.bytes;
  const size_t trailer = payload.rfind("trailer");
  ASSERT_NE(trailer, std::string::npos);
  const std::string tail = payload.substr(trailer);
  EXPECT_NE(tail.find("/WrapperOffset 1000"), std::string::npos) << tail;
  EXPECT_NE(tail.find("/Type /KelstWrapper"), std::string::npos) << tail;
  EXPECT_EQ(tail.find("/Version"), std::string::npos) << tail;
  EXPECT_EQ(tail.find("/Encrypt"), std::string::npos) << tail;

  if (HaveQpdf()) {
    // The payload placed at its offset behind a header of the wrapper: its
    // positions are those of the whole file, whose last trailer is the
    // payload's.
    const fs::path dir = hft_test::MakeTempDir("hft_filewriter_");
    std::string wrapper_part(1000, '\n');
    wrapper_part.replace(0, 18, "%PDF-1.4\n%wrapper\n");
    hft_test::WriteFile(dir / "wrapped.pdf", wrapper_part + payload);
    const hft_test::Run run = hft_test::RunIn(dir, "qpdf --check wrapped.pdf");
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    fs::remove_all(dir);
  }
  HFT_T(WrapperWriter, SetWrapperInfo)(wrapper, "Mine", 3, "app", nullptr, "");
  Sink second;
  ASSERT_EQ(HFT_T(WrapperWriter, SaveToStream)(wrapper, &second.file), 0);
  EXPECT_NE(second.bytes.find("/Version 3"), std::string::npos);
  EXPECT_NE(second.bytes.find("/Type /Mine"), std::string::npos);
  HFT_T(WrapperWriter, Destroy)(wrapper);
}

// A plug-in cipher that XORs every byte with 0x5A and counts its calls.
struct XorCipher {
  int setups = 0, encrypts = 0, closes = 0;
  static void* Setup(void* self, HFT_PDFDictionary, void*) {
    ++static_cast<XorCipher*>(self)->setups;
    return self;
  }
  static uint32_t Bound(void*, void*, uint32_t, uint32_t, const uint8_t*, uint32_t size) {
    return size;
  }
  static KL_BOOL Encrypt(void* self, void*, uint32_t, uint32_t, const uint8_t* data, uint32_t size,
                         uint8_t* out, uint32_t* out_size) {
    ++static_cast<XorCipher*>(self)->encrypts;
    for (uint32_t i = 0; i < size; ++i) out[i] = data[i] ^ 0x5A;
    *out_size = size;
    return 1;
  }
  static void Close(void* self, void*) { ++static_cast<XorCipher*>(self)->closes; }
  HFT_ObjectCipherRecord Record() {
    auto record = hft_test::CallbackRecord<HFT_ObjectCipherRecord>(this);
    record.Setup = Setup;
    record.CipherSizeBound = Bound;
    record.Encrypt = Encrypt;
    record.Close = Close;
    return record;
  }
};

// Fails every allocation while installed.
struct FailingAllocations {
  static void* Alloc(IKL_SystemMgr*, size_t, KL_DWORD) { return nullptr; }
  static void* AllocDebug(IKL_SystemMgr*, size_t, KL_DWORD, const char*, int) { return nullptr; }
  static void* Realloc(IKL_SystemMgr*, void*, size_t, KL_DWORD) { return nullptr; }
  static void* ReallocDebug(IKL_SystemMgr*, void*, size_t, KL_DWORD, const char*, int) {
    return nullptr;
  }
  static void Free(IKL_SystemMgr*, void* block, KL_DWORD flags) {
    KL_GetDefaultSystemMgr()->Free(KL_GetDefaultSystemMgr(), block, flags);
  }
  FailingAllocations() {
    system = *KL_GetDefaultSystemMgr();
    system.Alloc = Alloc;
    system.AllocDebug = AllocDebug;
    system.Realloc = Realloc;
    system.ReallocDebug = ReallocDebug;
    system.Free = Free;
    previous = KL_GetDefaultMemoryMgr();
    KL_InitMemoryMgr(&mgr, &system);
    KL_SetDefaultMemoryMgr(&mgr);
  }
  ~FailingAllocations() { KL_SetDefaultMemoryMgr(previous); }
  IKL_SystemMgr system;
  CKL_MemoryMgr mgr;
  CKL_MemoryMgr* previous = nullptr;
};

TEST(HFTFileWriter, UseEncryptionWithAPluginCipherAndItsFailures) {
  Opened source(Source());
  XorCipher cipher;
  const HFT_ObjectCipherRecord record = cipher.Record();
  HFT_PDFDictionary encrypt = HFT_T(PDFDictionary, New)();
  HFT_T(PDFDictionary, SetName)(encrypt, "Filter", "X");
  HFT_T(PDFDictionary, SetInteger)(encrypt, "V", 1);

  HFT_PDFFileWriter writer = HFT_T(FileWriter, New)(source.doc);
  HFT_T(FileWriter, UseEncryption)(writer, encrypt, &record, 1);
  EXPECT_EQ(cipher.setups, 0);
  {
    Sink sink;
    ASSERT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &sink.file, 0), 1);
    EXPECT_GT(cipher.encrypts, 0);
    EXPECT_NE(sink.bytes.find("/Encrypt"), std::string::npos);
    EXPECT_EQ(sink.bytes.find("(kept)"), std::string::npos);
  }

  // The adapter cannot be made: the plug-in cipher stays in force and
  // every save fails until the encryption is set again.
  {
    FailingAllocations failing;
    HFT_T(FileWriter, UseEncryption)(writer, encrypt, &record, 1);
  }
  {
    Sink sink;
    EXPECT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &sink.file, 0), 0);
    EXPECT_TRUE(sink.bytes.empty());
  }
  // A dictionary with a null record: unencrypted, as 118/6.
  HFT_T(FileWriter, UseEncryption)(writer, encrypt, nullptr, 1);
  {
    Sink sink;
    ASSERT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &sink.file, 0), 1);
    EXPECT_NE(sink.bytes.find("(kept)"), std::string::npos);
    EXPECT_EQ(sink.bytes.find("/Encrypt"), std::string::npos);
  }
  // A cipher that claims more bytes than the buffer it was given holds
  // fails the save; the bytes past the buffer are never written out.
  {
    XorCipher overlong;
    HFT_ObjectCipherRecord claims_more = overlong.Record();
    claims_more.Encrypt = [](void* self, void* context, uint32_t objnum, uint32_t generation,
                             const uint8_t* data, uint32_t size, uint8_t* out,
                             uint32_t* out_size) -> KL_BOOL {
      const KL_BOOL done =
          XorCipher::Encrypt(self, context, objnum, generation, data, size, out, out_size);
      *out_size += 64;
      return done;
    };
    HFT_T(FileWriter, UseEncryption)(writer, encrypt, &claims_more, 1);
    Sink sink;
    EXPECT_EQ(HFT_T(FileWriter, SaveToStream)(writer, &sink.file, 0), 0);
    EXPECT_GT(overlong.encrypts, 0);
  }
  // The writer never sets the cipher up, so there is no context to close.
  HFT_T(FileWriter, Destroy)(writer);
  EXPECT_EQ(cipher.closes, 0);
  HFT_T(PDFObject, Release)(reinterpret_cast<HFT_PDFObject>(encrypt));
}

}  // namespace hft_filewriter_test
