/*
 * Checks and opens web links, both for direct calls and for the platform service bridge.
 * openWebLink and PDLServiceCall both pass through openLink, which first asks refusal whether the
 * address is a well-formed http or https address with a host. It then hands the address to
 * openOnDesktop, which uses a test opener if one is set, else the link record file if the
 * environment names one, else the desktop opener. The bridge first parses its parameter text with
 * OpenParametersReader, whose UTF-8 helpers jsonQuote also uses to build such text. Failures
 * become trace lines, made readable by printable.
 */
#include "kit/net/Links.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "kit/base/Error.h"
#include "kit/base/Trace.h"
#include "kit/net/DesktopOpener.h"
#include "kit/net/LinkRecorder.h"

namespace kit {
namespace {

constexpr std::string_view kOpenAddresses[] = {"palm://com.palm.applicationManager/open",
                                               "luna://com.palm.applicationManager/open"};
// The longest address accepted, in bytes; a longer one is refused before any character is looked
// at.
constexpr size_t kMaxLinkLength = 8192;

// Empty until setUrlOpenerForTesting stores a function; an empty function counts as unset in
// openOnDesktop.
UrlOpener& testOpener() {
    static UrlOpener opener;
    return opener;
}

// Why the desktop did not take the link; nothing when it did.
std::optional<std::string> openOnDesktop(const std::string& url) {
    // The test opener comes before the record file, which comes before the desktop. The
    // environment is read again for each link, so a variable set later still takes effect.
    if (testOpener()) {
        if (testOpener()(url)) return std::nullopt;
        return "the desktop could not open it";
    }
    if (const auto record = net::linkRecordFile()) return net::recordLink(*record, url);
    return net::startDesktopOpener(url);
}

// For trace lines: outside text shown without its control bytes, and not too long.
std::string printable(std::string_view text) {
    std::string out;
    // Only the first 200 bytes are looked at, and bytes of 0x80 and above are kept. For example
    // "a\nb" becomes "a?b", and a 300-byte text becomes its first 200 bytes plus "...".
    for (unsigned char c : text.substr(0, 200))
        out.push_back(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
    if (text.size() > 200) out += "...";
    return out;
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Only called after isHex has accepted c, so the last case covers 'A' to 'F'.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The characters an address may hold as they are (everything else must be percent-encoded).
bool isUrlCharacter(char c) {
    if (isAlpha(c) || isDigit(c)) return true;
    // '%' is not in this set: refusal handles it separately as the start of an escape.
    return std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

// ASCII-only case folding; bytes outside A-Z are compared as they are.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Why the address may not be opened, or nothing when it may.
std::optional<std::string> refusal(std::string_view url) {
    // The checks run in this order, and the first one that fails gives the reason.
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxLinkLength) return "the address is too long";
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%') {
            // Both digits must exist: for "a%4" at i = 1, i + 2 = 3 is not below the size 3, so it
            // is refused.
            if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) {
                return "the address has a broken percent escape";
            }
        } else if (!isUrlCharacter(url[i])) {
            return "the address holds a character that is not allowed there";
        }
    }
    // The first colon ends the scheme. With no colon, substr takes the whole text, and the npos
    // test refuses it.
    const size_t colon = url.find(':');
    const std::string_view scheme = url.substr(0, colon);
    if (colon == std::string_view::npos ||
        !(equalsIgnoringCase(scheme, "http") || equalsIgnoringCase(scheme, "https"))) {
        return "only http and https addresses are opened";
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return "the address has no host";
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.empty() || authority.front() == ':') return "the address has no host";
    return std::nullopt;
}

// Opens the link if it is allowed. Returns the reason when it is not opened.
std::optional<std::string> openLink(const std::string& url) {
    // A refused address never reaches openOnDesktop; the prefix sets refusals apart from opener
    // failures in the caller's trace line.
    if (auto reason = refusal(url)) return "refused, " + *reason;
    return openOnDesktop(url);
}

// One code point from UTF-8 text at i, which moves past it; nothing (and i past one byte) when
// the bytes there are not well-formed UTF-8.
std::optional<uint32_t> decodeUtf8(std::string_view text, size_t& i) {
    // i moves past the lead byte at once, so a failure leaves it one byte further on; jsonQuote
    // relies on this to replace one bad byte and go on.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    uint32_t code = 0;
    uint32_t smallest = 0;
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 are refused outright: the first two only start
    // overlong forms, and the rest would start code points above U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, code = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, code = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, code = lead & 0x07u, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is a failure, not a read past the end.
    if (i + static_cast<size_t>(extra) > text.size()) return std::nullopt;
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((next & 0xC0u) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3Fu);
    }
    // smallest rejects overlong forms, since E0 80 80 decodes to 0, below 0x800. A valid case: E2
    // 82 AC gives 0x2, then 0x82, then 0x20AC, and i moves three bytes on.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    i += static_cast<size_t>(extra);
    return code;
}

// Takes code points produced by decodeUtf8 or readUnicodeEscape, so at most 0x10FFFF; for example
// 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// A strict reader for the one parameter shape the bridge accepts: a JSON object with the
// single member "target" holding a string. Each read leaves a reason in problem on failure.
class OpenParametersReader {
  public:
    explicit OpenParametersReader(std::string_view text) : text_(text) {}

