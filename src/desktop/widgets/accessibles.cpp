// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/accessibles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QWidget>

namespace {

// Gives chosen widgets their own accessible interface. Qt asks Factory with an object's class name
// and then its base classes' names until an interface comes back; Factory picks by name or by
// AlertProperty, and null leaves the widget to Qt. The interfaces read their texts from the live
// widget at each query.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Canvas) {}
};

class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override
    {
        // The cast holds because Factory makes this interface only for the class named ComboBox,
        // which derives from QComboBox.
        auto* box = static_cast<QComboBox*>(widget());
        switch (t) {
            case QAccessible::Name: return box->accessibleName().isEmpty() ? box->toolTip() : box->accessibleName();
            case QAccessible::Value: return box->currentText();
            default: return QAccessibleWidget::text(t);
        }
    }
};

class AlertAccessible : public QAccessibleWidget {
public:
    explicit AlertAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return widget()->windowTitle();
        if (t == QAccessible::Description) return widget()->property(AlertProperty).toString();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (className == QLatin1String("CanvasWidget")) return new CanvasAccessible(w);
    if (className == QLatin1String("ComboBox")) return new ListAccessible(w);
    // A property that was never set is not valid, so ordinary windows fall through to Qt's own
    // interface.
    if (w->isWindow() && w->property(AlertProperty).isValid()) return new AlertAccessible(w);
    return nullptr;
}

}  // namespace

void InstallAccessibles()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(Factory);
}
