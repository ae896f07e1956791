// The far string store: packed records (handle low byte first, length, characters) in 16 KB blocks, with an
// index of record positions beside the blocks so that a fetch goes straight to its record, and compaction
// that keeps the live records and their handles.
#include "services/StringStore.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "services/Failure.h"

namespace sd {
namespace {

constexpr Handle LastIssuableHandle = 0xFFFF;
constexpr std::uint32_t NoRecord = 0xFFFFFFFF;  // the index entry of a handle freed by a compaction

// An index entry packs the block number and the record's offset inside the block.
constexpr std::uint32_t IndexEntry(std::size_t block, int offset) {
  return static_cast<std::uint32_t>(block) * FarStringStore::BlockBytes + static_cast<std::uint32_t>(offset);
}

Handle RecordHandle(const std::uint8_t* record) { return static_cast<Handle>(record[0] | (record[1] << 8)); }

}  // namespace

void FarStringStore::ResetStringStore() {
  ++compactions_;  // handles are issued afresh
  blocks_.clear();
  index_.clear();
  freeHandles_.clear();
  lastHandle_ = 0;
}

void FarStringStore::ReleaseStringStore() {
  // Giving the memory back, not just forgetting it: the vectors' capacity goes too.
  ++compactions_;
  std::vector<Block>().swap(blocks_);
  std::vector<std::uint32_t>().swap(index_);
  std::vector<Handle>().swap(freeHandles_);
  lastHandle_ = 0;
}

int FarStringStore::AddStoreBlock() {
  if (BlocksInUse() >= MaxBlocks) return -1;
  Block block;
  block.bytes.reset(new (std::nothrow) std::array<std::uint8_t, BlockBytes>);
  if (!block.bytes) return -1;
  try {
    blocks_.push_back(std::move(block));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 0;
}

FarStringStore::Block* FarStringStore::roomFor(int recordBytes) {
  // The newest block first: the others filled up before it was added, so records go on in order and a run
  // of stores does not look through every full block each time.
  const auto firstWithRoom = [&]() -> Block* {
    if (!blocks_.empty() && blocks_.back().freeBytes >= recordBytes) return &blocks_.back();
    for (Block& block : blocks_)
      if (block.freeBytes >= recordBytes) return &block;
    return nullptr;
  };
  if (Block* block = firstWithRoom()) return block;
  if (AddStoreBlock() == 0) return &blocks_.back();
  // Full: take the dead records back before giving up.
  CompactStore();
  if (Block* block = firstWithRoom()) return block;
  if (AddStoreBlock() == 0) return &blocks_.back();
  return nullptr;
}

Handle FarStringStore::takeHandle() {
  if (!freeHandles_.empty()) {
    const Handle handle = freeHandles_.back();
    freeHandles_.pop_back();
    return handle;
  }
  // Handle 0 means "no text", so the 16-bit counter must never wrap round to it.
  if (lastHandle_ == LastIssuableHandle) return 0;
  return ++lastHandle_;
}

Handle FarStringStore::StoreString(std::string_view text) {
  if (freeHandles_.empty() && lastHandle_ == LastIssuableHandle) CompactStore();
  if (freeHandles_.empty() && lastHandle_ == LastIssuableHandle) Raise(OutOfMemory);
  const int length = static_cast<int>(std::min<std::size_t>(text.size(), MaxTextLength));
  const int recordBytes = length + RecordOverhead;

  // A compaction while looking for room only frees handles, so one is still there afterwards.
  Block* room = roomFor(recordBytes);
  if (!room) Raise(OutOfMemory);
  if (freeHandles_.empty() && index_.capacity() == index_.size()) {
    try {
      index_.reserve(std::max<std::size_t>(1024, index_.size() * 2));
    } catch (const std::bad_alloc&) {
      Raise(OutOfMemory);
    }
  }

  const Handle handle = takeHandle();
  const int offset = BlockBytes - room->freeBytes;
  std::uint8_t* record = room->bytes->data() + offset;
  record[0] = static_cast<std::uint8_t>(handle & 0xFF);
  record[1] = static_cast<std::uint8_t>(handle >> 8);
  record[2] = static_cast<std::uint8_t>(length);
  std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), length, record + RecordOverhead);
  room->freeBytes -= recordBytes;

