// The indirect object table: loading on demand, numbers, deletion,
// placement, parsing from memory, importing from another table, modified
// flags, re-entrant loads and loading from two threads.
#include "pdf/document/cpdf_indirectobjecttable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"

namespace cpdf_indirectobjecttable_test {

namespace {

std::string Text(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

// A loader over objects written as PDF text, parsed by the real object
// parser with the table, so that references made in them resolve through it.
// An object may sit "inside" another (as in an object stream): loading it
// first loads its container through the table, as the file parser does.
// Counts the loads of each number; numbers it does not hold load as null.
class FakeLoader final : public IPDF_ObjectLoader {
 public:
  explicit FakeLoader(KL_UINT32 max_objnum = 0) : max_objnum_(max_objnum) {}

  void Set(KL_UINT32 objnum, std::string text, KL_UINT32 container = 0) {
    texts_[objnum] = {std::move(text), container};
  }
  int Loads(KL_UINT32 objnum) {
    std::lock_guard<std::mutex> guard(mutex_);
    return loads_[objnum];
  }

  KL_UINT32 RootObjectNumber() override { return 0; }
  KL_UINT32 InfoObjectNumber() override { return 0; }
  CPDF_Object* LoadObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                          CPDF_ParseOptions* options) override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      ++loads_[objnum];
    }
    auto it = texts_.find(objnum);
    if (it == texts_.end()) return nullptr;
    if (it->second.container != 0 && !table->GetObject(it->second.container)) return nullptr;
    return Parse(table, objnum, it->second.text, options);
  }
  KL_UINT32 MaxObjectNumber() override { return max_objnum_; }
  CPDF_Array* GetFileID() override { return nullptr; }
  CPDF_Dictionary* EncryptionDictionary() override { return nullptr; }
  KL_DWORD PermissionBits() override { return 0xFFFFFFFF; }
  bool HasOwnerAccess() override { return true; }
  bool IsFormXObject(KL_UINT32 objnum, bool& is_form) override {
    is_form = false;
    return false;
  }
  void FreeXrefEntry(KL_UINT32 objnum) override { freed.push_back(objnum); }
  void RefreshStreamOffset(CPDF_Stream* stream) override { refreshed.push_back(stream); }
  bool MoveStreamBodyToFile(CPDF_Stream* stream) override {
    moved.push_back(stream);
    return true;
  }
  KL_BYTE LoadObjectType(CPDF_IndirectObjectTable* table, KL_UINT32 objnum) override {
    ++type_queries;
    auto it = texts_.find(objnum);
    if (it == texts_.end()) return 0;
    IKL_MemoryStream* stream = MemoryStream(it->second.text);
    CPDF_ObjectParser parser;
    parser.Attach(stream, 0);
    KL_BYTE type = parser.ReadObjectType();
    stream->Release();
    return type;
  }

  std::vector<KL_UINT32> freed;
  std::vector<CPDF_Stream*> refreshed;
  std::vector<CPDF_Stream*> moved;
  int type_queries = 0;

 private:
  struct Entry {
    std::string text;
    KL_UINT32 container;
  };

  static IKL_MemoryStream* MemoryStream(const std::string& text) {
    return KL_CreateMemoryStream(reinterpret_cast<KL_BYTE*>(const_cast<char*>(text.data())),
                                 text.size(), false);
  }
  static CPDF_Object* Parse(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                            const std::string& text, CPDF_ParseOptions* options) {
    IKL_MemoryStream* stream = MemoryStream(text);
    CPDF_ObjectParser parser;
    parser.Attach(stream, 0);
    CPDF_Object* object = parser.ReadObject(table, objnum, 0, 0, options);
    stream->Release();
    return object;
  }

  KL_UINT32 max_objnum_;
  std::map<KL_UINT32, Entry> texts_;
  std::mutex mutex_;
  std::map<KL_UINT32, int> loads_;
};

TEST(ObjectTableTest, LoadsOnDemandOnceAndKeepsNothingForMissingNumbers) {
  FakeLoader loader(57);
  loader.Set(3, "<< /Type /Font >>");
  CPDF_IndirectObjectTable table(&loader);
  EXPECT_EQ(table.GetLastObjNum(), 57u);

  CPDF_Object* font = table.GetObject(3);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetObjNum(), 3u);
  EXPECT_FALSE(font->IsModified());
  EXPECT_EQ(table.GetObject(3), font);
  EXPECT_EQ(loader.Loads(3), 1);

  EXPECT_EQ(table.GetObject(40), nullptr);
  EXPECT_EQ(table.GetObject(40), nullptr);
  EXPECT_EQ(loader.Loads(40), 2);
  EXPECT_EQ(table.GetObjectType(40), 0);
}

TEST(ObjectTableTest, TypeQueriesAnswerWithoutKeepingObjects) {
  FakeLoader loader(10);
  loader.Set(4, "[1 2]");
  loader.Set(5, "6 0 R");
  CPDF_IndirectObjectTable table(&loader);
  EXPECT_EQ(table.GetObjectType(4), CPDF_Object::kArray);
  EXPECT_EQ(table.GetObjectType(5), CPDF_Object::kReference);
  EXPECT_EQ(loader.Loads(4), 0);
  EXPECT_EQ(table.GetStartPosition(), nullptr);
  // A reference reports its target's type the same way.
  auto reference = CPDF_ObjectPtr<CPDF_Reference>(CPDF_Reference::Create(&table, 4));
  EXPECT_EQ(reference->GetDirectType(), CPDF_Object::kArray);
  EXPECT_EQ(loader.Loads(4), 0);
  // Once held, the held object answers.
  ASSERT_NE(reference->Resolve(), nullptr);
  int queries = loader.type_queries;
  EXPECT_EQ(table.GetObjectType(4), CPDF_Object::kArray);
  EXPECT_EQ(loader.type_queries, queries);

  CPDF_IndirectObjectTable in_memory(nullptr);
  EXPECT_EQ(in_memory.GetObjectType(4), 0);
  EXPECT_EQ(in_memory.GetObject(4), nullptr);
}

