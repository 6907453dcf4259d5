#include "mesh_formats/deflate_pieces.h"

#if defined(ZELK_HAVE_ZLIB)
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace zelk {

bool packageDeflateAvailable() { return true; }

namespace {

/// zlib's fastest level: about five times smaller than the text of a mesh,
/// several times faster than its default level.
constexpr int pieceLevel = 1;

/// The side store's bytes held in memory before they go to a temporary file.
constexpr std::size_t sideStoreInMemory = std::size_t{4} << 20;

/// At most this many workers, however many cores there are.
constexpr unsigned maxWorkers = 12;

/// One piece, or the point where the side store joins the output.
struct PieceJob {
  bool joinsSideStore = false;
  PieceDestination destination = PieceDestination::Output;
  std::string text;
  std::string packed;
  std::uint64_t textSize = 0;
  std::uint32_t crc = 0;
  bool started = false;
  bool done = false;
};

/// Deflates `job.text` on its own into `job.packed`, ending in a sync flush.
void deflatePiece(z_stream& z, PieceJob& job) {
  deflateReset(&z);
  job.textSize = job.text.size();
  job.crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(job.text.data()), static_cast<uInt>(job.text.size())));
  job.packed.resize(deflateBound(&z, static_cast<uLong>(job.text.size())) + 16);
  z.next_in = reinterpret_cast<Bytef*>(job.text.data());
  z.avail_in = static_cast<uInt>(job.text.size());
  z.next_out = reinterpret_cast<Bytef*>(job.packed.data());
  z.avail_out = static_cast<uInt>(job.packed.size());
  deflate(&z, Z_SYNC_FLUSH);
  job.packed.resize(job.packed.size() - z.avail_out);
  job.text.clear();
  job.text.shrink_to_fit();
}

/// A raw deflate stream of zlib's, for pieces.
bool openZStream(z_stream& z) {
  z = {};
  return deflateInit2(&z, pieceLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

}  // namespace

/// The workers and the pieces in flight, oldest first: a piece's bytes go to
/// its destination only once every piece before it has.
struct PieceDeflater {
  std::mutex lock;
  std::condition_variable work, finished;
  std::deque<std::unique_ptr<PieceJob>> jobs;
  std::vector<std::thread> threads;
  bool stopping = false;
  z_stream inlineStream{};  ///< with no workers, pieces deflate as they come
  bool inlineOpen = false;
  bool failed = false;      ///< zlib could not start

  // The side store.
  std::string sideBytes;
  std::FILE* sideFile = nullptr;
  std::uint32_t sideCrc = 0;
  std::uint64_t sideTextSize = 0;

  ~PieceDeflater() {
    {
      std::lock_guard<std::mutex> hold(lock);
      stopping = true;
    }
    work.notify_all();
    for (std::thread& t : threads) t.join();
    if (inlineOpen) deflateEnd(&inlineStream);
    if (sideFile) std::fclose(sideFile);
  }

  void runWorker() {
    z_stream z;
    const bool open = openZStream(z);
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      PieceJob* next = nullptr;
      for (auto& job : jobs)
        if (!job->started && !job->joinsSideStore) {
          next = job.get();
          break;
        }
      if (!next) {
        if (stopping) break;
        work.wait(hold);
        continue;
      }
      next->started = true;
      hold.unlock();
      if (open) deflatePiece(z, *next);
      hold.lock();
      if (!open) failed = true;
      next->done = true;
      finished.notify_all();
    }
    if (open) deflateEnd(&z);
  }

  /// The most pieces in flight: enough to keep every worker busy.
  std::size_t maxInFlight() const { return threads.size() + 4; }
};

DeflateStream::DeflateStream() = default;
DeflateStream::~DeflateStream() = default;
DeflateStream::DeflateStream(DeflateStream&&) noexcept = default;
DeflateStream& DeflateStream::operator=(DeflateStream&&) noexcept = default;

void startDeflateStream(DeflateStream& stream) {
  stream = DeflateStream{};
  stream.workers = std::make_unique<PieceDeflater>();
  PieceDeflater& d = *stream.workers;
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned count = cores <= 1 ? 0 : std::min(cores, maxWorkers);
  for (unsigned i = 0; i < count; ++i) d.threads.emplace_back([&d] { d.runWorker(); });
  if (count == 0) d.inlineOpen = openZStream(d.inlineStream);
}

namespace {

/// Adds `bytes` to the side store: in memory up to a working amount, then in
/// a temporary file.
void storeAside(PieceDeflater& d, SceneText& out, std::string_view bytes) {
  if (!d.sideFile && d.sideBytes.size() + bytes.size() <= sideStoreInMemory) {
    d.sideBytes.append(bytes);
    return;
  }
  if (!d.sideFile) {
    d.sideFile = std::tmpfile();
    if (!d.sideFile) return markSceneTextFailed(out);
  }
  if (!d.sideBytes.empty()) {
    if (std::fwrite(d.sideBytes.data(), 1, d.sideBytes.size(), d.sideFile) != d.sideBytes.size())
      markSceneTextFailed(out);
    d.sideBytes.clear();
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), d.sideFile) != bytes.size())
    markSceneTextFailed(out);
}

/// Appends `bytes` to the output, passing the text on as it grows.
void appendToOutput(SceneText& out, std::string_view bytes) {
  out.buffer.append(bytes);
  flushSceneTextIfFull(out);
}

