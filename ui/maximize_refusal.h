#pragma once
// Hands a maximized window of fixed size back to its size. Under Wayland the window
// draws its own title bar (Qt's), which offers maximize even to a window of fixed size,
// and a compositor that grants it insists that the window then fills the screen: a
// window that keeps its size there breaks its connection and the program ends. So when
// maximize is asked for, the window may take the size it is given; once it has been
// maximized it asks to be normal again, and its size is fixed again when it is.
#include <QObject>
#include <QSize>

class QWidget;

namespace quilvern {

class MaximizeRefusal : public QObject {
    Q_OBJECT
  public:
    // For `window`, whose native window exists; `fixed` is its designed size.
    MaximizeRefusal(QWidget& window, QSize fixed);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    QSize fixed_;
};

}  // namespace quilvern