// References made by the parser resolve through loads: accessors, equality
// and resolving copies load their targets on demand, and chains that loop
// in the file end.
TEST(ObjectTableTest, ReferencesResolveThroughOnDemandLoads) {
  FakeLoader loader(20);
  loader.Set(1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>");
  loader.Set(2, "<< /Type /Page /Parent 1 0 R /Rotate 5 0 R /Next 7 0 R >>");
  loader.Set(5, "90");
  loader.Set(7, "8 0 R");
  loader.Set(8, "7 0 R");
  CPDF_IndirectObjectTable table(&loader);
  CPDF_Dictionary* page = table.GetObject(2)->AsDictionary();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(loader.Loads(1), 0);

  EXPECT_EQ(page->GetInteger("Rotate"), 90);
  auto ninety = CPDF_ObjectPtr<CPDF_Number>(CPDF_Number::Create(90));
  EXPECT_TRUE(page->GetRawValue("Rotate")->Equals(ninety.get()));
  EXPECT_TRUE(ninety->Equals(page->GetRawValue("Rotate")));
  EXPECT_EQ(page->GetDict("Parent"), table.GetObject(1));
  EXPECT_EQ(page->GetRawValue("Parent")->GetDirectType(), CPDF_Object::kDictionary);

  // 7 and 8 refer to each other.
  EXPECT_EQ(page->GetInteger("Next"), 0);
  EXPECT_EQ(page->GetDict("Next"), nullptr);
  EXPECT_TRUE(page->GetString("Next").IsEmpty());
  EXPECT_EQ(loader.Loads(7), 1);
  EXPECT_EQ(loader.Loads(8), 1);

  // A resolving copy of the page holds its parent, whose Kids lead back to
  // the page as a reference.
  auto copy = CPDF_ObjectPtr<CPDF_Object>(page->Clone(true));
  ASSERT_NE(copy, nullptr);
  CPDF_Dictionary* parent = copy->AsDictionary()->GetRawValue("Parent")->AsDictionary();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->GetInteger("Count"), 1);
  CPDF_Reference* back = parent->GetArray("Kids")->GetRawValue(0)->AsReference();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetRefObjNum(), 2u);
  EXPECT_EQ(copy->AsDictionary()->GetRawValue("Rotate")->GetInteger(), 90);
  EXPECT_EQ(loader.Loads(1), 1);
}

TEST(ObjectTableTest, AddObjectGivesTheNextNumbers) {
  FakeLoader loader(57);
  CPDF_IndirectObjectTable table(&loader);
  CPDF_Dictionary* first = CPDF_Dictionary::Create();
  CPDF_Dictionary* second = CPDF_Dictionary::Create();
  EXPECT_EQ(table.AddObject(first), 58u);
  EXPECT_EQ(table.AddObject(second), 59u);
  EXPECT_EQ(first->GetObjNum(), 58u);
  EXPECT_TRUE(first->IsModified());
  EXPECT_EQ(table.GetObject(59), second);
  EXPECT_EQ(loader.Loads(59), 0);

  // An object that has a number keeps it, and its flag.
  second->SetModified(false);
  EXPECT_EQ(table.AddObject(second), 59u);
  EXPECT_FALSE(second->IsModified());
  EXPECT_EQ(table.GetLastObjNum(), 59u);
  EXPECT_EQ(table.AddObject(nullptr), 0u);

  // Numbers never go back, not even when asked to.
  table.SetLastObjNum(10);
  EXPECT_EQ(table.GetLastObjNum(), 59u);
  table.SetLastObjNum(100);
  EXPECT_EQ(table.AddObject(CPDF_Null::Create()), 101u);

  CPDF_IndirectObjectTable empty(nullptr);
  EXPECT_EQ(empty.AddObject(CPDF_Null::Create()), 1u);
}

TEST(ObjectTableTest, DeletedObjectsAreKeptButNeverReturned) {
  FakeLoader loader(20);
  loader.Set(7, "<< /A 1 >>");
  CPDF_IndirectObjectTable table(&loader);
  ASSERT_NE(table.GetObject(7), nullptr);
  table.DeleteObject(7);
  EXPECT_EQ(table.GetObject(7), nullptr);
  EXPECT_EQ(table.GetObjectType(7), CPDF_Object::kDictionary);
  EXPECT_EQ(loader.Loads(7), 1);
  EXPECT_EQ(loader.freed, std::vector<KL_UINT32>{7});

  // Freeing a deleted number does nothing: the object is still held.
  table.FreeObject(7);
  EXPECT_EQ(table.GetObjectType(7), CPDF_Object::kDictionary);
  EXPECT_EQ(table.ParseObjectFromBuffer(reinterpret_cast<const KL_BYTE*>("7 0 obj 1"), 9), nullptr);

  // A deleted object still counts for the modified flags.
  EXPECT_FALSE(table.AnyModified());
  KL_POSITION position = table.GetStartPosition();
  KL_UINT32 objnum = 0;
  CPDF_Object* object = nullptr;
  table.GetNextAssoc(position, objnum, object);
  EXPECT_EQ(objnum, 7u);
  EXPECT_EQ(object->GetObjNum(), CPDF_Object::kDeletedObjNum);
  object->SetModified(true);
  EXPECT_TRUE(table.AnyModified());

  // Deleting a number that is not held only frees its entry.
  table.DeleteObject(8);
  EXPECT_EQ(loader.freed, (std::vector<KL_UINT32>{7, 8}));
}

TEST(ObjectTableTest, FreedObjectsLoadAgain) {
  FakeLoader loader(20);
  loader.Set(2, "(text)");
  CPDF_IndirectObjectTable table(&loader);
  ASSERT_NE(table.GetObject(2), nullptr);
  table.FreeObject(2);
  EXPECT_EQ(table.GetStartPosition(), nullptr);
  CPDF_Object* again = table.GetObject(2);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Text(again->GetString()), "text");
  EXPECT_EQ(loader.Loads(2), 2);
  table.FreeObject(99);  // nothing held
}

