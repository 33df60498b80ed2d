#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "kit/io/Result.h"

namespace kit::io {

// How the pixels of a frame lie in memory.
enum class PixelLayout {
    // A, R, G, B bytes per pixel, unmultiplied.
    ArgbBytes,
    // Native-endian 32-bit words 0xAARRGGBB with the colour premultiplied by alpha, as a
    // bitmap stores them: read in place, so a picture is encoded without a copy. A pixel that
    // is not opaque is encoded by its unmultiplied colour, as the same pixel read out as
    // ArgbBytes would be.
    PremultipliedWords,
};

// One picture to encode: width * height pixels, row after row. Alpha is ignored.
struct JpegFrame {
    int width = 0;
    int height = 0;
    double quality = 100;  // 1 to 100; rounded, and clamped into that range
    std::span<const std::uint8_t> pixels;
    PixelLayout layout = PixelLayout::ArgbBytes;
    // Bytes from the start of one row to the next; 0 for rows without padding (width * 4).
    // `pixels` holds exactly height of these rows.
    int rowBytes = 0;
};

// Encodes a baseline JFIF JPEG with full-resolution colour (4:4:4, no chroma subsampling).
// A pixel buffer whose size is not exactly height rows of rowBytes (width * 4 when not given)
// is refused before any pixel is read, as are rows shorter than width * 4 (or, for words,
// not a whole number of words), sizes a JPEG cannot hold and a quality that is not a number.
//
// Saving happens while the child waits, so large pictures are encoded in horizontal bands on
// several threads and joined with restart markers (still one baseline scan). `threads` 0 uses
// the machine's cores; 1 encodes in a single pass. Either way the decoded pixels are the same.
Result<std::vector<std::uint8_t>> encodeJpeg(const JpegFrame& frame, int threads = 0);

// An encoded JPEG as consecutive pieces of the file, for a writer that gathers them rather
// than copying them into one buffer first. The pieces view memory the object owns, so it can
// be moved but not copied.
class JpegPieces {
  public:
    JpegPieces() = default;
    JpegPieces(JpegPieces&&) = default;
    JpegPieces& operator=(JpegPieces&&) = default;

    std::span<const std::span<const std::uint8_t>> pieces() const { return pieces_; }
    std::size_t size() const;
    std::vector<std::uint8_t> joined() const;

    // Keeps `buffer` alive as long as the pieces are.
    void own(std::unique_ptr<std::uint8_t[]> buffer) { buffers_.push_back(std::move(buffer)); }
    void append(std::span<const std::uint8_t> piece) {
        if (!piece.empty()) pieces_.push_back(piece);
    }

  private:
    std::vector<std::span<const std::uint8_t>> pieces_;
    std::vector<std::unique_ptr<std::uint8_t[]>> buffers_;
};

// Takes a JPEG file while it is encoded, for a writer that writes it meanwhile. The calls come
// one at a time, in file order, all before the encoding returns, from the encoder's threads
// or the calling one (not always the same one).
class JpegSink {
  public:
    virtual ~JpegSink() = default;
    // The next bytes of the file.
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    // What was written so far is void: the file starts again from its first byte.
    virtual void restart() = 0;
    // The file is complete.
    virtual void finish() = 0;
};

// Makes a frame's pixels while it is encoded, a band of rows at a time, so that making the
// picture overlaps encoding the bands made before.
class JpegRowSource {
  public:
    virtual ~JpegRowSource() = default;
    // Rows top to top + height - 1 of the frame's pixels, which nothing reads before this
    // returns. The calls come on the calling thread, top to bottom, each row once, while
    // encoder threads may read the rows above (so this must not write to them); but see
    // makesRowsOnAnyThread.
    virtual void makeRows(int top, int height) = 0;
    // True when makeRows may be called on any of the encoder's threads, for bands of different
    // rows at once and in any order (each row still once, and none but those asked for
    // touched): each band's rows are then made by the thread that encodes the band, so making
    // the picture takes no longer than making one band.
    virtual bool makesRowsOnAnyThread() const { return false; }
    // The rows per band this source would have the encoder use when the number of threads is
    // left to it (rounded up to whole 8-row blocks), 0 for the encoder's own bands. Small bands
    // suit a source that makes rows slowly: the last band's encoding, which cannot start before
    // every row is made, then ends soon after.
    virtual int bandHeight() const { return 0; }
};

// As encodeJpeg, the file in pieces. The sink, when given, also takes the file as the bands are
// done, so that writing it overlaps encoding the last bands and taking the threads down; it
// hears of nothing when the frame is refused or the file cannot be encoded. The row source,
// when given, makes the pixels band by band as they are about to be encoded; none are made when
// the frame is refused.
Result<JpegPieces> encodeJpegPieces(const JpegFrame& frame, int threads = 0,
                                    JpegSink* sink = nullptr, JpegRowSource* rows = nullptr);

}  // namespace kit::io
