// Projects in and out of files through the main window: open from the command line's path
// and by dropping, save and reopen, import, and the recent-file list.
#include "UiFixture.h"
#include "ui/NewProjectWizard.h"
#include "ui/StatsView.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace CommandId;

namespace {
QString Example(const char* name) {
    return QStringLiteral(ROVAN_EXAMPLES_DIR "/") + QString::fromLatin1(name);
}
} // namespace

class ProjectFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test and each data row. The recent-file list is kept in the
    // settings, which outlast a test, so it is emptied here to keep one test's files out of the
    // next.
    void init() { QSettings().remove(QStringLiteral("RecentFiles")); }
    void openingAProjectShowsItsWindowsAndInitialLoad();
    void savedProjectReopensWithItsRuns();
    void droppedFileOpensReplacingTheProject();
    void importReadsATextDataSet();
    void failedOpenLeavesNoProject();
    void exportAsksForADataFileBesideTheProject();
    void newProjectKeepsTheOpenProjectUntilConfirmed_data();
    void newProjectKeepsTheOpenProjectUntilConfirmed();
};

void ProjectFilesTest::openingAProjectShowsItsWindowsAndInitialLoad() {
    SUiFixture f;
    QVERIFY(f.frame->OpenProject(Example("planar.rovan")));
    CRovanDoc* project = f.frame->GetProject();
    QVERIFY(project != nullptr);
    QCOMPARE(f.host.GetDocument(), project);
    QCOMPARE(f.frame->GetChildren().size(), size_t(3));
    QVERIFY(f.frame->GetCommands().IsProjectMenuShown());
    QVERIFY(project->GetFacilityCount() > 0);
    CRovanStatsView* stats = f.Child(EViewKind::kStatistics)->GetStatsView();
    QCOMPARE(stats->topLevelItemCount(), static_cast<int>(project->algoStats.size()));
    QCOMPARE(f.frame->GetRecentFileList().GetFiles().front(),
             QFileInfo(Example("planar.rovan")).absoluteFilePath());
    // [*] is the place Qt keeps for the modified mark. windowTitle() returns it unreplaced, so the
    // mark itself is checked through isWindowModified().
    QCOMPARE(f.frame->windowTitle(), QStringLiteral("Rovan - ") +
                                         QString::fromStdString(project->GetTitle()) +
                                         QStringLiteral("[*]"));
    QVERIFY(!f.frame->isWindowModified());
}

void ProjectFilesTest::savedProjectReopensWithItsRuns() {
    SUiFixture f;
    QVERIFY(f.frame->OpenProject(Example("planar.rovan")));
    // Adds a run to the one from loading, so that the project is saved with more than one run and
    // with a tour the algorithm made.
    f.frame->GetCommands().ExecuteCommand(kNearestNeighbor);
    const size_t runs = f.frame->GetProject()->algoStats.size();
    const double distance = f.frame->GetProject()->currentRun.distance;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.rovan"));
    QVERIFY(f.frame->SaveProjectAs(path));
    QVERIFY(!f.frame->GetProject()->IsModified());
    QCOMPARE(QString::fromStdString(f.frame->GetProject()->GetPathName()), path);
    QVERIFY(f.frame->CloseProject(true));
    QVERIFY(f.script.questions.empty()); // saved: nothing to ask
    QVERIFY(f.frame->OpenProject(path));
    CRovanDoc* reopened = f.frame->GetProject();
    // Runs are not kept in the file: the reopened tour is its "Initial Load".
    QVERIFY(runs >= 2);
    QCOMPARE(reopened->algoStats.size(), size_t(1));
    QCOMPARE(reopened->algoStats.front()->name, std::string("Initial Load"));
    // The tour does come back from the file, though the run that made it does not: the equal
    // distance shows it.
    QCOMPARE(reopened->currentRun.distance, distance);
    QCOMPARE(f.frame->GetRecentFileList().GetFiles().front(), QFileInfo(path).absoluteFilePath());
}

void ProjectFilesTest::droppedFileOpensReplacingTheProject() {
    SUiFixture f;
    // With the flag cleared, the project can be replaced without a question about saving.
    f.MakeProject(3)->SetModifiedFlag(false);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Example("planar.rovan"))});
    // sendEvent returns after the event has been handled, so the acceptance can be read at once.
    // Only entering is sent as an event; the drop itself goes straight to OpenDroppedFiles with
    // the same list of files.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.frame.get(), &enter);
    QVERIFY(enter.isAccepted());
    f.frame->OpenDroppedFiles(data.urls());
    QVERIFY(f.frame->GetProject() != nullptr);
    // The title of MakeProject's project must be gone. On failure the last error the program
    // reported is printed, to tell why the file did not open.
    QVERIFY2(f.frame->GetProject()->GetTitle() != "Test Project",
             f.script.errors.empty() ? "no message" : f.script.errors.back().c_str());
    QCOMPARE(f.frame->GetChildren().size(), size_t(3));
}

void ProjectFilesTest::importReadsATextDataSet() {
    SUiFixture f;
    QVERIFY(f.frame->OpenProject(Example("planar.dat"), true));
    QVERIFY(f.frame->GetProject()->GetFacilityCount() > 0);
    // An import counts as unsaved work, unlike an opened project, whose window starts unmodified.
    QVERIFY(f.frame->GetProject()->IsModified());
    QVERIFY(!f.host.IsImporting());
}

