// The far string store: packed records (handle low byte first, length, characters) in 16 KB blocks, with an
// index of record positions beside the blocks so that a fetch goes straight to its record.
#include "services/StringStore.h"

#include <algorithm>
#include <new>

#include "services/Failure.h"

namespace sd {
namespace {

constexpr Handle LastIssuableHandle = 0xFFFF;

// An index entry packs the block number and the record's offset inside the block.
constexpr std::uint32_t IndexEntry(std::size_t block, int offset) {
  return static_cast<std::uint32_t>(block) * FarStringStore::BlockBytes + static_cast<std::uint32_t>(offset);
}

}  // namespace

void FarStringStore::ResetStringStore() {
  blocks_.clear();
  index_.clear();
  lastHandle_ = 0;
}

void FarStringStore::ReleaseStringStore() {
  // Giving the memory back, not just forgetting it: the vectors' capacity goes too.
  std::vector<Block>().swap(blocks_);
  std::vector<std::uint32_t>().swap(index_);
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

Handle FarStringStore::StoreString(std::string_view text) {
  // Handle 0 means "no text", so the 16-bit counter must never wrap round to it.
  if (lastHandle_ == LastIssuableHandle) Raise(OutOfMemory);
  const int length = static_cast<int>(std::min<std::size_t>(text.size(), MaxTextLength));
  const int recordBytes = length + RecordOverhead;

  auto room = std::find_if(blocks_.begin(), blocks_.end(),
                           [&](const Block& block) { return block.freeBytes >= recordBytes; });
  if (room == blocks_.end()) {
    if (AddStoreBlock() != 0) Raise(OutOfMemory);
    room = blocks_.end() - 1;
  }
  if (index_.capacity() == index_.size()) {
    try {
      index_.reserve(std::max<std::size_t>(1024, index_.size() * 2));
    } catch (const std::bad_alloc&) {
      Raise(OutOfMemory);
    }
  }

  const Handle handle = static_cast<Handle>(lastHandle_ + 1);
  const int offset = BlockBytes - room->freeBytes;
  std::uint8_t* record = room->bytes->data() + offset;
  record[0] = static_cast<std::uint8_t>(handle & 0xFF);
  record[1] = static_cast<std::uint8_t>(handle >> 8);
  record[2] = static_cast<std::uint8_t>(length);
  std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), length, record + RecordOverhead);
  room->freeBytes -= recordBytes;

  index_.push_back(IndexEntry(static_cast<std::size_t>(room - blocks_.begin()), offset));
  lastHandle_ = handle;
  return handle;
}

std::string FarStringStore::FetchString(Handle handle) const {
  if (handle == 0 || handle > lastHandle_ || blocks_.empty()) return {};
  const std::uint32_t entry = index_[handle - 1];
  const Block& block = blocks_[entry / BlockBytes];
  const std::uint8_t* record = block.bytes->data() + entry % BlockBytes;
  return std::string(reinterpret_cast<const char*>(record + RecordOverhead), record[2]);
}

std::string FarStringStore::FetchByWalk(Handle handle) const {
  if (handle == 0 || blocks_.empty()) return {};
  for (const Block& block : blocks_) {
    const std::uint8_t* bytes = block.bytes->data();
    const int used = BlockBytes - block.freeBytes;
    for (int offset = 0; offset < used;) {
      const Handle recordHandle = static_cast<Handle>(bytes[offset] | (bytes[offset + 1] << 8));
      const int length = bytes[offset + 2];
      if (recordHandle == handle)
        return std::string(reinterpret_cast<const char*>(bytes + offset + RecordOverhead), length);
      offset += RecordOverhead + length;
    }
  }
  return {};
}

long FarStringStore::BytesFree() const {
  long used = 0;
  for (const Block& block : blocks_) used += BlockBytes - block.freeBytes;
  return static_cast<long>(MaxBlocks) * BlockBytes - used;
}

}  // namespace sd
