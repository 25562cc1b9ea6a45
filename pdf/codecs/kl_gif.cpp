#include "pdf/codecs/kl_gif_imp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace gif_detail {

constexpr char kNotGif[] = "Not A Gif Image";
constexpr char kOutOfMemory[] = "Out Of Memory";
constexpr char kNoHeader[] = "No Image Header Info";
constexpr char kOutOfScreen[] = "Image Data Out Of LSD, The File May Be Corrupt";
constexpr char kRecordPosition[] = "Error Read Record Position Data";
constexpr char kDecodeError[] = "Decode Image Data Error";

// Interlaced rows: passes start at rows 0, 4, 2, 1 and step by 8, 8, 4, 2.
constexpr KL_INT32 kPassStart[4] = {0, 4, 2, 1};
constexpr KL_INT32 kPassStep[4] = {8, 8, 4, 2};

using kl_progressive::Commit;
using kl_progressive::Fail;
using kl_progressive::NeedInput;

// Takes one data sub-block, appending its bytes to collect when given, as
// long as collect holds fewer than limit bytes. Answers 1 for a sub-block, 0
// for the terminator and 2 when the input ends first. Extensions are read a
// sub-block at a time, each committed, so a block of any length is passed
// over once, whatever the input blocks are.
KL_INT32 TakeSubBlock(KL_GifDecoder* d, std::vector<KL_BYTE>* collect, size_t limit) {
  const KL_BYTE* length = d->input.Take(1);
  if (!length) return 2;
  if (*length == 0) return 0;
  const KL_BYTE* data = d->input.Take(*length);
  if (!data) return 2;
  if (collect && collect->size() < limit) {
    collect->insert(collect->end(), data,
                    data + std::min<size_t>(*length, limit - collect->size()));
  }
  return 1;
}

// The sub-block step of an extension in state: stays in it until the
// terminator, then expects the next block.
KL_INT32 ExtensionSubBlock(KL_GifDecoder* d, KL_INT32 state, std::vector<KL_BYTE>* collect,
                           size_t limit = SIZE_MAX) {
  const KL_UINT32 step_start = d->input.taken;
  const KL_INT32 taken = TakeSubBlock(d, collect, limit);
  if (taken == 2) return NeedInput(d, step_start);
  Commit(d, taken == 1 ? state : 1);
  return 1;
}

KL_INT32 ReadImageDescriptor(KL_GifDecoder* d, KL_UINT32 step_start) {
  if (d->width == 0 || d->height == 0) Fail(d, kNoHeader);
  const KL_BYTE* desc = d->input.Take(9);
  if (!desc) return NeedInput(d, step_start);
  auto frame = std::make_unique<KL_GifFrame>();
  frame->left = KL_CodecRead16(desc);
  frame->top = KL_CodecRead16(desc + 2);
  frame->width = KL_CodecRead16(desc + 4);
  frame->height = KL_CodecRead16(desc + 6);
  frame->packed = desc[8];
  if (frame->left + frame->width > d->width || frame->top + frame->height > d->height) {
    Fail(d, kOutOfScreen);
  }
  const KL_BYTE* table = nullptr;
  KL_INT32 entries = 0;
  if (frame->packed & 0x80) {
    entries = 2 << (frame->packed & 7);
    table = d->input.Take(static_cast<KL_UINT32>(entries) * 3);
    if (!table) return NeedInput(d, step_start);
  }
  const KL_BYTE* code_size = d->input.Take(1);
  if (!code_size) return NeedInput(d, step_start);
  if (table && d->hooks.palette_buffer) {
    KL_BYTE* buffer = d->hooks.palette_buffer(d, entries * 3);
    if (buffer) {
      std::memcpy(buffer, table, static_cast<size_t>(entries) * 3);
      frame->local_palette.reset(buffer);
      frame->local_palette_count = entries;
    }
  }
  frame->min_code_size = *code_size;
  KL_UINT32 position = 0;
  if (d->hooks.input_position) d->hooks.input_position(d, &position);
  frame->data_position = position + d->input.taken;
  frame->control = std::move(d->pending_control);
  d->frames.push_back(std::move(frame));
  Commit(d, 10);
  return 1;
}

void DeliverRow(KL_GifDecoder* d, const KL_GifFrame& frame) {
  const bool interlaced = frame.packed & 0x40;
  if (d->current_row < frame.height && d->pass < 4 && d->hooks.row_ready) {
    d->hooks.row_ready(d, d->current_row, d->row_buffer.get());
  }
  if (!interlaced) {
    ++d->current_row;
    return;
  }
  if (d->pass >= 4) return;
  d->current_row += kPassStep[d->pass];
  if (d->current_row >= frame.height) {
    do {
      ++d->pass;
    } while (d->pass < 4 && kPassStart[d->pass] >= frame.height);
    if (d->pass < 4) d->current_row = kPassStart[d->pass];
  }
}

