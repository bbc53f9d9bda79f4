/*
 * Lists every element factory in the GStreamer registry as rows of text: long name, factory name,
 * rank in hexadecimal, the file of the plugin that provides it, and that plugin's version.
 * InstalledGstFilters initialises GStreamer itself and returns an empty list when that fails.
 */
#include "platform/graph/gst_filter_list.h"

#include "platform/graph/gst_runtime.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gst/gst.h>

namespace {

QString Utf8(const gchar* text) { return text ? QString::fromUtf8(text) : QString(); }

} // namespace

// Eight upper-case hexadecimal digits, zero-padded: rank 256 gives "0x00000100".
QString MeritText(std::uint32_t rank) { return QStringLiteral("0x") + QStringLiteral("%1").arg(rank, 8, 16, QLatin1Char('0')).toUpper(); }

std::vector<TGstFilterRow> InstalledGstFilters()
{
    std::vector<TGstFilterRow> rows;
    if (!gst_runtime::Initialise()) return rows;
    GList* features = gst_registry_get_feature_list(gst_registry_get(), GST_TYPE_ELEMENT_FACTORY);
    for (GList* node = features; node; node = node->next) {
        auto* feature = GST_PLUGIN_FEATURE(node->data);
        auto* factory = GST_ELEMENT_FACTORY(feature);
        TGstFilterRow row;
        row.name = Utf8(gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_LONGNAME));
        row.factory = Utf8(gst_plugin_feature_get_name(feature));
        row.merit = MeritText(gst_plugin_feature_get_rank(feature));
        if (GstPlugin* plugin = gst_plugin_feature_get_plugin(feature)) {
            const QString file = Utf8(gst_plugin_get_filename(plugin));
            // A plugin with no file name is credited to the program; a named file no longer on
            // disk shows as "(!)".
            row.file = file.isEmpty() ? QCoreApplication::applicationFilePath() : QFileInfo::exists(file) ? file : QStringLiteral("(!)");
            row.version = Utf8(gst_plugin_get_version(plugin));
            // The plugin comes back with a reference of its own, which is released here.
            gst_object_unref(plugin);
        } else {
            // Registered by the program itself, without a plugin.
            row.file = QCoreApplication::applicationFilePath();
            row.version = QCoreApplication::applicationVersion();
        }
        rows.push_back(std::move(row));
    }
    gst_plugin_feature_list_free(features);
    return rows;
}
