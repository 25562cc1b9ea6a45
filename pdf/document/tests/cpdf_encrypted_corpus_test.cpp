// Files encrypted by qpdf in every configuration of the standard security
// handler, read back through the handler, the object cipher, the object
// parser and the stream accessor, and compared with what qpdf decrypts.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_standardsecurityhandler.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"

namespace cpdf_encrypted_corpus_test {

namespace {

bool HaveQpdf() { return std::system("command -v qpdf >/dev/null 2>&1") == 0; }

// Runs a shell command; its standard output, or false when it fails. qpdf
// exits with 3 for "succeeded with warnings".
bool Capture(const std::string& command, std::string& out) {
  out.clear();
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return false;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

CKL_ByteStringView View(const std::string& text) {
  return CKL_ByteStringView(text.data(), text.size());
}

// A small document with strings in several places (an annotation, the
// document information) and streams of several sizes: a short content
// stream, a long one, an empty one, and the XMP metadata.
std::string SourcePdf() {
  std::string long_text;
  for (int i = 0; i < 300; ++i)
    long_text += "BT /F1 9 Tf 10 " + std::to_string(i % 190) + " Td (line " + std::to_string(i) +
                 ") Tj ET\n";
  const std::string xmp =
      "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'/><?xpacket end='w'?>";
  auto stream = [](const std::string& data) {
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
  };
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [4 0 R 7 0 R 8 0 R]"
      " /Annots [<< /Type /Annot /Subtype /Text /Rect [0 0 10 10]"
      " /Contents (A note \\(with parens\\) and a \\\\ backslash) /NM <00ff10e9> >>] >>",
      stream("BT /F1 12 Tf 10 10 Td (Hello, world) Tj ET"),
      "<< /Type /Metadata /Subtype /XML /Length " + std::to_string(xmp.size()) + " >>\nstream\n" +
          xmp + "\nendstream",
      "<< /Title (Encrypted test) /Author <FEFF00C400D6> /Subject (0123456789abcdef) >>",
      stream(long_text),
      stream(""),
  };
  std::string pdf = "%PDF-1.7\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < std::size(objects); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[32];
    snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

struct EncryptionConfig {
  const char* name;
  const char* user;
  const char* owner;
  const char* encrypt_args;  // after --encrypt user owner
  const char* write_args = "--object-streams=disable";
};

void PrintTo(const EncryptionConfig& config, std::ostream* os) { *os << config.name; }

const EncryptionConfig kConfigs[] = {
    {"R2_RC4_40", "user", "owner", "40"},
    {"R3_RC4_128", "user", "owner", "128 --use-aes=n"},
    {"R3_RC4_128_Restricted_Uncompressed", "user", "owner",
     "128 --use-aes=n --print=low --extract=n", "--object-streams=disable --compress-streams=n"},
    {"R4_RC4_128", "user", "owner", "128 --use-aes=n --force-V4"},
    {"R4_AES_128", "user", "owner", "128 --use-aes=y"},
    {"R4_AES_128_ClearMetadata", "user", "owner", "128 --use-aes=y --cleartext-metadata"},
    {"R4_AES_128_EmptyUser", "", "owner", "128 --use-aes=y"},
    {"R5_AES_256", "user", "owner", "256 --force-R5"},
    {"R6_AES_256", "user", "owner", "256"},
    {"R6_AES_256_ClearMetadata", "user", "owner", "256 --cleartext-metadata"},
    {"R6_AES_256_Restricted", "user", "owner",
     "256 --print=none --modify=none --extract=n --annotate=n"},
};

// Objects stored in object streams: their strings are not encrypted on
// their own, only the object stream is.
const EncryptionConfig kObjectStreamConfigs[] = {
    {"R4_RC4_128_ObjectStreams", "user", "owner", "128 --use-aes=n --force-V4",
     "--object-streams=generate"},
    {"R4_AES_128_ObjectStreams", "user", "owner", "128 --use-aes=y", "--object-streams=generate"},
    {"R6_AES_256_ObjectStreams_ClearMetadata", "user", "owner", "256 --cleartext-metadata",
     "--object-streams=generate"},
};

struct ObjectEntry {
  KL_UINT32 objnum;
  KL_UINT32 generation;
  KL_FILESIZE offset;
};

// The objects stored in the file, as qpdf lists them.
bool ReadXref(const std::string& qpdf_args, std::vector<ObjectEntry>& entries) {
  std::string out;
  if (!Capture("qpdf --show-xref " + qpdf_args, out)) return false;
  for (size_t at = 0; at < out.size();) {
    unsigned objnum = 0, generation = 0;
    long offset = 0;
    if (sscanf(out.c_str() + at, "%u/%u: uncompressed; offset = %ld", &objnum, &generation,
               &offset) == 3) {
      entries.push_back({objnum, generation, static_cast<KL_FILESIZE>(offset)});
    }
    at = out.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return !entries.empty();
}

// Returns an owned object: the indirect object at the entry's offset, read
// by the parser; release with Release(). Null when there is none.
CPDF_Object* ReadIndirect(CPDF_ObjectParser& parser, const ObjectEntry& entry) {
  parser.SetPosition(entry.offset);
  bool is_number = false;
  if (parser.ReadWord(is_number) != CKL_ByteString(std::to_string(entry.objnum).c_str()))
    return nullptr;
  parser.ReadWord(is_number);
  if (parser.ReadKeyword() != "obj") return nullptr;
  return parser.ReadObject(nullptr, entry.objnum, entry.generation, 0, nullptr);
}

// Returns an owned copy of the dictionary without the entries that describe
// how its stream is stored; release with Release().
CPDF_Dictionary* WithoutStorageKeys(const CPDF_Dictionary* dict) {
  CPDF_Dictionary* copy = dict->Clone()->AsDictionary();
  for (const char* key : {"Length", "Filter", "DecodeParms"}) copy->Remove(key);
  return copy;
}

// A file encrypted by qpdf, and qpdf's decryption of it with every stream
// decoded (qpdf keeps the object numbers). The encryption dictionary and ID
// are qpdf's view of them.
class EncryptedFile {
 public:
  bool Make(const std::string& dir, const std::string& source, const EncryptionConfig& config) {
    config_ = &config;
    path_ = dir + "/" + config.name + ".pdf";
    decrypted_path_ = dir + "/" + config.name + ".decrypted.pdf";
    std::string out;
    if (!Capture("qpdf " + source + " --allow-weak-crypto " + config.write_args + " --encrypt " +
                     Quote(config.user) + " " + Quote(config.owner) + " " + config.encrypt_args +
                     " -- " + path_,
                 out) ||
        !Capture("qpdf " + Password() + " --decrypt --stream-data=uncompress " + path_ + " " +
                     decrypted_path_,
                 out) ||
        !Capture("qpdf " + Password() + " --show-encryption " + path_, out)) {
      return false;
    }
    size_t p = out.find("P = ");
    if (p == std::string::npos) return false;
    permissions_ = atoi(out.c_str() + p + 4);

    trailer_.reset(ShowObject("trailer"));
    CPDF_Dictionary* trailer = trailer_ ? trailer_->GetDict() : nullptr;
    if (!trailer || !trailer->GetRawValue("Encrypt") || !trailer->GetArray("ID")) return false;
    encrypt_objnum_ = trailer->GetRawValue("Encrypt")->AsReference()->GetRefObjNum();
    root_objnum_ = trailer->GetRawValue("Root")->AsReference()->GetRefObjNum();
    encrypt_.reset(ShowObject(std::to_string(encrypt_objnum_)));
    if (!encrypt_ || !encrypt_->GetDict()) return false;

    if (!ReadXref(Password() + " " + path_, objects_) ||
        !ReadXref(decrypted_path_, decrypted_objects_)) {
      return false;
    }
    reader_ = KL_CreateFileRead(CKL_ByteStringView(path_.data(), path_.size()));
    decrypted_reader_ =
        KL_CreateFileRead(CKL_ByteStringView(decrypted_path_.data(), decrypted_path_.size()));
    return reader_ && decrypted_reader_;
  }
  ~EncryptedFile() {
    if (reader_) reader_->Release();
    if (decrypted_reader_) decrypted_reader_->Release();
  }

  // Returns an owned object: qpdf's text of an object of the encrypted file,
  // parsed; release with Release().
  CPDF_Object* ShowObject(const std::string& which) const {
    std::string out;
    if (!Capture("qpdf " + Password() + " --show-object=" + which + " " + path_, out))
      return nullptr;
    return PDF_ParseObjectFromString(View(out));
  }

  // Returns an owned object: object objnum of qpdf's decryption, its streams
  // decoded; release with Release(). Null when the decryption lacks it.
  CPDF_Object* DecryptedObject(KL_UINT32 objnum) const {
    CPDF_ObjectParser parser;
    parser.Attach(decrypted_reader_, 0);
    for (const ObjectEntry& entry : decrypted_objects_) {
      if (entry.objnum == objnum) return ReadIndirect(parser, entry);
    }
    return nullptr;
  }

  std::string Password() const { return "--password=" + Quote(config_->owner); }

  const std::string& path() const { return path_; }
  const std::string& decrypted_path() const { return decrypted_path_; }
  CPDF_Dictionary* encrypt() const { return encrypt_->GetDict(); }
  CPDF_Array* id() const { return trailer_->GetDict()->GetArray("ID"); }
  KL_UINT32 encrypt_objnum() const { return encrypt_objnum_; }
  KL_UINT32 root_objnum() const { return root_objnum_; }
  KL_INT32 permissions() const { return permissions_; }
  const std::vector<ObjectEntry>& objects() const { return objects_; }
  IKL_FileRead* reader() const { return reader_; }

 private:
  const EncryptionConfig* config_ = nullptr;
  std::string path_;
  std::string decrypted_path_;
  CPDF_ObjectPtr<CPDF_Object> trailer_;
  CPDF_ObjectPtr<CPDF_Object> encrypt_;
  KL_UINT32 encrypt_objnum_ = 0;
  KL_UINT32 root_objnum_ = 0;
  KL_INT32 permissions_ = 0;
  std::vector<ObjectEntry> objects_;
  std::vector<ObjectEntry> decrypted_objects_;
  IKL_FileRead* reader_ = nullptr;
  IKL_FileRead* decrypted_reader_ = nullptr;
};

// Compares an object read from the encrypted file with qpdf's decryption:
// equal objects; for streams equal dictionaries apart from the storage
// entries, and the stream decoded by the accessor equal to qpdf's decoding.
void ExpectDecryptedAsQpdf(const CPDF_Object* object, const CPDF_Object* expected) {
  ASSERT_TRUE(object && expected);
  if (!object->IsStream()) {
    EXPECT_TRUE(object->Equals(expected));
    return;
  }
  ASSERT_TRUE(expected->IsStream());
  CPDF_ObjectPtr<CPDF_Dictionary> dict(WithoutStorageKeys(object->GetDict()));
  CPDF_ObjectPtr<CPDF_Dictionary> expected_dict(WithoutStorageKeys(expected->GetDict()));
  EXPECT_TRUE(dict->Equals(expected_dict.get()));
  CPDF_StreamAccessor accessor;
  ASSERT_TRUE(accessor.Load(object->AsStream()));
  const CPDF_Stream* want = expected->AsStream();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize()),
            std::string(reinterpret_cast<const char*>(want->GetRawData()), want->GetRawSize()))
      << (object->AsStream()->IsMemoryBased() ? "in memory" : "from the file");
}

class EncryptedCorpusTest : public testing::TestWithParam<EncryptionConfig> {
 protected:
  // The process-wide registry with a codec module set, for the decoders;
  // the files, made once per configuration.
  static void SetUpTestSuite() {
    created_registry_ = !CPDF_ModuleRegistry::Instance();
    ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
    modules_ = CKL_CodecModules::New();
    previous_modules_ = CPDF_ModuleRegistry::Instance()->GetCodecModules();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
    if (!HaveQpdf()) return;
    std::string dir = (std::filesystem::temp_directory_path() / "pagory_security_XXXXXX").string();
    if (!mkdtemp(dir.data())) return;
    dir_ = dir;
    std::ofstream(dir_ + "/source.pdf", std::ios::binary) << SourcePdf();
  }
  static void TearDownTestSuite() {
    files_.clear();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    CPDF_ModuleRegistry::Instance()->SetCodecModules(previous_modules_);
    CKL_CodecModules::Delete(modules_);
    if (created_registry_) CPDF_ModuleRegistry::DestroyInstance();
  }
  void SetUp() override {
    if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
    ASSERT_FALSE(dir_.empty());
    std::unique_ptr<EncryptedFile>& file = files_[GetParam().name];
    if (!file) {
      file = std::make_unique<EncryptedFile>();
      if (!file->Make(dir_, dir_ + "/source.pdf", GetParam())) file.reset();
    }
    ASSERT_TRUE(file) << "qpdf could not make or read the file";
    file_ = file.get();
  }