  const std::uint32_t entry = IndexEntry(static_cast<std::size_t>(room - blocks_.data()), offset);
  if (handle > index_.size()) {
    index_.push_back(entry);
  } else {
    index_[handle - 1] = entry;
  }
  return handle;
}

std::string FarStringStore::FetchString(Handle handle) const { return std::string(FetchView(handle)); }

std::string_view FarStringStore::FetchView(Handle handle) const {
  if (handle == 0 || handle > lastHandle_ || blocks_.empty()) return {};
  const std::uint32_t entry = index_[handle - 1];
  if (entry == NoRecord) return {};
  const Block& block = blocks_[entry / BlockBytes];
  const std::uint8_t* record = block.bytes->data() + entry % BlockBytes;
  return {reinterpret_cast<const char*>(record + RecordOverhead), record[2]};
}

std::string FarStringStore::FetchByWalk(Handle handle) const {
  if (handle == 0 || blocks_.empty()) return {};
  for (const Block& block : blocks_) {
    const std::uint8_t* bytes = block.bytes->data();
    const int used = BlockBytes - block.freeBytes;
    for (int offset = 0; offset < used;) {
      const int length = bytes[offset + 2];
      if (RecordHandle(bytes + offset) == handle)
        return std::string(reinterpret_cast<const char*>(bytes + offset + RecordOverhead), length);
      offset += RecordOverhead + length;
    }
  }
  return {};
}

void FarStringStore::CompactStore() {
  if (!marker_) return;
  LiveHandles live;
  marker_(live);
  CompactStore(live);
}

void FarStringStore::CompactStore(const LiveHandles& live) {
  ++compactions_;
  // One pass over the records in block order with a write position that never passes the read position: a
  // record moves to an earlier block or further forward in its own, so nothing is overwritten before it is
  // read.
  std::size_t toBlock = 0;
  int toOffset = 0;
  for (std::size_t fromBlock = 0; fromBlock < blocks_.size(); ++fromBlock) {
    std::uint8_t* from = blocks_[fromBlock].bytes->data();
    const int used = BlockBytes - blocks_[fromBlock].freeBytes;
    for (int offset = 0; offset < used;) {
      const Handle handle = RecordHandle(from + offset);
      const int recordBytes = RecordOverhead + from[offset + 2];
      if (live.Holds(handle)) {
        if (toOffset + recordBytes > BlockBytes) {
          blocks_[toBlock].freeBytes = BlockBytes - toOffset;
          ++toBlock;
          toOffset = 0;
        }
        std::memmove(blocks_[toBlock].bytes->data() + toOffset, from + offset, static_cast<std::size_t>(recordBytes));
        index_[handle - 1] = IndexEntry(toBlock, toOffset);
        toOffset += recordBytes;
      } else {
        index_[handle - 1] = NoRecord;
      }
      offset += recordBytes;
    }
  }
  const std::size_t keptBlocks = toOffset > 0 ? toBlock + 1 : toBlock;
  if (keptBlocks > 0) blocks_[keptBlocks - 1].freeBytes = BlockBytes - toOffset;
  blocks_.resize(keptBlocks);

  // The handles without a record: the top ones are simply not issued yet, the others are free again.
  while (lastHandle_ > 0 && index_[lastHandle_ - 1] == NoRecord) --lastHandle_;
  index_.resize(lastHandle_);
  freeHandles_.clear();
  for (Handle handle = lastHandle_; handle > 1;)
    if (index_[--handle - 1] == NoRecord) freeHandles_.push_back(handle);
}

long FarStringStore::BytesFree() const {
  long used = 0;
  if (marker_) {
    LiveHandles live;
    marker_(live);
    for (Handle handle = 1; handle <= lastHandle_ && handle != 0; ++handle) {
      const std::uint32_t entry = index_[handle - 1];
      if (!live.Holds(handle) || entry == NoRecord) continue;
      used += RecordOverhead + blocks_[entry / BlockBytes].bytes->data()[entry % BlockBytes + 2];
    }
  } else {
    for (const Block& block : blocks_) used += BlockBytes - block.freeBytes;
  }
  return static_cast<long>(MaxBlocks) * BlockBytes - used;
}

}  // namespace sd
