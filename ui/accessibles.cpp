#include "ui/accessibles.h"

#include <QAccessibleWidget>
#include <QToolButton>

#include "ui/cp1252.h"
#include "ui/line_edit_accessible.h"
#include "ui/link_label.h"
#include "ui/month_chart_view.h"
#include "ui/quantity_spin.h"

namespace quilvern {
namespace {

class StepButtonAccessible : public QAccessibleWidget {
  public:
    explicit StepButtonAccessible(StepButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<StepButton*>(widget())->Step();
    }
};

// A page's button, pressed while its page is on show.
class ToggleButtonAccessible : public QAccessibleWidget {
  public:
    explicit ToggleButtonAccessible(QToolButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && Button()->isEnabled())
            Button()->click();
    }

  private:
    QToolButton* Button() const { return static_cast<QToolButton*>(widget()); }
};

// The chart tells each month's amount as its description.
class ChartAccessible : public QAccessibleWidget {
  public:
    explicit ChartAccessible(MonthChartView* chart)
        : QAccessibleWidget(chart, QAccessible::Chart) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return FromCp1252(ChartDescription(static_cast<MonthChartView*>(widget())->Chart()));
        return QAccessibleWidget::text(t);
    }
};

class LinkAccessible : public QAccessibleWidget {
  public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<LinkLabel*>(widget())->Open();
    }
};

// Asked for each class of an object, the most derived first.
QAccessibleInterface* ProgramAccessible(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("quilvern::FieldEdit") ||
        className == QLatin1String("quilvern::NameEdit"))
        return new LineEditAccessible(static_cast<QLineEdit*>(widget));
    if (className == QLatin1String("quilvern::StepButton"))
        return new StepButtonAccessible(static_cast<StepButton*>(widget));
    if (className == QLatin1String("quilvern::PageButton"))
        return new ToggleButtonAccessible(static_cast<QToolButton*>(widget));
    if (className == QLatin1String("quilvern::MonthChartView"))
        return new ChartAccessible(static_cast<MonthChartView*>(widget));
    if (className == QLatin1String("quilvern::LinkLabel"))
        return new LinkAccessible(static_cast<LinkLabel*>(widget));
    if (className == QLatin1String("quilvern::TForm1"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

}  // namespace

void InstallAccessibles() {
    QAccessible::installFactory(ProgramAccessible);
}

}  // namespace quilvern