  static inline bool created_registry_ = false;
  static inline CKL_CodecModules* modules_ = nullptr;
  static inline CKL_CodecModules* previous_modules_ = nullptr;
  static inline std::string dir_;
  static inline std::map<std::string, std::unique_ptr<EncryptedFile>> files_;
  const EncryptedFile* file_ = nullptr;
};

TEST_P(EncryptedCorpusTest, PasswordsOpenTheHandlerAsQpdfDoes) {
  const EncryptionConfig& config = GetParam();
  struct Case {
    std::string password;
    bool opens;
    bool owner_access;
  } cases[] = {
      {config.user, true, false},
      {config.owner, true, true},
      {"wrong", false, false},
  };
  for (const Case& c : cases) {
    CPDF_StandardSecurityHandler handler;
    ASSERT_EQ(handler.SetupWithPassword(file_->encrypt(), file_->id(), View(c.password)), c.opens)
        << "password '" << c.password << "'";
    if (!c.opens) continue;
    EXPECT_EQ(handler.HasOwnerAccess(), c.owner_access) << c.password;
    EXPECT_EQ(handler.PermissionBits(), file_->permissions()) << c.password;
  }
}

// Every object read through the object parser with the file's cipher equals
// qpdf's decryption of it. Stream bodies are read both into memory
// (decrypted by the parser) and from the file (decrypted by the accessor).
TEST_P(EncryptedCorpusTest, ObjectsDecryptAsQpdfDecryptsThem) {
  CPDF_StandardSecurityHandler handler;
  ASSERT_TRUE(handler.SetupWithPassword(file_->encrypt(), file_->id(), View(GetParam().user)));
  std::unique_ptr<CPDF_ObjectCipher> cipher(handler.NewObjectCipher());
  ASSERT_TRUE(cipher && cipher->Setup(file_->encrypt(), &handler));

  CPDF_ObjectParser parser;
  parser.Attach(file_->reader(), 0);
  parser.SetObjectCipher(cipher.get());
  if (!handler.EncryptsMetadata()) {
    CPDF_ObjectPtr<CPDF_Object> root(file_->DecryptedObject(file_->root_objnum()));
    ASSERT_TRUE(root && root->GetDict());
    const CPDF_Object* metadata = root->GetDict()->GetRawValue("Metadata");
    ASSERT_TRUE(metadata && metadata->IsReference());
    parser.SetClearStreamObjNum(metadata->AsReference()->GetRefObjNum());
  }

  int streams = 0;
  for (const ObjectEntry& entry : file_->objects()) {
    if (entry.objnum == file_->encrypt_objnum()) continue;
    SCOPED_TRACE(testing::Message() << "object " << entry.objnum);
    CPDF_ObjectPtr<CPDF_Object> expected(file_->DecryptedObject(entry.objnum));
    for (bool file_streams : {false, true}) {
      parser.SetFileStreams(file_streams);
      CPDF_ObjectPtr<CPDF_Object> object(ReadIndirect(parser, entry));
      ASSERT_TRUE(object);
      // Loaded through a document, the object would carry its number, on
      // which a file stream's key depends.
      object->SetObjNum(entry.objnum);
      ExpectDecryptedAsQpdf(object.get(), expected.get());
      object->SetObjNum(0);
      streams += object->IsStream() && file_streams ? 1 : 0;
    }
  }
  EXPECT_EQ(streams, 4);
}

bool IsStorageKey(const CKL_ByteString& key) {
  return key == "Length" || key == "Filter" || key == "DecodeParms";
}

// Walks two documents' object graphs side by side, following references,
// and expects the same objects: streams by their decoded data, their
// dictionaries apart from the storage entries. Each of our indirect objects
// is compared once, which also ends the walk on loops (Parent).
class GraphComparer {
 public:
  // With a table, each of our streams then gives its body back to the file
  // (as a font program none of the fonts uses does) and is compared again.
  explicit GraphComparer(CPDF_IndirectObjectTable* release_from = nullptr)
      : release_from_(release_from) {}
  void Compare(const CPDF_Object* ours, const CPDF_Object* theirs, const std::string& path) {
    SCOPED_TRACE(path);
    if (ours && ours->IsReference()) {
      if (!visited_.insert(ours->AsReference()->GetRefObjNum()).second) return;
      ours = ours->Resolve();
    }
    if (theirs && theirs->IsReference()) theirs = theirs->Resolve();
    ASSERT_TRUE(ours && theirs);
    ASSERT_EQ(ours->GetType(), theirs->GetType());
    ++compared_;
    if (ours->IsArray()) {
      const CPDF_Array* a = ours->AsArray();
      const CPDF_Array* b = theirs->AsArray();
      ASSERT_EQ(a->GetCount(), b->GetCount());
      for (KL_INT32 i = 0; i < a->GetCount(); ++i)
        Compare(a->GetRawValue(i), b->GetRawValue(i), path + "[" + std::to_string(i) + "]");
    } else if (ours->IsDictionary() || ours->IsStream()) {
      CompareDicts(ours->GetDict(), theirs->GetDict(), ours->IsStream(), path);
      if (ours->IsStream()) CompareData(ours->AsStream(), theirs->AsStream());
    } else {
      EXPECT_TRUE(ours->Equals(theirs));
    }
  }
  int compared() const { return compared_; }
  int streams() const { return streams_; }

