/*
 * Gives accessibility clients a slider view of each `TGaugeBar`. It offers the value interface
 * over the gauge's position and maximum, with 0 as the minimum and 1 as the step. A factory
 * recognises the class and builds the wrapper, and a function-local static registers that factory
 * with `QAccessible` only once.
 */
#include "app/gauge_bar_accessible.h"

#include "app/gauge_bar.h"

#include <QAccessibleWidget>

namespace {

class TGaugeBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TGaugeBarAccessible(TGaugeBar* gauge) : QAccessibleWidget(gauge, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Value queries get this object's value interface; every other interface comes from the
        // widget base.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) return QString::number(Gauge()->Position());
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return Gauge()->Position(); }
    // The gauge only shows its value; the transport moves it.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Gauge()->Maximum(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    TGaugeBar* Gauge() const { return static_cast<TGaugeBar*>(widget()); }
};

QAccessibleInterface* GaugeBarFactory(const QString& className, QObject* object)
{
    // The factory is asked for every class name, so it answers only for `TGaugeBar` and returns
    // null for everything else.
    if (className != QLatin1String("TGaugeBar")) return nullptr;
    auto* gauge = qobject_cast<TGaugeBar*>(object);
    return gauge ? new TGaugeBarAccessible(gauge) : nullptr;
}

} // namespace

void InstallGaugeBarAccessibility()
{
    // The static's initialiser runs on the first call only, so later calls never register the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&GaugeBarFactory);
        return true;
    }();
    (void)installed;
}
