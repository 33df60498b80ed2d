/*
 * Maps each kind of thrown value to a text line; a thrown null C string prints as empty.
 */
#include "kit/base/EntryGuard.h"

#include <cstdio>
#include <exception>
#include <string>

namespace kit {

int runGuarded(const std::function<void()>& body) {
    std::string message;
    try {
        body();
        return 0;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (const std::string& s) {
        message = s;
    } catch (const char* s) {
        message = s ? s : "";
    } catch (...) {
        message = "unknown exception";
    }
    std::printf("Error : %s\n", message.c_str());
    // Flushed so the line reaches output even if the process ends right after.
    std::fflush(stdout);
    return 1;
}

}  // namespace kit