 private:
  void CompareDicts(const CPDF_Dictionary* ours, const CPDF_Dictionary* theirs, bool stream,
                    const std::string& path) {
    std::set<std::string> our_keys, their_keys;
    CKL_ByteString key;
    for (KL_POSITION at = ours->FirstPosition(); at;) {
      ours->NextEntry(at, key);
      if (!stream || !IsStorageKey(key)) our_keys.insert(std::string(key, key.GetLength()));
    }
    for (KL_POSITION at = theirs->FirstPosition(); at;) {
      theirs->NextEntry(at, key);
      if (!stream || !IsStorageKey(key)) their_keys.insert(std::string(key, key.GetLength()));
    }
    ASSERT_EQ(our_keys, their_keys);
    for (const std::string& k : our_keys) {
      CKL_ByteStringView view(k.data(), k.size());
      Compare(ours->GetRawValue(view), theirs->GetRawValue(view), path + "/" + k);
    }
  }
  // Copied at once: the body a stream loaded in place (Load) keeps could not
  // be released.
  static std::string Decoded(const CPDF_Stream* stream) {
    CPDF_StreamAccessor accessor;
    EXPECT_TRUE(accessor.LoadBriefly(stream, false));
    return std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize());
  }
  void CompareData(const CPDF_Stream* ours, const CPDF_Stream* theirs) {
    const std::string expected = Decoded(theirs);
    EXPECT_EQ(Decoded(ours), expected);
    ++streams_;
    if (!release_from_) return;
    // An empty body has nothing to give.
    const bool has_body = ours->GetRawSize() > 0;
    EXPECT_EQ(release_from_->ReleaseStreamBody(const_cast<CPDF_Stream*>(ours)), has_body);
    EXPECT_EQ(ours->IsMemoryBased(), !has_body);
    EXPECT_EQ(Decoded(ours), expected);
  }

