#pragma once

#include <QString>
#include <vector>

// The hardware decoding modes VA-API reports for the first render node that has a driver.
struct TVaDecoderMode {
    QString identifier;  // "VAProfileH264Main/VAEntrypointVLD"
    QString name;        // "H264Main", or "-" for a profile not known here
    QString description; // what the entry point does, "-" when not known
};

struct TVaDecoders {
    QString adapter; // the driver's vendor string; empty when there is no hardware decoder
    std::vector<TVaDecoderMode> modes;
};

// Loads libva at run time; without it, without a render node or a driver, the list is empty.
TVaDecoders QueryVaDecoders();
