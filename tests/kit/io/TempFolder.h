/*
 * Gives each test its own scratch directory under the system temp path, along with whole-file read
 * and write helpers. The constructor names the folder from the process id and a process-wide
 * counter, so folders made in one run or in parallel runs do not collide. The destructor first
 * gives the owner full permissions back, so a test that locked the folder cannot block remove_all.
 * It then deletes the whole tree and ignores any errors.
 */
#pragma once
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
  public:
    TempFolder() {
        // The counter is static and atomic, so each folder made in this process gets a distinct
        // number, even when folders are made from several threads.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("kit-io-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // Errors are dropped because a destructor must not throw.
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // Every name in the folder, hidden ones included, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            result.push_back(entry.path().filename().string());
        }
        // directory_iterator gives no fixed order, so the result is sorted to let tests compare it
        // with an expected list.
        std::sort(result.begin(), result.end());
        return result;
    }

  private:
    std::filesystem::path path_;
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The file is read in binary mode, so no newline translation happens; a missing file fails the
    // stream and gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeWholeFile(const std::string& path, const std::string& content) {
    // The stream is a temporary, so the content is flushed and the file closed at the end of this
    // statement.
    std::ofstream(path, std::ios::binary) << content;
}
