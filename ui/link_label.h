#pragma once
// The web link of the About panel: bold, with a hand pointer and the window-text
// colour while the pointer is over it; a left press opens the address in the browser.
// Tab reaches it, underlined while it has the focus, and Enter or Space opens it.
#include <QLabel>
#include <QUrl>

namespace quilvern {

class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    LinkLabel(const QString& text, QUrl target, QWidget* parent);

    void Open();  // the address in the browser

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void Colour(QColor colour);
    void Underline(bool underline);
    QUrl target_;
};

}  // namespace quilvern
