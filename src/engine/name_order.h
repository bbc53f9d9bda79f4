#pragma once

#include <QStringView>

// The order in which the player lists names: without regard to case, as users read them; names
// that differ only in case (distinct files here) follow in a fixed order.
bool NameOrderLess(QStringView a, QStringView b);
