// A plug-in's document source record behind its adapter, opened by the
// document operations object: the document is read through the record's
// callbacks only, and the record's answer to "stop password retries" ends
// the password loop.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/application/creader_pluginadapters.h"
#include "app/objects/tests/open_test_support.h"

namespace plugin_docsource_open_test {

namespace {

using open_test::Data;
using open_test::OpenEnv;

using open_test::kInvalidPassword;
using open_test::ReadAll;

// What the plug-in keeps behind its user data: the file's bytes and what
// the host asked of it.
struct PluginMemory {
  std::string bytes;
  int reads = 0;
  // Answers of "stop password retries", in turn (the last one repeats).
  std::vector<int32_t> stop_answers;
  int stop_calls = 0;
};

PluginMemory* Memory(void* user_data) { return static_cast<PluginMemory*>(user_data); }

using GetSizeProc = int32_t (*)(void*, CReader_Document*, KL_FILESIZE*);
using ReadBlockProc = int32_t (*)(void*, CReader_Document*, KL_FILESIZE, void*, size_t);
using PageSizeProc = int32_t (*)(void*, CReader_Document*, int32_t, float*, float*);
using StopProc = int32_t (*)(void*);

template <typename Proc>
Reader_PluginSourceProc Slot(Proc proc) {
  return reinterpret_cast<Reader_PluginSourceProc>(proc);
}

// A record as a plug-in fills it: size, user data, then the callbacks it
// has. stop: whether it answers "stop password retries"; page_size: whether
// it answers page sizes (page 2 only: 100 x 50).
Reader_PluginDocSourceRecord MemoryRecord(PluginMemory* memory, bool stop, bool page_size) {
  Reader_PluginDocSourceRecord record;
  std::memset(&record, 0, sizeof(record));
  record.size = sizeof(record);
  record.user_data = memory;
  record.operations[2] =
      Slot(static_cast<GetSizeProc>([](void* u, CReader_Document*, KL_FILESIZE* size) {
        *size = static_cast<KL_FILESIZE>(Memory(u)->bytes.size());
        return int32_t{1};
      }));
  record.operations[3] = Slot(static_cast<ReadBlockProc>(
      [](void* u, CReader_Document*, KL_FILESIZE offset, void* buffer, size_t size) {
        const std::string& bytes = Memory(u)->bytes;
        ++Memory(u)->reads;
        if (offset < 0 || static_cast<size_t>(offset) > bytes.size() ||
            size > bytes.size() - static_cast<size_t>(offset))
          return int32_t{0};
        std::memcpy(buffer, bytes.data() + offset, size);
        return int32_t{1};
      }));
  if (page_size) {
    record.operations[10] = Slot(static_cast<PageSizeProc>(
        [](void*, CReader_Document*, int32_t index, float* width, float* height) {
          if (index != 1) return int32_t{0};
          *width = 100;
          *height = 50;
          return int32_t{1};
        }));
  }
  if (stop) {
    record.operations[14] = Slot(static_cast<StopProc>([](void* u) {
      PluginMemory* memory = Memory(u);
      const size_t turn = static_cast<size_t>(memory->stop_calls++);
      return memory->stop_answers.empty()
                 ? int32_t{0}
                 : memory->stop_answers[std::min(turn, memory->stop_answers.size() - 1)];
    }));
  }
  return record;
}

// qpdf's page count of the file, or -1.
int QpdfPages(const std::string& path, const std::string& password) {
  int status = 0;
  const std::string out = pdftest::Shell(
      "qpdf --password=" + password + " --show-npages " + pdftest::Quote(path), &status);
  return status == 0 ? std::stoi(out) : -1;
}

std::string EncryptAes256(const pdftest::TempDir& dir) {
  const std::string out = dir.Path("aes-256.pdf");
  int status = 0;
  pdftest::Shell("qpdf --encrypt user owner 256 -- " + pdftest::Quote(Data("plain.pdf")) + " " +
                     pdftest::Quote(out),
                 &status);
  return status == 0 ? out : std::string();
}

TEST(PluginDocSourceOpen, OpenReadsTheDocumentThroughTheRecord) {
  if (!open_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is missing";
  pdftest::TempDir dir;
  const std::string encrypted = EncryptAes256(dir);
  ASSERT_FALSE(encrypted.empty());
  struct Case {
    std::string path;
    std::vector<std::u16string> typed;  // a source has no stored password
    std::vector<std::string> events;
    float first_width;  // from the file: the record answers page 2 only
  };
  const Case cases[] = {
      {Data("plain.pdf"), {}, {}, 612},
      {Data("userunit.pdf"), {}, {}, 1224},
      {encrypted, {u"user"}, {"dialog user"}, 612},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    OpenEnv env;
    env.AnswerPasswords(c.typed);
    env.AnswerMessages();
    PluginMemory memory{ReadAll(c.path), 0, {}, 0};
    CReader_PluginDocSource source(MemoryRecord(&memory, false, true));
    auto doc = env.NewDoc();
    doc->SetSourceProvider(&source);
    // The path is not where the bytes come from: it names no file at all.
    const std::u16string missing = u"/nonexistent/elsewhere.pdf";
    ASSERT_EQ(doc->Open(missing.c_str(), 0), 1);
    EXPECT_GT(memory.reads, 0);
    EXPECT_EQ(env.events, c.events);
    EXPECT_EQ(doc->GetPageCount(), QpdfPages(c.path, "user"));
    EXPECT_EQ(doc->GetDocument()->GetPageCount(), doc->GetPageCount());
    doc->HandOverToDocumentObject();
    // The record's page size wins where it answers; the file's elsewhere.
    EXPECT_EQ(doc->GetPageWidth(1), 100.0f);
    EXPECT_EQ(doc->GetPageHeight(1), 50.0f);
    EXPECT_EQ(doc->GetPageWidth(0), c.first_width);
    // Without a permissions callback the source grants everything.
    EXPECT_EQ(doc->CanCopy(), 16u);
    EXPECT_EQ(doc->CanPrint(), 4u);
  }
}

TEST(PluginDocSourceOpen, StopPasswordRetriesEndsThePasswordLoop) {
  if (!open_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is missing";
  pdftest::TempDir dir;
  const std::string encrypted = EncryptAes256(dir);
  ASSERT_FALSE(encrypted.empty());
  struct Case {
    const char* name;
    bool has_stop;
    std::vector<int32_t> stop_answers;
    std::vector<std::u16string> typed;
    int result;
    std::vector<std::string> events;
    int stop_calls;
  };
  const Case cases[] = {
      {"stops at the first failure: no dialog, no message", true, {1}, {u"user"}, 0, {}, 1},
      {"goes on while it answers 0, asked before every retry",
       true,
       {0},
       {u"nope", u"user"},
       1,
       {"dialog nope", kInvalidPassword, "dialog user"},
       2},
      {"stops after one wrong password", true, {0, 1}, {u"nope", u"user"}, 0, {"dialog nope"}, 2},
      {"a record without the callback lets the loop go on",
       false,
       {},
       {u"nope", u"user"},
       1,
       {"dialog nope", kInvalidPassword, "dialog user"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenEnv env;
    env.AnswerPasswords(c.typed);
    env.AnswerMessages();
    PluginMemory memory{ReadAll(encrypted), 0, c.stop_answers, 0};
    CReader_PluginDocSource source(MemoryRecord(&memory, c.has_stop, false));
    auto doc = env.NewDoc();
    doc->SetSourceProvider(&source);
    EXPECT_EQ(doc->Open(nullptr, 0), c.result);
    EXPECT_EQ(env.events, c.events);
    EXPECT_EQ(memory.stop_calls, c.stop_calls);
    if (c.result) {
      EXPECT_EQ(doc->GetPageCount(), QpdfPages(encrypted, "user"));
    }
  }
}

}  // namespace

}  // namespace plugin_docsource_open_test