    std::optional<std::string> readTarget() {
        skipSpace();
        if (!take('{')) return fail("the parameters are not a JSON object");
        skipSpace();
        if (peek() == '}') return fail("the parameters have no \"target\"");
        auto name = readString();
        if (!name) return std::nullopt;
        if (*name != "target") return fail("the parameters have a member other than \"target\"");
        skipSpace();
        if (!take(':')) return fail("a ':' is missing after the member name");
        skipSpace();
        if (peek() != '"') return fail("\"target\" is not a string");
        auto target = readString();
        if (!target) return std::nullopt;
        skipSpace();
        // A second member, even another "target", is refused rather than replacing the first.
        if (peek() == ',') return fail("the parameters have more members than \"target\"");
        if (!take('}')) return fail("the parameters' object is not closed");
        skipSpace();
        // Only JSON whitespace may follow the closing brace.
        if (pos_ != text_.size()) return fail("text follows the parameters' object");
        return target;
    }

    const std::string& problem() const { return problem_; }

  private:
    // Keeps only the first reason, so later failures cannot overwrite the one that stopped the
    // read. It returns nullopt_t, which converts to any optional type.
    std::nullopt_t fail(std::string reason) {
        if (problem_.empty()) problem_ = std::move(reason);
        return std::nullopt;
    }

    // '\0' past the end matches none of the characters the callers look for, so reaching the end
    // fails their checks.
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    bool take(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    // Reads four hex digits as one UTF-16 unit. It fails when fewer than four characters remain or
    // one of them is not hex.
    std::optional<uint32_t> readHex4() {
        if (pos_ + 4 > text_.size()) return std::nullopt;
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text_[pos_++];
            if (!isHex(c)) return std::nullopt;
            value = value * 16 + static_cast<uint32_t>(hexValue(c));
        }
        return value;
    }

    // After "\u": one code point, joining a surrogate pair.
    std::optional<uint32_t> readUnicodeEscape() {
        auto unit = readHex4();
        if (!unit) return fail("a \\u escape needs four hex digits");
        if (*unit >= 0xDC00 && *unit <= 0xDFFF) return fail("a \\u escape is a lone low surrogate");
        if (*unit < 0xD800 || *unit > 0xDBFF) return unit;
        if (!take('\\') || !take('u')) return fail("a high surrogate is not followed by its pair");
        auto low = readHex4();
        if (!low) return fail("a \\u escape needs four hex digits");
        if (*low < 0xDC00 || *low > 0xDFFF)
            return fail("a high surrogate is not followed by its pair");
        return 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
    }

    std::optional<std::string> readString() {
        if (!take('"')) return fail("a JSON string was expected");
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) return fail("a JSON string is not closed");
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            // Raw bytes below 0x20 are refused here. Escaped ones are decoded below, and a target
            // holding them is later refused by refusal's character check.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("a JSON string holds a raw control character");
            if (c != '\\') {
                // Raw bytes are decoded and re-encoded, so malformed UTF-8 is refused instead of
                // copied.
                auto code = decodeUtf8(text_, pos_);
                if (!code) return fail("a JSON string is not valid UTF-8");
                appendUtf8(out, *code);
                continue;
            }
            ++pos_;
            // A backslash at the very end gives '\0', which falls to the unknown-escape case.
            const char escape = pos_ < text_.size() ? text_[pos_++] : '\0';
            switch (escape) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case '/':
                    out.push_back('/');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    auto code = readUnicodeEscape();
                    // readUnicodeEscape has already recorded the reason.
                    if (!code) return std::nullopt;
                    appendUtf8(out, *code);
                    break;
                }
                default:
                    return fail("a JSON string has an unknown escape");
            }
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::string problem_;
};

}  // namespace

// The message is traced before the throw, so it is recorded even when the caller catches the
// Error.
void openWebLink(const std::string& url) {
    if (auto problem = openLink(url)) {
        const std::string message = "Link not opened (" + *problem + "): " + printable(url);
        kit::trace(message);
        throw Error(message);
    }
}

bool PDLServiceCall(const std::string& address, const std::string& parameters) {
    bool known = false;
    // Exact, case-sensitive comparison with each known address.
    for (std::string_view open : kOpenAddresses) known = known || address == open;
    if (!known) {
        kit::trace("Service call refused, the desktop offers no service at " + printable(address));
        return false;
    }
    OpenParametersReader reader(parameters);
    const auto target = reader.readTarget();
    if (!target) {
        // problem() holds the first reason the reader recorded.
        kit::trace("Service call refused, " + reader.problem() + ": " + printable(parameters));
        return false;
    }
    // The parsed target gets the same checks and opening as openWebLink, but a failure is traced
    // and returned as false rather than thrown.
    if (auto problem = openLink(*target)) {
        kit::trace("Service call opened no link (" + *problem + "): " + printable(*target));
        return false;
    }
    return true;
}

std::string jsonQuote(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    size_t i = 0;
    while (i < text.size()) {
        const auto code = decodeUtf8(text, i);
        if (!code) {
            out += "\\ufffd";
            continue;
        }
        switch (*code) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (*code < 0x20 || *code == 0x7F) {
                    out += "\\u00";
                    out.push_back(kHex[*code >> 4]);
                    out.push_back(kHex[*code & 0xF]);
                } else {
                    // All other code points, non-ASCII ones included, are written as UTF-8 rather
                    // than escaped.
                    appendUtf8(out, *code);
                }
        }
    }
    out.push_back('"');
    return out;
}

void setUrlOpenerForTesting(UrlOpener opener) {
    // Storing an empty function makes openOnDesktop fall back to the record file or the desktop
    // opener.
    testOpener() = std::move(opener);
}

}  // namespace kit
