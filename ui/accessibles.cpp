/*
 * Registers one factory that gives Qt's accessibility layer its own interface for a few of the
 * program's widget classes, chosen by class name, and returns null for every other object so Qt's
 * defaults apply. The pressable controls share PressAccessible, which runs a stored callback. Page
 * buttons add a checked state to it, and the chart adds a spoken description of its amounts.
 */
#include "ui/accessibles.h"

#include <QAccessibleWidget>
#include <QToolButton>
#include <functional>

#include "ui/cp1252.h"
#include "ui/line_edit_accessible.h"
#include "ui/link_label.h"
#include "ui/month_chart_view.h"
#include "ui/quantity_spin.h"

namespace quilvern {
namespace {

// A control with one action, "Press", which `press` does while the control is enabled.
class PressAccessible : public QAccessibleWidget {
  public:
    PressAccessible(QWidget* widget, QAccessible::Role role, std::function<void()> press)
        : QAccessibleWidget(widget, role), press_(std::move(press)) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // A press on a disabled control does nothing, as a mouse click on it would.
        if (action == pressAction() && widget()->isEnabled())
            press_();
    }

  private:
    std::function<void()> press_;
};

// A page's button, or "Chart": pressed while what it shows is on show.
class ToggleButtonAccessible : public PressAccessible {
  public:
    explicit ToggleButtonAccessible(QToolButton* button)
        : PressAccessible(button, QAccessible::Button, [button] { button->click(); }) {}

    QAccessible::State state() const override {
        QAccessible::State state = PressAccessible::state();
        state.checkable = true;
        // Read from the button on every query, so a screen reader hears the current checked state
        // without the button announcing changes.
        state.checked = static_cast<QToolButton*>(widget())->isChecked();
        return state;
    }
};

// The chart tells each month's amount as its description.
class ChartAccessible : public QAccessibleWidget {
  public:
    explicit ChartAccessible(MonthChartView* chart)
        : QAccessibleWidget(chart, QAccessible::Chart) {}
    QString text(QAccessible::Text t) const override {
        // The description is rebuilt from the chart each time it is asked for, so it follows the
        // filed year now drawn; other texts come from the plain widget interface.
        if (t == QAccessible::Description)
            return FromCp1252(ChartDescription(static_cast<MonthChartView*>(widget())->Chart()));
        return QAccessibleWidget::text(t);
    }
};

// Asked for each class of an object, the most derived first.
QAccessibleInterface* ProgramAccessible(const QString& className, QObject* object) {
    // Null and non-widget objects get no interface here, which leaves them to Qt's own factories.
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Names are matched with their namespace, so each cast below relies on the class name just
    // compared.
    if (className == QLatin1String("quilvern::FieldEdit") ||
        className == QLatin1String("quilvern::NameEdit"))
        return new LineEditAccessible(static_cast<QLineEdit*>(widget));
    if (className == QLatin1String("quilvern::StepButton")) {
        auto* step = static_cast<StepButton*>(widget);
        return new PressAccessible(step, QAccessible::Button, [step] { step->Step(); });
    }
    if (className == QLatin1String("quilvern::PageButton"))
        return new ToggleButtonAccessible(static_cast<QToolButton*>(widget));
    if (className == QLatin1String("quilvern::MonthChartView"))
        return new ChartAccessible(static_cast<MonthChartView*>(widget));
    if (className == QLatin1String("quilvern::LinkLabel")) {
        auto* link = static_cast<LinkLabel*>(widget);
        return new PressAccessible(link, QAccessible::Link, [link] { link->Open(); });
    }
    // The main window is presented as a window frame rather than as a plain widget.
    if (className == QLatin1String("quilvern::TForm1"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

}  // namespace

void InstallAccessibles() {
    QAccessible::installFactory(ProgramAccessible);
}

}  // namespace quilvern