TEST(ObjectTableTest, PutObjectAtReplacesAndRefusesWhatItCannotOwn) {
  CPDF_IndirectObjectTable table(nullptr);
  CPDF_Number* old_value = CPDF_Number::Create(1);
  ASSERT_TRUE(table.PutObjectAt(12, old_value));
  EXPECT_EQ(table.GetLastObjNum(), 12u);
  EXPECT_FALSE(old_value->IsModified());

  CPDF_Number* new_value = CPDF_Number::Create(2);
  new_value->SetModified(true);
  ASSERT_TRUE(table.PutObjectAt(12, new_value));
  EXPECT_EQ(table.GetObject(12), new_value);
  EXPECT_EQ(new_value->GetObjNum(), 12u);
  EXPECT_FALSE(new_value->IsModified());
  // Placing the object that is already there keeps it alive.
  ASSERT_TRUE(table.PutObjectAt(12, new_value));
  EXPECT_EQ(table.GetObject(12)->GetInteger(), 2);

  CPDF_Number* loose = CPDF_Number::Create(3);
  EXPECT_FALSE(table.PutObjectAt(0, loose));
  EXPECT_FALSE(table.PutObjectAt(CPDF_Object::kDeletedObjNum, loose));
  EXPECT_FALSE(table.PutObjectAt(5, nullptr));
  // An object held under another number would be owned twice.
  EXPECT_FALSE(table.PutObjectAt(13, new_value));
  EXPECT_EQ(table.GetObject(13), nullptr);
  EXPECT_EQ(loose->GetObjNum(), 0u);
  loose->Release();

  ASSERT_TRUE(table.PutObjectAt(4, CPDF_Null::Create()));
  EXPECT_EQ(table.GetLastObjNum(), 12u);

  // Held numbers, deleted ones included; asking loads nothing.
  EXPECT_TRUE(table.HoldsObject(12));
  EXPECT_TRUE(table.HoldsObject(4));
  EXPECT_FALSE(table.HoldsObject(13));
  table.DeleteObject(4);
  EXPECT_TRUE(table.HoldsObject(4));
  table.FreeObject(12);
  EXPECT_FALSE(table.HoldsObject(12));
}

TEST(ObjectTableTest, ParseObjectFromBuffer) {
  struct Case {
    const char* what;
    std::string text;
    KL_UINT32 objnum;  // 0: nothing is kept
  };
  const Case cases[] = {
      {"object", "5 0 obj\n<< /Type /Annot /P 3 0 R >>\nendobj", 5},
      {"number object", "6 2 obj 42 endobj", 6},
      {"reference", "5 0 R", 0},
      {"no generation", "5 obj 1", 0},
      {"word for a number", "x 0 obj 1", 0},
      {"object 0", "0 0 obj 1", 0},
      {"nothing after obj", "9 0 obj", 0},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    CPDF_IndirectObjectTable table(nullptr);
    CPDF_Object* object = table.ParseObjectFromBuffer(
        reinterpret_cast<const KL_BYTE*>(c.text.data()), static_cast<KL_UINT32>(c.text.size()));
    if (c.objnum == 0) {
      EXPECT_EQ(object, nullptr) << c.what;
      EXPECT_EQ(table.GetStartPosition(), nullptr) << c.what;
      EXPECT_EQ(table.GetLastObjNum(), 0u) << c.what;
      continue;
    }
    ASSERT_NE(object, nullptr) << c.what;
    EXPECT_EQ(object->GetObjNum(), c.objnum) << c.what;
    EXPECT_EQ(table.GetObject(c.objnum), object) << c.what;
    EXPECT_EQ(table.GetLastObjNum(), c.objnum) << c.what;
  }

  // A held number answers the held object without parsing.
  CPDF_IndirectObjectTable table(nullptr);
  CPDF_Dictionary* held = CPDF_Dictionary::Create();
  ASSERT_TRUE(table.PutObjectAt(5, held));
  const std::string text = "5 0 obj (other) endobj";
  EXPECT_EQ(table.ParseObjectFromBuffer(reinterpret_cast<const KL_BYTE*>(text.data()),
                                        static_cast<KL_UINT32>(text.size())),
            held);
  // References in a parsed object resolve through the table.
  const std::string annot = "8 0 obj << /P 5 0 R >> endobj";
  CPDF_Object* parsed = table.ParseObjectFromBuffer(reinterpret_cast<const KL_BYTE*>(annot.data()),
                                                    static_cast<KL_UINT32>(annot.size()));
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->GetDict()->GetDict("P"), held);
}

TEST(ObjectTableTest, ModifiedFlagsAreSetAndCleared) {
  FakeLoader loader(5);
  loader.Set(1, "<< /Type /Catalog /Pages 2 0 R >>");
  loader.Set(2, "<< /Type /Pages /Count 0 >>");
  CPDF_IndirectObjectTable table(&loader);
  CPDF_Dictionary* root = table.GetObject(1)->AsDictionary();
  ASSERT_NE(root, nullptr);
  CPDF_Dictionary* pages = root->GetDict("Pages");
  ASSERT_NE(pages, nullptr);
  EXPECT_FALSE(table.AnyModified());

  pages->PutInteger("Count", 1);
  EXPECT_TRUE(pages->IsModified());
  EXPECT_FALSE(root->IsModified());
  EXPECT_TRUE(table.AnyModified());
  table.ResetModified();
  EXPECT_FALSE(table.AnyModified());

  table.AddObject(CPDF_Dictionary::Create());
  EXPECT_TRUE(table.AnyModified());
  table.ResetModified();
  EXPECT_FALSE(table.AnyModified());
}

// Makes a dictionary with /N n, counting makings and deletions; fails the
// first `failures` times.
class CountingMaker final : public IPDF_DeferredObject {
 public:
  CountingMaker(int n, int* made, int* deleted, int failures = 0)
      : n_(n), made_(made), deleted_(deleted), failures_(failures) {}
  ~CountingMaker() override { ++*deleted_; }
  CPDF_Object* Make() override {
    if (failures_ > 0) {
      --failures_;
      return nullptr;
    }
    ++*made_;
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    if (dict) dict->PutInteger("N", n_);
    return dict;
  }

 private:
  int n_;
  int* made_;
  int* deleted_;
  int failures_;
};

