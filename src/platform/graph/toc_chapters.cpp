/*
 * Turns a GStreamer table of contents into one chapter list per edition and answers marker queries
 * from the chosen edition's list. Read must run first: it replaces all lists and resets the choice
 * to edition 0, so pointers from an earlier Marker call no longer point into the lists.
 */
#include "platform/graph/toc_chapters.h"

namespace {

// Takes only the direct chapter entries of the list. Other entry types are skipped, and
// sub-entries of a chapter are not visited.
std::vector<TTocChapters::TChapter> ChaptersOf(GList* entries)
{
    std::vector<TTocChapters::TChapter> chapters;
    for (GList* item = entries; item; item = item->next) {
        auto* entry = static_cast<GstTocEntry*>(item->data);
        if (gst_toc_entry_get_entry_type(entry) != GST_TOC_ENTRY_TYPE_CHAPTER) continue;
        gint64 start = 0;
        gst_toc_entry_get_start_stop_times(entry, &start, nullptr);
        QString name;
        gchar* title = nullptr;
        if (const GstTagList* tags = gst_toc_entry_get_tags(entry); tags && gst_tag_list_get_string(tags, GST_TAG_TITLE, &title)) {
            name = QString::fromUtf8(title);
            g_free(title);
        }
        // A negative start counts as 0. Nanoseconds become seconds, and a chapter without a title
        // tag gets an empty name.
        chapters.push_back({double(std::max<gint64>(start, 0)) / GST_SECOND, name});
    }
    return chapters;
}

} // namespace

void TTocChapters::Read(const GstToc* toc)
{
    fEditions.clear();
    fEdition = 0;
    GList* entries = gst_toc_get_entries(toc);
    for (GList* item = entries; item; item = item->next) {
        auto* entry = static_cast<GstTocEntry*>(item->data);
        if (gst_toc_entry_get_entry_type(entry) == GST_TOC_ENTRY_TYPE_EDITION)
            fEditions.push_back(ChaptersOf(gst_toc_entry_get_sub_entries(entry)));
    }
    // A table with no edition entries is read as one edition made of its top-level chapters. With
    // no chapters either, no edition is kept, and MarkerCount returns 0.
    if (fEditions.empty()) {
        auto chapters = ChaptersOf(entries);
        if (!chapters.empty()) fEditions.push_back(std::move(chapters));
    }
}

bool TTocChapters::SelectEdition(int index)
{
    if (index < 0 || index >= EditionCount()) return false;
    fEdition = index;
    return true;
}

int TTocChapters::MarkerCount() const { return fEditions.empty() ? 0 : int(fEditions[size_t(fEdition)].size()); }

int TTocChapters::CurrentMarker(double positionSeconds) const
{
    int current = 0;
    // Keeps the highest-numbered marker that starts at or before the position. For example, starts
    // of 0, 60 and 120 s with a position of 90 s give 2.
    for (int m = 1; m <= MarkerCount(); ++m)
        if (Marker(m)->seconds <= positionSeconds) current = m;
    return current;
}

const TTocChapters::TChapter* TTocChapters::Marker(int marker) const
{
    if (marker < 1 || marker > MarkerCount()) return nullptr;
    return &fEditions[size_t(fEdition)][size_t(marker - 1)];
}