/// Moves the side store's bytes to the output, and empties it.
void emptySideStore(DeflateStream& stream, SceneText& out) {
  PieceDeflater& d = *stream.workers;
  if (d.sideFile) {
    if (!d.sideBytes.empty()) storeAside(d, out, {});
    std::rewind(d.sideFile);
    std::string block(std::size_t{1} << 20, '\0');
    for (;;) {
      const std::size_t got = std::fread(block.data(), 1, block.size(), d.sideFile);
      appendToOutput(out, std::string_view(block.data(), got));
      stream.packedSize += got;
      if (got < block.size()) break;
    }
    if (std::ferror(d.sideFile)) markSceneTextFailed(out);
    std::fclose(d.sideFile);
    d.sideFile = nullptr;
  }
  appendToOutput(out, d.sideBytes);
  stream.packedSize += d.sideBytes.size();
  d.sideBytes.clear();
  stream.crc = static_cast<std::uint32_t>(
      crc32_combine(stream.crc, d.sideCrc, static_cast<z_off_t>(d.sideTextSize)));
  stream.textSize += d.sideTextSize;
  d.sideCrc = 0;
  d.sideTextSize = 0;
}

/// Takes the oldest piece's bytes to its destination (it must be done).
void retire(DeflateStream& stream, SceneText& out, PieceJob& job) {
  PieceDeflater& d = *stream.workers;
  if (job.joinsSideStore) return emptySideStore(stream, out);
  const auto size = static_cast<z_off_t>(job.textSize);
  if (job.destination == PieceDestination::Output) {
    appendToOutput(out, job.packed);
    stream.packedSize += job.packed.size();
    stream.crc = static_cast<std::uint32_t>(crc32_combine(stream.crc, job.crc, size));
    stream.textSize += job.textSize;
  } else {
    storeAside(d, out, job.packed);
    d.sideCrc = static_cast<std::uint32_t>(crc32_combine(d.sideCrc, job.crc, size));
    d.sideTextSize += job.textSize;
  }
}

/// Retires the oldest pieces that are done; with `wait`, waits for the
/// oldest first.
void retireDone(DeflateStream& stream, SceneText& out, bool wait) {
  PieceDeflater& d = *stream.workers;
  for (;;) {
    std::unique_ptr<PieceJob> job;
    {
      std::unique_lock<std::mutex> hold(d.lock);
      if (d.jobs.empty()) return;
      PieceJob& oldest = *d.jobs.front();
      if (!oldest.done && !oldest.joinsSideStore) {
        if (!wait) return;
        d.finished.wait(hold, [&] { return oldest.done; });
      }
      job = std::move(d.jobs.front());
      d.jobs.pop_front();
      if (d.failed) markSceneTextFailed(out);
    }
    retire(stream, out, *job);
    wait = false;
  }
}

}  // namespace

namespace {

/// Queues `job`, deflating it at once where there are no workers, after
/// retiring the oldest pieces while too many are in flight.
void submit(DeflateStream& stream, SceneText& out, std::unique_ptr<PieceJob> job) {
  PieceDeflater& d = *stream.workers;
  if (d.threads.empty()) {
    if (!job->joinsSideStore) {
      if (d.inlineOpen) deflatePiece(d.inlineStream, *job);
      else markSceneTextFailed(out);
    }
    job->done = true;
    retire(stream, out, *job);
    return;
  }
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(d.lock);
      if (d.jobs.size() < d.maxInFlight()) {
        d.jobs.push_back(std::move(job));
        break;
      }
    }
    retireDone(stream, out, true);
  }
  d.work.notify_one();
  retireDone(stream, out, false);
}

std::string& textFor(DeflateStream& stream, PieceDestination destination) {
  return destination == PieceDestination::Output ? stream.outputText : stream.sideText;
}

}  // namespace

void passOnIfFull(DeflateStream& stream, SceneText& out, PieceDestination destination) {
  if (textFor(stream, destination).size() >= deflatePieceSize)
    passOnPiece(stream, out, destination);
}

void passOnPiece(DeflateStream& stream, SceneText& out, PieceDestination destination) {
  std::string& text = textFor(stream, destination);
  if (text.empty()) return;
  auto job = std::make_unique<PieceJob>();
  job->destination = destination;
  job->text = std::move(text);
  text = std::string();
  text.reserve(deflatePieceSize + (deflatePieceSize >> 4));
  submit(stream, out, std::move(job));
}

void joinSideStore(DeflateStream& stream, SceneText& out) {
  passOnPiece(stream, out, PieceDestination::Output);
  passOnPiece(stream, out, PieceDestination::SideStore);
  auto job = std::make_unique<PieceJob>();
  job->joinsSideStore = true;
  submit(stream, out, std::move(job));
}

void finishDeflateStream(DeflateStream& stream, SceneText& out) {
  joinSideStore(stream, out);
  PieceDeflater& d = *stream.workers;
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(d.lock);
      if (d.jobs.empty()) break;
    }
    retireDone(stream, out, true);
  }
  appendToOutput(out, deflateFinalBlock);
  stream.packedSize += deflateFinalBlock.size();
}

}  // namespace zelk

#else  // a build without zlib: every stream fails, and /3mf is refused first

namespace zelk {

struct PieceDeflater {};

bool packageDeflateAvailable() { return false; }
DeflateStream::DeflateStream() = default;
DeflateStream::~DeflateStream() = default;
DeflateStream::DeflateStream(DeflateStream&&) noexcept = default;
DeflateStream& DeflateStream::operator=(DeflateStream&&) noexcept = default;
void startDeflateStream(DeflateStream& stream) { stream = DeflateStream{}; }
void passOnIfFull(DeflateStream&, SceneText&, PieceDestination) {}
void passOnPiece(DeflateStream&, SceneText&, PieceDestination) {}
void joinSideStore(DeflateStream&, SceneText&) {}
void finishDeflateStream(DeflateStream&, SceneText& out) { markSceneTextFailed(out); }

}  // namespace zelk

#endif
