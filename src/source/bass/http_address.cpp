/*
 * Splits an http or icyx address into host, port and path, rejecting anything that could not go
 * into a request line, and builds redirect targets and the address text back from those parts.
 */
#include "source/bass/http_address.h"

#include <algorithm>
#include <cctype>

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

} // namespace

std::optional<THttpAddress> THttpAddress::Parse(const std::string& text)
{
    std::string rest;
    for (const char* scheme : {"http://", "icyx://"}) {
        if (StartsWithNoCase(text, scheme)) rest = text.substr(std::char_traits<char>::length(scheme));
    }
    // Empty for an unknown scheme as well as for a bare scheme with nothing after it.
    if (rest.empty()) return std::nullopt;
    // Control characters and blanks would break the request line.
    if (std::any_of(rest.begin(), rest.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; })) return std::nullopt;
    THttpAddress address;
    const std::size_t slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    if (slash != std::string::npos) address.path = rest[slash] == '/' ? rest.substr(slash) : "/" + rest.substr(slash);
    // Credentials before the last '@' are dropped.
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    const std::size_t colon = authority.rfind(':');
    // A ']' after the colon means the colon lies inside an IPv6 literal with no port, as in
    // "[::1]".
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // Up to five digits, so "99999" passes here and fails the range check below, as does "0".
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit)) return std::nullopt;
        address.port = std::stoi(port);
        authority.erase(colon);
    }
    if (authority.size() > 2 && authority.front() == '[' && authority.back() == ']') authority = authority.substr(1, authority.size() - 2);
    if (authority.empty() || address.port <= 0 || address.port > 65535) return std::nullopt;
    address.host = authority;
    return address;
}

std::optional<THttpAddress> THttpAddress::Resolve(const std::string& location) const
{
    if (location.find("://") != std::string::npos) return Parse(location);
    if (location.empty()) return std::nullopt;
    THttpAddress target = *this;
    if (location.front() == '/') {
        target.path = location;
    } else {
        // A relative target replaces what follows the last slash: path "/a/list.pls" with "b.mp3"
        // gives "/a/b.mp3".
        target.path = path.substr(0, path.rfind('/') + 1) + location;
    }
    if (std::any_of(target.path.begin(), target.path.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; })) return std::nullopt;
    return target;
}

std::string THttpAddress::Text() const
{
    const std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return "http://" + name + ":" + std::to_string(port) + path;
}
