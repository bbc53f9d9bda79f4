#pragma once

#include <QString>
#include <gst/gst.h>
#include <vector>

// The chapters of a medium, per edition, from its table of contents. A file without editions
// has one edition holding its chapters. The demuxer cannot switch editions itself, so the
// chosen edition only decides which chapter list is reported.
class TTocChapters {
public:
    struct TChapter {
        double seconds = 0.0;
        QString name;
    };

    void Read(const GstToc* toc);
    int EditionCount() const { return int(fEditions.size()); }
    int CurrentEdition() const { return fEdition; }
    // False when the index is out of range.
    bool SelectEdition(int index);

    // Markers are counted from 1, as chapter menus number them.
    int MarkerCount() const;
    // The marker whose chapter holds the position: 0 before the first chapter.
    int CurrentMarker(double positionSeconds) const;
    const TChapter* Marker(int marker) const;

private:
    std::vector<std::vector<TChapter>> fEditions;
    int fEdition = 0;
};