void StartFrame(KL_GifDecoder* d, KL_INT32 index) {
  KL_GifFrame& frame = *d->frames[static_cast<size_t>(index)];
  // A zero-width frame still gets a buffer, so the LZW output has a target.
  const size_t row_size = frame.width ? frame.width : 1;
  d->row_buffer.reset(static_cast<KL_BYTE*>(KL_Alloc(row_size)));
  if (!d->row_buffer) Fail(d, kOutOfMemory);
  std::memset(d->row_buffer.get(), 0, row_size);
  d->input.Drop();
  KL_INT32 delay = 0, user_input = 0, transparent = -1, disposal = 0;
  if (const KL_GifGraphicControl* control = frame.control.get()) {
    delay = control->delay;
    user_input = (control->flags >> 1) & 1;
    transparent = (control->flags & 1) ? control->transparent_index : -1;
    disposal = (control->flags >> 2) & 7;
  }
  const KL_INT32 interlace = (frame.packed >> 6) & 1;
  if (!d->hooks.frame_record ||
      !d->hooks.frame_record(d, frame.data_position, frame.left, frame.top, frame.width,
                             frame.height, frame.local_palette ? frame.local_palette_count : 0,
                             frame.local_palette.get(), delay, user_input, transparent, disposal,
                             interlace)) {
    d->row_buffer.reset();
    Fail(d, kRecordPosition);
  }
  if (!d->lzw) {
    d->lzw.reset(new (std::nothrow) CKL_GifLZWDecoder(d->error_text));
    if (!d->lzw) Fail(d, kOutOfMemory);
  }
  if (!d->lzw->Init(frame.min_code_size)) {
    d->row_buffer.reset();
    d->state = 2;
    Fail(d, kDecodeError);
  }
  d->row_pos = 0;
  d->pass = 0;
  d->current_row = 0;
  d->current_frame = index;
  d->data_started = false;
  Commit(d, 10);
}

}  // namespace gif_detail

KL_GifDecoder* KL_GifCreate() { return new (std::nothrow) KL_GifDecoder; }

KL_INT32 KL_GifReadHeader(KL_GifDecoder* d) {
  using namespace gif_detail;
  const KL_BYTE* sig = d->input.Take(6);
  if (!sig) return NeedInput(d, 0);
  if (sig[0] != 'G' || sig[1] != 'I' || sig[2] != 'F' || sig[3] != '8' || sig[5] != 'a') {
    Fail(d, kNotGif);
  }
  const KL_BYTE* lsd = d->input.Take(7);
  if (!lsd) return NeedInput(d, 0);
  const KL_BYTE packed = lsd[4];
  if (packed & 0x80) {
    const KL_INT32 entries = 2 << (packed & 7);
    const KL_BYTE* table = d->input.Take(static_cast<KL_UINT32>(entries) * 3);
    if (!table) return NeedInput(d, 0);
    d->global_palette.reset(static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(entries) * 3)));
    if (!d->global_palette) Fail(d, kOutOfMemory);
    std::memcpy(d->global_palette.get(), table, static_cast<size_t>(entries) * 3);
    d->global_palette_count = entries;
    d->sort_flag = packed & 0x08;
    d->color_resolution = (packed >> 4) & 7;
  }
  d->width = KL_CodecRead16(lsd);
  d->height = KL_CodecRead16(lsd + 2);
  d->background_index = lsd[5];
  d->aspect = lsd[6];
  // Committed at once: were it left for the block scan to commit, a block
  // ending right after the header would hand the header back to the scan
  // as blocks.
  d->input.Commit();
  return 1;
}

