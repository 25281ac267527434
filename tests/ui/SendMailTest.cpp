// Send: the project is saved, then the desktop's mail composer (xdg-email) is started with
// the file attached, its arguments passed as they are, never through a shell.
#include "UiFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class SendMailTest : public QObject {
    Q_OBJECT
private slots:
    void savesAndStartsTheComposerWithTheFileAttached();
};

void SendMailTest::savesAndStartsTheComposerWithTheFileAttached() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A stand-in composer on PATH that writes down the arguments it was given, one a line.
    const QString composer = folder.filePath(QStringLiteral("xdg-email"));
    const QString written = folder.filePath(QStringLiteral("arguments.txt"));
    {
        QFile script(composer);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done "
                                    "> \"%1.part\" && mv \"%1.part\" \"%1\"\n")
                         .arg(written)
                         .toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", folder.path().toUtf8() + ":" + path);
    SUiFixture f;
    qputenv("PATH", path);
    // The save puts the file on the recent-file list: this test keeps its own, apart from
    // the list the other tests find empty.
    QApplication::setApplicationName(QStringLiteral("RovanSendMailTest"));
    // A title a shell would read as commands.
    CRovanDoc* project = f.MakeProject(5, "Tour; echo $(id) `x` > y");
    const QString file = folder.filePath(QStringLiteral("sent.rovan"));
    project->SetPathName(file.toStdString());
    project->SetModifiedFlag(true);
    f.frame->UpdateCommandStates();
    QVERIFY(f.Action(CommandId::kSend)->isEnabled());
    f.Action(CommandId::kSend)->trigger();
    f.frame->GetRecentFileList().Remove(QFileInfo(file).absoluteFilePath());
    QVERIFY(QFile::exists(file));
    QVERIFY(!project->IsModified());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(written), 10000);
    QFile arguments(written);
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(arguments.readAll()),
             QStringLiteral("--subject\nTour; echo $(id) `x` > y\n--attach\n") + file +
                 QStringLiteral("\n"));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("y"))));
}

QTEST_MAIN(SendMailTest)
#include "SendMailTest.moc"
