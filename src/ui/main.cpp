// rovan: the desktop program. Opens the project named on the command line, if any.
#include "model/baselib/SafeFile.h"
#include "framework/Exceptions.h"
#include "model/RovanDoc.h"
#include "ui/MainFrame.h"
#include "ui/RovanApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <clocale>
#include <exception>

namespace {
// The last line of defence: an exception that a handler outside the command routing let
// through is shown, never carried across the event loop.
class CRovanApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const CUserException&) {
        } catch (const std::exception& error) {
            QMessageBox::critical(nullptr, QStringLiteral("Rovan"),
                                  QStringLiteral("The command failed: %1").arg(error.what()));
        } catch (...) {
            QMessageBox::critical(nullptr, QStringLiteral("Rovan"),
                                  QStringLiteral("The command failed."));
        }
        return false;
    }
};
} // namespace

int main(int argc, char* argv[]) {
    InstallSaveSignalHandlers();
    CRovanApplication application(argc, argv);
    // Numbers in files, logs and texts are written and read in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Rovan"));
    QApplication::setOrganizationName(QStringLiteral("Rovan"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/rovan.svg")));

    CRovanApp host;
    host.ProbeRoutePlanner();
    CMainFrame frame(host);
    frame.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        const QString path = arguments.at(1);
        QTimer::singleShot(0, &frame, [&frame, path] { frame.OpenProject(path); });
    }
    return QApplication::exec();
}
