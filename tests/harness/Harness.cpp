// The scripted terminal harness.
#include "harness/Harness.h"

#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

namespace sd::test {

// The current directory belongs to the whole process, so relative paths in a test land in the
// scratch directory until the destructor restores `previous_`. Nested instances must end in
// reverse order.
ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate =
        std::filesystem::temp_directory_path() / ("scroll-desk-test-" + std::to_string(random()));
    // False means the name is already taken, so the next round draws another number; other
    // failures throw from here.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      std::filesystem::current_path(path_);
      return;
    }
  }
  throw std::runtime_error("cannot create a scratch directory");
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // The process steps out before the tree is deleted. Each call takes an error code because an
  // exception must not leave a destructor.
  std::filesystem::current_path(previous_, ignored);
  // Make everything removable again (tests take write permission away to provoke failures).
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  // The iteration above visits only what lies beneath `path_`, so the directory itself is handled
  // here.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also shows here, since writing to an unopened stream leaves it failed.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// The screen is shared by the whole process, so it is reset to keep one test's output out of the
// next. The console is given pointers to members, which the destructor takes back before they die.
ScreenHarness::ScreenHarness() {
  TheScreen() = Screen{};
  AttachConsole(&terminal, &clock);
}

ScreenHarness::~ScreenHarness() { AttachConsole(nullptr, nullptr); }

std::string ScreenHarness::Row(int row) { return Text(row, 1, ScreenColumns); }

std::string ScreenHarness::Text(int row, int column, int length) { return TextOf(TheScreen(), row, column, length); }

std::string ScreenHarness::RowOf(const Screen& screen, int row) { return TextOf(screen, row, 1, ScreenColumns); }

// The text holds code page 437 bytes, not UTF-8. It can be shorter than `length`: reading stops at
// the screen edge, and the right half of a wide character adds nothing.
std::string ScreenHarness::TextOf(const Screen& screen, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length && Screen::Inside(row, column + i); ++i) {
    const Cell& cell = screen.cell(row, column + i);
    if (cell.half == CellHalf::Right) continue;
    const std::optional<std::uint8_t> byte = Cp437ByteOfGlyph(cell.character);
    // A cell with a combining mark gives '?' even when its base character has a byte.
    text += byte && cell.marks[0] == 0 ? static_cast<char>(*byte) : '?';
  }
  return text;
}

std::uint8_t ScreenHarness::Attr(int row, int column) { return TheScreen().attribute(row, column); }

bool ScreenHarness::Coloured(int row, int column, int length, int foreground, int background) {
  for (int i = 0; i < length; ++i)
    if (Attr(row, column + i) != MakeAttribute(foreground, background)) return false;
  return true;
}

int ScreenHarness::Beeps() const {
  // Only a sound of exactly these two tones, in this order, counts.
  const std::vector<Tone> beep{{890, 0.5}, {695, 0.5}};
  int count = 0;
  for (const auto& sound : terminal.sounds) count += sound == beep;
  return count;
}

}  // namespace sd::test

#include <exception>
#include <pthread.h>

namespace sd::test {

// Runs `work` on a thread with a 1 MiB stack (1 << 20 = 1,048,576 bytes) and waits for it, so deep
// recursion shows up early.
void RunOnSmallStack(const std::function<void()>& work) {
  struct Job {
    const std::function<void()>* work;
    std::exception_ptr error;
  } job{&work, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1 << 20);
  pthread_t thread;
  auto body = [](void* argument) -> void* {
    Job* job = static_cast<Job*>(argument);
    try {
      (*job->work)();
    } catch (...) {
      // An exception leaving the thread's function would end the process, so it is carried back
      // and rethrown in the caller.
      job->error = std::current_exception();
    }
    return nullptr;
  };
  if (pthread_create(&thread, &attributes, body, &job) != 0) throw std::runtime_error("cannot start a thread");
  // `job` lives on this stack frame, so the thread must finish before `error` is read or the
  // function returns.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace sd::test