// Every way a number is read makes a deferred object (once), and the table
// then reads exactly as if it had been added at once; the ways that drop it
// delete the maker without making.
TEST(ObjectTableTest, DeferredObjectsReadAsAddedOnes) {
  enum class Read { kGet, kType, kWalk, kDelete, kReplace, kFree, kClose, kReset };
  struct Case {
    const char* name;
    Read read;
    bool made;
    bool modified;  // the made object's flag
  };
  const Case cases[] = {
      {"GetObject", Read::kGet, true, true},
      {"GetObjectType", Read::kType, true, true},
      {"a walk", Read::kWalk, true, true},
      {"DeleteObject", Read::kDelete, true, true},
      {"ResetModified, then GetObject", Read::kReset, true, false},
      {"PutObjectAt over it", Read::kReplace, false, false},
      {"FreeObject", Read::kFree, false, false},
      {"the table's end", Read::kClose, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int made = 0, deleted = 0;
    FakeLoader loader(7);
    auto table = std::make_unique<CPDF_IndirectObjectTable>(&loader);
    ASSERT_EQ(table->AddObject(CPDF_Null::Create()), 8u);
    ASSERT_EQ(table->AddDeferredObject(new CountingMaker(9, &made, &deleted)), 9u);
    ASSERT_EQ(table->AddObject(CPDF_Null::Create()), 10u);
    EXPECT_TRUE(table->HoldsObject(9));
    EXPECT_EQ(made, 0);
    CPDF_Object* object = nullptr;
    switch (c.read) {
      case Read::kGet:
        object = table->GetObject(9);
        break;
      case Read::kType:
        EXPECT_EQ(table->GetObjectType(9), CPDF_Object::kDictionary);
        break;
      case Read::kWalk: {
        KL_POSITION position = table->GetStartPosition();
        while (position) {
          KL_UINT32 objnum = 0;
          CPDF_Object* held = nullptr;
          table->GetNextAssoc(position, objnum, held);
          if (objnum == 9) object = held;
        }
        ASSERT_NE(object, nullptr);
        break;
      }
      case Read::kDelete:
        table->DeleteObject(9);
        EXPECT_EQ(table->GetObject(9), nullptr);
        break;
      case Read::kReset:
        EXPECT_TRUE(table->AnyModified());
        table->ResetModified();
        EXPECT_FALSE(table->AnyModified());
        EXPECT_EQ(made, 0);
        object = table->GetObject(9);
        break;
      case Read::kReplace:
        EXPECT_TRUE(table->PutObjectAt(9, CPDF_Null::Create()));
        EXPECT_EQ(table->GetObject(9)->GetType(), CPDF_Object::kNull);
        break;
      case Read::kFree:
        table->FreeObject(9);
        EXPECT_FALSE(table->HoldsObject(9));
        EXPECT_EQ(loader.Loads(9), 0);
        break;
      case Read::kClose:
        table.reset();
        break;
    }
    EXPECT_EQ(made, c.made ? 1 : 0);
    if (object) {
      EXPECT_EQ(object->GetObjNum(), 9u);
      EXPECT_EQ(object->GetDict()->GetInteger("N"), 9);
      EXPECT_EQ(object->IsModified(), c.modified);
      // Kept: asked again, the same object, not made again.
      EXPECT_EQ(table->GetObject(9), object);
    }
    if (table) {
      EXPECT_EQ(table->AddObject(CPDF_Null::Create()), 11u);
      EXPECT_EQ(made, c.made ? 1 : 0);
      table.reset();
    }
    EXPECT_EQ(deleted, 1);
  }
}

// A maker that cannot make is still held: no read falls through to the
// loader (which would put the file's object in its place), the next read
// asks the maker again, and deleting the number forgets the maker, so the
// deleted object never comes back.
TEST(ObjectTableTest, DeferredObjectsThatFailAreNotTakenForAbsentOnes) {
  enum class Read { kGet, kType, kParse, kWalk, kDelete };
  struct Case {
    const char* name;
    Read read;
    bool held_after;
  };
  const Case cases[] = {
      {"GetObject", Read::kGet, true},
      {"GetObjectType", Read::kType, true},
      {"ParseObjectFromBuffer", Read::kParse, true},
      {"a walk", Read::kWalk, true},
      {"DeleteObject", Read::kDelete, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int made = 0, deleted = 0;
    FakeLoader loader(8);
    loader.Set(9, "(from the file)");
    CPDF_IndirectObjectTable table(&loader);
    ASSERT_EQ(table.AddDeferredObject(new CountingMaker(9, &made, &deleted, 1)), 9u);
    switch (c.read) {
      case Read::kGet:
        EXPECT_EQ(table.GetObject(9), nullptr);
        break;
      case Read::kType:
        EXPECT_EQ(table.GetObjectType(9), 0);
        break;
      case Read::kParse: {
        const std::string text = "9 0 obj (parsed) endobj";
        EXPECT_EQ(table.ParseObjectFromBuffer(reinterpret_cast<const KL_BYTE*>(text.data()),
                                              static_cast<KL_UINT32>(text.size())),
                  nullptr);
        break;
      }
      case Read::kWalk: {
        KL_POSITION position = table.GetStartPosition();
        KL_UINT32 objnum = 0;
        CPDF_Object* object = nullptr;
        table.GetNextAssoc(position, objnum, object);
        EXPECT_EQ(objnum, 9u);
        EXPECT_EQ(object, nullptr);
        break;
      }
      case Read::kDelete:
        table.DeleteObject(9);
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(loader.freed, std::vector<KL_UINT32>{9});
        break;
    }
    EXPECT_EQ(loader.Loads(9), 0);
    EXPECT_EQ(loader.type_queries, 0);
    EXPECT_EQ(table.HoldsObject(9), c.held_after);
    EXPECT_EQ(table.AddObject(CPDF_Null::Create()), 10u);
    if (c.held_after) {
      // Asked again, the maker makes now.
      CPDF_Object* object = table.GetObject(9);
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->GetDict()->GetInteger("N"), 9);
      EXPECT_EQ(made, 1);
    } else {
      EXPECT_EQ(made, 0);
    }
  }
}

// Makes a dictionary after using the table for its own number (1); the
// table must neither make again without end nor write into an entry dropped
// or replaced meanwhile.
class ReentrantMaker final : public IPDF_DeferredObject {
 public:
  enum class Use { kGet, kFree, kReplace, kDelete };
  struct Counts {
    int calls = 0;
    int deleted = 0;
    bool inner_read_null = true;
  };
  ReentrantMaker(CPDF_IndirectObjectTable* table, Use use, bool fails, Counts* counts)
      : table_(table), use_(use), fails_(fails), counts_(counts) {}
  ~ReentrantMaker() override { ++counts_->deleted; }
  CPDF_Object* Make() override {
    // Bounded, so that a table that recurses fails the test instead of
    // overflowing the stack.
    if (++counts_->calls > 4) return nullptr;
    switch (use_) {
      case Use::kGet:
        if (table_->GetObject(1)) counts_->inner_read_null = false;
        break;
      case Use::kFree:
        table_->FreeObject(1);
        break;
      case Use::kReplace:
        EXPECT_TRUE(table_->PutObjectAt(1, CPDF_Null::Create()));
        break;
      case Use::kDelete:
        table_->DeleteObject(1);
        break;
    }
    if (fails_) return nullptr;
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    if (dict) dict->PutInteger("N", 1);
    return dict;
  }

 private:
  CPDF_IndirectObjectTable* table_;
  Use use_;
  bool fails_;
  Counts* counts_;
};

TEST(ObjectTableTest, DeferredObjectsThatUseTheTableWhileMakingEnd) {
  using Use = ReentrantMaker::Use;
  struct Case {
    const char* name;
    Use use;
    bool fails;
    KL_BYTE got;  // the type read back; 0: null
    bool held_after;
  };
  const Case cases[] = {
      {"reads itself", Use::kGet, false, CPDF_Object::kDictionary, true},
      {"reads itself and fails", Use::kGet, true, 0, true},
      {"frees itself", Use::kFree, false, 0, false},
      {"replaces itself", Use::kReplace, false, CPDF_Object::kNull, true},
      {"deletes itself", Use::kDelete, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReentrantMaker::Counts counts;
    {
      CPDF_IndirectObjectTable table(nullptr);
      ASSERT_EQ(table.AddDeferredObject(new ReentrantMaker(&table, c.use, c.fails, &counts)), 1u);
      CPDF_Object* object = table.GetObject(1);
      EXPECT_EQ(counts.calls, 1);
      EXPECT_TRUE(counts.inner_read_null);
      EXPECT_EQ(object ? object->GetType() : 0, c.got);
      EXPECT_EQ(table.HoldsObject(1), c.held_after);
      // A maker that made (or lost its entry) is gone at once; one that
      // failed stays for the next read.
      EXPECT_EQ(counts.deleted, c.fails ? 0 : 1);
      if (c.fails) {
        EXPECT_EQ(table.GetObject(1), nullptr);
        EXPECT_EQ(counts.calls, 2);
      } else if (c.use == Use::kGet) {
        EXPECT_EQ(table.GetObject(1), object);
        EXPECT_EQ(object->GetObjNum(), 1u);
      }
    }
    EXPECT_EQ(counts.deleted, 1);
  }
}

// A walk meets the numbers in the same order whether their objects were
// added or deferred, as saved files follow that order; a maker that fails
// answers null and is asked again later.
TEST(ObjectTableTest, DeferredObjectsKeepTheWalkOrderAndRetryAfterAFailure) {
  auto walk = [](CPDF_IndirectObjectTable& table) {
    std::vector<KL_UINT32> numbers;
    KL_POSITION position = table.GetStartPosition();
    while (position) {
      KL_UINT32 objnum = 0;
      CPDF_Object* object = nullptr;
      table.GetNextAssoc(position, objnum, object);
      numbers.push_back(objnum);
    }
    return numbers;
  };
  int made = 0, deleted = 0;
  CPDF_IndirectObjectTable added(nullptr), deferred(nullptr);
  for (int i = 0; i < 3000; ++i) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutInteger("N", i);
    added.AddObject(dict);
    if (i % 3 == 2)
      deferred.AddDeferredObject(new CountingMaker(i, &made, &deleted));
    else
      deferred.AddObject(CPDF_Null::Create());
  }
  EXPECT_EQ(walk(added), walk(deferred));
  EXPECT_EQ(made, 1000);

  CPDF_IndirectObjectTable table(nullptr);
  ASSERT_EQ(table.AddDeferredObject(new CountingMaker(1, &made, &deleted, 1)), 1u);
  EXPECT_EQ(table.GetObject(1), nullptr);
  CPDF_Object* object = table.GetObject(1);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetDict()->GetInteger("N"), 1);
  EXPECT_EQ(table.AddDeferredObject(nullptr), 0u);
}

