// The reading-bookmark file ("bookmark.xml", one per bookstore account) and
// the store that loads and saves one book's part of it: the marked pages of
// a document with their texts, creation times, shown flags and the history
// of add and remove events. The file is shared with the bookstore plug-in,
// which reads the whole file, changes it and writes it back as we do.
#ifndef TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKSTORE_H_
#define TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKSTORE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/fwd.h"

class CPDF_Document;
class IReader_App;
class CReader_ReadingBookmarkStore;

// One history entry: type 1 added, re-added or text changed, 0 removed.
class CReader_ReadingBookmarkEvent {
 public:
  int32_t type = 0;
  CKL_WideString time;
};

// One marked page. Every change marks the owning store modified. Its content
// holds each unpaired surrogate as U+FFFD, as the file gives it back.
class CReader_ReadingBookmark {
 public:
  CReader_ReadingBookmark(CReader_ReadingBookmarkStore* owner, int32_t location,
                          const CKL_WideString& content, const CKL_WideString& time, bool enabled);

  int32_t GetLocation() const { return location_; }
  const CKL_WideString& GetContent() const { return content_; }
  const CKL_WideString& GetCreateTime() const { return create_time_; }
  bool IsEnabled() const { return enabled_; }
  const std::vector<CReader_ReadingBookmarkEvent>& GetHistory() const { return history_; }
  CReader_ReadingBookmarkStore* GetStore() const { return owner_; }

  void SetText(const CKL_WideString& content, const CKL_WideString& time);
  void SetEnabled(bool enabled);
  void AddEvent(int32_t type, const CKL_WideString& time);

 private:
  CReader_ReadingBookmarkStore* owner_;
  CKL_WideString content_;
  int32_t location_;
  CKL_WideString create_time_;
  bool enabled_;
  std::vector<CReader_ReadingBookmarkEvent> history_;
};

class CReader_ReadingBookmarkStore {
 public:
  // Makes the writer of the new file's content; the tests put one in that
  // fails part way. Null restores KL_CreateFileWrite.
  using FileWriterProc = IKL_FileWrite* (*)(CKL_WideStringView path);
  static void SetFileWriterForTesting(FileWriterProc proc);

  CReader_ReadingBookmarkStore(IReader_App* app, CPDF_Document* document);
  // Saves first when modified.
  ~CReader_ReadingBookmarkStore();
  CReader_ReadingBookmarkStore(const CReader_ReadingBookmarkStore&) = delete;
  CReader_ReadingBookmarkStore& operator=(const CReader_ReadingBookmarkStore&) = delete;

  // Reads the book's entry from the file; a missing or unreadable file reads
  // as an empty book. A file whose XML declaration names ISO-8859-1 or
  // windows-1252 is read in that encoding (saves write UTF-8). Returns 1.
  int32_t Load();
  // Writes the book's entry back, other books unchanged. A file that does
  // not read is first kept aside as "bookmark.xml.bad" (".bad1", ... when
  // that is taken). 0 when the folder cannot be made, such a file cannot be
  // kept aside or the new file cannot be written completely (the old file
  // then stays as it was and the store stays modified). A file that is a
  // symbolic link stays one: its target is replaced (a link to a missing
  // name makes that file; a loop of links is not saved over).
  int32_t Save();

  // Marks a page; null when it is already marked.
  CReader_ReadingBookmark* AddBookmark(const CKL_WideString& content, int32_t location);
  // Unmarks the page; the record stays, removed, in the file's history.
  void RemoveBookmark(CReader_ReadingBookmark* record);
  // New text and time, an event and a save.
  void ChangeText(CReader_ReadingBookmark* record, const CKL_WideString& content);

  CReader_ReadingBookmark* Find(int32_t location) const;
  bool IsMarked(int32_t location) const;

  // The shown records in display order.
  const std::vector<CReader_ReadingBookmark*>& GetShown() const { return shown_; }
  bool IsModified() const { return modified_; }
  void SetModified() { modified_ = true; }
  CPDF_Document* GetDocument() const { return document_; }

 private:
  void Clear();

  IReader_App* app_;
  CPDF_Document* document_;
  std::map<int32_t, std::unique_ptr<CReader_ReadingBookmark>> records_;
  std::vector<CReader_ReadingBookmark*> shown_;
  bool modified_ = false;
};

// The current local time as "yyyy/mm/dd hh:mm:ss.mmm".
CKL_WideString Reader_FormatBookmarkTime();
// The clock the time texts read, in milliseconds since the epoch; the tests
// put in a fixed one. Null restores the system clock.
using Reader_BookmarkClockProc = int64_t (*)();
void Reader_SetBookmarkClockForTesting(Reader_BookmarkClockProc proc);

// The document's file name without folder and extension, in its shown form
// (each byte that is not UTF-8 as U+FFFD, the one form the XML file can
// hold); empty without a document or path.
CKL_WideString Reader_GetBookKey(IReader_App* app, CPDF_Document* document);
// The signed-in account's bookmark.xml ("LocalAccount" when nobody is).
CKL_WideString Reader_GetReadingBookmarkPath(IReader_App* app);
// Reader_GetProgramFolder, the folder of the running program, lives with
// the configuration (app/core/config/reader_language.h).
// The text up to and including the last "/" or "\\"; the text itself when
// it has neither.
CKL_WideString Reader_GetFolderOfPath(const CKL_WideString& path);
// Reader_CreateFolderPath, which makes the missing folders of a path, lives
// with the e-book folder rule (app/core/config/reader_ebookfolder.h).

#endif  // TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKSTORE_H_
