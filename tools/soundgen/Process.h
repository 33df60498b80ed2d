#pragma once

#include <span>
#include <string>
#include <vector>

#include "tools/soundgen/WavFile.h"

namespace soundgen {

struct ProcessResult {
    bool started = false;
    int exitCode = -1;
    Bytes output;       // everything the program wrote to its standard output
    std::string error;  // its standard error, or why it could not be run
};

// Runs a program found on PATH with exactly these arguments (no shell, so no quoting),
// feeding `input` to its standard input. The caller ignores SIGPIPE, so a program that stops
// reading early makes our write fail instead of ending the generator.
ProcessResult runProcess(const std::vector<std::string>& argv, std::span<const std::uint8_t> input);

}  // namespace soundgen
