#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "kit/io/Result.h"

namespace kit::io {

// Writes bytes as a new file at `path`. The bytes go to a hidden temporary file in the same
// folder first, are flushed to the disk, and only then get their final name, so a failed or
// interrupted write never leaves a partial file under that name. An existing file is never
// replaced: a taken name is a failure. On success the value is the path written.
Result<std::string> writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes);

// As writeNewFile, but a taken name is not a failure: the bytes go to a free name of `path`,
// `path` itself, else a number added before the extension ("a.jpg", "a-2.jpg", "a-3.jpg" ...):
// the next number after the taken ones, found in a few look-ups however many there are (after
// a run with gaps, a free number within the run may be taken instead). When the numbered name
// would be longer than the folder allows, the name before the extension is shortened to make
// room for the number. The value is the path actually written.
Result<std::string> writeNewFileWithFreeName(const std::string& path,
                                             std::span<const std::uint8_t> bytes);

// As writeNewFileWithFreeName, the file's bytes given as consecutive pieces (an encoder's
// output, say), written as they lie without joining them first.
using Pieces = std::span<const std::span<const std::uint8_t>>;
Result<std::string> writeNewFileWithFreeName(const std::string& path, Pieces pieces);

// A new file written while its bytes come, for a writer that has them in parts over time: they
// go to a hidden temporary file beside `path` and start on their way to the disk at once, and a
// commit flushes them and gives them their name, as writeNewFile and writeNewFileWithFreeName
// do. Dropped without a commit, it leaves nothing behind. A failure along the way is kept and
// reported by the commit.
class NewFileWriter {
  public:
    explicit NewFileWriter(std::string path);
    ~NewFileWriter();
    NewFileWriter(const NewFileWriter&) = delete;
    NewFileWriter& operator=(const NewFileWriter&) = delete;

    // Adds the bytes at the end.
    void write(std::span<const std::uint8_t> bytes);
    void write(Pieces pieces);
    // Empties the file, to write it again from the start.
    void restart();
    // Once: the file under `path` (a taken name is a failure), or under a free name of it.
    Result<std::string> commit();
    Result<std::string> commitWithFreeName();

  private:
    Result<std::string> commit(const std::function<std::string(int)>& nameFor, int maxNumber);
    Result<std::string> abandon(int error);

    std::string path_;
    std::string tempPath_;  // while the temporary file is ours
    int fd_ = -1;
    int error_ = 0;
    std::string failure_;
    long long written_ = 0;
    long long started_ = 0;  // bytes sent on to the disk before the flush
};

// `path` with "-<number>" added before the extension of its file name: ("a.jpg", 2) ->
// "a-2.jpg"; a name without extension gets it at the end.
std::string numberedFileName(const std::string& path, int number);

}  // namespace kit::io
