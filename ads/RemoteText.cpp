/*
 * Turns downloaded text into values the callers can use: a number, a link, a yes or no on opening
 * it, or a log line. The functions share no state. Parsing first checks the characters itself and
 * only then converts, so the accepted form does not depend on what from_chars allows.
 */
#include "ads/RemoteText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>


namespace RemoteText {
std::optional<float> parseDecimal(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // Digits with at most one point, and at least one digit: no exponents, no "inf" or "nan".
    if (digits.empty() || std::count(digits.begin(), digits.end(), '.') > 1 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }) ||
        !std::any_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    // from_chars takes a minus but no leading plus, so " +2.5" is trimmed to "+2.5" and converted
    // as "2.5".
    std::string plain(text.front() == '+' ? text.substr(1) : text);
    float value = 0;
    auto r = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A number too large for a float, such as 1 followed by 40 zeros, gives none.
    if (r.ec != std::errc() || r.ptr != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string linkOf(std::string_view body) {
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r' || body.back() == ' ')) body.remove_suffix(1);
    return std::string(body);
}

bool isWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

std::string forLog(std::string_view body) {
    std::string out(body.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    if (body.size() > 200) out += "...";
    return out;
}
}  // namespace RemoteText
