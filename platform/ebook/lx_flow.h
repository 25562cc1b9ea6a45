// A section's content as the layout reads it: blocks of inline runs, rules,
// pictures and page breaks, with the places of the elements' ids.
#ifndef PLATFORM_EBOOK_LX_FLOW_H_
#define PLATFORM_EBOOK_LX_FLOW_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ebook/lx_css.h"
#include "platform/ebook/lx_memory.h"

namespace lx {

class Archive;

struct Run {
  uint32_t start;  // first character
  float size;
  uint32_t color;
  bool bold, italic;
};

enum class BlockKind : uint8_t { kText, kRule, kPicture };

struct Block {
  BlockKind kind = BlockKind::kText;
  Align align = Align::kLeft;
  bool break_before = false;
  bool break_after = false;
  bool keep_empty = false;  // an empty line of text still takes its height
  float margin_top = 0, margin_bottom = 0, margin_left = 0, margin_right = 0, indent = 0;
  U32String text;  // '\n' is a forced line break
  Vector<Run> runs;
  int picture = -1;
  // A rule stands for this many equal rules one under the other, each
  // after the one before as after a block of its own: adjacent rules take
  // one block. A page may start at any of them (its offset).
  uint32_t repeat = 1;
};

enum class PictureFormat : uint8_t { kJpeg, kPng };

struct Picture {
  String path;
  PictureFormat format;
  int width, height;  // pixels
};

struct Anchor {
  String id;
  uint32_t block, offset;
};

struct Flow {
  Vector<Block> blocks;
  Vector<Picture> pictures;
  Vector<Anchor> anchors;
};

// Style sheets read once per book, by path.
class SheetCache {
 public:
  // The sheet at path with its @import sheets before it (one level); null
  // past 64 sheets or 100,000 rules a book, or when it cannot be read.
  void Collect(Archive* archive, const std::string& path, std::vector<const StyleSheet*>* out);

 private:
  const StyleSheet* Load(Archive* archive, const std::string& path, bool imports);
  std::vector<std::pair<std::string, std::unique_ptr<StyleSheet>>> sheets_;
  size_t rule_budget_ = 100000;
};

struct FlowContext {
  Archive* archive;     // pictures and sheets; null for none
  SheetCache* sheets;   // null for none
  std::string path;     // the content document's path in the archive
  float font_size;      // the root size
  float content_width;  // for percentages
};

// 0 with the flow, 4 when the bytes are neither XML nor HTML, 3 out of memory
// (thrown as std::bad_alloc).
int32_t BuildFlow(const uint8_t* data, size_t size, const FlowContext& context, Flow* flow);

// The picture's format and size from its first bytes; false for others.
bool SniffPicture(const uint8_t* data, size_t size, PictureFormat* format, int* width, int* height);

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_FLOW_H_
