#pragma once

#include "lists/station.h"

#include <QString>

// The radio catalog as the Open URL window adds to it.
class IStationCatalog {
public:
    virtual ~IStationCatalog() = default;
    // Whether a station has exactly this address (case-sensitive).
    virtual bool ContainsAddress(const QString& address) const = 0;
    virtual void AppendStation(const TStation& station) = 0;
};
