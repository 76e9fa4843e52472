#include "ui/maximize_refusal.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace quilvern {
namespace {

constexpr Qt::WindowStates kFilling = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

MaximizeRefusal::MaximizeRefusal(QWidget& window, QSize fixed)
    : QObject(&window), window_(window), fixed_(fixed) {
    // Raised as the request leaves, before the compositor answers it: the size it will
    // give must not be refused.
    connect(window.windowHandle(), &QWindow::windowStateChanged, this,
            [this](Qt::WindowState state) {
                if (state & kFilling)
                    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            });
    window.installEventFilter(this);
}

// The compositor's answers, which arrive as spontaneous changes: a filling state is
// handed back, and the normal state fixes the size again. The window's own changes are
// not answers: a maximize still under way may be answered after them.
bool MaximizeRefusal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange && event->spontaneous()) {
        if (window_.windowState() & kFilling) {
            // Asked of the native window, so that the widget hears the answer: its own
            // state would already say normal.
            QTimer::singleShot(0, &window_, [this] {
                QWindow* native = window_.windowHandle();
                native->setWindowStates(native->windowStates() & ~kFilling);
            });
        } else if (!(window_.windowState() & Qt::WindowMinimized)) {
            window_.setFixedSize(fixed_);
        }
    }
    return false;
}

}  // namespace quilvern
