#pragma once
// The window's designed measures and the small controls every view places at them:
// labels, rules and read-only totals. What each view holds is the view's own file.
#include <QPoint>
#include <QRect>
#include <QString>
#include <string_view>

class QFrame;
class QLabel;
class QWidget;

namespace quilvern {

class MoneyEdit;
class MoneyField;

inline constexpr int kClientWidth = 524;
inline constexpr int kClientHeight = 408;
inline constexpr int kTopBarHeight = 37;
inline constexpr QPoint kDesignedPosition{334, 132};
// Where the view panels, the report and About lie: the window below the top bar.
inline constexpr QRect kViewArea{0, kTopBarHeight, kClientWidth, kClientHeight - kTopBarHeight};

QString Latin(std::string_view text);
// NumberedName("Page", 3, 2) is "Page03".
QString NumberedName(std::string_view base, int number, int width = 3);

// A label at its designed place, widened when the font on this desktop needs more room.
QLabel* AddLabel(const QString& text, QRect geometry, QWidget* parent);
QFrame* AddLine(int left, int top, int width, QWidget* parent);
// A total the user reads but does not type into; the Tab key passes it by.
MoneyEdit* AddTotal(MoneyField& model, const QString& name, QRect geometry, QWidget* parent);

}  // namespace quilvern