  CPDF_IndirectObjectTable* release_from_;
  std::set<KL_UINT32> visited_;
  int compared_ = 0;
  int streams_ = 0;
};

// Opens the file through the parser with each password, as the reader
// does, and compares the whole document with qpdf's decryption of it,
// opened the same way.
void ExpectFileOpensAsQpdfDecryptsIt(const EncryptedFile& file, const EncryptionConfig& config) {
  struct Case {
    std::string password;
    KL_INT32 result;
    bool owner_access;
  } cases[] = {
      {config.user, CPDF_Parser::kSuccess, false},
      {config.owner, CPDF_Parser::kSuccess, true},
      {"wrong", CPDF_Parser::kPasswordError, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("password '" + c.password + "'");
    CPDF_Parser parser;
    parser.SetPassword(View(c.password));
    ASSERT_EQ(parser.OpenFile(View(file.path()), false), c.result);
    if (c.result != CPDF_Parser::kSuccess) continue;
    EXPECT_EQ(parser.HasOwnerAccess(), c.owner_access);
    EXPECT_EQ(static_cast<KL_INT32>(parser.PermissionBits()), file.permissions());
    // The password stays available to the rest of the program.
    EXPECT_EQ(std::string(parser.Password(), parser.Password().GetLength()), c.password);

    CPDF_Parser decrypted;
    ASSERT_EQ(decrypted.OpenFile(View(file.decrypted_path()), false), CPDF_Parser::kSuccess);
    CPDF_Document* ours = parser.GetDocument();
    CPDF_Document* theirs = decrypted.GetDocument();
    GraphComparer comparer(ours->GetObjectTable());
    comparer.Compare(ours->GetRoot(), theirs->GetRoot(), "Root");
    comparer.Compare(ours->GetInfo(), theirs->GetInfo(), "Info");
    EXPECT_GE(comparer.compared(), 20);
    EXPECT_EQ(comparer.streams(), 4);
  }
}

TEST_P(EncryptedCorpusTest, FilesOpenThroughTheParserAsQpdfDecryptsThem) {
  ExpectFileOpensAsQpdfDecryptsIt(*file_, GetParam());
}

using EncryptedObjectStreamTest = EncryptedCorpusTest;

TEST_P(EncryptedObjectStreamTest, FilesOpenThroughTheParserAsQpdfDecryptsThem) {
  ExpectFileOpensAsQpdfDecryptsIt(*file_, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Qpdf, EncryptedObjectStreamTest, testing::ValuesIn(kObjectStreamConfigs),
                         [](const testing::TestParamInfo<EncryptionConfig>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Qpdf, EncryptedCorpusTest, testing::ValuesIn(kConfigs),
                         [](const testing::TestParamInfo<EncryptionConfig>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

}  // namespace cpdf_encrypted_corpus_test