KL_INT32 KL_GifScanBlocks(KL_GifDecoder* d) {
  using namespace gif_detail;
  for (;;) {
    const KL_UINT32 step_start = d->input.taken;
    switch (d->state) {
      case 1: {
        const KL_BYTE* tag = d->input.Take(1);
        if (!tag) return NeedInput(d, step_start);
        if (*tag == 0x21) {
          Commit(d, 3);
        } else if (*tag == 0x2C) {
          Commit(d, 9);
        } else if (*tag == 0x3B) {
          Commit(d, 2);
          return 1;
        }
        // Any other byte is a non-standard tag, skipped without a word.
        else {
          Commit(d, 1);
        }
        break;
      }
      case 3: {
        const KL_BYTE* label = d->input.Take(1);
        if (!label) return NeedInput(d, step_start);
        // A comment replaces the text of any earlier one.
        if (*label == 0xFE) d->comment.clear();
        Commit(d, *label == 0x01 ? 7 : *label == 0xF9 ? 6 : *label == 0xFE ? 5 : 8);
        break;
      }
      case 5:
        if (ExtensionSubBlock(d, 5, &d->comment, kGifCommentKept) != 1) return 2;
        break;
      case 6: {
        const KL_BYTE* block = d->input.Take(6);
        if (!block) return NeedInput(d, step_start);
        auto control = std::make_unique<KL_GifGraphicControl>();
        control->flags = block[1];
        control->delay = KL_CodecRead16(block + 2);
        control->transparent_index = block[4];
        d->pending_control = std::move(control);
        Commit(d, 1);
        break;
      }
      case 7: {
        const KL_BYTE* header = d->input.Take(13);
        if (!header) return NeedInput(d, step_start);
        auto record = std::make_unique<KL_GifPlainText>();
        std::memcpy(record->header, header, 13);
        record->control = std::move(d->pending_control);
        d->plain_texts.push_back(std::move(record));
        Commit(d, 11);
        break;
      }
      case 11:
        if (ExtensionSubBlock(d, 11, &d->plain_texts.back()->text) != 1) return 2;
        break;
      case 8:
        if (ExtensionSubBlock(d, 8, nullptr) != 1) return 2;
        break;
      case 9:
        if (ReadImageDescriptor(d, step_start) != 1) return 2;
        break;
      case 10: {
        // Image data is passed over one sub-block at a time, so a large
        // frame never has to fit in one input block.
        const KL_BYTE* length = d->input.Take(1);
        if (!length) return NeedInput(d, step_start);
        if (*length == 0) {
          Commit(d, 1);
          break;
        }
        if (!d->input.Take(*length)) return NeedInput(d, step_start);
        Commit(d, 10);
        break;
      }
      case 2:
        return 1;
      default:
        return 1;
    }
  }
}

KL_INT32 KL_GifFrameCount(const KL_GifDecoder* d) {
  return static_cast<KL_INT32>(d->frames.size());
}

KL_INT32 KL_GifLoadFrame(KL_GifDecoder* d, KL_INT32 index) {
  using namespace gif_detail;
  if (index < 0 || index >= KL_GifFrameCount(d)) return 0;
  if (d->state == 2) {
    StartFrame(d, index);
  } else if (d->state != 10 || d->current_frame != index || !d->row_buffer) {
    Fail(d, kDecodeError);
  }
  const KL_GifFrame& frame = *d->frames[static_cast<size_t>(index)];
  const KL_UINT32 frame_width = frame.width;
  // Only the frame's first length byte may not be 0 (data ending before
  // the end code); later zero-length sub-blocks are passed over, also when
  // a resumed call starts on one.
  const KL_BYTE* length = nullptr;
  do {
    length = d->input.Take(1);
    if (!length) return NeedInput(d, 0);
    if (*length == 0 && !d->data_started) {
      d->row_buffer.reset();
      d->state = 2;
      Fail(d, kDecodeError);
    }
  } while (*length == 0);
  const KL_BYTE* block = d->input.Take(*length);
  if (!block) return NeedInput(d, 0);
  d->input.Commit();
  d->data_started = true;
  d->lzw->Input(block, *length);
  for (;;) {
    const bool rows_done = d->current_row >= frame.height || d->pass >= 4;
    if (frame_width == 0 && !rows_done) {
      // Rows without pixels take nothing from the data.
      DeliverRow(d, frame);
      continue;
    }
    // Data beyond the frame's last row is decoded and dropped.
    KL_BYTE sink[256];
    KL_BYTE* target = rows_done ? sink : d->row_buffer.get() + d->row_pos;
    KL_UINT32 size = rows_done ? sizeof(sink) : frame_width - d->row_pos;
    const KL_INT32 result = d->lzw->Decode(target, &size);
    if (!rows_done) d->row_pos += size;
    switch (result) {
      case CKL_GifLZWDecoder::kOutputFull:
        if (!rows_done) {
          DeliverRow(d, frame);
          d->row_pos = 0;
        }
        break;
      case CKL_GifLZWDecoder::kNeedInput: {
        const KL_UINT32 step_start = d->input.taken;
        const KL_BYTE* next_length = nullptr;
        do {
          next_length = d->input.Take(1);
          if (!next_length) return NeedInput(d, step_start);
        } while (*next_length == 0);
        const KL_BYTE* next_block = d->input.Take(*next_length);
        if (!next_block) return NeedInput(d, step_start);
        d->input.Commit();
        d->lzw->Input(next_block, *next_length);
        break;
      }
      case CKL_GifLZWDecoder::kEnd:
        if (!rows_done) DeliverRow(d, frame);
        d->row_buffer.reset();
        d->state = 2;
        return 1;
      default:
        d->row_buffer.reset();
        d->state = 2;
        Fail(d, kDecodeError);
    }
  }
}

void KL_GifInput(KL_GifDecoder* d, const KL_BYTE* data, KL_UINT32 size) {
  d->input.Install(data, size);
}

KL_UINT32 KL_GifGetAvailInput(KL_GifDecoder* d, const KL_BYTE** start) {
  return d->input.Avail(start);
}
