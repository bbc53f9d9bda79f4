#pragma once

#include "lists/station.h"

#include <vector>

// The station list a first start shows: 26 well-known public stations.
std::vector<TStation> DefaultStations();
