#include "app/polite_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

#include "ui/error_box.h"
#include "ui/main_window.h"

namespace quilvern {
namespace {

constexpr std::array<int, 3> kPoliteSignals = {SIGTERM, SIGHUP, SIGINT};

int signalPipe[2] = {-1, -1};
std::atomic<TForm1*> runningForm = nullptr;
std::thread::id eventThread;

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// Keeps the snapshot before Qt ends the process. Only the event thread may touch the
// window, and only while it still exists: from another thread the event thread is asked,
// and waited for a while.
constexpr int kSnapshotWaitMs = 2000;

void KeepBeforeTheEnd() {
    TForm1* form = runningForm;
    if (form == nullptr)
        return;
    if (std::this_thread::get_id() == eventThread) {
        form->KeepRecoverySnapshot();
        return;
    }
    const auto kept = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        form,
        [kept] {
            if (TForm1* form = runningForm)
                form->KeepRecoverySnapshot();
            kept->release();
        },
        Qt::QueuedConnection);
    kept->tryAcquire(1, kSnapshotWaitMs);
}

// Qt ends the process with exit() when the X connection breaks, on the event thread.
void OnExit() {
    if (std::this_thread::get_id() == eventThread)
        KeepBeforeTheEnd();
}

// A broken Wayland connection ends the process with _exit(), past every exit hook, right
// after Qt's warning says so, and Qt's thread that reads the connection may be the one
// that warns.
QtMessageHandler qtHandler = nullptr;

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The Wayland connection ")))
        KeepBeforeTheEnd();
    if (qtHandler != nullptr)
        qtHandler(type, context, message);
}

}  // namespace

PoliteEnd::PoliteEnd() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signals_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(signals_.get(), &QSocketNotifier::activated, signals_.get(), [this] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        End();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kPoliteSignals)
        ::sigaction(signal, &action, nullptr);
    // A file-size limit must fail the one write that meets it, as a full disk does, not
    // end the program with everything unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
}

void PoliteEnd::Attach(TForm1& form) {
    form_ = &form;
    runningForm = &form;
    eventThread = std::this_thread::get_id();
    static const bool registered = std::atexit(OnExit) == 0;
    (void)registered;
    qtHandler = qInstallMessageHandler(OnMessage);
}

PoliteEnd::~PoliteEnd() {
    runningForm = nullptr;
    for (int signal : kPoliteSignals)
        std::signal(signal, SIG_DFL);
    signals_.reset();
    for (int& fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

// A close without anybody to answer a box: the settings and the notes are saved as at a
// close, and whatever could not be saved is kept in the snapshot for the next start.
// Before the window is attached, exit() ends the loop of whatever box is open.
void PoliteEnd::End() {
    SilenceErrorBoxes();
    if (form_ == nullptr)
        requested_ = true;
    else if (!form_->close())
        form_->KeepRecoverySnapshot();
    QCoreApplication::exit(0);
}

}  // namespace quilvern