// A maker whose objects have twins: every copy it makes for a reader that
// only draws leaves its own number unmade, so what is made for the number
// (a save's) is still the one object, made once.
class TwinMaker final : public IPDF_DeferredObject {
 public:
  TwinMaker(const char* key, int* made, int* deleted) : key_(key), made_(made), deleted_(deleted) {}
  ~TwinMaker() override { ++*deleted_; }
  bool GetTwinKey(CKL_ByteString& key) const override {
    if (!key_) return false;
    key = key_;
    return true;
  }
  CPDF_Object* Make() override {
    ++*made_;
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    if (dict) dict->PutInteger("N", *made_);
    return dict;
  }

 private:
  const char* key_;
  int* made_;
  int* deleted_;
};

TEST(ObjectTableTest, DeferredCopiesLeaveTheNumberUnmade) {
  int made = 0, deleted = 0;
  {
    CPDF_IndirectObjectTable table(nullptr);
    ASSERT_EQ(table.AddObject(CPDF_Null::Create()), 1u);
    ASSERT_EQ(table.AddDeferredObject(new TwinMaker("icon", &made, &deleted)), 2u);
    ASSERT_EQ(table.AddDeferredObject(new TwinMaker(nullptr, &made, &deleted)), 3u);
    table.ResetModified();

    CKL_ByteString key;
    EXPECT_TRUE(table.GetDeferredTwinKey(2, key));
    EXPECT_EQ(key, "icon");
    CPDF_ObjectPtr<CPDF_Object> copy(table.MakeDeferredCopy(2));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetObjNum(), 0u);
    EXPECT_EQ(copy->GetDict()->GetInteger("N"), 1);
    EXPECT_TRUE(table.GetDeferredTwinKey(2, key));
    EXPECT_FALSE(table.AnyModified());
    EXPECT_EQ(deleted, 0);

    // A maker without twins, an object added whole and a number never
    // given have no key; a copy is made of any object still deferred.
    for (KL_UINT32 objnum : {3u, 1u, 9u}) EXPECT_FALSE(table.GetDeferredTwinKey(objnum, key));
    CPDF_ObjectPtr<CPDF_Object> other(table.MakeDeferredCopy(3));
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(table.MakeDeferredCopy(1), nullptr);
    EXPECT_EQ(table.MakeDeferredCopy(9), nullptr);

    // The number's own object is made when read, and then has no twin.
    CPDF_Object* object = table.GetObject(2);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object, copy.get());
    EXPECT_EQ(object->GetObjNum(), 2u);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(table.GetDeferredTwinKey(2, key));
    EXPECT_EQ(table.MakeDeferredCopy(2), nullptr);
  }
  EXPECT_EQ(deleted, 2);
}

