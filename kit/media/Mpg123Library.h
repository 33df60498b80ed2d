#pragma once
#include <mpg123.h>

namespace kit::mixer {

// The functions of libmpg123 that music decoding uses. Opened with the first music decoded
// into memory, like SDL_mixer (which loads the same library for its own MP3 playback).
struct Mpg123Library {
    decltype(&::mpg123_init) init;
    decltype(&::mpg123_new) newHandle;
    decltype(&::mpg123_delete) deleteHandle;
    decltype(&::mpg123_param) param;
    decltype(&::mpg123_open) open;
    decltype(&::mpg123_close) close;
    decltype(&::mpg123_getformat) getformat;
    decltype(&::mpg123_format_none) formatNone;
    decltype(&::mpg123_format) format;
    decltype(&::mpg123_scan) scan;
    decltype(&::mpg123_length) length;
    decltype(&::mpg123_read) read;
    decltype(&::mpg123_strerror) strerror;
    decltype(&::mpg123_plain_strerror) plainStrerror;
};

// Opens and initialises the library on the first call; thread-safe. Null, with the reason in
// `why`, when it cannot be opened or lacks a function; later calls give the same answer.
const Mpg123Library* mpg123Library(const char** why = nullptr);

}  // namespace kit::mixer
