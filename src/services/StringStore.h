// The far string store: all bulk text (book names, result lines, editor lines) kept as packed records in
// 16 KB blocks, reached by 16-bit handles. It only grows until it is reset.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

using Handle = std::uint16_t;

class FarStringStore {
 public:
  static constexpr int BlockBytes = 16384;
  static constexpr int MaxBlocks = 128;
  static constexpr int MaxTextLength = 255;
  static constexpr int RecordOverhead = 3;  // handle (2 bytes, low first) and length (1 byte)

  // Empties the store: blocks discarded, handles start again from 1.
  void ResetStringStore();
  // Stores the first 255 characters of the text under a new handle. Raises failure 7 when no block has room
  // and no block can be added, or when all 65,535 handles have been issued since the last reset.
  Handle StoreString(std::string_view text);
  // The text stored under the handle; empty for 0, for a handle not issued since the reset, and when the
  // store has no blocks.
  std::string FetchString(Handle handle) const;
  // The same lookup done by walking the records of the blocks in order, without the index: the reference that
  // FetchString must always agree with (used by the tests).
  std::string FetchByWalk(Handle handle) const;
  // Adds one empty block: 0 on success, -1 when 128 blocks are in use or memory is refused.
  int AddStoreBlock();
  // Gives every block back; the store must be reset before it is used again.
  void ReleaseStringStore();

  int BlocksInUse() const { return static_cast<int>(blocks_.size()); }
  Handle LastHandle() const { return lastHandle_; }
  // The bytes the store can still take: 128 x 16,384 minus the used part of the blocks in use.
  long BytesFree() const;

 private:
  struct Block {
    std::unique_ptr<std::array<std::uint8_t, BlockBytes>> bytes;
    int freeBytes = BlockBytes;
  };
  std::vector<Block> blocks_;
  Handle lastHandle_ = 0;
  // Where each issued handle's record lies (block index, offset), so fetching does not walk the blocks.
  std::vector<std::uint32_t> index_;
};

}  // namespace sd