// A maker that uses the table while it makes a copy: a read of its own
// number answers null, and one that drops its entry is deleted at once and
// gives no copy.
TEST(ObjectTableTest, DeferredCopiesOfMakersThatUseTheTableEnd) {
  using Use = ReentrantMaker::Use;
  struct Case {
    const char* name;
    Use use;
    bool copied;
    bool held_after;
  };
  const Case cases[] = {
      {"reads itself", Use::kGet, true, true},
      {"frees itself", Use::kFree, false, false},
      {"deletes itself", Use::kDelete, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReentrantMaker::Counts counts;
    {
      CPDF_IndirectObjectTable table(nullptr);
      ASSERT_EQ(table.AddDeferredObject(new ReentrantMaker(&table, c.use, false, &counts)), 1u);
      CPDF_ObjectPtr<CPDF_Object> copy(table.MakeDeferredCopy(1));
      EXPECT_EQ(counts.calls, 1);
      EXPECT_TRUE(counts.inner_read_null);
      EXPECT_EQ(copy != nullptr, c.copied);
      EXPECT_EQ(table.HoldsObject(1), c.held_after);
      EXPECT_EQ(counts.deleted, c.copied ? 0 : 1);
    }
    EXPECT_EQ(counts.deleted, 1);
  }
}

// A reference's integer is read without stream data; that must not leave the
// stream's dictionary standing in for the stream.
TEST(ObjectTableTest, IntegerReadsDoNotReplaceStreamsByTheirDictionaries) {
  FakeLoader loader(5);
  loader.Set(4, "<< /Length 3 >>\nstream\nabc\nendstream");
  loader.Set(5, "17");
  CPDF_IndirectObjectTable table(&loader);
  auto holder = CPDF_ObjectPtr<CPDF_Dictionary>(CPDF_Dictionary::Create());
  holder->PutReference("S", &table, 4);
  holder->PutReference("N", &table, 5);
  EXPECT_EQ(holder->GetInteger("N"), 17);
  EXPECT_EQ(holder->GetInteger("S"), 0);
  CPDF_Stream* stream = holder->GetStream("S");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetRawSize(), 3u);

  // The positions asked for come from the full load.
  FakeLoader plain(5);
  plain.Set(4, "<< /Length 3 >>\nstream\nabc\nendstream");
  CPDF_IndirectObjectTable other(&plain);
  CPDF_ParseOptions options;
  options.flags = CPDF_ParseOptions::kNoStreamData;
  CPDF_Object* loaded = other.GetObject(4, &options);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsStream());
  EXPECT_EQ(options.flags, CPDF_ParseOptions::kNoStreamData);
  EXPECT_EQ(options.data_end - options.data_start, 3);
}

// Loads that lead back to the object being loaded end with null for the
// inner request instead of recursing without end.
TEST(ObjectTableTest, ReentrantLoadsEnd) {
  struct Case {
    const char* what;
    std::vector<std::pair<KL_UINT32, std::pair<std::string, KL_UINT32>>> objects;
    KL_UINT32 asked;
    bool loads;
  };
  const Case cases[] = {
      {"object stream listed inside itself", {{20, {"<< /Type /ObjStm >>", 20}}}, 20, false},
      {"object inside a stream listed inside itself",
       {{10, {"42", 20}}, {20, {"<< /Type /ObjStm >>", 20}}},
       10,
       false},
      {"two object streams inside each other",
       {{20, {"<< /Type /ObjStm >>", 21}}, {21, {"<< /Type /ObjStm >>", 20}}},
       20,
       false},
      // The stream still loads: its Length cannot be had, so the parser
      // measures the data up to "endstream".
      {"Length inside the stream's own object stream",
       {{20, {"<< /Length 21 0 R >>\nstream\nabcd\nendstream", 0}}, {21, {"4", 20}}},
       20,
       true},
      {"Length referring to the stream itself",
       {{30, {"<< /Length 30 0 R >>\nstream\nabcd\nendstream", 0}}},
       30,
       true},
  };
  for (const Case& c : cases) {
    FakeLoader loader(40);
    for (const auto& [objnum, entry] : c.objects) loader.Set(objnum, entry.first, entry.second);
    CPDF_IndirectObjectTable table(&loader);
    CPDF_Object* object = table.GetObject(c.asked);
    EXPECT_EQ(object != nullptr, c.loads) << c.what;
    if (object && object->IsStream()) {
      CPDF_StreamAccessor accessor;
      accessor.Load(object->AsStream(), true, 0, false);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize()),
                "abcd\n")
          << c.what;
    }
    for (const auto& [objnum, entry] : c.objects)
      EXPECT_LE(loader.Loads(objnum), 2) << c.what << " " << objnum;
  }
}

TEST(ObjectTableTest, RefreshFileStreamsVisitsOnlyStreamsInTheFile) {
  FakeLoader loader(5);
  CPDF_IndirectObjectTable table(&loader);
  const std::string file = "abcdef";
  IKL_MemoryStream* reader = KL_CreateMemoryStream(
      reinterpret_cast<KL_BYTE*>(const_cast<char*>(file.data())), file.size(), false);
  CPDF_Stream* in_file = CPDF_Stream::Create(nullptr, 0, CPDF_Dictionary::Create());
  in_file->InitOverFile(reader, nullptr, 1, 3, CPDF_Dictionary::Create(), 0);
  CPDF_Stream* in_memory = CPDF_Stream::Create(nullptr, 0, CPDF_Dictionary::Create());
  table.AddObject(in_file);
  table.AddObject(in_memory);
  table.AddObject(CPDF_Dictionary::Create());
  table.RefreshFileStreams();
  EXPECT_EQ(loader.refreshed, std::vector<CPDF_Stream*>{in_file});

  CPDF_IndirectObjectTable no_loader(nullptr);
  no_loader.AddObject(CPDF_Stream::Create(nullptr, 0, nullptr));
  no_loader.RefreshFileStreams();
  table.FreeObject(in_file->GetObjNum());
  reader->Release();
}

