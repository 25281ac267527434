// What users of a desktop program expect of the main window: destructive questions that a
// hurried Enter answers No, an Open dialog that offers every kind of file that opens, the
// modified mark in the caption, and a window that fits the screen and keeps its size.
#include "UiFixture.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace CommandId;

namespace {
// Runs handle on the next modal dialog of type T as soon as it shows.
template <typename T> void WhenModalShows(const std::function<void(T*)>& handle) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            handle(dialog);
        }
    });
    timer->start(10);
}

constexpr const char* kGeometryKey = "MainWindow/Geometry";
} // namespace

class MainFrameHabitsTest : public QObject {
    Q_OBJECT
private slots:
    void deleteAllFacilitiesDefaultsToNo();
    void openDialogOffersTsplibFiles();
    void captionShowsTheModifiedMark();
    void mainWindowFitsTheScreenAndKeepsItsSize();
};

void MainFrameHabitsTest::deleteAllFacilitiesDefaultsToNo() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    f.host.SetScript(nullptr); // the real question box
    QString defaultButton;
    WhenModalShows<QMessageBox>([&defaultButton](QMessageBox* box) {
        if (QPushButton* button = box->defaultButton())
            defaultButton = box->button(QMessageBox::No) == button ? "No" : button->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    f.frame->GetCommands().ExecuteCommand(kDeleteAllFacilities);
    f.host.SetScript(&f.script);
    QCOMPARE(defaultButton, QStringLiteral("No"));
    QCOMPARE(project->facilities.size(), size_t(5));
}

void MainFrameHabitsTest::openDialogOffersTsplibFiles() {
    SUiFixture f;
    QStringList filters;
    WhenModalShows<QFileDialog>([&filters](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    f.frame->GetCommands().ExecuteCommand(kOpen);
    QVERIFY2(filters.contains(QStringLiteral("TSPLIB Files (*.tsp *.atsp)")),
             qPrintable(filters.join(QStringLiteral(" | "))));
    QVERIFY(f.frame->GetProject() == nullptr);
}

void MainFrameHabitsTest::captionShowsTheModifiedMark() {
    // A project that starts out modified was marked before its caption had the "[*]".
    QTest::failOnWarning(QRegularExpression(QStringLiteral("setWindowModified")));
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4, "Depots"); // modified by the random facilities
    f.frame->UpdateCommandStates();
    QCOMPARE(f.frame->windowTitle(), QStringLiteral("Rovan - Depots[*]"));
    QVERIFY(f.frame->isWindowModified());
    project->SetModifiedFlag(false);
    f.frame->UpdateCommandStates();
    QVERIFY(!f.frame->isWindowModified());
    // A change made without a command (a drag, say) shows at the next idle update.
    project->SetModifiedFlag(true);
    QTRY_VERIFY(f.frame->isWindowModified());
}

void MainFrameHabitsTest::mainWindowFitsTheScreenAndKeepsItsSize() {
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName(QStringLiteral("RovanTests"));
    QApplication::setApplicationName(QStringLiteral("RovanTests"));
    QSettings().remove(QLatin1String(kGeometryKey));
    CRovanApp host;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QSize kept;
    {
        CMainFrame frame(host);
        frame.show();
        QVERIFY2(available.contains(frame.frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(frame.frameGeometry().width())
                                .arg(frame.frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
        kept = frame.size() - QSize(60, 40);
        frame.resize(kept);
        QVERIFY(frame.close());
    }
    CMainFrame again(host);
    again.show();
    QCOMPARE(again.size(), kept);
    QVERIFY(again.close());
    QSettings().remove(QLatin1String(kGeometryKey));
}

QTEST_MAIN(MainFrameHabitsTest)
#include "MainFrameHabitsTest.moc"
