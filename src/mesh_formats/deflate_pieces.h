#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "scene_text/scene_text.h"

namespace zelk {

// One deflate stream written in independent pieces, as pigz does: each piece
// of text is deflated on its own (no history from the piece before) and ends
// byte-aligned in a sync flush, so the pieces join into one stream in any
// grouping, and they can be deflated side by side on every core while the
// text goes on. The stream ends with an empty final block.
//
// zlib's deflate does the work: libdeflate is faster, but it compresses
// whole buffers only and always ends its output in a final block at a bit
// position it does not tell, so its pieces cannot be joined into the one
// stream of a ZIP entry without decoding them again.
//
// A stream has two destinations: the output, and a side store (held in
// memory up to a working amount, then in an unnamed temporary file) whose
// pieces join the output, in order, when asked. So a text made in two parts
// side by side, one to follow the other (a 3MF object's vertices and its
// triangles), is written in constant memory.

/// Whether this build has zlib: without it, no package can be written, and
/// /3mf stops before reading anything.
bool packageDeflateAvailable();

/// Where a piece's deflated bytes go.
enum class PieceDestination { Output, SideStore };

struct PieceDeflater;  // the workers, their queue and the side store

/// The deflate stream being written: its text collected into pieces, the
/// CRC-32 and sizes of what has reached the output.
struct DeflateStream {
  std::unique_ptr<PieceDeflater> workers;
  std::string outputText;     ///< text for the output, not yet a piece
  std::string sideText;       ///< text for the side store, not yet a piece
  std::uint32_t crc = 0;      ///< of the text that has reached the output
  std::uint64_t textSize = 0;     ///< bytes of that text
  std::uint64_t packedSize = 0;   ///< deflated bytes that reached the output
  DeflateStream();
  ~DeflateStream();
  DeflateStream(DeflateStream&&) noexcept;
  DeflateStream& operator=(DeflateStream&&) noexcept;
};

/// The bytes of text a piece holds before it is deflated.
inline constexpr std::size_t deflatePieceSize = std::size_t{1} << 18;

/// Starts a stream: workers for the cores there are (none on one core,
/// where pieces are deflated as they are given).
void startDeflateStream(DeflateStream& stream);

/// Passes on a piece once the text for `destination` reaches a working
/// amount; a writer appends to `outputText` or `sideText` itself, then calls
/// this.
void passOnIfFull(DeflateStream& stream, SceneText& out, PieceDestination destination);

/// Passes on what is collected for `destination` as a piece, however short.
void passOnPiece(DeflateStream& stream, SceneText& out, PieceDestination destination);

/// Joins the side store's pieces to the output after what is there (once
/// every piece given before is deflated), and empties it.
void joinSideStore(DeflateStream& stream, SceneText& out);

/// Passes on what is collected, waits for every piece, joins the side store
/// and ends the stream with its final block. A side store that cannot be
/// written or read marks `out` as failed.
void finishDeflateStream(DeflateStream& stream, SceneText& out);

/// The empty final block that closes a stream of pieces: fixed Huffman
/// codes, the final bit set, the end-of-block code alone.
inline constexpr std::string_view deflateFinalBlock{"\x03\x00", 2};

}  // namespace zelk