// Only a stream as loaded, still under its number, may trade its body for
// the file's bytes: the loader is never asked about anything else. An
// accessor that used the body in place keeps it (it may outlive the font
// that freed the program: a plug-in's accessor, say); a decoded copy or a
// brief load does not.
TEST(ObjectTableTest, OnlyStreamsAsLoadedGiveTheirBodiesUp) {
  FakeLoader loader(10);
  for (KL_UINT32 objnum : {4u, 5u, 6u, 7u, 8u})
    loader.Set(objnum, "<< /Length 3 >>\nstream\nabc\nendstream");
  loader.Set(9, "<< /Length 3 /Filter /ASCIIHexDecode >>\nstream\n616\nendstream");
  CPDF_IndirectObjectTable table(&loader);
  CPDF_Stream* loaded = table.GetObject(4)->AsStream();
  CPDF_Stream* edited = table.GetObject(5)->AsStream();
  CPDF_Stream* deleted = table.GetObject(6)->AsStream();
  CPDF_Stream* lent = table.GetObject(7)->AsStream();
  CPDF_Stream* brief = table.GetObject(8)->AsStream();
  CPDF_Stream* decoded = table.GetObject(9)->AsStream();
  ASSERT_TRUE(loaded && edited && deleted && lent && brief && decoded);
  {
    CPDF_StreamAccessor in_place;
    ASSERT_TRUE(in_place.Load(lent));
    ASSERT_FALSE(in_place.IsOwned());
    CPDF_StreamAccessor briefly;
    ASSERT_TRUE(briefly.LoadBriefly(brief, true));
    ASSERT_FALSE(briefly.IsOwned());
    CPDF_StreamAccessor copy;
    ASSERT_TRUE(copy.Load(decoded));
    ASSERT_TRUE(copy.IsOwned());
  }
  EXPECT_TRUE(lent->IsMemoryBodyKept());
  EXPECT_FALSE(brief->IsMemoryBodyKept());
  EXPECT_FALSE(decoded->IsMemoryBodyKept());
  ASSERT_TRUE(edited->ResetWithData(reinterpret_cast<const KL_BYTE*>("xyz"), 3, nullptr));
  table.DeleteObject(6);
  CPDF_Stream* added = CPDF_Stream::Create(nullptr, 0, CPDF_Dictionary::Create());
  table.AddObject(added);
  CPDF_ObjectPtr<CPDF_Stream> unnumbered(CPDF_Stream::Create(nullptr, 0, nullptr));

  EXPECT_TRUE(table.ReleaseStreamBody(loaded));
  EXPECT_TRUE(table.ReleaseStreamBody(brief));
  EXPECT_TRUE(table.ReleaseStreamBody(decoded));
  for (CPDF_Stream* kept :
       {edited, deleted, lent, added, unnumbered.get(), static_cast<CPDF_Stream*>(nullptr)})
    EXPECT_FALSE(table.ReleaseStreamBody(kept));
  EXPECT_EQ(loader.moved, (std::vector<CPDF_Stream*>{loaded, brief, decoded}));

  CPDF_IndirectObjectTable no_loader(nullptr);
  CPDF_Stream* memory = CPDF_Stream::Create(nullptr, 0, nullptr);
  no_loader.AddObject(memory);
  memory->SetModified(false);
  EXPECT_FALSE(no_loader.ReleaseStreamBody(memory));
}

// Importing from another document.
class ObjectImportTest : public testing::Test {
 protected:
  // The source: a catalog (1) whose Pages (2) has two pages (3, 4) that
  // point back at Pages through Parent and share a font (5) with a font file
  // (6); page 4 also refers to a missing object (9).
  void SetUp() override {
    source_loader_.Set(1, "<< /Type /Catalog /Pages 2 0 R >>");
    source_loader_.Set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    source_loader_.Set(3, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R >> >> >>");
    source_loader_.Set(
        4, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R >> >> /Missing 9 0 R >>");
    source_loader_.Set(5, "<< /Type /Font /FontFile 6 0 R >>");
    source_loader_.Set(6, "<< /Length 4 >>\nstream\nFONT\nendstream");
  }

  // The destination's object for a reference made by the import.
  CPDF_Object* Target(CPDF_Object* reference) {
    EXPECT_TRUE(reference && reference->IsReference());
    if (!reference || !reference->IsReference()) return nullptr;
    EXPECT_EQ(reference->AsReference()->GetTable(), &destination_);
    return reference->Resolve();
  }

  FakeLoader source_loader_{9};
  CPDF_IndirectObjectTable source_{&source_loader_};
  FakeLoader destination_loader_{100};
  CPDF_IndirectObjectTable destination_{&destination_loader_};
  CKL_MapPtrToPtr number_map_;
};

TEST_F(ObjectImportTest, ParentKidsCyclesEndAndEveryObjectIsCopiedOnce) {
  CPDF_Object* page = source_.GetObject(3);
  ASSERT_NE(page, nullptr);
  page->SetModified(true);
  CPDF_Object* copy = destination_.CopyFromOtherDocument(page, number_map_);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, page);
  EXPECT_GT(copy->GetObjNum(), 100u);
  EXPECT_TRUE(copy->IsModified());
  // The source document's own change tracking is left alone.
  EXPECT_TRUE(page->IsModified());

  CPDF_Dictionary* page_copy = copy->AsDictionary();
  CPDF_Object* pages = Target(page_copy->GetRawValue("Parent"));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(Text(pages->GetDict()->GetString("Type")), "Pages");
  CPDF_Array* kids = pages->GetDict()->GetArray("Kids");
  ASSERT_NE(kids, nullptr);
  EXPECT_EQ(Target(kids->GetRawValue(0)), copy);
  CPDF_Object* other_page = Target(kids->GetRawValue(1));
  ASSERT_NE(other_page, nullptr);
  EXPECT_EQ(Target(other_page->GetDict()->GetRawValue("Parent")), pages);

  // One copy of the shared font and its file.
  CPDF_Object* font = Target(page_copy->GetDict("Resources")->GetDict("Font")->GetRawValue("F1"));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Target(other_page->GetDict()->GetDict("Resources")->GetDict("Font")->GetRawValue("F1")),
            font);
  CPDF_Object* font_file = Target(font->GetDict()->GetRawValue("FontFile"));
  ASSERT_NE(font_file, nullptr);
  ASSERT_TRUE(font_file->IsStream());
  EXPECT_EQ(font_file->AsStream()->GetRawSize(), 4u);