void ProjectFilesTest::failedOpenLeavesNoProject() {
    SUiFixture f;
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.rovan"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a project");
    file.close();
    QVERIFY(!f.frame->OpenProject(broken));
    // Nothing half-read may stay behind: the frame, the host and the windows are checked one by
    // one.
    QVERIFY(f.frame->GetProject() == nullptr);
    QVERIFY(f.host.GetDocument() == nullptr);
    QVERIFY(f.frame->GetChildren().empty());
    QVERIFY(!f.script.errors.empty());
}

void ProjectFilesTest::exportAsksForADataFileBesideTheProject() {
    SUiFixture f;
    QTemporaryDir dir;
    const QString projectFile = dir.filePath(QStringLiteral("depots.rovan"));
    // The project just gets a path; no file is written there. That lets the last check take any
    // file in the folder as a sign that Cancel wrote something.
    f.MakeProject(4)->SetPathName(projectFile.toStdString());
    QString title, selected, suffix, folder;
    QStringList filters;
    bool asked = false;
    // The command runs the dialog modally and does not return until it closes, so the timer is set
    // first and fires inside the dialog's loop. It copies what the checks need, then rejects the
    // dialog to let trigger() return.
    QTimer::singleShot(100, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        asked = true;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        suffix = dialog->defaultSuffix();
        const QStringList files = dialog->selectedFiles();
        // Holds the whole suggested path, not just its folder: below, its directory must be the
        // project's and its base name the project file's, "depots".
        folder = files.isEmpty() ? QString() : files.front();
        dialog->reject();
    });
    f.Action(kExport)->trigger();
    QVERIFY(asked);
    QCOMPARE(title, QStringLiteral("Export Data File"));
    QCOMPARE(filters, QStringList({QStringLiteral("Export Files (*.dat)"),
                                   QStringLiteral("All Files (*.*)")}));
    QCOMPARE(selected, QStringLiteral("Export Files (*.dat)"));
    QCOMPARE(suffix, QStringLiteral("dat"));
    QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(QFileInfo(folder).completeBaseName(), QStringLiteral("depots"));
    // Cancel writes nothing.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void ProjectFilesTest::newProjectKeepsTheOpenProjectUntilConfirmed_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("confirm");   // OK on the sheet, else Escape
    QTest::addColumn<int>("saveAnswer"); // to "Save changes to ...?": 0 No, -1 Cancel
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Escape") << false << false << 0 << false;
    QTest::newRow("Escape, modified") << true << false << 0 << false;
    // OK on the sheet is not yet the end: Cancel at the question still keeps the open project.
    QTest::newRow("OK, then Cancel at the save question") << true << true << -1 << false;
    QTest::newRow("OK, then No at the save question") << true << true << 0 << true;
    QTest::newRow("OK") << false << true << 0 << true;
}

void ProjectFilesTest::newProjectKeepsTheOpenProjectUntilConfirmed() {
    QFETCH(bool, modified);
    QFETCH(bool, confirm);
    QFETCH(int, saveAnswer);
    QFETCH(bool, replaced);
    SUiFixture f;
    QVERIFY(f.frame->OpenProject(Example("planar.rovan")));
    CRovanDoc* opened = f.frame->GetProject();
    // Copied now because a replaced project may no longer be read; after the command, opened is
    // dereferenced just in the branch where it was kept.
    const std::string title = opened->GetTitle();
    const int facilities = opened->GetFacilityCount();
    opened->SetModifiedFlag(modified);
    f.script.answers = {saveAnswer};
    bool shown = false, openWhileShown = false;
    QTimer::singleShot(100, this, [&] {
        auto* sheet = qobject_cast<CNewProjectWizard*>(QApplication::activeModalWidget());
        if (sheet == nullptr)
            return;
        // The findings are stored and checked after the command returns. A failed QVERIFY in here
        // would leave just this lambda, with the sheet still open.
        shown = true;
        openWhileShown = f.frame->GetProject() == opened && f.host.GetDocument() == opened &&
                         f.frame->GetChildren().size() == 3;
        if (confirm)
            sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        else
            QTest::keyClick(sheet, Qt::Key_Escape);
    });
    f.frame->GetCommands().ExecuteCommand(kNew);
    QVERIFY(shown);
    QVERIFY(openWhileShown);
    // The save question comes when the sheet is confirmed over a modified project, and then once;
    // Escape must not lead to it.
    QCOMPARE(f.script.questions.size(), size_t(confirm && modified ? 1 : 0));
    QVERIFY(f.frame->GetProject() != nullptr);
    QCOMPARE(f.host.GetDocument(), f.frame->GetProject());
    QCOMPARE(f.frame->GetChildren().size(), size_t(3));
    if (replaced) {
        QCOMPARE(f.frame->GetProject()->GetTitle(), std::string("New Project"));
        QCOMPARE(f.frame->GetProject()->GetFacilityCount(), 0);
    } else {
        // Kept means the very same document with its flag as it was, not a copy loaded again.
        QCOMPARE(f.frame->GetProject(), opened);
        QCOMPARE(opened->GetTitle(), title);
        QCOMPARE(opened->GetFacilityCount(), facilities);
        QCOMPARE(opened->IsModified(), modified);
    }
}

QTEST_MAIN(ProjectFilesTest)
#include "ProjectFilesTest.moc"
