#pragma once

#include <QWidget>
#include <QHash>

typedef struct _GstElement GstElement;
typedef struct _GParamSpec GParamSpec;

// A filter's property page of our own: every readable property of the filter's element and of
// the elements inside it, one group per element. A property that may change while the graph
// plays (writable, not fixed at construction, marked mutable while playing or not restricted
// to a state) gets an editor bounded by its range or offering its enum values, and a change
// applies to the running element at once; the others are shown as text. Shown in a
// `TPropertyFrame`.
class TFilterPropertyPage : public QWidget {
    Q_OBJECT
public:
    TFilterPropertyPage(GstElement* element, const QString& caption, QWidget* parent);
    ~TFilterPropertyPage() override;

    // The editor of "<element name>.<property>", or null when it is shown only or absent.
    QWidget* Editor(const QString& key) const { return fEditors.value(key); }
    static bool EditableWhilePlaying(const GParamSpec* spec);

private:
    QHash<QString, QWidget*> fEditors;
    QList<GstElement*> fElements; // held while the page is open
};
