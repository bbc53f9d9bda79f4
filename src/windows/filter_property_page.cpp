/*
 * Builds a scrollable page listing the properties of a GStreamer element and, when it is a bin, of
 * every element nested inside it, one group box per element. Properties that EditableWhilePlaying
 * accepts get a Qt editor from MakeEditor, and its signals write straight back to the element with
 * g_object_set. The other properties are shown as serialized text in a label. The page holds a
 * reference to each listed element in fElements, and each editor holds one more on its element
 * until the editor is destroyed. The destructor deletes the child widgets before dropping the
 * page's own references.
 */
#include "windows/filter_property_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gst/gst.h>
#include <limits>

namespace {

// Shown text stays one line: a value holding line breaks or other control characters would
// break the form.
QString OneLine(const char* text)
{
    // A null pointer gives an empty string; tabs, line breaks and other control characters become
    // spaces.
    QString line = QString::fromUtf8(text ? text : "");
    for (QChar& c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    return line;
}

QString ValueText(GObject* object, const GParamSpec* spec)
{
    GValue value = G_VALUE_INIT;
    // The GValue is initialized to the property's type so that g_object_get_property can fill it.
    g_value_init(&value, spec->value_type);
    g_object_get_property(object, spec->name, &value);
    // An empty boxed or object value (a renderer's last sample before its first) has no text:
    // GStreamer cannot serialize it.
    const bool empty = (G_VALUE_HOLDS_BOXED(&value) && !g_value_get_boxed(&value)) || (G_VALUE_HOLDS_OBJECT(&value) && !g_value_get_object(&value));
    // With no text to show, OneLine receives null and the label is empty; the string and the
    // GValue are both released here.
    gchar* text = empty ? nullptr : gst_value_serialize(&value);
    const QString shown = OneLine(text);
    g_free(text);
    g_value_unset(&value);
    return shown;
}

template <typename T>
T Get(GObject* object, const char* name)
{
    // The value is value-initialized, so the result is zero or null when g_object_get writes
    // nothing.
    T value{};
    g_object_get(object, name, &value, nullptr);
    return value;
}

// Limits spin-box bounds to ±1e15, so a huge double or 64-bit range reaches the box as a finite,
// moderate value.
double Clamped(double v) { return std::clamp(v, -1e15, 1e15); }

// An editor for the property, connected so a change reaches the element; null for a type
// edited nowhere (flags, objects, boxed values).
QWidget* MakeEditor(GObject* object, GParamSpec* spec, QWidget* parent)
{
    const char* name = spec->name;
    // One reference is taken for the editor's handlers, which keep the raw object pointer. It is
    // released when the editor is destroyed, or at once below when no editor is made.
    gst_object_ref(object);
    const auto release = [object](QObject* editor) { QObject::connect(editor, &QObject::destroyed, [object] { gst_object_unref(object); }); };
    QWidget* editor = nullptr;
    if (G_IS_PARAM_SPEC_BOOLEAN(spec)) {
        auto* box = new QCheckBox(parent);
        box->setChecked(Get<gboolean>(object, name));
        QObject::connect(box, &QCheckBox::toggled, [object, name](bool on) { g_object_set(object, name, gboolean(on), nullptr); });
        editor = box;
    } else if (G_IS_PARAM_SPEC_INT(spec) || G_IS_PARAM_SPEC_UINT(spec)) {
        auto* box = new QSpinBox(parent);
        if (G_IS_PARAM_SPEC_INT(spec)) {
            const auto* range = G_PARAM_SPEC_INT(spec);
            box->setRange(range->minimum, range->maximum);
            box->setValue(Get<gint>(object, name));
            QObject::connect(box, &QSpinBox::valueChanged, [object, name](int v) { g_object_set(object, name, gint(v), nullptr); });
        } else {
            const auto* range = G_PARAM_SPEC_UINT(spec);
            // QSpinBox holds int, so a guint range is capped at INT_MAX: a maximum of 4294967295
            // shows as 2147483647, and the minimum and current value are capped the same way.
            const int most = int(std::min<guint>(range->maximum, guint(std::numeric_limits<int>::max())));
            box->setRange(int(std::min<guint>(range->minimum, guint(most))), most);
            box->setValue(int(std::min<guint>(Get<guint>(object, name), guint(most))));
            QObject::connect(box, &QSpinBox::valueChanged, [object, name](int v) { g_object_set(object, name, guint(v), nullptr); });
        }
        editor = box;
    } else if (G_IS_PARAM_SPEC_DOUBLE(spec) || G_IS_PARAM_SPEC_FLOAT(spec)) {
        auto* box = new QDoubleSpinBox(parent);
        box->setDecimals(3);
        if (G_IS_PARAM_SPEC_DOUBLE(spec)) {
            box->setRange(Clamped(G_PARAM_SPEC_DOUBLE(spec)->minimum), Clamped(G_PARAM_SPEC_DOUBLE(spec)->maximum));
            box->setValue(Get<gdouble>(object, name));
            QObject::connect(box, &QDoubleSpinBox::valueChanged, [object, name](double v) { g_object_set(object, name, gdouble(v), nullptr); });
        } else {
            box->setRange(Clamped(G_PARAM_SPEC_FLOAT(spec)->minimum), Clamped(G_PARAM_SPEC_FLOAT(spec)->maximum));
            box->setValue(Get<gfloat>(object, name));
            QObject::connect(box, &QDoubleSpinBox::valueChanged, [object, name](double v) { g_object_set(object, name, gfloat(v), nullptr); });
        }
        editor = box;
    } else if (G_IS_PARAM_SPEC_INT64(spec) || G_IS_PARAM_SPEC_UINT64(spec)) {
        // 64-bit integers use a double spin box with no decimals, because QSpinBox is limited to
        // int; a double is exact only up to 2^53.
        auto* box = new QDoubleSpinBox(parent);
        box->setDecimals(0);
        if (G_IS_PARAM_SPEC_INT64(spec)) {
            box->setRange(Clamped(double(G_PARAM_SPEC_INT64(spec)->minimum)), Clamped(double(G_PARAM_SPEC_INT64(spec)->maximum)));
            box->setValue(double(Get<gint64>(object, name)));
            QObject::connect(box, &QDoubleSpinBox::valueChanged, [object, name](double v) { g_object_set(object, name, gint64(v), nullptr); });
        } else {
            box->setRange(Clamped(double(G_PARAM_SPEC_UINT64(spec)->minimum)), Clamped(double(G_PARAM_SPEC_UINT64(spec)->maximum)));
            box->setValue(double(Get<guint64>(object, name)));
            QObject::connect(box, &QDoubleSpinBox::valueChanged, [object, name](double v) { g_object_set(object, name, guint64(v), nullptr); });
        }
        editor = box;
    } else if (G_IS_PARAM_SPEC_ENUM(spec)) {
        auto* box = new QComboBox(parent);
        const GEnumClass* enumeration = G_PARAM_SPEC_ENUM(spec)->enum_class;
        // The current value is matched while the items are added, and the signal is connected only
        // afterwards, so building the list writes nothing back to the element.
        const gint current = Get<gint>(object, name);
        for (guint i = 0; i < enumeration->n_values; ++i) {
            // Each item's data holds the numeric enum value, which the handler reads back instead
            // of the index.
            box->addItem(OneLine(enumeration->values[i].value_nick), enumeration->values[i].value);
            if (enumeration->values[i].value == current) box->setCurrentIndex(int(i));
        }
        QObject::connect(box, &QComboBox::currentIndexChanged, [object, name, box](int) {
            g_object_set(object, name, gint(box->currentData().toInt()), nullptr);
        });
        editor = box;
    } else if (G_IS_PARAM_SPEC_STRING(spec)) {
        auto* line = new QLineEdit(parent);
        gchar* text = nullptr;
        g_object_get(object, name, &text, nullptr);
        line->setText(QString::fromUtf8(text ? text : ""));
        g_free(text);
        // A string is written when editing finishes (Enter or loss of focus), not on each
        // keystroke.
        QObject::connect(line, &QLineEdit::editingFinished, [object, name, line] {
            g_object_set(object, name, line->text().toUtf8().constData(), nullptr);
        });
        editor = line;
    }
    if (editor) release(editor);
    else gst_object_unref(object);
    return editor;
}

} // namespace

bool TFilterPropertyPage::EditableWhilePlaying(const GParamSpec* spec)
{
    // Read-only properties and those set at construction are excluded first.
    if (!(spec->flags & G_PARAM_WRITABLE) || (spec->flags & (G_PARAM_CONSTRUCT_ONLY | G_PARAM_CONSTRUCT))) return false;
    // An object's name and place in the graph are the graph's.
    if (spec->owner_type == GST_TYPE_OBJECT || spec->owner_type == GST_TYPE_BIN) return false;
    const guint restricted = GST_PARAM_MUTABLE_READY | GST_PARAM_MUTABLE_PAUSED | GST_PARAM_MUTABLE_PLAYING;
    // A property with none of the mutable flags counts as changeable at any time; one that has any
    // of them qualifies only when PLAYING is among them. For example, MUTABLE_READY alone gives
    // false.
    return !(spec->flags & restricted) || (spec->flags & GST_PARAM_MUTABLE_PLAYING);
}

TFilterPropertyPage::TFilterPropertyPage(GstElement* element, const QString& caption, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("FilterPropertyPage"));
    auto* content = new QWidget;
    auto* groups = new QVBoxLayout(content);
    // The given element comes first in fElements, so its group is shown above those of the nested
    // elements.
    fElements << GST_ELEMENT(gst_object_ref(element));
    if (GST_IS_BIN(element)) {
        GstIterator* children = gst_bin_iterate_recurse(GST_BIN(element));
        GValue item = G_VALUE_INIT;
        while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
            // Each child is referenced before the item is reset, because the reset drops the
            // iterator's own hold on it.
            fElements << GST_ELEMENT(gst_object_ref(g_value_get_object(&item)));
            g_value_reset(&item);
        }
        g_value_unset(&item);
        gst_iterator_free(children);
    }
    for (GstElement* e : std::as_const(fElements)) {
        gchar* elementName = gst_object_get_name(GST_OBJECT(e));
        const QString shownName = OneLine(elementName);
        g_free(elementName);
        GstElementFactory* factory = gst_element_get_factory(e);
        auto* group = new QGroupBox(factory ? shownName + QStringLiteral(" (") + OneLine(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory))) + u')'
                                            : shownName);
        auto* form = new QFormLayout(group);
        guint count = 0;
        GParamSpec** specs = g_object_class_list_properties(G_OBJECT_GET_CLASS(e), &count);
        for (guint i = 0; i < count; ++i) {
            GParamSpec* spec = specs[i];
            // Properties that cannot be read get no row at all.
            if (!(spec->flags & G_PARAM_READABLE)) continue;
            QWidget* editor = EditableWhilePlaying(spec) ? MakeEditor(G_OBJECT(e), spec, group) : nullptr;
            // Editors are indexed as "<element name>.<property>", the key Editor() looks up.
            if (editor) fEditors.insert(shownName + u'.' + QString::fromLatin1(spec->name), editor);
            else editor = new QLabel(ValueText(G_OBJECT(e), spec), group);
            editor->setToolTip(OneLine(g_param_spec_get_blurb(spec)));
            form->addRow(QString::fromLatin1(spec->name), editor);
        }
        // Only the array is freed; the specs belong to the class.
        g_free(specs);
        groups->addWidget(group);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

TFilterPropertyPage::~TFilterPropertyPage()
{
    // The editors hold their elements until they go with the page's children.
    const auto elements = fElements;
    // Children are deleted here, ahead of QWidget's destructor, so every editor releases its
    // reference before the page releases its own.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    for (GstElement* e : elements) gst_object_unref(e);
}
