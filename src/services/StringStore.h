// The far string store: all bulk text (book names, result lines, editor lines) kept as packed records in
// 16 KB blocks, reached by 16-bit handles.
//
// Owners (the book table, a search's result table, the editor's tables) keep only handles; a record no owner
// holds is dead. The store asks its owners which handles are live through a marker they install, and
// compacts: the live records move together and keep their handles, the dead ones are dropped and their
// handles can be issued again. It compacts before it would report that it is full, and when an owner lets go
// of many lines at once. So the store fills up only when the live text does not fit.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

using Handle = std::uint16_t;

// The handles the owners hold, one bit per handle.
class LiveHandles {
 public:
  void Mark(Handle handle) {
    if (handle != 0) bits_[handle] = true;
  }
  template <typename Handles>
  void MarkAll(const Handles& handles) {
    for (const Handle handle : handles) Mark(handle);
  }
  bool Holds(Handle handle) const { return handle != 0 && bits_[handle]; }

 private:
  std::vector<bool> bits_ = std::vector<bool>(1 << 16);
};

// Marks every handle its owners hold. It must see each handle the moment StoreString has returned it, so an
// owner puts a new handle into its table at once, never keeps one only in a local variable across another
// StoreString.
using LiveHandleMarker = std::function<void(LiveHandles&)>;

class FarStringStore {
 public:
  static constexpr int BlockBytes = 16384;
  static constexpr int MaxBlocks = 128;
  static constexpr int MaxTextLength = 255;
  static constexpr int RecordOverhead = 3;  // handle (2 bytes, low first) and length (1 byte)

  // Empties the store: blocks discarded, handles start again from 1. The marker stays.
  void ResetStringStore();
  // Stores the first 255 characters of the text under a handle no live record has: the lowest handle freed
  // by a compaction, else the next after the highest issued. When no block has room and none can be added,
  // or every handle is taken, it compacts first; failure 7 only when the live records leave no room.
  Handle StoreString(std::string_view text);
  // The text stored under the handle; empty for 0, for a handle not issued or freed since, and when the
  // store has no blocks.
  std::string FetchString(Handle handle) const;
  // The same text as a view into the store: valid until the next store, compaction or reset.
  std::string_view FetchView(Handle handle) const;
  // The same lookup done by walking the records of the blocks in order, without the index: the reference that
  // FetchString must always agree with (used by the tests).
  std::string FetchByWalk(Handle handle) const;
  // Adds one empty block: 0 on success, -1 when 128 blocks are in use or memory is refused.
  int AddStoreBlock();
  // Gives every block back; the store must be reset before it is used again. The marker stays.
  void ReleaseStringStore();

  // The owners' marker; without one every record counts as live and nothing is ever reclaimed.
  void SetLiveHandleMarker(LiveHandleMarker marker) { marker_ = std::move(marker); }
  // Keeps the records of the handles the marker marks and drops every other: live records keep their
  // handles and their order, blocks left empty are given back, freed handles become issuable.
  void CompactStore();
  void CompactStore(const LiveHandles& live);

  // How many compactions have run: a handle let go of before one may since name another text.
  std::uint64_t Compactions() const { return compactions_; }
  int BlocksInUse() const { return static_cast<int>(blocks_.size()); }
  // The highest handle issued since the last reset (lowered by a compaction to the highest live one).
  Handle LastHandle() const { return lastHandle_; }
  // The bytes the store can still take: 128 x 16,384 minus the bytes of the live records (dead records are
  // taken back when room is needed, so they do not count).
  long BytesFree() const;

 private:
  struct Block {
    std::unique_ptr<std::array<std::uint8_t, BlockBytes>> bytes;
    int freeBytes = BlockBytes;
  };
  // The block that takes a record of `recordBytes`, adding one when none has room; null when none can be had.
  Block* roomFor(int recordBytes);
  // A handle for a new record, or 0 when all are taken.
  Handle takeHandle();
  std::vector<Block> blocks_;
  Handle lastHandle_ = 0;
  // Handles at or below lastHandle_ that a compaction freed, highest first, so the lowest is taken next.
  std::vector<Handle> freeHandles_;
  // Where each handle's record lies (block index, offset), so fetching does not walk the blocks.
  std::vector<std::uint32_t> index_;
  LiveHandleMarker marker_;
  std::uint64_t compactions_ = 0;
};

}  // namespace sd
