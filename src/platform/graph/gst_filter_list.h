#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The media filters installed here: every element factory in the GStreamer registry.
struct TGstFilterRow {
    QString name;    // the factory's long name
    QString factory; // the factory's name, by which it is created
    QString merit;   // its rank as "0x" and eight hexadecimal digits
    QString file;    // the plugin file, "(!)" when that file is gone; the program itself for
                     // elements it registers
    QString version; // the plugin's version
};

std::vector<TGstFilterRow> InstalledGstFilters();
QString MeritText(std::uint32_t rank);
