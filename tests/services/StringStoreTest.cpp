// The far string store: handles, the 255-character cut, placement in the first block with room, the limits
// that raise failure 7, and the index agreeing with a walk over the raw blocks.
#include "services/StringStore.h"

#include <gtest/gtest.h>

#include <random>

#include "services/Failure.h"

namespace sd {
namespace {

constexpr long Capacity = 128L * 16384;

int FailureOf(FarStringStore& store, std::string_view text) {
  try {
    store.StoreString(text);
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

TEST(StringStore, HandlesCountFromOneAndUnknownHandlesReadEmpty) {
  FarStringStore store;
  store.ResetStringStore();
  EXPECT_EQ(store.FetchString(1), "");  // no blocks yet
  EXPECT_EQ(store.StoreString("In the beginning"), 1);
  EXPECT_EQ(store.BlocksInUse(), 1);
  EXPECT_EQ(store.StoreString("In the beginning"), 2);  // the same text again is a new record
  EXPECT_EQ(store.FetchString(1), "In the beginning");
  EXPECT_EQ(store.FetchString(2), "In the beginning");
  EXPECT_EQ(store.FetchString(0), "");
  EXPECT_EQ(store.FetchString(3), "");
  EXPECT_EQ(store.FetchString(65535), "");
}

TEST(StringStore, TextsComeBackByteForByteCutAt255) {
  FarStringStore store;
  store.ResetStringStore();
  std::string everyByte;
  for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
  const std::string long300(300, 'x');
  const Handle empty = store.StoreString("");
  const Handle bytes = store.StoreString(everyByte.substr(0, 255));
  const Handle highBytes = store.StoreString(everyByte.substr(200));
  const Handle cut = store.StoreString(long300);
  EXPECT_EQ(store.FetchString(empty), "");
  EXPECT_EQ(store.FetchString(bytes), everyByte.substr(0, 255));
  EXPECT_EQ(store.FetchString(highBytes), everyByte.substr(200));
  EXPECT_EQ(store.FetchString(cut), std::string(255, 'x'));
  EXPECT_EQ(store.BytesFree(), Capacity - (3 + 258 + 59 + 258));
}

TEST(StringStore, TakesTheFirstBlockWithRoomAndLeavesTooSmallTailsUnused) {
  FarStringStore store;
  store.ResetStringStore();
  // 63 records of 258 bytes leave 130 bytes free in the first block.
  for (int i = 0; i < 63; ++i) store.StoreString(std::string(255, 'a'));
  ASSERT_EQ(store.BlocksInUse(), 1);
  ASSERT_EQ(store.BytesFree(), Capacity - 63 * 258);

  const Handle tooLong = store.StoreString(std::string(128, 'b'));  // 131 bytes: a new block
  EXPECT_EQ(store.BlocksInUse(), 2);
  const Handle exactFit = store.StoreString(std::string(127, 'c'));  // 130 bytes: back into the first block
  EXPECT_EQ(store.BlocksInUse(), 2);
  EXPECT_EQ(store.BytesFree(), Capacity - 16384 - 131);
  EXPECT_EQ(store.StoreString("d"), exactFit + 1);  // first block full now: goes behind the 131 bytes
  EXPECT_EQ(store.BlocksInUse(), 2);
  EXPECT_EQ(store.FetchString(tooLong), std::string(128, 'b'));
  EXPECT_EQ(store.FetchString(exactFit), std::string(127, 'c'));
  EXPECT_EQ(store.FetchByWalk(exactFit), std::string(127, 'c'));
}

TEST(StringStore, FullStoreRaisesOutOfMemoryWithoutUsingAHandle) {
  FarStringStore store;
  store.ResetStringStore();
  for (int i = 0; i < 128 * 63; ++i) store.StoreString(std::string(255, 'z'));
  ASSERT_EQ(store.BlocksInUse(), 128);
  EXPECT_EQ(store.AddStoreBlock(), -1);
  EXPECT_EQ(FailureOf(store, std::string(255, 'z')), 7);
  EXPECT_EQ(store.LastHandle(), 128 * 63);
  // A text that still fits into a block's tail is stored under the next handle.
  EXPECT_EQ(store.StoreString(std::string(100, 'y')), 128 * 63 + 1);
  EXPECT_EQ(store.FetchString(128 * 63 + 1), std::string(100, 'y'));
  EXPECT_EQ(store.FetchString(1), std::string(255, 'z'));
}

TEST(StringStore, HandleZeroIsNeverIssuedWhenTheCounterIsUsedUp) {
  FarStringStore store;
  store.ResetStringStore();
  for (int i = 1; i <= 65535; ++i) store.StoreString(i == 65535 ? "last" : "");
  EXPECT_EQ(store.LastHandle(), 65535);
  EXPECT_EQ(FailureOf(store, "one more"), 7);
  EXPECT_EQ(store.LastHandle(), 65535);
  EXPECT_EQ(store.FetchString(65535), "last");
  EXPECT_EQ(store.FetchString(0), "");
  store.ResetStringStore();
  EXPECT_EQ(store.StoreString("again"), 1);
}

TEST(StringStore, ReleaseThenResetStartsAgainFromOne) {
  FarStringStore store;
  store.ResetStringStore();
  store.StoreString("Genesis");
  store.StoreString("Exodus");
  store.ReleaseStringStore();
  EXPECT_EQ(store.BlocksInUse(), 0);
  EXPECT_EQ(store.FetchString(1), "");
  EXPECT_EQ(store.BytesFree(), Capacity);
  store.ResetStringStore();
  EXPECT_EQ(store.StoreString("Leviticus"), 1);
  EXPECT_EQ(store.FetchString(1), "Leviticus");
  EXPECT_EQ(store.FetchString(2), "");
}

// The index must give exactly what the walk over the packed records gives, for every handle, across resets
// and a full store.
TEST(StringStore, IndexAgreesWithTheWalkOverTheBlocks) {
  FarStringStore store;
  std::mt19937 random(1611);
  std::uniform_int_distribution<int> length(0, 300);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 3; ++round) {
    store.ResetStringStore();
    std::vector<std::string> stored{""};  // stored[h] is the text of handle h
    const int count = round == 2 ? 20000 : 3000;  // the last round fills the store
    for (int i = 0; i < count; ++i) {
      std::string text(static_cast<std::size_t>(length(random)), '\0');
      for (char& c : text) c = static_cast<char>(byte(random));
      try {
        const Handle handle = store.StoreString(text);
        ASSERT_EQ(handle, stored.size());
        stored.push_back(text.substr(0, 255));
      } catch (const Failure& failure) {
        ASSERT_EQ(failure.number(), 7);
      }
    }
    if (round == 2) {
      EXPECT_EQ(store.BlocksInUse(), 128);
    }
    for (std::size_t h = 0; h < stored.size() + 3 && h <= 65535; ++h) {
      const Handle handle = static_cast<Handle>(h);
      const std::string walked = store.FetchByWalk(handle);
      ASSERT_EQ(store.FetchString(handle), walked) << "handle " << h;
      ASSERT_EQ(walked, h < stored.size() ? stored[h] : "") << "handle " << h;
    }
  }
}

}  // namespace
}  // namespace sd
