#pragma once

#include <optional>
#include <string>

// The parts of an "http://host[:port][/path]" address; "icyx://" is read as "http://".
struct THttpAddress {
    std::string host;
    int port = 80;
    std::string path = "/";

    // Nothing when the text is no usable http address.
    static std::optional<THttpAddress> Parse(const std::string& text);
    // A Location header's target, absolute or relative to this address.
    std::optional<THttpAddress> Resolve(const std::string& location) const;
    // "http://host:port/path", the host bracketed when it is an IPv6 address.
    std::string Text() const;
};
