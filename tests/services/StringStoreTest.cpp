// The far string store: handles, the 255-character cut, placement in the first block with room, the limits
// that raise failure 7, the index agreeing with a walk over the raw blocks, and compaction that keeps what the
// owners hold.
#include "services/StringStore.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "common/BookTable.h"
#include "services/Failure.h"
#include "shell/Program.h"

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

// An owner of the store for the tests: the handles it holds.
struct Owner {
  std::vector<Handle> handles;
  void install(FarStringStore& store) {
    store.SetLiveHandleMarker([this](LiveHandles& live) { live.MarkAll(handles); });
  }
};

// Every handle reads through the index as through the walk, and as the test expects.
void ExpectContents(const FarStringStore& store, const std::map<Handle, std::string>& expected) {
  for (int h = 0; h <= 65535; ++h) {
    const Handle handle = static_cast<Handle>(h);
    const auto it = expected.find(handle);
    const std::string want = it == expected.end() ? "" : it->second;
    ASSERT_EQ(store.FetchByWalk(handle), want) << "handle " << h;
    ASSERT_EQ(store.FetchString(handle), want) << "handle " << h;
  }
}

long RecordBytes(const std::map<Handle, std::string>& records) {
  long bytes = 0;
  for (const auto& [handle, text] : records) bytes += 3 + static_cast<long>(text.size());
  return bytes;
}

// Compaction keeps the live records under their handles, drops the dead ones, gives back emptied blocks, and
// hands the freed handles out again, lowest first; the walk over the blocks agrees throughout.
TEST(StringStoreCompaction, KeepsLiveHandlesDropsDeadCopiesAndReissuesHandles) {
  FarStringStore store;
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> length(0, 255);
  std::map<Handle, std::string> all;
  for (int i = 0; i < 9000; ++i) {
    const std::string text(static_cast<std::size_t>(length(random)), static_cast<char>('a' + i % 26));
    all[store.StoreString(text)] = text;
  }
  ASSERT_GT(store.BlocksInUse(), 60);
  LiveHandles live;
  std::map<Handle, std::string> kept;
  for (const auto& [handle, text] : all)
    if (handle % 7 == 0 || handle > 8990) {
      live.Mark(handle);
      kept[handle] = text;
    }
  store.CompactStore(live);
  ExpectContents(store, kept);
  EXPECT_EQ(store.BytesFree(), Capacity - RecordBytes(kept));
  // Packed: every block but the last is full up to less than one record.
  EXPECT_GE(store.BlocksInUse() * 16384L, RecordBytes(kept));
  EXPECT_LT((store.BlocksInUse() - 1) * (16384L - 258), RecordBytes(kept));
  EXPECT_EQ(store.LastHandle(), 9000);

  // Freed handles come back lowest first; past the last live one the count goes on.
  EXPECT_EQ(store.StoreString("one"), 1);
  EXPECT_EQ(store.StoreString("two"), 2);
  kept[1] = "one";
  kept[2] = "two";
  ExpectContents(store, kept);

  // Nothing live: the store is empty again and counts from 1.
  store.CompactStore(LiveHandles{});
  EXPECT_EQ(store.BlocksInUse(), 0);
  EXPECT_EQ(store.LastHandle(), 0);
  EXPECT_EQ(store.BytesFree(), Capacity);
  EXPECT_EQ(store.StoreString("again"), 1);
  ExpectContents(store, {{1, "again"}});
}

// With its owners known, a full store takes back the dead copies instead of failing; failure 7 comes only
// when the live records leave no room.
TEST(StringStoreCompaction, AFullStoreCompactsBeforeFailingAndFailsOnlyForLiveText) {
  FarStringStore store;
  Owner owner;
  owner.install(store);
  // An editor-like owner: one table of 100 lines, each changed again and again (the old copies are dead).
  owner.handles.assign(100, 0);
  std::map<Handle, std::string> expected;
  for (int round = 0; round < 300; ++round)
    for (int line = 0; line < 100; ++line) {
      const std::string text(200, static_cast<char>('A' + (round + line) % 26));
      owner.handles[line] = store.StoreString(text);
    }
  for (int line = 0; line < 100; ++line)
    expected[owner.handles[line]] = std::string(200, static_cast<char>('A' + (299 + line) % 26));
  // Dead copies since the last compaction do not count as taken.
  EXPECT_EQ(store.BytesFree(), Capacity - 100 * 203);
  store.CompactStore();
  ExpectContents(store, expected);

  // Live text that truly fills the store: 128 x 63 records of 258 bytes.
  owner.handles.clear();
  for (int i = 0; i < 128 * 63; ++i) owner.handles.push_back(store.StoreString(std::string(255, 'z')));
  EXPECT_EQ(FailureOf(store, std::string(255, 'z')), 7);
  // Letting go of one record makes room for the next.
  owner.handles.erase(owner.handles.begin());
  EXPECT_EQ(FailureOf(store, std::string(255, 'y')), 0);
  EXPECT_EQ(store.FetchByWalk(owner.handles.back()), std::string(255, 'z'));
}

// Handles freed by compaction are issued again, so only 65,535 live records at once use the counter up.
TEST(StringStoreCompaction, TheHandleLimitIsReachedOnlyByLiveRecords) {
  FarStringStore store;
  Owner owner;
  owner.install(store);
  for (int i = 0; i < 200000; ++i) {
    const Handle handle = store.StoreString("x");
    if (i % 1000 == 0) owner.handles.push_back(handle);
  }
  for (const Handle handle : owner.handles) EXPECT_EQ(store.FetchString(handle), "x");
  // Now every handle is held.
  store.SetLiveHandleMarker([](LiveHandles& live) {
    for (int h = 1; h <= 65535; ++h) live.Mark(static_cast<Handle>(h));
  });
  int stored = 0;
  while (FailureOf(store, "y") == 0) ++stored;
  EXPECT_EQ(store.LastHandle(), 65535);
  EXPECT_LE(stored, 65535);
}

// The program state is the store's owner however it is replaced: after `state = ProgramState{}` and the book
// table loaded again, results it no longer holds are taken back, and the figure of free bytes says so.
TEST(StringStoreCompaction, TheProgramStateOwnsItsStoreAfterBeingReplaced) {
  Program program;
  program.state = ProgramState{};
  ProgramState& state = program.state;
  LoadBookTable(state.store, state.books);
  const long withBooks = state.store.BytesFree();
  state.search.ResultHandles[0] = state.store.StoreString("kept while the result table holds it");
  state.store.StoreString("a copy nobody holds");
  EXPECT_EQ(state.store.BytesFree(), withBooks - (3 + 36));
  state.search.ResultHandles.fill(0);
  EXPECT_EQ(state.store.BytesFree(), withBooks);
  state.store.CompactStore();
  EXPECT_EQ(state.store.LastHandle(), BookCount + 1);
  for (int book = 1; book <= BookCount; ++book)
    EXPECT_EQ(BookName(state.store, state.books, book), BookDisplayNames[book - 1]);
}

}  // namespace
}  // namespace sd
