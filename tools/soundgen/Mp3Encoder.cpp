/*
 * Turns 16-bit PCM into an MP3 by piping the raw samples to lame. lame writes a ".part" file
 * beside the target, and that file is renamed onto the target only after lame exits with status
 * zero, so a failed run leaves nothing under the real name.
 */
#include "tools/soundgen/Mp3Encoder.h"

#include <sstream>
#include <system_error>

#include "tools/soundgen/Process.h"

namespace soundgen {

bool encodeMp3(const Pcm& pcm, const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    Bytes raw;
    raw.reserve(pcm.samples.size() * 2);
    for (std::int16_t s : pcm.samples) {
        // Casting through uint16_t keeps the two's-complement bits, so -2 (0xFFFE) goes out as
        // 0xFE then 0xFF: the signed little-endian order the lame flags declare.
        const auto u = static_cast<std::uint16_t>(s);
        raw.push_back(static_cast<std::uint8_t>(u & 0xFF));
        raw.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    // lame seeks back to fill in its info frame, so it writes a file rather than a pipe.
    const std::filesystem::path partial = path.string() + ".part";
    std::ostringstream kiloHertz;
    // lame's -s takes kilohertz, so 44100 becomes "44.1".
    kiloHertz << pcm.rate / 1000.0;
    const ProcessResult run =
        runProcess({"lame", "--quiet", "-r", "-s", kiloHertz.str(), "--bitwidth", "16", "--signed",
                    "--little-endian", "-m", pcm.channels == 2 ? "j" : "m", "-V", "4",
                    "--noreplaygain", "-", partial.string()},
                   raw);
    if (!run.started || run.exitCode != 0) {
        error = "lame failed for " + path.string() + ": " + run.error;
        std::filesystem::remove(partial, ec);
        return false;
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        error = "cannot rename " + partial.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace soundgen
