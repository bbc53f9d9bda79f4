#pragma once

#include <QString>

// An internet radio station of the catalog: a display name and a stream address.
struct TStation {
    QString Name;
    QString Address;

    bool operator==(const TStation&) const = default;
};