  // A reference whose target cannot be loaded is pointed at object 0.
  CPDF_Reference* missing = other_page->GetDict()->GetRawValue("Missing")->AsReference();
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->GetTable(), &destination_);
  EXPECT_EQ(missing->GetRefObjNum(), 0u);

  // Pages, two pages, font, font file: five new objects, each under its
  // own number, all recorded.
  EXPECT_EQ(destination_.GetLastObjNum(), 105u);
  EXPECT_EQ(number_map_.GetCount(), 5);
  for (KL_UINT32 old_objnum : {2u, 3u, 4u, 5u, 6u}) {
    void* value = nullptr;
    ASSERT_TRUE(number_map_.Lookup(reinterpret_cast<void*>(uintptr_t{old_objnum}), value));
    KL_UINT32 new_objnum = static_cast<KL_UINT32>(reinterpret_cast<uintptr_t>(value));
    CPDF_Object* imported = destination_.GetObject(new_objnum);
    ASSERT_NE(imported, nullptr);
    EXPECT_TRUE(imported->Equals(imported));
    EXPECT_TRUE(imported->IsModified());
  }
  EXPECT_EQ(destination_loader_.Loads(101), 0);
}

TEST_F(ObjectImportTest, ImportsThroughAReferenceAndReusesTheNumberMap) {
  // Two separate imports that share the font copy it once.
  auto font_holder = CPDF_ObjectPtr<CPDF_Dictionary>(CPDF_Dictionary::Create());
  font_holder->PutReference("F1", &source_, 5);
  CPDF_Object* first = destination_.CopyFromOtherDocument(font_holder.get(), number_map_);
  ASSERT_NE(first, nullptr);
  // A direct object becomes a new indirect object of its own.
  EXPECT_EQ(first->GetObjNum(), 101u);
  KL_UINT32 last = destination_.GetLastObjNum();
  EXPECT_EQ(last, 103u);  // holder, font, font file

  auto reference = CPDF_ObjectPtr<CPDF_Reference>(CPDF_Reference::Create(&source_, 5));
  CPDF_Object* font_copy = destination_.CopyFromOtherDocument(reference.get(), number_map_);
  ASSERT_NE(font_copy, nullptr);
  EXPECT_EQ(Text(font_copy->GetDict()->GetString("Type")), "Font");
  // The font itself is copied afresh, its file is not copied again.
  EXPECT_EQ(destination_.GetLastObjNum(), last + 1);
  CPDF_Dictionary* first_font = first->GetDict()->GetDict("F1");
  ASSERT_NE(first_font, nullptr);
  EXPECT_NE(first_font, font_copy);
  EXPECT_EQ(Target(font_copy->GetDict()->GetRawValue("FontFile")),
            Target(first_font->GetRawValue("FontFile")));

  EXPECT_EQ(destination_.CopyFromOtherDocument(nullptr, number_map_), nullptr);
  auto dangling = CPDF_ObjectPtr<CPDF_Reference>(CPDF_Reference::Create(&source_, 9));
  EXPECT_EQ(destination_.CopyFromOtherDocument(dangling.get(), number_map_), nullptr);
}

// Reference chains among the copies (an object that is itself a reference,
// references pointing at each other) end as well.
TEST_F(ObjectImportTest, ReferenceObjectsInACycleEnd) {
  CPDF_IndirectObjectTable source(nullptr);
  ASSERT_TRUE(source.PutObjectAt(1, CPDF_Reference::Create(&source, 2)));
  ASSERT_TRUE(source.PutObjectAt(2, CPDF_Reference::Create(&source, 1)));
  CPDF_Array* self = CPDF_Array::Create();
  ASSERT_TRUE(source.PutObjectAt(3, self));
  self->AppendReference(&source, 3);
  self->AppendReference(&source, 1);

  CPDF_Object* copy = destination_.CopyFromOtherDocument(self, number_map_);
  ASSERT_NE(copy, nullptr);
  CPDF_Array* array = copy->AsArray();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(Target(array->GetRawValue(0)), copy);
  CPDF_Object* one = Target(array->GetRawValue(1));
  ASSERT_NE(one, nullptr);
  CPDF_Object* two = Target(one);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(Target(two), one);
  EXPECT_EQ(number_map_.GetCount(), 3);
}

// Two threads load the same numbers in opposite orders: each number is
// loaded once and both see the same objects.
TEST(ObjectTableTest, ConcurrentLoadsLoadEachObjectOnce) {
  constexpr KL_UINT32 kCount = 300;
  FakeLoader loader(kCount);
  for (KL_UINT32 i = 1; i <= kCount; ++i) {
    // Every tenth object refers to the next one through an indirect Length.
    if (i % 10 == 0 && i < kCount)
      loader.Set(i, "<< /Length " + std::to_string(i + 1) + " 0 R >>\nstream\nxyz\nendstream");
    else
      loader.Set(i, "3");
  }
  CPDF_IndirectObjectTable table(&loader);
  std::vector<CPDF_Object*> seen[2];
  std::atomic<bool> go{false};
  auto run = [&](int which) {
    while (!go) std::this_thread::yield();
    for (KL_UINT32 k = 0; k < kCount; ++k) {
      KL_UINT32 objnum = which == 0 ? k + 1 : kCount - k;
      seen[which].push_back(table.GetObject(objnum));
      table.AddObject(CPDF_Null::Create());
    }
  };
  std::thread first(run, 0);
  std::thread second(run, 1);
  go = true;
  first.join();
  second.join();

  for (KL_UINT32 k = 0; k < kCount; ++k) {
    ASSERT_NE(seen[0][k], nullptr);
    EXPECT_EQ(seen[0][k], seen[1][kCount - 1 - k]);
    EXPECT_EQ(loader.Loads(k + 1), 1) << k + 1;
  }
  // 600 added objects, numbered without gaps or repeats after the file's.
  EXPECT_EQ(table.GetLastObjNum(), kCount + 2 * kCount);
}

}  // namespace

}  // namespace cpdf_indirectobjecttable_test
