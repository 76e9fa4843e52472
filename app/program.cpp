/*
 * Starts the program in a fixed order: the application and signal handling first, then the
 * single-instance locks, removal of a crashed run's leftovers, the main window and the event loop.
 * A lock that cannot be taken shows a box and returns 1; a later copy returns 0 once the first
 * copy has shown its window.
 */
#include "app/program.h"

#include <QTimer>
#include <optional>

#include "app/application.h"
#include "app/polite_end.h"
#include "app/single_instance.h"
#include "core/crash_recovery.h"
#include "storage/ini_file.h"
#include "ui/error_box.h"
#include "ui/main_window.h"

namespace quilvern {

int RunProgram(int& argc, char** argv, CopyKind kind,
               const std::function<void(TForm1& form)>& shown) {
    Application application(argc, argv);
    PoliteEnd politeEnd;
    const std::string settingsFile = SettingsFilePath();
    // The folder of the reports and notes, and the one a running copy owns.
    const std::string programDirectory = DataDirectory(kind, ProgramDirectory());
    std::optional<SingleInstance> instance;
    try {
        instance.emplace(settingsFile, programDirectory);
    } catch (const std::exception& error) {
        ShowErrorBox(error);
        return 1;
    }
    if (!instance->IsFirst())
        return 0;
    CrashRecovery::RemoveLeftovers(ProgramFolder(programDirectory), settingsFile);
    TForm1 form(programDirectory);
    // A signal that came before Attach ends the start here, with nothing saved.
    if (politeEnd.Requested())
        return 0;
    instance->RaiseOnRequest(form);
    politeEnd.Attach(form);
    form.show();
    // The zero-delay timer calls shown only once exec has started the loop.
    if (shown)
        QTimer::singleShot(0, &form, [&form, &shown] { shown(form); });
    return application.exec();
}

}  // namespace quilvern
