// The graph view's printed page: printing to a PDF file and reading its text back.
#include "GraphViewTestFixture.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Prints a graph of three labelled nodes joined by a tour through QPrinter into a temporary PDF,
// then has the external pdftotext program extract its text and searches that for labels and
// rounded distances. Without that program the test is skipped.
class CGraphViewPrintTest : public QObject {
    Q_OBJECT
private slots:
    void PrintsLabelsAndDistancesToPdf();
};

void CGraphViewPrintTest::PrintsLabelsAndDistancesToPdf() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    SGraphViewFixture fixture;
    fixture.Add(200, 200, 0, CPRGB::FromPaletteIndex(2), 10, "Depot");
    fixture.Add(800, 200, 1, CPRGB::FromPaletteIndex(4), 10, "Mill_7");
    fixture.Add(500, 800, 2, CPRGB::FromRgb(10, 20, 30), 10, "Q");
    fixture.test.ComputeDistances();
    fixture.test.project.distances.At(0, 1) = 612.4; // printed rounded, "612"
    fixture.test.MakeTour({0, 1, 2});
    fixture.view.ToggleLabels();
    fixture.view.ToggleLinkDistances();

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("graph.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    {
        // The painter lives in its own block because its destructor ends the print job. The PDF is
        // complete only then, and pdftotext must not start earlier.
        QPainter painter(&printer);
        fixture.view.Render(painter, painter.viewport());
    }
    QProcess reader;
    reader.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    // The legs from node 1 to node 2 and back to node 0 both measure 300 by 600, which is 670.8
    // and prints as 671.
    for (const char* expected : {"Depot", "Mill_7", "Q", "612", "671", "671"})
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(expected + (": " + text)));
    // The search for "612" would also succeed on "612.4", so only this check proves the rounding.
    QVERIFY(!text.contains(QLatin1String("612.4")));
}

QTEST_MAIN(CGraphViewPrintTest)
#include "GraphViewPrintTest.moc"
